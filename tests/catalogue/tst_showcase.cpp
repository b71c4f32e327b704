// The product showcase: its questions and links, its background click, and its
// place in the frame's start-up.
#include "catalogue/frmprod.h"
#include "framefixture.h"

#include "platform/twips.h"

#include <QLabel>
#include <QMenuBar>

using namespace quelt;

namespace {

// A showcase on its own, whose links are recorded.
struct Showcase {
    ScriptedPrompts prompts;
    QStringList opened;
    frmProd window{prompts, [this](const QString &path) { opened << path; }};
};

QList<QMdiSubWindow *> stacking(MDIEditor &frame)
{
    return frame.mdiArea()->subWindowList(QMdiArea::StackingOrder); // the front window last
}


} // namespace

class TestShowcase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void questionsAndLinks_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("product"); // named by the caption under the picture
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("path");
        QTest::newRow("0 Vendrake Database Application")
            << 0 << "Vendrake Database Application" << "File Size: 11.1MB"
            << "Do you want to download Vendrake Database\r\nApplication Trial Version?" << "trialversion/setup.exe";
        QTest::newRow("1 Vendrake Professional, not released: home page")
            << 1 << "Vendrake Professional" << "Not Released Yet!"
            << "Maybe Vendrake Professional is not released yet!\r\nDo you want to check the website?" << "";
        QTest::newRow("2 Vendrake Server, not released: home page")
            << 2 << "Vendrake Server" << "Not Released Yet!"
            << "Maybe Vendrake Server is not released yet!\r\nDo you want to check the website?" << "";
        QTest::newRow("3 Squeezel") << 3 << "Squeezel" << "File Size: 820KB"
                                    << "Do you want to download Squeezel Trial Version?" << "SqueezelTrial/setup.exe";
        QTest::newRow("4 Fetchwick, second row first") << 4 << "Fetchwick" << "File Size: 215KB"
                                                       << "Do you want to download Fetchwick Trial Version?"
                                                       << "FetchwickTrial/setup.exe";
        QTest::newRow("5 Creepling, first row last") << 5 << "Creepling" << "File Size: 217KB"
                                                     << "Do you want to download Creepling Trial Version?"
                                                     << "CreeplingTrial/setup.exe";
        QTest::newRow("6 Postwing") << 6 << "Postwing" << "File Size: 219KB"
                                    << "Do you want to download Postwing Trial Version?" << "PostwingTrial/setup.exe";
        QTest::newRow("7 Roamlet") << 7 << "Roamlet" << "File Size: 206KB"
                                   << "Do you want to download Roamlet Trial Version?" << "RoamletTrial/setup.exe";
        QTest::newRow("8 Cardwhist") << 8 << "Cardwhist" << "File Size: 539KB"
                                     << "Do you want to download Cardwhist Trial Version?" << "CardwhistTrial/setup.exe";
        QTest::newRow("9 Sketchet") << 9 << "Sketchet" << "File Size: 324KB"
                                    << "Do you want to download Sketchet Trial Version?" << "SketchetTrial/setup.exe";
    }

    void questionsAndLinks()
    {
        QFETCH(int, index);
        QFETCH(QString, product);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QString, path);
        Showcase s;
        s.window.show();
        QLabel *picture = s.window.ImgProd[index];
        QCOMPARE(picture->toolTip(), QStringLiteral("Click to download"));
        QCOMPARE(picture->pixmap().size(), QSize(100, 134));

        // The caption right under the picture names the product asked about.
        const QRect place = picture->geometry();
        QLabel *under = nullptr;
        for (int i = 0; i < 10; ++i) {
            const QRect c = s.window.lblInfo[i]->geometry();
            if (c.top() >= place.bottom() && c.top() - place.bottom() < twipsToPixelsY(100) && c.left() < place.right()
                && c.right() > place.left())
                under = s.window.lblInfo[i];
        }
        QVERIFY(under);
        QVERIFY2(under->text().startsWith(product + QStringLiteral(": ")), qPrintable(under->text()));

        // A click asks; Yes opens the link.
        s.prompts.answer(MsgResult::Yes);
        QTest::mouseClick(picture, Qt::LeftButton);
        QCOMPARE(s.prompts.shown.size(), 1);
        QCOMPARE(s.prompts.shown[0].title, title);
        QCOMPARE(s.prompts.shown[0].text, text);
        QCOMPARE(s.prompts.shown[0].style, MsgStyle::QuestionYesNo);
        QCOMPARE(s.opened, QStringList{path});

        // No opens nothing.
        s.prompts.answer(MsgResult::No);
        s.window.ImgProd_Click(qint16(index));
        QCOMPARE(s.prompts.shown.size(), 2);
        QCOMPARE(s.opened, QStringList{path});
    }

    void indexOutsideTheGridDoesNothing()
    {
        Showcase s;
        for (qint16 index : {qint16(-1), qint16(10), qint16(32767)})
            s.window.ImgProd_Click(index);
        QVERIFY(s.prompts.shown.isEmpty());
        QVERIFY(s.opened.isEmpty());
    }

    void windowAsDesigned()
    {
        Showcase s;
        QCOMPARE(s.window.windowTitle(), QStringLiteral("Quelt Products: www.quelt.example"));
        {
            // The client area, inside the frame, in a frame large enough for it (on a
            // smaller one the window is fitted into the frame's client area).
            FrameFixture f;
            f.frame = std::make_unique<MDIEditor>(f.services);
            f.frame->resize(1400, 1200);
            f.frame->show();
            f.frame->MDIForm_Load();
            QCOMPARE(f.frame->showcase()->widget()->size(), QSize(twipsToPixelsX(14040), twipsToPixelsY(12735)));
        }
        QVERIFY(!(s.window.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        for (int i = 0; i < 10; ++i) {
            QVERIFY(s.window.lblInfo[i]->font().bold());
            QCOMPARE(s.window.lblInfo[i]->font().pointSizeF(), 8.25);
            QCOMPARE(s.window.lblInfo[i]->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        }
        QVERIFY(s.window.lblInfo[11]->text().startsWith(QStringLiteral("Other Selected Products by ")));
        QVERIFY(s.window.lblInfo[11]->text().endsWith(QStringLiteral(" (click your product to download a trial)")));
        QVERIFY(s.window.lblInfo[10]->text().startsWith(QStringLiteral("For more information, visit: http://www.quelt.example")
                                                        + QString(35, QLatin1Char(' '))));
    }

    void startUpOrder()
    {
        FrameFixture f;
        MDIEditor &frame = f.start();
        frmProd *showcase = frame.showcase();
        QVERIFY(showcase && showcase->isVisible());
        // Created first, behind the primary editor, which is active with its menus.
        const QList<QMdiSubWindow *> created = frame.mdiArea()->subWindowList(QMdiArea::CreationOrder);
        QCOMPARE(created, (QList<QMdiSubWindow *>{showcase, f.primary()}));
        QCOMPARE(stacking(frame), (QList<QMdiSubWindow *>{showcase, f.primary()}));
        QCOMPARE(frame.mdiArea()->currentSubWindow(), f.primary());
        QCOMPARE(frame.menuBar()->actions(), menuActions(f.primary()->menuBarMenus()));
        // Addressing it again finds the same window.
        QCOMPARE(frame.showcase(), showcase);
    }

    void activeShowcaseShowsTheFramesMenus()
    {
        FrameFixture f;
        MDIEditor &frame = f.start();
        frame.mdiArea()->setActiveSubWindow(frame.showcase());
        QCOMPARE(frame.menuBar()->actions(), menuActions(frame.ownMenus()));
    }

    void backgroundClickSendsTheShowcaseBehind()
    {
        FrameFixture f;
        MDIEditor &frame = f.start();
        frame.mnuOpen->trigger();
        frmProd *showcase = frame.showcase();
        QVERIFY(stacking(frame).last() != showcase); // the new editor is in front
        // Brought to the front as the user does it: a click on its title bar.
        QTest::mouseClick(showcase, Qt::LeftButton, {}, QPoint(showcase->width() / 2, showcase->widget()->y() / 2));
        QCOMPARE(stacking(frame).last(), showcase);

        // A click on a caption label is not a click on the background.
        QTest::mouseClick(showcase->lblInfo[4], Qt::LeftButton);
        QCOMPARE(stacking(frame).last(), showcase);
        QVERIFY(f.prompts.shown.isEmpty());

        // An empty spot of the background, left of the header line.
        QTest::mouseClick(showcase->widget(), Qt::LeftButton, {}, QPoint(twipsToPixelsX(300), twipsToPixelsY(300)));
        QCOMPARE(stacking(frame).first(), showcase);
        // The window in front is the active one now, not the showcase.
        QCOMPARE(frame.mdiArea()->activeSubWindow(), stacking(frame).last());
        QVERIFY(showcase->isVisible()); // it stays open
        QCOMPARE(f.editors().size(), 2);
        QVERIFY(f.prompts.shown.isEmpty());
    }
};

QTEST_MAIN(TestShowcase)
#include "tst_showcase.moc"
