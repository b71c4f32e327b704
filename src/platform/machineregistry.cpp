/*
 * Answers the Registry calls from a text store that is read afresh each time RegOpenKeyExA runs.
 * parseStore turns the store's sections into Keys by lower-case full name. RegOpenKeyExA looks the
 * requested name up there; failing that, it answers the two system-information look-ups with
 * findProgram; failing that, it opens a key with no values if the name is a root or a parent of a
 * stored key. The opened Key is copied into m_open under a new handle. RegQueryValueExA reads that
 * copy and RegCloseKey drops it, so a change to the store is seen only by keys opened after it.
 */
#include "platform/machineregistry.h"

#include "core/appinfo.h"
#include "platform/programs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quelt {

namespace {

struct Root {
    RegKey handle;
    const char *name;
};
// Root handles paired with the lower-case names that begin every stored key's full name.
const Root kRoots[] = {
    {reg::HKEY_CLASSES_ROOT, "hkey_classes_root"},
    {reg::HKEY_CURRENT_USER, "hkey_current_user"},
    {reg::HKEY_LOCAL_MACHINE, "hkey_local_machine"},
    {reg::HKEY_USERS, "hkey_users"},
};

// An empty name for a handle that is not a root, which RegOpenKeyExA turns into
// ERROR_INVALID_HANDLE.
QByteArray rootName(RegKey root)
{
    for (const Root &r : kRoots) {
        if (r.handle == root)
            return r.name;
    }
    return {};
}

// Reads a quoted text starting at `pos` (on the opening quote); on success `pos` is
// just past the closing quote.
bool readQuoted(const QByteArray &line, qsizetype &pos, QByteArray &out)
{
    // A line with no closing quote fails, whatever was read so far.
    if (pos >= line.size() || line.at(pos) != '"')
        return false;
    out.clear();
    for (++pos; pos < line.size(); ++pos) {
        const char c = line.at(pos);
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c == '\\' && pos + 1 < line.size())
            ++pos;
        out.append(line.at(pos));
    }
    return false;
}

// Comma-separated hex bytes, each 0..FF: "01, 02,ff" gives three bytes. Empty text gives no bytes
// and succeeds, but an empty item between commas fails.
bool readHexBytes(const QByteArray &text, QByteArray &out)
{
    out.clear();
    const QByteArray trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return true;
    for (const QByteArray &part : trimmed.split(',')) {
        bool ok = false;
        const uint byte = part.trimmed().toUInt(&ok, 16);
        if (!ok || byte > 0xFF)
            return false;
        out.append(char(byte));
    }
    return true;
}

// The value after '=': "text", dword:XXXXXXXX, hex:.. or hex(N):..
bool readValue(const QByteArray &line, qsizetype pos, MachineRegistry::Value &value)
{
    const QByteArray rest = line.mid(pos).trimmed();
    if (rest.startsWith('"')) {
        qsizetype p = 0;
        QByteArray text;
        // Anything after the closing quote makes the whole value unreadable.
        if (!readQuoted(rest, p, text) || !rest.mid(p).trimmed().isEmpty())
            return false;
        value.type = reg::REG_SZ;
        // The text is stored with its closing zero byte: "abc" becomes four bytes.
        value.bytes = text + '\0';
        return true;
    }
    const QByteArray lower = rest.toLower();
    if (lower.startsWith("dword:")) {
        bool ok = false;
        const QByteArray digits = rest.mid(6).trimmed();
        const uint number = digits.toUInt(&ok, 16);
        // Digits are counted after parsing, so more than eight digits fail even when the number
        // would fit, as in "000000002a".
        if (!ok || digits.size() > 8)
            return false;
        value.type = reg::REG_DWORD;
        value.bytes.clear();
        // Low byte first: dword:0000002a gives 2a 00 00 00.
        for (int i = 0; i < 4; ++i)
            value.bytes.append(char((number >> (8 * i)) & 0xFF));
        return true;
    }
    if (lower.startsWith("hex:")) {
        value.type = reg::REG_BINARY;
        return readHexBytes(rest.mid(4), value.bytes);
    }
    if (lower.startsWith("hex(")) {
        const qsizetype close = rest.indexOf("):");
        if (close < 0)
            return false;
        bool ok = false;
        // The type in brackets is read as hex, so hex(7) is type 7 and hex(b) is type 11.
        value.type = rest.mid(4, close - 4).toUInt(&ok, 16);
        return ok && readHexBytes(rest.mid(close + 2), value.bytes);
    }
    return false;
}

bool isKnownRoot(const QByteArray &lowerName)
{
    const QByteArray root = lowerName.left(lowerName.indexOf('\\'));
    for (const Root &r : kRoots) {
        if (root == r.name)
            return true;
    }
    return false;
}

// A key with one text value, stored like a store text: local 8-bit bytes plus a closing zero byte.
MachineRegistry::Key textKey(const char *valueName, const QString &text)
{
    MachineRegistry::Key key;
    key.values.insert(QByteArray(valueName).toLower(), {reg::REG_SZ, text.toLocal8Bit() + '\0'});
    return key;
}

// A look-up's key as the store names it: its full name in lower case.
QByteArray storeName(const RegistryLookUp &lookUp)
{
    return rootName(reg::HKEY_LOCAL_MACHINE) + '\\' + QByteArray(lookUp.key).toLower();
}

} // namespace

QStringList systemInformationProgramNames()
{
    // Programs that show the machine's hardware and system, as the desktops ship them.
    return {QStringLiteral("hardinfo"),   QStringLiteral("hardinfo2"),
            QStringLiteral("kinfocenter"), QStringLiteral("cpu-x"),
            QStringLiteral("gnome-system-monitor"), QStringLiteral("mate-system-monitor")};
}

MachineRegistry::Config MachineRegistry::defaultConfig()
{
    // Fixed system folders only: a program found through the user's PATH (which may
    // name the working folder) is not one the machine's store vouches for.
    return {QStringLiteral("/etc/%1/machine.reg").arg(QLatin1String(kProgramName)),
            {QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/bin"), QStringLiteral("/bin")},
            systemInformationProgramNames()};
}

MachineRegistry::MachineRegistry(Config config) : m_config(std::move(config)) {}

QHash<QByteArray, MachineRegistry::Key> MachineRegistry::parseStore(const QByteArray &text)
{
    QHash<QByteArray, Key> keys;
    Key *current = nullptr;
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#') || line.startsWith(';'))
            continue;
        if (line.startsWith('[')) {
            // Any section line ends the current key, so values under a malformed section or an
            // unknown root are dropped rather than added to the key before it.
            current = nullptr;
            if (!line.endsWith(']'))
                continue;
            const QByteArray name = line.mid(1, line.size() - 2).trimmed().toLower();
            if (isKnownRoot(name))
                current = &keys[name];
            continue;
        }
        if (!current)
            continue;
        // Spaces and letter case are ignored here, so "Access = Read" also marks the key
        // read-only.
        if (line.toLower().replace(' ', "") == "access=read") {
            current->readOnly = true;
            continue;
        }
        QByteArray valueName;
        qsizetype pos = 0;
        // '@' names the unnamed value, which is stored under an empty name.
        if (line.startsWith('@')) {
            pos = 1;
        } else if (!readQuoted(line, pos, valueName)) {
            continue;
        }
        while (pos < line.size() && line.at(pos) == ' ')
            ++pos;
        if (pos >= line.size() || line.at(pos) != '=')
            continue;
        Value value;
        // A value that cannot be read skips its line only; the rest of the key still loads.
        if (readValue(line, pos + 1, value))
            current->values.insert(valueName.toLower(), value);
    }
    return keys;
}

long MachineRegistry::RegOpenKeyExA(RegKey root, const QByteArray &subKey, quint32 options, quint32 samDesired,
                                    RegKey &result)
{
    result = 0;
    const QByteArray rootKey = rootName(root);
    // Only options 0 is accepted.
    if (rootKey.isEmpty() || options != 0)
        return reg::ERROR_INVALID_HANDLE;
    const QByteArray name = subKey.isEmpty() ? rootKey : rootKey + '\\' + subKey.toLower();

    QHash<QByteArray, Key> keys;
    QFile store(m_config.storePath);
    // A store that is missing or cannot be read counts as empty. Then only the roots, the two
    // look-ups and nothing else will open.
    if (store.open(QIODevice::ReadOnly))
        keys = parseStore(store.readAll());

    Key key;
    if (keys.contains(name)) {
        key = keys.value(name);
    } else if (name == storeName(kSysInfoProgramLookUp) || name == storeName(kSysInfoFolderLookUp)) {
        const QString program = findProgram(m_config.programNames, m_config.programFolders);
        if (program.isEmpty())
            return reg::ERROR_FILE_NOT_FOUND;
        key = name == storeName(kSysInfoProgramLookUp)
                  ? textKey(kSysInfoProgramLookUp.value, QDir::toNativeSeparators(program))
                  : textKey(kSysInfoFolderLookUp.value, QDir::toNativeSeparators(QFileInfo(program).path()));
    } else {
        // A key that holds other keys exists without values of its own; a root always does.
        const QByteArray prefix = name + '\\';
        // The prefix ends in a backslash so that "...\soft" does not count as a parent of
        // "...\software\x".
        const bool parent = name == rootKey || std::any_of(keys.keyBegin(), keys.keyEnd(), [&prefix](const QByteArray &k) {
                                return k.startsWith(prefix);
                            });
        if (!parent)
            return reg::ERROR_FILE_NOT_FOUND;
    }
    // Rights are checked only against read-only keys; any other key opens with whatever rights are
    // asked for.
    if (key.readOnly && (samDesired & reg::kWriteRights))
        return reg::ERROR_ACCESS_DENIED;
    // Handles count up from 1 and are not reused by this object, while 0 stays the "no key" value
    // set at the start.
    result = m_nextHandle++;
    m_open.insert(result, key);
    return reg::ERROR_SUCCESS;
}

long MachineRegistry::RegQueryValueExA(RegKey key, const QByteArray &valueName, quint32 &type, QByteArray &data,
                                       quint32 &size)
{
    const auto open = m_open.constFind(key);
    if (open == m_open.cend())
        return reg::ERROR_INVALID_HANDLE;
    const auto found = open->values.constFind(valueName.toLower());
    if (found == open->values.cend())
        return reg::ERROR_FILE_NOT_FOUND;
    // room is capped by data's own length, so the copy cannot run past data. size becomes the
    // value's length even on ERROR_MORE_DATA. For example, an 18-byte value with size 16 returns
    // ERROR_MORE_DATA, sets size to 18 and leaves data untouched.
    const quint32 room = std::min<quint32>(size, quint32(data.size()));
    type = found->type;
    size = quint32(found->bytes.size());
    if (size > room)
        return reg::ERROR_MORE_DATA;
    std::copy(found->bytes.cbegin(), found->bytes.cend(), data.begin());
    return reg::ERROR_SUCCESS;
}

long MachineRegistry::RegCloseKey(RegKey key)
{
    // Closing drops the key's copy, so a second close of the same handle returns
    // ERROR_INVALID_HANDLE.
    return m_open.remove(key) ? reg::ERROR_SUCCESS : reg::ERROR_INVALID_HANDLE;
}

} // namespace quelt
