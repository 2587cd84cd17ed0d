#include "controls/ModuleStamp.h"

#include "platform/base/Path.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <functional>
#include <string_view>

namespace {

// The marker is kept scrambled; a volatile key keeps the compiler from folding it back.
constexpr unsigned char kKey = 0x5A;
volatile unsigned char g_key = kKey;

constexpr std::array<unsigned char, kStampMarkerLength> Scramble(const char (&text)[kStampMarkerLength + 1])
{
    std::array<unsigned char, kStampMarkerLength> out{};
    for (std::size_t i = 0; i < kStampMarkerLength; ++i)
        out[i] = static_cast<unsigned char>(text[i]) ^ kKey;
    return out;
}

constexpr std::array<unsigned char, kStampMarkerLength> kScrambledMarker = Scramble(ORVEX_STAMP_MARKER);

// Modules beyond this size are not read whole.
constexpr std::uint64_t kMaxModuleBytes = 1ull << 30;
constexpr std::string_view kElfMagic = "\x7F" "ELF";

// The zero-terminated text at pos (to the end of the data without a zero), cut to max bytes
// without splitting a UTF-8 character; pos moves past its zero.
std::string TakeString(std::string_view data, std::size_t& pos, std::size_t max)
{
    if (pos >= data.size())
        return {};
    const std::size_t end = std::min(data.find('\0', pos), data.size());
    std::string_view s = data.substr(pos, end - pos);
    pos = end + 1;
    if (s.size() > max) {
        std::size_t cut = max;
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80)
            --cut;
        s = s.substr(0, cut);
    }
    return std::string(s);
}

bool EndsWithNoCase(std::string_view s, std::string_view tail)
{
    if (s.size() < tail.size())
        return false;
    return std::equal(tail.begin(), tail.end(), s.end() - tail.size(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

bool IsSharedLibraryName(std::string_view name)
{
    return EndsWithNoCase(name, ".so") || name.find(".so.") != std::string_view::npos;
}

} // namespace

std::string ModuleStampMarker()
{
    std::string marker(kStampMarkerLength, '\0');
    const unsigned char key = g_key;
    for (std::size_t i = 0; i < kStampMarkerLength; ++i)
        marker[i] = static_cast<char>(kScrambledMarker[i] ^ key);
    return marker;
}

bool ReadModuleStamp(const std::string& path, ModuleStampInfo& stamp)
{
    std::string data;
    if (!plat::readFile(path, data, kMaxModuleBytes) || data.empty())
        return false;
    const std::string_view bytes(data);
    if (bytes.substr(0, kElfMagic.size()) != kElfMagic)
        return false;
    const std::string marker = ModuleStampMarker();
    const auto found = std::search(bytes.begin(), bytes.end(),
                                   std::boyer_moore_horspool_searcher(marker.begin(), marker.end()));
    if (found == bytes.end())
        return false;
    std::size_t pos = std::size_t(found - bytes.begin()) + marker.size();
    if (pos < bytes.size() && bytes[pos] == '\0')
        ++pos;
    stamp.description = TakeString(bytes, pos, kStampDescriptionMax);
    stamp.version = TakeString(bytes, pos, kStampVersionMax);
    return true;
}

bool ScanModuleVersions(const std::string& pattern, std::vector<ModuleVersionEntry>& list)
{
    const std::size_t slash = pattern.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : pattern.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    // The original's program and library patterns: here programs have no extension.
    const bool programs = EndsWithNoCase(name, ".exe");
    if (programs)
        name.resize(name.size() - 4);
    else if (EndsWithNoCase(name, ".dll"))
        name = name.substr(0, name.size() - 4) + ".so";

    bool matched = false;
    for (const plat::DirEntry& entry : plat::listDir(folder.empty() ? "." : folder, name)) {
        const std::string path = folder + entry.name;
        if (programs && (entry.isDir || IsSharedLibraryName(entry.name) || !plat::isExecutableFile(path)))
            continue;
        matched = true;
        ModuleStampInfo stamp;
        if (!ReadModuleStamp(path, stamp))
            continue;
        list.push_back({entry.name, stamp.version});
    }
    return matched;
}
