// A page of the home page's linked block panes: the pages that follow its selected code and the
// pages whose requests it sends together.
#pragma once

#include "view/ViewCutPage.h"

#include <vector>

class CViewBlockPage : public CViewCutPage {
public:
    CViewBlockPage() = default;

    // Filled by the page that builds the layout (not owned).
    void AddLinkedPage(CViewCutPage* page) { m_linkedPages.push_back(page); }
    void AddRequestPage(CViewCutPage* page) { m_requestPages.push_back(page); }
    const std::vector<CViewCutPage*>& GetLinkedPages() const { return m_linkedPages; }
    const std::vector<CViewCutPage*>& GetRequestPages() const { return m_requestPages; }

    // The grid's selected row: every other linked page shows the stock; with noRequest 0 the
    // page's code selection (key 13, source 2) follows.
    virtual void BroadcastCode(const StockUserInfo* stock, int noRequest);
    // What a hosted quote grid calls: the stock to the linked block pages.
    void SyncLinkedPages(const StockUserInfo* stock, int flag) { BroadcastCode(stock, flag); }
    // The request pages (source 2) or the frame's panes, and this page for keys 34 and 41,
    // give their requests to one combined request; the number of pages in the list used.
    int OnCodeSelected(int key, const StockUserInfo* record, int flag, int extra) override;
    void onInitialUpdate() override;
    // Only a keyboard-lookup entry, passed to the default page frame's page.
    int OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    int GetCodeSelections() const { return m_nCodeSelections; }

private:
    std::vector<CViewCutPage*> m_linkedPages;
    std::vector<CViewCutPage*> m_requestPages;
    int m_nCodeSelections = 0;
};
