// What the block tree and the block dialogs ask of the tree quote page "树状报价" (the blocks of
// one ReportTab.ini tab with their instruments), and the page's files and constants.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls/TreeView.h"

class VividTree;
struct StockUserInfo;

namespace treepage {
inline constexpr const char* kTitle = "树状报价";
inline constexpr const char* kTabFile = "ReportTab.ini";
inline constexpr const char* kUserTab = "自选";
inline constexpr const char* kSettingKey = "设置";
inline constexpr const char* kSettingValue = "82;300;8202;自选;40";
inline constexpr const char* kEntryValue = "82;300;8202;自选";
inline constexpr const char* kFloatingBlock = "悬浮看盘板块";
inline constexpr const char* kHotBlock = "热门板块";
inline constexpr const char* kMultiFile = "UserSeting/MultiSeting.ini";
inline constexpr const char* kExpandSection = "综合";
inline constexpr const char* kSelectSection = "综合选中";
inline constexpr const char* kLayoutFile = "UserSeting/UserSeting.ini";
inline constexpr const char* kLayoutSection = "综合界面";
inline constexpr const char* kLeftListKey = "左侧报价";
inline constexpr const char* kRightChartKey = "右小图";

// The tree: style, control id and the style words of page and mini mode.
inline constexpr std::uint32_t kTreeStyle = 0x29;
inline constexpr std::uint32_t kTreeId = 1;
inline constexpr std::uint32_t kPageMode = 4096;
inline constexpr std::uint32_t kMiniMode = 8192;

// Sort modes; the re-sort timers carry the mode's number.
inline constexpr int kSortDefault = 0;
inline constexpr int kSortCode = 1;
inline constexpr int kSortPrice = 2;
inline constexpr int kSortChange = 3;
inline constexpr std::uint32_t kResortMs = 3000;
inline constexpr std::uint32_t kFlashMs = 1000;
inline constexpr std::uint32_t kFirstFlashTimer = 10000;

// Texts of the message boxes.
inline constexpr const char* kPromptTitle = "提示";
inline constexpr const char* kSortedOnlyText = "只有默认排序状态下能执行该操作!";
inline constexpr const char* kNameTooLongFormat = " 板块名称长度超过最大数: %i 个字符,输入将被自动取消! ";
inline constexpr const char* kEmptyNameText = "输入不能为空!";
inline constexpr const char* kDuplicateNameText = "板块命名重复!";
inline constexpr const char* kUnsafeNameText = "板块名称含有非法字符!";
inline constexpr const char* kRenameFailedText = "板块重命名失败!";
inline constexpr int kMaxBlockNameChars = 32;

// The quote request and answer of one record.
inline constexpr std::uint16_t kQuoteRequest = 0x0E06;
inline constexpr std::uint16_t kPushAnswer = 0x0A01;
inline constexpr std::size_t kQuoteRequestSize = 28;
inline constexpr std::size_t kAnswerCodeAt = 8;
inline constexpr std::size_t kAnswerQuoteAt = 44;
inline constexpr std::size_t kAnswerSize = 160;
inline constexpr std::size_t kAnswerTestWords[3] = {56, 68, 156};
} // namespace treepage

// What the page tells an open mini quote window.
inline constexpr int kMiniRefreshBlocks = 1;
inline constexpr int kMiniRefreshTree = 2;

class TreeQuotePage {
public:
    virtual ~TreeQuotePage() = default;

    // The tree's mouse and keys are the page's.
    virtual void OnLButtonDown(std::uint32_t flags, int x, int y) = 0;
    virtual void OnLButtonDblClk(std::uint32_t flags, int x, int y) = 0;
    virtual int OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) = 0;

    // The tab shown, and loading one (empty: the current one again).
    virtual const std::string& CurrentTab() const = 0;
    virtual void OpenTab(const std::string& name) = 0;
    virtual VividTree& Tree() = 0;
    // The stock record of every instrument item under the block (null: the selected item's block).
    virtual void CollectBlockStocks(std::vector<StockUserInfo*>& list, plat::TreeItem block) = 0;
    // Rewrites section "自选" of ReportTab.ini from the root items, in one write.
    virtual void SaveTabEntries() = 0;
    virtual void SaveExpandState(bool withSelection) = 0;
    virtual void NotifyMiniWindow(int a, int b) = 0;
    virtual void OnEndRename() = 0;

    // The page's tab file and its multi-page settings file.
    static std::string TabFilePath();
    static std::string MultiFilePath();
};
