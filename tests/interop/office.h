#pragma once

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <csignal>
#include <unistd.h>

// LibreOffice headless with a profile of its own, so that it neither meets nor waits
// for another instance, and each call in a process group of its own, so that a call
// that hangs is ended with everything it started.
class Office {
public:
    Office() : m_program(QStandardPaths::findExecutable(QStringLiteral("soffice"))) {}

    bool available() const { return !m_program.isEmpty() && m_profile.isValid(); }

    // Converts `input` into `outDir`; `target` is "extension:filter". Returns the
    // converted file's path, or an empty string with `error` set.
    QString convert(const QString &input, const QString &target, const QString &outDir, const QString &inFilter,
                    QString *error)
    {
        QStringList args = {
            QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(m_profile.path()).toString(),
            QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nologo"),
            QStringLiteral("--nodefault"), QStringLiteral("--nolockcheck")};
        if (!inFilter.isEmpty())
            args << QStringLiteral("--infilter=") + inFilter;
        args << QStringLiteral("--convert-to") << target << QStringLiteral("--outdir") << outDir << input;

        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setChildProcessModifier([] { ::setsid(); });
        process.start(m_program, args);
        if (!process.waitForStarted(30000)) {
            *error = QStringLiteral("soffice did not start: ") + process.errorString();
            return {};
        }
        const qint64 group = process.processId();
        const bool finished = process.waitForFinished(kCallTimeoutMs);
        // Whatever the call left behind in its group goes with it.
        ::kill(-pid_t(group), SIGKILL);
        if (!finished) {
            process.waitForFinished(5000);
            *error = QStringLiteral("soffice took longer than %1 s").arg(kCallTimeoutMs / 1000);
            return {};
        }
        const QString extension = target.section(QLatin1Char(':'), 0, 0);
        const QString output = QDir(outDir).filePath(QFileInfo(input).completeBaseName() + QLatin1Char('.') + extension);
        if (process.exitCode() != 0 || !QFileInfo::exists(output)) {
            *error = QStringLiteral("soffice failed (status %1): %2")
                         .arg(process.exitCode())
                         .arg(QString::fromLocal8Bit(process.readAll()).trimmed());
            return {};
        }
        return output;
    }

private:
    static constexpr int kCallTimeoutMs = 180000; // the first call also sets the profile up

    QString m_program;
    QTemporaryDir m_profile;
};

inline const QString kToHtml = QStringLiteral("html:HTML (StarWriter)");
inline const QString kToRtf = QStringLiteral("rtf:Rich Text Format");
inline const QString kFromHtml = QStringLiteral("HTML (StarWriter)");

// Skips the running test where LibreOffice is missing, except in CI (the variable CI
// set): there the suite installs it, so a missing one is a broken install and fails.
#define QUELT_REQUIRE_OFFICE(office)                                                                             \
    do {                                                                                                         \
        if (!(office).available()) {                                                                             \
            if (qEnvironmentVariableIsSet("CI"))                                                                 \
                QFAIL("LibreOffice (soffice) is missing in CI: scripts/deps --test installs libreoffice-writer-nogui"); \
            QSKIP("LibreOffice (soffice) is not installed: scripts/deps --test installs libreoffice-writer-nogui"); \
        }                                                                                                        \
    } while (false)
