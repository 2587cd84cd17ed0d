#include "view/pagefile/KtPageInfoSetting.h"

#include "common/AppServices.h"
#include "common/FolderBuilder.h"
#include "common/TextUtils.h"
#include "common/settings/IniFile.h"
#include "common/bindings/ApiCompile.h"
#include "common/bindings/ExpressRequest.h"
#include "common/settings/KtWindowStyleConfig.h"
#include "common/settings/PublicData.h"
#include "common/instruments/CodeInfo.h"
#include "formula/data/ExchangeRecords.h"
#include "host/CommandIds.h"
#include "host/WorkspaceOpening.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/MessageBox.h"
#include "view/PageFrame.h"
#include "view/core/PageInfo.h"
#include "view/core/PageRegistry.h"
#include "view/pagefile/PageRecord.h"

#include <cstdio>

namespace {

constexpr const char* kForbiddenNameMessage = "页面名称不能包含下列任何字符之一:";
constexpr const char* kPageExistsFormat = "页面 [%s] 已经存在,请换个名称。";
constexpr const char* kDefaultPageSection = "页面";
constexpr const char* kDefaultPageKey = "缺省页面";
constexpr const char* kFallbackDefaultPage = "报价";

const PageInfo* currentFramePage(const PageInfo* info)
{
    if (info) return info;
    PageFrame* frame = CurrentPageFrame();
    return frame ? &frame->GetPageRecord() : nullptr;
}

} // namespace

int CKtPageInfoSetting::ReadPageInfo(const std::string& name, PageInfo* info)
{
    if (!info) return 0;
    if (const int viewType = SystemPageViewType(name)) {
        info->m_strName = name;
        info->m_nViewType = viewType;
        info->m_bShowInMainMenu = 0;
        return -1;
    }
    // A name that can't be a file and section name is no page (and reads nothing).
    if (!IsValidPageName(name)) return 0;
    info->m_strName = name;
    info->m_strHotKey = GetString(name, kPageKeyHotKey, "");
    info->m_strDesc = GetString(name, kPageKeyDesc, "");
    info->m_nViewType = GetInt(name, kPageKeyViewType, 0);
    info->m_nMenuId = GetInt(name, kPageKeyMenuId, 0);
    info->m_nMainMenuId = GetInt(name, kPageKeyMainMenuId, 0);
    info->m_nToolBarId = GetInt(name, kPageKeyToolBarId, 0);
    info->m_bShowInMainMenu = GetInt(name, kPageKeyShowInMainMenu, 1);
    info->SetOpenTypes(GetString(name, kPageKeyOpenTypes, ""));
    info->m_strOpenCode = GetString(name, kPageKeyOpenCode, "");
    info->m_bFixedSplit = GetInt(name, kPageKeyFixedSplit, 0);
    info->m_nGroup = GetInt(name, kPageKeyGroup, 0);
    info->m_bNoOverwrite = GetInt(name, kPageKeyNoOverwrite, 0);
    info->m_strTabName = GetString(name, kPageKeyTabName, "");
    info->m_nStyleMask = GetInt(name, kPageKeyStyleMask, 0xFFFF);
    info->m_bAutoScale = GetInt(name, kPageKeyAutoScale, 1);
    info->m_sizeMin.cx = GetInt(name, kPageKeyMinWidth, 600);
    info->m_sizeMin.cy = GetInt(name, kPageKeyMinHeight, 400);
    if (info->m_nViewType == kSplitAnalysisViewType &&
        !plat::fileExists(info->GetPageFilePath(kPageFileExtension)))
        return 0;
    if (info->m_nViewType == 0) return 0;
    return 1;
}

int CKtPageInfoSetting::SavePageInfo(const PageInfo* info, bool force)
{
    if (!info) return 0;
    PageAttributes page;
    page.name = info->m_strName;
    page.hotKey = info->m_strHotKey;
    page.desc = info->m_strDesc;
    page.viewType = info->m_nViewType;
    page.noOverwrite = info->m_bNoOverwrite;
    page.tabName = info->m_strTabName;
    page.fixedSplit = info->m_bFixedSplit;
    return SavePageAttributes(page, force);
}

int CKtPageInfoSetting::DeletePageInfo(const PageInfo* info)
{
    if (!info || info->IsGrouped()) return 0;
    if (!IsValidPageName(info->m_strName)) return 0;
    const std::string path = info->GetPageFilePath(kPageFileExtension);
    if (!plat::fileExists(path)) return 0;
    plat::removeFile(path);  // a failed delete still removes the section
    return plat::profile::deleteSection(info->m_strName, GetFileName()) ? 1 : 0;
}

int CKtPageInfoSetting::DeletePage(const std::string& name)
{
    if (name.empty()) return 0;
    PageInfo info;
    if (!ReadPageInfo(name, &info)) return 0;
    return DeletePageInfo(&info);
}

int CKtPageInfoSetting::RenamePage(const std::string& oldName, const std::string& newName)
{
    if (newName.empty() || plat::equalsNoCase(oldName, newName)) return 0;
    if (!IsValidPageName(newName)) {
        plat::messageBox(static_cast<plat::Window*>(nullptr),
                         std::string(kForbiddenNameMessage) + "\n" + kForbiddenPageNameChars);
        return 0;
    }
    PageInfo oldInfo;
    if (!ReadPageInfo(oldName, &oldInfo)) return 0;
    PageInfo probe;
    if (ReadPageInfo(newName, &probe)) {
        char text[512];
        std::snprintf(text, sizeof text, kPageExistsFormat, newName.c_str());
        plat::messageBox(static_cast<plat::Window*>(nullptr), text);
        return 0;
    }
    PageInfo newInfo = oldInfo;
    newInfo.m_strName = newName;
    const std::string oldPath = oldInfo.GetPageFilePath(kPageFileExtension);
    if (!plat::renameFile(oldPath, newInfo.GetPageFilePath(kPageFileExtension))) return 0;
    SavePageInfo(&newInfo, true);
    DeletePageInfo(&oldInfo);
    // The old page file is gone, so the old section is removed here: left behind it would
    // still read as a page for view types other than the split page.
    plat::profile::deleteSection(oldName, GetFileName());
    return 1;
}

int CKtPageInfoSetting::IsPageNameUsed(const PageInfo* info)
{
    if (!info) return 0;
    if (IsSystemPageName(info->m_strName, nullptr)) return -1;
    for (const std::string& section : plat::profile::sectionNames(GetFileName()))
        if (plat::equalsNoCase(section, info->m_strName)) return 1;
    return 0;
}

int CKtPageInfoSetting::WritePageKey(const std::string& key, const std::string& value,
                                     const PageInfo* info)
{
    const PageInfo* page = currentFramePage(info);
    if (!page || !IsValidPageName(page->m_strName)) return 0;
    return WriteString(page->m_strName, key, value) ? 1 : 0;
}

int CKtPageInfoSetting::ReadPageKeyList(const std::string& key, std::vector<std::string>* parts,
                                        const PageInfo* info)
{
    const PageInfo* page = currentFramePage(info);
    if (!page || !parts) return 0;
    parts->clear();
    const std::string value = GetString(page->m_strName, key, "");
    if (value.empty()) return 0;
    return SplitStringToArray(value, ",", *parts);
}

int CKtPageInfoSetting::FindPageForStock(const CodeInfo& code, PageInfo* found,
                                         const PageInfo* reference)
{
    if (!found) return 0;
    int group = reference ? reference->m_nGroup : 1;
    if (group < 1 || group == 2) group = 1;
    const std::string codeText = code.codeText();
    for (const std::string& section : plat::profile::sectionNames(GetFileName())) {
        if (!ReadPageInfo(section, found)) continue;
        if (found->m_nGroup != group) continue;
        if (!GetPublicData()->TestStyleFlag(found->m_nStyleMask)) continue;
        const bool byCode = !codeText.empty() && found->m_strOpenCode.find(codeText) != std::string::npos;
        if (byCode || found->MatchesMarket(code.market)) return 1;
    }
    return 0;
}

int CKtPageInfoSetting::RegisterPageHotKeys(const PageInfo* info)
{
    PageHotKeyItem item;
    if (info) {
        item.m_strKey = info->m_strHotKey;
        item.m_strPage = info->m_strName;
        SendPageHotKey(&item, 0);
        return 1;
    }
    const std::vector<std::string> sections = plat::profile::sectionNames(GetFileName());
    if (sections.empty()) return 0;
    for (const std::string& section : sections) {
        PageInfo page;
        if (ReadPageInfo(section, &page) != 1) continue;
        item.m_strKey = page.m_strHotKey;
        item.m_strPage = page.m_strName;
        SendPageHotKey(&item, 0);
    }
    return 1;
}

CKtPageInfoSetting& GetPageInfoSetting()
{
    static CKtPageInfoSetting setting;
    return setting;
}

int SendPageHotKey(PageHotKeyItem* item, int flag)
{
    if (!item || item->m_strKey.empty()) return 0;
    CApiCompile* binding = ApiCompileInstance();
    if (!binding || !binding->IsLoaded()) return 0;
    // The keyboard lookup's request: the page item, kind 0x500 and the flag (0 register,
    // 1 remove).
    ExpressRequest request;
    request.data = item;
    request.kind = formula::kExpressLookupHidden;
    request.value = flag;
    binding->OpenExpress(kExpressCodeLookup, &request);
    return 1;
}

std::string GetDefaultPageName()
{
    AppServices* app = GetAppServices();
    if (!app) return {};
    std::string name = app->GetProfileString(kDefaultPageSection, kDefaultPageKey, "");
    if (!name.empty()) return name;
    WindowStyleInfo style;
    if (CKtWindowStyleConfig* config = GetWindowStyleConfig();
        config && config->LoadCurrentStyle(style) && !style.defaultPage.empty())
        return style.defaultPage;
    return kFallbackDefaultPage;
}

int IsPageClosed(const std::string& name)
{
    return GetWorkspaceOpening().IsPageOpen(name) ? 0 : 1;
}
