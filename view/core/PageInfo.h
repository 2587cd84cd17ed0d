// The attributes of one page: the record the page attributes file stores per page, kept by the
// child frame of the page it shows.
#pragma once

#include "host/CommandIds.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {
class Window;
}

// The page file extension.
inline constexpr const char* kPageFileExtension = ".qte";

struct PageSize {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    bool operator==(const PageSize&) const = default;
};

struct PageInfo {
    static constexpr std::int32_t kFirstGroup = 1;
    static constexpr std::int32_t kLastGroup = 20;
    std::vector<std::int32_t> m_arOpenTypes;  // "打开类型": market words the page suits
    std::int32_t m_nViewType = kSplitAnalysisViewType;  // "页面ID"
    std::string m_strName;
    std::string m_strHotKey;  // "快键"
    std::string m_strDesc;    // "描述"
    std::int32_t m_nMenuId = 0;
    std::int32_t m_nMainMenuId = 0;
    std::int32_t m_nToolBarId = 0;
    std::int32_t m_bShowInMainMenu = 1;
    std::string m_strOpenCode;  // "打开代码": codes the page is chosen for (substring test)
    std::int32_t m_bFixedSplit = 0;  // "不允许改变窗口大小"
    std::int32_t m_bAutoScale = 1;
    std::int32_t m_nGroup = 0;  // groups 1 to 20 can't be deleted
    std::int32_t m_bNoOverwrite = 0;  // "不可覆盖"
    std::int32_t m_nStyleMask = 0xFFFF;
    PageSize m_sizeMin{600, 400};
    std::string m_strCaption;  // the frame's caption; neither stored nor copied
    std::string m_strTabName;  // "固定分类页签名称"
    std::int32_t m_bAskSave = 0;  // ask before the page closes; neither stored nor copied

    bool CanOverwrite() const { return m_bNoOverwrite == 0; }
    // The page belongs to one of the groups 1 to 20 (those pages can't be deleted).
    bool IsGrouped() const { return m_nGroup >= kFirstGroup && m_nGroup <= kLastGroup; }
    // Only the low 16 bits of an element count, in the fields 0xF000, 0x0F00 and 0x00FF; a
    // field 0 in the element matches anything. An empty list suits every market.
    bool MatchesMarket(std::int32_t market) const;
    // Comma-separated decimal numbers (atol of each part, empty parts kept); the count stored.
    int ParseOpenTypes(const std::string& text);
    PageInfo& SetOpenTypes(const std::string& text);
    // Every member but the caption and the save question.
    PageInfo& CopyFrom(const PageInfo& other);
    PageInfo& CopyFrom(const PageInfo* other);
    // SelfDir/<name><extension>.
    std::string GetPageFilePath(const std::string& extension) const;
    // Asks "确定是否保存？" for a changed user page that may be overwritten; a No sets
    // m_bNoOverwrite (the question's owner is the page's frame). The result is m_bNoOverwrite
    // (0 without asking when m_bAskSave is 0).
    int PromptSavePage(plat::Window* frame);
};
