#pragma once

#include "app/mdieditor.h"
#include "editor/frmeditor.h"
#include "platform/machineregistry.h"
#include "platform/services.h"
#include "platform/settingsbag.h"
#include "platform/settingsfile.h"
#include "scripteddialoghost.h"
#include "scriptedprompts.h"

#include <QDir>
#include <QMdiArea>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The menu bar entries of a window's menus, as the frame's menu bar holds them.
inline QList<QAction *> menuActions(const QList<QMenu *> &menus)
{
    QList<QAction *> actions;
    for (QMenu *m : menus)
        actions << m->menuAction();
    return actions;
}

// A frame with scripted prompts and dialogs, living in a temporary application
// folder; "end the program" only counts.
struct FrameFixture {
    QTemporaryDir dir;
    QString folder = dir.path();
    ScriptedPrompts prompts;
    ScriptedDialogHost dialogs;
    // A store in the temporary folder and no program folders: nothing installed.
    quelt::MachineRegistry registry{{QDir(folder).filePath(QStringLiteral("machine.reg")), {}, {}}};
    quelt::Services services;
    int endCalls = 0;
    std::unique_ptr<quelt::MDIEditor> frame;

    FrameFixture()
    {
        services.prompts = &prompts;
        services.dialogs = &dialogs;
        services.registry = &registry;
        services.applicationFolder = [this] { return folder; };
        services.endProgram = [this] { ++endCalls; };
    }

    quelt::MDIEditor &start()
    {
        frame = std::make_unique<quelt::MDIEditor>(services);
        frame->show();
        frame->MDIForm_Load();
        if (!QTest::qWaitForWindowExposed(frame.get()))
            qWarning("frame not exposed");
        return *frame;
    }

    quelt::frmEditor *primary() const { return frame->primaryEditor(); }

    QList<quelt::frmEditor *> editors() const
    {
        QList<quelt::frmEditor *> list;
        for (QMdiSubWindow *w : frame->mdiArea()->subWindowList(QMdiArea::CreationOrder)) {
            if (auto *e = qobject_cast<quelt::frmEditor *>(w))
                list << e;
        }
        return list;
    }

    QString settingsPath() const { return QDir(folder).filePath(QStringLiteral("TextEditor.set")); }

    QByteArray settingsBytes() const
    {
        QFile f(settingsPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The bag stored in the settings file (empty when there is none).
    quelt::SettingsBag storedBag() const
    {
        quelt::SettingsBag bag;
        try {
            bag.setContents(quelt::readSettingsRecord(settingsPath()));
        } catch (...) {
        }
        return bag;
    }

    // Closes an editor as its close box would and lets the deletion happen.
    static void closeEditor(quelt::frmEditor *editor)
    {
        QPointer<quelt::frmEditor> guard(editor);
        editor->close();
        QTRY_VERIFY(guard.isNull());
    }
};
