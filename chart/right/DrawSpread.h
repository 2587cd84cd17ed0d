// The price ladder of the bottom pane: the day's volume at each traded price, split into a bid
// side and an ask side around a centre line.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "chart/objects/KtDrawObj.h"
#include "chart/right/QuoteRecords.h"

class PaneCanvas;

// One price level.
struct PriceVolumeEntry {
    std::int32_t price = 0;
    std::int32_t bidVolume = 0;
    std::int32_t askVolume = 0;
};

// A block of trades handed to the ladder.
struct SpreadTickBlock {
    int count = 0;
    std::uint16_t type = 0;
    const StockTick* ticks = nullptr;
};

class CDrawSpread : public CKtDrawObj {
public:
    static constexpr std::uint32_t kFrameMask = 0xF000;
    static constexpr std::uint32_t kFramePane = 0x2000;
    static constexpr std::uint32_t kFrameBoxed = 0x1000;
    static constexpr std::uint32_t kStyleEmpty = 0x0008;
    static constexpr std::uint32_t kStyleNotHongKong = 0x0400;
    static constexpr std::uint32_t kStyleHistory = 0x800000;

    CDrawSpread(const plat::Rect& rect = {}, const plat::Rect& insets = {});
    ~CDrawSpread() override;

    const char* GetRuntimeClass() const override { return "CDrawSpread"; }
    bool SetRect(const plat::Rect* rect, PaneHost* view) override;
    bool OnMouseWheel(std::uint32_t flags, short delta, int x, int y) override;
    std::uint8_t* GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
                                 int reserved, std::vector<std::uint8_t*>* buffers,
                                 std::vector<std::uint16_t>* lengths) override;
    void OnReceiveData(const CommEventRecord* record, PaneHost* view) override;
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    int HitTest(int x, int y, PaneHost* view, int select, int extra2) override;
    int OnToolKey(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags, PaneHost* view) override;
    void SetStockInfo(const StockUserInfo* record) override;

    using CKtDrawObj::GetHandleRect;
    virtual plat::Rect GetHandleRect(int handle, PaneHost* view);

    void ClearLevels();
    // Adds the block's trades; reference 0 centres on the previous close.
    void ApplyTicks(const SpreadTickBlock& block, PaneHost* view, std::int32_t reference);
    void SelectLevel(int index, PaneCanvas* view);

    // Index of the level of the price in the descending levels; else -1 with *insertAt where it goes.
    int FindLevel(std::int32_t price, int* insertAt) const;
    // The level nearest the point's price: -1 above the highest.
    int PointToLevel(int y) const;

    const std::vector<std::unique_ptr<PriceVolumeEntry>>& GetLevels() const { return m_levels; }
    const std::vector<int>& GetRowLines() const { return m_rowLines; }
    const std::vector<int>& GetColumnLines() const { return m_columnLines; }
    const std::vector<int>& GetRowPrices() const { return m_rowPrices; }
    const std::vector<int>& GetBarPositions() const { return m_barPositions; }
    const plat::Rect& GetGridRect() const { return m_grid; }
    std::uint32_t GetLastVolume() const { return m_nLastVolume; }
    bool IsCursorShown() const { return m_bCursor; }
    int GetSelected() const { return m_nSelected; }
    int GetLastIndex() const { return m_nLastIndex; }
    std::int32_t GetCentrePrice() const { return m_nCentre; }
    std::int32_t GetHalfRange() const { return m_nHalfRange; }
    std::int32_t GetMaxVolume() const { return m_nMaxVolume; }
    int GetBarThickness() const { return m_nBarThickness; }
    void SetPriceFormat(std::int32_t unit, int decimals)
    {
        m_nPriceUnit = unit;
        m_nDecimals = decimals;
    }

    // The label of a price at the unit with the decimals ("%ld" without decimals).
    static std::string PriceLabel(std::int32_t price, std::int32_t unit, int decimals);
    static int PickBarThickness(int gridHeight);

private:
    void ComputeGrid(const plat::Rect& rect);
    void RecalcGrid();
    void MakeEven();
    void SetGridInsets();
    void DrawGrid(plat::Dc& dc);
    void FillRowPrices();
    void DrawPriceScale(plat::Dc& dc, const plat::Rect* clip);
    void DrawVolumeScale(plat::Dc& dc);
    void DrawBars(plat::Dc& dc);
    plat::Point LevelToPoint(std::int32_t price, std::int32_t volume, bool bidSide) const;
    void DrawCursorLine(plat::Dc& dc);
    void DrawInfoStrip(plat::Dc& dc, const plat::Rect* clip);
    void RebuildArrays();
    void PressKey(std::uint32_t key);
    bool IsHongKong() const;
    int CentreColumn() const { return (m_nColumnCount + 1) / 2; }

    std::int32_t m_nTopPrice = 0;
    std::int32_t m_nBottomPrice = 0;
    std::int32_t m_nMaxVolume = 0;
    std::int32_t m_nCentre = 0;
    std::int32_t m_nHalfRange = 0;
    int m_nRowHeight = 18;
    int m_nRowCount = 0;
    int m_nColumnWidth = 36;
    int m_nColumnCount = 0;
    int m_nBarThickness = 1;
    bool m_bFixedRows = false;
    bool m_bFixedColumns = false;
    plat::Rect m_grid;
    plat::Rect m_insets;
    std::vector<int> m_rowLines;
    std::vector<int> m_columnLines;
    int m_nPenWidth = 1;
    std::int32_t m_nPriceUnit = 1000;
    int m_nDecimals = 2;
    std::int32_t m_nLotSize = 100;
    std::uint32_t m_nLastVolume = 0;
    double m_dVolumePerColumn = 0.0;
    double m_dPricePerRow = 0.0;
    std::vector<std::unique_ptr<PriceVolumeEntry>> m_levels;
    std::vector<int> m_levelPrices;
    std::vector<int> m_bidVolumes;
    std::vector<int> m_askVolumes;
    std::vector<int> m_barPositions;
    std::vector<int> m_drawnPrices;
    std::vector<int> m_rowPrices;
    int m_nLastIndex = 0;
    bool m_bCursor = false;
    int m_nSelected = 0;
    std::vector<std::uint8_t> m_request;
};
