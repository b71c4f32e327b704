#include "platform/picture.h"

#include "platform/failure.h"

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

// A JPEG that stops before its end-of-image marker is cut short; Qt's reader would
// hand back a picture with its lower part grey.
bool jpegIsComplete(const QByteArray &bytes)
{
    qsizetype end = bytes.size();
    while (end > 0 && (bytes[end - 1] == '\0' || bytes[end - 1] == '\n' || bytes[end - 1] == '\r'))
        --end; // some writers pad after the marker
    return end >= 2 && uchar(bytes[end - 2]) == 0xFF && uchar(bytes[end - 1]) == 0xD9;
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
    reader.setAutoTransform(false); // shown as stored, as the document keeps it
    const QByteArray actual = reader.format();
    if (actual.isEmpty())
        invalidPicture(QStringLiteral("not a picture file"));
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() * 4 > kPictureAllocationLimit)
        invalidPicture(QStringLiteral("%1 x %2 pixels is more than the editor can hold")
                           .arg(size.width())
                           .arg(size.height()));
    if (actual == "jpeg" && !jpegIsComplete(bytes))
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
