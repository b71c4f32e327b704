/*
 * Keeps a document's style sheet inside the QTextDocument as a resource and reads it back.
 * setStyleSheet turns each DocumentStyle into a QVariantMap keyed by field name, with both formats
 * wrapped as QTextFormat, and stores the list under one fixed resource type and URL. styleSheet
 * looks up that same pair and rebuilds the styles from the same keys, so the two functions must
 * agree on every key.
 */
#include "rtf/rtfstyles.h"

#include <QUrl>
#include <QVariant>

namespace quelt::rtf {

namespace {

// An offset past QTextDocument::UserResource; setStyleSheet and styleSheet must use this type and
// the same URL, or a read finds nothing.
constexpr int StyleSheetResource = QTextDocument::UserResource + 2;

QUrl styleSheetUrl()
{
    return QUrl(QStringLiteral("quelt-rtf:stylesheet"));
}

} // namespace

void setStyleSheet(QTextDocument *doc, const QList<DocumentStyle> &styles)
{
    QVariantList list;
    list.reserve(styles.size());
    for (const DocumentStyle &style : styles) {
        list.append(QVariantMap{
            {QStringLiteral("number"), style.number},
            {QStringLiteral("character"), style.character},
            {QStringLiteral("name"), style.name},
            {QStringLiteral("basedOn"), style.basedOn},
            {QStringLiteral("next"), style.next},
            {QStringLiteral("char"), QVariant::fromValue<QTextFormat>(style.charFormat)},
            {QStringLiteral("block"), QVariant::fromValue<QTextFormat>(style.blockFormat)},
        });
    }
    doc->addResource(StyleSheetResource, styleSheetUrl(), list);
}

QList<DocumentStyle> styleSheet(const QTextDocument &doc)
{
    QList<DocumentStyle> styles;
    // With no resource stored, toList gives an empty list and the result is empty.
    const QVariantList list = doc.resource(StyleSheetResource, styleSheetUrl()).toList();
    for (const QVariant &entry : list) {
        const QVariantMap map = entry.toMap();
        DocumentStyle style;
        style.number = map.value(QStringLiteral("number")).toInt();
        style.character = map.value(QStringLiteral("character")).toBool();
        style.name = map.value(QStringLiteral("name")).toString();
        // Missing keys fall back to -1 for basedOn and next, matching DocumentStyle's defaults,
        // while number and character fall back to 0 and false.
        style.basedOn = map.value(QStringLiteral("basedOn"), -1).toInt();
        style.next = map.value(QStringLiteral("next"), -1).toInt();
        style.charFormat = map.value(QStringLiteral("char")).value<QTextFormat>().toCharFormat();
        style.blockFormat = map.value(QStringLiteral("block")).value<QTextFormat>().toBlockFormat();
        styles.append(style);
    }
    return styles;
}

} // namespace quelt::rtf
