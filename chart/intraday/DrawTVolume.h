// The volume figure of the intraday page: a stick per minute, coloured by the price's move.
#pragma once

#include <memory>

#include "controls/DrawBitBut.h"
#include "chart/intraday/DrawTMinuteSeries.h"

class CDrawTVolume : public CDrawTMinuteSeries {
public:
    CDrawTVolume() = default;
    CDrawTVolume(const plat::Rect& rect, const plat::Rect& margin, std::uint32_t option)
        : CDrawTMinuteSeries(rect, margin, option)
    {
    }
    const char* GetRuntimeClass() const override { return "CDrawTVolume"; }
    // Slots: {volumes, minute elements}; the prices of the elements are kept as series 1.
    void UpdateData(const TrendDataRecord& record, CKtView* view) override;
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    CDrawBitBut* GetButtonBar() override { return m_pButtons.get(); }
    // The figure keeps the bar the page gives it.
    void SetButtonBar(std::unique_ptr<CDrawBitBut> bar) { m_pButtons = std::move(bar); }

private:
    std::unique_ptr<CDrawBitBut> m_pButtons;
};
