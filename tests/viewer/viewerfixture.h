#pragma once

#include "core/failure.h"
#include "platform/prompts.h"
#include "platform/twips.h"
#include "scripteddialoghost.h"
#include "scriptedprompts.h"
#include "viewer/frmbrowser.h"
#include "viewertestsupport.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>

// The viewer's tests' host and fixture.

using namespace quelt;

// A dialog host that fails a number of open dialogs before it lets the scripted
// host answer, standing for a dialog that cannot be shown.
class FailingDialogHost : public ScriptedDialogHost {
public:
    int failuresLeft = 0;
    bool showOpen(CommonDialog &dialog) override
    {
        if (failuresLeft > 0) {
            --failuresLeft;
            shown.append({Open, dialog});
            throw Failure(err::PathFileAccess, failureText(err::PathFileAccess));
        }
        return ScriptedDialogHost::showOpen(dialog);
    }
};

class TestHost : public ViewerHost {
public:
    ScriptedPrompts scriptedPrompts;
    FailingDialogHost scriptedDialogs;
    QString base;
    bool aboutAvailable = false;
    int aboutShown = 0;

    Prompts &prompts() override { return scriptedPrompts; }
    DialogHost *dialogs() override { return &scriptedDialogs; }
    QString caption() const override { return QStringLiteral("Quelt Surfer") + QString(44, ' ') + "www.quelt.example"; }
    QString publisherBaseAddress() const override { return base; }
    QMenu *buildOnlineMenu(QWidget *parent, std::function<void(const QString &)> navigate) override
    {
        auto *menu = new QMenu(QStringLiteral("&Online"), parent);
        menu->setObjectName(QStringLiteral("mnuOnline"));
        menu->addAction(QStringLiteral("Publisher Home"), [navigate] { navigate(QString()); });
        return menu;
    }
    bool canShowAbout() const override { return aboutAvailable; }
    void showAbout() override { ++aboutShown; }
};

// A viewer in an MDI area, with a loopback server holding a few pages.
struct ViewerFixture {
    LoopbackHttpServer server;
    TestHost host;
    QMdiArea area;
    frmBrowser *viewer = nullptr;

    explicit ViewerFixture(bool aboutAvailable = false)
    {
        if (!server.start())
            qFatal("no loopback port");
        servePages(server);
        host.base = server.baseAddress();
        host.aboutAvailable = aboutAvailable;
        area.resize(1200, 900);
        viewer = new frmBrowser(host);
        area.addSubWindow(viewer);
        area.show();
        viewer->show();
        if (!QTest::qWaitForWindowExposed(&area))
            qWarning("viewer not exposed");
    }

    QString address(const char *path) const { return server.baseAddress() + QLatin1String(path); }

    // Goes to an address as the user would: typed into the box, then Go.
    bool go(const QString &address)
    {
        viewer->txtURL->setText(address);
        viewer->cmdGoto->click();
        bool ok = false;
        return waitForLoad(viewer->WebBrowser, &ok) && ok;
    }

    // The sync point for "nothing more happens": a script run in the page and its
    // answer waited for. The answer comes back through the same event loop after
    // everything a step before posted, so a navigation that step asked for has
    // started (loadStarted) by then. Unlike loading a page of its own, this cancels
    // no navigation under way.
    bool settle()
    {
        QCoreApplication::processEvents();
        return evaluate(viewer->WebBrowser, QStringLiteral("'settled'")).toString() == QLatin1String("settled");
    }
};

inline QPoint twipsPoint(double left, double top) { return QPoint(twipsToPixelsX(left), twipsToPixelsY(top)); }

