#pragma once

#include <QWebEngineView>

class QLabel;
class QPushButton;

namespace quelt {

class DialogHost;
class DownloadOffer;
class Prompts;

// The embedded browser control: the web view with the few operations the viewer
// uses. Page loading, history and the current location are the view's own; every
// operation starts its work and returns at once.
//
// Local pages are served by the viewer itself (localpageserver.h) and every
// request is watched (requestguard.h); downloads are offered only for what the user
// started (downloadoffer.h); other programs are started only after a question
// (viewerpage.h). A small status line at the control's foot tells about downloads,
// refusals and a page whose process ended, with a Reload button for the last.
class BrowserControl : public QWebEngineView {
    Q_OBJECT
public:
    BrowserControl(Prompts &prompts, DialogHost *dialogs, QWidget *parent = nullptr);
    ~BrowserControl() override;

    // Loads an address as typed or as a file dialog returned it. A web view needs
    // a URL, so a file path becomes a local page and a bare host name gets the web
    // scheme; whatever cannot be loaded shows the engine's own error page.
    void Navigate(const QString &address);
    // Raise a failure when there is no page in that direction.
    void GoBack();
    void GoForward();
    void Refresh();
    // Stops loading; the page shown stays.
    void Quit();
    // The current location as text ("" before the first navigation); a local
    // page's is its file: address.
    QString LocationURL() const;

    // Size in twips; a negative or absurd length is refused with a failure and
    // the control keeps its size in that dimension.
    void setWidthTwips(float twips);
    void setHeightTwips(float twips);

    // The status line: shown with `text`, hidden when it is empty. A note goes
    // when the next page starts loading, unless it is `lasting`.
    void showStatus(const QString &text, bool offerReload = false, bool lasting = false);
    QString statusText() const;
    QPushButton *reloadButton() const { return m_reload; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeStatus();

    DownloadOffer *m_downloads = nullptr;
    QWidget *m_status = nullptr;
    QLabel *m_statusText = nullptr;
    QPushButton *m_reload = nullptr;
    bool m_lasting = false;
};

} // namespace quelt
