/*
 * Builds the publisher's catalogue root and the three window captions from one host constant, and
 * gives the application icon. The root comes from a process-wide override string when it is
 * non-empty, otherwise from the host; each caption is a fixed name, a run of blanks, then the
 * host.
 */
#include "catalogue/publisher.h"

namespace quelt {

namespace {

QString padded(const char *name, int blanks)
{
    return QLatin1String(name) + QString(blanks, QLatin1Char(' ')) + QLatin1String(kPublisherHost);
}

QString &baseAddressOverride()
{
    // One string for the whole process, made on first call; it stays empty until set, so the host
    // default applies.
    static QString address;
    return address;
}

} // namespace

QString publisherBaseAddress()
{
    const QString &override = baseAddressOverride();
    return override.isEmpty() ? QStringLiteral("http://%1/").arg(QLatin1String(kPublisherHost)) : override;
}

void setPublisherBaseAddress(const QString &address) { baseAddressOverride() = address; }

QString frameCaption() { return padded("Quelt Editor", 51); }
QString editorCaption() { return padded("Text Editor", 17); }
QString viewerCaption() { return padded("Quelt Surfer", 44); }

} // namespace quelt

namespace quelt {

QIcon applicationIcon()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/quelt32.png"), QSize(32, 32));
    icon.addFile(QStringLiteral(":/icons/quelt48.png"), QSize(48, 48));
    return icon;
}

} // namespace quelt
