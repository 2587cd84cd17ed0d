#include "chart/drawing/DrawYSplitter.h"

#include "chart/drawing/SplitterDrag.h"
#include "controls/resources/ControlResources.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Input.h"

#include <algorithm>

CDrawYSplitter::CDrawYSplitter(const plat::Rect& rect, PaneHost* view, CKtBase* page) : CKtDrawObj(rect)
{
    SetView(view);
    SetParent(page);
    SetTag(1);
}

void CDrawYSplitter::Release()
{
    m_first.clear();
    m_second.clear();
}

void CDrawYSplitter::ResetLinks()
{
    Release();
    m_rect = {};
}

CKtBase* CDrawYSplitter::AddTopObj(CKtBase* object)
{
    if (object)
        m_first.push_back(object->GetObjectId());
    return object;
}

CKtBase* CDrawYSplitter::AddBottomObj(CKtBase* object)
{
    if (object)
        m_second.push_back(object->GetObjectId());
    return object;
}

bool CDrawYSplitter::IsLinked(std::uint32_t id, bool firstSide) const
{
    const std::vector<std::int32_t>& side = firstSide ? m_first : m_second;
    return std::find(side.begin(), side.end(), std::int32_t(id)) != side.end();
}

std::int32_t CDrawYSplitter::GetFirstLinkedId(bool firstSide) const
{
    const std::vector<std::int32_t>& side = firstSide ? m_first : m_second;
    return side.empty() ? -1 : side.front();
}

bool CDrawYSplitter::GetDragRect(plat::Rect* out, int, int)
{
    return out && splitter_drag::DragRange(*this, false, m_first, m_second, out);
}

void CDrawYSplitter::UpdateLayout() { splitter_drag::FitNeighbours(*this, false, m_first, m_second); }

void CDrawYSplitter::DrawBackground(plat::Dc* dc)
{
    if (dc)
        dc->fillSolidRect(m_rect, plat::rgb(255, 255, 255));
}

bool CDrawYSplitter::OnLButtonDown(std::uint32_t, int x, int y, PaneHost*)
{
    return splitter_drag::Drag(*this, false, m_first, m_second, x, y);
}

bool CDrawYSplitter::OnSetCursor(plat::Window*, std::uint32_t hit, std::uint32_t)
{
    if (!IsVisible() || hit != 0)
        return false;
    plat::setCursor(splitter_drag::ResizeCursor(kIdcSplitDown, plat::IDC_SIZENS));
    EmptyHook();
    return true;
}

void CDrawYSplitter::PlaceAtNeighbours()
{
    CKtBase* top = m_first.empty() || !m_pParent ? nullptr : m_pParent->FindChildById(m_first.front());
    if (!top)
        return;
    plat::Rect above;
    top->GetRect(&above);
    const int h = std::max<int>(int(m_nMinHeight), 2);
    m_rect = {above.left, above.bottom, above.right, above.bottom + h};
}
