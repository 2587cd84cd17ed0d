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

std::uint32_t ControlColorWord(int entry, int word)
{
    if (entry < 0 || entry >= kControlColorEntries || word < 0 || word >= int(kControlColorEntrySize / 4))
        return 0;
    const ControlColorTable colours = ControlColors();
    const auto& bytes = colours.entries[std::size_t(entry)];
    const std::size_t at = std::size_t(word) * 4;
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
           std::uint32_t(bytes[at + 3]) << 24;
}

bool ControlColorEntrySet(int entry)
{
    if (entry < 0 || entry >= kControlColorEntries)
        return false;
    const ControlColorTable colours = ControlColors();
    for (std::uint8_t b : colours.entries[std::size_t(entry)])
        if (b != 0)
            return true;
    return false;
}
