// The header at the start of every formula file: item count, layout version and signature.
#pragma once

#include <cstdint>
#include <string>

namespace plat {
class Archive;
}

namespace formula {

inline constexpr int32_t kFormulaFileVersion = 100001001;
inline constexpr const char* kFormulaFileSignature = "HowAreYou!";

struct FormulaFileHead {
    int32_t count = 0;
    int32_t version = kFormulaFileVersion;
    std::string signature = kFormulaFileSignature;

    // Count, version, signature; a short archive is left failed for the caller to check.
    void Serialize(plat::Archive& ar);
    // Only the version decides: count and signature may be anything.
    bool IsValid() const { return version == kFormulaFileVersion; }
};

} // namespace formula
