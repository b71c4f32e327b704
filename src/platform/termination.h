#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace quelt {

// Turns SIGTERM and SIGHUP (the end of the desktop session, a shutdown) into a call
// on the event loop, so that the program can keep what it must before it ends.
// One instance at a time.
class TerminationWatch : public QObject {
    Q_OBJECT
public:
    explicit TerminationWatch(std::function<void()> onTerminate, QObject *parent = nullptr);
    ~TerminationWatch() override;

private:
    std::function<void()> m_onTerminate;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace quelt
