// Link values of the info menus ("target;kind;..."): their fields, kind numbers, placeholders
// and their lookup in the info-tree files and the profile's link sections.
#pragma once

#include <string>
#include <vector>

// The application profile of the info menus and its section of order programs.
inline constexpr const char* kInfoProfile = "Brannock.ini";
inline constexpr const char* kInfoOrderSection = "外部委托设置";
// Link kind numbers of the URL kind words.
inline constexpr int kLinkKindUrl = 1;
inline constexpr int kLinkKindBrowser = 2;
inline constexpr int kLinkKindText = 3;
inline constexpr int kLinkKindOrderProgram = 4;
inline constexpr int kLinkKindUrlNoBar = 5;
inline constexpr int kLinkKindUrlClose = 6;

// The fields between ";" (empty ones kept).
std::vector<std::string> SplitLinkFields(const std::string& link);
// "url" 1, "urlie" 2, "txt" 3, "xiadan" 4, "urlnotBar" 5, "urlclose" 6 (any case); other 0.
int ClassifyLinkKind(const std::string& word);
// True for an http or https target.
bool IsWebLinkTarget(const std::string& target);
// The host of an http(s) target, lower-cased (empty for other targets).
std::string LinkTargetHost(const std::string& target);

// What the placeholders of a link target are filled with.
struct LinkFill {
    std::string user;
    std::string password;
    std::string code;
    // Hosts that may receive the password (https only).
    std::vector<std::string> passwordHosts;
};
// First "%%USER" (any case) -> user; first "%%PASSWORD" (any case) -> the password
// percent-encoded, only in https links to a listed host and never for kind 2, else empty;
// first "%s" -> the code text. Nothing is taken as a format.
std::string ExpandLinkTarget(const std::string& target, int kind, const LinkFill& fill);

// The value of the key named `key` (any case) of the section of Setting/<file>, or with no key
// the index-th key with a non-empty value; the key name goes to title. Empty when none.
std::string FindSectionLink(const std::string& file, int index, std::string* title,
                            const std::string& section, const char* key);
// The same over every section in file order (items numbered over the whole file).
std::string FindTreeItemLink(const std::string& file, int index, std::string* title,
                             std::string* section, const char* key);

// The file a program link names below the program folder (a relative path, or an absolute one
// inside it); empty when it lies outside or does not exist as a regular file.
std::string ResolveProgramLink(const std::string& link);
