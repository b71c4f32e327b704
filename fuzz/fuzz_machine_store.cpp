// libFuzzer target for the machine-wide store (machine.reg): the text parsed into
// keys, and the store read through the registry calls as the system-information
// look-up makes them. Any bytes must give keys (or none) without a crash or a hang.

#include "platform/machineregistry.h"

#include "fuzzqt.h"
#include "fuzztempfile.h"

#include <cstddef>
#include <cstdint>

using namespace quelt;
using namespace quelt::reg;

QUELT_FUZZ_APPLICATION(QCoreApplication, "fuzz_machine_store")

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const fuzz::InputFile file(QStringLiteral("machine.reg"));
    const QByteArray bytes = fuzz::bytesOf(data, size);
    MachineRegistry::parseStore(bytes);

    // No program folders: only the store answers.
    MachineRegistry registry({file.write(bytes), {}, {}});
    const struct {
        RegKey root;
        const char *subKey;
        const char *value;
    } lookUps[] = {
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH"},
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO"},
        {HKEY_CURRENT_USER, "Software", ""},
    };
    for (const auto &lookUp : lookUps) {
        RegKey key = 0;
        if (registry.RegOpenKeyExA(lookUp.root, lookUp.subKey, 0, KEY_QUERY_VALUE, key) != 0)
            continue;
        quint32 type = 0;
        QByteArray value;
        quint32 valueSize = 0;
        registry.RegQueryValueExA(key, lookUp.value, type, value, valueSize);
        registry.RegCloseKey(key);
    }
    return 0;
}
