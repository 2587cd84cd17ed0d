#include "controls/ControlColors.h"

#include <cstring>
#include <mutex>

namespace {

std::mutex g_lock;
ControlColorTable g_table;
const void* g_currentSet = nullptr;

}  // namespace

void SetControlColor(int kind, const void* record)
{
    if (!record)
        return;
    std::lock_guard lock(g_lock);
    if (kind == kControlColorSetKind) {
        g_currentSet = record;
        return;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(record);
    for (std::size_t i = 0; i < g_table.header.size(); ++i)
        g_table.header[i] = std::uint32_t(bytes[4 * i]) | (std::uint32_t(bytes[4 * i + 1]) << 8) |
                            (std::uint32_t(bytes[4 * i + 2]) << 16) | (std::uint32_t(bytes[4 * i + 3]) << 24);
    const std::uint8_t* entries = bytes + 4 * g_table.header.size();
    for (std::size_t i = 0; i < g_table.entries.size(); ++i)
        std::memcpy(g_table.entries[i].data(), entries + i * kControlColorEntrySize, kControlColorEntrySize);
    ++g_table.generation;
}

const void* CurrentControlColorSet()
{
    std::lock_guard lock(g_lock);
    return g_currentSet;
}

ControlColorTable ControlColors()
{
    std::lock_guard lock(g_lock);
    return g_table;
}
