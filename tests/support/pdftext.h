#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>

#include <utility>

// What poppler reads from a PDF: its text in reading order, and its page count.
inline QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>").arg(QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int pdfPages(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return -1;
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The number of pictures drawn in a PDF.
inline int pdfImages(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return -1;
    // Two heading lines, then one line per picture.
    return int(QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(QLatin1Char('\n')).size()) - 2;
}

// A character of a script that no font installed here has (fc-list lists no font
// for it), with its script's name; {0, ""} when every candidate has a font.
inline std::pair<char32_t, QString> characterWithoutFont()
{
    const std::pair<char32_t, const char *> candidates[] = {{0x4E2D, "Han"}, {0x12000, "Cuneiform"}, {0x10000, "Linear B"}};
    for (const auto &[c, name] : candidates) {
        QProcess fcList;
        fcList.start(QStringLiteral("fc-list"), {QStringLiteral(":charset=%1").arg(uint(c), 0, 16)});
        if (fcList.waitForFinished(30000) && fcList.exitCode() == 0 && fcList.readAllStandardOutput().trimmed().isEmpty())
            return {c, QString::fromLatin1(name)};
    }
    return {0, QString()};
}
