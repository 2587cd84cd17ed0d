// The multi-chart page, as far as the page framework asks of it so far: its left list (the
// floating-window field), the K-line and intraday commands it takes first, the even spread of
// its splitter, and its page flags.
#pragma once

#include "host/CommandIds.h"
#include "host/RequestSerials.h"
#include "view/ViewCutPage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/instruments/CodeInfo.h"

class COstGridTableSpe;
struct StockUserInfo;

// Rows and columns of a multi-stock layout text such as "2*2" (see ViewMultiLayout.cpp).
struct MultiChartGrid {
    int rows = 3;
    int cols = 3;
};
MultiChartGrid ParseMultiChartLayout(const std::string& text);

class CViewMulti : public CViewCutPage {
public:
    // The page that holds the left list of the multi-chart page, null when none.
    CViewCutPage* GetFloatingList() const;
    void SetFloatingList(CViewCutPage* page) { m_floatingList = page ? page->id() : 0; }
    // Commands 30012 and 30013 go here first; TRUE when the page took the command.
    virtual bool OnPageCommand(std::uint32_t id) { return false; }
    // Spreads the rows and columns of the page's splitter evenly (counted until it has one).
    virtual void SpreadSplitterEvenly() { ++m_nSpreads; }
    int GetSpreadCount() const { return m_nSpreads; }
    // Flag 1024: every record looked up becomes an intraday record.
    int TestPageFlags(int mask) override { return int(m_dwPageFlags) & mask; }
    void SetPageFlags(std::uint32_t flags) { m_dwPageFlags = flags; }
    bool IsSpecialState() override { return true; }
    bool IsMultiView() override { return true; }

private:
    plat::WindowId m_floatingList = 0;
    std::uint32_t m_dwPageFlags = 0;
    int m_nSpreads = 0;

    // ===== the layout: a splitter of rows x columns of panes made for a command =====
public:
    // Replaces the splitter and its panes; the panes are made of the class registered under
    // paneClass (a plat::View or a plat::Window). Always 0.
    int SetLayout(const std::string& paneClass, std::uint32_t command, formula::FormulaParamInfo* record, void* extra);
    // The panes of the current layout (owned here; views are the splitter's).
    const std::vector<plat::Window*>& GetLayoutPanes() const { return m_layoutPanes; }
    // Hooks the page kinds fill: before a new layout and once its panes exist.
    void ResetPanes() override {}
    virtual void FillPanes(std::uint32_t command, formula::FormulaParamInfo* record, std::uint32_t again, void* extra);

private:
    std::vector<plat::Window*> m_layoutPanes;
    std::vector<std::unique_ptr<plat::Window>> m_ownedPanes;

    // ===== the page's modes: panes, requests, answers, keys and commands =====
public:
    static constexpr int kModeRanking = 256;
    static constexpr int kModeMultiStock = 512;
    static constexpr int kModeMultiDay = 1024;
    static constexpr int kModeMultiPeriod = 2048;
    static constexpr int kModeMultiChart = 4096;
    static constexpr std::uint16_t kCompositeAnswer = 0x0205;

    CViewMulti();
    ~CViewMulti() override;
    bool TestMultiMode(int mask) override { return (mask & int(m_dwPageFlags)) != 0; }
    virtual void SetMultiMode(int mode) { m_dwPageFlags = std::uint32_t(mode); }
    int GetMultiMode() const { return int(m_dwPageFlags); }
    bool KeepChartRange() { return true; }
    std::string GetTitleText() override;
    // Fills the panes by the mode for the record (and the instrument list, or the frame's).
    virtual void BuildPanes(formula::FormulaParamInfo* record, const std::vector<StockUserInfo*>* list);
    void RequestPageData() override;
    // Every chart pane's request (a pane asks for all panes of its page), then the page's own.
    std::uint8_t* BuildRequest(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type, int reserved,
                               std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths) override;
    // "OST Comm Data" sent to the page: to its panes, or in ranking mode its own reading.
    plat::LParam OnCommData(plat::WParam w, plat::LParam l) override;
    // In ranking mode the composite ranking answer to the page's last ranking request fills the
    // ranking panes; otherwise the page's plain reading (its panes hear the bus themselves).
    int TakeAnswer(const CommEventRecord& record) override;
    plat::LParam ForwardCommData(plat::WParam w, plat::LParam l)
    {
        OnCommData(w, l);
        return 0;
    }
    // The ranking pane of a kind bit (its kind flags to *flags); null when none shows it.
    COstGridTableSpe* FindRankingPane(int kind, int* flags);
    virtual void StopPage();
    void onTimer(std::uint32_t id) override;
    bool Serialize(plat::Archive& ar) override;
    CKtDrawObj* GetSubFigureItem(int index);

    // The panes of the page that last built them, in row-major order.
    static std::vector<CViewMulti*> GetPaneList();
    static void SetPaneList(const std::vector<CViewMulti*>& panes);
    const std::vector<StockUserInfo*>& GetInstrumentList() const { return m_instruments; }
    int GetListStart() const { return m_nListStart; }
    int GetActivePane() const { return m_nActivePane; }
    std::uint8_t GetRankingState() const { return m_nRankState; }
    std::uint32_t GetRankingTimerId() const { return m_nRankTimerId; }
    static std::uint32_t GetRunningRankingTimer();
    // The history-day offset a multi-day pane shows (1 - rows * cols top-left .. 0 today).
    static int MultiDayOffset(int row, int col, int rows, int cols);

    // Multi-day pages: the instrument's name and "--多日分时走势图" across the top.
    void DrawTitle(plat::Dc* dc, plat::Rect rc) override;
    void onDestroy() override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    void FocusContent() override;
    StockUserInfo* GetCurrentStock(int flag = 0, int ignored = 0) override;
    int CreatePaneView(int viewKind, StockUserInfo* stock, int flag, plat::Window* focus) override;
    void RecalcPageLayout(plat::Rect rect, int flag) override;
    // The panes are rebuilt from the mode: the stored class name is read and dropped.
    bool CreateViewFromArchive(plat::Archive& ar);

    // Keys forwarded by the panes ("OST_PARENT_MSG"); 1 when handled.
    virtual int OnParentMessage(plat::Window* pane, const plat::Msg* record);
    int OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    KeyContext PageKeyContext() override { return KeyContext::Ranking; }
    void OnLButtonDblClk(std::uint32_t flags, int x, int y) override;
    bool RefreshData(int how) override;
    // Restores the equal grid of the parent splitter; false when no pane was maximised.
    bool EqualizeParentGrid();
    bool HasMaximizedPane();
    // Moves the list start by n forward or back; false (nothing moved) when it cannot.
    bool RotateListStart(int n, bool forward);
    void SyncPaneList(CViewMulti* view);
    void RebuildPaneList(CViewMulti* page);
    void UpdateActivePane();
    bool IsIntradayPane(int index);
    bool IsKLinePane(int index);
    int SetActivePanePeriod(int period);
    int ShowActivePaneKLine();
    int ShowActivePaneIntraday();
    int SendKeyToActiveKLine(std::uint32_t key, std::uint32_t repeat);
    void ApplyExRightsCommand(std::uint32_t command);
    void PassCommandToKLines(std::uint32_t command);
    void RefreshKLineFigures();
    void ResetFirstPane();
    // Writes the panes' instruments to MultiSeting.ini (floating-board pages only).
    void SaveFloatingBoard();
    void SetFloatingBoard(bool on) { m_bFloatingBoard = on; }
    bool IsFloatingBoard() const { return m_bFloatingBoard; }

protected:
    // Shows the instruments of the list from position start on, one per pane.
    void ShowListFrom(int start);
    // The pane's chart switches between intraday and K-line; true when it did.
    bool TogglePane(CViewMulti* pane);

private:
    void BuildRankingPanes(formula::FormulaParamInfo* record, int rows, int cols);
    void LayoutGrid();
    int MinuteNow() const;
    std::uint8_t m_nRankState = 1;
    // The serial of the last ranking request: other requests (the page the number was typed on,
    // the index strip) draw serials before the answer comes, so the current one cannot tell it.
    host::RequestSerials m_rankSerial;
    // The cells' request waits for the page file's load to end (none leaves while it runs).
    bool m_bAskAfterLoad = false;
    std::uint16_t m_wRankMarket = 0;
    std::vector<StockUserInfo*> m_instruments;
    std::vector<StockUserInfo*> m_ownInstruments;
    int m_nListStart = 0;
    plat::Size m_titleSize{0, 20};
    int m_nSizeSeen = 1;
    CodeInfo m_storedCode;
    int m_nActivePane = -1;
    std::uint32_t m_nRankTimerId = 0;
    bool m_bFloatingBoard = false;
};