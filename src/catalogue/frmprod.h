#pragma once

#include "platform/childwindow.h"

#include <QString>
#include <array>
#include <functional>

class QLabel;

namespace quelt {

class Prompts;

// The product showcase: ten of the publisher's products as pictures with captions
// over a background picture. A picture asks whether to fetch that product's trial
// and, on Yes, opens its link; a click on the background sends the window behind
// the frame's other child windows.
class frmProd : public ChildWindow {
    Q_OBJECT
public:
    // Opens a publisher page given its path relative to the publisher's address.
    using OpenPublisherPage = std::function<void(const QString &relativePath)>;

    frmProd(Prompts &prompts, OpenPublisherPage openPublisherPage, QWidget *parent = nullptr);
    ~frmProd() override;

    // A click on product picture `Index`; an index outside 0 to 9 does nothing.
    void ImgProd_Click(qint16 Index);
    // A click on the background: the showcase goes behind the other child windows.
    void Form_Click();

    std::array<QLabel *, 10> ImgProd{};
    std::array<QLabel *, 12> lblInfo{}; // 0 to 9 captions, 10 footer, 11 header

private:
    Prompts &m_prompts;
    OpenPublisherPage m_openPublisherPage;
};

} // namespace quelt
