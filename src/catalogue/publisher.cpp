#include "catalogue/publisher.h"

namespace quelt {

namespace {

QString padded(const char *name, int blanks)
{
    return QLatin1String(name) + QString(blanks, QLatin1Char(' ')) + QLatin1String(kPublisherHost);
}

} // namespace

QString publisherBaseAddress() { return QStringLiteral("http://%1/").arg(QLatin1String(kPublisherHost)); }
QString frameCaption() { return padded("Quelt Editor", 51); }
QString editorCaption() { return padded("Text Editor", 17); }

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
