// The pages linked with a page: its partner (linked both ways), the pages of docked bars that
// follow it, and the page its charts work with.
#pragma once

#include <vector>

class CViewCutPage;

class LinkedPages {
public:
    explicit LinkedPages(CViewCutPage& page) : m_page(page) {}
    LinkedPages(const LinkedPages&) = delete;
    LinkedPages& operator=(const LinkedPages&) = delete;

    // The mutual link: a partner is pointed back at the page.
    void Link(CViewCutPage* partner);
    CViewCutPage* Partner() const { return m_partner; }
    // A page of a docked bar that follows the page; it is linked to the page.
    void AddSub(CViewCutPage* page);
    const std::vector<CViewCutPage*>& Subs() const { return m_subs; }
    // The partner, else the composite's right view, else the page itself when it is a right
    // view; null when none.
    CViewCutPage* Target();
    // Forgets every link other pages of the frame, the partner and the sub-pages hold to the
    // page, and the page's own.
    void UnlinkAll();

private:
    CViewCutPage& m_page;
    CViewCutPage* m_partner = nullptr;
    std::vector<CViewCutPage*> m_subs;
};
