#pragma once

#include <QWidget>

class QWebEngineView;

namespace quelt {

// The web viewer's content: for now the browser control alone; its buttons,
// address box and menus arrive with the viewer's own commands.
class frmBrowser : public QWidget {
    Q_OBJECT
public:
    explicit frmBrowser(QWidget *parent = nullptr);

    void Navigate(const QString &address);

private:
    QWebEngineView *WebBrowser;
};

} // namespace quelt
