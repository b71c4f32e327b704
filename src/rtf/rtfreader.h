#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace quelt::rtf {

// Limits that keep hostile input from costing unbounded time or memory.
struct ReadLimits {
    int maxGroupDepth = 512;               // deeper groups are read as text of the enclosing group
    qint64 maxPictureBytes = 64LL << 20;    // decoded picture data per picture
    qint64 maxPicturePixels = 64LL << 20;   // width * height of one decoded picture
    // Bytes of decoded pixels of all the pictures of one document; pictures past it are
    // held: shown as placeholders that keep their data.
    qint64 maxDocumentPictureBytes = 256LL << 20;
};

struct ReadResult {
    bool ok = true;          // false only when nothing sensible could be read at all
    QString error;           // one clear failure text when !ok
};

// True when the bytes start (after optional white space) with "{\rtf".
bool looksLikeRtf(const QByteArray &data);

class DocumentSink;

// Replaces the content of `doc` with the RTF document in `data`. Never throws;
// damaged input gives the best document it can.
ReadResult readRtf(const QByteArray &data, QTextDocument *doc, const ReadLimits &limits = {});

// Tells `sink` what the RTF document in `data` holds, as it is read.
ReadResult readRtf(const QByteArray &data, DocumentSink &sink, const ReadLimits &limits = {});

} // namespace quelt::rtf
