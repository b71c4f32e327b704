#pragma once

// What every fuzz target needs from Qt: a quiet message handler (a warning per
// input would drown the fuzzer's own output) and, where the code under test needs
// one, a headless application made once for the whole run.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGlobal>

namespace fuzz {

inline void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg)
        qFatal("%s", qPrintable(message));
}

// Qt keeps pointers to argc and argv for the whole run; the fuzzer's own arguments
// are none of its business.
template <class App>
void startApplication(const char *name)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietMessages);
    static int argc = 1;
    static char *argv[] = {const_cast<char *>(name), nullptr};
    static App app(argc, argv);
}

// The input as Qt bytes, not NUL-terminated on purpose: a read past the end shows
// as an overflow.
inline QByteArray bytesOf(const unsigned char *data, std::size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

} // namespace fuzz

// Defines the fuzzer's start-up hook: Qt's application of kind `App`, made once.
#define QUELT_FUZZ_APPLICATION(App, name)                                                                         \
    extern "C" int LLVMFuzzerInitialize(int *, char ***)                                                          \
    {                                                                                                             \
        fuzz::startApplication<App>(name);                                                                        \
        return 0;                                                                                                 \
    }
