#pragma once

#include "platform/picture.h"

namespace quelt {

class CommonDialog;
class Prompts;
class RichTextBox;

// An image control that is never shown: it holds a picture on its way into the
// document.
class ImageControl {
public:
    const Picture &picture() const { return m_picture; }
    void setPicture(Picture picture) { m_picture = std::move(picture); }

private:
    Picture m_picture;
};

// Insert Image of one editor window: the picture file goes through the hidden image
// control and the clipboard into the document, as a pasted picture would. Each
// step's failure shows the Abort / Retry / Ignore box; a cancelled dialog ends the
// command silently.
class PictureCommands {
public:
    PictureCommands(RichTextBox &rtf, CommonDialog &dialog, ImageControl &image, Prompts &prompts)
        : m_rtf(rtf), m_dialog(dialog), m_image(image), m_prompts(prompts)
    {
    }

    void InsertImage();

private:
    RichTextBox &m_rtf;
    CommonDialog &m_dialog;
    ImageControl &m_image;
    Prompts &m_prompts;
};

} // namespace quelt
