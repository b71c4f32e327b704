#pragma once

#include "about/sysinfolauncher.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace quelt {

class Prompts;
class Registry;

// The about box: a window of its own, shown without waiting for it, with the
// application's title and version, a picture, a notice and a launcher for the
// machine's system-information program. It goes away when it is closed.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    frmAbout(Registry &registry, Prompts &prompts, QWidget *parent = nullptr);
    ~frmAbout() override;

    // Fills the caption and the title and version labels; runs once, on creation.
    void Form_Load();

    void StartSysInfo() { m_launcher.StartSysInfo(); }
    bool GetKeyValue(RegKey KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal)
    {
        return m_launcher.GetKeyValue(KeyRoot, KeyName, SubKeyRef, KeyVal);
    }

    QLabel *picIcon = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblDescription = nullptr;
    QLabel *lblDisclaimer = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdSysInfo = nullptr;

public Q_SLOTS:
    void cmdOK_Click();
    void cmdSysInfo_Click() { StartSysInfo(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SysInfoLauncher m_launcher;
};

} // namespace quelt
