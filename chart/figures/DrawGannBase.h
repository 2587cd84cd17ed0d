// The Gann square and hexagon objects as the Gann page uses them: start price, decimals, the
// scale and origin offsets, and their parameter records. Their figures are drawn elsewhere.
#pragma once

#include "chart/objects/KtDrawObj.h"
#include "dialogs/DlgGannParams.h"
#include "platform/paint/Geometry.h"
#include "view/core/KtView.h"

#include <cstdint>

class CDrawGannBase : public CKtDrawObj {
public:
    static constexpr int kDefaultScale = 10;
    static constexpr int kMinScale = 5;
    static constexpr int kMaxScale = 20;

    const char* GetRuntimeClass() const override { return "CDrawGannBase"; }
    // The scale in tenths one up (not above 20) or down (not below 5); the layout is recomputed.
    void Zoom(bool larger);
    // Adds the offset to the origin offsets (reset: sets them to 0); resetScale sets the scale to 10.
    void Scroll(plat::Point offset, bool reset, bool resetScale);
    void SetStartPrice(float price) { m_fStartPrice = price; }
    void SetDecimals(std::int16_t decimals) { m_nDecimals = decimals; }
    // The next drawing recomputes the layout.
    void InvalidateLayout() { m_nLayout = 0; }

    float GetStartPrice() const { return m_fStartPrice; }
    std::int16_t GetDecimals() const { return m_nDecimals; }
    int GetScale() const { return m_nScale; }
    plat::Point GetOffset() const { return m_ptOffset; }
    std::int32_t GetLayout() const { return m_nLayout; }

protected:
    // Recomputes and repaints after a change; the figure code fills the layout.
    void Relayout();
    // The record with the start price through the view's dialog of the key; taken after OK.
    template <class Record>
    int EditRecord(int key, Record* params)
    {
        if (!m_pView)
            return 0;
        Record record = *params;
        record.startPrice = m_fStartPrice;
        if (!m_pView->EditGannParams(key, &record))
            return 0;
        *params = record;
        m_fStartPrice = float(record.startPrice);
        Relayout();
        return 1;
    }

    float m_fStartPrice = 0;
    std::int16_t m_nDecimals = 2;
    std::int32_t m_nLayout = 0;
    int m_nScale = kDefaultScale;
    plat::Point m_ptOffset{0, 0};
};

class CDrawGannSquare : public CDrawGannBase {
public:
    static constexpr std::int32_t kObjectId = 30124;
    static constexpr int kKey = 'p';
    CDrawGannSquare();
    const char* GetRuntimeClass() const override { return "CDrawGannSquare"; }
    // The square's record through the view's dialog, applied after OK; 1 when it was.
    int EditParameters() override;
    GannSquareParams m_params;
};

class CDrawGannHexagon : public CDrawGannBase {
public:
    static constexpr std::int32_t kObjectId = 30125;
    static constexpr int kKey = 'q';
    CDrawGannHexagon();
    const char* GetRuntimeClass() const override { return "CDrawGannHexagon"; }
    int EditParameters() override;
    GannHexagonParams m_params;
};
