// The upgrade check: the published version list against the installed files, and the version
// file that lists the installed modules for the people who publish updates.
#pragma once

#include "host/CommandIds.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {
class Window;
}

// One file's version entry.
struct OstFileVersion {
    std::string strName;
    std::string strVersion;  // at most kFileVersionMax characters
};

inline constexpr std::size_t kFileVersionMax = 15;
// The check's mode bit for a check the user asked for (it may show message boxes).
inline constexpr int kUpgradeInteractive = 0x4000;
inline constexpr int kUpgradeAutomatic = 1;
inline constexpr int kUpgradeFromMenu = 0x4001;
// The strings of the version file: its comment block and the update server's base address.
inline constexpr std::uint32_t IDS_VERSION_FILE_COMMENT = 30667;
inline constexpr std::uint32_t IDS_UPDATE_BASE_URL = 30662;

// The profile section of the update settings (the server's address, the installer's name).
inline constexpr const char* kUpgradeSettingSection = "自动升级";
inline constexpr const char* kClientVersionFile = "clientversion.ini";
inline constexpr const char* kVersionFileName = "HqVersion.dat";
inline constexpr const char* kDefaultDataFileVersion = "4.00.00.00";

// True when the published version calls for an update of the installed one: versions with a
// different number of parts always do; otherwise the first part that differs, as numbers.
bool IsVersionUpdateDue(const std::string& installed, const std::string& published);

// The installed modules of the program folder (programs, then libraries) with the version
// text of their stamps from its fourth character on.
std::vector<OstFileVersion> CollectInstalledModules();

// The installed version of a listed data file: its own copy under Setting/, the profile, or
// 4.00.00.00.
std::string GetDataFileVersion(const std::string& name);

// The names of Setting/clientversion.ini's "version" section that call for an update; false
// when the list can't be read.
bool CollectUpgradeList(std::vector<std::string>& updates);

// The whole check (mode as the commands give it): shows its boxes over owner in interactive
// mode, starts the update worker when something is due. The number of files due, -1 when the
// list can't be read.
int RunUpgradeCheck(int mode, plat::Window* owner);
// How many times the check started the update worker (what the tests see).
int GetUpgradeWorkerStarts();

// The update server's base address: the setting, else string 30662, up to its last "/".
std::string GetUpdateBaseUrl();
// The version file's text: the comment block, then the "version", "HTTP" and "TCP" entries.
std::string BuildVersionFileText(const std::vector<OstFileVersion>& modules, const std::string& versionName);
// Writes Setting/HqVersion.dat whole for the installed modules (collected into list, then
// emptied) and says where; the entries left in the list (0).
int WriteVersionFile(std::vector<OstFileVersion>& list, int flag, plat::Window* owner);
