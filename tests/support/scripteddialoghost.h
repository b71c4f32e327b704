#pragma once

#include "platform/commondialog.h"

#include <QList>
#include <QQueue>
#include <functional>

// A dialog host for tests: records each dialog shown with a copy of the dialog's
// properties at that moment, and answers from a queue. Each answer names the kind
// of dialog it is for. A dialog that finds no answer waiting, or one for another
// kind, fails the running test; so do answers still waiting when the host goes.
class ScriptedDialogHost : public quelt::DialogHost {
public:
    enum Kind { Open, Save, Color, Font, Printer };
    struct Shown {
        Kind kind;
        quelt::CommonDialog dialog; // as it was when shown
    };

    ScriptedDialogHost() = default;
    ScriptedDialogHost(const ScriptedDialogHost &) = delete;
    ScriptedDialogHost &operator=(const ScriptedDialogHost &) = delete;
    ~ScriptedDialogHost() override;

    // Confirms the next dialog, of kind `kind`, after letting `apply` set what the
    // user chose.
    void accept(Kind kind, std::function<void(quelt::CommonDialog &)> apply = {});
    void acceptFile(Kind kind, const QString &path); // applies DefaultExt as the real dialog does
    void cancel(Kind kind);

    bool showOpen(quelt::CommonDialog &dialog) override { return next(Open, dialog); }
    bool showSave(quelt::CommonDialog &dialog) override { return next(Save, dialog); }
    bool showColor(quelt::CommonDialog &dialog) override { return next(Color, dialog); }
    bool showFont(quelt::CommonDialog &dialog) override { return next(Font, dialog); }
    bool showPrinter(quelt::CommonDialog &dialog) override { return next(Printer, dialog); }

    QList<Shown> shown;
    int pendingAnswers() const { return int(m_answers.size()); }

private:
    struct Answer {
        Kind kind;
        bool accepted;
        std::function<void(quelt::CommonDialog &)> apply;
    };
    bool next(Kind kind, quelt::CommonDialog &dialog);
    QQueue<Answer> m_answers;
};
