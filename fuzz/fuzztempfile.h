#pragma once

// A file in memory-backed temporary space that each input is written to, for the
// readers that take a path: one file for the whole run, rewritten per input.

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace fuzz {

class InputFile {
public:
    explicit InputFile(const QString &name)
        : m_dir(QFile::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm/quelt-fuzz-XXXXXX")
                                                          : QString()),
          m_path(m_dir.filePath(name))
    {
        if (!m_dir.isValid())
            std::abort();
    }

    // Replaces the file's bytes with `bytes`; returns its path.
    const QString &write(const QByteArray &bytes) const
    {
        QFile file(m_path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            std::abort();
        return m_path;
    }

    QString path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

} // namespace fuzz
