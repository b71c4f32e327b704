#pragma once

#include <QByteArray>
#include <QString>

namespace quelt {

// The settings file holds one record from its first byte: the tag 0x2011 (an array
// of bytes), one dimension, the element count n, the lower bound 0 and then the n
// bytes of the settings image, all little-endian. Bytes after the record may remain
// from an earlier, longer record and are never read.
inline constexpr quint16 kByteArrayTag = 0x2011;
inline constexpr int kRecordHeaderSize = 12;

// What reading does with a file that is not there.
enum class MissingFile {
    Create, // opening creates it, empty (the file beside the program)
    Fail,   // the read fails and nothing is made (the user's folder: made on first write)
};

// Opens (creating it empty when missing, unless told not to) and reads the record.
// Returns an empty array when the file is empty. Raises a failure when the file
// cannot be opened or does not hold a byte-array record.
QByteArray readSettingsRecord(const QString &path, MissingFile missing = MissingFile::Create);

// Writes the record from the first byte, without shortening the file.
void writeSettingsRecord(const QString &path, const QByteArray &image);

} // namespace quelt
