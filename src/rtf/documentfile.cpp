#include "rtf/documentfile.h"

#include "core/failure.h"
#include "rtf/rtfcodepages.h"
#include "rtf/rtfreader.h"
#include "rtf/rtfwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QBuffer>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QStringDecoder>
#include <QTextDocument>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <unistd.h>

namespace quelt::rtf {

using namespace quelt::err;

namespace {

FileResult failure(int number)
{
    return {number, failureText(number)};
}

// The folder part of `path` leads nowhere: a missing folder, or a file used as one.
bool folderMissing(const QFileInfo &info)
{
    const QFileInfo folder(info.absolutePath());
    return !folder.exists() || !folder.isDir();
}

// Why `path` cannot be read, judged from what is on disk.
FileResult readFailure(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty())
        return failure(PathFileAccess);
    if (!info.exists())
        return failure(folderMissing(info) ? PathNotFound : FileNotFound);
    if (info.isDir())
        return failure(PathFileAccess);
    if (!info.isReadable())
        return failure(PermissionDenied);
    return failure(PathFileAccess);
}

// Why `path` cannot be written, judged from what is on disk and from Qt's error.
FileResult writeFailure(const QString &path, QFileDevice::FileError error)
{
    if (error == QFileDevice::ResourceError)
        return failure(DiskFull);
    const QFileInfo info(path);
    if (path.isEmpty() || info.isDir())
        return failure(PathFileAccess);
    if (folderMissing(info))
        return failure(PathNotFound);
    if (error == QFileDevice::PermissionsError || !QFileInfo(info.absolutePath()).isWritable()
        || (info.exists() && !info.isWritable()))
        return failure(PermissionDenied);
    return failure(PathFileAccess);
}

// Windows-1252. The five holes of the page map to the C1 controls of the same value,
// as most decoders do. Unlike the RTF codec's text, plain text keeps its line ends and
// other control characters.
QString decodeCp1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<uchar>(c);
        const char16_t u = windows1252Char(b);
        *out++ = QChar(u ? u : char16_t(b));
    }
    return text;
}

std::optional<QString> decodeStrict(QByteArrayView bytes, QStringConverter::Encoding encoding)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

enum class PlainText { Decoded, Binary };

// Plain text in the encodings a text file from anywhere is likely to have: UTF-16 with
// a byte-order mark, UTF-8 (with or without one), else the 8-bit Windows page.
PlainText decodePlainText(const QByteArray &data, QString *text)
{
    const QByteArrayView bytes(data);
    if (bytes.startsWith("\xFF\xFE")) {
        *text = QStringDecoder(QStringConverter::Utf16LE).decode(bytes.sliced(2));
        return PlainText::Decoded;
    }
    if (bytes.startsWith("\xFE\xFF")) {
        *text = QStringDecoder(QStringConverter::Utf16BE).decode(bytes.sliced(2));
        return PlainText::Decoded;
    }
    // NUL bytes outside UTF-16 mean a binary file, such as an old word-processor
    // document; showing it as text would only show garbage.
    if (bytes.contains('\0'))
        return PlainText::Binary;
    const QByteArrayView body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
    if (auto utf8 = decodeStrict(body, QStringConverter::Utf8))
        *text = std::move(*utf8);
    else
        *text = decodeCp1252(body);
    return PlainText::Decoded;
}

// One paragraph per line, whatever the line ends of the system that wrote the file.
QString normaliseLineEnds(QString text)
{
    if (text.contains(QLatin1Char('\r'))) {
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    return text;
}

FileResult writeDirectly(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return writeFailure(path, file.error());
    if (!write(file) || !file.flush())
        return writeFailure(path, file.error());
    return {};
}

bool syncToDisk(QFile &file)
{
    return file.flush() && ::fsync(file.handle()) == 0;
}

// Writes `bytes` over the start of the open `file` and cuts it to their length.
bool overwrite(QFile &file, const QByteArray &bytes)
{
    return file.seek(0) && file.write(bytes) == bytes.size() && file.resize(bytes.size()) && syncToDisk(file);
}

// A file the user may write in a folder they may not change (a shared document):
// no new file can go beside it, so the new content goes into the file itself. The
// old content is first kept in a backup file in the temporary folder, the space the
// new content needs is reserved, and a write that fails still puts the old content
// back; the backup goes only once the file holds all of the new content, so that
// even a crash halfway leaves the old content on disk.
std::optional<FileResult> saveInPlace(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return std::nullopt;
    QBuffer content;
    content.open(QIODevice::WriteOnly);
    if (!write(content))
        return failure(PathFileAccess);
    const QByteArray &bytes = content.data();
    const QByteArray old = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failure(PathFileAccess);

    QTemporaryFile backup(QDir(QDir::tempPath()).filePath(QFileInfo(path).fileName() + QStringLiteral(".XXXXXX.bak")));
    backup.setAutoRemove(false);
    if (!backup.open() || backup.write(old) != old.size() || !syncToDisk(backup)) {
        backup.remove();
        return std::nullopt; // no backup, no writing in place
    }
    const auto dropBackup = [&backup] { backup.remove(); };

    if (bytes.size() > old.size()) {
        const int reserved = ::posix_fallocate(file.handle(), 0, bytes.size());
        if (reserved == ENOSPC || reserved == EFBIG || reserved == EDQUOT) {
            dropBackup();
            return failure(DiskFull);
        }
        // Other answers (a file system that cannot reserve) leave it to the write.
    }
    if (overwrite(file, bytes)) {
        dropBackup();
        return FileResult{};
    }
    const FileResult failed = failure(file.error() == QFileDevice::ResourceError ? DiskFull : PathFileAccess);
    file.unsetError();
    if (overwrite(file, old))
        dropBackup(); // the file is as it was; otherwise the backup stays where it is
    return failed;
}

} // namespace

FileResult saveFile(const QString &path, const QByteArray &bytes)
{
    return saveFile(path, [&bytes](QIODevice &out) { return out.write(bytes) == bytes.size(); });
}

FileResult saveFile(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    if (path.isEmpty() || QFileInfo(path).isDir())
        return failure(PathFileAccess);

    // A device or pipe cannot be replaced by renaming (and must not be): write to it.
    const QFileInfo target(QFileInfo(path).canonicalFilePath());
    if (target.exists() && !target.isFile())
        return writeDirectly(path, write);

    // QSaveFile writes a temporary file beside the target and renames it over the old
    // one only once everything is written: a failed save leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        const FileResult refused = writeFailure(path, file.error());
        if (target.isFile()) {
            if (const std::optional<FileResult> inPlace = saveInPlace(path, write))
                return *inPlace;
        }
        return refused;
    }
    if (!write(file)) {
        const auto error = file.error();
        file.cancelWriting();
        return writeFailure(path, error);
    }
    if (!file.commit())
        return writeFailure(path, file.error());
    return {};
}

FileResult loadDocumentFile(const QString &path, QTextDocument *doc)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir())
        return readFailure(path);
    // Devices and pipes are no documents: reading one may never end.
    if (!info.isFile())
        return failure(PathFileAccess);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return readFailure(path);
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failure(PathFileAccess);
    file.close();

    if (looksLikeRtf(data)) {
        const ReadResult read = readRtf(data, doc);
        if (!read.ok)
            return failure(InvalidFileFormat);
        return {};
    }

    QString text;
    if (decodePlainText(data, &text) == PlainText::Binary)
        return failure(InvalidFileFormat);
    data = QByteArray(); // a big file's bytes need not stay beside its text and its document
    // setPlainText keeps the document's default font: plain text shows in the base font.
    doc->setPlainText(normaliseLineEnds(std::move(text)));
    return {};
}

FileResult saveDocumentFile(const QString &path, const QTextDocument &doc)
{
    if (path.isEmpty() || QFileInfo(path).isDir())
        return failure(PathFileAccess);
    return saveFile(path, writeRtf(doc));
}

} // namespace quelt::rtf
