// The plain text the program hands out, through every way it leaves: the control's
// Text, Edit > Copy and Cut on the clipboard, a sent mail's body (the recording
// stand-in mail program) and the converter's .txt file. One table of documents, one
// expected text for all four.
#include "framefixture.h"
#include "maildesktop.h"

#include "rtf/rtfwriter.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

using namespace quelt;

namespace {

QByteArray tinyPngHex()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.toHex();
}

// Two levels of a numbered list and a bulleted one, as the editor itself writes them.
QByteArray nestedListsRtf()
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Steps"));
    c.insertBlock();
    QTextListFormat numbered;
    numbered.setStyle(QTextListFormat::ListDecimal);
    numbered.setIndent(1);
    QTextList *outer = c.createList(numbered);
    c.insertText(QStringLiteral("first"));
    c.insertBlock();
    QTextListFormat letters;
    letters.setStyle(QTextListFormat::ListLowerAlpha);
    letters.setIndent(2);
    c.createList(letters);
    c.insertText(QStringLiteral("inner one"));
    c.insertBlock();
    c.insertText(QStringLiteral("inner two"));
    c.insertBlock();
    outer->add(c.block());
    c.insertText(QStringLiteral("second"));
    c.insertBlock();
    c.setBlockFormat(QTextBlockFormat());
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    bullets.setIndent(1);
    c.createList(bullets);
    c.insertText(QStringLiteral("dot"));
    return rtf::writeRtf(doc);
}

struct ToolRun {
    int exitCode = -1;
    QByteArray err;
};

ToolRun convert(const QString &in, const QString &out)
{
    QProcess process;
    process.start(QStringLiteral(QUELT_RTF_TOOL), {QStringLiteral("convert"), in, out});
    ToolRun run;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.err = process.readAllStandardError();
    return run;
}

QString bodyOf(const QByteArray &uri)
{
    const qsizetype at = uri.indexOf("body=");
    if (at < 0)
        return {};
    QString body = QString::fromUtf8(QByteArray::fromPercentEncoding(uri.mid(at + 5)));
    return body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

class TestPlainTextExits : public QObject {
    Q_OBJECT
    MailDesktop m_desktop{MailDesktop::Program::Registered};
    QTemporaryDir m_dir;

private Q_SLOTS:
    void init() { m_desktop.forget(); }

    void everyExitGivesTheSameText_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("expected");

        QTest::newRow("table between paragraphs")
            << QByteArray("{\\rtf1\\ansi before\\par"
                          "\\trowd\\cellx1500\\cellx3000\\intbl A1\\cell B1\\cell\\row"
                          "\\trowd\\cellx1500\\cellx3000\\intbl A2\\par A2b\\cell \\cell\\row"
                          "\\pard after\\par}")
            << "before\nA1\tB1\nA2 A2b\t\nafter";
        QTest::newRow("nested lists") << nestedListsRtf()
                                      << QString::fromUtf8("Steps\n1.\tfirst\na.\tinner one\nb.\tinner two\n2.\tsecond\n"
                                                           "\u2022\tdot");
        QTest::newRow("picture") << "{\\rtf1\\ansi a{\\pict\\pngblip\\picw3\\pich2 " + tinyPngHex() + "}b\\par next\\par}"
                                 << "ab\nnext";
        QTest::newRow("notes")
            << QByteArray("{\\rtf1\\ansi Body\\chftn{\\footnote\\pard\\chftn  the note}.\\par}")
            << "Body1.\n__________\n1 the note";
        QTest::newRow("line break") << QByteArray("{\\rtf1\\ansi one\\line two\\par three\\par}") << "one\ntwo\nthree";
        QTest::newRow("characters beyond the first plane")
            << QByteArray("{\\rtf1\\ansi\\uc1 x\\u-10179?\\u-8704?y \\u26085?\\par}")
            << QString::fromUtf8("x\U0001F600y \u65E5");
    }

    void everyExitGivesTheSameText()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, expected);

        const QString in = m_dir.filePath(QStringLiteral("in.rtf"));
        QVERIFY(writeFile(in, rtf));
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->LoadFile(in);

        // Text, as the control gives it
        QCOMPARE(e->Rtf->Text(), expected);

        // Edit > Copy of everything
        e->menus.mnuSelect->trigger();
        QGuiApplication::clipboard()->clear();
        e->menus.mnuCopy->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);

        // the control's own Ctrl+C keeps the formatting, and its plain text is the same
        e->Rtf->SetFocus();
        QTest::keyClick(e->Rtf, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);

        // the mail's body
        f.prompts.answerInput(QString());
        f.prompts.answerInput(QString());
        f.prompts.answerInput(QString());
        e->menus.mnuSend->trigger();
        const QList<QByteArray> sent = m_desktop.received();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(bodyOf(sent[0]), expected);

        // the converter's text file: every line ends in a line break
        const QString out = m_dir.filePath(QStringLiteral("out.txt"));
        const ToolRun run = convert(in, out);
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(QString::fromUtf8(readFile(out)), expected + u'\n');

        // Edit > Cut hands out the same and leaves the document empty
        e->menus.mnuSelect->trigger();
        e->menus.mnuCut->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        QCOMPARE(e->Rtf->document()->toPlainText(), QString());
    }

    // Part of a table copied: the cells the selection touches, still a row a line,
    // and nothing of the engine's marks.
    void partOfATableCopied()
    {
        const QString in = m_dir.filePath(QStringLiteral("part.rtf"));
        QVERIFY(writeFile(in, "{\\rtf1\\ansi before\\par"
                              "\\trowd\\cellx1500\\cellx3000\\intbl A1\\cell B1\\cell\\row"
                              "\\trowd\\cellx1500\\cellx3000\\intbl A2\\cell B2\\cell\\row"
                              "\\pard after\\par}"));
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->LoadFile(in);
        const int start = e->Rtf->document()->find(QStringLiteral("fore")).selectionStart();
        const int end = e->Rtf->document()->find(QStringLiteral("fter")).selectionStart();
        QTextCursor c(e->Rtf->document());
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
        e->Rtf->setTextCursor(c);
        e->menus.mnuCopy->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("fore\nA1\tB1\nA2\tB2\na"));
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        QVERIFY(!data->hasHtml());
    }
};

QTEST_MAIN(TestPlainTextExits)
#include "tst_plaintextexits.moc"
