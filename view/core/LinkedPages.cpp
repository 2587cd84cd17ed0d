// The links between a page, its partner and the pages that follow it.
#include "view/core/LinkedPages.h"

#include "view/ViewCutPage.h"

#include <vector>

void LinkedPages::Link(CViewCutPage* partner)
{
    m_partner = partner;
    if (!partner) return;
    partner->Links().m_partner = &m_page;
    // A partner outside every frame (a floating bar's panel) hears the answers of this page's.
    m_page.Answers().ShareWith(*partner);
}

void LinkedPages::AddSub(CViewCutPage* page)
{
    if (!page) return;
    m_subs.push_back(page);
    page->Links().m_partner = &m_page;
    m_page.Answers().ShareWith(*page);
}

CViewCutPage* LinkedPages::Target()
{
    if (m_partner) return m_partner;
    if (CViewCutPage* right = m_page.Composite().Right()) return right;
    if (m_page.IsRightView()) return &m_page;
    return nullptr;
}

void LinkedPages::UnlinkAll()
{
    if (m_partner) {
        LinkedPages& partner = m_partner->Links();
        if (partner.m_partner == &m_page) partner.m_partner = nullptr;
        std::erase(partner.m_subs, &m_page);
        m_partner = nullptr;
    }
    for (CViewCutPage* sub : m_subs)
        if (sub && sub->Links().m_partner == &m_page) sub->Links().m_partner = nullptr;
    m_subs.clear();
    if (std::vector<CViewCutPage*>* pages = m_page.GetFramePages())
        for (CViewCutPage* other : *pages) {
            if (!other || other == &m_page) continue;
            LinkedPages& links = other->Links();
            if (links.m_partner == &m_page) links.m_partner = nullptr;
            std::erase(links.m_subs, &m_page);
        }
}
