#include "scripteddialoghost.h"

#include <QTest>

using namespace quelt;

void ScriptedDialogHost::accept(std::function<void(CommonDialog &)> apply)
{
    m_answers.enqueue({true, std::move(apply)});
}

void ScriptedDialogHost::acceptFile(const QString &path)
{
    accept([path](CommonDialog &d) { d.FileName = applyDefaultExt(path, d.DefaultExt); });
}

void ScriptedDialogHost::cancel()
{
    m_answers.enqueue({false, {}});
}

bool ScriptedDialogHost::next(Kind kind, CommonDialog &dialog)
{
    shown.append({kind, dialog});
    if (m_answers.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected dialog: %1").arg(dialog.DialogTitle)), __FILE__, __LINE__);
        return false;
    }
    const Answer answer = m_answers.dequeue();
    if (answer.accepted && answer.apply)
        answer.apply(dialog);
    return answer.accepted;
}
