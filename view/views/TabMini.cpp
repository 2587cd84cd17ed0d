#include "view/views/TabMini.h"

#include "view/pages/ViewMini.h"
#include "view/views/TabMutiInfo.h"
#include "view/views/ViewMutiInfo.h"

#include <algorithm>

namespace {

std::string tabTextOf(std::uint32_t code, const NewsPaneTab (&tabs)[3])
{
    for (const NewsPaneTab& tab : tabs)
        if (tab.code == code) return tab.text;
    return {};
}

constexpr std::uint32_t kNewsPaneStripStyle =
    plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_CLIPSIBLINGS | plat::WS_CLIPCHILDREN;

} // namespace

void AttachNewsPaneStrip(CViewCutPage& pane, std::unique_ptr<COstCoolTab> strip)
{
    if (!pane.GetTabCtrl() && strip && strip->Create(&pane, kNewsPaneStripStyle, std::uint32_t(-1)))
        pane.SetTabCtrl(std::move(strip));
    if (COstCoolTab* tabs = pane.GetTabCtrl()) tabs->AttachPage(&pane, 0);
}

void PlaceNewsPanePage(CViewCutPage& pane, plat::Window* page)
{
    if (!page || !page->exists()) return;
    plat::Rect r = pane.clientRect();
    r.top = std::min(r.bottom, kNewsPaneBand);
    page->moveWindow(r);
    page->invalidate(true);
}

void LayoutNewsPane(CViewCutPage& pane, plat::Window* page)
{
    if (COstCoolTab* strip = pane.GetTabCtrl(); strip && strip->exists()) {
        plat::Rect band = pane.clientRect();
        band.bottom = std::min(band.bottom, kNewsPaneBand);
        strip->moveWindow(band);
    }
    PlaceNewsPanePage(pane, page);
    pane.invalidate(false);
}

CTabMini::CTabMini() : CSelectingTabStrip(kCreateFlag)
{
    SetStyleWord(kStyleWord);
    SetSkinName(kStripName);
}

void CTabMini::AttachTabs(plat::Window* owner, int keep, const NewsPaneTab (&tabs)[3])
{
    m_owner = owner ? owner->id() : 0;
    if (!owner) return;
    RemoveAllTabs();
    if (!keep)
        for (int i = 0; i < 3; ++i) InsertItem(0, i, tabs[i].text, -1, tabs[i].code);
    SetCurSel(0, 1);
}

void CTabMini::AttachPage(plat::Window* owner, int keep) { AttachTabs(owner, keep, kTabs); }

void CTabMini::OnTabSelected(int index)
{
    CSelectingTabStrip::OnTabSelected(index);
    if (auto* page = dynamic_cast<CViewMini*>(GetOwnerPage()); page && page->exists()) page->SelectPage(index);
}

std::string CTabMini::GetTabText(std::uint32_t code) { return tabTextOf(code, kTabs); }

CTabMutiInfo::CTabMutiInfo() : CTabMini(kCreateFlag)
{
    SetStyleWord(kStyleWord);
    SetSkinName(kStripName);
}

void CTabMutiInfo::AttachPage(plat::Window* owner, int keep) { AttachTabs(owner, keep, kTabs); }

void CTabMutiInfo::OnTabSelected(int index)
{
    CSelectingTabStrip::OnTabSelected(index);
    if (auto* page = dynamic_cast<CViewMutiInfo*>(GetOwnerPage()); page && page->exists()) page->SelectPage(index);
}

std::string CTabMutiInfo::GetTabText(std::uint32_t code) { return tabTextOf(code, kTabs); }
