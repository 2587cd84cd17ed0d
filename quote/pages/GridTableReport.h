// The market quote list: a named column layout, header titles by market or block, and the
// server ranking by rank column, header clicks and the rank-cycling keys.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/CommandIds.h"
#include "quote/KtGridTable.h"

// The rank item record of "排名菜单项目" (76 bytes; only its first three words are used here).
#pragma pack(push, 1)
struct RankMenuItemRecord {
    std::int32_t columnId = 0;
    std::int32_t descendingCommand = 0;
    std::int32_t ascendingCommand = 0;
    // Friendly names of the two menu entries, GBK, zero-padded, not necessarily terminated.
    char descendingName[32] = {};
    char ascendingName[32] = {};
};
#pragma pack(pop)
static_assert(sizeof(RankMenuItemRecord) == 76, "a rank menu item is 76 bytes");

namespace quotereport {
inline constexpr int kOptionId = 26188;
inline constexpr const char* kHelpId = "[报价分析报表]";
inline constexpr const char* kHeaderTitleFile = "TableColMap.cfg";
inline constexpr const char* kRankMenuSection = "排名菜单项目";
inline constexpr const char* kDefaultLayout = "缺省";
// The rank columns the keys step through in the ranking view.
inline constexpr std::uint16_t kRankingViewIds[] = {10057, 10070, 10051, 10060, 10067, 10071};

// The market word as TableColMap.cfg names it: "%0x" of the signed word, its last 4
// characters, upper case when longer than 3.
std::string MarketSelectorText(std::uint16_t market);
// The section taken for a market text or, failing that, a block name (empty: none).
std::string MatchHeaderSection(const std::vector<std::string>& sections, const std::string& marketText,
                               const std::string& nameText);
// Whether one block-name pattern ("*BC", "ABC*", "BC") matches the upper-case name.
bool MatchNamePattern(const std::string& pattern, const std::string& name);
// The rank id before (previous) or after the current one in the list; -1 when it is absent.
int StepRankId(const std::vector<int>& list, int current, bool previous);
// The rank-menu records of the application profile in key order (unreadable ones left out).
std::vector<RankMenuItemRecord> ReadRankMenuItems();
} // namespace quotereport

class CGridTableReport : public CKtGridTable {
public:
    CGridTableReport();

    void OnFixedRowClick(const CCellID& cell, int direction) override;
    virtual bool PreHeaderClick(const CCellID& cell) { return false; }
    int GetOptionId() override { return quotereport::kOptionId; }
    void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    std::string GetGridName() override;
    void OnRefreshDisplay(int kind, int extra) override;
    // The ranking of the sort column unless the grid sorted it locally; else the quote list.
    void RequestRowData() override;
    void ResetCellStates() override;
    bool StartBackgroundRebuild() override { return false; }
    void RebuildTable() override;
    void LoadColumns(const std::string& layoutName) override;
    int SetupTable(GridTableInfo* info) override;
    void SetRequestInfo(const RequestInfo* record) override;
    int OpenRequest(const RequestInfo* record, int extra, bool forceReload = false) override;
    // Whether the exchange of the market word lists that type (board).
    virtual bool HasMarketType(std::uint16_t market);
    void OnRankMenuCommand(std::uint32_t id);
    bool IsReportGrid() const override { return true; }
    // Rewrites the tab layout's section of TableColGroup.cfg with the columns in their order.
    virtual void SaveColumnOrder();
    bool MoveColumn(int from, int to, int extra = 0) override;
    std::vector<std::uint16_t> LayoutColumnIds() override;
    // The column ids a layout names in its order; the built-in columns for "缺省" or a layout
    // the template file lacks.
    std::vector<std::uint16_t> LayoutIds(const std::string& name) const;
    // Fills the header title map from TableColMap.cfg for the record.
    virtual void LoadHeaderTitles(const RequestInfo* record);

    // The built-in columns of the layout "缺省".
    virtual const std::vector<std::uint16_t>& DefaultColumns() const;
    // The rank-cycling keys; true when the key was taken.
    bool HandleRankKey(std::uint32_t key);

    // The instruments a request names, through the current child frame (tests replace it).
    virtual int EnumerateRequestCodes(const RequestInfo& record, std::vector<StockUserInfo*>* out, int* position);
    // Codes can be listed: there is a current child frame.
    virtual bool HasCodeSource();
    // The ranking user list: the codes a block or user-list ranking request sends.
    std::vector<StockUserInfo*> rankingUserList;
    int currentStockIndex = -1;

protected:
    // Widens the code and name columns to the widest code and name listed: six letters or six
    // characters are wider than the digits their widths are counted in.
    void FitIdentityColumns();
    int widestCode = 0;
    int widestName = 0;
    // Applies a rank column: first scrollable position, columns reloaded, ranking requested.
    void ApplyRankColumn(int columnId);
    void LoadRankLayout(int rankId);
};
