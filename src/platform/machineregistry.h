#pragma once

#include "platform/registry.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace quelt {

// The desktop's system-information programs that "System Info..." can start, in the
// order in which they are looked for: the first one installed is the one.
QStringList systemInformationProgramNames();

// The two look-ups that find the system-information program: a key under
// HKEY_LOCAL_MACHINE and the value read from it. The first gives the program's full
// path, the second the folder that holds it.
struct RegistryLookUp {
    const char *key;
    const char *value;
};
inline constexpr RegistryLookUp kSysInfoProgramLookUp{"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH"};
inline constexpr RegistryLookUp kSysInfoFolderLookUp{"SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO"};

// The registry on this platform: a small machine-wide store of ours, read on every
// open, plus the two system-information look-ups answered from what is installed.
//
// The store is a text file (by default /etc/quelt-editor/machine.reg) in the manner
// of the registry's own export files:
//
//     # comment; blank lines and lines starting with '#' or ';' are ignored
//     [HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shared Tools\MSINFO]
//     access=read                  the key may be read but not changed (optional)
//     "PATH"="/usr/bin/hardinfo"   text (type 1), stored with its closing zero byte
//     "Count"=dword:0000002a       32-bit number (type 4): four bytes, low byte first
//     "Raw"=hex:01,02,ff           binary (type 3)
//     "Any"=hex(7):61,62,00        bytes of the type in brackets, exactly as written
//     @="..."                      the key's unnamed value
//
// A section names a key under one of the roots HKEY_CLASSES_ROOT, HKEY_CURRENT_USER,
// HKEY_LOCAL_MACHINE and HKEY_USERS. In quoted text, \\ stands for a backslash and
// \" for a quote; the text's bytes are stored as the file holds them (UTF-8). Key
// and value names match without regard to letter case; a key that holds other keys
// exists even without a section of its own. Lines that fit none of these forms are
// skipped. A key that is not marked read-only may be opened with any rights.
//
// The two look-ups of the system-information program (kSysInfoProgramLookUp and
// kSysInfoFolderLookUp) are answered, when the store does not hold the key, with the full path and the
// folder of the first of systemInformationProgramNames() found in the program
// folders. Where the store holds one of those keys, the store's key stands as it is,
// so that a machine can point at another program or switch a look-up off.
class MachineRegistry : public Registry {
public:
    struct Config {
        QString storePath;
        QStringList programFolders; // searched in order for each program name
        QStringList programNames;
    };
    static Config defaultConfig();

    explicit MachineRegistry(Config config = defaultConfig());

    long RegOpenKeyExA(RegKey root, const QByteArray &subKey, quint32 options, quint32 samDesired,
                       RegKey &result) override;
    long RegQueryValueExA(RegKey key, const QByteArray &valueName, quint32 &type, QByteArray &data,
                          quint32 &size) override;
    long RegCloseKey(RegKey key) override;

    struct Value {
        quint32 type = 0;
        QByteArray bytes;
    };
    struct Key {
        bool readOnly = false;
        QHash<QByteArray, Value> values; // by lower-case name
    };
    // The store's keys by lower-case full name ("hkey_local_machine\software\...").
    static QHash<QByteArray, Key> parseStore(const QByteArray &text);

private:
    Config m_config;
    QHash<RegKey, Key> m_open;
    RegKey m_nextHandle = 1;
};

} // namespace quelt
