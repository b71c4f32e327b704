#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

// Photos shaped as phones and cameras write them, made here from a picture of our
// own: an EXIF block (APP1) right after the start marker, with the orientation and a
// thumbnail (a whole small JPEG, end marker included) inside it, and, after the
// image's end marker, what phones append: a maker's trailer, or the video of a
// motion photo.
namespace phonephotos {

enum class Tail { None, Trailer, MotionPhoto };

inline QByteArray jpegOf(const QImage &image, int quality = 90)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// Four quadrants of their own colours: red top left, green top right, blue bottom
// left, yellow bottom right, so that a turn or a mirror shows.
inline QImage quadrants(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const bool right = x >= w;
            const bool bottom = y >= h;
            image.setPixel(x, y, !bottom ? (right ? qRgb(0, 200, 0) : qRgb(220, 0, 0))
                                         : (right ? qRgb(230, 230, 0) : qRgb(0, 0, 220)));
        }
    }
    return image;
}

// The APP1 segment: "Exif", a big-endian TIFF header, IFD0 with the orientation, IFD1
// pointing at the thumbnail.
inline QByteArray exifSegment(int orientation, const QByteArray &thumbnail)
{
    QByteArray tiff;
    const auto put16 = [&tiff](quint16 v) { tiff.append(char(v >> 8)).append(char(v & 0xFF)); };
    const auto put32 = [&](quint32 v) { put16(quint16(v >> 16)); put16(quint16(v & 0xFFFF)); };
    tiff.append("MM", 2);
    put16(42);
    put32(8); // IFD0
    put16(1);
    put16(0x0112); // Orientation, SHORT, 1
    put16(3);
    put32(1);
    put16(quint16(orientation));
    put16(0);
    put32(26); // IFD1
    put16(2);
    put16(0x0201); // JPEGInterchangeFormat, LONG
    put16(4);
    put32(1);
    put32(56);
    put16(0x0202); // JPEGInterchangeFormatLength
    put16(4);
    put32(1);
    put32(quint32(thumbnail.size()));
    put32(0);
    tiff.append(thumbnail);
    QByteArray segment("\xFF\xE1", 2);
    const quint16 length = quint16(2 + 6 + tiff.size());
    segment.append(char(length >> 8)).append(char(length & 0xFF));
    segment.append("Exif\0\0", 6);
    segment.append(tiff);
    return segment;
}

// A maker's trailer after the image: tagged blocks with an index at the end.
inline QByteArray trailer()
{
    QByteArray t("\x00\x00\x4a\x08\x0f\x00\x00\x00", 8);
    t += "Image_UTC_Data1700000000000";
    t += QByteArray("\x00\x00\x01\x0a\x10\x00\x00\x00", 8);
    t += "MCC_Data262";
    t += "SEFH";
    t += QByteArray("\x6b\x00\x00\x00\x02\x00\x00\x00", 8);
    t += QByteArray(24, '\x11');
    t += QByteArray("\x40\x00\x00\x00", 4);
    t += "SEFT";
    return t;
}

// A motion photo's video after the image: an MP4 whose data holds marker-like bytes
// and does not end in an end marker.
inline QByteArray motionVideo()
{
    QByteArray v("\x00\x00\x00\x18" "ftypmp42\x00\x00\x00\x00" "mp42isom", 24);
    QByteArray data;
    quint32 seed = 12345;
    for (int i = 0; i < 4000; ++i) {
        seed = seed * 1103515245u + 12345u;
        data.append(char(seed >> 24));
    }
    data.replace(100, 4, QByteArray("\xFF\xD8\xFF\xE0", 4));
    data.replace(700, 2, QByteArray("\xFF\xD9", 2));
    data.append("\x00\x01", 2);
    QByteArray box(4, '\0');
    qToBigEndian<quint32>(quint32(8 + data.size()), box.data());
    return v + box + "mdat" + data;
}

// `stored` as a phone writes it: the pixels as the sensor read them, the orientation
// that turns them upright, a thumbnail, and the tail.
inline QByteArray photo(const QImage &stored, int orientation, Tail tail = Tail::None)
{
    const QByteArray main = jpegOf(stored);
    const QByteArray thumbnail = jpegOf(stored.scaled(stored.size() / 4), 60);
    QByteArray bytes = main.left(2) + exifSegment(orientation, thumbnail) + main.mid(2);
    if (tail == Tail::Trailer)
        bytes += trailer();
    else if (tail == Tail::MotionPhoto)
        bytes += motionVideo();
    return bytes;
}

// What a viewer shows for `stored` with that EXIF orientation.
inline QImage upright(const QImage &stored, int orientation)
{
    const QImage turned = stored.transformed(QTransform().rotate(90)); // a quarter turn clockwise
    switch (orientation) {
    case 2: return stored.mirrored(true, false);
    case 3: return stored.transformed(QTransform().rotate(180));
    case 4: return stored.mirrored(false, true);
    case 5: return turned.mirrored(true, false);
    case 6: return turned;
    case 7: return turned.mirrored(false, true);
    case 8: return stored.transformed(QTransform().rotate(270));
    default: return stored;
    }
}

} // namespace phonephotos
