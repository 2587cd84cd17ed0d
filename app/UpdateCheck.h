// The update check's two file lists (the installed one the updater writes, the published one
// downloaded at start-up), how they are read and when they call for the updater.
#pragma once

#include "common/ProgramCopies.h"
#include "common/ProgramFiles.h"
#include "common/UpdateLists.h"
#include "platform/system/Process.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The installed version's string resource.
inline constexpr std::uint32_t IDS_INSTALLED_VERSION = 136;
inline constexpr const char* kInstalledVersionText = "8.00.03.20";
inline constexpr const char* kVersionPlaceholder = "#LocVersion#";
// The updater beside the program; it is given the program's file name, kMainProgramFileName.
inline constexpr const char* kUpdaterFileName = "upvane";
// The published list is small; a longer answer or a stalled server is not waited for.
inline constexpr std::uint64_t kUpdateListMaxBytes = 1024 * 1024;
inline constexpr int kUpdateListTimeoutMs = 30000;

// Setting/LocalTable.ini and Setting/UpdateConfig.ini under the program folder.
std::string GetLocalUpdateListPath();
std::string GetServerUpdateListPath();

// The address of the published list: VerURL with the installed version in place of the
// placeholder; empty when there is none or it is not an http(s) address.
std::string BuildUpdateListUrl(const std::string& verUrl, const std::string& version);
