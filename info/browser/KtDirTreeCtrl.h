// The folder tree of the favourites and history side dialog: folders listed on demand, shortcut
// files beside them when asked, the root "/" alone as the drive view, and the visited pages.
#pragma once

#include "platform/controls/TreeView.h"

#include <memory>
#include <string>
#include <vector>

// One visited address; the times are local yyyymmddhhmmss numbers (0 when unknown).
struct OstHistoryUrl {
    std::string url;
    std::string title;
    double lastVisited = 0;
    double lastUpdated = 0;
    double expires = 0;
};

// A string array sorted by neighbour swaps ignoring letter case.
class CSortStringArray : public std::vector<std::string> {
public:
    void Sort();
};

class CKtDirTreeCtrl : public plat::TreeView {
public:
    static constexpr int kModeFilling = -1;
    static constexpr int kModeFavorites = 0;
    static constexpr int kModeHistory = 1;

    CKtDirTreeCtrl();
    ~CKtDirTreeCtrl() override;

    // The root's contents (an empty root: the file system's root alone); false on failure.
    bool DisplayTree(const std::string& root, bool withFiles);
    void DisplayPath(plat::TreeItem parent, const std::string& folder);
    plat::TreeItem AddItem(plat::TreeItem parent, const std::string& path, bool isFolder);
    bool HasSubEntries(const std::string& folder) const;
    // The item's path under the root; a file item's ends in ".url".
    std::string GetFullPath(plat::TreeItem item) const;
    // Expands the items along the path (it must exist and begin with a top item's text).
    bool SetSelPath(const std::string& path);
    // The visited pages, newest update first, by title or else by address.
    bool LoadHistory();
    // The children of an expanded item are listed again.
    void OnItemExpanded(plat::TreeItem item);
    const OstHistoryUrl* HistoryOf(plat::TreeItem item) const;
    const std::vector<std::unique_ptr<OstHistoryUrl>>& History() const { return m_history; }

    std::string m_strError;
    int m_withFiles = 0;
    std::string m_strRoot;
    int m_mode = kModeFavorites;

private:
    std::vector<std::unique_ptr<OstHistoryUrl>> m_history;
};
