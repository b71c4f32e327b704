#include "platform/settingsfile.h"

#include "core/failure.h"

#include <QFile>
#include <QtEndian>

namespace quelt {

namespace {

void openForReadWrite(QFile &file)
{
    // Opening for reading and writing creates a missing file, empty.
    if (!file.open(QIODevice::ReadWrite)) {
        const bool denied = file.error() == QFileDevice::OpenError && file.exists();
        fail(denied ? err::PermissionDenied : err::PathFileAccess);
    }
}

} // namespace

QByteArray readSettingsRecord(const QString &path, MissingFile missing)
{
    QFile file(path);
    if (missing == MissingFile::Fail && !file.exists())
        fail(err::FileNotFound);
    openForReadWrite(file);
    const QByteArray header = file.read(kRecordHeaderSize);
    if (header.isEmpty())
        return {}; // an empty file holds no record
    if (header.size() < kRecordHeaderSize)
        fail(err::TypeMismatch);
    const char *h = header.constData();
    const quint16 tag = qFromLittleEndian<quint16>(h);
    const quint16 dimensions = qFromLittleEndian<quint16>(h + 2);
    const quint32 length = qFromLittleEndian<quint32>(h + 4);
    const qint32 lowerBound = qFromLittleEndian<qint32>(h + 8);
    if (tag != kByteArrayTag || dimensions != 1 || lowerBound != 0)
        fail(err::TypeMismatch);
    // Never trust the length more than the file: a damaged record must not allocate.
    if (qint64(length) > file.size() - kRecordHeaderSize)
        fail(err::TypeMismatch);
    const QByteArray image = file.read(qint64(length));
    if (image.size() != qsizetype(length))
        fail(err::DeviceIO);
    return image;
}

void writeSettingsRecord(const QString &path, const QByteArray &image)
{
    QFile file(path);
    openForReadWrite(file);
    char header[kRecordHeaderSize];
    qToLittleEndian<quint16>(kByteArrayTag, header);
    qToLittleEndian<quint16>(1, header + 2);
    qToLittleEndian<quint32>(quint32(image.size()), header + 4);
    qToLittleEndian<qint32>(0, header + 8);
    // Written from the first byte; the file is not shortened, so a longer earlier
    // record leaves its tail behind, which no reader looks at.
    if (file.write(header, kRecordHeaderSize) != kRecordHeaderSize || file.write(image) != image.size())
        fail(err::DeviceIO);
    if (!file.flush())
        fail(err::DeviceIO);
}

} // namespace quelt
