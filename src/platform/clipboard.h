#pragma once

#include "platform/picture.h"

#include <QString>
#include <optional>

class QMimeData;

namespace quelt {

// The system clipboard through QClipboard: plain text, and pictures.
namespace Clipboard {

// Empties the clipboard.
void Clear();
// Puts a text in plain-text format; other formats already there go.
void SetText(const QString &text);
// The text held in plain-text format, "" when there is none.
QString GetText();
// Puts a picture: its own encoded bytes under their MIME type, and the image in
// the formats other programs ask for (converted only when asked). The empty
// picture puts nothing.
void SetData(const Picture &picture);

} // namespace Clipboard

// The picture a clipboard or drop offers, preferring its encoded bytes (ours, or a
// PNG or JPEG from another program) to a decoded image; nullopt when it offers
// none. Fails like the picture loader when the offered picture is unusable.
std::optional<Picture> pictureFromMimeData(const QMimeData &data);

} // namespace quelt
