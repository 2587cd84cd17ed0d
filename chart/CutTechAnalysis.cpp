#include "chart/CutTechAnalysis.h"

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
