// The 16-byte header in front of the program's archive files (named keyboards, the index bar,
// drawn lines): first word 0, version 1, two reserved words.
#pragma once

#include <cstdint>

namespace plat {
class Archive;
}

struct ArchiveFileHeader {
    static constexpr int kSize = 16;
    static constexpr std::int32_t kVersion = 1;

    std::int32_t first = 0;
    std::int32_t version = kVersion;
    std::int32_t reserved1 = 0;
    std::int32_t reserved2 = 0;

    // Writes the four words, or reads them; any header read is accepted (the version is set to
    // 1 afterwards). False only when the archive failed.
    bool Serialize(plat::Archive& ar);
};
