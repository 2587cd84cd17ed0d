// An instrument and a formula's parameters in the 168-byte image both programs exchange, and the
// owner words that name such a record for an evaluation.
#pragma once

#include <cstdint>
#include <string>

namespace plat {
class Archive;
}

namespace formula {

#pragma pack(push, 1)
struct FormulaParamInfo {
    static constexpr int kNameSize = 32;
    static constexpr int kParamCount = 60;

    int32_t first = 0;  // the start date of a history-finance request
    int32_t second = 0; // the end date in that use
    uint16_t market = 0;
    char code[6] = {};
    char name[kNameSize] = {}; // GBK; a formula name, or the block name of PROFFINON and BLOCKCALC
    int16_t params[kParamCount] = {};

    // All zero (the name's bytes after its first too, so no stale byte leaves in an image).
    FormulaParamInfo() = default;
    // At most 32 characters of the name, as UTF-8.
    std::string GetName() const;
    // The name as GBK, cut to 32 bytes on a character boundary (NUL-terminated when shorter).
    void SetName(const std::string& utf8);
    // The serial form of page files: kind, second value, market, the code as a counted string,
    // the 32 name bytes and the 60 parameters (read only from version 1 on, always written).
    // A failed read leaves the record as it was.
    bool Serialize(plat::Archive& ar, int version);
};
#pragma pack(pop)
static_assert(sizeof(FormulaParamInfo) == 168, "FormulaParamInfo is a 168-byte image");

// Evaluation frames keep a 32-bit owner word: a record is named there by a handle, so a word
// left behind after the record is gone finds nothing.
uint32_t RegisterOwnerRecord(FormulaParamInfo* record);
FormulaParamInfo* OwnerRecordOf(uint32_t owner);
void ReleaseOwnerRecord(uint32_t owner);

} // namespace formula
