#include "quote/right/GridMassData.h"

#include "common/AppServices.h"

CGridMassData::CGridMassData() { LoadLevels(); }

void CGridMassData::LoadLevels()
{
    const AppServices* app = GetAppServices();
    if (!app) return;
    m_levels[0] = static_cast<std::int16_t>(app->GetProfileInt(kMassLevelSection, kMassLevelBeginKey, kMassLevelBeginDefault));
    m_levels[1] = static_cast<std::int16_t>(app->GetProfileInt(kMassLevelSection, kMassLevelEndKey, kMassLevelEndDefault));
}

bool CGridMassData::SaveLevels() const
{
    AppServices* app = GetAppServices();
    if (!app) return false;
    const bool begin = app->WriteProfileInt(kMassLevelSection, kMassLevelBeginKey, m_levels[0]);
    const bool end = app->WriteProfileInt(kMassLevelSection, kMassLevelEndKey, m_levels[1]);
    return begin && end;
}
