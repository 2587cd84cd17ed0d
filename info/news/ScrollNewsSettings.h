// The news ticker's one settings record (316 bytes in the profile), its column list and the
// record's reading and writing.
#pragma once

#include "platform/paint/Font.h"
#include "platform/paint/Geometry.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::size_t kScrollNewsSettingsSize = 316;
inline constexpr const char* kScrollNewsSection = "OstDynNews";
inline constexpr const char* kScrollNewsEntry = "OstDynNews";

// Mode flags.
inline constexpr std::uint16_t kTickerMultiLine = 0x0001;
inline constexpr std::uint16_t kTickerSingleLine = 0x0002;
inline constexpr std::uint16_t kTickerNews = 0x0100;
inline constexpr std::uint16_t kTickerQuotes = 0x0200;
inline constexpr std::uint16_t kTickerReserved = 0x0400;
inline constexpr std::uint16_t kTickerNotices = 0x0800;
inline constexpr std::uint16_t kTickerFloating = 0x4000;
// Scroll directions.
inline constexpr std::int32_t kTickerForward = 2;
inline constexpr std::int32_t kTickerBackward = 3;

struct ScrollNewsSettings {
    static constexpr std::size_t kBlockBytes = 32;
    static constexpr std::size_t kColumnBytes = 162;
    static constexpr std::size_t kColumnSlot = 6;
    // Every slot but the last, so the text keeps its terminating zero.
    static constexpr std::size_t kMaxColumns = kColumnBytes / kColumnSlot - 1;

    std::int32_t colour = 0x00FF00;  // kept, not used by the ticker
    std::int32_t windowBack = 0xDDDDDD;
    std::int32_t stripBack = 0x000000;
    std::int32_t textColour = 0xFFFFFF;
    std::int32_t dragScroll = 1;
    std::int32_t step = 3;
    std::int32_t interval = 80;  // ms; 0 = still
    std::int32_t gap = 5;
    std::int32_t reserved = 10;
    plat::LogFont font = DefaultFont();
    std::int32_t oneClick = 1;
    std::uint16_t mode = 0x0902;
    std::int32_t direction = kTickerForward;
    std::string block = "自选板块";  // UTF-8
    plat::Rect floatRect;            // screen; empty = not placed yet
    std::string columns;             // the column text as stored ("10047;10049;...")

    static plat::LogFont DefaultFont();

    bool IsMultiLine() const { return (mode & kTickerMultiLine) != 0; }
    bool IsFloating() const { return (mode & kTickerFloating) != 0; }

    // The 316 bytes, field by field.
    std::array<std::uint8_t, kScrollNewsSettingsSize> Encode() const;
    // False (and the record untouched) unless there are exactly 316 bytes.
    bool Decode(const std::vector<std::uint8_t>& bytes);
};

// The column text split at ";" and read as numbers; an empty text gives the seven defaults.
std::vector<std::uint32_t> ParseTickerColumns(const std::string& text);
// The 162-byte column field: column i as "%i;" in the slot at 6 * i.
std::array<std::uint8_t, ScrollNewsSettings::kColumnBytes> EncodeTickerColumns(const std::vector<std::uint32_t>& columns);
// The same field read back as text, up to its first zero.
std::string TickerColumnText(const std::vector<std::uint32_t>& columns);

// The profile's record (defaults when it is missing or of another length); the step is always 3
// and a block name that is no usable file name gives the default block.
ScrollNewsSettings LoadScrollNewsSettings();
bool SaveScrollNewsSettings(const ScrollNewsSettings& settings, const std::vector<std::uint32_t>& columns);
