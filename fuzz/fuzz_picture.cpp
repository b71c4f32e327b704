// libFuzzer target for the picture loader: bytes as a pasted picture and as a picture
// file. Any bytes must give a picture or fail with "Invalid picture", without a
// crash, a hang, or pixel memory beyond the loader's limit.

#include "platform/picture.h"

#include "core/failure.h"

#include "fuzzqt.h"
#include "fuzztempfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>

using namespace quelt;

namespace {

void check(const std::function<Picture()> &load)
{
    try {
        const Picture picture = load();
        if (picture.image.sizeInBytes() > kPictureAllocationLimit)
            std::abort();
    } catch (const Failure &failure) {
        if (failure.number() != err::InvalidPicture)
            std::abort();
    }
}

} // namespace

QUELT_FUZZ_APPLICATION(QGuiApplication, "fuzz_picture")

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const fuzz::InputFile file(QStringLiteral("picture"));
    const QByteArray bytes = fuzz::bytesOf(data, size);
    check([&] { return pictureFromBytes(bytes); });
    check([&] { return LoadPicture(file.write(bytes)); });
    return 0;
}
