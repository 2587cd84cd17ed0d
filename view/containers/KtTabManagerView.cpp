#include "host/Messages.h"
#include "view/containers/KtTabManagerView.h"

#include "host/KeyBindings.h"
#include "common/AppServices.h"
#include "common/FolderBuilder.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/FormulaLinks.h"
#include "controls/KtDataTip.h"
#include "view/KtSplitViewBase.h"
#include "view/PageFrame.h"
#include "host/CommandIds.h"
#include "host/pagefile/PageFile.h"
#include "info/browser/KtIEView.h"
#include "platform/base/Archive.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Profile.h"
#include "platform/controls/Menu.h"
#include "platform/controls/Resources.h"
#include "platform/frame/View.h"
#include "platform/ui/DeferredDelete.h"
#include "platform/ui/Input.h"
#include "view/ViewRight.h"
#include "view/resources/ViewMenuResources.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

namespace {

constexpr int kTabMaskDefault = 11;
constexpr std::uint32_t kStripPlacementMask = 0xF0000;
constexpr std::uint32_t kStripPlacementTop = 0x20000;
constexpr std::uint32_t kStripPlacementBottom = 0x80000;
constexpr std::uint32_t kStripStyleCloseBox = 0x8000;
constexpr std::uint32_t kStockChangeFromContainer = 0x10000;
constexpr std::uint32_t kVkAdd = 107;
constexpr std::uint32_t kVkSubtract = 109;
constexpr std::uint16_t kTabCloseItem = 8192;
constexpr std::uint16_t kTabListItem = 4096;
constexpr const char* kStockPairFile = "StockToStock.ini";
constexpr const char* kStockPairSection = "code";

std::string CodeKeyOf(const CodeInfo& key)
{
    std::string code(key.code, std::find(key.code, key.code + CodeInfo::kCodeLength, '\0'));
    return code;
}

// The pairs read from StockToStock.ini, keyed by the 6-character code.
struct StockPairTable {
    bool loaded = false;
    std::map<std::string, std::unique_ptr<StockUserInfo>> pairs;
};

StockPairTable& StockPairs()
{
    static StockPairTable table;
    return table;
}

// "market.code": market word in hexadecimal, code upper-cased and cut to 6 characters.
StockUserInfo* ParsePairedStock(const std::string& text)
{
    const std::size_t dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 >= text.size()) return nullptr;
    unsigned market = 0;
    const char* first = text.data();
    const auto [end, ec] = std::from_chars(first, first + dot, market, 16);
    if (ec != std::errc() || end != first + dot || market > 0xFFFF) return nullptr;
    std::string code = text.substr(dot + 1);
    if (const std::size_t next = code.find('.'); next != std::string::npos) code.resize(next);
    if (code.size() > std::size_t(CodeInfo::kCodeLength)) code.resize(CodeInfo::kCodeLength);
    for (char& c : code) c = char(std::toupper(static_cast<unsigned char>(c)));
    const CodeInfo key(std::uint16_t(market), code);
    return FindStockByCodeInfo(&key, false);
}

void LoadStockPairs()
{
    StockPairTable& table = StockPairs();
    if (table.loaded) return;
    const std::string path = GetUserDataPath(kFolderSetting) + kStockPairFile;
    if (!plat::profile::hasSection(kStockPairSection, path)) return;  // tried again next time
    table.loaded = true;
    for (const auto& [key, value] : plat::profile::sectionEntries(kStockPairSection, path)) {
        StockUserInfo* first = ParsePairedStock(key);
        StockUserInfo* second = ParsePairedStock(value);
        if (!first || !second) continue;
        auto toSecond = std::make_unique<StockUserInfo>();
        toSecond->CopyFrom(second);
        auto toFirst = std::make_unique<StockUserInfo>();
        toFirst->CopyFrom(first);
        table.pairs[CodeKeyOf(first->key)] = std::move(toSecond);
        table.pairs[CodeKeyOf(second->key)] = std::move(toFirst);
    }
}

bool IsFloatingQuotePage(const plat::View* view)
{
    // The custom floating quote page and the quick-info index page keep their own instrument.
    const std::string& cls = view ? view->className() : std::string();
    return cls == "CViewUserDefIndex" || cls == "CViewQuickInfoIndex";
}

} // namespace

bool IsTabTitleOfFamily(const std::string& text, const std::string& title)
{
    if (text == title) return true;
    if (text.size() <= title.size() + 1 || text.compare(0, title.size(), title) != 0) return false;
    if (text[title.size()] != ':') return false;
    return std::all_of(text.begin() + std::ptrdiff_t(title.size() + 1), text.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

const StockUserInfo* FindPairedStock(const StockUserInfo* stock)
{
    if (!stock) return nullptr;
    LoadStockPairs();
    const auto& pairs = StockPairs().pairs;
    const auto it = pairs.find(CodeKeyOf(stock->key));
    return it == pairs.end() ? nullptr : it->second.get();
}

void ResetStockPairs()
{
    StockPairs().loaded = false;
    StockPairs().pairs.clear();
}

CKtTabManagerView::CKtTabManagerView()
{
    if (AppServices* app = GetAppServices()) m_bActiveNewWnd = app->GetProfileInt("OstViewTab", "ActiveNewWnd", 1) != 0;
}

CKtTabManagerView::~CKtTabManagerView() = default;

bool CKtTabManagerView::IsIndexMarket(std::uint16_t m)
{
    const int sub = m & 0x000F;
    return (m & 0xF000) == 0x1000 && (m & 0x0F00) != 0 && (sub == 0 || sub == 14);
}

int CKtTabManagerView::IndexOf(const plat::Window* view) const
{
    const auto it = std::find(m_listViews.begin(), m_listViews.end(), view);
    return it == m_listViews.end() ? -1 : int(it - m_listViews.begin());
}

CViewCutPage* CKtTabManagerView::GetInnerPage() { return dynamic_cast<CViewCutPage*>(m_pActiveView); }

plat::Window* CKtTabManagerView::GetChildView(void* a, void* b)
{
    if (Split().Exists()) {
        for (plat::Window* pane : {Split().Pane1(), Split().Pane2()})
            if (auto* view = dynamic_cast<CKtBaseView*>(pane))
                if (plat::Window* found = view->GetChildView(a, b)) return found;
        return nullptr;
    }
    auto* inner = dynamic_cast<CKtBaseView*>(m_pActiveView);
    return inner && inner != this ? inner->GetChildView(a, b) : nullptr;
}

int CKtTabManagerView::onCreate()
{
    if (CViewCutPage::onCreate() == -1) return -1;
    ShowTabStrip(0, nullptr);
    return 0;
}

COstCoolTab* CKtTabManagerView::ShowTabStrip(int, COstCoolTab*)
{
    if (COstCoolTab* strip = GetTabCtrl()) return strip;
    std::unique_ptr<COstCoolTab> strip = CreateCoolTab(this, kStripPlacementTop, std::string());
    if (!strip) return nullptr;
    strip->AddStyle(kStripStyleCloseBox);
    strip->show(plat::SW_HIDE);
    SetTabCtrl(std::move(strip));
    return GetTabCtrl();
}

bool CKtTabManagerView::CreateInnerView(const std::string& viewClass)
{
    std::unique_ptr<plat::View> view = plat::ClassRegistry::create<plat::View>(viewClass);
    if (!view) return false;
    if (!view->createView(*this, kInnerViewParking, 0, nullptr, plat::WS_CHILD)) return false;
    if (auto* browser = dynamic_cast<CKtIEView*>(view.get())) {
        browser->SetSilent(true);
        browser->PrepareView();
        browser->modifyExStyle(0, plat::WS_EX_CLIENTEDGE);
    }
    view->show(plat::SW_HIDE);
    view->enable(false);
    m_pNewView = view.get();
    if (auto* page = dynamic_cast<CViewCutPage*>(m_pNewView)) page->ContainerRecord().SetClassName(viewClass);
    m_ownedViews.push_back(std::move(view));
    m_pNewView->onInitialUpdate();
    return true;
}

plat::View* CKtTabManagerView::AddInnerView(const std::string& viewClass)
{
    if (!CreateInnerView(viewClass)) return nullptr;
    m_listViews.push_back(m_pNewView);
    return m_pNewView;
}

CViewCutPage* CKtTabManagerView::AddInnerPage(const std::string& viewClass, const std::string& title, bool activate,
                                              int image)
{
    auto* page = dynamic_cast<CViewCutPage*>(AddInnerView(viewClass));
    if (page) AddTabItem(title, page, image, activate, kTabMaskDefault, GetTabCtrl());
    return page;
}

int CKtTabManagerView::AddTabItem(const std::string& text, plat::Window* data, int image, bool activate, int,
                                  COstCoolTab* strip)
{
    if (!strip) strip = GetTabCtrl();
    if (!strip) return 0;
    // Tabs of one title are numbered in order; other tabs that merely contain it stay.
    int changed = 0;
    for (int i = 0; i < strip->GetItemCount(); ++i) {
        COstCoolTab::OstTCItem* item = strip->GetItemPtr(i);
        if (!item || !IsTabTitleOfFamily(item->text, text)) continue;
        item->text = text + ":" + std::to_string(++changed);
    }
    COstCoolTab::OstTCItem item;
    item.text = changed == 0 ? text : text + ":" + std::to_string(changed + 1);
    item.image = image;
    item.data = reinterpret_cast<std::uintptr_t>(data);
    const int index = strip->InsertItem(strip->GetItemCount(), std::move(item));
    if (activate) {
        ActivateTab(index);
        strip->SetCurSel(index);
    }
    UpdateTabStrip(kTabViewStyleStrip);
    return 0;
}

bool CKtTabManagerView::ActivateTab(int index)
{
    if (index < 0 || index >= int(m_listViews.size())) return false;
    if (COstCoolTab* strip = GetTabCtrl(); strip && strip->GetCurSel() != index) strip->SetCurSel(index);
    return ShowInnerView(m_listViews[std::size_t(index)]);
}

bool CKtTabManagerView::ShowInnerView(plat::View* view)
{
    if (!view) return false;
    if (m_nActiveIndex >= 0 && m_nActiveIndex < int(m_listViews.size())) {
        plat::View* old = m_listViews[std::size_t(m_nActiveIndex)];
        if (old != view) {
            old->enable(false);
            old->show(plat::SW_HIDE);
        }
    }
    view->enable(true);
    view->show(plat::SW_SHOW);
    view->setFocus();
    m_nActiveIndex = IndexOf(view);
    m_pActiveView = view;
    SetInnerView(dynamic_cast<CViewCutPage*>(view) ? view : nullptr);
    if (PageFrame* frame = GetPageFrame()) frame->ActivateView(view, true);
    LayoutInnerView();
    return true;
}

bool CKtTabManagerView::RemoveTab(int index)
{
    if (index < 0 || index >= int(m_listViews.size())) return false;
    plat::View* view = m_listViews[std::size_t(index)];
    m_busyViews.erase(std::remove(m_busyViews.begin(), m_busyViews.end(), view), m_busyViews.end());
    if (view == m_pActiveView) {
        m_pActiveView = nullptr;
        SetInnerView(nullptr);
        if (PageFrame* frame = GetPageFrame()) frame->ActivateView(nullptr, false);
    }
    if (COstCoolTab* strip = GetTabCtrl(); strip && index < strip->GetItemCount()) strip->DeleteItem(index);
    m_listViews.erase(m_listViews.begin() + index);
    if (m_nActiveIndex == index) m_nActiveIndex = -1;
    else if (m_nActiveIndex > index) --m_nActiveIndex;
    if (m_pNewView == view) m_pNewView = nullptr;
    // The close may come from the view's own handler: it goes once the loop runs.
    if (std::unique_ptr<plat::View> owned = ReleaseInnerView(view)) plat::deleteLater(std::move(owned));
    else plat::destroyLater(*view);
    return true;
}

std::unique_ptr<plat::View> CKtTabManagerView::ReleaseInnerView(plat::View* view)
{
    const auto it = std::find_if(m_ownedViews.begin(), m_ownedViews.end(), [&](const auto& v) { return v.get() == view; });
    if (it == m_ownedViews.end()) return nullptr;
    std::unique_ptr<plat::View> out = std::move(*it);
    m_ownedViews.erase(it);
    return out;
}

bool CKtTabManagerView::CloseActiveTab()
{
    COstCoolTab* strip = GetTabCtrl();
    if (!strip) return false;
    if (strip->GetItemCount() < 2) {
        RemoveTab(0);
        if (strip->GetItemCount() > 0) strip->DeleteItem(0);
        send(kMsgLastTabClosed, 0, 0);
        UpdateTabStrip(kTabViewStyleStrip);
        return false;
    }
    const int selected = strip->GetCurSel();
    if (selected < 0 || !RemoveTab(selected)) return true;
    const int previous = std::max(0, selected - 1);
    COstCoolTab::OstTCItem* item = strip->GetItemPtr(previous);
    if (!item || previous >= int(m_listViews.size())) {
        strip->SetCurSel(-1);
        return false;
    }
    ActivateTab(previous);
    UpdateTabStrip(kTabViewStyleStrip);
    return true;
}

bool CKtTabManagerView::UpdateTabStrip(int flags)
{
    COstCoolTab* strip = GetTabCtrl();
    if (!strip) return false;
    if (flags & kTabViewStyleTop) {
        if (TestViewStyle(kTabViewStyleTop)) RemoveViewStyle(kTabViewStyleTop, false);
        else AddViewStyle(kTabViewStyleTop, false);
        // The strip keeps its placement in its style word: top or bottom.
        const std::uint32_t style = strip->GetStyle() & ~kStripPlacementMask;
        strip->SetStyleWord(style | (TestViewStyle(kTabViewStyleTop) ? kStripPlacementTop : kStripPlacementBottom));
        strip->invalidate();
    }
    if (flags & kTabViewStyleStrip) {
        if (strip->GetItemCount() < 2) {
            RemoveViewStyle(kTabViewStyleStrip, false);
            strip->enable(false);
            strip->show(plat::SW_HIDE);
        } else {
            AddViewStyle(kTabViewStyleStrip, false);
            strip->enable(true);
            strip->show(plat::SW_SHOW);
        }
        strip->invalidate();
    }
    LayoutInnerView();
    return true;
}

plat::Rect CKtTabManagerView::GetInnerRect()
{
    plat::Rect rc = clientRect();
    COstCoolTab* strip = GetTabCtrl();
    if (!strip || !TestViewStyle(kTabViewStyleStrip)) return rc;
    const int h = COstCoolTab::kStripHeight;
    if (TestViewStyle(kTabViewStyleTop)) {
        strip->moveWindow(plat::Rect{rc.left, rc.top, rc.right, rc.top + h}, false);
        rc.top += h;
    } else {
        strip->moveWindow(plat::Rect{rc.left, rc.bottom - h, rc.right, rc.bottom}, false);
        rc.bottom -= h;
    }
    return rc;
}

void CKtTabManagerView::LayoutInnerView()
{
    if (!exists()) return;
    const plat::Rect rc = GetInnerRect();
    if (m_pActiveView && m_pActiveView->exists() && m_pActiveView->rectInParent() != rc)
        m_pActiveView->moveWindow(rc, false);
}

void CKtTabManagerView::onSize(std::uint32_t type, int cx, int cy)
{
    CViewCutPage::onSize(type, cx, cy);
    LayoutInnerView();
}

bool CKtTabManagerView::SetTabText(const std::string& text, plat::Window* window)
{
    COstCoolTab* strip = GetTabCtrl();
    if (!strip) return false;
    for (int i = 0; i < strip->GetItemCount(); ++i) {
        COstCoolTab::OstTCItem* item = strip->GetItemPtr(i);
        if (item && item->data == reinterpret_cast<std::uintptr_t>(window)) {
            item->text = text;
            strip->invalidate();
            return true;
        }
    }
    return false;
}

bool CKtTabManagerView::OnTabSelect(COstCoolTab::OstTCItem* item, int index, int code)
{
    if (!item || !dynamic_cast<plat::View*>(reinterpret_cast<plat::Window*>(item->data))) return false;
    if (code == kTabCodeCloseRequest) {
        PageFrame* frame = CurrentPageFrame();
        if (m_listViews.size() < 2 || (frame && !frame->CanResizeWindow())) return false;
        CloseActiveTab();
    } else {
        ActivateTab(index);
    }
    auto* page = dynamic_cast<CViewCutPage*>(m_pActiveView);
    if (!page) return true;
    if (StockUserInfo* stock = page->GetCurrentStock(0)) {
        const bool right = dynamic_cast<CViewRight*>(page) != nullptr;
        page->OnCodeSelected(right || IsIndexMarket(stock->key.market) ? kSelectCodeAgain : kSelectCodeByKey, stock, 0, 0);
    }
    return true;
}

int CKtTabManagerView::OnChangeActiveTab(plat::WParam w, const TabStripNotification* note)
{
    COstCoolTab* strip = note && note->pStrip ? note->pStrip : GetTabCtrl();
    if (!strip) return 0;
    const int code = note ? note->nCode : -1;
    if (code == kTabCodeHover) {
        const COstCoolTab::OstTCItem* item = strip->GetItemPtr(int(w));
        auto* browser = item ? dynamic_cast<CKtIEView*>(reinterpret_cast<plat::Window*>(item->data)) : nullptr;
        if (browser && item->text.find("...") != std::string::npos) {
            const plat::Point at = plat::getCursorPos();
            ShowDataTipInfo(at.x, at.y, browser->GetBrowserTitle(), "提示", 0, 0);
        }
        return 1;
    }
    if (code == kTabCodeClick || code == kTabCodeClickAlt) {
        const auto* button = reinterpret_cast<const TabStripButton*>(w);
        const std::uint16_t kind = button ? button->wKind : 0;
        if (kind == kTabCloseItem) {
            CloseActiveTab();
            return 1;
        }
        if (kind == kTabListItem) {
            const int chosen = strip->TrackTabMenu();
            if (chosen > 0) ActivateTab(chosen - 1);
            return 1;
        }
        return OnTabSelect(strip->GetItemPtr(strip->GetCurSel()), strip->GetCurSel(), code) ? 1 : 0;
    }
    const int index = int(w);
    return OnTabSelect(strip->GetItemPtr(index), index, code) ? 1 : 0;
}

std::optional<plat::Menu> CKtTabManagerView::TabManagerMenu()
{
    RegisterViewMenuResources();
    return plat::resources::menu(kIdrMenuTabManager);
}

plat::Window* CKtTabManagerView::SplitViewOf(plat::Window* window) { return FindParentSplitView(window); }

COstCoolTab* CKtTabManagerView::SplitViewTabs(plat::Window* window)
{
    CKtSplitViewBase* split = FindParentSplitView(window);
    return split ? split->GetTabCtrl() : nullptr;
}

int CKtTabManagerView::OnTabRButtonUp(plat::WParam w, const TabStripNotification* note)
{
    PageFrame* frame = CurrentPageFrame();
    if (!frame || frame->GetViewTypeId() != kSplitAnalysisViewType) return 0;
    std::optional<plat::Menu> menu = TabManagerMenu();
    if (!menu) return 0;
    plat::Menu* popup = menu->getSubMenu(0);
    if (!popup) return 0;
    popup->checkMenuItem(kCmdTabsOnTop, TestViewStyle(kTabViewStyleTop) ? plat::MF_CHECKED : 0u);
    const plat::Point at = plat::getCursorPos();
    const std::uint32_t chosen =
        popup->trackPopupMenu(plat::TPM_RETURNCMD | plat::TPM_NONOTIFY | plat::TPM_LEFTALIGN, at.x, at.y, frame->AsWindow());
    if (chosen == kCmdTabsOnTop) {
        UpdateTabStrip(kTabViewStyleTop);
        if (m_pActiveView) m_pActiveView->invalidate();
    } else if (chosen != 0) {
        frame->AsWindow()->send(plat::WM_COMMAND, chosen, 0);
        GiveKeysToShownFrame(frame);
    }
    return 1;
}

int CKtTabManagerView::ShowStock(const StockUserInfo* stock, std::uint32_t flags, std::intptr_t value,
                                 std::intptr_t further)
{
    if (IsFloatingQuotePage(m_pActiveView)) return 0;
    const std::uint32_t kind = flags | kStockChangeFromContainer;
    const bool index = stock && IsIndexMarket(stock->key.market);
    for (plat::View* view : m_listViews) {
        if (view == m_pActiveView || index) continue;
        if (auto* page = dynamic_cast<CViewCutPage*>(view)) page->ShowStock(stock, kind, value, further);
    }
    auto* shown = dynamic_cast<CViewCutPage*>(m_pActiveView);
    if (!shown) return 0;
    const StockUserInfo* target = TestViewStyle(kTabViewStylePairLink) ? FindPairedStock(stock) : stock;
    if (!target) return 0;  // no pair: the shown page keeps its instrument
    return shown->ShowStock(target, kind, value, further);
}

int CKtTabManagerView::OnKeyDown(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    COstCoolTab* strip = GetTabCtrl();
    if ((ch == kVkAdd || ch == kVkSubtract) && strip && strip->GetItemCount() > 0) {
        const int count = strip->GetItemCount();
        const int cur = strip->GetCurSel();
        const int next = ch == kVkAdd ? (cur + 1 >= count ? 0 : cur + 1) : (cur <= 0 ? count - 1 : cur - 1);
        // The strip's selection notice shows the page.
        strip->SelectAndNotify(next);
        strip->invalidate();
        return 1;
    }
    return CViewCutPage::OnKeyDown(ch, repeat, flags);
}

bool CKtTabManagerView::OnKeyDownDefault(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    if (auto* inner = dynamic_cast<CKtBaseView*>(m_pActiveView)) return inner->OnKeyDownDefault(ch, repeat, flags);
    return CViewCutPage::OnKeyDownDefault(ch, repeat, flags);
}

bool CKtTabManagerView::AttachView(std::unique_ptr<plat::View> view, const std::string& title)
{
    if (!view || !view->setParent(*this)) return false;
    // A page moved in from another frame hears this one's answers.
    if (auto* page = dynamic_cast<CViewCutPage*>(view.get())) page->Answers().FollowFrame();
    m_pNewView = view.get();
    m_listViews.push_back(m_pNewView);
    m_ownedViews.push_back(std::move(view));
    AddTabItem(title, m_pNewView, -1, true, kTabMaskDefault, GetTabCtrl());
    return true;
}

bool CKtTabManagerView::MoveTabsTo(CKtTabManagerView* target)
{
    if (!target || target == this) return false;
    COstCoolTab* strip = GetTabCtrl();
    const int selected = strip ? strip->GetCurSel() : -1;
    m_nActiveIndex = -1;
    m_pActiveView = nullptr;
    SetInnerView(nullptr);
    if (PageFrame* frame = GetPageFrame()) frame->ActivateView(nullptr, false);
    std::vector<plat::View*> views;
    views.swap(m_listViews);
    for (std::size_t i = 0; i < views.size(); ++i) {
        COstCoolTab::OstTCItem* item = strip ? strip->GetItemPtr(int(i)) : nullptr;
        const std::string text = item ? item->text : std::string();
        std::unique_ptr<plat::View> owned = ReleaseInnerView(views[i]);
        if (owned) target->AttachView(std::move(owned), text);
    }
    m_pNewView = nullptr;
    if (strip) strip->DeleteAllItems();
    UpdateTabStrip(kTabViewStyleStrip);
    target->ActivateTab(selected);
    return true;
}

plat::LParam CKtTabManagerView::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    static const plat::MsgId change = plat::registerMessage(kMsgChangeActiveTab);
    static const plat::MsgId rbutton = plat::registerMessage(kMsgTabRButtonUp);
    if (msg == change) return OnChangeActiveTab(w, reinterpret_cast<const TabStripNotification*>(l));
    if (msg == kMsgTabDocumentComplete) return OnTabDocumentComplete(w, l);
    if (msg == rbutton) {
        const auto* note = reinterpret_cast<const TabStripNotification*>(l);
        if (OnTabRButtonUp(w, note) == 0) return OnChangeActiveTab(w, note);
        return 1;
    }
    return CViewCutPage::onMessage(msg, w, l);
}

void CKtTabManagerView::SetTabBusy(plat::Window* view, bool busy)
{
    const auto it = std::find(m_busyViews.begin(), m_busyViews.end(), view);
    if (busy && it == m_busyViews.end()) m_busyViews.push_back(view);
    else if (!busy && it != m_busyViews.end()) m_busyViews.erase(it);
}

bool CKtTabManagerView::IsTabBusy(const plat::Window* view) const
{
    return std::find(m_busyViews.begin(), m_busyViews.end(), view) != m_busyViews.end();
}

bool CKtTabManagerView::SerializeLayout(plat::Archive& ar, const std::string& title)
{
    if (ar.isStoring()) return CViewCutPage::SerializeLayout(ar, title);
    PageLayoutRecord record;
    if (!SerializePageLayout(ar, record, PageFileHooks{})) return false;
    // The record was read whole; a page that can't be made leaves the archive in step.
    if (CViewCutPage* page = AddInnerPage(record.className, title, false, 0)) page->SetCurrentCode(&record.code);
    return true;
}

CViewCutPage* CKtTabManagerView::FindTabPage(std::uintptr_t data) const
{
    for (plat::View* view : m_listViews) {
        if (reinterpret_cast<std::uintptr_t>(view) != data) continue;
        auto* page = dynamic_cast<CViewCutPage*>(view);
        return page && !page->ContainerRecord().ClassName().empty() ? page : nullptr;
    }
    return nullptr;
}
