#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Whole-file reads and writes for tests, and the program's dialog filters as the
// user sees them.

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline const QString kOpenFilter =
    QStringLiteral("Text(txt, rtf, wri, log, doc, java) |*.txt;*.doc;*.log; *.rtf; *.wri; *.java;");
inline const QString kSaveFilter = QStringLiteral("Text |*.txt; *.rtf; *.doc");
inline const QString kPictureFilter =
    QStringLiteral("All picture files |*.ico; *.gif; *.jpeg; *.jpg; *.bmp; *.dib; *.gfif;");
