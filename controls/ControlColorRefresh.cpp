#include "controls/ControlColorRefresh.h"

// The formula library carries its own copy of this file without the program's colour settings:
// its lists keep the default background and nothing is handed on.
#ifndef ORVEX_COMM_LIBRARY
#include "common/bindings/ApiCompile.h"
#include "common/settings/PublicData.h"
#endif

#include <atomic>
#include <mutex>

namespace {

constexpr const char* kCcrListBackground = "列表控件背景";
constexpr plat::Color kCcrListBackgroundDefault = 0xFFFFFF;
constexpr std::size_t kCcrHeaderBytes = 8;
constexpr std::size_t kCcrBrushBytes = 8;

static_assert(3 * 4 + kCcrBrushBytes == kControlColorEntrySize, "a pair is one 20-byte table entry");

std::atomic<plat::Color> g_listBackground{kCcrListBackgroundDefault};
std::mutex g_pairsLock;
std::array<ControlColorPair, kControlColorEntries> g_pairs;

void putLe32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

} // namespace

void PushControlColors(int code)
{
#ifndef ORVEX_COMM_LIBRARY
    CPublicData* pd = GetPublicData();
    const ColorProperty* list = pd ? pd->FindColorEntry(kCcrListBackground) : nullptr;
    g_listBackground = list ? list->crColor : kCcrListBackgroundDefault;
    {
        std::lock_guard hold(g_pairsLock);
        for (std::size_t i = 0; i < g_pairs.size(); ++i) {
            ControlColorPair& pair = g_pairs[i];
            if (const ColorProperty* first = pd ? pd->FindColorEntry(kControlColorNames[i][0]) : nullptr)
                pair.first = first->crColor;
            if (const ColorProperty* second = pd ? pd->FindColorEntry(kControlColorNames[i][1]) : nullptr)
                pair.second = second->crColor;
            pair.brush = plat::Brush(pair.first);
        }
    }
    if (CApiCompile* api = ApiCompileInstance(); api && api->IsLoaded()) {
        std::vector<std::uint8_t> record = ControlColorRecord();
        api->SetControlColor(code, record.data());
    }
#else
    (void)code;
    g_listBackground = kCcrListBackgroundDefault;
#endif
}

void UpdateControlColors() { PushControlColors(0); }

plat::Color GetListControlBackground() { return g_listBackground; }

const std::array<ControlColorPair, kControlColorEntries>& GetControlColorPairs() { return g_pairs; }

std::vector<std::uint8_t> ControlColorRecord()
{
    std::vector<std::uint8_t> out(kCcrHeaderBytes, 0);
    std::lock_guard hold(g_pairsLock);
    for (const ControlColorPair& pair : g_pairs) {
        putLe32(out, pair.first);
        putLe32(out, pair.second);
        putLe32(out, std::uint32_t(pair.flag));
        out.insert(out.end(), kCcrBrushBytes, 0);
    }
    return out;
}
