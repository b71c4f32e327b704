#pragma once

#include <QString>

namespace quelt {

// The publisher's host, shown in the window captions and the root of every
// catalogue address.
inline constexpr const char *kPublisherHost = "www.quelt.example";

QString publisherBaseAddress();   // "http://" + host + "/"
QString frameCaption();           // "Quelt Editor", 51 blanks, the host
QString editorCaption();          // "Text Editor", 17 blanks, the host
QString viewerCaption();          // "Quelt Surfer", 44 blanks, the host

// For tests only: points every catalogue link at another root (a loopback server);
// an empty address restores the publisher's. The program never calls it, and the
// captions keep showing the publisher's host.
void setPublisherBaseAddress(const QString &address);

} // namespace quelt

#include <QIcon>

namespace quelt {

// The application icon, one picture in two sizes, carried by the frame and the editors.
QIcon applicationIcon();

} // namespace quelt
