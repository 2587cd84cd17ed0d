#include "host/CommandIds.h"
#include "view/TabRight.h"

#include "common/FolderBuilder.h"
#include "common/TextUtils.h"
#include "common/instruments/MarketWord.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "common/settings/RightTabFile.h"
#include "formula/data/FormulaParamInfo.h"
#include "view/ViewRight.h"
#include "view/views/RightPanelName.h"
#include "host/PageKinds.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::uint32_t kRightTabStyle = 0x88000;
constexpr int kRightTabIndent = 3;
constexpr std::uint32_t kNoCostOption = 0x200000;
constexpr std::int32_t kIntradayPageKind = 96;
constexpr std::int32_t kStockMarketKind = 0x1000;

bool HidesCostTab(CKtView* owner)
{
    if (CPublicData* pd = GetPublicData())
        if (pd->HasOptions(kNoCostOption, 0)) return true;
    auto* right = dynamic_cast<CViewRight*>(owner);
    if (!right) return false;
    switch (right->GetViewKind(nullptr)) {
    case 0: case 3: case 6: case 7: case 15: return true;
    default: return false;
    }
}

// The tab list kept by the bottom-tab settings for a page flag and market kind. Ids without a
// panel name are skipped, and the cost tab stays out where the default set leaves it out.
std::vector<int> StoredTabs(CKtView* owner, int pageFlag, std::int32_t marketKind)
{
    std::string value;
    std::vector<int> ids;
    if (!IniGetString(kRightTabSection, RightTabFileKey(pageFlag, marketKind), value, GetRightTabFilePath())) return ids;
    std::vector<std::string> rows;
    SplitStringToArray(value, ";", rows);
    for (const std::string& row : rows) {
        const int id = std::atoi(row.c_str());
        if (GetRightPanelName(id, true).empty()) continue;
        if (id == kRightTabCostDistribution && HidesCostTab(owner)) continue;
        ids.push_back(id);
    }
    return ids;
}

// The page flag and market kind of the owner's code record (stocks while it has no code yet).
void CodeKey(CKtView* owner, int* pageFlag, std::int32_t* marketKind)
{
    const formula::FormulaParamInfo* code = owner->GetCurrentCode();
    *pageFlag = code && code->first == kIntradayPageKind ? 1 : 0;
    *marketKind = code && code->market ? GetMarketKind(code->market) : kStockMarketKind;
}

} // namespace

CTabRight::CTabRight() : COstCoolTab(kTabStyleTop)
{
    SetStyleWord(kRightTabStyle);
    SetIndent(kRightTabIndent);
    LoadSkin("右小图-");
}

int CTabRight::FindTabByData(std::uintptr_t data) { return FindItemByWnd(data); }

void CTabRight::LoadTabs(CKtView* owner, const std::vector<int>* ids)
{
    m_pOwner = owner;
    if (!owner) return;
    m_bGivenList = ids != nullptr;
    int flag = 0;
    std::int32_t market = 0;
    CodeKey(owner, &flag, &market);
    m_loadedIds = ids ? *ids : TabIdsFor(owner, flag, market);
    for (int id : m_loadedIds) AddPanelTab(owner, id, -1);
}

std::vector<int> CTabRight::TabIdsFor(CKtView* owner, int pageFlag, std::int32_t marketKind)
{
    if (std::vector<int> stored = StoredTabs(owner, pageFlag, marketKind); !stored.empty()) return stored;
    std::vector<int> ids{kRightTabTicks, kRightTabPrices, kRightTabIndex, kRightTabValue, kRightTabPlacing};
    if (!HidesCostTab(owner)) ids.push_back(kRightTabCostDistribution);
    ids.push_back(kRightTabFinance);
    return ids;
}

bool CTabRight::ReloadTabs()
{
    if (!m_pOwner) return false;
    int flag = 0;
    std::int32_t market = 0;
    CodeKey(m_pOwner, &flag, &market);
    return ReloadTabs(flag, market);
}

bool CTabRight::ReloadTabs(int pageFlag, std::int32_t marketKind)
{
    // A list the caller gave (the replay frame's) is not the kept one of a page kind.
    if (!m_pOwner || m_bGivenList) return false;
    // The same list again (both kinds of page keep one, or neither): the tabs stay, with those
    // added to them since.
    std::vector<int> wanted = TabIdsFor(m_pOwner, pageFlag, marketKind);
    if (wanted == m_loadedIds) return false;
    ClearTabs();
    m_loadedIds = std::move(wanted);
    for (int id : m_loadedIds) AddPanelTab(m_pOwner, id, -1);
    return true;
}

int CTabRight::OnMarketChanged(int, int kind, std::uint16_t market)
{
    if (kind == m_nStoredKind && GetMarketKind(market) == GetMarketKind(m_wStoredMarket)) return 0;
    m_nStoredKind = kind;
    m_wStoredMarket = market;
    ClearTabs();
    AddPanelTab(m_pOwner, kRightTabTicks, -1);
    AddPanelTab(m_pOwner, kRightTabPrices, -1);
    SetCurSel(0);
    return 1;
}

plat::Window* CTabRight::AddPanelTab(CKtView* view, int id, int index)
{
    if (id == -1) id = kRightTabQuote;
    if (!view) return nullptr;
    m_pOwner = view;
    plat::Window* window = nullptr;
    if (auto* right = dynamic_cast<CViewRight*>(view)) window = right->MakePanelWindow(id);
    AddDataTab(this, GetRightPanelName(id, true), std::uintptr_t(id), index);
    return window;
}

void CTabRight::ClearTabs()
{
    if (auto* right = dynamic_cast<CViewRight*>(m_pOwner)) {
        for (int i = 0; i < GetItemCount(); ++i)
            if (plat::Window* w = right->FindPanelWindow(int(GetItemPtr(i)->data)))
                if (w->exists()) w->show(plat::SW_HIDE);
    }
    DeleteAllItems();
}

int CTabRight::RemoveTab(int id)
{
    if (!m_pOwner) return 0;
    const int index = FindTabByData(std::uintptr_t(id));
    if (index < 0) return -1;
    DeleteItem(index);
    if (auto* right = dynamic_cast<CViewRight*>(m_pOwner))
        if (plat::Window* w = right->FindPanelWindow(id))
            if (w->exists() && w->isVisible()) w->show(plat::SW_HIDE);
    return index;
}

int CTabRight::AddTab(const std::string& text, int id, int position)
{
    return AddDataTab(this, text, std::uintptr_t(id), position);
}

int AddDataTab(COstCoolTab* strip, const std::string& text, std::uintptr_t data, int index)
{
    if (!strip) return 0;
    if (strip->FindItemByWnd(data) >= 0) return 1;
    if (index == -1) index = strip->GetItemCount();
    COstCoolTab::OstTCItem item;
    item.text = text;
    item.data = data;
    return strip->InsertItem(index, std::move(item));
}

