// The news-mark strip of the intraday page: the instrument it marks and its news window state.
#pragma once

#include "chart/intraday/DrawTMinuteSeries.h"

class CDrawNewsInfo : public CDrawTMinuteSeries {
public:
    CDrawNewsInfo() = default;
    CDrawNewsInfo(const plat::Rect& rect, const plat::Rect& margin, std::uint32_t option)
        : CDrawTMinuteSeries(rect, margin, option)
    {
    }
    const char* GetRuntimeClass() const override { return "CDrawNewsInfo"; }
    // The record's first slot is the instrument.
    void UpdateData(const TrendDataRecord& record, CKtView* view) override
    {
        m_pNewsStock = static_cast<const StockUserInfo*>(record.arrays > 0 ? record.pArrays[0] : nullptr);
        m_nFilled = int(record.count);
    }
    const StockUserInfo* GetNewsStock() const { return m_pNewsStock; }
    // A non-zero flag hides the news window; 0 shows it when the strip has a rectangle.
    void ShowAttachedWindow(int flag)
    {
        m_bWindowShown = flag == 0 && !m_rect.isEmpty();
    }
    bool IsWindowShown() const { return m_bWindowShown; }

private:
    const StockUserInfo* m_pNewsStock = nullptr;
    bool m_bWindowShown = false;
};
