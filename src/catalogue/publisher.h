#pragma once

#include <QString>

namespace quelt {

// The publisher's host, shown in the window captions and the root of every
// catalogue address.
inline constexpr const char *kPublisherHost = "www.quelt.example";

QString publisherBaseAddress();   // "http://" + host + "/"
QString frameCaption();           // "Quelt Editor", 51 blanks, the host
QString editorCaption();          // "Text Editor", 17 blanks, the host

} // namespace quelt

#include <QIcon>

namespace quelt {

// The application icon, one picture in two sizes, carried by the frame and the editors.
QIcon applicationIcon();

} // namespace quelt
