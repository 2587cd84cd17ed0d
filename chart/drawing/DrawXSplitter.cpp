#include "chart/drawing/DrawXSplitter.h"

#include "chart/drawing/SplitterDrag.h"
#include "controls/resources/ControlResources.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Input.h"

#include <algorithm>

CDrawXSplitter::CDrawXSplitter(const plat::Rect& rect, PaneHost* view, CKtBase* page) : CKtDrawObj(rect)
{
    SetView(view);
    SetParent(page);
    SetTag(0);
}

void CDrawXSplitter::Release()
{
    m_first.clear();
    m_second.clear();
}

void CDrawXSplitter::ResetLinks()
{
    Release();
    m_rect = {};
}

CKtBase* CDrawXSplitter::AddLeftObj(CKtBase* object)
{
    if (object)
        m_first.push_back(object->GetObjectId());
    return object;
}

CKtBase* CDrawXSplitter::AddRightObj(CKtBase* object)
{
    if (object)
        m_second.push_back(object->GetObjectId());
    return object;
}

bool CDrawXSplitter::IsLinked(std::uint32_t id, bool firstSide) const
{
    const std::vector<std::int32_t>& side = firstSide ? m_first : m_second;
    return std::find(side.begin(), side.end(), std::int32_t(id)) != side.end();
}

std::int32_t CDrawXSplitter::GetFirstLinkedId(bool firstSide) const
{
    const std::vector<std::int32_t>& side = firstSide ? m_first : m_second;
    return side.empty() ? -1 : side.front();
}

bool CDrawXSplitter::GetDragRect(plat::Rect* out, int, int)
{
    return out && splitter_drag::DragRange(*this, true, m_first, m_second, out);
}

void CDrawXSplitter::UpdateLayout() { splitter_drag::FitNeighbours(*this, true, m_first, m_second); }

void CDrawXSplitter::DrawBackground(plat::Dc* dc)
{
    if (dc)
        dc->fillSolidRect(m_rect, plat::rgb(255, 255, 255));
}

bool CDrawXSplitter::OnLButtonDown(std::uint32_t, int x, int y, PaneHost*)
{
    return splitter_drag::Drag(*this, true, m_first, m_second, x, y);
}

bool CDrawXSplitter::OnSetCursor(plat::Window*, std::uint32_t hit, std::uint32_t)
{
    if (!IsVisible() || hit != 0)
        return false;
    plat::setCursor(splitter_drag::ResizeCursor(kIdcSplitAcross, plat::IDC_SIZEWE));
    EmptyHook();
    return true;
}

void CDrawXSplitter::PlaceAtNeighbours()
{
    if (!m_pParent || m_first.empty())
        return;
    plat::Rect span{};
    bool any = false;
    for (std::int32_t id : m_first) {
        CKtBase* left = m_pParent->FindChildById(id);
        if (!left)
            continue;
        plat::Rect r;
        left->GetRect(&r);
        span = any ? plat::Rect{std::min(span.left, r.left), std::min(span.top, r.top), std::max(span.right, r.right),
                                std::max(span.bottom, r.bottom)}
                   : r;
        any = true;
    }
    CKtBase* first = any ? m_pParent->FindChildById(m_first.front()) : nullptr;
    if (!first)
        return;
    plat::Rect edge;
    first->GetRect(&edge);
    const int w = std::max<int>(int(m_nMinWidth), 2);
    m_rect = {edge.right, span.top, edge.right + w, span.bottom};
}
