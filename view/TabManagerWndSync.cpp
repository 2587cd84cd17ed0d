// The tab manager's groups from WindowTab.ini, its tabs of the child frames and the one-shot
// sync timer driven by the MDI client's notices.
#include "view/TabManagerWnd.h"

#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "common/instruments/StockUserInfo.h"
#include "host/KeyBindings.h"
#include "host/PageOpen.h"
#include "platform/base/File.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/frame/MdiChild.h"
#include "platform/frame/MdiClient.h"
#include "platform/frame/MdiFrame.h"
#include "platform/paint/Color.h"
#include "view/OstCoolTab.h"
#include "view/PageFrame.h"
#include "view/core/PageOpenServices.h"
#include "host/TabManagerLock.h"
#include "view/ViewCutPage.h"
#include "view/core/PageInfo.h"
#include "view/pagefile/KtPageInfoSetting.h"

namespace {

// The sync timer's id is a handle of this table, so it never meets the frame's own timer ids
// and a stale id finds nothing.
plat::HandleTable& TabSyncTimers()
{
    static plat::HandleTable table;
    return table;
}

constexpr int kTabStripRoomExtra = 12;
constexpr int kTabStripSideWidth = 24;
constexpr std::uint32_t kTabEdgeTop = 0x20000;
constexpr std::uint32_t kTabEdgeBottom = 0x80000;
constexpr std::uint32_t kTabEdgeLeft = 0x10000;
constexpr std::uint32_t kTabEdgeRight = 0x40000;

constexpr plat::Color kTabClientOuterBorder = 13160660;  // RGB(212,208,200)
constexpr plat::Color kTabClientInnerDefault = 0x000080;  // RGB(128,0,0)

plat::Color TabClientInnerBorder()
{
    CPublicData* data = GetPublicData();
    ColorProperty* entry = data ? data->FindColorEntry("拆分边框色") : nullptr;
    return entry ? entry->crColor : kTabClientInnerDefault;
}

bool TabSameName(const std::string& a, const std::string& b)
{
    return plat::toLowerAscii(a) == plat::toLowerAscii(b);
}

std::string TabPageNameOf(plat::MdiChild* child)
{
    auto* frame = dynamic_cast<PageFrame*>(child);
    return frame ? frame->GetPageName() : std::string{};
}

} // namespace

std::string GetWindowTabFilePath() { return ReadWindowTabFile(); }

bool EnsureWindowTabFile()
{
    const std::string path = GetWindowTabFilePath();
    if (plat::fileExists(path)) return true;
    return plat::writeFileAtomic(path, "");
}

int AddNameToCurrentGroup(const std::string& name)
{
    const std::string group = GetCurrentTabGroup("");
    if (group.empty() || name.empty()) return 0;
    EnsureWindowTabFile();
    return plat::profile::writeString(group, name, name, GetWindowTabFilePath()) ? 1 : 0;
}

int AddPageToCurrentGroup(const PageInfo* page) { return page ? AddNameToCurrentGroup(page->m_strName) : 0; }

int CTabManagerWnd::AddToGroup(const std::string& name)
{
    EnsureWindowTabFile();
    return plat::profile::writeString(GetCurrentTabGroup(""), name, name, GetWindowTabFilePath()) ? 1 : 0;
}

std::uint32_t CTabManagerWnd::EdgeStyle(int edge)
{
    switch (edge) {
    case 0: return kTabEdgeTop;
    case 1: return kTabEdgeBottom;
    case 2: return kTabEdgeLeft;
    case 3: return kTabEdgeRight;
    default: return std::uint32_t(edge);
    }
}

void CTabManagerWnd::CalcWindowRect(plat::Rect* rect)
{
    if (!rect || !m_pTabStrip) return;
    const std::uint32_t style = m_pTabStrip->GetStyle();
    const int height = COstCoolTab::kStripHeight;
    plat::Rect strip;
    if (style & kTabEdgeTop) {
        strip = plat::Rect{rect->left, rect->top, rect->right, rect->top + height + kTabStripRoomExtra};
        rect->top = strip.bottom;
    } else if (style & kTabEdgeBottom) {
        strip = plat::Rect{rect->left, rect->bottom - height - kTabStripRoomExtra, rect->right, rect->bottom};
        rect->bottom = strip.top;
    } else if (style & kTabEdgeLeft) {
        strip = plat::Rect{rect->left, rect->top, rect->left + kTabStripSideWidth, rect->bottom};
        rect->left = strip.right;
    } else if (style & kTabEdgeRight) {
        strip = plat::Rect{rect->right - kTabStripSideWidth, rect->top, rect->right, rect->bottom};
        rect->right = strip.left;
    } else {
        return;  // no placement: no room
    }
    if (m_pTabStrip->exists()) m_pTabStrip->moveWindow(strip, true);
}

bool CTabManagerWnd::Install(plat::MdiFrame* frame, bool ownStrip)
{
    if (!frame || !frame->exists() || m_pMDIFrame || !frame->mdiClient()) return false;
    m_pMDIFrame = frame;
    frame->mdiClient()->setListener(&m_notices);
    frame->mdiClient()->setBorderColors(kTabClientOuterBorder, TabClientInnerBorder());
    // Installed without any strip: no group to show and nothing to keep in step.
    if (!ownStrip) {
        frame->recalcLayout();
        return true;
    }
    // The strip's room is cut off the client's space each time the frame lays it out.
    frame->setClientAreaHook([this](plat::Rect& area) { CalcWindowRect(&area); });
    CreateTabStrip();
    // The stored group, the default one when none is stored; only one stored as empty takes
    // the file's first section.
    std::string group = GetCurrentTabGroup();
    if (group.empty()) {
        const std::vector<std::string> groups = plat::profile::sectionNames(GetWindowTabFilePath());
        if (!groups.empty()) group = groups.front();
    }
    LoadGroup(group, false);
    frame->recalcLayout();
    StartSyncTimer();
    return true;
}

bool CTabManagerWnd::Uninstall()
{
    if (!m_pMDIFrame) return false;
    if (m_nTimer) {
        if (exists()) killTimer(m_nTimer);
        TabSyncTimers().release(m_nTimer);
        m_nTimer = 0;
    }
    if (plat::MdiClient* client = m_pMDIFrame->mdiClient(); client && client->listener() == &m_notices)
        client->setListener(nullptr);
    if (plat::MdiClient* client = m_pMDIFrame->mdiClient()) client->setBorderColors(plat::kNoColor, plat::kNoColor);
    m_pTabStrip.reset();
    m_pMDIFrame->setClientAreaHook(nullptr);
    if (m_pMDIFrame->exists()) m_pMDIFrame->recalcLayout();
    m_pMDIFrame = nullptr;
    return true;
}

void CTabManagerWnd::LoadGroup(const std::string& group, bool open)
{
    if (group.empty()) return;
    if (m_pTabStrip) m_pTabStrip->DeleteAllItems();
    m_strGroup = group;
    const std::string file = GetWindowTabFilePath();
    // Without a readable attributes file every page would look unknown: nothing is dropped then.
    CKtPageInfoSetting& pages = GetPageInfoSetting();
    std::vector<std::string> known;
    const bool canJudge = IniGetKeyNames(nullptr, known, pages.GetFileName()) != 0;
    std::vector<std::string> keys;
    IniGetKeyNames(group.c_str(), keys, file);
    std::string firstPage;
    for (const std::string& key : keys) {
        if (key.empty()) continue;
        const std::string page = plat::profile::readString(group, key, "", file);
        PageInfo info;
        if (!pages.ReadPageInfo(page, &info)) {
            if (canJudge) plat::profile::deleteKey(group, key, file);
            continue;
        }
        if (firstPage.empty()) firstPage = page;
        AddTab(key, page, 0, 0, true);
    }
    if (open && m_pMDIFrame) OpenGroupPage(firstPage);
    plat::profile::writeString(kTabGroupSection, kTabGroupKey, group, CPublicData::MainProfilePath());
}

void CTabManagerWnd::OpenGroupPage(const std::string& pageName)
{
    // The instrument the current page shows goes over to the group's first page.
    const StockUserInfo* stock = nullptr;
    if (auto* current = dynamic_cast<PageFrame*>(m_pMDIFrame->activeChild()))
        if (CViewCutPage* page = current->GetActivePage()) stock = page->GetCurrentStock();
    PageFrame* opened = nullptr;
    {
        TabManagerLockGuard lock;
        if (!pageName.empty()) opened = AsPageFrame(OpenPageByName(pageName));
    }
    // The other pages are asked to close only for a page that opened: a group whose page is
    // gone leaves the user's pages as they are. (Page frames take the request only while the
    // program shuts down; they close through their documents.)
    if (!opened) return;
    for (plat::MdiChild* child : m_pMDIFrame->windowList())
        if (child && child != opened->AsWindow() && child->exists()) plat::sendMessage(child->id(), plat::WM_CLOSE, 0, 0);
    opened->RecalcFrameLayout();
    if (CViewCutPage* page = opened->GetActivePage(); page && stock) page->OnCodeSelected(kSelectCodeByList, stock, 1, 0);
    opened->RefreshCodeLists();
    StartSyncTimer();
}

void CTabManagerWnd::AddTab(const std::string& text, const std::string& pageName, plat::WindowId frame, int flags,
                            bool)
{
    // Storing is for an external tab control, which this program has none of; without a
    // strip there is nothing to add (a stored write here would land in the old current group
    // while a group loads).
    if (!m_pTabStrip) return;
    if (flags & kTabNotStored)
        for (int i = 0; i < m_pTabStrip->GetItemCount(); ++i)
            if (TabSameName(m_pTabStrip->GetItemPtr(i)->text, pageName)) return;
    COstCoolTab::OstTCItem item;
    item.text = text;
    item.window = frame;
    item.pageName = pageName;
    item.id = flags;
    m_pTabStrip->InsertItem(m_pTabStrip->GetItemCount(), std::move(item));
}

bool CTabManagerWnd::StartSyncTimer()
{
    if (m_nTimer || !exists()) return false;
    const std::uint32_t id = TabSyncTimers().add(this);
    if (!setTimer(id, kSyncDelayMs, true)) {
        TabSyncTimers().release(id);
        return false;
    }
    m_nTimer = id;
    return true;
}

void CTabManagerWnd::onTimer(std::uint32_t timerId)
{
    if (!m_nTimer || timerId != m_nTimer || TabSyncTimers().find(timerId) != this)
        return plat::Window::onTimer(timerId);
    killTimer(timerId);
    TabSyncTimers().release(timerId);
    m_nTimer = 0;
    SyncTabs();
}

int CTabManagerWnd::FindTabByWindow(plat::WindowId window)
{
    if (!m_pTabStrip || !window) return -1;
    for (int i = 0; i < m_pTabStrip->GetItemCount(); ++i)
        if (m_pTabStrip->GetItemPtr(i)->window == window) return i;
    return -1;
}

void CTabManagerWnd::SyncTabs()
{
    if (IsTabManagerLocked() || !m_pMDIFrame) return;
    ++m_nSyncs;
    if (!m_pTabStrip) return;
    plat::MdiChild* active = m_pMDIFrame->activeChild();
    int activeIndex = -1;
    bool changed = false;
    for (plat::MdiChild* child : m_pMDIFrame->windowList()) {
        const std::string page = TabPageNameOf(child);
        int found = -1;
        for (int i = 0; i < m_pTabStrip->GetItemCount() && found < 0; ++i)
            if (!page.empty() && TabSameName(m_pTabStrip->GetItemPtr(i)->pageName, page)) found = i;
        // An open page outside the group gets a tab of its own, which goes when the page closes.
        if (found < 0 && !page.empty() && child->isVisible()) {
            AddTab(page, page, child->id(), kTabNotStored, false);
            found = m_pTabStrip->GetItemCount() - 1;
            changed = true;
        }
        if (found < 0) continue;
        if (!child->isVisible()) {
            changed = true;
            continue;
        }
        if (child == active) activeIndex = found;
        COstCoolTab::OstTCItem* item = m_pTabStrip->GetItemPtr(found);
        if (item->pageName != page) {
            item->pageName = page;
            changed = true;
        }
        if (!item->window) item->window = child->id();
    }
    if (activeIndex >= 0 && activeIndex != m_pTabStrip->GetCurSel()) {
        m_pTabStrip->SetCurSel(activeIndex, 1);
        changed = true;
    } else if (activeIndex < 0) {
        m_pTabStrip->SetCurSel(-1, 1);
        m_pTabStrip->invalidate(true);
    }
    if (changed) {
        if (m_pMDIFrame->exists()) m_pMDIFrame->recalcLayout();
        m_pTabStrip->invalidate(true);
    }
}

void CTabManagerWnd::MdiNotices::mdiCreated(plat::MdiChild*)
{
    {
        TabManagerLockGuard lock;
        if (m_owner.m_pTabStrip) m_owner.m_pTabStrip->SetCurSel(-1, 1);
    }
    m_owner.StartSyncTimer();
}

void CTabManagerWnd::MdiNotices::mdiActivated(plat::MdiChild* child)
{
    {
        TabManagerLockGuard lock;
        const int tab = child ? m_owner.FindTabByWindow(child->id()) : -1;
        if (tab >= 0 && m_owner.m_pTabStrip) m_owner.m_pTabStrip->SetCurSel(tab, 1);
    }
    m_owner.StartSyncTimer();
}

void CTabManagerWnd::MdiNotices::mdiDestroyed(plat::MdiChild* child)
{
    const int tab = child ? m_owner.FindTabByWindow(child->id()) : -1;
    if (tab >= 0 && m_owner.m_pTabStrip) {
        COstCoolTab::OstTCItem* item = m_owner.m_pTabStrip->GetItemPtr(tab);
        // A tab of the stored group stays, without its window, and opens the page again.
        if (!item || (item->id > 0 && (item->id & kTabNotStored))) m_owner.m_pTabStrip->DeleteItem(tab);
        else item->window = 0;
    }
    m_owner.StartSyncTimer();
}
