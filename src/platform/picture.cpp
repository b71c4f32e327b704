#include "platform/picture.h"

#include "core/failure.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace quelt {

namespace {

// Bigger than any picture file a document holds; a larger file is refused before
// it is read into memory.
constexpr qint64 kLargestPictureFile = 128LL << 20;

[[noreturn]] void invalidPicture(const QString &why)
{
    throw Failure(err::InvalidPicture, failureText(err::InvalidPicture) + QStringLiteral(": ") + why);
}

// Where a JPEG's image ends: just past its end-of-image marker, found by walking its
// segments and scans (a marker's bytes inside a segment, such as the thumbnail of
// the camera's data, do not count). -1 when the bytes stop before it: the file is
// cut short, and Qt's reader would hand back a picture with its lower part grey.
// Whatever follows the marker (a phone's trailer, the video of a motion photo) is
// no part of the image, and every viewer opens such files.
qsizetype jpegImageEnd(const QByteArray &bytes)
{
    const qsizetype n = bytes.size();
    const auto at = [&bytes](qsizetype i) { return uchar(bytes[i]); };
    if (n < 4 || at(0) != 0xFF || at(1) != 0xD8)
        return -1;
    qsizetype i = 2;
    while (i < n) {
        while (i < n && at(i) != 0xFF)
            ++i; // stray bytes between segments, as decoders skip them
        while (i < n && at(i) == 0xFF)
            ++i; // fill bytes
        if (i >= n)
            return -1;
        const uchar marker = at(i++);
        if (marker == 0xD9)
            return i;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a length
        if (i + 2 > n)
            return -1;
        const int length = (at(i) << 8) | at(i + 1);
        if (length < 2)
            return -1;
        i += length;
        if (marker != 0xDA)
            continue;
        // A scan's coded data runs to the next marker other than a stuffed byte
        // (FF 00) or a restart (FF D0 to FF D7).
        while (i + 1 < n) {
            if (at(i) == 0xFF) {
                const uchar next = at(i + 1);
                if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
                    i += 2;
                    continue;
                }
                if (next != 0xFF)
                    break;
            }
            ++i;
        }
        if (i + 1 >= n)
            return -1;
    }
    return -1;
}

} // namespace

Picture pictureFromBytes(const QByteArray &bytes, const QByteArray &format)
{
    // Qt's own limit covers the formats whose size is known only while reading.
    QImageReader::setAllocationLimit(int(kPictureAllocationLimit >> 20));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Shown upright, as the camera's orientation says; the bytes stay as they are.
    reader.setAutoTransform(true);
    const QByteArray actual = reader.format();
    if (actual.isEmpty())
        invalidPicture(QStringLiteral("not a picture file"));
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() * 4 > kPictureAllocationLimit)
        invalidPicture(QStringLiteral("%1 x %2 pixels is more than the editor can hold")
                           .arg(size.width())
                           .arg(size.height()));
    if (actual == "jpeg" && jpegImageEnd(bytes) < 0)
        invalidPicture(QStringLiteral("the file is cut short"));

    Picture picture;
    picture.format = actual;
    if (!reader.read(&picture.image) || picture.image.isNull())
        invalidPicture(reader.error() == QImageReader::InvalidDataError ? QStringLiteral("the file is damaged or cut short")
                                                                        : reader.errorString());
    picture.bytes = bytes;
    return picture;
}

Picture LoadPicture(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    if (!info.exists())
        fail(err::FileNotFound);
    if (info.isDir())
        fail(err::PathFileAccess);
    if (info.size() > kLargestPictureFile)
        invalidPicture(QStringLiteral("the file is too large"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(err::PermissionDenied);
    return pictureFromBytes(file.readAll());
}

} // namespace quelt
