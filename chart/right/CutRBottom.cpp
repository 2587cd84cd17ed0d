#include "chart/right/CutRBottom.h"

#include "chart/right/DrawSpread.h"
#include "chart/right/RightTableText.h"

#include "chart/right/RightViewLinks.h"

#include <algorithm>

#include "chart/intraday/CutStockTrend.h"
#include "chart/kline/CutTechAnalysis.h"
#include "chart/objects/KtRequest.h"
#include "chart/objects/RequestBatch.h"
#include "chart/right/DrawRForeignForm.h"
#include "chart/right/DrawRFuturesForm.h"
#include "chart/right/DrawRStockBSTen.h"
#include "chart/right/DrawRStockExtInfo.h"
#include "chart/right/DrawRFuturesTotalTable.h"
#include "chart/right/DrawRFuturesValue.h"
#include "chart/right/DrawRHKForm.h"
#include "chart/right/DrawRHKTableBase.h"
#include "chart/right/DrawRHKTableOrder.h"
#include "chart/right/DrawRHKTableQuote.h"
#include "chart/right/DrawRHKTableStatic.h"
#include "chart/right/DrawRIndexForm.h"
#include "chart/right/DrawRStockForm.h"
#include "chart/right/DrawRStockTick.h"
#include "chart/right/CutRUserDefine.h"
#include "chart/right/DrawDragon.h"
#include "chart/right/DrawRStockTitle.h"
#include "chart/right/RightDispBase.h"
#include "chart/right/RightPaneRecord.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "host/StockProvider.h"
#include "host/CommandIds.h"
#include "platform/base/ClassRegistry.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

namespace {

plat::ClassRegistration<CKtBase, CCutRBottom> g_registration("CCutRBottom");

constexpr int kViewState2 = 2;
constexpr int kViewStyleAllMaximised = 0x800000;
constexpr int kViewStyleMoveUp = 0x1000000;
constexpr int kViewStyleNoPaneType = 0x2000000;
constexpr std::uint32_t kHistoryStyle = 0x800000;
constexpr std::uint32_t kTrendPageStyle = 0x4000;
constexpr std::uint32_t kIndexTrendPageStyle = 0x84000;
constexpr std::uint32_t kTrendExtraStyle = 0x10004000;
constexpr std::uint32_t kMainRequestFlags = 0x801;
constexpr int kFewRows = 18;
constexpr int kTickRequestSize = 36;
constexpr int kDatedTickRequestSize = 44;
constexpr int kPushRequestSize = 28;
constexpr std::int32_t kStyleFlagFuturesWithTicks = 1;

bool IsMainTab(int tab)
{
    return tab == kRightTabQuote || tab == kRightTabHkQuote1 || tab == kRightTabHkQuote0 ||
           tab == kRightTabFuturesQuote || tab == kRightTabForexQuote || tab == int(kRightPaneFirst) || tab == kRightTabEtfQuote;
}

bool IsTickTab(int tab) { return tab == kRightTabTicks || tab == kRightTabTicksOnly || tab == kRightTabTickTable; }

// An index for the right-hand tables.
bool IsIndex(const StockUserInfo* stock) { return stock && IsStockMarketWord(stock->key.market); }

using righttext::PutU16;
using righttext::PutU32;

void Append(std::uint8_t* packet, int length, std::vector<std::uint8_t*>* buffers,
            std::vector<std::uint16_t>* lengths)
{
    if (!packet || length <= 0 || !buffers || !lengths)
        return;
    buffers->push_back(packet);
    lengths->push_back(std::uint16_t(std::min(length, 0xFFFF)));
}

bool SameRecord(const StockUserInfo& a, const StockUserInfo& b)
{
    return a.key == b.key && a.name == b.name && a.preClose == b.preClose && a.volumeBase == b.volumeBase;
}

} // namespace

CCutRBottom::CCutRBottom() { SetHelpID(kHelpText); }

CCutRBottom::CCutRBottom(const plat::Rect& rect, const StockUserInfo* stock, PaneHost* view) : CCutBase(rect)
{
    // The pane shows the instrument it is given.
    SetView(view);
    if (stock)
        SetStockInfo(stock);
    SetHelpID(kHelpText);
}

CCutRBottom::~CCutRBottom()
{
    // The view forgets the objects before they go.
    if (m_pView)
        for (auto& object : m_objects)
            if (object)
                m_pView->RemoveDrawObject(object.get());
}

void CCutRBottom::Serialize(plat::Archive& ar) { CCutBase::Serialize(ar); }

CDrawRStockTitle* CCutRBottom::GetTitle() const { return static_cast<CDrawRStockTitle*>(m_slots[kTitle]); }

CKtDrawObj* CCutRBottom::Adopt(Slot slot, std::unique_ptr<CKtDrawObj> object)
{
    CKtDrawObj* raw = object.get();
    AddSubObject(raw);
    raw->SetParent(this);
    raw->SetView(m_pView);
    m_slots[slot] = raw;
    m_objects.push_back(std::move(object));
    if (m_pView)
        m_pView->AddDrawObject(raw);
    return raw;
}

int CCutRBottom::FuturesTickMode(const StockUserInfo* stock)
{
    // Open interest and the trade's nature for a contract and the gold exchange's codes, the
    // change for the other foreign codes.
    const std::uint16_t market = stock ? stock->key.market : 0;
    const bool futures = (market & 0xF000) == 0x4000 || (market & 0xFF00) == 0x5900;
    return futures ? CDrawRStockTick::kModeFutures : CDrawRStockTick::kModeForeign;
}

CDrawRStockTick* CCutRBottom::TickTable(Slot slot, int option)
{
    if (m_slots[slot])
        return static_cast<CDrawRStockTick*>(m_slots[slot]);
    auto tick = std::make_unique<CDrawRStockTick>(plat::Rect{});
    CDrawRStockTick* raw = tick.get();
    tick->SetView(m_pView);
    tick->BuildCells(m_pView, option);
    if (StockUserInfo* stock = CKtDrawObj::GetStock())
        tick->UpdateData(stock, 1, m_pView);
    Adopt(slot, std::move(tick));
    return raw;
}

CKtDrawObj* CCutRBottom::GetOrCreate(Slot slot)
{
    if (m_slots[slot])
        return m_slots[slot];
    StockUserInfo* stock = CKtDrawObj::GetStock();
    PaneHost* view = m_pView;
    auto table = [&](std::unique_ptr<CDrawRTable> made) -> CKtDrawObj* {
        CDrawRTable* raw = made.get();
        made->SetView(view);
        if (stock)
            made->UpdateData(stock, 1, view);
        return Adopt(slot, std::move(made)) ? raw : nullptr;
    };
    auto form = [&](int kind) -> CKtDrawObj* {
        auto made = std::make_unique<CDrawRStockForm>(plat::Rect{}, kind);
        made->SetView(view);
        made->BuildCells(view);
        return table(std::move(made));
    };
    switch (slot) {
    case kTitle: {
        auto made = std::make_unique<CDrawRStockTitle>(plat::Rect{});
        made->SetView(view);
        made->BuildCells(view);
        return table(std::move(made));
    }
    // The share forms follow the instrument on every tab: a pane given a bond after a share, or a
    // share after a contract, on its tick tab shows that kind's form above the list, not none.
    case kStockForm:
        return form(CDrawRStockForm::kKindStock);
    case kBondForm:
        return form(CDrawRStockForm::kKindBond);
    case kFundForm:
        return form(CDrawRStockForm::kKindFund);
    case kFuturesFormA:
    case kFuturesFormB:
    case kFuturesFormC: {
        auto made = std::make_unique<CDrawRFuturesForm>(plat::Rect{});
        made->SetView(view);
        made->BuildCells(view, stock);
        return table(std::move(made));
    }
    case kForeignForm: {
        auto made = std::make_unique<CDrawRForeignForm>(plat::Rect{});
        made->SetView(view);
        made->BuildForeignCells(view, 0);
        return table(std::move(made));
    }
    case kExtInfo: {
        auto made = std::make_unique<CDrawRStockExtInfo>(plat::Rect{});
        made->SetView(view);
        made->BuildCells(view);
        return table(std::move(made));
    }
    case kTenLevel: {
        auto made = std::make_unique<CDrawRStockBSTen>(plat::Rect{});
        made->SetView(view);
        made->BuildCells(view);
        return table(std::move(made));
    }
    case kFuturesValue: {
        auto made = std::make_unique<CDrawRFuturesValue>(plat::Rect{});
        made->SetView(view);
        made->BuildCells(view);
        return table(std::move(made));
    }
    case kFuturesTotal: {
        auto made = std::make_unique<CDrawRFuturesTotalTable>(plat::Rect{});
        made->SetView(view);
        made->BuildCells(view);
        return table(std::move(made));
    }
    case kIndexForm: {
        auto made = std::make_unique<CDrawRIndexForm>(plat::Rect{});
        made->SetView(view);
        made->BuildCells(view);
        return table(std::move(made));
    }
    case kTickA:
        return TickTable(slot, CDrawRStockTick::kModeStock);
    case kTickB:
        return TickTable(slot, CDrawRStockTick::kModeShenzhen);
    case kTickC:
        return TickTable(slot, FuturesTickMode(stock));
    case kTickD:
        return TickTable(slot, CDrawRStockTick::kModeForex);
    case kTrend:
    case kIndexTrend: {
        const bool index = slot == kIndexTrend;
        const StockUserInfo* shown = stock;
        if (index && stock)
            if (StockUserInfo* market = GetIndexStock((stock->key.market & 0xFFF0) == 0x1100 ? 17 : 26))
                shown = market;
        auto made = std::make_unique<CCutStockTrend>(plat::Rect{}, view, shown,
                                                     int(index ? kIndexTrendPageStyle : kTrendPageStyle));
        CCutStockTrend* raw = made.get();
        raw->SetHelpID(index ? "[商品-右小图指]" : "[商品-右小图势]");
        raw->AddStyle(kTrendExtraStyle);
        raw->EnableCrossCursor(false);
        Adopt(slot, std::move(made));
        for (int i = 0; i < raw->GetFigureCount(); ++i)
            if (CKtDrawObj* figure = raw->GetFigure(i)) {
                AddSubObject(figure);
                if (view)
                    view->AddDrawObject(figure);
            }
        return raw;
    }
    case kPriceLadder: {
        auto made = std::make_unique<CDrawSpread>(plat::Rect{}, plat::Rect{60, 30, 30, 40});
        CDrawSpread* raw = made.get();
        made->SetView(view);
        made->AddStyle(CDrawSpread::kFramePane);
        if (stock)
            made->SetStockInfo(stock);
        Adopt(slot, std::move(made));
        return raw;
    }
    case kHKQuote1:
    case kHKQuote0: {
        if (view && view->IsViewActive() && m_nTab != (slot == kHKQuote1 ? kRightTabHkQuote1 : kRightTabHkQuote0))
            return nullptr;
        auto made = std::make_unique<CDrawRHKTableQuote>(plat::Rect{}, slot == kHKQuote1 ? 1u : 0u);
        made->SetView(view);
        made->BuildCells(view);
        return table(std::move(made));
    }
    case kHKForm: {
        CPublicData* data = GetPublicData();
        if (data && data->TestStyleFlag(0x84) && view && view->TestState(kViewState2) && m_nTab != kRightTabTrend)
            return nullptr;
        auto made = std::make_unique<CDrawRHKForm>(plat::Rect{});
        made->SetView(view);
        made->BuildCells(view);
        return table(std::move(made));
    }
    case kHKOrder: {
        auto made = std::make_unique<CDrawRHKTableOrder>(plat::Rect{});
        made->SetView(view);
        made->BuildCells(view);
        return table(std::move(made));
    }
    case kHKStaticA:
    case kHKStaticB: {
        auto made = std::make_unique<CDrawRHKTableStatic>(plat::Rect{}, slot == kHKStaticA ? 1u : 0u);
        made->SetView(view);
        made->BuildCells(view);
        return table(std::move(made));
    }
    case kHKValue1:
    case kHKValue0: {
        auto made = std::make_unique<CDrawRHKValue>(plat::Rect{});
        made->SetView(view);
        made->BuildCells(view, slot == kHKValue1 ? 1u : 0u);
        return table(std::move(made));
    }
    case kHKBrokerA:
    case kHKBrokerB:
    case kHKBrokerC:
    case kHKBrokerD: {
        // A and C the buy side, B and D the sell side; C and D show numbers, A and B names.
        const bool buy = slot == kHKBrokerA || slot == kHKBrokerC;
        auto made = std::make_unique<CDrawRHKTableBorker>(plat::Rect{}, buy ? 1 : 0);
        made->SetView(view);
        made->BuildCells(view, slot == kHKBrokerA || slot == kHKBrokerB ? 1 : 0);
        return table(std::move(made));
    }
    case kHKLine: {
        auto made = std::make_unique<CDrawRHKTableLine>(plat::Rect{});
        made->SetView(view);
        made->BuildCells(view, 3);
        return table(std::move(made));
    }
    case kUserDefine1:
    case kUserDefine2:
    case kUserDefine4:
    case kUserDefine8: {
        const std::uint32_t mode = slot == kUserDefine1 ? 1u : slot == kUserDefine2 ? 2u : slot == kUserDefine4 ? 4u : 8u;
        const int tab = slot == kUserDefine1   ? kRightTabCostDistribution
                        : slot == kUserDefine2 ? kRightTabUserPane2
                        : slot == kUserDefine4 ? kRightTabUserPane4
                                               : kRightTabUserPane8;
        auto made = std::make_unique<CCutRUserDefine>(plat::Rect{}, stock, view, mode);
        CCutRUserDefine* raw = made.get();
        if (slot == kUserDefine1)
            raw->SetHelpID("[商品-右小图成]");
        Adopt(slot, std::move(made));
        raw->CreateFigure(tab, &m_subObjects, this);
        return raw;
    }
    case kDragon: {
        auto made = std::make_unique<CDrawDragon>(plat::Rect{});
        CDrawDragon* raw = made.get();
        made->SetView(view);
        if (stock)
            made->SwitchStock(stock);
        Adopt(slot, std::move(made));
        return raw;
    }
    default:
        // The classes of these slots are not in the program yet.
        return nullptr;
    }
}

int CCutRBottom::MaximiseBit(int tab)
{
    switch (tab) {
    case kRightTabTicks: return 0;
    case kRightTabPrices: return 1;
    case kRightTabTrend: return 2;
    case kRightTabIndex: return 3;
    case kRightTabOrderBook: return 8 + 3;
    case kRightTabTitleOnly: return 5;
    case kRightTabSpare: return 6;
    case kRightTabWeb: return 7;
    case kRightTabFinance: return 4;
    case kRightTabCostDistribution: return 8;
    case kRightTabPlacing: return 9;
    case kRightTabValue: return 10;
    default: return -1;
    }
}

bool CCutRBottom::IsTabMaximised(int tab) const
{
    if (m_pView && m_pView->TestViewStyle(kViewStyleAllMaximised))
        return true;
    const int bit = MaximiseBit(tab);
    return bit >= 0 && (m_wMaximised & (1u << bit));
}

void CCutRBottom::ToggleMaximised(int tab)
{
    const int bit = MaximiseBit(tab);
    if (bit < 0 || (m_pView && m_pView->TestViewStyle(kViewStyleAllMaximised)))
        return;
    m_wMaximised = std::uint16_t(m_wMaximised ^ (1u << bit));
}

void CCutRBottom::ChooseMainTable()
{
    StockUserInfo* stock = CKtDrawObj::GetStock();
    if (!stock)
        return;
    if (m_nTab == kRightTabTitle || m_nTab == kRightTabWeb) {
        m_pMainTable = nullptr;
        m_pTickTable = nullptr;
        return;
    }
    auto asTable = [](CKtDrawObj* object) { return dynamic_cast<CDrawRTable*>(object); };
    const std::uint16_t market = stock->key.market;
    if (m_nPaneType == 18 && !IsIndex(stock)) {
        m_pMainTable = asTable(GetOrCreate(kTenLevel));
        m_pTickTable = TickTable(kTickB, CDrawRStockTick::kModeShenzhen);
        m_pTickTable->SetVariant(1);
        return;
    }
    if (m_nPaneType == 19) {
        m_pMainTable = asTable(GetOrCreate(kExtInfo));
        TickTable(kTickB, CDrawRStockTick::kModeStock)->SetVariant(2);
        return;
    }
    switch (market & 0xF000) {
    case 0x4000:
    case 0x5000: {
        const std::uint16_t bourse = market & 0xFFF0;
        Slot form = kFuturesFormA;
        if ((market & 0xFF00) == 0x5100)
            form = kFuturesFormB;
        else if (bourse == 0x4400 || bourse == 0x4900 || bourse == 0x5900)
            form = kFuturesFormC;
        m_pMainTable = asTable(GetOrCreate(form));
        // The table was made for the pane's first instrument: a contract and a global index
        // list their trades differently.
        m_pTickTable = static_cast<CDrawRStockTick*>(GetOrCreate(kTickC));
        if (m_pTickTable)
            m_pTickTable->BuildCells(m_pView, FuturesTickMode(stock));
        break;
    }
    case 0x8000:
        m_pMainTable = asTable(GetOrCreate(kForeignForm));
        m_pTickTable = static_cast<CDrawRStockTick*>(GetOrCreate(kTickD));
        break;
    case 0x2000: {
        CPublicData* data = GetPublicData();
        const bool quoteTable = data && data->TestStyleFlag(0x84) && m_pView && m_pView->TestState(kViewState2);
        if (quoteTable)
            m_pMainTable = asTable(GetOrCreate((market & 0x000F) == 3 ? kHKQuote0 : kHKQuote1));
        else
            m_pMainTable = asTable(GetOrCreate(kHKForm));
        m_pTickTable = static_cast<CDrawRStockTick*>(GetOrCreate(kTickA));
        break;
    }
    case 0x1000: {
        const std::uint16_t type = market & 0x000F;
        if (type == 3)
            m_pMainTable = asTable(GetOrCreate(kBondForm));
        else if (type == 4 || type == 8)
            m_pMainTable = asTable(GetOrCreate(kFundForm));
        else if (IsIndex(stock))
            m_pMainTable = asTable(GetOrCreate(kIndexForm));
        else
            m_pMainTable = asTable(GetOrCreate(kStockForm));
        m_pTickTable = (market & 0xFFF0) == 0x1200 ? TickTable(kTickB, CDrawRStockTick::kModeShenzhen)
                                                   : static_cast<CDrawRStockTick*>(GetOrCreate(kTickA));
        break;
    }
    default:
        break;
    }
}

int CCutRBottom::SetPaneType(int type)
{
    PaneHost* view = m_pView;
    if (view && (view->IsSpecialState() || view->TestViewStyle(kViewStyleNoPaneType)))
        return 0;
    m_nPaneType = type;
    if (m_nTab == -1) {
        // The form is made at once, above the first tab's list.
        ChooseMainTable();
        if (type == 3 || type == 15)
            m_nTab = kRightTabTicks;
        else if (type == 4)
            m_nTab = kRightTabTrend;
        else if (type == 18)
            m_nTab = kRightTabTicksOfType18;
        else if (type == 19)
            m_nTab = kRightTabTicksOfType19;
    }
    if (HasStyle(kHistoryStyle))
        return 0;
    if (plat::Window* window = view ? view->GetViewWnd() : nullptr)
        window->send(plat::WM_COMMAND, kRightTabTicks, 0);
    if (m_nTab == kRightTabTicks) {
        // The first tab is already current: lay out for it and ask for the form's data, as
        // opening it on its own tab does.
        SetPageRect(&m_rect, view, 0);
        RequestMainTableNow();
        return 0;
    }
    return SelectTab(kRightTabTicks);
}

void CCutRBottom::TellView(int tab, std::uintptr_t action, const plat::Rect* area, bool withStock)
{
    if (!m_pView)
        return;
    RightPaneViewRecord record;
    record.words[RightPaneViewRecord::kAction] = action;
    record.words[RightPaneViewRecord::kTab] = std::uintptr_t(tab);
    record.words[RightPaneViewRecord::kWindow] = reinterpret_cast<std::uintptr_t>(m_pTabWindow);
    record.words[RightPaneViewRecord::kArea] = reinterpret_cast<std::uintptr_t>(area);
    if (withStock)
        record.words[RightPaneViewRecord::kStock] = reinterpret_cast<std::uintptr_t>(CKtDrawObj::GetStock());
    m_pView->DispatchPageMessage(tab, &record);
}

int CCutRBottom::SelectTab(int tab)
{
    if (tab == m_nTab)
        return 0;
    if (m_pTabObject)
        m_pTabObject->SetActive(0);
    m_pTabObject = nullptr;
    m_nTab = tab;
    PaneHost* view = m_pView;
    switch (tab) {
    case kRightTabTicks:
    case kRightTabTicksOnly:
        GetOrCreate(kTickA);
        RequestMainTableNow();
        break;
    case kRightTabQuote:
    case kRightTabOrderBook:
    case kRightTabMassData:
    case kRightTabValue:
        RequestMainTableNow();
        break;
    case kRightTabPrices:
        GetOrCreate(kPriceLadder);
        RequestMainTableNow();
        break;
    case kRightTabTrend:
        m_pTabObject = GetOrCreate(kTrend);
        RequestMainTableNow();
        break;
    case kRightTabIndex:
        m_pTabObject = GetOrCreate(kIndexTrend);
        RequestMainTableNow();
        break;
    case kRightTabWeb:
        if (!m_pTabWindow && view) {
            RightPaneViewRecord record;
            record.words[RightPaneViewRecord::kAction] = RightPaneViewRecord::kCreate;
            record.words[RightPaneViewRecord::kTab] = kRightTabWeb;
            view->DispatchPageMessage(kRightTabWeb, &record);
            m_pTabWindow = reinterpret_cast<plat::Window*>(record.words[RightPaneViewRecord::kWindow]);
        }
        break;
    case kRightTabCostDistribution:
        m_pTabObject = GetOrCreate(kUserDefine1);
        break;
    case kRightTabUserPane2:
        m_pTabObject = GetOrCreate(kUserDefine2);
        break;
    case kRightTabUserPane8:
        m_pTabObject = GetOrCreate(kUserDefine8);
        if (m_pTabObject)
            m_pTabObject->SetActive(1);
        break;
    case kRightTabUserPane4:
        m_pTabObject = GetOrCreate(kUserDefine4);
        break;
    case kRightTabTickTableB:
        m_pTickTable = TickTable(kTickB, CDrawRStockTick::kModeStock);
        m_pTickTable->SetVariant(2);
        RequestMainTableNow();
        break;
    case kRightTabHkRelated:
        GetOrCreate(kHKLine);
        break;
    case kRightTabFuturesQuote:
        GetOrCreate(kFuturesFormA);
        break;
    case kRightTabForexQuote:
        GetOrCreate(kForeignForm);
        break;
    case kRightTabFuturesTotals:
        GetOrCreate(kFuturesTotal);
        break;
    default:
        if ((tab >= kRightTabHkOrders && tab <= kRightTabTickTable && tab != kRightTabHkRelated &&
             tab != kRightTabHkQuote0) ||
            (tab >= kRightTabOrderSize && tab <= kRightTabMovements)) {
            TabTable(true);
            RequestMainTableNow();
        }
        break;
    }
    TellView(tab, RightPaneViewRecord::kNotice, nullptr, true);
    if (auto* page = dynamic_cast<CCutBase*>(m_pTabObject); page && view) {
        page->DetachFromView(false, true);
        page->AttachToView(view, true);
    }
    SetPageRect(&m_rect, view, 0);
    // The 成 tab's figure shows the K-line page's cost distribution: the page (this view's, or
    // the one the panel's view is linked with) gives it its bars now rather than at its next update.
    if (tab == kRightTabCostDistribution && view)
        for (PaneHost* page : {view, view->GetPeerView(), view->GetLinkedView()})
            if (auto* kline = page ? dynamic_cast<CCutTechAnalysis*>(page->GetCurrentPane()) : nullptr) {
                kline->Cross().UpdateCostDistribution(nullptr, -1);
                break;
            }
    return 0;
}

CKtDrawObj* CCutRBottom::DisplayObject(int tab, bool create)
{
    if (tab < kRightTabAlarms || tab > kRightTabMovements)
        return nullptr;
    if (auto found = m_displays.find(tab); found != m_displays.end())
        return found->second;
    if (!create)
        return nullptr;
    auto made = std::make_unique<CRightDispBase>(tab);
    CKtDrawObj* raw = made.get();
    if (StockUserInfo* stock = CKtDrawObj::GetStock())
        made->SwitchStock(stock);
    AddSubObject(raw);
    raw->SetParent(this);
    raw->SetView(m_pView);
    m_objects.push_back(std::move(made));
    if (m_pView)
        m_pView->AddDrawObject(raw);
    m_displays[tab] = raw;
    return raw;
}

CKtDrawObj* CCutRBottom::TabTable(bool create)
{
    auto slot = [&](Slot s) { return create ? GetOrCreate(s) : m_slots[s]; };
    switch (m_nTab) {
    case kRightTabTicks:
    case kRightTabTicksOnly:
    case kRightTabTickTable:
        return m_pTickTable;
    case kRightTabPrices: return slot(kPriceLadder);
    case kRightTabTrend: return slot(kTrend);
    case kRightTabIndex: return slot(kIndexTrend);
    case kRightTabHkQuote1: return slot(kHKQuote1);
    case kRightTabHkOrders: return slot(kHKOrder);
    case kRightTabHkBuyBrokerNumbers: return slot(kHKBrokerC);
    case kRightTabHkSellBrokerNumbers: return slot(kHKBrokerD);
    case kRightTabHkBuyBrokerNames: return slot(kHKBrokerA);
    case kRightTabHkSellBrokerNames: return slot(kHKBrokerB);
    case kRightTabHkRelated: return slot(kHKLine);
    case kRightTabHkStaticA: return slot(kHKStaticA);
    case kRightTabHkValue1: return slot(kHKValue1);
    case kRightTabHkQuote0: return slot(kHKQuote0);
    case kRightTabHkStaticB: return slot(kHKStaticB);
    case kRightTabHkValue0: return slot(kHKValue0);
    case kRightTabFuturesValue: return slot(kFuturesValue);
    case kRightTabFuturesTotals: return slot(kFuturesTotal);
    case kRightTabOrderSize: return slot(kDragon);
    case kRightTabAlarms:
    case kRightTabScreening:
    case kRightTabMovements: return DisplayObject(m_nTab, create);
    default: return nullptr;
    }
}

CKtDrawObj* CCutRBottom::GetTabFigure(std::uint32_t id)
{
    if (m_nTab == kRightTabIndex && id == kRightTabIndex)
        return m_slots[kIndexTrend];
    if (m_nTab == kRightTabCostDistribution || m_nTab == kRightTabUserPane2)
        if (auto* pane = dynamic_cast<CCutRUserDefine*>(
                m_slots[m_nTab == kRightTabCostDistribution ? kUserDefine1 : kUserDefine2]))
            return dynamic_cast<CKtDrawObj*>(pane->PublishFigure(int(id)));
    return nullptr;
}

CKtDrawObj* CCutRBottom::SwitchStock(StockUserInfo* stock)
{
    if (!stock)
        return this;
    StockUserInfo* own = CKtDrawObj::GetStock();
    if (own && SameRecord(*own, *stock) && !(m_pView && m_pView->TestFigureStyle(kHistoryStyle)))
        return this;
    SetStockInfo(stock);
    stock = CKtDrawObj::GetStock();
    PaneHost* view = m_pView;
    SetPageRect(&m_rect, view, 0);
    if (m_nTab == kRightTabIndex)
        if (CKtDrawObj* index = m_slots[kIndexTrend])
            if (StockUserInfo* market = GetIndexStock((stock->key.market & 0xFFF0) == 0x1100 ? 17 : 26))
                index->SwitchStock(market);
    if (m_pMainTable)
        m_pMainTable->UpdateData(stock, 1, view);
    if (m_pTickTable)
        m_pTickTable->UpdateData(stock, 1, view);
    if (CKtDrawObj* trend = m_slots[kTrend])
        trend->SwitchStock(stock);
    if (CKtDrawObj* dragon = m_slots[kDragon])
        dragon->SwitchStock(stock);
    if (auto* ladder = static_cast<CDrawSpread*>(m_slots[kPriceLadder])) {
        ladder->SetStockInfo(stock);
        ladder->ClearLevels();
    }
    for (auto& [id, display] : m_displays)
        display->SwitchStock(stock);
    const std::uint16_t category = stock->key.market & 0xF000;
    if (category == 0x2000)
        for (Slot s : {kHKStaticA, kHKStaticB, kHKLine, kHKBrokerA, kHKBrokerB, kHKBrokerC, kHKBrokerD, kHKOrder,
                       kHKQuote1, kHKQuote0, kHKForm, kHKValue1, kHKValue0})
            if (auto* table = dynamic_cast<CDrawRTable*>(m_slots[s]); table && table != m_pMainTable)
                table->UpdateData(stock, 1, view);
    if (category == 0x4000 || category == 0x5000)
        for (Slot s : {kFuturesValue, kFuturesTotal})
            if (auto* table = dynamic_cast<CDrawRTable*>(m_slots[s]))
                table->UpdateData(stock, 1, view);
    TellView(m_nTab, RightPaneViewRecord::kNotice, nullptr, true);
    if (auto* title = static_cast<CDrawRStockTitle*>(GetOrCreate(kTitle)))
        title->UpdateData(stock, 1, view);
    return this;
}

bool CCutRBottom::SetRect(const plat::Rect* rect, PaneHost* view)
{
    if (!CKtDrawObj::SetRect(rect, view))
        return false;
    SetPageRect(rect, view, 1);
    return true;
}

void CCutRBottom::ShowObjects(CKtDrawObj* main, CKtDrawObj* object, int tab, const plat::Rect& area)
{
    PaneHost* view = m_pView;
    CKtDrawObj* trend = m_slots[kTrend];
    CKtDrawObj* indexTrend = m_slots[kIndexTrend];
    for (auto& owned : m_objects) {
        CKtDrawObj* o = owned.get();
        bool show = o == object || o == main || o == m_pTabObject;
        if (o == m_slots[kTitle])
            show = m_nPaneType != 19;
        if (o == trend || o == indexTrend)
            show = o == object || o == m_pTabObject;
        if (bool(o->IsVisible()) != show)
            o->Show(show, view, true);
    }
    if (!view)
        return;
    view->DispatchPageMessage(kCmdNothing, tab == kRightTabTicks ? const_cast<plat::Rect*>(&area) : nullptr);
    TellView(kRightTabWeb, tab == kRightTabWeb ? RightPaneViewRecord::kShow : RightPaneViewRecord::kHide, nullptr,
             false);
    for (int id = int(kRightPaneFirst); id <= int(kRightPaneLast); ++id) {
        if (id == tab)
            TellView(id, RightPaneViewRecord::kShow, &area, true);
        else
            view->DispatchPageMessage(id, nullptr);
    }
}

void CCutRBottom::PlaceTabTable(int tab, CKtDrawObj*& main, CKtDrawObj* object, plat::Rect area, bool fit)
{
    if (!object)
        return;
    PaneHost* view = m_pView;
    if (object->HasStyle(kHistoryStyle) || IsTabMaximised(tab) || (view && view->TestState(kViewState2)) ||
        (view && view->TestViewStyle(kViewStyleMoveUp)))
        main = nullptr;
    plat::Rect need;
    object->GetRequiredRect(&need);
    if (area.height() < need.height() || fit)
        area.bottom = area.top + need.height();
    object->SetRect(&area, view);
    ShowObjects(main, object, tab, area);
    if (view) {
        m_rectSaved = m_rect;
        view->InvalidateObject(this);
    }
}

bool CCutRBottom::SetPageRect(const plat::Rect* rect, PaneHost* view, int)
{
    // Without an instrument there is nothing to lay out.
    if (m_nTab == -1 || !rect || !CKtDrawObj::GetStock())
        return false;
    if (!view)
        view = m_pView;
    const plat::Rect pane = *rect;
    ChooseMainTable();
    CKtDrawObj* title = GetOrCreate(kTitle);
    if (m_nTab == kRightTabTitle) {
        if (title)
            title->SetRect(&pane, view);
        ShowObjects(nullptr, nullptr, m_nTab, pane);
        return true;
    }
    static const Slot kMainSlots[] = {kStockForm, kBondForm, kFundForm, kFuturesFormA, kFuturesFormB,
                                      kFuturesFormC, kTenLevel, kExtInfo, kIndexForm, kHKQuote1,
                                      kHKQuote0, kHKForm, kForeignForm};
    for (Slot s : kMainSlots)
        if (CKtDrawObj* candidate = m_slots[s]; candidate && candidate != m_pMainTable && candidate->IsVisible())
            candidate->Show(false, view, true);

    int titleBottom = pane.top;
    if (title) {
        plat::Rect need;
        title->GetRequiredRect(&need);
        plat::Rect place{pane.left, pane.top, pane.right, pane.top + std::max(0, need.height())};
        title->SetRect(&place, view);
        plat::Rect placed;
        title->GetRect(&placed);
        titleBottom = placed.bottom;
    }
    CKtDrawObj* main = m_pMainTable;
    plat::Rect area{pane.left, titleBottom, pane.right, pane.bottom - 1};
    if (main) {
        plat::Rect own;
        main->GetRect(&own);
        int height = own.height();
        if (height <= 0) {
            plat::Rect need;
            main->GetRequiredRect(&need);
            height = need.height();
        }
        const int top = m_nPaneType == 19 ? pane.top : titleBottom;
        plat::Rect place{pane.left, top, pane.right,
                         view && view->TestViewStyle(kViewStyleAllMaximised) ? pane.bottom : top + height};
        main->SetRect(&place, view);
        main->GetRect(&own);
        area.top = own.bottom;
    }
    const int tab = m_nTab;
    const bool state2 = view && view->TestState(kViewState2);
    bool moveUp = IsTabMaximised(tab) || state2;
    CKtDrawObj* object = nullptr;
    switch (tab) {
    case kRightTabTicks:
    case kRightTabTicksOfType18:
    case kRightTabTicksOfType19:
    case kRightTabTickTableB:
        object = m_pTickTable;
        if (object && object->HasStyle(kHistoryStyle))
            moveUp = true;
        break;
    case kRightTabPrices:
        object = m_slots[kPriceLadder];
        // The ladder takes the space under the title unless it is maximised.
        moveUp = !(moveUp || (object && object->HasStyle(kHistoryStyle)));
        break;
    case kRightTabTrend:
    case kRightTabIndex:
    case kRightTabCostDistribution:
    case kRightTabUserPane2:
    case kRightTabUserPane8:
    case kRightTabUserPane4:
        object = m_pTabObject;
        if (tab == kRightTabCostDistribution || tab == kRightTabUserPane2)
            moveUp = true;
        break;
    case kRightTabTitleOnly:
    case kRightTabMassData:
        main = nullptr;
        break;
    case kRightTabTicksOnly:
        object = m_pTickTable;
        moveUp = true;
        break;
    case kRightTabHkQuote1:
    case kRightTabHkOrders:
    case kRightTabHkBuyBrokerNumbers:
    case kRightTabHkSellBrokerNumbers:
    case kRightTabHkBuyBrokerNames:
    case kRightTabHkSellBrokerNames:
    case kRightTabHkRelated:
    case kRightTabHkStaticA:
    case kRightTabHkValue1:
    case kRightTabHkQuote0:
    case kRightTabHkStaticB:
    case kRightTabHkValue0:
    case kRightTabFuturesValue:
    case kRightTabTickTable:
    case kRightTabFuturesTotals: {
        CKtDrawObj* table = TabTable(false);
        plat::Rect place{area.left, area.top, area.right, area.bottom - 3};
        if (tab == kRightTabFuturesValue) {
            CPublicData* data = GetPublicData();
            if (data && data->TestStyleFlag(4))
                place.bottom -= 10;
        }
        const bool fit = tab == kRightTabHkBuyBrokerNumbers || tab == kRightTabHkSellBrokerNumbers ||
                         tab == kRightTabHkBuyBrokerNames || tab == kRightTabHkSellBrokerNames ||
                         tab == kRightTabHkRelated || tab == kRightTabFuturesTotals;
        if (table && (table->HasStyle(kHistoryStyle) || IsTabMaximised(tab) || state2 ||
                      (view && view->TestViewStyle(kViewStyleMoveUp)))) {
            place.top = titleBottom + 1;
        }
        PlaceTabTable(tab, main, table, place, fit);
        if (!table)
            ShowObjects(main, nullptr, tab, area);
        return true;
    }
    case kRightTabOrderSize:
    case kRightTabAlarms:
    case kRightTabScreening:
    case kRightTabMovements:
        object = TabTable(false);
        break;
    default:
        break;
    }
    if (tab >= kRightTabFinance && tab <= int(kRightPaneLast) && moveUp) {
        area.top = titleBottom + 2;
        main = nullptr;
    } else if (object && moveUp) {
        area.top = titleBottom + 1;
        if (object == m_slots[kTrend] || object == m_slots[kIndexTrend])
            area.left += 1;
        main = nullptr;
    }
    if (tab == kRightTabCostDistribution || tab == kRightTabUserPane2) {
        area.top = pane.top;
        if (!view || view->IsViewActive())
            if (title)
                title->Show(false, view, true);
    }
    if (object) {
        plat::Rect place{area.left, area.top, area.right, std::max(area.top, area.bottom - 3)};
        object->SetRect(&place, view);
    }
    if (tab == kRightTabWeb && m_pTabWindow && view) {
        plat::Rect under{pane.left, titleBottom, pane.right, pane.bottom};
        view->LPtoDPRect(&under);
        if (plat::Window::fromId(m_pTabWindow->id()) == m_pTabWindow)
            m_pTabWindow->moveWindow(under, true);
    }
    ShowObjects(main, object, tab, area);
    m_rectSaved = m_rect;
    if (view)
        view->InvalidateObject(this);
    return true;
}

void CCutRBottom::Release()
{
    PaneHost* view = m_pView;
    if (view)
        for (auto& object : m_objects)
            if (object)
                view->RemoveDrawObject(object.get());
    while (!m_objects.empty()) {
        m_objects.back()->Release();
        m_objects.pop_back();
    }
    m_slots.fill(nullptr);
    m_pMainTable = nullptr;
    m_pTickTable = nullptr;
    m_pTabObject = nullptr;
    m_displays.clear();
    m_subObjects.clear();
    if (view && m_pTabWindow)
        TellView(kRightTabWeb, RightPaneViewRecord::kDestroy, nullptr, false);
    m_pTabWindow = nullptr;
    CCutBase::Release();
}

bool CCutRBottom::AttachToView(PaneHost* view, bool registerIt)
{
    if (!CCutBase::AttachToView(view, registerIt))
        return false;
    for (auto& owned : m_objects) {
        CKtDrawObj* object = owned.get();
        if (!object)
            continue;
        object->SetView(view);
        view->AddDrawObject(object);
        // The trend pages' figures were registered beside their page.
        if (auto* page = dynamic_cast<CCutBase*>(object); page && (object == m_slots[kTrend] || object == m_slots[kIndexTrend]))
            for (int i = 0; i < page->GetFigureCount(); ++i)
                view->AddDrawObject(page->GetFigure(i));
    }
    return true;
}

StockUserInfo* CCutRBottom::GetStock()
{
    if (m_pTabObject)
        return m_pTabObject->GetStock();
    return CKtDrawObj::GetStock();
}

void CCutRBottom::Draw(plat::Dc* dc, const plat::Rect* clip)
{
    if (!dc || !m_pView || !m_pView->IsViewActive())
        return;
    m_upperButtons.DrawBitmapButtons(*dc, m_rect);
}

// --- requests ---

std::uint8_t* CCutRBottom::KeepRequest(std::vector<std::uint8_t> bytes, int* outLength)
{
    if (bytes.empty())
        return nullptr;
    m_requests.push_back(std::move(bytes));
    if (outLength)
        *outLength = int(m_requests.back().size());
    return m_requests.back().data();
}

std::vector<std::uint8_t> CCutRBottom::TickRequest(std::uint16_t type, std::uint8_t serial) const
{
    std::vector<std::uint8_t> bytes;
    StockUserInfo* stock = m_pTickTable ? m_pTickTable->GetStock() : nullptr;
    if (!stock)
        return bytes;
    const int size = type == 0x0604 ? kDatedTickRequestSize : type == 0x0A06 ? kPushRequestSize : kTickRequestSize;
    bytes.assign(std::size_t(size), 0);
    std::uint8_t* p = bytes.data();
    PutU16(p + kRequestTypeAt, type);
    p[kRequestSerialAt] = serial;
    PutU32(p + kRequestOwnerAt, m_pTickTable->GetHandle());
    stock->key.toBytes(p + kRequestCodeAt);
    stock->key.toBytes(p + kRequestCodesAt);
    if (type == 0x0A06) {
        PutU16(p + kRequestCountAt, 1);
    } else if (type == 0x0604) {
        PutU16(p + kRequestCountAt, 3);
        PutU16(p + 28, 0xFFFF);
        PutU16(p + 30, 0);
        PutU32(p + 32, std::uint32_t(ShownIntradayDate(m_pView)));
    } else {
        PutU16(p + kRequestCountAt, 2);
        const int perBlock = m_pTickTable->GetRowsPerBlock();
        PutU16(p + 28, std::uint16_t(perBlock < 2 ? kFewRows : perBlock + 2));
    }
    return bytes;
}

void CCutRBottom::AppendMainRequest(StockUserInfo** stock, std::uint8_t serial, std::vector<std::uint8_t*>* buffers,
                                    std::vector<std::uint16_t>* lengths)
{
    if (!m_pMainTable)
        return;
    int length = 0;
    StockUserInfo* asked = nullptr;
    std::uint8_t* packet = m_pMainTable->GetRequestData(&asked, serial, &length, 0, 0, buffers, lengths);
    Append(packet, length, buffers, lengths);
    if (stock && !*stock)
        *stock = asked;
}

bool CCutRBottom::WantsMainWithTicks() const
{
    CPublicData* data = GetPublicData();
    StockUserInfo* stock = m_pTickTable ? m_pTickTable->GetStock() : nullptr;
    if (!data || !data->TestStyleFlag(kStyleFlagFuturesWithTicks) || !m_pMainTable || !stock)
        return false;
    const std::uint16_t bourse = stock->key.market & 0xFFF0;
    return bourse == 0x4400 || bourse == 0x4900 || bourse == 0x5900;
}

std::uint8_t* CCutRBottom::TickTabRequest(StockUserInfo** stock, std::uint8_t serial, int* outLength,
                                          std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths)
{
    if (!m_pTickTable || !m_pTickTable->GetStock())
        return nullptr;
    StockUserInfo* own = m_pTickTable->GetStock();
    if (stock)
        *stock = own;
    PaneHost* view = m_pView;
    if (view && view->IsViewMode(2)) {
        m_pTickTable->UpdateData(CKtDrawObj::GetStock() ? CKtDrawObj::GetStock() : own, 1, view);
        return KeepRequest(TickRequest(0x0604, serial), outLength);
    }
    if (plat::Window* window = view ? view->GetViewWnd() : nullptr; window && !window->isVisible())
        return nullptr;
    std::uint8_t* packet = KeepRequest(TickRequest(0x0603, serial), outLength);
    const bool lists = buffers && lengths;
    if (lists && (own->key.market & 0xF000) == 0x2000) {
        int length = 0;
        std::uint8_t* push = KeepRequest(TickRequest(0x0A06, serial), &length);
        Append(push, length, buffers, lengths);
    }
    if (lists && WantsMainWithTicks())
        AppendMainRequest(nullptr, serial, buffers, lengths);
    return packet;
}

std::uint8_t* CCutRBottom::GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
                                          int reserved, std::vector<std::uint8_t*>* buffers,
                                          std::vector<std::uint16_t>* lengths)
{
    if (outLength)
        *outLength = 0;
    if (m_nRequestDepth == 0)
        m_requests.clear();
    struct Depth {
        int& n;
        explicit Depth(int& d) : n(d) { ++n; }
        ~Depth() { --n; }
    } depth(m_nRequestDepth);

    if (IsMainTab(type)) {
        const int saved = m_nTab;
        m_nTab = type;
        int length = 0;
        std::uint8_t* packet = GetRequestData(stock, serial, &length, 0, reserved, nullptr, nullptr);
        m_nTab = saved;
        // Without the lists the packet is simply not used.
        Append(packet, length, buffers, lengths);
    }
    const int tab = m_nTab;
    const bool lists = buffers && lengths;
    if (IsMainTab(tab) || tab == kRightTabFuturesTotals || tab == kRightTabTicksOfType19) {
        return m_pMainTable ? m_pMainTable->GetRequestData(stock, serial, outLength, 0, 0, buffers, lengths)
                            : nullptr;
    }
    if (IsTickTab(tab))
        return TickTabRequest(stock, serial, outLength, buffers, lengths);
    switch (tab) {
    case kRightTabTrend:
    case kRightTabIndex: {
        CKtDrawObj* page = m_slots[tab == kRightTabTrend ? kTrend : kIndexTrend];
        if (!page)
            return nullptr;
        // The index page asks for its own index; the caller's instrument stays the pane's share,
        // or the panel would follow the index on every other tab.
        StockUserInfo* own = tab == kRightTabIndex ? page->GetStock() : nullptr;
        StockUserInfo** asked = tab == kRightTabIndex ? &own : stock;
        std::uint8_t* packet = page->GetRequestData(asked, serial, outLength, 0, reserved, buffers, lengths);
        if (tab == kRightTabTrend && lists && WantsMainWithTicks())
            AppendMainRequest(nullptr, serial, buffers, lengths);
        return packet;
    }
    case kRightTabOrderBook:
    case kRightTabMassData:
    case kRightTabValue: {
        if (!m_pView)
            return nullptr;
        RightPaneViewRecord record;
        record.words[RightPaneViewRecord::kAction] = RightPaneViewRecord::kNotice;
        record.words[RightPaneViewRecord::kTab] = std::uintptr_t(tab);
        record.words[RightPaneViewRecord::kRequestByte] = serial;
        record.words[RightPaneViewRecord::kLength] = reinterpret_cast<std::uintptr_t>(outLength);
        record.words[RightPaneViewRecord::kStock] = reinterpret_cast<std::uintptr_t>(CKtDrawObj::GetStock());
        record.words[RightPaneViewRecord::kBuffers] = reinterpret_cast<std::uintptr_t>(buffers);
        record.words[RightPaneViewRecord::kLengths] = reinterpret_cast<std::uintptr_t>(lengths);
        record.words[RightPaneViewRecord::kFlag] = std::uintptr_t(reserved);
        if (stock)
            *stock = CKtDrawObj::GetStock();
        m_pView->DispatchPageMessage(tab, &record);
        return nullptr;
    }
    case kRightTabTicksOfType18: {
        AppendMainRequest(stock, serial, buffers, lengths);
        if (!m_pTickTable || !m_pTickTable->IsVisible())
            return nullptr;
        std::uint8_t* packet = KeepRequest(TickRequest(0x0603, serial), outLength);
        if (lists && m_pTickTable->GetStock() && (m_pTickTable->GetStock()->key.market & 0xF000) == 0x2000) {
            int length = 0;
            Append(KeepRequest(TickRequest(0x0A06, serial), &length), length, buffers, lengths);
        }
        return packet;
    }
    case kRightTabPrices: {
        CKtDrawObj* ladder = m_slots[kPriceLadder];
        return ladder ? ladder->GetRequestData(stock, serial, outLength, 0, reserved, buffers, lengths) : nullptr;
    }
    case kRightTabTickTableB:
        if (stock && m_pTickTable)
            *stock = m_pTickTable->GetStock();
        return KeepRequest(TickRequest(0x0B08, serial), outLength);
    default: {
        CKtDrawObj* table = (tab >= kRightTabHkOrders && tab <= kRightTabFuturesValue) ||
                                    (tab >= kRightTabOrderSize && tab <= kRightTabMovements)
                                ? TabTable(false)
                                : nullptr;
        return table ? table->GetRequestData(stock, serial, outLength, 0, reserved, buffers, lengths) : nullptr;
    }
    }
}

bool CCutRBottom::LagsBehindPage()
{
    const StockUserInfo* shown = CKtDrawObj::GetStock();
    if (!shown)
        return false;
    const StockUserInfo* held = m_pMainTable ? m_pMainTable->GetStock() : nullptr;
    if (held && !(held->key == shown->key))
        return true;
    // A panel view follows the page it is linked with; a page without its pane yet shows nothing.
    PaneHost* page = m_pView ? m_pView->GetLinkedView() : nullptr;
    CKtDrawObj* pane = page ? page->GetCurrentPane() : nullptr;
    const StockUserInfo* followed = pane ? pane->GetStock() : nullptr;
    return followed && !(followed->key == shown->key);
}

void CCutRBottom::RequestMainTableNow()
{
    PaneHost* view = m_pView;
    if (!view || view->IsSpecialState())
        return;
    // Mid-switch (a page made and turned to its share in one go) the page has moved on while the
    // panel still shows the old share: the page's own request asks for the new one with its
    // pushes, and a refresh now would ask for a share no longer shown and take that request's
    // place. The switch that follows brings the panel along.
    if (LagsBehindPage())
        return;
    const std::uint8_t serial = NextRequestSerial(1);
    std::vector<std::uint8_t*> buffers;
    std::vector<std::uint16_t> lengths;
    int length = 0;
    StockUserInfo* stock = nullptr;
    std::uint8_t* packet = GetRequestData(&stock, serial, &length, kRightTabQuote, 0, &buffers, &lengths);
    Append(packet, length, &buffers, &lengths);
    std::vector<StockUserInfo*> codes;
    if (CKtBaseMainFrame* frame = FrameOfView(view))
        ProviderPageCodes(frame, &codes);
    std::vector<KtRequestBuffer> packets;
    std::vector<std::uint16_t> sizes;
    for (std::size_t i = 0; i < buffers.size() && i < lengths.size(); ++i) {
        packets.emplace_back(buffers[i], buffers[i] + lengths[i]);
        sizes.push_back(lengths[i]);
    }
    m_requests.clear();
    std::vector<CodeInfo> instruments;
    for (const StockUserInfo* code : codes)
        if (code && std::find(instruments.begin(), instruments.end(), code->key) == instruments.end())
            instruments.push_back(code->key);
    if (packets.empty())
        return;
    SendBatchedRequests(serial, packets, sizes, instruments, kMainRequestFlags);
}

// --- answers and input ---

void CCutRBottom::OnReceiveData(const CommEventRecord* record, PaneHost* view)
{
    // The view itself hands answers to its visible objects; the pane reaches the rest.
    std::vector<CKtDrawObj*>* drawn = view ? view->GetDrawObjectList() : nullptr;
    std::vector<CKtDrawObj*> objects;
    for (auto& owned : m_objects)
        objects.push_back(owned.get());
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        CKtDrawObj* o = *it;
        const bool reached = drawn && o->IsVisible() && std::find(drawn->begin(), drawn->end(), o) != drawn->end();
        if (!reached)
            o->OnReceiveData(record, view);
    }
}

bool CCutRBottom::OnLButtonDown(std::uint32_t flags, int x, int y, PaneHost* view)
{
    if (m_upperButtons.OnClick(x, y, view))
        return true;
    if (CDrawRStockTitle* title = GetTitle(); title && title->IsVisible())
        if (title->OnLButtonDown(std::uint32_t(m_nTab), x, y, view) && m_upperButtons.OnClick(x, y, view))
            return true;
    if (m_nTab >= kRightTabHkQuote1 && m_nTab <= kRightTabHkStaticA)
        if (CKtDrawObj* table = TabTable(false); table && table->OnLButtonDown(std::uint32_t(m_nTab), x, y, view))
            return true;
    if (m_pMainTable && m_pMainTable->IsVisible() && m_pMainTable->OnLButtonDown(flags, x, y, view))
        return true;
    if (m_pTickTable && m_pTickTable->IsVisible() && m_pTickTable->OnLButtonDown(flags, x, y, view))
        return true;
    return false;
}

bool CCutRBottom::OnMouseMove(std::uint32_t flags, int x, int y, PaneHost* view)
{
    if (m_upperButtons.OnMouseHover(x, y, view))
        return true;
    if (m_pMainTable && m_pMainTable->IsVisible() && m_pMainTable->OnMouseMove(flags, x, y, view))
        return true;
    return m_pTickTable && m_pTickTable->IsVisible() && m_pTickTable->OnMouseMove(flags, x, y, view);
}

bool CCutRBottom::OnLButtonUp(std::uint32_t, int x, int y, PaneHost* view)
{
    if (m_nTab >= kRightTabHkBuyBrokerNumbers && m_nTab <= kRightTabHkSellBrokerNames)
        if (CKtDrawObj* table = TabTable(false))
            return table->OnLButtonUp(std::uint32_t(m_nTab), x, y, view);
    return false;
}

bool CCutRBottom::OnRButtonUp(std::uint32_t flags, int x, int y, PaneHost* view, int extra)
{
    return m_pMainTable && m_pMainTable->IsVisible() && m_pMainTable->OnRButtonUp(flags, x, y, view, extra);
}

bool CCutRBottom::OnLButtonDblClk(std::uint32_t flags, int x, int y, PaneHost* view)
{
    if (!view)
        view = m_pView;
    if (m_pMainTable && m_pMainTable->IsVisible() && m_pMainTable->OnLButtonDblClk(flags, x, y, view))
        return true;
    if (IsTickTab(m_nTab) && m_pTickTable && m_pTickTable->OnLButtonDblClk(flags, x, y, view))
        return true;
    for (Slot s : {kStockForm, kBondForm, kFundForm}) {
        CKtDrawObj* form = m_slots[s];
        if (form && form->IsVisible() && !form->HasStyle(kHistoryStyle)) {
            plat::Rect r;
            form->GetRect(&r);
            if (r.contains(plat::Point{x, y}))
                return true;
        }
    }
    CKtDrawObj* object = TabTable(true);
    if (m_nTab == kRightTabTrend && view && view->IsViewMode(2))
        return false;
    if (m_nTab >= kRightTabHkBuyBrokerNumbers && m_nTab <= kRightTabHkSellBrokerNames)
        return object && object->OnLButtonDblClk(flags, x, y, view);
    if (object) {
        plat::Rect r;
        object->GetRect(&r);
        ShowObjects(nullptr, object, m_nTab, r);
        ToggleMaximised(m_nTab);
        SetPageRect(&m_rect, view, 0);
    } else if (m_nTab >= kRightTabFinance && m_nTab <= int(kRightPaneLast)) {
        ToggleMaximised(m_nTab);
        SetPageRect(&m_rect, view, 0);
    }
    if (CKtBaseMainFrame* frame = FrameOfView(view))
        ProviderRefreshCodeLists(frame);
    return false;
}

bool CCutRBottom::OnMouseWheel(std::uint32_t flags, short delta, int x, int y)
{
    CKtDrawObj* object = nullptr;
    switch (m_nTab) {
    case kRightTabTicks:
    case kRightTabTicksOnly:
    case kRightTabTickTable: object = m_pTickTable; break;
    case kRightTabPrices: object = m_slots[kPriceLadder]; break;
    case kRightTabCostDistribution: object = m_slots[kUserDefine1]; break;
    case kRightTabHkValue1: object = m_slots[kHKValue1]; break;
    case kRightTabHkValue0: object = m_slots[kHKValue0]; break;
    case kRightTabFuturesValue: object = m_slots[kFuturesValue]; break;
    case kRightTabUserPane2: object = m_slots[kUserDefine2]; break;
    case kRightTabUserPane8: object = m_slots[kUserDefine8]; break;
    case kRightTabUserPane4: object = m_slots[kUserDefine4]; break;
    default: break;
    }
    if (object)
        return object->OnMouseWheel(flags, delta, x, y);
    return CCutBase::OnMouseWheel(flags, delta, x, y);
}

bool CCutRBottom::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    if (m_nTab != kRightTabTicks && m_nTab != kRightTabTicksOnly && m_nTab != kRightTabTickTable &&
        m_nTab != kRightTabPrices && m_nTab != kRightTabTrend && m_nTab != kRightTabIndex)
        return false;
    CKtDrawObj* object = TabTable(true);
    return object && object->OnToolKey(key, repeat, flags, m_pView) != 0;
}

bool CCutRBottom::OnCommand(std::uint32_t id, std::intptr_t)
{
    // The broker tables switch between numbers (C, D) and names (A, B) of the same side.
    auto broker = [&](Slot slot, bool create) {
        return static_cast<CDrawRHKTableBorker*>(create ? GetOrCreate(slot) : m_slots[slot]);
    };
    // The first two broker commands choose the names' mode (1, 2); the last goes back to the numbers.
    if (id >= kCmdBrokerFirst && id < kCmdBrokerLast) {
        const int mode = int(id - kCmdBrokerFirst) + 1;
        if (m_nTab == kRightTabHkBuyBrokerNumbers || m_nTab == kRightTabHkSellBrokerNumbers) {
            const bool buy = m_nTab == kRightTabHkBuyBrokerNumbers;
            CDrawRHKTableBorker* names = broker(buy ? kHKBrokerA : kHKBrokerB, true);
            if (names) {
                names->SetMode(mode);
                if (CDrawRHKTableBorker* numbers = broker(buy ? kHKBrokerC : kHKBrokerD, false))
                    names->CopyQueueFrom(*numbers);
            }
            return SelectTab(buy ? kRightTabHkBuyBrokerNames : kRightTabHkSellBrokerNames) != 0;
        }
        for (Slot s : {kHKBrokerA, kHKBrokerB})
            if (CDrawRHKTableBorker* names = broker(s, false)) {
                names->SetMode(mode);
                names->CopyQueueFrom(*names);
            }
        return false;
    }
    if (id == kCmdBrokerLast && (m_nTab == kRightTabHkBuyBrokerNames || m_nTab == kRightTabHkSellBrokerNames)) {
        const bool buy = m_nTab == kRightTabHkBuyBrokerNames;
        if (CDrawRHKTableBorker* numbers = broker(buy ? kHKBrokerC : kHKBrokerD, true))
            if (CDrawRHKTableBorker* names = broker(buy ? kHKBrokerA : kHKBrokerB, false))
                numbers->CopyQueueFrom(*names);
        return SelectTab(buy ? kRightTabHkBuyBrokerNumbers : kRightTabHkSellBrokerNumbers) != 0;
    }
    return false;
}

int CCutRBottom::TrackPopupMenu(int flags, int x, int y)
{
    return m_pTabObject ? m_pTabObject->TrackPopupMenu(flags, x, y) : -1;
}

std::vector<CKtBase*>* CCutRBottom::GetPageItemList()
{
    CKtDrawObj* page = m_nTab == kRightTabTrend   ? m_slots[kTrend]
                       : m_nTab == kRightTabIndex ? m_slots[kIndexTrend]
                                                  : nullptr;
    return page ? page->GetPageItemList() : nullptr;
}

int CCutRBottom::OnPaneNotify(int first, int second)
{
    CKtDrawObj* pane = m_nTab == kRightTabUserPane4   ? m_slots[kUserDefine4]
                       : m_nTab == kRightTabUserPane8 ? m_slots[kUserDefine8]
                                                      : nullptr;
    return pane ? pane->OnPaneNotify(first, second) : 0;
}

std::string CCutRBottom::GetHelpID(plat::Point point) const
{
    const CDrawRStockTitle* title = GetTitle();
    if (title && !IsTabMaximised(m_nTab) && m_nTab != kRightTabCostDistribution) {
        plat::Rect r;
        const_cast<CDrawRStockTitle*>(title)->GetRect(&r);
        if (r.contains(point))
            return title->GetHelpID(point);
    }
    const CKtDrawObj* object = nullptr;
    switch (m_nTab) {
    case kRightTabTicks:
    case kRightTabTickTable: object = m_pTickTable; break;
    case kRightTabPrices: object = m_slots[kPriceLadder]; break;
    case kRightTabTrend: object = m_slots[kTrend]; break;
    case kRightTabIndex: object = m_slots[kIndexTrend]; break;
    case kRightTabCostDistribution: object = m_slots[kUserDefine1]; break;
    case kRightTabUserPane2: object = m_slots[kUserDefine2]; break;
    case kRightTabUserPane8: object = m_slots[kUserDefine8]; break;
    case kRightTabUserPane4: object = m_slots[kUserDefine4]; break;
    default: break;
    }
    return object ? object->GetHelpID(point) : m_strHelpID;
}
