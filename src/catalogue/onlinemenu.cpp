/*
 * Builds a window's Online menu from one table, kItems, whose names and captions hold one column
 * per OnlineMenuOwner value. buildOnlineMenu creates the menu and its trial submenu and adds each
 * item the owner has a name for to one of the two. It connects the working items to the caller's
 * open function and finally moves the submenu into second place.
 */
#include "catalogue/onlinemenu.h"

#include <QAction>
#include <QMenu>

namespace quelt {

namespace {

// A nullptr name drops the item for that owner, as with the editor's missing Feedback entry.
struct Item {
    const char *name[3];    // frame, editor, viewer; nullptr where the window has no such item
    const char *caption[3];
    const char *path;       // relative path; nullptr for items with no link
    bool inTrialMenu;
    bool separator;
    // An item works only if it is enabled and its path is non-null; an item with enabled false is
    // still shown, but greyed.
    bool enabled;
    // Hidden items still get an action and an object name; Feedback is the one hidden item, in the
    // frame and viewer menus.
    bool visible;
};

// The catalogue in menu order.
const Item kItems[] = {
    {{"mnuFree", "mnuFree", "mnuFree"},
     {"Free &Downloads Page", "Free Downloads Page", "Free Downloads Page"}, "Free_Downloads.htm", false, false, true, true},
    {{"mnuCDA", "mnuCDA", "mnCDA"},
     {"Vendrake Database Application (11.1MB)", "Vendrake Database  Application (11.1MB)",
      "Vendrake Database Application (11.1MB)"}, "trialversion/setup.exe", true, false, true, true},
    {{"mnuCP", "mnuCP", "mnuCP"}, {"Vendrake Professional", "Vendrake Professional", "Vendrake Professional"},
     nullptr, true, false, false, true},
    {{"mnuCS", "mnuCS", "mnuCS"}, {"Vendrake Server", "Vendrake Server", "Vendrake Server"},
     nullptr, true, false, false, true},
    {{"l11", "l11", "l1"}, {"-", "-", "-"}, nullptr, true, true, true, true},
    {{"mnuCompress", "mnuCompressor", "mnuCompress"}, {"Squeezel (820KB)", "Squeezel (820KB)", "Squeezel (820KB)"},
     "SqueezelTrial/setup.exe", true, false, true, true},
    {{"mnuDown", "mnuDown", "mnuDown"}, {"Fetchwick (215KB)", "Fetchwick (215KB)", "Fetchwick (215KB)"},
     "FetchwickTrial/setup.exe", true, false, true, true},
    {{"mnuCrawl", "mnuCrawl", "mnuCrawl"}, {"Creepling (217KB)", "Creepling (217KB)", "Creepling (217KB)"},
     "CreeplingTrial/setup.exe", true, false, true, true},
    {{"mnuDraw", "mnuDraw", "mnuDraw"}, {"Sketchet (324KB)", "Sketchet (324KB)", "Sketchet (324KB)"},
     "SketchetTrial/setup.exe", true, false, true, true},
    {{"mnuMailer", "mnuMailer", "mnuMailer"}, {"Postwing (219KB)", "Postwing (219KB)", "Postwing (219KB)"},
     "PostwingTrial/setup.exe", true, false, true, true},
    {{"mnuBrowse", "mnuBrowser", "mnuBrowse"}, {"Roamlet (206KB)", "Roamlet (206KB)", "Roamlet (206KB)"},
     "RoamletTrial/setup.exe", true, false, true, true},
    {{"mnSol", "mnuSol", "mnuSol"}, {"Cardwhist (539KB)", "Cardwhist (539KB)", "Cardwhist (539KB)"},
     "CardwhistTrial/setup.exe", true, false, true, true},
    {{"l12", "l22", "l2"}, {"-", "-", "-"}, nullptr, true, true, true, true},
    {{"mnuPlayer", "mnuPalyer", "mnuPlayer"},
     {"Quelt Player (348KB)", "Quelt Player (348KB)", "Quelt Player  (348KB)"}, "QueltFree/QueltPlayer.exe", true,
     false, true, true},
    {{"mnuSurfer", "mnuSurfer", "mnuSurfer"}, {"Quelt Surfer", "Quelt Surfer", "Quelt Surfer"}, nullptr, true, false,
     false, true},
    {{"mnuEditor", "mnEditor", "mnuEditor"},
     {"Quelt Editor (432KB)", "Quelt Editor (432KB)", "Quelt Editor (432KB)"}, "QueltFree/QueltEditor.exe", true,
     false, true, true},
    {{"lbuy", "l23", "l32"}, {"-", "-", "-"}, nullptr, false, true, true, true},
    {{"mnuFeedback", nullptr, "mnuFeedback"}, {"&Feedback Page", nullptr, "&Feedback Page"}, "Feedback.htm", false,
     false, true, false},
    {{"mnuPublisher", "mnuHome", "mnuPublisher"}, {"&Publisher Home", "Publisher Home", "Publisher Home"}, "",
     false, false, true, true},
    {{"mnuStore", "mnuStore", "mnuStore"}, {"Publisher &Store", "Publisher Store", "Publisher Store"}, "store.htm",
     false, false, true, true},
};

} // namespace

QMenu *buildOnlineMenu(OnlineMenuOwner owner, QWidget *parent, const std::function<void(const QString &)> &open)
{
    // The enumerator's value picks the column in every table, so Frame, Editor and Viewer must
    // stay 0, 1 and 2.
    const int w = int(owner);
    static const char *titles[3] = {"&Online", "Online", "&Online"};
    auto *menu = new QMenu(QString::fromLatin1(titles[w]), parent);
    menu->setObjectName(QStringLiteral("mnuOnline"));
    // Created first so the loop can add items to it, which makes it the menu's first action until
    // it is moved.
    auto *trial = menu->addMenu(QStringLiteral("Trial Downloads"));
    trial->setObjectName(QStringLiteral("mnuTrial"));

    for (const Item &item : kItems) {
        if (!item.name[w])
            continue;
        QMenu *target = item.inTrialMenu ? trial : menu;
        QAction *action = item.separator ? target->addSeparator() : target->addAction(QString::fromLatin1(item.caption[w]));
        action->setObjectName(QString::fromLatin1(item.name[w]));
        action->setVisible(item.visible);
        if (item.separator)
            continue;
        // The path test only checks for null. Publisher Home's empty path still counts, so its
        // action works and passes an empty string to open.
        const bool works = item.enabled && item.path && open;
        action->setEnabled(works);
        if (works) {
            const QString path = QString::fromLatin1(item.path);
            // The lambda holds copies of open and path, so the caller's function need not outlive
            // this call. The menu is the context object, so the connection ends with it.
            QObject::connect(action, &QAction::triggered, menu, [open, path] { open(path); });
        }
    }
    // The trial submenu sits after the first item.
    menu->removeAction(trial->menuAction());
    const QList<QAction *> actions = menu->actions();
    menu->insertMenu(actions.size() > 1 ? actions.at(1) : nullptr, trial);
    return menu;
}

} // namespace quelt
