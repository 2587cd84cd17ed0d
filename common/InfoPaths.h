// The current info provider and the files and folders of its kinds of information.
#pragma once

#include <string>

struct CodeInfo;

inline constexpr const char* kInfoPathFile = "infopath.ini";
inline constexpr const char* kInfoProviderSection = "资讯商配置";
inline constexpr const char* kReportInfoKeyFormat = "%s报表资讯路径";
// The tree definition files of the info-tree bar in the Setting folder, and the folder every
// reload of the tree keeps with its items.
inline constexpr const char* kInfoTreeFile = "InfoTree.ini";
inline constexpr const char* kSelectStockTreeFile = "SelectStockTree.ini";
inline constexpr const char* kMyInfoFolder = "我的资讯";

// The current provider: once set it is kept for the run; else from the profile entry of the
// current quote server, checked against the sections of Setting/infopath.ini. Empty when none.
std::string ReadServerSettings();
// Sets the current provider; with save also into the profile under the current quote server.
void SetInfoProvider(const std::string& name, bool save);
// Forgets the current provider (tests that move the program folder).
void ResetInfoProviderForTests();

// The market name that provider keys use ("上证", "深证", "港股", ...).
std::string GetInfoMarketName(int market);

// The template lower-cased, "$jys" and "$code" replaced for the instrument; unchanged without one.
std::string ExpandInfoPathTemplate(const std::string& pathTemplate, const CodeInfo* code);

// Resolves the list file (path, extension) and folder of one kind of information. Outputs may
// be null. An empty provider stands for the current one; an empty key is the key format filled
// with the instrument's market name. The settings file is a file of Setting/. Provider and key
// become folder names and must each be a single safe name. TRUE on success.
bool GetInfoListPath(const CodeInfo* code, const std::string& keyFormat, std::string* path,
                     std::string* folder, const std::string& provider, const std::string& key,
                     const std::string& settingsFile, std::string* extension,
                     const std::string& baseFolder = std::string());
// As GetInfoListPath for the content file of an item (its file path, null for none); an empty
// settings file name stands for the entry "%s;%s;html".
bool GetInfoContentPath(const CodeInfo* code, const std::string* itemFilePath,
                        const std::string& keyFormat, std::string* path, std::string* folder,
                        const std::string& provider, const std::string& key,
                        const std::string& settingsFile, std::string* extension,
                        const std::string& baseFolder = std::string());

// InfoData/UsrDefInfo/, InfoData/<sub> (Favorites/ when empty) and InfoData/Search/, each made
// with all missing levels; each ends with "/".
std::string GetUserInfoFolder();
std::string GetInfoDataSubDir(const std::string& subFolder);
std::string GetInfoSearchFolder();

// "format;provider;key;file", each empty field written as one blank.
std::string JoinInfoSourceEntry(const std::string& keyFormat, const std::string& provider,
                                const std::string& key, const std::string& settingsFile);
// Splits at ";"; absent fields leave their output as it was, except the settings file, which
// becomes "infopath.ini" with fewer than four fields; all outputs trimmed of blanks.
void ParseInfoSourceEntry(const std::string& text, std::string& keyFormat, std::string& provider,
                          std::string& key, std::string& settingsFile);
bool IsInfoMenuMarker(const std::string& text);

inline int GetTableExRequestType() { return 0x0E05; }
inline int GetTrendExRequestType() { return 0x0E06; }
inline int GetTechExRequestType() { return 0x0E07; }

// Every occurrence of what replaced by with, taken literally.
std::string ReplaceAllText(std::string text, const std::string& what, const std::string& with);
