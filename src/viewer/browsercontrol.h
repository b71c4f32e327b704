#pragma once

#include <QWebEngineView>

namespace quelt {

// The embedded browser control: the web view with the few operations the viewer
// uses. Page loading, history and the current location are the view's own; every
// operation starts its work and returns at once.
class BrowserControl : public QWebEngineView {
    Q_OBJECT
public:
    explicit BrowserControl(QWidget *parent = nullptr);

    // Loads an address as typed or as a file dialog returned it. A web view needs
    // a URL, so a file path becomes a file URL and a bare host name gets the web
    // scheme; whatever cannot be loaded shows the engine's own error page.
    void Navigate(const QString &address);
    // Raise a failure when there is no page in that direction.
    void GoBack();
    void GoForward();
    void Refresh();
    // Stops loading; the page shown stays.
    void Quit();
    // The current location as text ("" before the first navigation).
    QString LocationURL() const;

    // Size in twips; a negative or absurd length is refused with a failure and
    // the control keeps its size in that dimension.
    void setWidthTwips(float twips);
    void setHeightTwips(float twips);
};

} // namespace quelt
