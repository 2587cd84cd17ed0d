// libFuzzer target: the header checks that run before an image decoder sees a file's bytes,
// for the sniffed format and for every other one.
#include "platform/paint/ImageCheck.h"

#include "FuzzSupport.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An exact copy, so a read one byte past the end is caught.
    const std::vector<std::uint8_t> bytes(data, data + size);
    const std::uint8_t* p = bytes.empty() ? nullptr : bytes.data();
    const plat::ImageFormat sniffed = plat::sniffImageFormat(p, bytes.size());
    std::string why;
    plat::checkImageData(sniffed, p, bytes.size(), why);
    using F = plat::ImageFormat;
    for (F f : {F::Bmp, F::Png, F::Jpeg, F::Gif, F::Ico, F::Tiff}) {
        if (f != sniffed)
            plat::checkImageData(f, p, bytes.size(), why);
    }
    return 0;
}
