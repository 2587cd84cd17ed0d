// The volume-at-price table of one instrument: one row per traded price with its volume, its
// share of the day's volume and a bar split into the bid side (inner) and the ask side (outer).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "chart/right/QuoteRecords.h"
#include "controls/grid/GridPaintSupport.h"
#include "quote/detail/GridTableDetailBase.h"

namespace spreadcol {
inline constexpr std::uint16_t kPrice = 11066;
inline constexpr std::uint16_t kVolume = 11067;
inline constexpr std::uint16_t kInner = 11068;  // for sorting only
inline constexpr std::uint16_t kShare = detailcol::kShare;
inline constexpr std::uint16_t kOuter = 11070;  // for sorting only
} // namespace spreadcol

// The settings entries the table paints with: its text colour and its two line settings.
namespace spreadpaint {
inline constexpr const char* kTextColour = gridpaint::kDynamicText;
inline constexpr const char* kRowLine = gridpaint::kHorzLine;
inline constexpr const char* kColumnLine = gridpaint::kVertLine;
} // namespace spreadpaint

struct PriceLevel {
    std::int32_t price = 0;
    std::int32_t volume = 0;
    std::int32_t inner = 0;
    std::int32_t outer = 0;
    float ticks = 0;
    float average = 0;
};

// Where the parts of a share cell's split bar go, in pixels from the cell's left edge.
struct SplitBarGeometry {
    int innerLength = 0;
    int outerStart = 0;
    int outerLength = 0;
    int textStart = 0;
};

class CGridSpread : public CGridTableDetailBase {
public:
    static constexpr const char* kHelpId = "[F2分价报表]";
    static constexpr std::int32_t kShareStyleMask = 0x0E000000;
    static constexpr std::int32_t kShareSplitBar = 0x08000000;

    explicit CGridSpread(CTableBaseWndDetail* host = nullptr);
    ~CGridSpread() override;

    // A pushed real-time record (body of bodySize bytes) taken into its level.
    virtual void OnPushRecord(const std::uint8_t* record, int bodySize, int count);

    int OnCreate() override;
    void LoadColumns(const std::string& layoutName) override;
    void RebuildTable() override;
    std::unique_ptr<std::uint8_t[]> BuildRequest(std::uint16_t* length, std::uint8_t serial, int mode,
                                                 std::vector<StockUserInfo*>* outStocks = nullptr,
                                                 std::vector<std::vector<std::uint8_t>>* packets = nullptr,
                                                 std::vector<std::uint16_t>* lengths = nullptr) override;
    void OnAnswerPacket(const CommEventRecord* event) override;
    bool FillDetailRow(int row, int item, int priceUnit, std::uint16_t decimals, int preClose) override;
    void RefreshRows(int sortColumnId) override;
    bool CanSelectCell(int row, int col) override;
    void ApplyDisplayMode(bool) override { FitShareColumn(); }
    bool DrawCell(plat::Dc* dc, int row, int col, plat::Rect rect, float scaleMax = 0.0f, float scaleMin = 0.0f,
                  bool erase = false, int mode = 0, qzTableColume* column = nullptr, std::int32_t* format = nullptr,
                  const plat::Font* font = nullptr, const plat::Font* linkFont = nullptr,
                  const GridFrameColours* frame = nullptr) override;
    bool DrawCellText(GridDrawRequest& request, GridItemInfo& item) override;
    // The table's column-set painter: the grid control's walk over the visible cells with the
    // lines of "报表横线" and "报表竖线"; the header and the fixed price column go through the
    // grid control's fixed-cell painter, which colours a price by its '+' or '-' marker.
    virtual void DrawSpreadColumnSet(plat::Dc& dc, int x, int set) { CKtGridTable::DrawColumnSet(dc, x, set); }
    void DrawColumnSet(plat::Dc& dc, int x, int set) override { DrawSpreadColumnSet(dc, x, set); }
    // Texts by column id with redraw only: no markup stripping, no widening.
    int SetCellMarkupText(int row, int col, std::string text, std::uint16_t flags,
                          const PushHighlight* record) override;

    double GetLevelValue(const PriceLevel& level, unsigned columnId) const;
    // The share column takes the width the other columns leave.
    void FitShareColumn();
    // The smallest and largest level volume; false without levels.
    bool GetVolumeRange(std::int32_t* smallest, std::int32_t* largest) const;
    static SplitBarGeometry GetSplitBarGeometry(int cellWidth, double inner, double outer, double smallest,
                                                double largest);

    // The levels in display order.
    const std::vector<PriceLevel*>& GetLevels() const { return m_levels; }
    std::int32_t GetFuturesReference() const { return m_nFuturesReference; }
    void ClearLevels();

protected:
    void onSize(std::uint32_t type, int cx, int cy) override;
    void AccumulateTicks(const std::uint8_t* ticks, int count);
    // The level of the price in the price-ordered store, or null with *position its insert
    // position.
    PriceLevel* FindLevel(std::int32_t price, int* position) const;
    void ClassifyTickVolume(PriceLevel& level, const StockTick& tick);
    void ClassifyPushVolume(PriceLevel& level, std::uint32_t cumulative, std::int32_t bid, std::int32_t ask);
    // Adds a level to the store and the display sequence (kept in the current sort).
    void InsertLevel(std::unique_ptr<PriceLevel> level, int position);
    void ApplyDisplayOrder();

private:
    // Owned, in descending price order whatever the display sort: lookups search it.
    std::vector<std::unique_ptr<PriceLevel>> m_store;
    std::vector<PriceLevel*> m_levels;
    int m_nLastCumVolume = 0;
    int m_nTotalVolume = 0;
    // What the split of the next push is measured from.
    std::uint32_t m_snapshotVolume = 0;
    StockTick m_lastTick;
    std::vector<std::int32_t> m_rowInner;
    std::vector<std::int32_t> m_rowOuter;
    std::int32_t m_nFuturesReference = 0;
};
