#pragma once

#include "platform/viewermodule.h"

#include <functional>

namespace quelt {

struct Services;

// What the frame hands the viewer: its prompts and dialogs, the publisher's
// caption, address and Online menu, and the way to the about box.
class FrameViewerHost : public ViewerHost {
public:
    // `showAbout` shows an about box; while it is empty the viewer's About is greyed.
    explicit FrameViewerHost(Services &services, std::function<void()> showAbout = {});

    Prompts &prompts() override;
    DialogHost *dialogs() override;
    QString caption() const override;
    QString publisherBaseAddress() const override;
    QMenu *buildOnlineMenu(QWidget *parent, std::function<void(const QString &)> navigate) override;
    bool canShowAbout() const override { return bool(m_showAbout); }
    void showAbout() override;

private:
    Services &m_services;
    std::function<void()> m_showAbout;
};

} // namespace quelt
