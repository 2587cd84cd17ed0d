// The info-window pane of the intraday page: it frames its plot area and records that
// rectangle with the view for a hosted info window (the factory makes none here).
#pragma once

#include "chart/intraday/DrawTMinuteSeries.h"

class InfoHostWindow;

class CDrawNewsInfo : public CDrawTMinuteSeries {
public:
    CDrawNewsInfo() = default;
    CDrawNewsInfo(const plat::Rect& rect, const plat::Rect& margin, std::uint32_t option)
        : CDrawTMinuteSeries(rect, margin, option)
    {
    }
    ~CDrawNewsInfo() override;
    const char* GetRuntimeClass() const override { return "CDrawNewsInfo"; }
    // The record's first slot is the instrument; only the host window is asked for.
    void UpdateData(const TrendDataRecord& record, PaneHost* view) override
    {
        m_pNewsStock = static_cast<const StockUserInfo*>(record.arrays > 0 ? record.pArrays[0] : nullptr);
        m_nFilled = int(record.count);
        SetInfoData(&record, view);
    }
    void SetInfoData(const TrendDataRecord* record, PaneHost* view);
    const StockUserInfo* GetNewsStock() const { return m_pNewsStock; }
    // A non-zero flag hides the news window; 0 shows it when the strip has a rectangle.
    void ShowAttachedWindow(int flag)
    {
        m_bWindowShown = flag == 0 && !m_rect.isEmpty();
    }
    bool IsWindowShown() const { return m_bWindowShown; }
    // The forwarded option shows or hides the news window, not an indicator's sink.
    void ForwardToTechObj(int flag) override { ShowAttachedWindow(flag); }

    void Release() override;
    void Show(bool show, PaneHost* view, bool recursive) override;
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    int GetBarIndexAt(int, int, bool) const override { return -1; }
    void RecalAxisScalePos(int mode) override { CDrawTechKLine::RecalAxisScalePos(mode); }

private:
    void EnsureHostWindow();
    void ForgetHost();

    const StockUserInfo* m_pNewsStock = nullptr;
    InfoHostWindow* m_pHostWindow = nullptr;
    bool m_bWindowShown = false;
};
