#pragma once

#include "core/appinfo.h"

#include <QString>

namespace quelt {

// Message box style values: buttons plus icon.
enum class MsgStyle : int {
    OkOnly = 0,
    CriticalAbortRetryIgnore = 18,
    QuestionYesNoCancel = 35,
    QuestionYesNo = 36,
    ExclamationOk = 48,
    InformationOk = 64,
};

enum class MsgResult : int { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

inline constexpr const char *kApplicationTitle = kApplicationName;

// Modal message boxes and input boxes. The real implementation shows Qt widgets;
// tests use a scripted one that records what was shown and answers from a queue.
class Prompts {
public:
    virtual ~Prompts() = default;

    // A box given no title shows the application title.
    virtual MsgResult msgBox(const QString &text, MsgStyle style, const QString &title = QString()) = 0;

    // Returns the entered text, or "" on Cancel.
    virtual QString inputBox(const QString &prompt, const QString &title, const QString &defaultText = QString()) = 0;
};

// The title a box shows for the title it was given.
QString effectiveTitle(const QString &title);

} // namespace quelt
