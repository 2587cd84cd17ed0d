#include "info/news/ScrollNewsSettings.h"

#include "common/AppServices.h"
#include "common/blocks/BlockFiles.h"
#include "controls/lists/GfxListCtrl.h"
#include "platform/base/BinaryRecord.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kFontAt = 36;
constexpr std::size_t kBlockAt = 106;
constexpr std::size_t kColumnsAt = 154;
constexpr std::uint32_t kDefaultColumns[] = {10047, 10049, 10050, 10057, 10052, 10051, 10048};
constexpr int kForcedStep = 3;

static_assert(kFontAt + kGfxLogFontBytes == 96);
static_assert(kColumnsAt + ScrollNewsSettings::kColumnBytes == kScrollNewsSettingsSize);

} // namespace

plat::LogFont ScrollNewsSettings::DefaultFont()
{
    plat::LogFont lf;
    lf.height = -14;
    lf.weight = 400;
    lf.charSet = 1;
    lf.faceName = "宋体";
    return lf;
}

std::array<std::uint8_t, kScrollNewsSettingsSize> ScrollNewsSettings::Encode() const
{
    plat::RecordWriter w(kScrollNewsSettingsSize);
    for (std::int32_t v : {colour, windowBack, stripBack, textColour, dragScroll, step, interval, gap, reserved})
        w.i32(v);
    const std::vector<std::uint8_t> lf = WriteGfxLogFont(font);
    w.bytes(lf.data(), lf.size());
    w.i32(oneClick);
    w.u16(mode);
    w.i32(direction);
    // The name keeps a terminating zero inside its field.
    w.gbkText(block, kBlockBytes - 1);
    w.u8(0);
    for (int v : {floatRect.left, floatRect.top, floatRect.right, floatRect.bottom}) w.i32(v);
    w.gbkText(columns, kColumnBytes - 1);
    w.u8(0);
    std::array<std::uint8_t, kScrollNewsSettingsSize> out{};
    std::memcpy(out.data(), w.data().data(), std::min(out.size(), w.size()));
    return out;
}

bool ScrollNewsSettings::Decode(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() != kScrollNewsSettingsSize) return false;
    ScrollNewsSettings s;
    plat::RecordReader r(bytes.data(), bytes.size());
    for (std::int32_t* v : {&s.colour, &s.windowBack, &s.stripBack, &s.textColour, &s.dragScroll, &s.step,
                            &s.interval, &s.gap, &s.reserved})
        r.i32(*v);
    std::vector<std::uint8_t> lf;
    r.bytes(lf, kGfxLogFontBytes);
    if (!ReadGfxLogFont(lf, s.font)) return false;
    r.i32(s.oneClick);
    r.u16(s.mode);
    r.i32(s.direction);
    r.gbkText(s.block, kBlockBytes);
    r.i32(s.floatRect.left);
    r.i32(s.floatRect.top);
    r.i32(s.floatRect.right);
    r.i32(s.floatRect.bottom);
    r.gbkText(s.columns, kColumnBytes);
    if (!r.ok()) return false;
    *this = std::move(s);
    return true;
}

std::vector<std::uint32_t> ParseTickerColumns(const std::string& text)
{
    std::string list = text;
    if (list.empty()) {
        for (std::uint32_t id : kDefaultColumns) list += std::to_string(id) + ";";
        list.pop_back();  // the defaults are written without the last ";"
    }
    std::vector<std::uint32_t> out;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t cut = list.find(';', start);
        const std::string part = list.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
        // Empty parts (the trailing ";") are no column.
        if (!part.empty()) out.push_back(std::uint32_t(std::atoi(part.c_str())));
        if (cut == std::string::npos) break;
        start = cut + 1;
    }
    return out;
}

std::array<std::uint8_t, ScrollNewsSettings::kColumnBytes>
EncodeTickerColumns(const std::vector<std::uint32_t>& columns)
{
    std::array<std::uint8_t, ScrollNewsSettings::kColumnBytes> field{};
    const std::size_t n = std::min(columns.size(), ScrollNewsSettings::kMaxColumns);
    for (std::size_t i = 0; i < n; ++i) {
        char slot[16];
        const int len = std::snprintf(slot, sizeof slot, "%u;", unsigned(columns[i]));
        std::memcpy(field.data() + ScrollNewsSettings::kColumnSlot * i, slot,
                    std::min<std::size_t>(std::size_t(std::max(len, 0)), ScrollNewsSettings::kColumnSlot));
    }
    return field;
}

std::string TickerColumnText(const std::vector<std::uint32_t>& columns)
{
    const auto field = EncodeTickerColumns(columns);
    const char* p = reinterpret_cast<const char*>(field.data());
    return std::string(p, strnlen(p, field.size()));
}

ScrollNewsSettings LoadScrollNewsSettings()
{
    ScrollNewsSettings s;
    if (AppServices* app = GetAppServices()) s.Decode(app->GetProfileBinary(kScrollNewsSection, kScrollNewsEntry));
    s.step = kForcedStep;
    if (!IsUsableBlockName(s.block)) s.block = ScrollNewsSettings().block;
    return s;
}

bool SaveScrollNewsSettings(const ScrollNewsSettings& settings, const std::vector<std::uint32_t>& columns)
{
    AppServices* app = GetAppServices();
    if (!app) return false;
    ScrollNewsSettings s = settings;
    s.columns = TickerColumnText(columns);
    const auto bytes = s.Encode();
    return app->WriteProfileBinary(kScrollNewsSection, kScrollNewsEntry, bytes.data(), bytes.size());
}
