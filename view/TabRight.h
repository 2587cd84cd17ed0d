// The tab strip of the right-hand panel view: one tab per panel id, the tab's data its id.
#pragma once

#include "view/OstCoolTab.h"

#include <cstdint>
#include <vector>

class CKtView;
class CViewRight;

class CTabRight : public COstCoolTab {
public:
    CTabRight();

    // The index of the tab whose data is the value, -1.
    int FindTabByData(std::uintptr_t data) override;
    // Stores the owner; with a list one tab per id, else the list the bottom-tab settings keep
    // for the owner's page kind and market, else the default set (and its windows).
    void LoadTabs(CKtView* owner, const std::vector<int>* ids) override;
    // The strip again for the owner's page kind and market as they are now (its code changed),
    // when their list is another than the one loaded: true when the tabs were loaded again. A
    // strip loaded with a given list keeps it.
    bool ReloadTabs();
    // The same for a page flag (1 intraday) and market kind the owner shows.
    bool ReloadTabs(int pageFlag, std::int32_t marketKind);
    // 0 when the kind and the market kind are the stored ones; else 1 with the 笔 and 价 tabs.
    int OnMarketChanged(int ignored, int kind, std::uint16_t market) override;
    // The panel's tab (id -1 is 40000) at index (-1 at the end); the created panel window or null.
    plat::Window* AddPanelTab(CKtView* view, int id, int index);
    // Hides the owner's panel window of every tab, then deletes all tabs.
    void ClearTabs();
    // Deletes the id's tab and hides its window; its index, -1 when absent, 0 without an owner.
    int RemoveTab(int id);
    CKtView* GetOwnerView() const { return m_pOwner; }
    void SetOwnerView(CKtView* owner) { m_pOwner = owner; }
    // A tab with the text for the id at the position (-1 at the end), unless the id has one;
    // the insert result (1 when it was there).
    int AddTab(const std::string& text, int id, int position);

private:
    // The kept list of the owner's page kind and market, else the default set.
    static std::vector<int> TabIdsFor(CKtView* owner, int pageFlag, std::int32_t marketKind);
    CKtView* m_pOwner = nullptr;
    bool m_bGivenList = false;
    std::vector<int> m_loadedIds;  // the list loaded last
    std::int32_t m_nStoredKind = -1;
    std::uint16_t m_wStoredMarket = 0;
};

// Inserts a tab with the text and data unless one with the data exists (then 1); index -1
// appends. The insert result.
int AddDataTab(COstCoolTab* strip, const std::string& text, std::uintptr_t data, int index);
