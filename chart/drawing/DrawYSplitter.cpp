#include "chart/drawing/DrawYSplitter.h"

#include <algorithm>

CDrawYSplitter::CDrawYSplitter(const plat::Rect& rect, CKtView* view, CKtBase* page) : CKtDrawObj(rect)
{
    SetView(view);
    SetParent(page);
}

CKtBase* CDrawYSplitter::AddTopObj(CKtBase* object)
{
    if (object && std::find(m_topIds.begin(), m_topIds.end(), object->GetObjectId()) == m_topIds.end())
        m_topIds.push_back(object->GetObjectId());
    return object;
}

CKtBase* CDrawYSplitter::AddBottomObj(CKtBase* object)
{
    if (object && std::find(m_bottomIds.begin(), m_bottomIds.end(), object->GetObjectId()) == m_bottomIds.end())
        m_bottomIds.push_back(object->GetObjectId());
    return object;
}

void CDrawYSplitter::ResetLinks()
{
    m_topIds.clear();
    m_bottomIds.clear();
}

CKtBase* CDrawYSplitter::FindNeighbour(std::int32_t id) const
{
    return m_pParent ? m_pParent->FindChildById(id) : nullptr;
}

void CDrawYSplitter::UpdateLayout()
{
    CKtBase* top = m_topIds.empty() ? nullptr : FindNeighbour(m_topIds.front());
    if (!top)
        return;
    plat::Rect above;
    top->GetRect(&above);
    const int h = std::max<int>(int(m_nMinHeight), 2);
    m_rect = {above.left, above.bottom, above.right, above.bottom + h};
}
