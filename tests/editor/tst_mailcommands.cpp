// File > Send, and the toolbar's mail sequence: the three input boxes, then the
// message goes to the desktop's mail program, here a recording stand-in registered
// as the mailto: handler of a private desktop.
#include "editorinput.h"
#include "framefixture.h"
#include "maildesktop.h"

#include "editor/mailcommands.h"
#include "platform/desktopmail.h"

#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>

using namespace quelt;

namespace {

// The recipients, subjects and bodies a mailto: address carries, decoded.
struct Fields {
    // Names are kept in arrival order, so a repeated or extra field still shows up even though
    // values holds one entry per name.
    QStringList names; // field names in order
    QMap<QString, QString> values;
    QString path;
};

Fields fieldsOf(const QByteArray &uri)
{
    Fields f;
    const qsizetype q = uri.indexOf('?');
    // Skips the seven characters of "mailto:". With no '?' the whole rest is the path; otherwise
    // only the part before the '?' is.
    f.path = QString::fromUtf8(QByteArray::fromPercentEncoding(uri.mid(7, q < 0 ? -1 : q - 7)));
    if (q < 0)
        return f;
    // Each pair is split at its first '='; the name is kept as sent, and the value is
    // percent-decoded once.
    for (const QByteArray &pair : uri.mid(q + 1).split('&')) {
        const qsizetype eq = pair.indexOf('=');
        const QString name = QString::fromUtf8(pair.left(eq));
        f.names << name;
        f.values[name] = QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(eq + 1)));
    }
    return f;
}

// Lines of letters whose mailto: body field is exactly `size` bytes long (a line
// break is written as %0D%0A). Short lines keep the editor's layout quick.
QString bodyOfEncodedSize(qsizetype size)
{
    // For size 500: the first line counts 100, and the loop adds two lines of 106 each (6 for the
    // encoded break) to reach 312. It stops because 312 + 206 is not below 500, and the last line
    // gets 500 - 312 - 6 = 182 letters, so 100 + 106 + 106 + 6 + 182 = 500.
    QString body(100, QLatin1Char('a'));
    qsizetype encoded = 100;
    // The loop keeps more than 200 bytes for the last break and line, so the last line has at most
    // 200 letters, and more than 94 once the loop has run. size must be at least 106 for the final
    // count to be non-negative.
    while (encoded + 6 + 200 < size) {
        body += QLatin1Char('\n') + QString(100, QLatin1Char('a'));
        encoded += 106;
    }
    return body + QLatin1Char('\n') + QString(size - encoded - 6, QLatin1Char('a'));
}

void answerInputs(ScriptedPrompts &prompts, const QStringList &entries)
{
    // Entries are queued in the order the boxes appear: address, then name, then subject.
    for (const QString &entry : entries)
        prompts.answerInput(entry);
}

void checkTheThreeBoxes(const ScriptedPrompts &prompts)
{
    // Only the first three boxes are checked, so a fourth box, such as the too-long message, is
    // allowed.
    QVERIFY(prompts.shown.size() >= 3);
    const QList<std::pair<QString, QString>> expected = {{"Enter recipient mail", "To:"},
                                                         {"Enter recipient full name", "name:"},
                                                         {"Enter subject", "subject:"}};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(prompts.shown[i].kind, ScriptedPrompts::Shown::Input);
        QCOMPARE(prompts.shown[i].text, expected[i].first);
        QCOMPARE(prompts.shown[i].title, expected[i].second);
        // Each box opens empty, with no default entry.
        QCOMPARE(prompts.shown[i].defaultText, QString());
    }
}

} // namespace

class TestMailCommands : public QObject {
    Q_OBJECT
    MailDesktop m_desktop{MailDesktop::Program::Registered};

private Q_SLOTS:
    void initTestCase()
    {
        // defaultMailProgram must resolve to the desktop entry the member registered, or every
        // send below would go to another program.
        const std::optional<MailProgram> program = defaultMailProgram();
        QVERIFY(program);
        QCOMPARE(program->desktopId, QStringLiteral("quelt-test-mail.desktop"));
    }

    // Clears what the desktop has recorded, so each test sees only its own sends.
    void init() { m_desktop.forget(); }

    // Cancelled boxes give empty entries and the message still goes out; an empty
    // document gives an empty body.
    void cancelledBoxesStillSend_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QByteArray>("uri");

        // With every box cancelled, no to or subject field is written and the empty body is left
        // out too, which leaves a bare "mailto:".
        QTest::newRow("File menu, empty document") << "menu" << "" << QByteArray("mailto:");
        QTest::newRow("pop-up menu, two lines")
            << "popup" << "Dear Ann,\nsee you." << QByteArray("mailto:?body=Dear%20Ann%2C%0D%0Asee%20you.");
        QTest::newRow("toolbar, one line") << "toolbar" << "Hello" << QByteArray("mailto:?body=Hello");
    }

    void cancelledBoxesStillSend()
    {
        QFETCH(QString, route);
        QFETCH(QString, document);
        QFETCH(QByteArray, uri);

        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->setText(document);
        answerInputs(f.prompts, {"", "", ""});
        if (route == QLatin1String("menu"))
            e->menus.mnuSend->trigger();
        else if (route == QLatin1String("popup"))
            e->menus.mnuRSend->trigger();
        else
            click(e, "Mail"); // the toolbar's button, through the toolbar's own dispatch

        checkTheThreeBoxes(f.prompts);
        QCOMPARE(f.prompts.shown.size(), 3); // nothing else: the mail program's window is the feedback
        // The desktop must have received exactly one address: the row's uri, byte for byte.
        QCOMPARE(m_desktop.received(), QList<QByteArray>{uri});
        // A session id of 0 means the send signed off again, and DownLoadMail stays off.
        QCOMPARE(e->mailCommands().MSession.SessionID(), 0); // signed off
        QVERIFY(!e->mailCommands().MSession.DownLoadMail);
    }

    void bodyIsThePlainTextOnly()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        QTextCursor c(e->Rtf->document());
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        c.insertText(QStringLiteral("Plain "));
        // The second run is bold; the body check below shows that only the characters travel.
        c.insertText(QStringLiteral("bold"), bold);
        answerInputs(f.prompts, {"ann@example.org", "Ann", "Hi"});
        e->mnuSend_Click();
        // The name box and the address combine as Ann <address>, with the angle brackets
        // percent-escaped and '@' left as it is.
        QCOMPARE(m_desktop.received(),
                 QList<QByteArray>{"mailto:?to=Ann%20%3Cann@example.org%3E&subject=Hi&body=Plain%20bold"});
    }

    // Whatever the entries hold, the address carries one recipient, one subject and
    // one body, and nothing else.
    void hostileEntriesArriveAsOneEach_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("subjectArrived");
        QTest::addColumn<QString>("bodyArrived");

        // A list of valid addresses is normalised: semicolons become commas, the trailing comma
        // goes and the name box is dropped.
        QTest::newRow("commas and semicolons")
            << "ann@example.org, bob@example.org; eve@example.org," << "Smith, Ann; Jr"
            << "a, b; c" << "x, y; z"
            << "ann@example.org, bob@example.org, eve@example.org" // a list names its recipients
            << "a, b; c" << "x, y; z";
        // Once one entry is not an address, the name is quoted and the whole entry becomes a
        // single quoted address, so the list cannot add recipients.
        QTest::newRow("a list with one entry that is no address")
            << "ann@example.org, bob, eve@example.org" << "Smith, Ann; Jr"
            << "a, b; c" << "x, y; z"
            << "\"Smith, Ann; Jr\" <\"ann@example.org, bob, eve@example.org\">"
            << "a, b; c" << "x, y; z";
        // '?', '&', '=' and '#' arrive escaped inside their own field, so no cc or bcc field is
        // formed.
        QTest::newRow("query characters")
            << "ann@example.org?cc=eve@example.org&bcc=eve@example.org" << "A&B=C?"
            << "x&cc=eve@example.org" << "50% & more=less #1 ?"
            << "A&B=C? <\"ann@example.org?cc=eve@example.org&bcc=eve@example.org\">"
            << "x&cc=eve@example.org" << "50% & more=less #1 ?";
        // The name holds angle brackets, so it is quoted and its own quotes are escaped with
        // backslashes.
        QTest::newRow("angle brackets and quotes")
            << "ann@example.org>, <eve@example.org" << "Ann \"The\" <Boss>"
            << "<b>\"quoted\"</b>" << "'single' \"double\" <tag>"
            << "\"Ann \\\"The\\\" <Boss>\" <\"ann@example.org>, <eve@example.org\">"
            << "<b>\"quoted\"</b>" << "'single' \"double\" <tag>";
        // Line breaks become spaces in the recipient and the subject, so no header line can be
        // added, while the body keeps them as CRLF.
        QTest::newRow("line breaks")
            << "ann@example.org\r\nBcc: eve@example.org" << "Ann\nBcc: eve@example.org"
            << "Hi\r\nBcc: eve@example.org" << "line one\nline two\nline three"
            << "\"Ann Bcc: eve@example.org\" <\"ann@example.org Bcc: eve@example.org\">"
            << "Hi Bcc: eve@example.org" << "line one\r\nline two\r\nline three";
        // Typed percent escapes are escaped again, so decoding once gives back exactly what was
        // typed.
        QTest::newRow("percent escapes and hash")
            << "ann%2C@example.org#frag" << "%41nn" << "%0D%0ABcc:x" << "%26%3D"
            << "%41nn <\"ann%2C@example.org#frag\">" << "%0D%0ABcc:x" << "%26%3D";
    }

    void hostileEntriesArriveAsOneEach()
    {
        QFETCH(QString, address);
        QFETCH(QString, name);
        QFETCH(QString, subject);
        QFETCH(QString, body);
        QFETCH(QString, to);
        QFETCH(QString, subjectArrived);
        QFETCH(QString, bodyArrived);

        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->setText(body);
        answerInputs(f.prompts, {address, name, subject});
        e->menus.mnuSend->trigger();

        const QList<QByteArray> args = m_desktop.received();
        // Exactly one hand-over, whatever the entries hold.
        QCOMPARE(args.size(), 1);
        const QByteArray uri = args[0];
        // Nothing but the three fields, each value fully escaped.
        static const QRegularExpression shape(
            QStringLiteral("^mailto:\\?to=[A-Za-z0-9%._~@-]+&subject=[A-Za-z0-9%._~@-]+&body=[A-Za-z0-9%._~@-]+$"));
        QVERIFY2(shape.match(QString::fromLatin1(uri)).hasMatch(), uri.constData());
        const Fields fields = fieldsOf(uri);
        // An empty path shows that no recipient was placed before the '?'.
        QCOMPARE(fields.path, QString());
        QCOMPARE(fields.names, (QStringList{"to", "subject", "body"}));
        QCOMPARE(fields.values["to"], to);
        QCOMPARE(fields.values["subject"], subjectArrived);
        QCOMPARE(fields.values["body"], bodyArrived);
        QCOMPARE(f.prompts.shown.size(), 3);
    }

    // An address typed as mail programs write it goes out as the recipients it
    // names; the name box names only a lone address.
    void addressesAsPeopleTypeThem_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("to");

        QTest::newRow("name and address") << "Ann <ann@x.example>" << "" << "Ann <ann@x.example>";
        // A name typed along with the address wins over the name box.
        QTest::newRow("name and address, name box too") << "Ann <ann@x.example>" << "Bob" << "Ann <ann@x.example>";
        // The surrounding spaces and the brackets are trimmed, and the name box supplies the name
        // for that single bracketed address.
        QTest::newRow("address in brackets, name box") << " <ann@x.example> " << "Ann Smith" << "Ann Smith <ann@x.example>";
        QTest::newRow("quoted name with a comma")
            << "\"Smith, Ann\" <ann@x.example>; bob@y.example" << "" << "\"Smith, Ann\" <ann@x.example>, bob@y.example";
        QTest::newRow("list of mailboxes")
            << "Ann <ann@x.example>, Bob Jones <bob@y.example>" << "Eve"
            << "Ann <ann@x.example>, Bob Jones <bob@y.example>";
        QTest::newRow("one address and the name box") << "ann@x.example" << "Ann" << "Ann <ann@x.example>";
        // A bracket that is never closed makes the whole entry one quoted name, with no address
        // taken out of it.
        QTest::newRow("brackets that close nothing") << "Ann <ann@x.example" << "" << "\"Ann <ann@x.example\"";
        QTest::newRow("a header hidden in the name")
            << "Ann\r\nBcc: eve@x.example <ann@x.example>" << "" << "\"Ann Bcc: eve@x.example <ann@x.example>\"";
        QTest::newRow("quote in a quoted name")
            << "\"Ann \\\"A\\\"\" <ann@x.example>" << "" << "\"Ann \\\"A\\\"\" <ann@x.example>";
    }

    void addressesAsPeopleTypeThem()
    {
        QFETCH(QString, address);
        QFETCH(QString, name);
        QFETCH(QString, to);

        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->setText(QStringLiteral("Hi"));
        answerInputs(f.prompts, {address, name, "s"});
        e->menus.mnuSend->trigger();
        const QList<QByteArray> args = m_desktop.received();
        QCOMPARE(args.size(), 1);
        const Fields fields = fieldsOf(args[0]);
        QCOMPARE(fields.names, (QStringList{"to", "subject", "body"}));
        // Only the recipient is compared here; the subject and body are fixed.
        QCOMPARE(fields.values["to"], to);
    }

    // The biggest message the hand-over takes arrives whole; one byte more is
    // refused with a clear text, never cut. Abort leaves the session signed on,
    // Ignore goes on and signs off.
    void tooLongBodyRefused_data()
    {
        QTest::addColumn<qsizetype>("extra");
        QTest::addColumn<MsgResult>("answer");
        QTest::addColumn<bool>("signedOn");

        QTest::newRow("largest that fits") << qsizetype(0) << MsgResult::Ok << false;
        QTest::newRow("one byte over, abort") << qsizetype(1) << MsgResult::Abort << true;
        QTest::newRow("one byte over, ignore") << qsizetype(1) << MsgResult::Ignore << false;
    }

    void tooLongBodyRefused()
    {
        QFETCH(qsizetype, extra);
        QFETCH(MsgResult, answer);
        QFETCH(bool, signedOn);

        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        const QByteArray prefix = "mailto:?body=";
        // The body is sized so that the whole address, prefix included, is exactly
        // kLongestHandOver bytes plus extra.
        const QString body = bodyOfEncodedSize(kLongestHandOver - prefix.size() + extra);
        e->Rtf->setText(body);
        answerInputs(f.prompts, {"", "", ""});
        // Only a refusal shows a fourth box, so its answer is queued only then.
        if (extra > 0)
            f.prompts.answer(answer);
        e->menus.mnuSend->trigger();

        MailCommands &mail = e->mailCommands();
        if (extra == 0) {
            const QList<QByteArray> args = m_desktop.received();
            QCOMPARE(args.size(), 1);
            QCOMPARE(args[0].size(), kLongestHandOver);
            // Letters pass through unescaped and each break becomes %0D%0A, so the address is the
            // prefix plus the body with its breaks replaced.
            QCOMPARE(args[0], prefix + body.toLatin1().replace("\n", "%0D%0A"));
            QCOMPARE(f.prompts.shown.size(), 3);
        } else {
            QCOMPARE(f.prompts.shown.size(), 4);
            const ScriptedPrompts::Shown &box = f.prompts.shown[3];
            // The refusal offers Abort, Retry and Ignore, and its text states both the encoded
            // size and the limit.
            QCOMPARE(box.style, MsgStyle::CriticalAbortRetryIgnore);
            QCOMPARE(box.title, QStringLiteral("32012"));
            QCOMPARE(box.text, QStringLiteral("The message is too long to hand to the mail program: 131072 bytes "
                                              "once encoded, and at most 131071 can be handed over. Nothing was sent."));
        }
        // Abort leaves the session id non-zero, while Ok and Ignore both end signed off.
        QCOMPARE(mail.MSession.SessionID() != 0, signedOn);
        if (extra > 0) {
            // The next send is the sign that the refused one started nothing: a
            // program started for it would have been started first.
            const qint32 id = mail.MSession.SessionID();
            mail.SendMail(QString(), QString(), QStringLiteral("again"), QString());
            // Only the new address was received, so the refused send handed nothing over; init
            // cleared any earlier records.
            QCOMPARE(m_desktop.received(), QList<QByteArray>{"mailto:?subject=again"});
            // starts() counts program starts; one start in all means the refused send started
            // none.
            QCOMPARE(m_desktop.starts(), 1);
            if (signedOn) {
                // The session left signed on is taken up by that send.
                QCOMPARE(mail.MMessages.SessionID, id);
            }
            // Whatever state the session was in before, the new send ends signed off.
            QCOMPARE(mail.MSession.SessionID(), 0);
        }
    }
};

QTEST_MAIN(TestMailCommands)
#include "tst_mailcommands.moc"
