#include "chart/drawing/DrawXSplitter.h"

#include <algorithm>

CDrawXSplitter::CDrawXSplitter(const plat::Rect& rect, CKtView* view, CKtBase* page) : CKtDrawObj(rect)
{
    SetView(view);
    SetParent(page);
}

CKtBase* CDrawXSplitter::AddLeftObj(CKtBase* object)
{
    if (object && std::find(m_leftIds.begin(), m_leftIds.end(), object->GetObjectId()) == m_leftIds.end())
        m_leftIds.push_back(object->GetObjectId());
    return object;
}

CKtBase* CDrawXSplitter::AddRightObj(CKtBase* object)
{
    if (object && std::find(m_rightIds.begin(), m_rightIds.end(), object->GetObjectId()) == m_rightIds.end())
        m_rightIds.push_back(object->GetObjectId());
    return object;
}

void CDrawXSplitter::ResetLinks()
{
    m_leftIds.clear();
    m_rightIds.clear();
}

void CDrawXSplitter::UpdateLayout()
{
    if (!m_pParent || m_leftIds.empty())
        return;
    plat::Rect span{};
    bool any = false;
    for (std::int32_t id : m_leftIds) {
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
    if (!any)
        return;
    CKtBase* first = m_pParent->FindChildById(m_leftIds.front());
    plat::Rect edge;
    first->GetRect(&edge);
    const int w = std::max<int>(int(m_nMinWidth), 2);
    m_rect = {edge.right, span.top, edge.right + w, span.bottom};
}
