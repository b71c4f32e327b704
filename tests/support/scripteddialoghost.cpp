/*
 * Answers the host's show calls strictly in queue order. next() records every dialog before
 * checking the queue, so shown also lists unexpected dialogs. The destructor names the kinds of
 * answers never taken.
 */
#include "scripteddialoghost.h"

#include "scriptedanswers.h"

#include <QTest>

using namespace quelt;

namespace {

QString kindName(ScriptedDialogHost::Kind kind)
{
    switch (kind) {
    case ScriptedDialogHost::Open: return QStringLiteral("Open");
    case ScriptedDialogHost::Save: return QStringLiteral("Save");
    case ScriptedDialogHost::Color: return QStringLiteral("Color");
    case ScriptedDialogHost::Font: return QStringLiteral("Font");
    case ScriptedDialogHost::Printer: return QStringLiteral("Printer");
    }
    // Reached only for a value outside the enum.
    return QString();
}

} // namespace

ScriptedDialogHost::~ScriptedDialogHost()
{
    QStringList left;
    for (const Answer &answer : std::as_const(m_answers))
        left << kindName(answer.kind);
    failOnLeftoverAnswers(QStringLiteral("dialog"), left);
}

void ScriptedDialogHost::accept(Kind kind, std::function<void(CommonDialog &)> apply)
{
    m_answers.enqueue({kind, true, std::move(apply)});
}

void ScriptedDialogHost::acceptFile(Kind kind, const QString &path)
{
    // The path is captured by value, so the lambda keeps it until the matching dialog comes.
    accept(kind, [path](CommonDialog &d) { d.FileName = applyDefaultExt(path, d.DefaultExt); });
}

void ScriptedDialogHost::cancel(Kind kind)
{
    m_answers.enqueue({kind, false, {}});
}

bool ScriptedDialogHost::next(Kind kind, CommonDialog &dialog)
{
    shown.append({kind, dialog});
    // A mismatched kind leaves the waiting answer in the queue, so it still counts as a leftover
    // when the host goes.
    if (m_answers.isEmpty() || m_answers.head().kind != kind) {
        const QString waiting = m_answers.isEmpty() ? QStringLiteral("no answer")
                                                    : QStringLiteral("an answer for a %1 dialog").arg(kindName(m_answers.head().kind));
        QTest::qFail(qPrintable(QStringLiteral("unexpected %1 dialog \"%2\" (%3 waiting)")
                                    .arg(kindName(kind), dialog.DialogTitle, waiting)),
                     __FILE__, __LINE__);
        return false;
    }
    const Answer answer = m_answers.dequeue();
    // A cancel has no apply, and an accept without one confirms the dialog with its properties
    // untouched.
    if (answer.accepted && answer.apply)
        answer.apply(dialog);
    return answer.accepted;
}
