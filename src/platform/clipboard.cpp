#include "platform/clipboard.h"

#include "core/failure.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMimeData>

namespace quelt {

namespace {

QClipboard &clipboard()
{
    QClipboard *board = QGuiApplication::clipboard();
    if (!board)
        fail(err::InvalidProcedureCall);
    return *board;
}

QString mimeTypeOf(const QByteArray &format)
{
    return QStringLiteral("image/") + QString::fromLatin1(format);
}

// The encoded types taken as they are from a clipboard.
const QByteArray kEncodedFormats[] = {"png", "jpeg", "gif", "bmp"};

// A picture on the clipboard: its own bytes under their type, and a decoded image
// for programs that ask for one, made only when asked for.
class PictureMimeData : public QMimeData {
public:
    explicit PictureMimeData(Picture picture) : m_picture(std::move(picture)) {}

    QStringList formats() const override
    {
        QStringList list{mimeTypeOf(m_picture.format)};
        list << QStringLiteral("application/x-qt-image");
        if (m_picture.format != "png")
            list << QStringLiteral("image/png");
        return list;
    }

    bool hasFormat(const QString &mimeType) const override { return formats().contains(mimeType); }

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override
    {
        if (mimeType == mimeTypeOf(m_picture.format))
            return m_picture.bytes;
        if (mimeType == QLatin1String("application/x-qt-image"))
            return m_picture.image;
        if (mimeType == QLatin1String("image/png")) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter(&buffer, "png").write(m_picture.image);
            return png;
        }
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    Picture m_picture;
};

} // namespace

namespace Clipboard {

void Clear()
{
    clipboard().clear();
}

void SetText(const QString &text)
{
    clipboard().setText(text);
}

QString GetText()
{
    return clipboard().text();
}

void SetData(const Picture &picture)
{
    if (picture.isEmpty())
        return;
    clipboard().setMimeData(new PictureMimeData(picture));
}

} // namespace Clipboard

std::optional<Picture> pictureFromMimeData(const QMimeData &data)
{
    // The offering program lists its own, best format first.
    for (const QString &type : data.formats()) {
        for (const QByteArray &format : kEncodedFormats) {
            if (type != mimeTypeOf(format))
                continue;
            const QByteArray bytes = data.data(type);
            if (!bytes.isEmpty())
                return pictureFromBytes(bytes, format);
        }
    }
    if (!data.hasImage())
        return std::nullopt;
    const QImage image = qvariant_cast<QImage>(data.imageData());
    if (image.isNull())
        return std::nullopt;
    // A picture handed over decoded is kept as PNG, which loses nothing.
    Picture picture;
    QBuffer buffer(&picture.bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "png").write(image))
        fail(err::InvalidPicture);
    picture.format = "png";
    picture.image = image;
    return picture;
}

} // namespace quelt
