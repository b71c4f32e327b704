#pragma once

// What a test does to an editor window as the user would: select a stretch of text,
// read a toolbar button's state, click a toolbar button.
#include "editor/frmeditor.h"
#include "platform/richtextbox.h"
#include "platform/toolbar.h"

#include <QAction>
#include <QString>

inline void select(quelt::RichTextBox *rtf, int start, int length)
{
    rtf->setSelStart(start);
    rtf->setSelLength(length);
}

inline int pressed(quelt::frmEditor *e, const char *key)
{
    return e->Toolbar1->Buttons(QString::fromLatin1(key)).Value();
}

inline void click(quelt::frmEditor *e, const char *key)
{
    e->Toolbar1->Buttons(QString::fromLatin1(key)).action()->trigger();
}
