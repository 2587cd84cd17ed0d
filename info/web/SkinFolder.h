// The current skin: its folder Skins/<name>/ beside the program and its settings file.
#pragma once

#include <string>

// The skin a start takes when the profile names none.
inline constexpr const char* kDefaultSkinName = "3.14经典皮肤";

// The folder of the program file with a trailing "/" (computed once).
std::string GetModuleFolder();
// Creates the folder when it does not exist: with `whole` every missing level of the folder
// part of path, else only path itself. 0 when a missing level could not be made, else 1.
int MakeFolders(const std::string& path, bool whole);
// "<module folder>Skins/<name>/" ("<module folder>Skins/" without a name), created with every
// level when missing. A name that is no single file name gives the default skin's folder.
std::string GetSkinFolder(const std::string& name);
// Remembers the skin's name, folder and settings file (folder + name + ".ini") for the run and
// makes the folder; returns the folder.
std::string SetCurrentSkin(const std::string& name);
// Empty until a skin is set.
std::string GetSkinName();
std::string GetCurrentSkinFolder();
std::string GetSkinSettingsFile();
