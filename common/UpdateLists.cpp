#include "common/UpdateLists.h"

#include "common/settings/IniFile.h"
#include "platform/base/Text.h"

#include <cstdlib>

namespace {

constexpr const char* kUpdateFileKeyPrefix = "file";
// Values are read into buffers of this size, so at most one byte less of a value counts.
constexpr std::size_t kUpdateValueBuffer = 260;

std::string updateKey(int n)
{
    return kUpdateFileKeyPrefix + std::to_string(n);
}

// The fields between commas; empty ones are skipped as the C library's splitter does.
std::vector<std::string> splitUpdateFields(const std::string& value)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start <= value.size()) {
        std::size_t comma = value.find(',', start);
        if (comma == std::string::npos) comma = value.size();
        if (comma > start) fields.push_back(value.substr(start, comma - start));
        start = comma + 1;
    }
    return fields;
}

// Walks "file1", "file2", ... until an empty value, handing the fields of each to take.
template <class Take>
void readUpdateEntries(const std::string& file, Take take)
{
    for (int n = 1;; ++n) {
        const std::string value = ReadUpdateValue(kUpdateListSection, updateKey(n), file);
        if (value.empty()) return;
        take(splitUpdateFields(value));
    }
}

std::int32_t versionOf(const std::string& field)
{
    return static_cast<std::int32_t>(std::atoi(field.c_str()));
}

}  // namespace

std::string ReadUpdateValue(const std::string& section, const std::string& key,
                            const std::string& file)
{
    std::string value = IniReadString(section, key, "", file);
    if (value.size() >= kUpdateValueBuffer) value.resize(kUpdateValueBuffer - 1);
    return value;
}

std::vector<LocalUpdateFileInfo> ReadLocalUpdateList(const std::string& file)
{
    std::vector<LocalUpdateFileInfo> list;
    readUpdateEntries(file, [&](const std::vector<std::string>& fields) {
        if (fields.size() < 2) return;
        list.push_back({fields[0], versionOf(fields[1])});
    });
    return list;
}

std::vector<ServerUpdateFileInfo> ReadServerUpdateList(const std::string& file)
{
    std::vector<ServerUpdateFileInfo> list;
    readUpdateEntries(file, [&](const std::vector<std::string>& fields) {
        if (fields.size() < 3) return;
        list.push_back({fields[0], versionOf(fields[1]), fields[2]});
    });
    return list;
}

bool FindLocalEntry(const ServerUpdateFileInfo& entry,
                    const std::vector<LocalUpdateFileInfo>& local, int* localIndex)
{
    *localIndex = -1;
    for (std::size_t i = 0; i < local.size(); ++i) {
        if (!plat::equalsNoCase(local[i].name, entry.name)) continue;
        // Any other version counts: a withdrawn file must reach the users too. Whether what is
        // fetched may be installed is for the signed manifest's release to say.
        if (local[i].version == entry.version) return false;
        *localIndex = static_cast<int>(i);
        return true;
    }
    return true;
}

std::vector<FinalUpdateFileInfo> BuildFetchList(const std::vector<LocalUpdateFileInfo>& local,
                                                const std::vector<ServerUpdateFileInfo>& server)
{
    std::vector<FinalUpdateFileInfo> fetch;
    int nextNewKey = static_cast<int>(local.size()) + 1;
    for (const ServerUpdateFileInfo& entry : server) {
        int localIndex = -1;
        if (!FindLocalEntry(entry, local, &localIndex)) continue;
        const int keyNumber = localIndex >= 0 ? localIndex + 1 : nextNewKey++;
        fetch.push_back({updateKey(keyNumber), entry.name, entry.version, entry.url});
    }
    return fetch;
}

bool WriteLocalTable(const std::vector<FinalUpdateFileInfo>& fetch, const std::string& file)
{
    bool ok = true;
    for (const FinalUpdateFileInfo& entry : fetch)
        if (!IniWriteString(kUpdateListSection, entry.key,
                            entry.name + "," + std::to_string(entry.version), file))
            ok = false;
    return ok;
}

bool IsUpdateDue(const std::vector<LocalUpdateFileInfo>& local,
                 const std::vector<ServerUpdateFileInfo>& server)
{
    for (const ServerUpdateFileInfo& published : server) {
        int localIndex = -1;
        if (FindLocalEntry(published, local, &localIndex)) return true;
    }
    return false;
}
