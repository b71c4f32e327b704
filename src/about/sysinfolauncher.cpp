#include "about/sysinfolauncher.h"

#include "core/failure.h"
#include "platform/machineregistry.h"
#include "platform/programs.h"
#include "platform/prompts.h"

#include <QDir>

namespace quelt {

namespace {

constexpr quint32 kBufferSize = 1024;

// The general formatting of a hexadecimal literal "&h<digits>": its value in decimal,
// read as a 16-bit signed number when it has at most four digits and as a 32-bit
// signed one otherwise, as the literal itself would be. Without digits the text is
// not a number and stays as it is.
QString formatHexLiteral(const QString &digits)
{
    if (digits.isEmpty())
        return QStringLiteral("&h");
    QString significant = digits;
    while (significant.size() > 1 && significant.startsWith(QLatin1Char('0')))
        significant.remove(0, 1);
    if (significant.size() > 8)
        fail(err::Overflow);
    const quint32 value = significant.toUInt(nullptr, 16);
    if (digits.size() <= 4)
        return QString::number(qint16(quint16(value)));
    return QString::number(qint32(value));
}

// Closes an opened key however the reading ends.
class OpenKey {
public:
    OpenKey(Registry &registry, RegKey key) : m_registry(registry), m_key(key) {}
    ~OpenKey() { m_registry.RegCloseKey(m_key); }
    OpenKey(const OpenKey &) = delete;
    OpenKey &operator=(const OpenKey &) = delete;

private:
    Registry &m_registry;
    RegKey m_key;
};

} // namespace

SysInfoLauncher::SysInfoLauncher(Registry &registry, Prompts &prompts, QStringList programNames)
    : m_registry(registry), m_prompts(prompts), m_programNames(std::move(programNames))
{
}

bool SysInfoLauncher::GetKeyValue(RegKey KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal)
{
    RegKey hKey = 0;
    if (m_registry.RegOpenKeyExA(KeyRoot, KeyName.toLocal8Bit(), 0, reg::KEY_ALL_ACCESS, hKey) != reg::ERROR_SUCCESS) {
        KeyVal.clear();
        return false;
    }
    const OpenKey closer(m_registry, hKey);

    QByteArray buffer(kBufferSize, '\0');
    quint32 size = kBufferSize;
    quint32 type = 0;
    if (m_registry.RegQueryValueExA(hKey, SubKeyRef.toLocal8Bit(), type, buffer, size) != reg::ERROR_SUCCESS) {
        KeyVal.clear();
        return false;
    }
    // The size counts the closing zero of a text stored with one; there is no
    // character to look at for a size of zero.
    if (size == 0 || size > quint32(buffer.size()))
        fail(err::InvalidProcedureCall);
    const QByteArray cut = buffer.left(buffer.at(size - 1) == '\0' ? size - 1 : size);

    switch (type) {
    case reg::REG_SZ:
        KeyVal = QString::fromLocal8Bit(cut);
        break;
    case reg::REG_DWORD: {
        // The bytes from the last to the first, each in hexadecimal without leading zeros.
        QString digits;
        for (qsizetype i = cut.size() - 1; i >= 0; --i)
            digits += QString::number(uchar(cut.at(i)), 16).toUpper();
        KeyVal = formatHexLiteral(digits);
        break;
    }
    default:
        break; // other types leave KeyVal as it was
    }
    return true;
}

void SysInfoLauncher::StartSysInfo()
{
    try {
        QString path;
        if (!lookUp(kSysInfoProgramLookUp, path)) {
            QString folder;
            if (!lookUp(kSysInfoFolderLookUp, folder)) {
                showUnavailable();
                return;
            }
            // The folder holds the program under its own name.
            path = findProgram(m_programNames, {folder});
            if (path.isEmpty()) {
                showUnavailable();
                return;
            }
        }
        startProgram(path);
    } catch (const Failure &) {
        showUnavailable();
    }
}

bool SysInfoLauncher::lookUp(const RegistryLookUp &lookUp, QString &value)
{
    return GetKeyValue(reg::HKEY_LOCAL_MACHINE, QLatin1String(lookUp.key), QLatin1String(lookUp.value), value);
}

void SysInfoLauncher::showUnavailable()
{
    m_prompts.msgBox(QStringLiteral("System Information Is Unavailable At This Time"), MsgStyle::OkOnly);
}

} // namespace quelt
