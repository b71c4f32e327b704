#pragma once

#include <QString>

#include <functional>

class QIODevice;
class QTextDocument;

namespace quelt::rtf {

// Outcome of reading or writing a document file. `number` is 0 on success; otherwise
// a stable failure number with its text (quelt::err: 53 "File not found",
// 70 "Permission denied", 75 "Path/File access error", ...), which the editor shows as
// they are.
struct FileResult {
    int number = 0;
    QString description;
    bool ok() const { return number == 0; }
};

// Reads a document file into `doc`: RTF when the file starts with an RTF header,
// otherwise plain text (UTF-8, UTF-16 with a byte-order mark, or the 8-bit system
// code page). Files with NUL bytes that are not UTF-16 are refused.
FileResult loadDocumentFile(const QString &path, QTextDocument *doc);

// Writes `doc` as RTF, replacing `path` only once the new file is complete.
FileResult saveDocumentFile(const QString &path, const QTextDocument &doc);

// Writes `bytes` to `path` as saveDocumentFile does: a file is replaced only once the
// new one is complete, a device or pipe is written to. Where the folder takes no new
// file but the file itself may be written, the file is written in place, its old
// content kept in a backup in the temporary folder until the new content is all on
// disk, and put back when the write fails.
FileResult saveFile(const QString &path, const QByteArray &bytes);

// The same, for content that `write` writes to the opened file as it goes; it returns
// false when a write failed.
FileResult saveFile(const QString &path, const std::function<bool(QIODevice &)> &write);

} // namespace quelt::rtf
