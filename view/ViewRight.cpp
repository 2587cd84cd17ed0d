#include "host/Messages.h"
#include "view/ViewRight.h"

#include "chart/CutRMainManager.h"
#include "chart/right/CutRBottom.h"
#include "chart/right/RightDispBase.h"
#include "chart/right/RightPaneRecord.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "dialogs/trading/WndAlarmList.h"
#include "formula/data/DragDataInfo.h"
#include "chart/right/WndPieChart.h"
#include "host/CommandIds.h"
#include "host/WorkspaceFrames.h"
#include "info/WindowHelpers.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Profile.h"
#include "platform/ui/Messages.h"
#include "quote/right/DefBuySellOrder.h"
#include "quote/right/DefFinance.h"
#include "quote/right/DefMassData.h"
#include "quote/right/DefRightChartValue.h"
#include "quote/right/DefRightPlacing.h"
#include "view/TabRight.h"
#include "view/views/RightPanelName.h"
#include "host/PageKinds.h"

#include <cstdlib>
#include <cstring>
#include <functional>

CViewRight::CViewRight() = default;
CViewRight::~CViewRight() { destroy(); }

void CViewRight::NotifyPageType(int flag, int type, std::uint16_t market)
{
    m_notice = RightPageNotice{flag, type, market};
    ++m_nNotices;
}

int CViewRight::OnPaneCommand(std::uint32_t paneId, const StockUserInfo* record)
{
    // Every layout of the bottom pane sends twenty of these: only the latest are kept.
    constexpr std::size_t kKeptCommands = 64;
    if (m_paneCommands.size() >= kKeptCommands)
        m_paneCommands.erase(m_paneCommands.begin());
    m_paneCommands.push_back(paneId);
    plat::Window* window = FindPanelWindow(int(paneId));
    if (!window || !window->exists()) return 0;
    if (!record) {
        window->show(plat::SW_HIDE);
        return 1;
    }
    window->show(plat::SW_SHOW);
    if (auto* host = dynamic_cast<CDefRightBase*>(window)) host->SetStock(const_cast<StockUserInfo*>(record));
    return 1;
}

void CViewRight::CloseView() { m_bClosed = true; }

bool CViewRight::TakePaneMessage(int kind, void* record, int* result)
{
    *result = 0;
    if (kind < kRightTabQuote || kind > kRightTabUserPane4)
        return false;
    const auto* words = static_cast<const RightPaneViewRecord*>(record);
    if (words && words->words[RightPaneViewRecord::kAction] == RightPaneViewRecord::kNotice &&
        words->words[RightPaneViewRecord::kLength] == 0)
        m_nNoticedTab = kind;
    if (kind < int(kRightPaneFirst) || kind > int(kRightPaneLast))
        return false;
    if (!words) {
        *result = OnPaneCommand(std::uint32_t(kind), nullptr);
        return true;
    }
    switch (words->words[RightPaneViewRecord::kAction]) {
    case RightPaneViewRecord::kShow: {
        // The pane shows a panel host in its area: made on first use, placed in device units.
        plat::Window* window = MakePanelWindow(kind);
        if (const auto* area = reinterpret_cast<const plat::Rect*>(words->words[RightPaneViewRecord::kArea]);
            window && area) {
            plat::Rect device = *area;
            LPtoDPRect(&device);
            window->moveWindow(device, true);
        }
        *result = OnPaneCommand(std::uint32_t(kind),
                                reinterpret_cast<const StockUserInfo*>(words->words[RightPaneViewRecord::kStock]));
        break;
    }
    case RightPaneViewRecord::kNotice: {
        // A tab's request (40031, 40033, 40034): its panel host builds it; the pane sends it
        // with its further requests.
        auto* length = reinterpret_cast<int*>(words->words[RightPaneViewRecord::kLength]);
        if (length) *length = 0;
        std::int32_t index = std::int32_t(words->words[RightPaneViewRecord::kRequestByte]);
        std::int16_t built = 0;
        PanelRequestRecord request;
        request.panelId = kind;
        request.index = &index;
        request.lengthOut = &built;
        request.stock = reinterpret_cast<StockUserInfo*>(words->words[RightPaneViewRecord::kStock]);
        auto* buffers = reinterpret_cast<std::vector<std::uint8_t*>*>(words->words[RightPaneViewRecord::kBuffers]);
        auto* lengths = reinterpret_cast<std::vector<std::uint16_t>*>(words->words[RightPaneViewRecord::kLengths]);
        // Further requests of the panel (the value panel's limits) stay owned by the panel.
        std::vector<std::int16_t> extraLengths;
        request.packets = buffers;
        request.lengths = buffers && lengths ? &extraLengths : nullptr;
        if (!request.lengths) request.packets = nullptr;
        std::unique_ptr<std::uint8_t[]> packet(reinterpret_cast<std::uint8_t*>(OnPanelRequest(kind, &request)));
        if (buffers && lengths)
            for (std::int16_t extra : extraLengths) lengths->push_back(std::uint16_t(extra));
        if (!packet || built <= 0 || !buffers || !lengths) break;
        constexpr std::size_t kKeptRequests = 8;
        if (m_panelRequests.size() >= kKeptRequests) m_panelRequests.erase(m_panelRequests.begin());
        buffers->push_back(packet.get());
        lengths->push_back(std::uint16_t(built));
        m_panelRequests.push_back(std::move(packet));
        break;
    }
    default:
        break;
    }
    return true;
}

// ===== the right-hand panel =====

namespace {

constexpr std::uint32_t kRightTabWindowStyle = 0x56000000;
constexpr int kLookupKind = 4096;
constexpr std::int32_t kLookupNoPage = 4097;
constexpr std::uint32_t kLookupRepeat = 0x1000;
constexpr int kWheelNotch = 120;
constexpr std::uint32_t kWheelRouted = 0xF000;
constexpr int kTabIgnoredCodes[] = {-6, -5, -3, -2};

std::string PanelKey(int id) { return std::to_string(id); }

bool IsIndexMarketWord(std::uint16_t market)
{
    return (market & 0xF000) == 0x1000 && (market & 0x0F00) != 0 && ((market & 0x000F) == 0 || (market & 0x000F) == 0xE);
}

std::unique_ptr<CDefRightBase> NewPanelHost(int id)
{
    switch (id) {
    case kRightTabFinance: return std::make_unique<CDefFinance>();
    case kRightTabOrderBook: return std::make_unique<CDefBuySellOrder>();
    case kRightTabPlacing: return std::make_unique<CDefRightPlacing>();
    case kRightTabMassData: return std::make_unique<CDefMassData>();
    case kRightTabValue: return std::make_unique<CDefRightChartValue>();
    case kRightTabOrderSize: return std::make_unique<CWndPieChart>();
    default:
        if (id >= kRightTabAlarms && id <= kRightTabMovements) return std::make_unique<CWndAlarmList>(std::uint32_t(id));
        return nullptr;
    }
}

plat::MsgId CommDataMessage()
{
    static const plat::MsgId id = plat::registerMessage(kMsgCommData);
    return id;
}

} // namespace

CTabRight* CViewRight::GetRightTab() const { return dynamic_cast<CTabRight*>(m_pTabBar.get()); }

CCutRMainManager* CViewRight::GetPanelManager() { return dynamic_cast<CCutRMainManager*>(GetMainFigure()); }

int CViewRight::SelectPanelTab(int id)
{
    if (!exists()) return 0;
    if (id != kRightTabCostDistribution) return -1;
    if (CTabRight* tab = GetRightTab()) {
        const int index = tab->FindTabByData(std::uintptr_t(id));
        if (index >= 0) tab->SetCurSel(index);
    }
    return id;
}

plat::Window* CViewRight::FindPanelWindow(int id) const
{
    const auto it = m_panels.find(PanelKey(id));
    return it == m_panels.end() ? nullptr : it->second.get();
}

int CViewRight::AddPanelWindow(int id, std::unique_ptr<plat::Window> window)
{
    if (!window) return 0;
    if (FindPanelWindow(id)) {
        if (auto* host = dynamic_cast<CDefRightBase*>(window.get())) host->DestroyGrid();
        window->destroy();
        return 0;
    }
    m_panels[PanelKey(id)] = std::move(window);
    return 1;
}

plat::Window* CViewRight::MakePanelWindow(int id)
{
    if (id == kRightTabOrderSize) return nullptr;
    if (plat::Window* known = FindPanelWindow(id)) return known;
    std::unique_ptr<CDefRightBase> host = NewPanelHost(id);
    if (!host || !exists() || !host->Create(this, std::uint32_t(id))) return nullptr;
    plat::Window* made = host.get();
    AddPanelWindow(id, std::move(host));
    return made;
}

void CViewRight::DestroyPanelWindows()
{
    for (auto& [key, window] : m_panels) {
        if (auto* host = dynamic_cast<CDefRightBase*>(window.get())) host->DestroyGrid();
        if (window) window->destroy();
    }
    m_panels.clear();
}

void CViewRight::ShowPanel(int id)
{
    if (!exists()) return;
    m_nCurrentPanel = id;
    if (CTabRight* tab = GetRightTab()) {
        const int index = tab->FindTabByData(std::uintptr_t(id));
        if (index >= 0) tab->SetCurSel(index);
    }
    if (id >= kRightTabFinance && id <= kRightWindowLast) {
        plat::Window* window = FindPanelWindow(id);
        if (!window && GetRightTab()) window = GetRightTab()->AddPanelTab(this, id, -1);
        if (auto* host = dynamic_cast<CDefRightBase*>(window))
            if (host->exists()) host->OnStockCommand(std::uint32_t(id), PanelStock());
    }
    if (CCutRMainManager* manager = GetPanelManager()) {
        manager->ShowPanel(id);
        if (id == kRightTabMovements) GiveEventListItsOwner(manager);
    }
    invalidate();
}

void CViewRight::GiveEventListItsOwner(CCutRMainManager* manager)
{
    // The short-term event list filters through the pane's event object, which asks for the events.
    CCutRBottom* pane = manager ? manager->GetStockPane() : nullptr;
    auto* owner = pane ? dynamic_cast<CRightDispBase*>(pane->DisplayObject(kRightTabMovements, false)) : nullptr;
    plat::Window* list = FindPanelWindow(kRightTabMovements);
    if (owner && list) list->send(CommDataMessage(), CommDataMessage(), reinterpret_cast<plat::LParam>(owner));
}

plat::Window* CViewRight::GetPanelWindow(int id, plat::Window* window)
{
    plat::Window* panel = FindPanelWindow(id);
    if (!panel && id == kRightTabOrderSize && exists()) {
        auto pie = std::make_unique<CWndPieChart>();
        if (pie->Create(this, std::uint32_t(id))) {
            panel = pie.get();
            AddPanelWindow(id, std::move(pie));
        }
    }
    if (panel && window) panel->send(CommDataMessage(), CommDataMessage(), reinterpret_cast<plat::LParam>(window));
    return panel;
}

std::intptr_t CViewRight::OnPanelRequest(int id, PanelRequestRecord* record)
{
    if (!exists()) return 0;
    if (id < kRightTabFinance || id > int(kRightPaneLast)) return 0;
    plat::Window* window = FindPanelWindow(id);
    if (!window || !window->exists()) return 0;
    if (!record) {
        if (window->isVisible()) {
            window->show(plat::SW_HIDE);
            window->enable(false);
        }
        return 1;
    }
    if (!window->isVisible()) {
        window->show(plat::SW_SHOW);
        window->enable(true);
    }
    if (record->panelId == id)
        return window->send(RightPanelParentMessage(), plat::WParam(id), reinterpret_cast<plat::LParam>(record));
    if (auto* host = dynamic_cast<CDefRightBase*>(window)) host->SetStock(record->stock);
    return 1;
}

int CViewRight::OnLookupResult(int kind, const formula::DragDataInfo* record)
{
    if (kind != kLookupKind || !record || record->request == kLookupNoPage) return 0;
    // The pane's default keys take the code as their Open key; its own key handler is passed by.
    if (IsSameMarketKindAsView(this, kind, record))
        return OnKeyDownDefault(KeyOfPageCommand(PageKeyContext(), KeyCommand::Open), kLookupRepeat, 0) ? 1 : 0;
    return kLookupKind;
}

bool CViewRight::OnKeyDownDefault(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    if (!exists()) return false;
    if (key == plat::VK_ADD || key == plat::VK_SUBTRACT)
        if (plat::Window* up = parent()) up->send(plat::WM_KEYDOWN, key, 0);
    if (CTabRight* tab = GetRightTab()) {
        const COstCoolTab::OstTCItem* item = tab->GetItemPtr(tab->GetCurSel());
        const int id = item ? int(item->data) : m_nCurrentPanel;
        const KeyCommand command = KeyCommandFor(PageKeyContext(), key);
        if (command == KeyCommand::ZoomIn || command == KeyCommand::ZoomOut) {
            plat::Window* window = FindPanelWindow(id);
            if (window && window->exists()) {
                window->send(plat::WM_KEYDOWN, key, plat::LParam(repeat | (flags << 16)));
                return true;
            }
            if (CCutRMainManager* manager = GetPanelManager()) return manager->OnKeyDown(key, repeat, flags);
            return false;
        }
        if (key == plat::VK_ADD || key == plat::VK_SUBTRACT) {
            WorkspaceRunCommand(key == plat::VK_ADD ? kCmdZoomIn : kCmdZoomOut);
            return true;
        }
    }
    return CViewCutPage::OnKeyDownDefault(key, repeat, flags);
}

bool CViewRight::onMouseWheel(std::uint32_t flags, int delta, plat::Point screenPt)
{
    const plat::Point client = screenToClient(screenPt);
    CTabRight* tab = GetRightTab();
    const COstCoolTab::OstTCItem* item = tab ? tab->GetItemPtr(tab->GetCurSel()) : nullptr;
    const int id = item ? int(item->data) : m_nCurrentPanel;
    plat::Window* window = FindPanelWindow(id);
    if (window && window->exists()) {
        const plat::Rect area = screenToClient(window->clientToScreen(window->clientRect()));
        if (!area.contains(client)) return RouteMouseWheel(flags, short(delta), screenPt);
        const int notches = short(delta) / kWheelNotch;
        const std::uint32_t key = delta > 0 ? plat::VK_UP : plat::VK_DOWN;
        for (int i = 0; i < std::abs(notches); ++i) window->send(plat::WM_KEYDOWN, key, 0);
        return true;
    }
    if (CCutRMainManager* manager = GetPanelManager())
        if (manager->OnMouseWheel(flags, short(delta), client.x, client.y)) return true;
    return RouteMouseWheel(flags | kWheelRouted, short(delta), screenPt);
}

void CViewRight::ShowTabBar(bool show)
{
    if (show == m_bTabBar) return;
    m_bTabBar = show;
    CTabRight* tab = GetRightTab();
    if (!tab || !tab->exists()) return;
    if (!show) {
        // The stock pane takes the strip's tabs whatever its type (a level-2 panel's 逐 and 龙):
        // only an index's pane lets the strip go.
        if (CCutRMainManager* manager = GetPanelManager(); manager && manager->GetCurrentPane() == manager->GetStockPane())
            return;
        // The layout shows the strip while the view keeps its strip style: both go.
        m_bStripHidden = tab->isVisible();
        m_bStripStyled = TestViewStyle(kViewStyleTabStrip) != 0;
        if (!m_bStripHidden) return;
        RemoveViewStyle(kViewStyleTabStrip, false);
        tab->show(plat::SW_HIDE);
        tab->enable(false);
    } else {
        if (!m_bStripHidden) return;
        m_bStripHidden = false;
        if (m_bStripStyled) AddViewStyle(kViewStyleTabStrip, false);
        tab->enable(true);
        tab->show(plat::SW_SHOWNA);
    }
    RecalcPageLayout(plat::Rect{}, -1);
}

int CViewRight::onCreate()
{
    if (CViewCutPage::onCreate() == -1) return -1;
    if (!GetRightTab()) {
        auto strip = std::make_unique<CTabRight>();
        if (strip->Create(this, kRightTabWindowStyle, std::uint32_t(-1))) {
            CTabRight* made = strip.get();
            SetTabCtrl(std::move(strip));
            made->LoadTabs(this, nullptr);
        }
    }
    return 0;
}

void CViewRight::onInitialUpdate()
{
    constexpr int kViewStyleWebOnly = 0x2000000;
    CViewCutPage::onInitialUpdate();
    CCutRMainManager* manager = GetPanelManager();
    if (!manager || !m_bCreateManager) return;
    if (plat::profile::readInt("选项", "右边小图只显示ie页面", 0, GetFilterMenuPath()) == 0) return;
    manager->ShowPanel(kRightTabWeb);
    AddViewStyle(kViewStyleWebOnly, false);
}

void CViewRight::onDestroy()
{
    DestroyPanelWindows();
    CViewCutPage::onDestroy();
}

int CViewRight::ShowStock(const StockUserInfo* stock, std::uint32_t flags, std::intptr_t value, std::intptr_t further)
{
    if (!stock || IsIndexMarketWord(stock->key.market)) return 0;
    const int result = CViewCutPage::ShowStock(stock, flags, value, further);
    // The manager takes the instrument and stays the page's chart object: the base may have let
    // go of its pane for another market's, and the page's requests come from the current pane.
    if (CCutRMainManager* manager = GetPanelManager()) {
        manager->SwitchStock(const_cast<StockUserInfo*>(stock));
        SetCurrentPane(manager);
    }
    for (auto& [key, window] : m_panels)
        if (auto* host = dynamic_cast<CDefRightBase*>(window.get()))
            if (host->exists() && host->isVisible()) host->SetStock(const_cast<StockUserInfo*>(stock));
    return result;
}

int CViewRight::CreateViewObjects(const formula::FormulaParamInfo* record, int create, int notifyFrame, int extra,
                                  int forceIntraday)
{
    const int result = CViewCutPage::CreateViewObjects(record, create, notifyFrame, extra, forceIntraday);
    FollowTabsToCode();
    const int id = record ? record->second : 0;
    if (extra != 0 || GetRightPanelName(id, true).empty()) return result;
    // The panel of the record's instrument; the view had none to make its manager with before.
    CodeInfo key;
    key.market = record->market;
    std::memcpy(key.code, record->code, sizeof key.code);
    if (StockUserInfo* stock = FindStockByCodeInfo(&key, true)) {
        if (!GetPanelManager() && m_bCreateManager) MakePane().RightPaneManager(stock, 0);
        ShowStock(stock, 0, 0, 0);
        RecalcPageLayout(plat::Rect{}, -1);
    }
    if (CTabRight* tab = GetRightTab(); tab && tab->FindTabByData(std::uintptr_t(id)) < 0) tab->AddPanelTab(this, id, -1);
    ShowPanel(id);
    ShowTabStrip(0, GetRightTab());
    return result;
}

void CViewRight::FollowTabsToCode() { FollowTabs([](CTabRight& tab) { return tab.ReloadTabs(); }); }

void CViewRight::OnPanelFollows(StockUserInfo* stock, int viewKind)
{
    // An index leaves the panel as it was.
    if (!stock || IsIndexMarketWord(stock->key.market)) return;
    const int flag = viewKind == kViewKindStockTrend ? 1 : 0;
    const std::int32_t market = GetMarketKind(stock->key.market);
    FollowTabs([&](CTabRight& tab) { return tab.ReloadTabs(flag, market); });
}

void CViewRight::FollowTabs(const std::function<bool(CTabRight&)>& reload)
{
    CTabRight* tab = GetRightTab();
    if (!tab) return;
    const int current = m_nCurrentPanel;
    const bool hadTab = tab->FindTabByData(std::uintptr_t(current)) >= 0;
    if (!reload(*tab)) return;
    // The panel shown stays when the new strip has it; one whose tab went gives way to the first.
    if (tab->FindTabByData(std::uintptr_t(current)) >= 0)
        ShowPanel(current);
    else if (hadTab && tab->GetItemCount() > 0)
        ShowPanel(int(tab->GetItemPtr(0)->data));
}

StockUserInfo* CViewRight::PanelStock()
{
    if (CCutRMainManager* manager = GetPanelManager())
        if (CCutRBottom* pane = manager->GetStockPane())
            if (StockUserInfo* own = pane->CKtDrawObj::GetStock()) return own;
    return GetCurrentStock(0);
}

void CViewRight::OnRightTabChange(plat::LParam l)
{
    const auto* note = reinterpret_cast<const TabStripNotification*>(l);
    if (!note) return;
    for (int code : kTabIgnoredCodes)
        if (note->nCode == code) return;
    CTabRight* tab = GetRightTab();
    const COstCoolTab::OstTCItem* item = tab ? tab->GetItemPtr(tab->GetCurSel()) : nullptr;
    if (!item) return;
    const int id = int(item->data);
    if (auto* host = dynamic_cast<CDefRightBase*>(FindPanelWindow(id)))
        if (host->exists()) host->OnStockCommand(std::uint32_t(id), PanelStock());
    if (CCutRMainManager* manager = GetPanelManager()) {
        manager->ShowPanel(id);
        if (id == kRightTabMovements) GiveEventListItsOwner(manager);
    }
    m_nCurrentPanel = id;
    invalidate();
}

plat::LParam CViewRight::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    static const plat::MsgId change = plat::registerMessage(kMsgChangeActiveTab);
    static const plat::MsgId rightUp = plat::registerMessage(kMsgTabRButtonUp);
    if (msg == change) {
        OnRightTabChange(l);
        return 0;
    }
    // The strip's right clicks carry its own code: they change nothing.
    if (msg == rightUp) return 0;
    return CViewCutPage::onMessage(msg, w, l);
}

plat::Window* CViewRight::GetRightWindow(int id, plat::Window* window)
{
    // The pie chart reads "OST Comm Data" as its update record: a window is never sent to it.
    if (id == kRightTabOrderSize) return GetPanelWindow(id, nullptr);
    return FindPanelWindow(id);
}

int CViewRight::NotifyPage(int first, int second)
{
    CKtDrawObj* page = GetSubFigure();
    if (!page) page = GetMainFigure();
    return page ? page->OnPaneNotify(first, second) : 0;
}

void RegisterRightViewClass()
{
    if (!plat::ClassRegistry::contains<plat::View>("CViewRight"))
        plat::ClassRegistry::add<plat::View, CViewRight>("CViewRight");
}
