// The current skin: its folder Skins/<name>/ under the program folder and its settings file.
#pragma once

#include <string>

// The skin every start takes when none is chosen (or the chosen name is no file name).
inline constexpr const char* kDefaultSkinName = "3.14经典皮肤";

// Makes Skins/<name>/ the skin folder and <name>.ini in it the skin's settings file; a name
// that is no single file name selects the default skin. Returns the name selected.
std::string SelectSkin(const std::string& name);
std::string GetSkinName();
// Empty until a skin is selected.
std::string GetSkinFolder();
std::string GetSkinSettingsFile();
