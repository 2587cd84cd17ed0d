// Shared helpers of the fuzz targets: a work folder of their own as the program folder, and
// input bytes written to the file a reader under test opens.
#pragma once

#include "platform/base/Path.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <unistd.h>

namespace fuzz {

// The run's own folder (scripts/fuzz sets ORVEX_FUZZ_WORK), ending with "/"; made once and set as
// the program folder, so no target touches a real one.
inline const std::string& workDir()
{
    static const std::string dir = [] {
        const char* env = std::getenv("ORVEX_FUZZ_WORK");
        std::string d = env && *env ? env : "/tmp/orvex-fuzz-" + std::to_string(::getpid());
        if (d.back() != '/')
            d += '/';
        plat::makeDirs(d);
        plat::setProgramDirForTests(d);
        return d;
    }();
    return dir;
}

inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// Writes the bytes to the path (its folder made when missing); aborts when it can't, since the
// run would then test nothing.
inline void put(const std::string& path, std::string_view bytes)
{
    plat::makeDirs(plat::folderOf(path));
    if (!plat::writeFileAtomic(path, bytes))
        std::abort();
}

// Takes the first byte of the input as a selector (0 when empty).
inline std::uint8_t takeByte(const std::uint8_t*& data, std::size_t& size)
{
    if (size == 0)
        return 0;
    --size;
    return *data++;
}

} // namespace fuzz
