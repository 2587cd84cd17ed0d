// The updater's file lists (the installed LocalTable.ini, the published UpdateConfig.ini): how
// they are read, compared into the list of files to fetch, and how the new versions are written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct LocalUpdateFileInfo {
    std::string name;
    std::int32_t version = 0;
};

struct ServerUpdateFileInfo {
    std::string name;
    std::int32_t version = 0;
    std::string url;  // where the updater downloads the file
};

// An entry of the fetch list: the published name, version and URL, and the LocalTable.ini key
// it is recorded under after a successful run.
struct FinalUpdateFileInfo {
    std::string key;
    std::string name;
    std::int32_t version = 0;
    std::string url;
};

// The lists' section, and the two list files under Setting/ of the program folder.
inline constexpr const char* kUpdateListSection = "FileConfig";
inline constexpr const char* kLocalTableName = "Setting\\LocalTable.ini";
inline constexpr const char* kUpdateConfigName = "Setting\\UpdateConfig.ini";

// A value as the update files read theirs: through a 260-byte buffer, so at most 259 bytes.
std::string ReadUpdateValue(const std::string& section, const std::string& key,
                            const std::string& file);

// The entries of the file's [FileConfig] "file1", "file2", ... up to the first empty value;
// values with too few comma-separated fields are skipped. A missing file gives no entries.
std::vector<LocalUpdateFileInfo> ReadLocalUpdateList(const std::string& file);
std::vector<ServerUpdateFileInfo> ReadServerUpdateList(const std::string& file);

// Whether the published entry must be fetched: the first local entry of the same name (case
// ignored) decides; *localIndex is its position, or -1 for a file new to the local list.
bool FindLocalEntry(const ServerUpdateFileInfo& entry,
                    const std::vector<LocalUpdateFileInfo>& local, int* localIndex);

// Every published entry that must be fetched, in published order, with its LocalTable.ini key.
std::vector<FinalUpdateFileInfo> BuildFetchList(const std::vector<LocalUpdateFileInfo>& local,
                                                const std::vector<ServerUpdateFileInfo>& server);

// Writes "name,version" of every fetch-list entry under its key; other keys stay. False when
// a value could not be written.
bool WriteLocalTable(const std::vector<FinalUpdateFileInfo>& fetch, const std::string& file);

// True when any published entry must be fetched.
bool IsUpdateDue(const std::vector<LocalUpdateFileInfo>& local,
                 const std::vector<ServerUpdateFileInfo>& server);
