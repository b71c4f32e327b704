#include "viewer/frmbrowser.h"

#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace quelt {

frmBrowser::frmBrowser(QWidget *parent) : QWidget(parent), WebBrowser(new QWebEngineView(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WebBrowser);
}

void frmBrowser::Navigate(const QString &address)
{
    WebBrowser->setUrl(QUrl::fromUserInput(address));
}

} // namespace quelt
