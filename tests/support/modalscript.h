#pragma once

// Drives real modal dialogs from inside their own event loop: each step waits
// until a visible modal widget of its class is active and then acts on it. Steps
// run in order, so a dialog that opens another one (an overwrite question, a
// colour dialog) is answered by the next step. A dialog left open by a wrong
// step is closed after a while so that a failing test ends instead of hanging.

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

class ModalScript : public QObject {
public:
    explicit ModalScript(int timeoutMs = 10000) : m_timeoutMs(timeoutMs)
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, &ModalScript::tick);
        m_timer.start();
        m_clock.start();
    }

    template <class T, class F>
    ModalScript &on(F act)
    {
        m_steps.push_back({T::staticMetaObject.className(), [act](QWidget *w) { act(static_cast<T *>(w)); }});
        return *this;
    }

    // Empty when every step ran and nothing had to be closed by force.
    QString problems() const
    {
        QStringList found;
        if (m_timedOut)
            found << QStringLiteral("a modal dialog stayed open and was closed by force: %1").arg(m_forced);
        for (const Step &step : m_steps)
            found << QStringLiteral("no %1 was shown").arg(QLatin1String(step.className));
        return found.join(QLatin1String("; "));
    }

    // The classes of the modal widgets the steps acted on, in order.
    QStringList seen;

private:
    struct Step {
        const char *className;
        std::function<void(QWidget *)> act;
    };

    void tick()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (m_clock.elapsed() > m_timeoutMs) {
            m_timedOut = true;
            m_forced = QLatin1String(modal->metaObject()->className());
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
            return;
        }
        if (m_pending || m_steps.empty() || !modal->inherits(m_steps.front().className))
            return;
        // The step runs from a timer of its own: a step that opens a nested dialog
        // blocks in that dialog's event loop, and Qt never fires a timer again while
        // its own slot is still running, so this ticker must stay free.
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        seen << QLatin1String(modal->metaObject()->className());
        m_pending = true;
        QTimer::singleShot(0, this, [this, act = std::move(step.act), target = QPointer<QWidget>(modal)] {
            m_pending = false;
            if (target)
                act(target);
        });
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    std::deque<Step> m_steps;
    int m_timeoutMs;
    bool m_pending = false;
    bool m_timedOut = false;
    QString m_forced;
};

// A button of a dialog's button box, or nullptr.
inline QPushButton *dialogButton(QWidget *dialog, QDialogButtonBox::StandardButton which)
{
    for (auto *box : dialog->findChildren<QDialogButtonBox *>()) {
        if (QPushButton *button = box->button(which))
            return button;
    }
    return nullptr;
}

// Types a file name into a file dialog in `folder` and confirms it, as the user would.
inline void typeFileName(QFileDialog *box, const QString &folder, const QString &name)
{
    box->setDirectory(folder);
    auto *edit = box->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    edit->selectAll();
    QTest::keyClicks(edit, name);
    const auto accept = box->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open;
    dialogButton(box, accept)->click();
}
