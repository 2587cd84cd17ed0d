// The finance chart view: an instrument's finance items as a scrolling column of small charts,
// one per item over the report dates, with its own request, tips, keys and picture export.
#pragma once

#include "controls/OstScrollBar.h"
#include "data/comm/RequestOwner.h"
#include "platform/paint/Font.h"
#include "view/ViewCutPage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CKtGraphicFinanceFigure;
struct FinanceUnitDescriptor;
struct StockUserInfo;

inline constexpr int kFinanceViewKind = 117;
inline constexpr std::uint16_t kFinanceRequestType = 0x0802;
inline constexpr int kFinanceRequestSize = 28;
inline constexpr int kFinanceRecordSize = 160;
inline constexpr int kFinanceItemCount = 39;
inline constexpr int kFinanceDisplayCount = 19;
inline constexpr std::uint32_t kFinanceScrollBarId = 1001;
inline constexpr int kFinanceScrollBarWidth = 16;

// A finance record: the report date word, then the 39 items as float bits.
using FinanceRecordWords = std::vector<std::uint32_t>;

// The item name (1-39), empty outside.
const char* FinanceItemNames(int item);
// The divisor and unit of an item (1-39); null outside.
const FinanceUnitDescriptor* FinanceItemUnits(int item);
// The items shown, in order.
const std::array<int, kFinanceDisplayCount>& FinanceDisplayOrder();
// Keeps the last record of each run of one year (the list is in ascending date order).
void KeepLastOfYear(std::vector<FinanceRecordWords>* records);
// The 28-byte request of the code with the serial and owner word.
std::vector<std::uint8_t> BuildFinanceRequest(const struct CodeInfo& code, std::uint8_t serial, std::uint32_t owner);

class CKtGraphicFinanceView : public CViewCutPage, public RequestOwner {
public:
    CKtGraphicFinanceView();
    ~CKtGraphicFinanceView() override;

    // --- own operations ---
    virtual int GetTitleHeight();
    virtual void ReservedFinanceHook() {}
    virtual void DeleteFigures();
    virtual CKtGraphicFinanceFigure* CreateFigure();
    // 1 when a request was sent.
    virtual int RequestFinanceData();
    virtual void PaintAll(plat::Dc* dc);
    // Null: the view rectangle below the title band.
    virtual int LayoutFigures(const plat::Rect* rect);
    virtual void SetStock(const StockUserInfo* stock, int reset);

    // --- the window and view interface ---
    void onPrepareDc(plat::Dc& dc, plat::PrintInfo* info) override;
    void onInitialUpdate() override;
    void onDraw(plat::Dc& dc) override { PaintAll(&dc); }
    void DrawView(plat::Dc* dc) override;
    void OnLButtonUp(std::uint32_t flags, int x, int y) override;
    int OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    void OnContextMenu(plat::Window* window, plat::Point screenPt) override;
    void OutputData() override { OnExportData(); }
    void ExportData() override { OnExportData(); }
    // The export command: the file asked for, confirmed, then the view's picture written.
    virtual void OnExportData();
    int onCreate() override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    int OnAcceptData(int code, const CommEventRecord* record) override;
    void GetViewRect(plat::Rect* rc) override;
    void RequestPageData() override { RequestFinanceData(); }
    std::uint8_t* BuildRequest(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type, int reserved,
        std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths) override;
    std::string GetTitleText() override;
    unsigned PageTraits() const override { return kTraitFinanceChart; }
    void SetFinanceInstruments(std::vector<StockUserInfo*> stocks) override;

    // 1 when the record was this view's answer and delivered records.
    int OnFinanceData(const CommEventRecord* record);
    // A WM_VSCROLL code and position.
    void ScrollItems(int code, int position);
    void DrawTitleBand(plat::Dc* dc);
    void DrawFigure(plat::Dc* dc, CKtGraphicFinanceFigure* figure);
    // The visible figure under a point, null when none.
    CKtGraphicFinanceFigure* FigureAtPoint(plat::Point point);
    void SendRecordsToFigures();

    int GetFirstItem() const { return m_nFirstItem; }
    int GetVisibleCount() const { return m_nVisibleCount; }
    const std::vector<std::unique_ptr<CKtGraphicFinanceFigure>>& GetFigures() const { return m_figures; }
    const std::vector<FinanceRecordWords>& GetRecords() const { return m_records; }
    const StockUserInfo* GetStock() const { return m_pStock.get(); }
    bool IsSingleFigureMode() const { return m_bSingle != 0; }
    void SetSingleFigureMode(bool on) { m_bSingle = on ? 1 : 0; }
    const std::string& GetPageTitleText() const { return m_strPageTitle; }
    const std::vector<std::uint8_t>& GetLastRequest() const { return m_lastRequest; }

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    bool onMouseWheel(std::uint32_t flags, int delta, plat::Point screenPt) override;
    void onMouseMove(std::uint32_t flags, plat::Point p) override;

private:
    void FreeRecords();
    void UpdateOwnScrollBar();
    bool ScrollSizesSet() const { return m_bSizesSet; }

    std::int32_t m_nRows = 3;
    std::int32_t m_nColumns = 1;
    std::int32_t m_nCounters[3] = {};
    std::unique_ptr<plat::Font> m_pNameFont;
    std::unique_ptr<plat::Font> m_pCodeFont;
    plat::Color m_crCode = plat::rgb(192, 192, 0);
    plat::Color m_crName = plat::rgb(0, 192, 192);
    plat::Color m_crBand = 0xFF000000;
    std::int32_t m_bMemDC = 1;
    std::int32_t m_nFirstItem = 0;
    std::int32_t m_nVisibleCount = 3;
    std::int32_t m_nDrawMode = 3;
    std::int32_t m_bSingle = 0;
    std::vector<std::unique_ptr<CKtGraphicFinanceFigure>> m_figures;
    std::int32_t m_nItemCount = kFinanceDisplayCount;
    plat::Point m_point{0, 0};
    std::unique_ptr<StockUserInfo> m_pStock;
    std::vector<FinanceRecordWords> m_records;
    plat::Rect m_rcTitle;
    COstScrollBar m_scrollBar;
    bool m_bSizesSet = false;
    std::uint8_t m_nSerial = 0;
    std::string m_strPageTitle;
    std::vector<std::uint8_t> m_lastRequest;
};
