// What the child frame keeps of the information server's answers: the access rights of the
// information sections and items, and the two maps of information items by name.
#pragma once

#include <map>
#include <string>

// The access flag of a section; 1 when the rights data do not list it.
int IsInfoSectionAllowed(const std::string& section);
// 1 when the section is not listed; otherwise the flag of the item (1 when the item is not).
int IsInfoItemAllowed(const std::string& section, const std::string& key);
// The child frame stores the rights from the server's answer (tests set them directly).
void SetInfoSectionAccess(const std::string& section, int allowed);
void SetInfoItemAccess(const std::string& section, const std::string& key, int allowed);
void ClearInfoRights();

// One information item of the server's lists.
struct InfoItemRecord {
    std::string m_strTip;  // the hover tip: "%d,%d,%s" or a plain text
};

// The two process-wide maps from an item's name to its record (filled by the child frame).
struct InfoItemMapPair {
    std::map<std::string, InfoItemRecord> first;
    std::map<std::string, InfoItemRecord> second;
    bool empty() const { return first.empty() && second.empty(); }
};
InfoItemMapPair& InfoItemMaps();
