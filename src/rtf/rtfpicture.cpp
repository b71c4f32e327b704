#include "rtf/rtfpicture.h"
#include "rtf/rtftokenizer.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPixmap>
#include <QVariant>
#include <QtEndian>

namespace quelt::rtf {

namespace {

// A decoding as far as it went: the size the picture claims is known even when the
// pixels are not decoded.
struct Decoding {
    PictureOutcome outcome = PictureOutcome::Damaged;
    QImage image;
    QSize natural;
    bool sideways = false; // the stored pixels are turned a quarter to be upright
};

bool withinLimits(QSize size, const ReadLimits &limits)
{
    return size.width() > 0 && size.height() > 0
        && qint64(size.width()) * qint64(size.height()) <= limits.maxPicturePixels;
}

// Bytes of pixels a decoded picture of that size and format takes; an unknown format
// counts as 32 bits a pixel, what Qt decodes most pictures to.
qint64 pixelBytes(QSize size, QImage::Format format)
{
    const qint64 bits = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    return qint64(size.height()) * ((qint64(size.width()) * bits + 31) / 32 * 4);
}

// The outcome for a picture of `size` that is not decoded yet, or Decoded when it may be.
PictureOutcome admit(QSize size, QImage::Format format, const ReadLimits &limits, qint64 budget)
{
    if (!withinLimits(size, limits) || pixelBytes(size, format) > budget)
        return PictureOutcome::Held;
    return PictureOutcome::Decoded;
}

// The size a picture is shown at: a photo's stored size turned as its orientation
// (EXIF) says.
QSize uprightSize(QImageReader &reader)
{
    const QSize stored = reader.size();
    return reader.transformation() & QImageIOHandler::TransformationRotate90 ? stored.transposed() : stored;
}

Decoding decodeWithReader(const QByteArray &bytes, const QByteArray &format, const ReadLimits &limits, qint64 budget)
{
    Decoding result;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(true); // a photo shows upright, as every viewer shows it
    const QSize claimed = uprightSize(reader);
    result.sideways = reader.transformation() & QImageIOHandler::TransformationRotate90;
    if (claimed.isValid()) {
        result.natural = claimed;
        result.outcome = admit(claimed, reader.imageFormat(), limits, budget);
        if (result.outcome != PictureOutcome::Decoded)
            return result;
    } else if (!reader.canRead()) {
        result.outcome = PictureOutcome::Damaged;
        return result;
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        result.outcome = PictureOutcome::Damaged;
        return result;
    }
    result.natural = image.size();
    if (!withinLimits(image.size(), limits) || image.sizeInBytes() > budget) {
        result.outcome = PictureOutcome::Held;
        return result;
    }
    result.outcome = PictureOutcome::Decoded;
    result.image = image;
    return result;
}

quint32 readLe32(const QByteArray &d, int at)
{
    return qFromLittleEndian<quint32>(d.constData() + at);
}

quint16 readLe16(const QByteArray &d, int at)
{
    return qFromLittleEndian<quint16>(d.constData() + at);
}

// A \dibitmap is a BMP file without its 14-byte file header: put one in front.
Decoding decodeDib(const QByteArray &dib, const ReadLimits &limits, qint64 budget)
{
    Decoding result;
    if (dib.size() < 40) {
        return result;
    }
    const quint32 headerSize = readLe32(dib, 0);
    if (headerSize < 12 || headerSize > quint32(dib.size()))
        return result;
    qint64 width = 0;
    qint64 height = 0;
    int bitCount = 0;
    quint32 colours = 0;
    quint32 compression = 0;
    if (headerSize == 12) {
        width = readLe16(dib, 4);
        height = readLe16(dib, 6);
        bitCount = readLe16(dib, 10);
    } else {
        width = qint32(readLe32(dib, 4));
        height = qint32(readLe32(dib, 8));
        bitCount = readLe16(dib, 14);
        compression = readLe32(dib, 16);
        colours = readLe32(dib, 32);
    }
    height = qAbs(height);
    if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX)
        return result;
    result.natural = QSize(int(width), int(height));
    result.outcome = admit(result.natural, QImage::Format_Invalid, limits, budget);
    if (result.outcome != PictureOutcome::Decoded)
        return result;
    result.outcome = PictureOutcome::Damaged;
    if (colours == 0 && bitCount <= 8)
        colours = 1u << bitCount;
    if (colours > 256)
        return result;
    const quint32 entrySize = headerSize == 12 ? 3 : 4;
    quint32 offset = 14 + headerSize + colours * entrySize;
    if (headerSize == 40 && compression == 3) // BI_BITFIELDS: three masks follow the header
        offset += 12;

    QByteArray file;
    file.reserve(dib.size() + 14);
    file.append("BM", 2);
    char field[4];
    qToLittleEndian<quint32>(quint32(dib.size() + 14), field);
    file.append(field, 4);
    file.append(4, '\0');
    qToLittleEndian<quint32>(offset, field);
    file.append(field, 4);
    file.append(dib);
    return decodeWithReader(file, "bmp", limits, budget);
}

// A \wbitmap holds the raw rows of a device-dependent bitmap, top row first.
Decoding decodeDeviceBitmap(const PictureData &p, const ReadLimits &limits, qint64 budget)
{
    Decoding result;
    const QSize size(p.width, p.height);
    if (p.width <= 0 || p.height <= 0)
        return result;
    result.natural = size;
    result.outcome = admit(size, QImage::Format_RGB32, limits, budget);
    if (result.outcome != PictureOutcome::Decoded)
        return result;
    result.outcome = PictureOutcome::Damaged;
    const int bpp = p.bitsPerPixel;
    if (bpp != 1 && bpp != 8 && bpp != 24 && bpp != 32) {
        result.outcome = PictureOutcome::Unreadable;
        return result;
    }
    const qint64 minStride = (qint64(p.width) * bpp + 7) / 8;
    const qint64 stride = p.widthBytes > 0 ? p.widthBytes : ((minStride + 1) / 2) * 2;
    if (stride < minStride || stride * p.height > p.data.size())
        return result;

    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return result;
    for (int y = 0; y < p.height; ++y) {
        const uchar *row = reinterpret_cast<const uchar *>(p.data.constData()) + y * stride;
        QRgb *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < p.width; ++x) {
            switch (bpp) {
            case 1:
                out[x] = (row[x / 8] & (0x80 >> (x % 8))) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
                break;
            case 8:
                out[x] = qRgb(row[x], row[x], row[x]);
                break;
            case 24:
                out[x] = qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
                break;
            default:
                out[x] = qRgb(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
                break;
            }
        }
    }
    result.outcome = PictureOutcome::Decoded;
    result.image = image;
    return result;
}

// The words that say what a held picture is, for a reader to decode it again.
QByteArray heldWords(const PictureData &p)
{
    QByteArray words;
    switch (p.type) {
    case PictureType::Png: words = "\\pngblip"; break;
    case PictureType::Jpeg: words = "\\jpegblip"; break;
    case PictureType::Dib: words = "\\dibitmap0"; break;
    case PictureType::DeviceBitmap:
        words = "\\wbitmap0\\wbmbitspixel" + QByteArray::number(p.bitsPerPixel);
        if (p.widthBytes > 0)
            words += "\\wbmwidthbytes" + QByteArray::number(p.widthBytes);
        break;
    case PictureType::Metafile:
    case PictureType::Unknown:
        break;
    }
    if (p.width > 0)
        words += "\\picw" + QByteArray::number(p.width);
    if (p.height > 0)
        words += "\\pich" + QByteArray::number(p.height);
    return words;
}

// Turned a quarter as the picture's orientation says, for goals given for the stored
// pixels (as we and other word processors write a rotated photo): the goals whose shape
// is the stored one rather than the upright one.
PictureData uprightGoals(PictureData p, QSize upright)
{
    if (p.goalWidth <= 0 || p.goalHeight <= 0 || upright.isEmpty())
        return p;
    const double goal = double(p.goalWidth) / p.goalHeight;
    const double shown = double(upright.width()) / upright.height();
    if (qAbs(goal - 1.0 / shown) < qAbs(goal - shown)) {
        std::swap(p.goalWidth, p.goalHeight);
        std::swap(p.scaleX, p.scaleY);
    }
    return p;
}

QSizeF shownSize(const PictureData &p, QSize natural)
{
    const double sx = p.scaleX > 0 ? p.scaleX / 100.0 : 1.0;
    const double sy = p.scaleY > 0 ? p.scaleY / 100.0 : 1.0;
    const double w = p.goalWidth > 0 ? p.goalWidth / TwipsPerPixel : natural.width();
    const double h = p.goalHeight > 0 ? p.goalHeight / TwipsPerPixel : natural.height();
    // Kept to what a page can show, whatever the file claims: a larger picture is
    // made smaller as a whole, so that it keeps its shape.
    constexpr double MaxSide = MaxLength / TwipsPerPixel;
    QSizeF size(qMax(1.0, w * sx), qMax(1.0, h * sy));
    const double largest = qMax(size.width(), size.height());
    if (largest > MaxSide)
        size *= MaxSide / largest;
    return QSizeF(qMax(1.0, size.width()), qMax(1.0, size.height()));
}

} // namespace

void PictureData::appendHex(QByteArrayView text, qint64 maxBytes)
{
    if (tooLarge)
        return;
    data.reserve(data.size() + text.size() / 2);
    for (char c : text) {
        const int v = hexDigitValue(c);
        if (v < 0)
            continue;
        if (m_pendingNibble < 0) {
            m_pendingNibble = v;
            continue;
        }
        if (data.size() >= maxBytes) {
            tooLarge = true;
            data.clear();
            return;
        }
        data.append(char(m_pendingNibble * 16 + v));
        m_pendingNibble = -1;
    }
}

void PictureData::appendBinary(QByteArrayView bytes, qint64 maxBytes)
{
    if (tooLarge)
        return;
    if (data.size() + bytes.size() > maxBytes) {
        tooLarge = true;
        data.clear();
        return;
    }
    data.append(bytes);
}

DecodedPicture decodePicture(const PictureData &picture, const ReadLimits &limits, qint64 budget)
{
    DecodedPicture result;
    if (picture.tooLarge) {
        result.outcome = PictureOutcome::TooLarge;
        return result;
    }
    Decoding decoding;
    switch (picture.type) {
    case PictureType::Png:
        decoding = decodeWithReader(picture.data, "png", limits, budget);
        break;
    case PictureType::Jpeg:
        decoding = decodeWithReader(picture.data, "jpeg", limits, budget);
        break;
    case PictureType::Dib:
        decoding = decodeDib(picture.data, limits, budget);
        break;
    case PictureType::DeviceBitmap:
        decoding = decodeDeviceBitmap(picture, limits, budget);
        break;
    case PictureType::Metafile:
        decoding.outcome = PictureOutcome::Unreadable;
        break;
    case PictureType::Unknown:
        // No type word: let the data say what it is (writers do leave it out).
        decoding = decodeWithReader(picture.data, QByteArray(), limits, budget);
        if (decoding.outcome == PictureOutcome::Damaged)
            decoding.outcome = PictureOutcome::Unreadable;
        break;
    }
    result.outcome = decoding.outcome;
    const PictureData goals = decoding.sideways ? uprightGoals(picture, decoding.natural) : picture;
    switch (decoding.outcome) {
    case PictureOutcome::Decoded:
        result.shown.image = decoding.image;
        result.shown.shownSize = shownSize(goals, decoding.image.size());
        break;
    case PictureOutcome::Held:
        result.shown.shownSize = shownSize(goals, decoding.natural);
        result.shown.heldWords = heldWords(picture);
        result.shown.heldData = picture.data;
        break;
    default:
        break;
    }
    return result;
}

QImage heldPicturePlaceholder()
{
    // Grey with a darker edge: plainly a picture's place, not a picture.
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(QColor(0xa0, 0xa0, 0xa0));
    for (int y = 1; y < 31; ++y) {
        for (int x = 1; x < 31; ++x)
            image.setPixel(x, y, qRgb(0xe0, 0xe0, 0xe0));
    }
    return image;
}

std::optional<EncodedPicture> encodePicture(const QVariant &resource)
{
    EncodedPicture p;
    if (resource.userType() == QMetaType::QByteArray) {
        // Encoded bytes as loaded: kept as they are when RTF can carry them.
        const QByteArray bytes = resource.toByteArray();
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const QByteArray format = reader.format();
        p.natural = uprightSize(reader);
        switch (reader.transformation()) {
        case QImageIOHandler::TransformationRotate90: p.turn = 90; break;
        case QImageIOHandler::TransformationRotate180: p.turn = 180; break;
        case QImageIOHandler::TransformationRotate270: p.turn = 270; break;
        default: break; // mirrored ones are written upright
        }
        if ((format == "png" || format == "jpeg") && p.natural.isValid()) {
            p.data = bytes;
            p.typeWord = format == "png" ? "\\pngblip" : "\\jpegblip";
            return p;
        }
        QImage image;
        reader.setAutoTransform(true);
        if (!reader.read(&image))
            return std::nullopt;
        return encodePicture(QVariant(image));
    }
    QImage image;
    if (resource.userType() == QMetaType::QImage)
        image = resource.value<QImage>();
    else if (resource.userType() == QMetaType::QPixmap)
        image = resource.value<QPixmap>().toImage();
    if (image.isNull())
        return std::nullopt;
    QBuffer buffer(&p.data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return std::nullopt;
    p.natural = image.size();
    return p;
}

} // namespace quelt::rtf
