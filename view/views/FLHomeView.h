// The block-index page: block indexes ranked in the upper-left table, the instruments of the
// focused block in the lower-left one, and a chart following each table on the right.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "view/ViewCutPage.h"

class CViewBlockPage;
class CKtGridTable;

namespace flhome {
inline constexpr std::uint32_t kSplitterId = 0xE900;
inline constexpr int kSplitterStyle = 4;
inline constexpr int kLeftWidth = 400;
inline constexpr int kRightWidth = 100;
inline constexpr int kRowHeight = 300;
inline constexpr std::int32_t kTableKind = 272;
inline constexpr std::uint32_t kIndexListFlags = 0x140;
inline constexpr std::uint32_t kBlockListFlags = 0x200;
inline constexpr std::uint16_t kBlockIndexMarket = 0x110E;
inline constexpr std::int32_t kChartKind = 96;
inline constexpr std::uint32_t kChartFlags = 0x30;
inline constexpr const char* kIndexLayout = "板块指数列分组";
// The page's own timers: the code-list refresh and the first fill of the lower table.
inline constexpr std::uint32_t kTimerRefreshLists = 0x7077;
inline constexpr std::uint32_t kTimerOpenBlock = kTimerRefreshLists + 1;
inline constexpr std::uint32_t kTimerMs = 1000;
inline constexpr std::uint8_t kStateBuilt = 0;
inline constexpr std::uint8_t kStateListsRefreshed = 2;
inline constexpr std::uint8_t kStateTableTriggered = 3;
} // namespace flhome

class CFLHomeView : public CViewCutPage {
public:
    CFLHomeView();
    ~CFLHomeView() override;

    void onInitialUpdate() override;
    // "OST Comm Data" sent to the page: to its four panes, then the page's step.
    plat::LParam OnCommData(plat::WParam w, plat::LParam l) override;
    // The first answer after the lists were refreshed opens the block table (the panes hear the
    // bus themselves).
    int TakeAnswer(const CommEventRecord& record) override;
    void onTimer(std::uint32_t id) override;
    // A typed code changes no pane.
    int OnCodeSelected(int key, const StockUserInfo* record, int flag, int extra) override { return 0; }

    // The pane at (row, column); null without the splitter. The page's panes by kind stay in reach.
    using CKtView::GetPane;
    CViewBlockPage* GetPane(int row, int col) const;
    // The upper-left table's grid; null when that pane has none.
    CKtGridTable* GetUpperGrid() const;
    ST_SplitterWnd* GetHomeSplitter() const { return m_pHomeSplitter.get(); }
    std::uint8_t GetState() const { return m_nState; }

protected:
    // A pane of the layout (tests give their own).
    virtual std::unique_ptr<CViewBlockPage> MakePane(int row, int col);
    // Builds the splitter and the four panes; false (no splitter left) when one failed.
    bool BuildPanes();
    // The frame the page reads the answer in: null without the splitter, a frame or answer bytes.
    PageFrame* AnswerFrame(const CommEventRecord* record);

    std::unique_ptr<ST_SplitterWnd> m_pHomeSplitter;
    std::uint8_t m_nState = flhome::kStateBuilt;
    std::vector<std::unique_ptr<CViewBlockPage>> m_panes;  // (0,0), (1,0), (0,1), (1,1)
};
