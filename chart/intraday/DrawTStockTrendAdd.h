// An overlay figure of the intraday page: another instrument's minute prices drawn on the
// page's time axis in its own colour, with its name in the page's title line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "chart/intraday/DrawTStockTrend.h"

struct ColorProperty;

class CDrawTStockTrendAdd : public CDrawTStockTrend {
public:
    CDrawTStockTrendAdd() = default;
    CDrawTStockTrendAdd(const plat::Rect& rect, const plat::Rect& margin, std::uint32_t option)
        : CDrawTStockTrend(rect, margin, option)
    {
    }
    const char* GetRuntimeClass() const override { return "CDrawTStockTrendAdd"; }
    ~CDrawTStockTrendAdd() override { FreeData(); }

    // One price line in the overlay's colour around its own previous close (the shared step
    // on a multi-day page); no grid, frame or title.
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    // The edges drawn (exchanged when flipped) and the step per row.
    void GetOverlayRange(std::int32_t* top, std::int32_t* bottom, double* step) const;
    // Only the object's own move: the page moves the overlays with the price figure.
    void MoveTo(plat::Rect rect) override { CKtBase::MoveTo(rect); }
    // The page does the hit test by name.
    bool OnLButtonDown(std::uint32_t, int, int, PaneHost*) override { return false; }

    // The process-wide selected overlay index (-1 none), set by a hit on an overlay's name.
    static std::int16_t GetSelectedIndex();
    static void SetSelectedIndex(std::int16_t index);
    bool IsSelected() const { return GetSelectedIndex() == m_nIndex; }

    // packed = slot width x 65536 + slot left (signed); the slot runs 20 pixels down from the painter's
    // title top. A hit selects this overlay and repaints it; 1 for a hit, else 0.
    int HitTitle(std::uint32_t packed, int x, int y);
    // Frees the minute elements and the two further arrays.
    void FreeData();
    // Zeroed arrays of count minutes.
    void AllocData(int count);

    ColorProperty* GetColorEntry() const { return m_pColor; }
    void SetColorEntry(ColorProperty* color) { m_pColor = color; }
    std::int16_t GetIndex() const { return m_nIndex; }
    void SetIndex(std::int16_t index) { m_nIndex = index; }
    std::vector<TrendMinute>& Elements() { return m_elements; }
    std::vector<std::int32_t>& SecondArray() { return m_second; }
    std::vector<std::int32_t>& ThirdArray() { return m_third; }
    int GetOverlayFilled() const { return m_nOverlayFilled; }
    void SetOverlayFilled(int filled) { m_nOverlayFilled = filled; }
    void ClearScale()
    {
        m_fScale = 0.0f;
        m_dScale = 0.0;
    }
    float GetScaleF() const { return m_fScale; }
    double GetScaleD() const { return m_dScale; }

private:
    ColorProperty* m_pColor = nullptr;  // a named entry of the global settings, not owned
    std::int16_t m_nIndex = 0;
    std::vector<TrendMinute> m_elements;
    int m_nOverlayFilled = 0;
    std::vector<std::int32_t> m_second;
    std::vector<std::int32_t> m_third;
    float m_fScale = 0.0f;
    double m_dScale = 0.0;
};

struct StockUserInfo;

// The record that asks a page for an object by the first int32 (13: an overlay of the
// instrument), laid out as the instrument picker's request of three pointer-sized words: the
// kind, the page that asks, the instrument.
struct TrendObjectRecord {
    static constexpr std::int32_t kOverlay = 13;
    static constexpr std::int32_t kFormula = -9999;
    std::int32_t kind = kOverlay;
    std::int32_t reserved = 0;
    void* source = nullptr;
    StockUserInfo* stock = nullptr;
};
static_assert(offsetof(TrendObjectRecord, stock) == 2 * sizeof(std::uintptr_t),
              "the instrument is the request's third word");
