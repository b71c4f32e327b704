// Send on a desktop where no program handles mailto: addresses.
#include "framefixture.h"
#include "maildesktop.h"

#include "editor/mailcommands.h"
#include "platform/desktopmail.h"

using namespace quelt;

class TestMailNoHandler : public QObject {
    Q_OBJECT
    MailDesktop m_desktop{MailDesktop::Program::None};

private Q_SLOTS:
    // Checks that the desktop built by the MailDesktop member really offers no default mail
    // program, so every box below comes from that absence.
    void initTestCase() { QVERIFY(!defaultMailProgram()); }

    // Sign-on fails; Abort ends there, Ignore goes on and every later step that
    // needs the session fails in its turn.
    void signOnFails_data()
    {
        QTest::addColumn<MsgResult>("answer");
        QTest::addColumn<QStringList>("boxes");

        // Each expected entry is a box's title and text joined by one space, the same way the loop
        // below builds what was shown.
        const QString noProgram = QStringLiteral("32003 No mail program is set up on this desktop");
        const QString notSignedOn = QStringLiteral("32053 The mail session is not signed on");
        QTest::newRow("abort") << MsgResult::Abort << QStringList{noProgram};
        // With Ignore, sign-on gives one box and three later steps each give a not-signed-on box,
        // four boxes in all.
        QTest::newRow("ignore")
            << MsgResult::Ignore << QStringList{noProgram, notSignedOn, notSignedOn, notSignedOn};
    }

    void signOnFails()
    {
        QFETCH(MsgResult, answer);
        QFETCH(QStringList, boxes);

        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->setText(QStringLiteral("Unsent"));
        // These three queued answers fill the first three shown prompts, which is why the
        // comparison loop starts at index 3.
        for (const char *entry : {"ann@example.org", "Ann", "Hi"})
            f.prompts.answerInput(QString::fromLatin1(entry));
        // One answer is queued for each box the row expects.
        for (int i = 0; i < boxes.size(); ++i)
            f.prompts.answer(answer);
        e->menus.mnuSend->trigger();

        QStringList shown;
        for (qsizetype i = 3; i < f.prompts.shown.size(); ++i) {
            QCOMPARE(f.prompts.shown[i].style, MsgStyle::CriticalAbortRetryIgnore);
            shown << f.prompts.shown[i].title + QLatin1Char(' ') + f.prompts.shown[i].text;
        }
        QCOMPARE(shown, boxes);
        // A session ID of 0 means no session was left open, whichever answer was given.
        QCOMPARE(e->mailCommands().MSession.SessionID(), 0);
    }
};

QTEST_MAIN(TestMailNoHandler)
#include "tst_mailnohandler.moc"
