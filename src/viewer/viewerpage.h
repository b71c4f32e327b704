#pragma once

#include <QWebEnginePage>

#include <functional>

namespace quelt {

class Prompts;

// The page of the viewer's browser control.
// - A web page cannot send the view to a local page: only the user's own
//   navigations (address box, open dialog, history) and local pages' links go there.
// - A navigation to a file: address is shown through the viewer's local page
//   server instead (localpageserver.h), in the same frame.
// - A link to a scheme the engine does not show itself (mailto:, tel:, any other)
//   is never handed to another program silently. The engine brings such a link
//   here only when the user clicked it (a page's script alone never gets this
//   far); the viewer then asks, naming the kind of program and the address, and
//   only a Yes passes it to the desktop.
class ViewerPage : public QWebEnginePage {
    Q_OBJECT
public:
    ViewerPage(QWebEngineProfile *profile, Prompts &prompts, QObject *parent = nullptr);

    // Schemes the engine shows itself.
    static bool showsItself(const QString &scheme);
    // The question asked before a link of another scheme goes to the desktop.
    static QString externalQuestion(const QUrl &url);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    void askForExternal(const QUrl &url);

    Prompts &m_prompts;
    bool m_asking = false;
};

} // namespace quelt
