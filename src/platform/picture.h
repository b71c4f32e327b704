#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace quelt {

// An in-memory picture: the encoded bytes it was read from, whole (kept, so that a
// document stores the file's own JPEG or PNG and never re-encodes it), the format
// Qt's image plugins named ("png", "jpeg", "gif"...), and the decoded image, turned
// upright where the file's orientation (EXIF) says so.
struct Picture {
    QByteArray bytes;
    QByteArray format;
    QImage image;

    bool isEmpty() const { return image.isNull(); }
};

// Largest decoded picture the loader accepts, in bytes of pixel memory. A file that
// declares more fails before any pixel memory is allocated.
inline constexpr qint64 kPictureAllocationLimit = 256LL << 20;

// The picture loader: reads a picture file with Qt's image plugins. The empty path
// gives the empty picture. A missing file fails with 53 "File not found"; a file
// that is not a picture, is cut short or declares a picture beyond the allocation
// limit fails with 481 "Invalid picture". A JPEG may carry data after its image
// (phones add trailers and videos): it is accepted, and kept with its bytes whole.
Picture LoadPicture(const QString &path);

// The same for bytes already in memory (a pasted picture); "" names no format and
// lets the bytes say what they are.
Picture pictureFromBytes(const QByteArray &bytes, const QByteArray &format = QByteArray());

} // namespace quelt
