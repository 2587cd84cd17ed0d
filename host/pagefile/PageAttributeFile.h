// The page attributes file SelfDir/页面设置.cfg: its keys and the writing of one page's section.
// The program's pages read and keep it through CKtPageInfoSetting; the tool that writes the
// default pages writes through this alone.
#pragma once

#include "common/settings/KtConfigBase.h"

#include <cstdint>
#include <string>

inline constexpr const char* kPageInfoFileName = "页面设置.cfg";
// The characters a page name can't hold besides those a section name can't.
inline constexpr const char* kForbiddenPageNameChars = "\\/:*\"<>|";

inline constexpr const char* kPageKeyHotKey = "快键";
inline constexpr const char* kPageKeyDesc = "描述";
inline constexpr const char* kPageKeyViewType = "页面ID";
inline constexpr const char* kPageKeyMenuId = "菜单ID";
inline constexpr const char* kPageKeyMainMenuId = "主菜单ID";
inline constexpr const char* kPageKeyToolBarId = "工具条ID";
inline constexpr const char* kPageKeyShowInMainMenu = "在主菜单里显示";
inline constexpr const char* kPageKeyOpenTypes = "打开类型";
inline constexpr const char* kPageKeyOpenCode = "打开代码";
inline constexpr const char* kPageKeyFixedSplit = "不允许改变窗口大小";
inline constexpr const char* kPageKeyGroup = "所属组别";
inline constexpr const char* kPageKeyNoOverwrite = "不可覆盖";
inline constexpr const char* kPageKeyTabName = "固定分类页签名称";
inline constexpr const char* kPageKeyStyleMask = "适用风格";
inline constexpr const char* kPageKeyAutoScale = "自动缩放";
inline constexpr const char* kPageKeyMinWidth = "最小宽度";
inline constexpr const char* kPageKeyMinHeight = "最小高度";

// A name a page may have: a plain file name that is also a section name (no "[", "]", "=" or
// line break) and none of kForbiddenPageNameChars.
bool IsValidPageName(const std::string& name);

// What a page's section holds when the page is saved.
struct PageAttributes {
    std::string name;
    std::string hotKey;
    std::string desc;
    std::int32_t viewType = 0;
    std::int32_t noOverwrite = 0;
    std::string tabName;
    std::int32_t fixedSplit = 0;
};

class CPageAttributeFile : public CKtConfigBase {
public:
    // An empty path means SelfDir/页面设置.cfg.
    explicit CPageAttributeFile(const std::string& path = {});
    std::string GetFileName() override;

    // 1 when written; a page marked "不可覆盖" only with force.
    int SavePageAttributes(const PageAttributes& page, bool force);

private:
    std::string m_strPath;
};
