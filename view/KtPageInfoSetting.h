// The page attributes: one section per page name in Setting/页面设置.cfg, with the page's
// attributes as its keys.
#pragma once

#include <string>
#include <utility>
#include <vector>

// The attributes of one page as the page framework keeps them.
struct PageRecord {
    std::string strName;
    std::vector<std::pair<std::string, std::string>> attributes;
};

class CKtPageInfoSetting {
public:
    std::string GetFileName() const;
    // False when the page has no section.
    bool ReadPageInfo(const std::string& name, PageRecord& record) const;
    // Writes the record's attributes as its page's section in one rewrite; nonzero on success.
    int SavePageInfo(const PageRecord& record, int flag = 0);
    // The old page's section under the new name (refused for a new name that is no plain file
    // name, or that another page has); nonzero on success.
    int RenamePage(const std::string& oldName, const std::string& newName);
};

CKtPageInfoSetting& GetPageInfoSetting();
