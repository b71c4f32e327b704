#pragma once

#include "platform/prompts.h"

#include <QList>
#include <QQueue>

// Prompts for tests: records every box shown and answers from a queue. A box that
// finds no answer waiting fails the running test; so do answers still waiting when
// the prompts go.
class ScriptedPrompts : public quelt::Prompts {
public:
    ScriptedPrompts() = default;
    ScriptedPrompts(const ScriptedPrompts &) = delete;
    ScriptedPrompts &operator=(const ScriptedPrompts &) = delete;
    ~ScriptedPrompts() override;

    struct Shown {
        enum Kind { Message, Input } kind;
        QString text; // message, or the input box's prompt
        QString title;
        quelt::MsgStyle style = quelt::MsgStyle::OkOnly;
        QString defaultText;
    };

    void answer(quelt::MsgResult result) { m_answers.enqueue({Shown::Message, result, QString()}); }
    void answerInput(const QString &text) { m_answers.enqueue({Shown::Input, quelt::MsgResult::Ok, text}); }

    quelt::MsgResult msgBox(const QString &text, quelt::MsgStyle style, const QString &title = QString()) override;
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText = QString()) override;

    QList<Shown> shown;
    int pendingAnswers() const { return int(m_answers.size()); }

private:
    struct Answer {
        Shown::Kind kind;
        quelt::MsgResult result;
        QString text;
    };
    // Takes the next answer when it is of the kind asked for; fails the test otherwise.
    bool take(Shown::Kind kind, Answer &answer);
    QQueue<Answer> m_answers;
};
