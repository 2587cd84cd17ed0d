// libFuzzer target: the ini reader and writer. The input is a file and one write (section, key
// and value, parted by NUL bytes). Every reader runs on the file; a write that succeeds reads
// back and changes no other key, and a refused one leaves the file's bytes as they were.
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"

#include "FuzzSupport.h"

#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace profile = plat::profile;

namespace {

std::vector<std::string> parts(std::string_view in, std::size_t count)
{
    std::vector<std::string> out;
    while (out.size() + 1 < count) {
        const std::size_t nul = in.find('\0');
        if (nul == std::string_view::npos)
            break;
        out.emplace_back(in.substr(0, nul));
        in.remove_prefix(nul + 1);
    }
    out.emplace_back(in);
    out.resize(count);
    return out;
}

// What readString gives for a value as written: white space trimmed, one pair of quotes taken off.
std::string asRead(std::string_view v)
{
    v = plat::trimWhite(v);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

using Snapshot = std::map<std::pair<std::string, std::string>, std::string>;

// Every key a reader can reach: the first section of each name, the first key of each name.
Snapshot snapshot(const std::string& file)
{
    Snapshot all;
    for (const std::string& section : profile::sectionNames(file)) {
        for (const std::string& key : profile::keyNames(section, file)) {
            const auto id = std::make_pair(plat::toLowerAscii(section), plat::toLowerAscii(key));
            if (!all.count(id))
                all[id] = profile::readString(section, key, "\x01missing", file);
        }
    }
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string file = fuzz::workDir() + "fuzz.ini";
    const std::vector<std::string> in = parts(fuzz::bytesOf(data, size), 4);
    const std::string& text = in[0];
    const std::string& section = in[1];
    const std::string& key = in[2];
    const std::string& value = in[3];
    fuzz::put(file, text);

    const Snapshot before = snapshot(file);
    profile::readSection(section, file);
    profile::sectionEntries(section, file, false);
    profile::readInt(section, key, 7, file);
    profile::readString(section, key, "", file, 5);
    profile::hasKey(section, key, file);

    std::string bytesBefore;
    plat::readFile(file, bytesBefore);
    const bool wrote = profile::writeString(section, key, value, file);
    std::string bytesAfter;
    plat::readFile(file, bytesAfter);
    if (!wrote) {
        if (bytesAfter != bytesBefore)
            std::abort(); // a refused write changed the file
        return 0;
    }
    if (profile::readString(section, key, "\x01missing", file) != asRead(value))
        std::abort(); // the value written does not read back
    const Snapshot after = snapshot(file);
    const auto target = std::make_pair(plat::toLowerAscii(plat::trimWhite(section)),
                                       plat::toLowerAscii(plat::trimWhite(key)));
    for (const auto& [id, v] : before) {
        if (id == target)
            continue;
        auto it = after.find(id);
        if (it == after.end() || it->second != v)
            std::abort(); // the write changed another key
    }
    // Deleting the key again touches nothing else either.
    if (profile::deleteKey(section, key, file)) {
        const Snapshot gone = snapshot(file);
        for (const auto& [id, v] : before) {
            if (id == target)
                continue;
            auto it = gone.find(id);
            if (it == gone.end() || it->second != v)
                std::abort();
        }
    }
    return 0;
}
