#include "frame/bars/OstSplitViewInfo.h"

#include "frame/bars/DlgToolBarBase.h"
#include "host/Messages.h"
#include "info/ViewInfo.h"
#include "platform/controls/Menu.h"
#include "view/OstCoolTab.h"

namespace {

constexpr std::uint32_t kInfoTabViewIdFirst = 0xE900;

}  // namespace

std::unique_ptr<CViewInfo> MakeInfoTabView() { return std::make_unique<CViewInfo>(); }

COstSplitViewInfo::COstSplitViewInfo() = default;

COstSplitViewInfo::~COstSplitViewInfo()
{
    m_tabs.clear();
    m_pTabStrip.reset();
}

COstCoolTab* COstSplitViewInfo::FindTabWindow()
{
    if (m_pTabStrip || !exists())
        return m_pTabStrip.get();
    m_pTabStrip = CreateCoolTab(this, kInfoTabStripStyle, {});
    if (m_pTabStrip) {
        m_pTabStrip->InsertItem(0, -1, "^", kInfoTabListItem);
        m_pTabStrip->InsertItem(0, -1, "操", kInfoTabMenuItem);
    }
    return m_pTabStrip.get();
}

CViewInfo* COstSplitViewInfo::AddTab(const TabPageRecord* record, bool activate)
{
    if (!record || !record->pViewClass || !exists())
        return nullptr;
    std::unique_ptr<CViewInfo> view = record->pViewClass();
    if (!view || !view->createChild(*this, plat::Rect{}, kInfoTabViewIdFirst + std::uint32_t(m_tabs.size()), 0))
        return nullptr;
    view->SetInfoCode(record->wFlags, record->code);
    CViewInfo* added = view.get();
    const int index = GetTabCount();
    m_tabs.push_back({*record, std::move(view)});
    if (COstCoolTab* strip = FindTabWindow()) {
        COstCoolTab::OstTCItem item;
        item.text = record->strTitle;
        item.data = reinterpret_cast<std::uintptr_t>(added);
        item.window = added->id();
        strip->InsertItem(index, std::move(item));
    }
    if (activate || m_nActiveTab < 0)
        ActivateTab(index);
    LayoutTabs();
    return added;
}

CViewInfo* COstSplitViewInfo::GetTabView(int index) const
{
    return index >= 0 && index < GetTabCount() ? m_tabs[std::size_t(index)].view.get() : nullptr;
}

const TabPageRecord* COstSplitViewInfo::GetTabRecord(int index) const
{
    return index >= 0 && index < GetTabCount() ? &m_tabs[std::size_t(index)].record : nullptr;
}

bool COstSplitViewInfo::ActivateTab(int index)
{
    if (index < 0 || index >= GetTabCount())
        return false;
    m_nActiveTab = index;
    for (int i = 0; i < GetTabCount(); ++i)
        m_tabs[std::size_t(i)].view->show(i == index ? plat::SW_SHOW : plat::SW_HIDE);
    if (m_pTabStrip)
        m_pTabStrip->SetCurSel(index);
    LayoutTabs();
    return true;
}

int COstSplitViewInfo::OnChangeActiveTab(int item, int code)
{
    if (code == kTabCodeToolTip)
        return 0;  // only web views show a full title, and these tabs hold none
    COstCoolTab* strip = FindTabWindow();
    if (!strip)
        return 0;
    if (code == kTabCodeExtraItem || code == kTabCodeExtraItemToo) {
        if (item == kInfoTabMenuItem) {
            if (auto* bar = dynamic_cast<CDlgToolBarBase*>(parent()))
                bar->ShowContextMenu(plat::Point{0, 0});
            return 1;
        }
        if (item == kInfoTabListItem) {
            const int chosen = strip->TrackTabMenu(0, GetTabCount());
            if (chosen > 0)
                ActivateTab(chosen - 1);
            else if (m_nActiveTab >= 0)
                strip->SetCurSel(m_nActiveTab);
            return 1;
        }
        return 0;
    }
    if (item == -1)
        return 0;
    if (!GetTabView(item))
        return 0;
    if (code != kTabCodeNoActivate)
        ActivateTab(item);
    return 1;
}

void COstSplitViewInfo::LayoutTabs()
{
    if (!exists())
        return;
    const plat::Rect client = clientRect();
    int top = client.top;
    if (m_pTabStrip) {
        m_pTabStrip->moveWindow(plat::Rect{client.left, client.top, client.right, client.top + COstCoolTab::kStripHeight});
        top += COstCoolTab::kStripHeight;
    }
    if (CViewInfo* view = GetTabView(m_nActiveTab))
        view->moveWindow(plat::Rect{client.left, top, client.right, client.bottom});
}

void COstSplitViewInfo::onSize(std::uint32_t type, int cx, int cy)
{
    CKtSplitViewBase::onSize(type, cx, cy);
    LayoutTabs();
}

plat::LParam COstSplitViewInfo::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    static const plat::MsgId change = plat::registerMessage(kMsgChangeActiveTab);
    static const plat::MsgId rightUp = plat::registerMessage(kMsgTabRButtonUp);
    if (msg == change || msg == rightUp) {
        const auto* note = reinterpret_cast<const TabStripNotification*>(l);
        const int code = note ? note->nCode : -1;
        int item = static_cast<int>(w);
        // A click on an extra item of the strip comes as its index: it is that item's code.
        if (code == -1 && m_pTabStrip && item >= GetTabCount())
            if (const COstCoolTab::OstTCItem* extra = m_pTabStrip->GetItemPtr(item))
                return OnChangeActiveTab(extra->id, kTabCodeExtraItem);
        return msg == change ? OnChangeActiveTab(item, code) : OnTabRButtonUp(item, code);
    }
    return CKtSplitViewBase::onMessage(msg, w, l);
}
