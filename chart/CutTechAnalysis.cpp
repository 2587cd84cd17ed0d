#include "chart/CutTechAnalysis.h"

#include "common/FolderBuilder.h"
#include "dialogs/TechUnionItem.h"
#include "platform/base/Profile.h"
#include "platform/ui/Window.h"

namespace {

// The daily chart's first two figures: the K-line with its averages and the volume.
const char* const kTechDefaultDailyIndicators[] = {"MA", "VOL"};

} // namespace

void CCutTechAnalysis::AttachOwner(plat::Window* owner) { m_owner = owner ? owner->id() : 0; }

void CCutTechAnalysis::RequestRedraw()
{
    plat::Window* owner = plat::Window::fromId(m_owner);
    if (!owner) return;
    ++m_nRedrawRequests;
    owner->invalidate();
}

void LoadDefaultIndicatorSet(CCutTechAnalysis* container)
{
    if (!container) return;
    container->Indicators().assign(std::begin(kTechDefaultDailyIndicators), std::end(kTechDefaultDailyIndicators));
}

CCutTechAnalysis::CCutTechAnalysis(const plat::Rect& rect, CKtView* view, const StockUserInfo* stock, int mode,
                                   int period, int viewKind, int flag,
                                   std::vector<std::unique_ptr<TechUnionItem>>* indicators)
    : CCutPane(rect, view, stock),
      m_nMode(mode >= 1 && mode <= 3 ? mode : 3),
      m_nPeriod(period >= 1 && period <= 9 ? period : kDayPeriod),
      m_nViewKind(viewKind & 0xFF),
      m_nFlag(flag & 0xFF)
{
    if (!indicators || indicators->empty()) return;
    for (const auto& item : *indicators)
        if (item)
            for (const std::string& name : item->indicators) m_indicators.push_back(name);
    indicators->clear();
}

void CCutTechAnalysis::SetPeriod(int period, StockUserInfo* stock, CKtView* view, int ask)
{
    ++m_nPeriodSets;
    m_nPeriod = period;
    if (stock) SetStockInfo(stock);
    if (view) SetView(view);
}

void CCutTechAnalysis::LoadKLineFlips()
{
    ++m_nFlipLoads;
    m_bFirstLoad = false;
}

// ---- the grid-line and time-line options of the user settings ----

void CCutTechAnalysis::ReadGridLineOption()
{
    m_bGridLines = plat::profile::readInt("网格线显隐", "网格线", 0, GetUserSettingIniPath()) != 0;
}

void CCutTechAnalysis::ReadTimeLineOption()
{
    m_bTimeLines = plat::profile::readInt("时间间隔线显隐", "时间间隔线", 0, GetUserSettingIniPath()) != 0;
}
