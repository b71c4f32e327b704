#pragma once

#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A private desktop for the mail tests: XDG data and config folders of the test's
// own, so that the desktop's real settings and programs play no part. With a mail
// program registered, the recording stand-in (mailrecorder) is the default handler
// of mailto: addresses through a .desktop entry and mimeapps.list, as a desktop's
// settings would make a mail client.
//
// Must be set up before anything asks the desktop for its applications: the
// folders are read once per process.
struct MailDesktop {
    enum class Program { Registered, None };

    QTemporaryDir dir;

    explicit MailDesktop(Program program)
    {
        const QString data = dir.filePath(QStringLiteral("data"));
        const QString config = dir.filePath(QStringLiteral("config"));
        QDir().mkpath(data + QStringLiteral("/applications"));
        QDir().mkpath(config);
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(data));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(config));
        qputenv("QUELT_MAIL_RECORD", QFile::encodeName(recordPath()));
        if (program == Program::None)
            return;
        writeFile(data + QStringLiteral("/applications/quelt-test-mail.desktop"),
                  "[Desktop Entry]\nType=Application\nName=Recording mail program\n"
                  "Exec=\"" QUELT_MAIL_RECORDER "\" %u\nMimeType=x-scheme-handler/mailto;\nNoDisplay=true\n");
        writeFile(config + QStringLiteral("/mimeapps.list"),
                  "[Default Applications]\nx-scheme-handler/mailto=quelt-test-mail.desktop\n");
    }

    QString recordPath() const { return dir.filePath(QStringLiteral("received")); }

    void forget() const
    {
        QFile::remove(recordPath());
        QFile::remove(recordPath() + QStringLiteral(".starts"));
    }

    // How often the mail program has been started since the last forget().
    int starts() const { return int(readFile(recordPath() + QStringLiteral(".starts")).count('\n')); }

    // The arguments the mail program was started with, once it has recorded them.
    QList<QByteArray> received(int timeoutMs = 10000) const
    {
        if (!QTest::qWaitFor([this] { return QFile::exists(recordPath()); }, timeoutMs))
            return {};
        QByteArray bytes = readFile(recordPath());
        if (bytes.endsWith('\0'))
            bytes.chop(1);
        return bytes.split('\0');
    }
};
