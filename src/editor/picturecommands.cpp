/*
 * Inserts a picture file into the document through the hidden image control and the clipboard,
 * with the window's common dialog picking the file.
 */
#include "editor/picturecommands.h"

#include "platform/clipboard.h"
#include "platform/commondialog.h"
#include "platform/policies.h"
#include "platform/richtextbox.h"

namespace quelt {

namespace {

const QString kPictureFilter = QStringLiteral("All picture files |*.ico; *.gif; *.jpeg; *.jpg; *.bmp; *.dib; *.gfif;");

} // namespace

void PictureCommands::InsertImage()
{
    // The dialog is shared with the window's other commands, so its title, file name and filter
    // are set again on every run.
    CommonDialog &cd = m_dialog;
    // The clipboard's earlier contents are cleared and replaced by the picture for the paste.
    stepRetry(m_prompts, CancelRule::EndsCommand,
              {
                  [&] {
                      cd.DialogTitle = QStringLiteral("Pics");
                      cd.FileName.clear();
                      cd.Filter = kPictureFilter;
                  },
                  [&] { cd.ShowOpen(); },
                  [&] { m_image.setPicture(LoadPicture(cd.FileName)); },
                  [&] { Clipboard::Clear(); },
                  [&] { Clipboard::SetData(m_image.picture()); },
                  [&] { m_rtf.Paste(); },
                  [&] { m_image.setPicture(LoadPicture(QString())); },
              });
}

} // namespace quelt
