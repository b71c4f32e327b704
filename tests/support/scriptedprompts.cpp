/*
 * Records each message or input box in shown before taking an answer from the queue. A missing or
 * mismatched answer fails the test and gives Cancel or an empty string. The destructor lists every
 * unused answer.
 */
#include "scriptedprompts.h"

#include "scriptedanswers.h"

#include <QTest>

using namespace quelt;

ScriptedPrompts::~ScriptedPrompts()
{
    QStringList left;
    for (const Answer &answer : std::as_const(m_answers))
        left << (answer.kind == Shown::Message ? QStringLiteral("message box") : QStringLiteral("input box \"%1\"").arg(answer.text));
    failOnLeftoverAnswers(QStringLiteral("prompt"), left);
}

MsgResult ScriptedPrompts::msgBox(const QString &text, MsgStyle style, const QString &title)
{
    shown.append({Shown::Message, text, effectiveTitle(title), style, QString()});
    Answer answer;
    return take(Shown::Message, answer) ? answer.result : MsgResult::Cancel;
}

QString ScriptedPrompts::inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    shown.append({Shown::Input, prompt, effectiveTitle(title), MsgStyle::OkOnly, defaultText});
    Answer answer;
    return take(Shown::Input, answer) ? answer.text : QString();
}

bool ScriptedPrompts::take(Shown::Kind kind, Answer &answer)
{
    // take() reads shown.last(), so msgBox and inputBox must append before calling it.
    if (m_answers.isEmpty() || m_answers.head().kind != kind) {
        const Shown &box = shown.last();
        QTest::qFail(qPrintable(QStringLiteral("unexpected %1: %2 / %3")
                                    .arg(kind == Shown::Message ? QStringLiteral("message box") : QStringLiteral("input box"),
                                         box.title, box.text)),
                     __FILE__, __LINE__);
        return false;
    }
    answer = m_answers.dequeue();
    return true;
}
