#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>
#include <QToolBar>
#include <memory>
#include <vector>

class QAction;

namespace quelt {

// Pictures addressed by key, for a toolbar's buttons.
class ImageList {
public:
    void Add(const QString &key, const QIcon &picture);
    // The picture of that key; fails with 35601 "Element not found" when there is none.
    QIcon ListImages(const QString &key) const;
    bool contains(const QString &key) const { return m_pictures.contains(key); }
    QStringList keys() const { return m_keys; }

private:
    QStringList m_keys; // in the order added
    QHash<QString, QIcon> m_pictures;
};

enum class ButtonStyle { Default, Separator };

// One button of a toolbar strip: key, tooltip, picture, style, whether it takes
// clicks, and a pressed state that only the program sets (1 pressed, 0 released).
class ToolbarButton {
public:
    const QString &Key() const { return m_key; }
    QString ToolTipText() const;
    const QString &Image() const { return m_image; }
    ButtonStyle Style() const { return m_style; }
    bool Enabled() const;
    void setEnabled(bool enabled);
    int Value() const { return m_value; }
    void setValue(int value);

    // The action that stands for the button in the strip.
    QAction *action() const { return m_action; }

private:
    friend class Toolbar;
    QString m_key;
    QString m_image;
    ButtonStyle m_style = ButtonStyle::Default;
    int m_value = 0;
    QAction *m_action = nullptr;
};

// A strip of buttons with an image list. A click on an active push button is
// reported as ButtonClick; clicking never changes a button's pressed state by
// itself. Separators and inactive buttons report nothing.
class Toolbar : public QToolBar {
    Q_OBJECT
public:
    explicit Toolbar(QWidget *parent = nullptr);
    ~Toolbar() override;

    void setImageList(const ImageList *images) { m_images = images; }

    // Appends a button; an empty key is allowed for separators. Fails with 35601
    // when the picture's key is not in the image list.
    ToolbarButton &addButton(const QString &key, const QString &toolTip, const QString &image,
                             ButtonStyle style = ButtonStyle::Default, bool enabled = true);

    // The button of that key (case as given); fails with 35601 "Element not found".
    ToolbarButton &Buttons(const QString &key) const;
    // The buttons, left to right (index 1 is the first, as the strip counts them).
    ToolbarButton &Buttons(int index) const;
    int count() const { return int(m_buttons.size()); }

Q_SIGNALS:
    void ButtonClick(quelt::ToolbarButton &button);

private:
    std::vector<std::unique_ptr<ToolbarButton>> m_buttons;
    const ImageList *m_images = nullptr;
};

} // namespace quelt
