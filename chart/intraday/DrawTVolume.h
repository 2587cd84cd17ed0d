// The volume figure of the intraday pages: a stick per minute from 0 up to the minute's
// volume, on an axis from 0 to the day's largest volume.
#pragma once

#include <memory>

#include "controls/DrawBitBut.h"
#include "chart/intraday/DrawTMinuteSeries.h"

class CDrawTVolume : public CDrawTMinuteSeries {
public:
    CDrawTVolume() = default;
    CDrawTVolume(const plat::Rect& rect, const plat::Rect& margin, std::uint32_t option);
    const char* GetRuntimeClass() const override { return "CDrawTVolume"; }
    void Serialize(plat::Archive&) override {}
    // Slots {volumes, minute elements (only with exactly two slots)}.
    void SetVolumeData(const TrendDataRecord& record, PaneHost* view);
    void UpdateData(const TrendDataRecord& record, PaneHost* view) override { SetVolumeData(record, view); }
    // TrendScaleParams: only the last field, the largest volume.
    int ExchangeParams(void* block, int write) override;
    void RecalAxisScalePos(int mode) override;
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    void DrawReplay(plat::Dc* dc, int value) override;
    CDrawBitBut* GetButtonBar() override { return m_pButtons.get(); }
    // The figure keeps the bar the page gives it.
    void SetButtonBar(std::unique_ptr<CDrawBitBut> bar) { m_pButtons = std::move(bar); }
    void SetEnabled(bool on) { m_bEnabled = on; }
    // The index pages hand IndexMinute elements as slot 1.
    void SetIndexMinutes(bool on) { m_bIndexMinutes = on; }
    // Whether the last Draw drew bars (tests).
    bool DrewBars() const { return m_bDrewBars; }

private:
    void DrawBars(int from, int count, bool ownColours);
    void DrawTitle();

    std::unique_ptr<CDrawBitBut> m_pButtons;
    bool m_bEnabled = true;
    bool m_bDrewBars = false;
    bool m_bIndexMinutes = false;
};
