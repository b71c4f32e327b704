#pragma once

#include "rtf/rtfcontrolwords.h"
#include "rtf/rtfreader.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>

#include <optional>

namespace quelt::rtf {

// A \pict group as read so far.
struct PictureData {
    PictureType type = PictureType::Unknown; // \pngblip \jpegblip \dibitmap \wbitmap, metafiles
    int width = 0;         // \picw: pixels for bitmaps
    int height = 0;        // \pich
    int goalWidth = 0;     // \picwgoal: shown width in twips
    int goalHeight = 0;    // \pichgoal
    int scaleX = 100;      // \picscalex: percent
    int scaleY = 100;      // \picscaley
    int bitsPerPixel = 1;  // \wbmbitspixel
    int widthBytes = 0;    // \wbmwidthbytes
    QByteArray data;
    bool tooLarge = false; // more data than the limit allows: the picture is dropped

    // Adds hexadecimal text; anything but hex digits (white space, damage) is skipped.
    void appendHex(QByteArrayView text, qint64 maxBytes);
    void appendBinary(QByteArrayView bytes, qint64 maxBytes);

private:
    int m_pendingNibble = -1;
};

enum class PictureOutcome {
    Decoded,    // shown as it is
    Held,       // too large to decode: shown as a placeholder that keeps its bytes
    Unreadable, // a kind Qt cannot draw (metafiles)
    TooLarge,   // more data than a picture may have: dropped
    Damaged,
};

// What the document shows for a picture: its pixels, or for a held picture a
// placeholder of its shown size with the picture's words and data as read, so that
// saving writes the picture back unchanged.
struct ShownPicture {
    QImage image;         // null for a held picture
    QSizeF shownSize;     // pixels at 96 dpi (15 twips each)
    QByteArray heldWords; // a held picture's \pict words: its type and sizes
    QByteArray heldData;  // a held picture's data
};

struct DecodedPicture {
    PictureOutcome outcome = PictureOutcome::Damaged;
    ShownPicture shown;
};

// Decodes the picture, checking its claimed size against the limits, and its decoded
// size against the `budget` (bytes of pixels) the document has left, before any pixel
// memory is allocated. Metafiles are Unreadable: Qt cannot draw them.
DecodedPicture decodePicture(const PictureData &picture, const ReadLimits &limits, qint64 budget);

// Properties of the image format of a held picture (QByteArray each): the words and the
// data that ShownPicture keeps.
constexpr int HeldPictureWords = QTextFormat::UserProperty + 0x5100;
constexpr int HeldPictureData = QTextFormat::UserProperty + 0x5101;
// The image all held pictures of a document show, stretched to their shown sizes.
QImage heldPicturePlaceholder();

// A picture of a document ready to be written: encoded bytes RTF can carry.
struct EncodedPicture {
    QByteArray data;
    const char *typeWord = "\\pngblip"; // or \jpegblip
    QSize natural;                       // pixels, upright (a photo turned as its orientation says)
    // Degrees clockwise a viewer turns the stored pixels (a photo's EXIF orientation
    // 3, 6 or 8): written as the picture's rotation, with its stored sizes, which is
    // how other word processors turn it.
    int turn = 0;
};

// The picture of a document resource (QImage, QPixmap, or encoded bytes). PNG and
// JPEG bytes are kept as they are; anything else is written as PNG.
std::optional<EncodedPicture> encodePicture(const QVariant &resource);

constexpr double TwipsPerPixel = 15.0;
// \picscalex and \picscaley beyond this many percent are read as this many.
constexpr int MaxPictureScale = 1000;

// Resource type under which a document may keep a picture's own encoded bytes
// (QByteArray), beside the image it shows under the same name. The writer prefers
// them, so that a photo is saved as the JPEG it was and not re-encoded. The name
// carries a scheme of its own so that a look-up that finds nothing never falls
// back to reading a file of that name.
inline constexpr int OriginalPictureResource = QTextDocument::UserResource + 1;
inline QUrl originalPictureUrl(const QString &pictureName)
{
    return QUrl(QStringLiteral("quelt-original:") + pictureName);
}

} // namespace quelt::rtf
