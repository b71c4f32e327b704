#pragma once

#include "rtf/rtfkept.h"
#include "rtf/rtflists.h"
#include "rtf/rtfstate.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextListFormat>

namespace quelt::rtf {

// A paragraph (\sN) or character (\csN) style of the \stylesheet.
struct StyleEntry {
    int number = 0;
    bool character = false;
    QString name;
    int basedOn = -1; // \sbasedonN
    int next = -1;    // \snextN
    CharState chr;
    ParaState para;
};

struct FontEntry {
    QString name;
    int codePage = 0; // 0: the document's code page
    int charset = -1; // \fcharsetN as given; -1 when none
};

// What the header and the tables of a document say, shared by the reader and its sink.
struct DocumentTables {
    QHash<int, FontEntry> fonts;       // \fonttbl
    QList<QColor> colours;             // \colortbl; an invalid colour is "automatic"
    QStringList links;                 // targets of hyperlink fields, by CharState::link
    int defaultFont = 0;               // \deffN
    int codePage = 1252;               // \ansicpgN, \mac, \pc, \pca
    bool doubleByteFonts = false;      // a font of the table has a double-byte charset
    CharState defaultChar;             // \defchp: what \plain resets to
    ParaState defaultPara;             // \defpap: what \pard resets to
    QHash<int, ListDefinition> lists;  // \listtable, by \listidN
    QHash<int, int> listOverrides;     // \listoverridetable: \lsN to its \listidN
    QList<StyleEntry> styles;          // \stylesheet: paragraph and character styles
    QList<KeptPart> headers;           // headers and footers
    QList<KeptPart> comments;          // \annotation, by the index the sink is told
    QByteArray headerPlaceWords;       // \headeryN \footeryN \titlepg \facingp, as written
    QList<QByteArray> shapes;          // the position words of text boxes, by ParaState::shape - 1

    QString fontName(int font) const;
    int codePageOf(int font) const;
    // The style of the paragraph's list level; ListStyleUndefined when it is no list item.
    QTextListFormat::Style listStyleOf(const ParaState &para) const;
    // The level's definition, or nullptr when the paragraph is no item of a known list.
    const ListLevel *listLevelOf(const ParaState &para) const;
};

} // namespace quelt::rtf
