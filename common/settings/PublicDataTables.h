// Rows of the factory tables of the settings object (colours, fonts, options).
#pragma once

#include <cstdint>

namespace settings_tables {

enum Listed : uint8_t {
    kNone,   // member only
    kYes,    // colour list, scheme list, factory copy
    kLogin,  // colour list and factory copy; scheme list only with [登录设置] Login
};

struct ColorRow {
    int16_t id;
    const char* key;
    uint8_t red, green, blue;
    int systemColour;  // -1, or the index into the system colour table
    int32_t penStyle;
    int32_t penWidth;
    Listed listed;
};

struct FontRow {
    int16_t id;
    const char* key;
    const char* face;
    int height;
    bool bold;
    bool listed;
};

struct OptionRow {
    int16_t id;
    const char* name;
    uint8_t kind;
    uint32_t key;
    const char* defaultText;
};

inline constexpr int kColorRowCount = 166;
inline constexpr int kFontRowCount = 46;
inline constexpr int kOptionRowCount = 57;
// "指标线1" .. "指标线23" are heap entries, not members.
inline constexpr int kFirstIndicatorLineId = 97;
inline constexpr int kLastIndicatorLineId = 119;

extern const ColorRow kColorRows[kColorRowCount];
extern const FontRow kFontRows[kFontRowCount];
extern const OptionRow kOptionRows[kOptionRowCount];

} // namespace settings_tables
