#include "chart/CutStockTrend.h"

#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"

namespace {

constexpr const char* kMultiDaySection = "多日分时";
constexpr const char* kMultiDayKey = "多日分时参数";
constexpr const char* kTrendUserSetingFile = "UserSeting/UserSeting.ini";
constexpr const char* kTrendMainProfileFile = "Brannock.ini";

} // namespace

int CCutStockTrend::ReadMultiDayDays()
{
    const std::string setting = GetUserDataPath(kFolderSetting);
    int days = 0;
    if (IniGetInt(kMultiDaySection, kMultiDayKey, days, setting + kTrendUserSetingFile)) return days;
    if (IniGetInt(kMultiDaySection, kMultiDayKey, days, setting + kTrendMainProfileFile)) return days;
    return 0;
}

void CCutStockTrend::ReadMultiDaySetting()
{
    m_nDays = ReadMultiDayDays();
    m_bMultiDay = m_nDays >= 1 && m_nDays <= kMaxMultiDays;
}

void SetTrendSubChart(CCutStockTrend* pane, int mode, int redraw)
{
    if (pane) pane->SetSubChart(mode);
}
