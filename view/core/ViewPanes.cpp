#include "view/core/ViewPanes.h"

#include "chart/objects/KtDrawObj.h"

ViewPanes::ViewPanes(Forget forget) : m_forget(std::move(forget)) {}

ViewPanes::~ViewPanes() = default;

CKtDrawObj* ViewPanes::Get(ViewPane which) const
{
    const Pair& pair = m_pairs[int(which)];
    return pair.own ? pair.own.get() : pair.linked;
}

void ViewPanes::SetOwn(ViewPane which, std::unique_ptr<CKtDrawObj> pane)
{
    Replace(m_pairs[int(which)].own, std::move(pane));
}

void ViewPanes::Reset(ViewPane which)
{
    Pair& pair = m_pairs[int(which)];
    if (pair.own) pair.own->Release();
    Drop(pair.own);
    pair.linked = nullptr;
}

void ViewPanes::LinkTo(const ViewPanes& other)
{
    for (int i = 0; i < kViewPaneCount; ++i) {
        if (other.m_pairs[i].own)
            m_pairs[i].linked = other.m_pairs[i].own.get();
        else if (!m_pairs[i].linked)
            m_pairs[i].linked = other.m_pairs[i].linked;
    }
}

void ViewPanes::SetRightManager(std::unique_ptr<CKtDrawObj> manager)
{
    Replace(m_rightManager, std::move(manager));
}

void ViewPanes::SetStarField(std::unique_ptr<CKtDrawObj> pane) { Replace(m_starField, std::move(pane)); }
void ViewPanes::SetGann(std::unique_ptr<CKtDrawObj> pane) { Replace(m_gann, std::move(pane)); }
void ViewPanes::SetBasicInfo(std::unique_ptr<CKtDrawObj> pane) { Replace(m_basicInfo, std::move(pane)); }

void ViewPanes::ReleaseCharts()
{
    Release(m_starField);
    Release(m_gann);
    for (Pair& pair : m_pairs) Release(pair.own);
}

void ViewPanes::ReleaseRightManager() { Release(m_rightManager); }

void ViewPanes::Drop(std::unique_ptr<CKtDrawObj>& pane)
{
    if (!pane) return;
    if (m_forget) m_forget(pane.get());
    pane.reset();
}

void ViewPanes::Replace(std::unique_ptr<CKtDrawObj>& slot, std::unique_ptr<CKtDrawObj> pane)
{
    Drop(slot);
    slot = std::move(pane);
}

void ViewPanes::Release(std::unique_ptr<CKtDrawObj>& pane)
{
    if (!pane) return;
    pane->Release();
    Drop(pane);
}
