// The update check's two file lists (the installed one the updater writes, the published one
// downloaded at start-up), how they are read and when they call for the updater.
#pragma once

#include "platform/system/Process.h"

#include <cstdint>
#include <functional>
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

// The lists' section and the installed version's string resource.
inline constexpr const char* kUpdateListSection = "FileConfig";
inline constexpr std::uint32_t IDS_INSTALLED_VERSION = 136;
inline constexpr const char* kInstalledVersionText = "8.00.03.20";
inline constexpr const char* kVersionPlaceholder = "#LocVersion#";
// The updater beside the program and the program file name it is given.
inline constexpr const char* kUpdaterFileName = "upvane";
inline constexpr const char* kMainProgramFileName = "orvex";
// The published list is small; a longer answer or a stalled server is not waited for.
inline constexpr std::uint64_t kUpdateListMaxBytes = 1024 * 1024;
inline constexpr int kUpdateListTimeoutMs = 30000;

// Setting/LocalTable.ini and Setting/UpdateConfig.ini under the program folder.
std::string GetLocalUpdateListPath();
std::string GetServerUpdateListPath();

// The entries of the file's [FileConfig] "file1", "file2", ... up to the first empty value;
// values with too few comma-separated fields are skipped.
std::vector<LocalUpdateFileInfo> ReadLocalUpdateList(const std::string& file);
std::vector<ServerUpdateFileInfo> ReadServerUpdateList(const std::string& file);

// True when a server entry is missing from the local list or listed with another version
// (names compared without regard to case).
bool IsUpdateDue(const std::vector<LocalUpdateFileInfo>& local,
                 const std::vector<ServerUpdateFileInfo>& server);

// The address of the published list: VerURL with the installed version in place of the
// placeholder; empty when there is none or it is not an http(s) address.
std::string BuildUpdateListUrl(const std::string& verUrl, const std::string& version);

// The running copies of this program file (this process among them); tests put their own list.
std::vector<plat::ProcessId> FindProgramCopies();
void SetProgramCopiesFinderForTests(std::function<std::vector<plat::ProcessId>()> finder);
// Ends every other copy, then this process (the last step does not return outside tests).
void EndAllProgramCopies();
