// Where other programs find the running client: the program path and the main window's
// values in the per-user settings file (the registry of the original), and the published
// main window.
#pragma once

#include "platform/ui/Messages.h"

#include <string>

// The per-user settings file ($XDG_CONFIG_HOME/orvex/UserSettings.ini); a registry key path
// is a section of it.
std::string GetUserSettingsFile();

// The section of company\product\key. With a value name and data: sets the value; a value
// name and no data: deletes the value; no value name: deletes the key's section. TRUE when
// the write succeeded (the callers ignore failures).
bool SetRegValue(const std::string& company, const std::string& product, const std::string& key,
                 const char* valueName, const char* data);

// Writes the window's handle (decimal), the program path and the title under the user's key
// and publishes the window for other programs; TRUE when both were done.
bool RegisterClientWindow(plat::WindowId window, const std::string& title);

// The section of the program's own path ("FileFullPath").
inline constexpr const char* kFilePathCompany = "Quarrow";
inline constexpr const char* kFilePathProduct = "KtHalden";
inline constexpr const char* kFilePathKey = "FilePath";
inline constexpr const char* kFilePathValue = "FileFullPath";
// The section of the running client.
inline constexpr const char* kClientKey = "Client";
