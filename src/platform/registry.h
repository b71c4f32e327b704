#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace quelt {

// A registry handle: a root key, or a key opened under one.
using RegKey = quint32;

namespace reg {
// Root keys.
inline constexpr RegKey HKEY_CLASSES_ROOT = 0x80000000;
inline constexpr RegKey HKEY_CURRENT_USER = 0x80000001;
inline constexpr RegKey HKEY_LOCAL_MACHINE = 0x80000002;
inline constexpr RegKey HKEY_USERS = 0x80000003;

// Access rights asked for when a key is opened.
inline constexpr quint32 KEY_QUERY_VALUE = 0x0001;
inline constexpr quint32 KEY_SET_VALUE = 0x0002;
inline constexpr quint32 KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr quint32 KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr quint32 KEY_NOTIFY = 0x0010;
inline constexpr quint32 KEY_CREATE_LINK = 0x0020;
inline constexpr quint32 READ_CONTROL = 0x20000;
inline constexpr quint32 KEY_READ = READ_CONTROL | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY; // 0x20019
inline constexpr quint32 KEY_ALL_ACCESS = 0x2003F;
// The rights that change a key: refused on a key that may only be read.
inline constexpr quint32 kWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | 0x10000 /* DELETE */
                                        | 0x40000 /* WRITE_DAC */ | 0x80000 /* WRITE_OWNER */;

// Value types.
inline constexpr quint32 REG_NONE = 0;
inline constexpr quint32 REG_SZ = 1;
inline constexpr quint32 REG_EXPAND_SZ = 2;
inline constexpr quint32 REG_BINARY = 3;
inline constexpr quint32 REG_DWORD = 4;

// Results: 0 is success, anything else a failure.
inline constexpr long ERROR_SUCCESS = 0;
inline constexpr long ERROR_FILE_NOT_FOUND = 2;
inline constexpr long ERROR_ACCESS_DENIED = 5;
inline constexpr long ERROR_INVALID_HANDLE = 6;
inline constexpr long ERROR_MORE_DATA = 234;
} // namespace reg

// The machine's registry: named keys under a few roots, each holding typed values
// of bytes. Key and value names are byte strings in the system's 8-bit encoding and
// are matched without regard to letter case.
class Registry {
public:
    virtual ~Registry() = default;

    // Opens `subKey` under `root` with the access rights of `samDesired`; on success
    // `result` holds a handle for the other two calls. `options` is kept for the
    // calling convention and must be 0.
    virtual long RegOpenKeyExA(RegKey root, const QByteArray &subKey, quint32 options, quint32 samDesired,
                               RegKey &result) = 0;

    // Reads the value `valueName` of an open key: its type, and its bytes copied into
    // the first `size` bytes of `data`. On entry `size` is the room in `data`; on
    // return it is the value's size in bytes. A value larger than the room copies
    // nothing and returns ERROR_MORE_DATA.
    virtual long RegQueryValueExA(RegKey key, const QByteArray &valueName, quint32 &type, QByteArray &data,
                                  quint32 &size) = 0;

    virtual long RegCloseKey(RegKey key) = 0;
};

} // namespace quelt
