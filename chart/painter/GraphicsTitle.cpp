// The painter's title strip, margin rectangles, corner buttons, mark rectangle and link groups.
#include "chart/painter/KtLinear.h"

#include "chart/figures/DrawTechKLine.h"
#include "chart/objects/DragObjManager.h"
#include "chart/painter/GraphicsSupport.h"
#include "common/DrawHelpers.h"

using namespace gfx_support;

namespace {

constexpr int kCornerIconWidth = 16;
// Global option: corner icon 66 instead of 67.
constexpr std::uint32_t kOptCornerIconAlt = 0x80;

} // namespace

plat::Rect CKtLinear::GetTitleRect() const
{
    const auto* kline = dynamic_cast<const CDrawTechKLine*>(m_pOwner);
    const int reserve = kline ? kline->GetRightReserve() : 0;
    return {m_plot.left + 1, m_rcFigure.top + 1, m_plot.left + m_plot.width + 1 - reserve - m_rcMargin.right,
            m_rcFigure.top + m_rcMargin.top - 1};
}

plat::Rect CKtLinear::GetMarginRect(unsigned flags) const
{
    plat::Rect rc = m_rcFigure;
    if (flags & kGfxLeftMargin)
        rc.right = m_plot.left;
    else if (flags & kGfxTopMargin)
        rc.bottom = m_plot.top;
    else if (flags & kGfxRightMargin)
        rc.left = m_plot.right;
    else if (flags & kGfxBottomMargin)
        rc.top = m_plot.bottom;
    else
        rc = {};
    return rc;
}

plat::Rect CKtLinear::GetButtonArea(int kind) const
{
    if (TestState(kGfxRightMargin)) {
        plat::Rect rc{m_plot.right, m_rcFigure.top, m_rcFigure.right, m_rcFigure.top + m_rcMargin.top};
        rc.right = rc.left;
        return rc;
    }
    if (TestState(kGfxLeftMargin)) {
        plat::Rect rc{m_rcFigure.left, m_rcFigure.top, m_plot.left, m_rcFigure.top + m_rcMargin.top};
        if (kind == 1)
            rc.left = rc.right - m_plot.left;
        else if (kind == 2)
            rc.left = rc.right = m_rcFigure.left + 1;
        return rc;
    }
    return {};
}

void CKtLinear::DrawCornerButtons(int flags)
{
    const plat::ImageList* images = ChartImages();
    if (!m_pDC || !images)
        return;
    const plat::Rect area = GetButtonArea(1);
    if (area == plat::Rect{})
        return;
    plat::Dc& dc = *m_pDC;
    if (flags & kCornerFrame) {
        const plat::Color inverse = InverseBackColor();
        dc.draw3dRect(area, inverse, inverse);
    }
    int x = area.left;
    const int y = area.top - 1;
    const auto icon = [&](int index) {
        DrawImageListItem(images, dc, index, x, y, plat::ILD_TRANSPARENT, plat::Rect{});
    };
    if (flags & kCornerFirst) {
        icon(12);
        x += kCornerIconWidth;
    }
    if (flags & (kCornerSecondA | kCornerSecondB)) {
        icon((flags & kCornerSecondA) ? 9 : 70);
        x += kCornerIconWidth;
    }
    if (flags & kCornerThirdA)
        icon(GetPublicData()->HasOptions(kOptCornerIconAlt, 0) ? 66 : 67);
    else if (flags & kCornerThirdB)
        icon(49);
}

int CKtLinear::HitTestCornerButtons(int x, int y, int flags) const
{
    plat::Rect area = GetButtonArea(2);
    if (area == plat::Rect{})
        return -1;
    area.right += kCornerIconWidth;
    const plat::Point pt{x, y};
    const auto next = [&area] { area.offset(kCornerIconWidth, 0); };
    if (flags & kCornerFirst) {
        if (area.contains(pt))
            return kCornerFirst;
        next();
    }
    if (flags & (kCornerSecondA | kCornerSecondB)) {
        if (area.contains(pt))
            return (flags & kCornerSecondA) ? kCornerSecondA : kCornerSecondB;
        next();
    }
    if ((flags & (kCornerThirdA | kCornerThirdB)) && area.contains(pt))
        return (flags & kCornerThirdA) ? kCornerThirdA : kCornerThirdB;
    return -1;
}

CKtBase* CKtLinear::FindLinkedFigure(const CKtBase* figure, bool forward) const
{
    if (!figure || !m_pLinkGroups || m_pLinkGroups->empty())
        return nullptr;
    for (const CDragObjManager* group : *m_pLinkGroups) {
        int k = 0;
        if (!group || !group->IndexOf(figure->GetObjectId(), &k))
            continue;
        const int n = group->GetObjCount();
        for (int i = forward ? k + 1 : k - 1; i >= 0 && i < n; i += forward ? 1 : -1) {
            CKtBase* member = group->GetObjectAt(i);
            if (member && member->IsVisible())
                return member;
        }
    }
    return nullptr;
}

CDragObjManager* CKtLinear::GetFigureList(const CKtBase* figure) const
{
    if (!m_pLinkGroups)
        return nullptr;
    const CKtBase* wanted = figure ? figure : m_pOwner;
    if (!wanted)
        return nullptr;
    for (CDragObjManager* group : *m_pLinkGroups)
        if (group && group->Contains(wanted->GetObjectId()))
            return group;
    return nullptr;
}

void CKtLinear::SetMarkRect(int left, int top, int right, int bottom, CKtBase* figure, int mode)
{
    const plat::Rect rc{left, top, right, bottom};
    switch (mode) {
    case 3:
        m_rcTitle = rc;
        return;
    case 2:
        return;
    case 0:
        m_rcTitle = rc;
        if (!m_rcTitle.isEmpty())
            AddState(kGfxMarkRect);
        if (m_pLinkedFigures && figure) {
            for (CKtBase* other : *m_pLinkedFigures) {
                auto* otherFigure = dynamic_cast<CKtMinuteFigure*>(other);
                if (!otherFigure || other == figure)
                    continue;
                CKtLinear* painter = otherFigure->GetLinear();
                if (painter && painter != this && painter->TestState(kGfxMarkRect))
                    painter->ClearMarkRect();
            }
        }
        return;
    default:
        if (!m_rcTitle.isEmpty())
            m_rcTitle = rc;
        return;
    }
}

plat::Rect CKtLinear::GetMarkRect() const
{
    if (!TestState(kGfxMarkRect))
        return {};
    return {m_rcTitle.left, m_rcTitle.top, m_rcTitle.left, m_rcTitle.bottom};
}

void CKtLinear::ClearMarkRect()
{
    if (!TestState(kGfxMarkRect))
        return;
    RemoveState(kGfxMarkRect);
    m_rcTitle = {};
}
