#include "chart/intraday/CutSHSZIndex.h"

#include <algorithm>

#include "chart/drawing/DrawYSplitter.h"
#include "chart/intraday/DrawTMajorIndexTrend.h"
#include "chart/intraday/DrawTVolume.h"
#include "chart/intraday/IndexPageSupport.h"
#include "chart/painter/KtLinear.h"
#include "common/instruments/StockLookup.h"
#include "host/PaneHost.h"

namespace {

constexpr int kShSzSlots = 2;
constexpr std::uint32_t kShSzTrendStyle = 0x40;
constexpr std::uint32_t kShSzVolumeStyle = 0;
constexpr std::uint32_t kShSzTrendState = 0x20000;
constexpr std::uint32_t kShSzSplitters[3] = {0x10000, 0x10001, 0x10002};
constexpr int kShSzSplitterHeight = 5;

} // namespace

CCutSHSZIndex::CCutSHSZIndex() : CCutIndexSetPage(kShSzSlots, true) { SetHelpID("[大盘-上证深证走势]"); }

CCutSHSZIndex::CCutSHSZIndex(const plat::Rect& rect, const StockUserInfo* stock, PaneHost* view)
    : CCutIndexSetPage(kShSzSlots, true, rect, view, stock)
{
    SetHelpID("[大盘-上证深证走势]");
    SetView(view);
    BuildPage(view);
    const StockUserInfo* shanghai = GetIndexStock(kShanghaiIndexId);
    const StockUserInfo* shenzhen = GetIndexStock(kShenzhenIndexId);
    if (shanghai && shenzhen)
        TakeRecords({shanghai, shenzhen});
    SetupIndexes();
}

void CCutSHSZIndex::BuildPage(PaneHost* view)
{
    if (m_trends.front())
        return;
    for (int k = 0; k < kShSzSlots; ++k) {
        CDrawTMajorIndexTrend* trend = AddTrend(k, {0, 30, 60, 0}, kShSzTrendStyle, view);
        if (CKtLinear* painter = trend->GetLinear())
            painter->AddState(kShSzTrendState);
        AddVolume(k, {0, 0, 60, 0}, kShSzVolumeStyle, view);
    }
    m_pKeyFigure = m_trends[0];
    CKtBase* panes[4] = {m_trends[0], m_volumeFigures[0], m_trends[1], m_volumeFigures[1]};
    for (int i = 0; i < 3; ++i) {
        auto splitter = std::make_unique<CDrawYSplitter>(plat::Rect{}, view, this);
        splitter->AddTopObj(panes[i]);
        splitter->AddBottomObj(panes[i + 1]);
        AddSplitter(std::move(splitter), kShSzSplitters[i], kKtDragVertical, view);
    }
}

bool CCutSHSZIndex::SetPageRect(const plat::Rect* rect, PaneHost* view, int mode)
{
    if (!rect || !m_trends[0] || !m_volumeFigures[1])
        return true;
    const int h = rect->height();
    CKtBase* panes[4] = {m_trends[0], m_volumeFigures[0], m_trends[1], m_volumeFigures[1]};
    plat::Rect old[4];
    for (int i = 0; i < 4; ++i)
        panes[i]->GetRect(&old[i]);
    const int whole = std::max(old[0].bottom, old[3].bottom) - std::min(old[0].top, old[3].top);
    const int defaults[3] = {(h / 6) * 2, h / 6, (h / 6) * 2};
    int top = rect->top;
    for (int i = 0; i < 4; ++i) {
        const int bottom =
            i < 3 ? top + indexpage::KeptShare(h, old[i].height(), whole, !old[i].isEmpty(), mode, defaults[i])
                  : rect->bottom;
        indexpage::SetFigureRect(panes[i], {rect->left, top, rect->right, bottom}, view);
        plat::Rect now;
        panes[i]->GetRect(&now);
        if (i < 3)
            PlaceSplitter(kShSzSplitters[i], {rect->left, now.bottom, rect->right, now.bottom + kShSzSplitterHeight});
        top = now.bottom;
    }
    FinishLayout(view);
    return true;
}
