#pragma once

#include "loopbackhttpserver.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

#include <memory>

// Pages the viewer's tests serve from their loopback server.
inline void servePages(LoopbackHttpServer &server)
{
    const QByteArray html = "text/html";
    server.serve(QString(), html, "<html><head><title>Home</title></head><body>Publisher home</body></html>");
    server.serve(QStringLiteral("a.htm"), html,
                 "<html><head><title>A</title></head><body>Page A <a id=next href='b.htm'>to B</a></body></html>");
    server.serve(QStringLiteral("b.htm"), html, "<html><head><title>B</title></head><body>Page B</body></html>");
    server.serve(QStringLiteral("Free_Downloads.htm"), html, "<html><body>Free downloads</body></html>");
    server.serve(QStringLiteral("store.htm"), html, "<html><body>Store</body></html>");
    server.serve(QStringLiteral("Feedback.htm"), html, "<html><body>Feedback</body></html>");
}

// Waits for the view's next finished load; true when it arrived in time.
inline bool waitForLoad(QWebEngineView *view, bool *ok = nullptr, int timeout = 20000)
{
    QSignalSpy finished(view, &QWebEngineView::loadFinished);
    if (!finished.wait(timeout))
        return false;
    if (ok)
        *ok = finished.constLast().at(0).toBool();
    return true;
}

// Runs a script in the view's page and waits for its result.
// An answer that comes after the wait gave up lands in state of its own, never in
// this function's finished frame.
inline QVariant evaluate(QWebEngineView *view, const QString &script, int timeout = 10000)
{
    struct Answer {
        QVariant value;
        bool done = false;
    };
    const auto answer = std::make_shared<Answer>();
    view->page()->runJavaScript(script, [answer](const QVariant &value) {
        answer->value = value;
        answer->done = true;
    });
    (void)QTest::qWaitFor([&] { return answer->done; }, timeout);
    return answer->value;
}
