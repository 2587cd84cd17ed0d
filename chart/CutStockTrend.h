// The intraday trend pane, as far as page switching uses it: its multi-day setting.
#pragma once

class CCutStockTrend {
public:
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
    int m_nDays = 0;
    bool m_bMultiDay = false;

    // Set by a list that switched the stock: the multi-day view drops and asks for all its days.
public:
    void SetReloadAllDays(bool reload) { m_bReloadAllDays = reload; }
    bool IsReloadAllDays() const { return m_bReloadAllDays; }

private:
    bool m_bReloadAllDays = false;
};
