// The intraday trend pane, as far as page switching uses it: its multi-day setting.
#pragma once

#include "chart/CutPane.h"

class CCutStockTrend : public CCutPane {
public:
    // The creation flag the pane factory passes (0x3000).
    static constexpr int kCreateFlag = 0x3000;
    CCutStockTrend() = default;
    CCutStockTrend(const plat::Rect& rect, CKtView* view, const StockUserInfo* stock, int flag)
        : CCutPane(rect, view, stock), m_nCreateFlag(flag)
    {
    }
    const char* GetRuntimeClass() const override { return "CCutStockTrend"; }
    int GetCreateFlag() const { return m_nCreateFlag; }
    // The intraday sub-chart mode (48 to 53) set through SetTrendSubChart.
    int GetSubChart() const { return m_nSubChart; }
    void SetSubChart(int mode) { m_nSubChart = mode; }
    static constexpr int kMaxMultiDays = 10;

    // The number of days in Setting/UserSeting/UserSeting.ini [多日分时] "多日分时参数", else in
    // the main profile, else 0.
    static int ReadMultiDayDays();
    // True when the stored setting differs from the one in use.
    bool MultiDaySettingChanged() const { return ReadMultiDayDays() != m_nDays; }
    // Takes the stored setting: 1 to 10 days show the multi-day chart, anything else the plain one.
    void ReadMultiDaySetting();
    int GetDays() const { return m_nDays; }
    bool IsMultiDay() const { return m_bMultiDay; }

private:
    int m_nCreateFlag = 0;
    int m_nSubChart = 0;
    int m_nDays = 0;
    bool m_bMultiDay = false;

    // Set by a list that switched the stock: the multi-day view drops and asks for all its days.
public:
    void SetReloadAllDays(bool reload) { m_bReloadAllDays = reload; }
    bool IsReloadAllDays() const { return m_bReloadAllDays; }

private:
    bool m_bReloadAllDays = false;
};

// Switches the intraday pane to the sub-chart mode (48 to 53); nothing for a null pane.
void SetTrendSubChart(CCutStockTrend* pane, int mode, int redraw);
