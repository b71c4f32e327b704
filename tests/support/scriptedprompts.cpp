#include "scriptedprompts.h"

#include <QTest>

using namespace quelt;

MsgResult ScriptedPrompts::msgBox(const QString &text, MsgStyle style, const QString &title)
{
    shown.append({Shown::Message, text, effectiveTitle(title), style, QString()});
    if (m_answers.isEmpty() || !std::holds_alternative<MsgResult>(m_answers.head())) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected message box: %1 / %2").arg(title, text)), __FILE__, __LINE__);
        return MsgResult::Cancel;
    }
    return std::get<MsgResult>(m_answers.dequeue());
}

QString ScriptedPrompts::inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    shown.append({Shown::Input, prompt, effectiveTitle(title), MsgStyle::OkOnly, defaultText});
    if (m_answers.isEmpty() || !std::holds_alternative<QString>(m_answers.head())) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected input box: %1 / %2").arg(title, prompt)), __FILE__, __LINE__);
        return QString();
    }
    return std::get<QString>(m_answers.dequeue());
}
