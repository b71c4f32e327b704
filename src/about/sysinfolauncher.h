#pragma once

#include "platform/registry.h"

#include <QString>
#include <QStringList>

namespace quelt {

class Prompts;
struct RegistryLookUp;

// Finds the machine's system-information program through the registry and starts it.
class SysInfoLauncher {
public:
    // `programNames`: the file names a system-information folder may hold the
    // program under, tried in order.
    SysInfoLauncher(Registry &registry, Prompts &prompts, QStringList programNames);

    // Reads one value as text into KeyVal; false (and KeyVal "") when the key cannot
    // be opened with full access or has no such value. A value of size zero raises
    // a failure.
    bool GetKeyValue(RegKey KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal);

    // Starts the program named by the first look-up, else the one in the folder named
    // by the second; any failure shows the one unavailable message.
    void StartSysInfo();

private:
    bool lookUp(const RegistryLookUp &lookUp, QString &value);
    void showUnavailable();

    Registry &m_registry;
    Prompts &m_prompts;
    QStringList m_programNames;
};

} // namespace quelt
