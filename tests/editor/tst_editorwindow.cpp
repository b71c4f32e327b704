/*
 * Tests the editor window's chrome and layout through FrameFixture. They cover menu contents,
 * order and shortcuts, AppPath formatting, the band showing a document's header and footer, the
 * twips-based resize rule for the text area and toolbar, the right-button popup, closing a single
 * editor, and the frame's tile, cascade and arrange commands. Each test starts its own fixture and
 * works on the primary editor or on editors opened through the frame's Open command.
 */
#include "framefixture.h"

#include "platform/twips.h"
#include "testfiles.h"

#include <QLabel>
#include <QMenu>
#include <QToolBar>

using namespace quelt;

namespace {

// A menu's items as "name caption" lines, separators as "name -"; disabled items
// are marked with a trailing " (off)".
QStringList describe(const QMenu *menu)
{
    // Actions flagged windowListEntry are skipped, so only the menu's fixed items are compared.
    QStringList lines;
    for (const QAction *action : menu->actions()) {
        if (action->property("windowListEntry").toBool())
            continue;
        QString line = action->objectName() + QLatin1Char(' ') + (action->isSeparator() ? QStringLiteral("-") : action->text());
        if (!action->isEnabled())
            line += QStringLiteral(" (off)");
        lines << line;
    }
    return lines;
}

} // namespace

class TestEditorWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void menusHaveTheirItemsInOrder()
    {
        FrameFixture f;
        f.start();
        const EditorMenus &m = f.primary()->menus;
        // The title is the name, 17 spaces of padding, then the site text.
        QCOMPARE(f.primary()->windowTitle(), QStringLiteral("Text Editor") + QString(17, ' ') + "www.quelt.example");
        QCOMPARE(m.mnuFile->title(), QStringLiteral("&File"));
        QCOMPARE(describe(m.mnuFile),
                 (QStringList{"mnuNewEditor New &Editor", "mnuNew &New Page", "mnuOpen &Open...", "mnuSaveAs &Save As...",
                              "l18 -", "mnuPrint &Print", "mnuSend Se&nd...", "l4 -",
                              "mnuExit Close Text&Editor"}));
        QCOMPARE(m.mnuEdit->title(), QStringLiteral("&Edit"));
        QCOMPARE(describe(m.mnuEdit),
                 (QStringList{"mnuInsertImage Insert &Image...", "l13 -", "mnuAL Align &Left",
                              "mnuAC Align &Center", "mnuAR Align &Right", "l123 -", "mnuFind &Find",
                              "mnuFindNext Find Next", "l8 -", "mnuCopy C&opy", "mnuCut C&ut",
                              "mnuPaste P&aste", "l3 -", "mnuSelect &Select All",
                              "mnuClear Cl&ear All", "l25 -", "mnuRefresh &Refresh"}));
        QCOMPARE(m.mnuOnline->title(), QStringLiteral("Online"));
        QCOMPARE(m.mnuWindow->title(), QStringLiteral("&Window"));
        QCOMPARE(describe(m.mnuWindow),
                 (QStringList{"mnuTH Tile &Horizentally", "mnuTV Tile &Vertically", "mnuCascade &Cascade",
                              "mnuArrange &Arrange Icons"}));
        QCOMPARE(m.mnuHelp->title(), QStringLiteral("&Help"));
        QCOMPARE(describe(m.mnuHelp), (QStringList{"mnuAbout &About Quelt Editor..."}));
        QCOMPARE(describe(m.mnuRClick),
                 (QStringList{"mnuRInsertImage Insert Image...", "l14 -", "mnuROpen Open...",
                              "mnuRSaveAS Save As...", "l10 -", "mnuRPrint Print", "mnuRSend Send...",
                              "l9 -", "mnuRFont Font", "mnuRBC BackColor", "l6 -",
                              "mnuRAL Align Left", "mnuRAC Align Center", "mnuRAR Align Right",
                              "l5 -", "mnuRFind Find", "mnuRFindNext Find Next", "l12 -",
                              "mnuRCopy Copy", "mnuRCut Cut", "mnuRPaste Paste", "l2 -",
                              "mnuRSelectAll Select All", "mnuRClear Clear All"}));
        // Find and Find Next are the only items with a shortcut.
        QList<QMenu *> allMenus = f.primary()->menuBarMenus();
        allMenus << m.mnuRClick;
        for (QMenu *menu : allMenus) {
            for (const QAction *action : menu->actions()) {
                if (action == m.mnuFind)
                    QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
                else if (action == m.mnuFindNext)
                    QCOMPARE(action->shortcut(), QKeySequence(Qt::Key_F3));
                else
                    QVERIFY2(action->shortcut().isEmpty(), qPrintable(action->objectName()));
            }
        }
        // The Online menu has no Feedback item in an editor.
        QVERIFY(!m.mnuOnline->findChild<QAction *>("mnuFeedback"));
    }

    void appPathEndsInOneSeparator_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
        // A folder without a trailing separator gets one.
        QTest::newRow("plain folder") << "/opt/quelt" << "/opt/quelt/";
        // The root folder already ends in a separator, so it is not doubled.
        QTest::newRow("root") << "/" << "/";
        QTest::newRow("already ends in one") << "/opt/quelt/" << "/opt/quelt/";
    }

    void appPathEndsInOneSeparator()
    {
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        FrameFixture f;
        f.start();
        // The folder is changed after start, so AppPath must read the current folder rather than a
        // value saved at start.
        f.folder = folder;
        QCOMPARE(f.primary()->AppPath(), expected);
    }

    // A document's header and footer show in a band under its text, outside it: not in
    // its text, not in Find, and written back once; a new document has none.
    void headerAndFooterShownOutsideTheText()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->setWidth(6000);
        e->setHeight(5000);
        // The full text height is measured before loading, to compare against once the band takes
        // space.
        const double fullHeight = e->Rtf->Height();
        const QString path = f.dir.filePath(QStringLiteral("headed.rtf"));
        QVERIFY(writeFile(path, "{\\rtf1\\ansi{\\header\\pard Quelt head\\par}{\\footer\\pard Page {\\field{\\*\\fldinst PAGE}"
                                "{\\fldrslt 1}}\\par}Body text\\par}"));
        e->Rtf->LoadFile(path);
        const auto *band = e->findChild<QLabel *>(QStringLiteral("PageBand"));
        QVERIFY(band);
        QVERIFY(band->isVisible());
        // Header and footer are joined with a middle dot, and the footer's page field shows its
        // stored result.
        QCOMPARE(band->text(), QStringLiteral("Header: Quelt head   \u00B7   Footer: Page 1"));
        QVERIFY(e->Rtf->Height() < fullHeight);
        // The band sits directly under the text area, one pixel below its bottom edge.
        QCOMPARE(band->geometry().top(), e->Rtf->geometry().bottom() + 1);
        QCOMPARE(e->Rtf->Text(), QStringLiteral("Body text"));
        // Find returns -1 because the header text is not part of the searchable body.
        QCOMPARE(e->Rtf->Find(QStringLiteral("Quelt"), 0), -1);

        e->Rtf->setSelStart(0);
        e->Rtf->setSelText(QStringLiteral("More "));
        const QString saved = f.dir.filePath(QStringLiteral("saved.rtf"));
        e->Rtf->SaveFile(saved);
        const QByteArray rtf = readFile(saved);
        // Saving after an edit writes the header and footer groups exactly once each, not
        // duplicated.
        QCOMPARE(rtf.count("{\\header "), 1);
        QCOMPARE(rtf.count("{\\footer "), 1);
        QVERIFY(band->isVisible());

        // Clearing the text removes the header and footer, hides the band and gives the height
        // back, within two pixels.
        e->Rtf->setText(QString());
        QVERIFY(band->isHidden());
        QVERIFY(std::abs(e->Rtf->Height() - fullHeight) <= 2 * twipsPerPixelY());
        e->Rtf->SaveFile(saved);
        QVERIFY(!readFile(saved).contains("\\header"));
    }

    void layoutFollowsTheOuterSize()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        const auto near = [](double a, double b) { return std::abs(a - b) <= 2 * twipsPerPixelX(); };

        e->setWidth(6000);
        e->setHeight(5000);
        // With an outer size of 6000 × 5000 twips, the text area should be 6000 - 100 = 5900 twips
        // wide and 5000 - 750 = 4250 twips high, with a tolerance of two pixels.
        QVERIFY(near(e->Rtf->Width(), e->Width() - 100));
        QVERIFY(near(e->Rtf->Height(), e->Height() - 750));
        QCOMPARE(e->Rtf->y(), twipsToPixelsY(360));
        QCOMPARE(e->Rtf->x(), 0);
        QCOMPARE(e->Toolbar1->height(), twipsToPixelsY(330));

        // Too low for the rule: the text area keeps its last height, the width still follows.
        const double lastHeight = e->Rtf->Height();
        // Lowering the minimum size lets the window shrink below the sizes the rule can handle.
        e->setMinimumSize(1, 1);
        // A height of 600 twips would give 600 - 750 = -150 for the text area, so its height is
        // left as it was.
        e->resize(e->width() + 30, twipsToPixelsY(600));
        QCOMPARE(e->Rtf->Height(), lastHeight);
        QVERIFY(near(e->Rtf->Width(), e->Width() - 100));
        // Too narrow as well: both keep their last values.
        const double lastWidth = e->Rtf->Width();
        // A width of 90 twips would give 90 - 100 = -10, so the width is also left as it was.
        e->resize(twipsToPixelsX(90), twipsToPixelsY(600));
        QCOMPARE(e->Rtf->Width(), lastWidth);
        // Growing again brings the rule back into force.
        e->setHeight(7000);
        e->setWidth(8000);
        QVERIFY(near(e->Rtf->Height(), e->Height() - 750));
        QVERIFY(near(e->Rtf->Width(), e->Width() - 100));
    }

    void popupOnlyOnTheRightButton_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("shown");
        QTest::newRow("right") << int(Qt::RightButton) << true;
        QTest::newRow("left") << int(Qt::LeftButton) << false;
        QTest::newRow("middle") << int(Qt::MiddleButton) << false;
    }

    void popupOnlyOnTheRightButton()
    {
        QFETCH(int, button);
        QFETCH(bool, shown);
        FrameFixture f;
        f.start();
        QMenu *popup = f.primary()->menus.mnuRClick;
        // The press is sent to the text area's viewport, where the mouse events arrive.
        QTest::mousePress(f.primary()->Rtf->viewport(), Qt::MouseButton(button), Qt::NoModifier, QPoint(20, 20));
        QCOMPARE(popup->isVisible(), shown);
        if (shown) {
            // At the pointer, not at the press position inside the text.
            QVERIFY(popup->geometry().contains(QCursor::pos()) || popup->pos() == QCursor::pos()
                    || (popup->pos() - QCursor::pos()).manhattanLength() < 40);
            popup->close();
        }
    }

    void closeTextEditorClosesOnlyThatWindow()
    {
        FrameFixture f;
        f.start();
        f.frame->mnuOpen->trigger();
        QCOMPARE(f.editors().size(), 2);
        QPointer<frmEditor> second = f.editors().at(1);
        // Close Text Editor in the second editor must close only that window, not the frame.
        second->menus.mnuExit->trigger();
        // QTRY_VERIFY polls, because the window may be destroyed after the trigger returns.
        QTRY_VERIFY(second.isNull());
        QCOMPARE(f.editors().size(), 1);
        QVERIFY(f.primary());
        // A non-empty stored bag shows that closing ran the same settings write as any other
        // close.
        QVERIFY(!f.storedBag().isEmpty()); // its closing steps ran
    }

    void windowCommandsArrangeAllChildren()
    {
        FrameFixture f;
        f.start();
        // A fixed frame size gives the tiling commands room for both editors.
        f.frame->resize(1000, 800);
        f.frame->mnuOpen->trigger();
        const QList<frmEditor *> editors = f.editors();
        QCOMPARE(editors.size(), 2);
        // Tile vertically from the second window's menu: side by side.
        editors[1]->menus.mnuTV->trigger();
        QCOMPARE(editors[0]->y(), editors[1]->y());
        QVERIFY(editors[0]->x() != editors[1]->x());
        QCOMPARE(editors[0]->height(), editors[1]->height());
        // The widths may differ by one pixel when the width cannot be split evenly.
        QVERIFY(std::abs(editors[0]->width() - editors[1]->width()) <= 1);
        // Tile horizontally from the first: stacked top to bottom.
        editors[0]->menus.mnuTH->trigger();
        QCOMPARE(editors[0]->x(), editors[1]->x());
        QVERIFY(editors[0]->y() != editors[1]->y());
        QCOMPARE(editors[0]->width(), editors[1]->width());
        // Cascade: offset from one another.
        editors[0]->menus.mnuCascade->trigger();
        QVERIFY(editors[0]->pos() != editors[1]->pos());
        // Arrange icons lines minimised windows up along the bottom.
        editors[0]->showMinimized();
        editors[1]->showMinimized();
        editors[0]->menus.mnuArrange->trigger();
        QCOMPARE(editors[0]->y(), editors[1]->y());
        // Minimised windows are lined up along the bottom edge of the MDI area's viewport.
        QCOMPARE(editors[0]->geometry().bottom(), f.frame->mdiArea()->viewport()->rect().bottom());
    }
};

QTEST_MAIN(TestEditorWindow)
#include "tst_editorwindow.moc"
