// The real message box and input box, driven through their widgets.
#include "modalscript.h"
#include "platform/qtprompts.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

using namespace quelt;

namespace {

// How a row closes the box: by clicking one of its standard buttons, or by sending Return or
// Escape to the box itself, so that the box's default or escape button decides the answer.
enum class Press { Button, Return, Escape };

// Builds the flag set of the buttons the box really shows by ORing standardButton() of each one.
// Comparing the whole set catches an extra button as well as a missing one; a button that is not a
// standard one adds NoButton, which is zero and leaves the set unchanged.
QMessageBox::StandardButtons buttonsOf(QMessageBox *box)
{
    QMessageBox::StandardButtons buttons;
    for (QAbstractButton *button : box->buttons())
        buttons |= box->standardButton(button);
    return buttons;
}

} // namespace

// Makes these enums known to the meta-type system, which QTest::addColumn and QFETCH use to carry
// them as row data.
Q_DECLARE_METATYPE(quelt::MsgStyle)
Q_DECLARE_METATYPE(quelt::MsgResult)
Q_DECLARE_METATYPE(Press)

class TestQtPrompts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void msgBox_data();
    void msgBox();
    void msgBoxTitle_data();
    void msgBoxTitle();
    void msgBoxShowsPlainText();
    void msgBoxOverGivenParent();
    void inputBox_data();
    void inputBox();
};

// Each row gives a MsgStyle, the icon and exact button set the box must show for it, how the box
// is closed, and the MsgResult that msgBox must return. Rows closed by Return or Escape put
// NoButton in the button column, since only Press::Button rows read it.
void TestQtPrompts::msgBox_data()
{
    QTest::addColumn<MsgStyle>("style");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");
    QTest::addColumn<Press>("press");
    QTest::addColumn<QMessageBox::StandardButton>("button"); // pressed when press is Button
    QTest::addColumn<MsgResult>("result");

    using B = QMessageBox;
    // The lone Ok flag is wrapped in StandardButtons so that this column holds the same type as
    // the ORed sets below.
    const auto ok = QMessageBox::StandardButtons(B::Ok);
    const auto ari = B::Abort | B::Retry | B::Ignore;
    const auto ync = B::Yes | B::No | B::Cancel;
    const auto yn = B::Yes | B::No;

    QTest::newRow("0 ok") << MsgStyle::OkOnly << B::NoIcon << ok << Press::Button << B::Ok << MsgResult::Ok;
    // Escape on an Ok-only box must still give MsgResult::Ok: a one-button box has no cancel
    // answer.
    QTest::newRow("0 escape") << MsgStyle::OkOnly << B::NoIcon << ok << Press::Escape << B::NoButton << MsgResult::Ok;
    QTest::newRow("18 abort") << MsgStyle::CriticalAbortRetryIgnore << B::Critical << ari << Press::Button << B::Abort << MsgResult::Abort;
    QTest::newRow("18 retry") << MsgStyle::CriticalAbortRetryIgnore << B::Critical << ari << Press::Button << B::Retry << MsgResult::Retry;
    QTest::newRow("18 ignore") << MsgStyle::CriticalAbortRetryIgnore << B::Critical << ari << Press::Button << B::Ignore << MsgResult::Ignore;
    // Return and Escape both give Abort for this style, so Abort must be its default button and
    // its escape answer at once.
    QTest::newRow("18 return is abort") << MsgStyle::CriticalAbortRetryIgnore << B::Critical << ari << Press::Return << B::NoButton << MsgResult::Abort;
    QTest::newRow("18 escape is abort") << MsgStyle::CriticalAbortRetryIgnore << B::Critical << ari << Press::Escape << B::NoButton << MsgResult::Abort;
    QTest::newRow("35 yes") << MsgStyle::QuestionYesNoCancel << B::Question << ync << Press::Button << B::Yes << MsgResult::Yes;
    QTest::newRow("35 no") << MsgStyle::QuestionYesNoCancel << B::Question << ync << Press::Button << B::No << MsgResult::No;
    QTest::newRow("35 cancel") << MsgStyle::QuestionYesNoCancel << B::Question << ync << Press::Button << B::Cancel << MsgResult::Cancel;
    // Return gives Yes and Escape gives Cancel here; on the yes/no style below Escape gives No, as
    // that box has no Cancel button.
    QTest::newRow("35 return is yes") << MsgStyle::QuestionYesNoCancel << B::Question << ync << Press::Return << B::NoButton << MsgResult::Yes;
    QTest::newRow("35 escape is cancel") << MsgStyle::QuestionYesNoCancel << B::Question << ync << Press::Escape << B::NoButton << MsgResult::Cancel;
    QTest::newRow("36 yes") << MsgStyle::QuestionYesNo << B::Question << yn << Press::Button << B::Yes << MsgResult::Yes;
    QTest::newRow("36 no") << MsgStyle::QuestionYesNo << B::Question << yn << Press::Button << B::No << MsgResult::No;
    QTest::newRow("36 escape is no") << MsgStyle::QuestionYesNo << B::Question << yn << Press::Escape << B::NoButton << MsgResult::No;
    QTest::newRow("48 ok") << MsgStyle::ExclamationOk << B::Warning << ok << Press::Button << B::Ok << MsgResult::Ok;
    QTest::newRow("64 ok") << MsgStyle::InformationOk << B::Information << ok << Press::Button << B::Ok << MsgResult::Ok;
    QTest::newRow("64 return") << MsgStyle::InformationOk << B::Information << ok << Press::Return << B::NoButton << MsgResult::Ok;
}

// The handler records the icon, buttons and text before it presses, while the box is still open;
// the comparisons run only after msgBox has returned.
void TestQtPrompts::msgBox()
{
    QFETCH(MsgStyle, style);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QMessageBox::StandardButtons, buttons);
    QFETCH(Press, press);
    QFETCH(QMessageBox::StandardButton, button);
    QFETCH(MsgResult, result);

    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons shownButtons;
    QString shownText;
    ModalScript script;
    script.on<QMessageBox>([&](QMessageBox *box) {
        shownIcon = box->icon();
        shownButtons = buttonsOf(box);
        shownText = box->text();
        switch (press) {
        case Press::Button: QTest::mouseClick(box->button(button), Qt::LeftButton); break;
        case Press::Return: QTest::keyClick(box, Qt::Key_Return); break;
        case Press::Escape: QTest::keyClick(box, Qt::Key_Escape); break;
        }
    });

    QtPrompts prompts;
    // The title is passed but not checked here; msgBoxTitle covers titles.
    const MsgResult got = prompts.msgBox(QStringLiteral("Save Document?"), style, QStringLiteral("Save"));
    // Checked before the recorded values, which keep their empty defaults if the handler never
    // ran, so that the script's own message is what a failure reports.
    QVERIFY2(script.problems().isEmpty(), qPrintable(script.problems()));
    QCOMPARE(shownText, QStringLiteral("Save Document?"));
    QCOMPARE(shownIcon, icon);
    QCOMPARE(shownButtons, buttons);
    QCOMPARE(got, result);
}

// A given title is shown unchanged; a null and an empty title both show "QueltEditor", so the
// fallback must test for emptiness, not only for null.
void TestQtPrompts::msgBoxTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shown");
    QTest::newRow("given") << QStringLiteral("53") << QStringLiteral("53");
    QTest::newRow("none") << QString() << QStringLiteral("QueltEditor");
    QTest::newRow("empty") << QStringLiteral("") << QStringLiteral("QueltEditor");
}

void TestQtPrompts::msgBoxTitle()
{
    QFETCH(QString, title);
    QFETCH(QString, shown);
    QString shownTitle;
    ModalScript script;
    script.on<QMessageBox>([&](QMessageBox *box) {
        shownTitle = box->windowTitle();
        // A plain click() is enough here, since only the title is checked.
        box->button(QMessageBox::Ok)->click();
    });
    QtPrompts().msgBox(QStringLiteral("text"), MsgStyle::OkOnly, title);
    QVERIFY2(script.problems().isEmpty(), qPrintable(script.problems()));
    QCOMPARE(shownTitle, shown);
}

// A label counts only if it holds exactly the text and its format is Qt::PlainText. Under any
// other format labelText stays empty and the comparison at the end fails, even when the shown
// characters look the same.
void TestQtPrompts::msgBoxShowsPlainText()
{
    // A failure text is shown as written, even when it looks like markup.
    const QString text = QStringLiteral("<b>File not found</b> & more");
    QString labelText;
    ModalScript script;
    script.on<QMessageBox>([&](QMessageBox *box) {
        for (QLabel *label : box->findChildren<QLabel *>()) {
            if (label->text() == text && label->textFormat() == Qt::PlainText)
                labelText = label->text();
        }
        box->button(QMessageBox::Ok)->click();
    });
    QtPrompts().msgBox(text, MsgStyle::ExclamationOk);
    QVERIFY2(script.problems().isEmpty(), qPrintable(script.problems()));
    QCOMPARE(labelText, text);
}

// QtPrompts is built with a callable that returns the parent widget; the box must be created with
// exactly that widget as its parent.
void TestQtPrompts::msgBoxOverGivenParent()
{
    QWidget owner;
    owner.show();
    QWidget *shownParent = nullptr;
    ModalScript script;
    script.on<QMessageBox>([&](QMessageBox *box) {
        shownParent = box->parentWidget();
        box->button(QMessageBox::Ok)->click();
    });
    // The lambda captures owner by reference and returns its address; owner lives on this stack
    // frame and outlives the msgBox call.
    QtPrompts([&owner] { return &owner; }).msgBox(QStringLiteral("text"), MsgStyle::InformationOk);
    QVERIFY2(script.problems().isEmpty(), qPrintable(script.problems()));
    QCOMPARE(shownParent, &owner);
}

// An empty typed column means nothing is typed and the default is accepted as shown. When ok is
// false, Escape is pressed and the result must be empty even though a default was shown. An empty
// title shows "QueltEditor", as with msgBox.
void TestQtPrompts::inputBox_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("defaultText");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<QString>("result");

    QTest::newRow("typed, ok") << "Find" << "" << "needle" << true << "Find" << "needle";
    QTest::newRow("default kept, ok") << "Find" << "old" << "" << true << "Find" << "old";
    QTest::newRow("default replaced, ok") << "Find" << "old" << "new" << true << "Find" << "new";
    QTest::newRow("typed, cancel") << "Find" << "old" << "new" << false << "Find" << "";
    QTest::newRow("no title") << "" << "" << "x" << true << "QueltEditor" << "x";
}

void TestQtPrompts::inputBox()
{
    QFETCH(QString, title);
    QFETCH(QString, defaultText);
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(QString, shownTitle);
    QFETCH(QString, result);

    QString seenTitle, seenLabel, seenDefault;
    ModalScript script;
    script.on<QInputDialog>([&](QInputDialog *dialog) {
        seenTitle = dialog->windowTitle();
        seenLabel = dialog->labelText();
        auto *edit = dialog->findChild<QLineEdit *>();
        seenDefault = edit->text();
        // Selecting all first makes the typed text replace the default instead of being added to
        // it: default "old" with typed "new" must give "new", not "oldnew".
        if (!typed.isEmpty()) {
            edit->selectAll();
            QTest::keyClicks(edit, typed);
        }
        // Return accepts the dialog and Escape cancels it; a cancel must make inputBox return an
        // empty string.
        QTest::keyClick(edit, ok ? Qt::Key_Return : Qt::Key_Escape);
    });
    // "Find what:" is the prompt label and title is the window title; the label must appear
    // unchanged.
    const QString got = QtPrompts().inputBox(QStringLiteral("Find what:"), title, defaultText);
    QVERIFY2(script.problems().isEmpty(), qPrintable(script.problems()));
    QCOMPARE(seenTitle, shownTitle);
    QCOMPARE(seenLabel, QStringLiteral("Find what:"));
    QCOMPARE(seenDefault, defaultText);
    QCOMPARE(got, result);
}

QTEST_MAIN(TestQtPrompts)
#include "tst_qtprompts.moc"
