// The composite ranking grid: a three-column ranking (name, price, value) under a title bar with
// kind, period and market buttons; filled by its host view from ranking answers.
#pragma once

#include "quote/resources/QuoteResources.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/CommandIds.h"
#include "quote/KtGridTable.h"
#include "quote/pages/RankPanelInfo.h"

class PaneHost;

namespace rankgrid {
inline constexpr const char* kHelpId = "[综合排名报表]";
inline constexpr std::uint16_t kValueColumnId = 10067;
inline constexpr int kRowHeight = 21;
inline constexpr std::uint32_t kDisplayMode = 0x80001;
inline constexpr std::uint32_t kTableFlags = kTableAllRowsAtOnce | kTableQuoteRows;
inline constexpr std::uint32_t kGridSpreadColumns = 0x80000;

// Requests and answers.
inline constexpr std::uint16_t kCompositeRequest = 0x0205;
inline constexpr std::uint16_t kPagedRankingAnswer = 0x020D;
inline constexpr std::uint16_t kBlockRankingAnswer = 0x020E;
inline constexpr std::uint16_t kRequestLength = 36;
inline constexpr std::uint16_t kForcedMarketBit = 0x40;
inline constexpr std::uint16_t kForcedMarket = 0x1301;
inline constexpr int kDefaultRowsPerRanking = 9;
inline constexpr std::size_t kSectionHeader = 24;   // composite answer: items from here
inline constexpr std::size_t kSectionImage = 40;    // a section: header and the first item slot
inline constexpr std::size_t kPageHeader = 28;      // paged answer: items from here
inline constexpr std::size_t kItemSize = 16;
inline constexpr std::size_t kKindAt = 16;
inline constexpr std::size_t kCountAt = 18;
inline constexpr std::size_t kTotalAt = 20;
inline constexpr std::size_t kPeriodAt = 22;
inline constexpr std::size_t kFirstRowAt = 24;

// Fast rankings and their titles.
inline constexpr int kFastRiseKind = 4;
inline constexpr int kFastFallKind = 8;
inline constexpr int kDefaultPeriod = 5;
inline constexpr const char* kRiseTitleFormat = "%d分钟涨幅排名";
inline constexpr const char* kFallTitleFormat = "%d分钟跌幅排名";
inline constexpr const char* kFastRiseTitle = "快速涨幅排名";
inline constexpr const char* kFastFallTitle = "快速跌幅排名";

// Title bar.
inline constexpr const char* kKindImage = "sortType.bmp";
inline constexpr int kKindImageFace = 2;
inline constexpr int kKindButtonSize = 16;
inline constexpr const char* kPeriodButton = "周期";
inline constexpr const char* kMarketButton = "市场";
inline constexpr const char* kTitleTextColour = "报表标题条文本";
inline constexpr const char* kBackColour = "背景";
inline constexpr int kPeriodCount = 16;
inline constexpr int kPeriods[kPeriodCount] = {1, 2, 3, 4, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60};

// The context menu and the multi-chart page the composite grids open into.
inline constexpr std::uint32_t kContextMenu = kRankGridMenu;

// The market submenus of the market button.
struct MarketMenuEntry {
    const char* title;
    int category;
};
inline constexpr MarketMenuEntry kMarketMenus[] = {
    {"沪深股票", 0x1000}, {"国内期货", 0x4000}, {"国际市场", 0x5000}};

// The value column's divisor and flags of a panel index.
void ValueFormatOf(int index, std::int32_t* divisor, std::uint16_t* flags);
// The fast-ranking title of a kind and period (0: the "快速" titles); empty for other kinds.
std::string FastRankingTitle(int kind, int period);
// The kind-bar image drawn the first time when the skin lacks it; true when written.
bool EnsureRankKindImage();
} // namespace rankgrid

class COstGridTableSpe : public CKtGridTable {
public:
    COstGridTableSpe();
    ~COstGridTableSpe() override;

    // Ctrl+F1 and Ctrl+F6 go no further.
    bool preTranslateMessage(plat::Msg& msg) override;
    GridCellRange GetVisibleNonFixedCellRange(plat::Rect* rect = nullptr) override;
    bool DrawCellHook(plat::Dc& dc, int left, int top, int right, int bottom, int row) override;
    bool IsFixedLayout() override { return true; }
    bool DrawCell(plat::Dc* dc, int row, int col, plat::Rect rect, float scaleMax = 0.0f, float scaleMin = 0.0f,
                  bool erase = false, int mode = 0, qzTableColume* column = nullptr, std::int32_t* format = nullptr,
                  const plat::Font* font = nullptr, const plat::Font* linkFont = nullptr,
                  const GridFrameColours* frame = nullptr) override;
    std::uint32_t GetDisplayMode() override { return rankgrid::kDisplayMode; }
    void OnLButtonDown(std::uint32_t flags, int x, int y) override;
    void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    bool HasVertScrollBar() override { return false; }
    bool HasHorzScrollBar() override { return false; }
    plat::Window* GetParentChildFrame() override;
    bool ForwardToParentPage(plat::Window* wnd) override;
    int OnCreate() override;
    void RebuildTable() override;
    std::unique_ptr<std::uint8_t[]> BuildRequest(std::uint16_t* length, std::uint8_t serial, int mode,
                                                 std::vector<StockUserInfo*>* outStocks = nullptr,
                                                 std::vector<std::vector<std::uint8_t>>* packets = nullptr,
                                                 std::vector<std::uint16_t>* lengths = nullptr) override;
    void OnAnswerPacket(const CommEventRecord*) override {}
    void LoadColumns(const std::string& layoutName) override;
    int OpenRequest(const RequestInfo* record, int extra, bool forceReload = false) override;
    void ShowContextMenu(int x, int y, const CCellID& cell) override;
    std::string GetGridName() override { return "综合排名"; }
    // The column record of an index (index 2 with the value mask of the panel).
    virtual qzTableColume* GetDisplayColumn(int index);

    // The composite request for a market word (bit 0x40 sent as 0x1301); null without a panel.
    std::unique_ptr<std::uint8_t[]> BuildCompositeRequest(std::uint16_t* length, std::uint8_t serial,
                                                          std::uint16_t market);
    // The rows each ranking asks for: what the pane shows below its title row, 9 when unknown.
    int RowsPerRanking();
    // The instruments of the data rows with an entry; their number.
    int CollectRankingStocks(std::vector<StockUserInfo*>* out);
    // Replaces the rows by the code list (none: keeps them), spreads the columns, refreshes.
    int OpenCodeList(const std::vector<StockUserInfo*>* list);

    void SetPanel(std::unique_ptr<RankPanelInfo> panel);
    RankPanelInfo* GetPanel() const { return m_pPanel.get(); }
    void ResetRows();
    void UpdatePanelTitle(const std::uint8_t* section, std::size_t length);
    // Moves the focus row from the previous grid into this one (key 40 Down, 38 Up, 0 a click).
    bool TakeFocusFrom(plat::Window* previous, int key);

    // The host's view interface and whether it is a ranking report or block ranking view.
    PaneHost* HostView() const;
    bool IsRankingHost() const;
    // The title a ranking host shows for the panel.
    std::string HostTitle() const;

    // Members.
    std::unique_ptr<RankPanelInfo> m_pPanel;
    int m_nValueColumnId = rankgrid::kValueColumnId;
    plat::Rect m_rcMarketButton;
    plat::Rect m_rcPeriodButton;
    plat::Rect m_rcKindButton;
    int m_nFirstRow = 0;

protected:
    // Popups of the title bar; tests answer them through the menu hook.
    void OnKindButton();
    void OnMarketButton();
    void OnPeriodButton();
    // Reset the grid and request through the host after a change of kind, market or period.
    void RequestFromHost();
    // Gives the value column the style of the panel's figures (signed per cents, plain amounts).
    void SetValueColumnStyle();
};

// Fills the grid from one kind's section of a composite answer (length bytes at section).
void FillRankingPanel(COstGridTableSpe* grid, const std::uint8_t* section, std::size_t length, int index);
// Fills the grid from a paged ranking answer (0x020D, 0x020E) of length bytes.
void FillRankingPage(COstGridTableSpe* grid, const std::uint8_t* answer, std::size_t length, int index);
// The section of one kind cut from a composite answer: the header with the kind at 16 and that
// kind's items from 24; empty when the answer lacks the kind or is cut short.
std::vector<std::uint8_t> CutRankingSection(const std::uint8_t* answer, std::size_t length, int kind);
