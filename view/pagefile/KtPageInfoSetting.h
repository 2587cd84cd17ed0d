// The page attributes file SelfDir/页面设置.cfg: one section per user page, read, written,
// renamed and deleted with the page's file.
#pragma once

#include "formula/data/ExchangeRecords.h"
#include "host/pagefile/PageAttributeFile.h"

#include <memory>
#include <string>
#include <vector>

struct CodeInfo;
struct PageInfo;

// Groups 1 to 20 hold the program's own pages, which can't be deleted.
inline constexpr int kFirstProtectedPageGroup = 1;
inline constexpr int kLastProtectedPageGroup = 20;

using formula::PageHotKeyItem;

class CKtPageInfoSetting : public CPageAttributeFile {
public:
    using CPageAttributeFile::CPageAttributeFile;

    // 1 a user page, -1 a system page, 0 otherwise (nothing is ever deleted by reading).
    int ReadPageInfo(const std::string& name, PageInfo* info);
    // 1 when written; a page marked "不可覆盖" only with force.
    int SavePageInfo(const PageInfo* info, bool force);
    // Deletes the page file and the section; 0 for protected groups and missing page files.
    int DeletePageInfo(const PageInfo* info);
    int DeletePage(const std::string& name);
    // Moves the page file and the section; 1 on success.
    int RenamePage(const std::string& oldName, const std::string& newName);
    // -1 a system page name, 1 a section of that name, 0 free.
    int IsPageNameUsed(const PageInfo* info);
    // Keys of split-unit numbers in the page's section (the current frame's page without one).
    int WritePageKey(const std::string& key, const std::string& value, const PageInfo* info);
    int ReadPageKeyList(const std::string& key, std::vector<std::string>* parts, const PageInfo* info);
    // The first page of the searched group that suits the instrument; 1 when found.
    int FindPageForStock(const CodeInfo& code, PageInfo* found, const PageInfo* reference);
    // Hands the pages' "快键" to the keyboard lookup; 0 when the file is missing or empty.
    int RegisterPageHotKeys(const PageInfo* info);
};

CKtPageInfoSetting& GetPageInfoSetting();
// 1 when sent to the formula library's keyboard lookup (flag 0 registers, 1 removes).
int SendPageHotKey(PageHotKeyItem* item, int flag);
// The page that opens when no name is given.
std::string GetDefaultPageName();
// 1 when no child frame shows the page.
int IsPageClosed(const std::string& name);
