// The page's fallback key handler, its default keys and the sixteen key actions.
#include "host/Messages.h"
#include "view/core/ChartPeriods.h"
#include "view/ViewCutPage.h"
#include "view/core/PageKeyActions.h"

#include "view/CodeLink.h"
#include "chart/objects/KtDrawObj.h"
#include "common/settings/PublicData.h"
#include "controls/KtDataTip.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "formula/data/DragDataInfo.h"
#include "common/instruments/MarketCode.h"
#include "host/CommandIds.h"
#include "host/KeyBindings.h"
#include "host/WorkspaceFrames.h"
#include "host/WorkspacePopups.h"
#include "platform/paint/Cursor.h"
#include "platform/controls/Resources.h"
#include "platform/ui/Input.h"
#include "quote/tree/TreeQuotePage.h"
#include "view/PageFrame.h"
#include "view/TableBaseWnd.h"
#include "view/core/MarketPageName.h"
#include "host/PageKinds.h"
#include "view/core/PageOpenServices.h"
#include "chart/resources/ViewCursorResources.h"
#include "view/views/DetailRequestKind.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace {

constexpr int kPageKindReportFirst = 130;
constexpr int kPageKindReportLast = 153;


constexpr std::uint32_t kDragMarketGroupPage = 0x101A;
constexpr std::uint16_t kDragMarketGroup = 0x6000;

constexpr int kFigureStyleKeysOff = 0x800000;
constexpr int kFigureStyleNoBack = 0x8000;
constexpr int kStateActive = 2;
constexpr int kStateClickActivates = 0x1000000;
constexpr int kPageFlagIntradayCommand = 256;
constexpr int kViewStyleNoPrevView = 0x10000;
constexpr plat::LParam kTableKeyMark = 0x1000;
constexpr std::uint32_t kOptionReportFirst = 1;
constexpr int kTypedTradeDetailAnswer = 241;
constexpr int kTypedPriceTableAnswer = 242;

constexpr int kToolPlain = 1;

constexpr std::array<int, 5> kShanghaiComposite = {17, 18, 21, 22, 23};
constexpr std::array<int, 5> kShenzhenComposite = {26, 27, 30, 31, 32};

bool KbHeld(std::uint32_t vk) { return plat::getKeyState(vk) < 0; }

plat::LParam KbLParam(std::uint32_t repeat, std::uint32_t flags)
{
    return plat::LParam((std::uint32_t(flags) << 16) | (repeat & 0xFFFF));
}

bool KbIsPage(plat::Window* w) { return dynamic_cast<CViewCutPage*>(w) != nullptr; }

CViewCutPage* KbLive(CViewCutPage* page) { return page && page->exists() ? page : nullptr; }

// The id of "OST_PARENT_MSG", with which the child frame asks for a period.
plat::MsgId KbParentMessage() { return plat::registerMessage(kMsgOstParent); }

// The period word with the high bytes of its low word and of its mode word kept.
std::int32_t KbPeriodWord(std::int32_t word, std::uint32_t code, std::uint32_t mode)
{
    const std::uint32_t w = std::uint32_t(word);
    return std::int32_t((w & 0xFF00u) | (code & 0xFFu) | (mode << 16));
}

std::uint32_t KbModeHigh(std::int32_t word) { return (std::uint32_t(word) >> 16) & 0xFF00u; }


CodeInfo KbCodeOf(const formula::FormulaParamInfo& record)
{
    CodeInfo code;
    code.market = record.market;
    std::copy(std::begin(record.code), std::end(record.code), code.code);
    return code;
}

CTableBaseWnd* KbTableOf(CViewCutPage* page) { return page ? page->GetHostedTable() : nullptr; }

CViewCutPage* KbCentreOrActive(CViewCutPage* active)
{
    return active->Composite().Center() ? active->Composite().Center() : active;
}

// The target's code record, the page's own for a null target.
formula::FormulaParamInfo* KbTargetRecord(CViewCutPage* self, plat::Window* target)
{
    if (!target) return self->GetCurrentCode();
    auto* view = dynamic_cast<CViewCutPage*>(target);
    return view ? view->GetCurrentCode() : nullptr;
}

} // namespace

// ===== the fallback key handler =====

namespace {

// The answers 241 and 242 (Enter's, or a typed 01 or 02) open the trade detail or the price
// table as their keys do; false for any other answer.
bool RunDetailAnswer(CViewCutPage& page, int r, std::uint32_t repeat, std::uint32_t flags)
{
    if (r != kTypedTradeDetailAnswer && r != kTypedPriceTableAnswer) return false;
    const KeyCommand command = r == kTypedTradeDetailAnswer ? KeyCommand::TradeDetail : KeyCommand::PriceTable;
    page.OnKeyDownDefault(KeyOfPageCommand(page.PageKeyContext(), command), repeat, flags);
    return true;
}

int RunEnterResult(CViewCutPage& page, int r, std::uint32_t repeat, std::uint32_t flags, bool* done)
{
    *done = true;
    PageOpenServices& services = GetPageOpenServices();
    auto openAndFocus = [&](int viewType) {
        PageFrame* frame = services.OpenPageFrame(viewType, true);
        CViewCutPage* shown = frame ? KbLive(frame->GetActivePage()) : nullptr;
        if (!shown) return 0;
        shown->UpdatePageTitle(0);
        shown->FocusContent();
        return 1;
    };
    if (RunDetailAnswer(page, r, repeat, flags)) return 1;
    switch (r) {
    case kKeyHandled: case 240: case kInfoPageBrowser: case kWebPageViewType: case -1:
        return 1;
    case 6: case 66:
        if (GetPublicData()->TestStyleFlag(kOptionReportFirst)) return openAndFocus(kViewReport);
        return 1;
    case 76: case 71: {
        PageFrame* frame = services.OpenPageFrame(r == 76 ? kPageTypeInfo : kViewInfo, true);
        if (frame) frame->AsWindow()->bringToTop();
        return 1;
    }
    case 86:
        return openAndFocus(kCmdMultiStock);
    default:
        *done = false;
        return r;
    }
}

int KeyTail(CViewCutPage& page, std::uint32_t key, std::uint32_t repeat, std::uint32_t flags, int r, bool escapeBlocked)
{
    PageFrame* frame = page.GetPageFrame();
    CViewCutPage* active = KbLive(frame ? frame->GetActivePage() : nullptr);
    if (!active) return r;
    // What the key is bound to, also when a hot key of the user ran for it.
    const KeyCommand bound = KeyCommandFor(page.PageKeyContext(), key);
    if (!(r != 0 && page.ChartSwitch().ApplyCodeRecord(active))) {
        if (bound == KeyCommand::Back) {
            if (!escapeBlocked) page.RefreshData(1);
        } else {
            const int r2 = KbCentreOrActive(active)->PassKeyToObjects(key, repeat, flags);
            if (bound == KeyCommand::PagePrev || bound == KeyCommand::PageNext)
                if (auto* left = dynamic_cast<CViewCutPage*>(active->Composite().Left()))
                    if (TreeQuotePage* tree = left->AsTreeQuotePage()) tree->OpenTab({});
            if (r2 != 0) {
                if (r2 == 0x200000 || r2 == 40003 || r2 == 2) return 1;
                r = 1;
            }
        }
    }
    // The code the keys moved to reaches the other units of a multi-view frame.
    if (!page.IsInMultiViewFrame() || !(KeyRoutesFor(page.PageKeyContext(), key) & kKeyRouteHandOn)) return r;
    StockUserInfo* stock = KbCentreOrActive(active)->GetCurrentStock(0);
    page.ShowStock(stock, 1, 0, 0);
    if (!stock) return r;
    auto* owner = dynamic_cast<CViewCutPage*>(page.GetOwnerView());
    if (page.TestStateEx(kStateClickActivates) || (owner && owner->Composite().Right())) {
        page.OnCodeSelected(kSelectCodeByKey, stock, 1, 0);
    } else {
        CodeLink::SelectCode(&page, kSelectCodeByKey, stock);
    }
    return r;
}

} // namespace

KeyContext CViewCutPage::PageKeyContext()
{
    return m_currentCode.first == kPageKindIntraday ? KeyContext::Intraday : KeyContext::KLine;
}

bool CViewCutPage::RunKeyCommand(KeyCommand command, plat::LParam keyData, bool posted)
{
    const std::uint32_t key = KeyOfPageCommand(PageKeyContext(), command);
    if (!key || !exists()) return false;
    if (posted)
        post(plat::WM_KEYDOWN, key, keyData);
    else
        send(plat::WM_KEYDOWN, key, keyData);
    return true;
}

bool CViewCutPage::OnKeyDownDefault(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    const KeyContext context = PageKeyContext();
    if (context == KeyContext::Info) return false;
    const plat::LParam lParam = KbLParam(repeat, flags);
    // Pages nested inside pages pass their paging and chart keys up.
    plat::Window* p2 = parent() ? parent()->parent() : nullptr;
    plat::Window* p5 = p2;
    for (int i = 0; i < 3 && p5; ++i) p5 = p5->parent();
    if (p5 && KbIsPage(p2) && KbIsPage(p5) && (KeyRoutesFor(context, key) & kKeyRouteUp)) {
        p2->send(plat::WM_KEYDOWN, key, lParam);
        return true;
    }
    const KeyCommand bound = KeyCommandFor(context, key);
    if (IsLeftToFrame(bound)) return false;
    if (TestFigureStyle(kFigureStyleKeysOff) && !(KeyRoutesFor(context, key) & kKeyRouteKeysOff)) {
        if (bound == KeyCommand::Back) GetWorkspacePopups().HideReplay();
        return false;
    }
    PageFrame* frame = GetPageFrame();
    CViewCutPage* active = KbLive(frame ? frame->GetActivePage() : nullptr);
    if (!active) return false;

    if (IsViewMode(2)) {
        if (bound == KeyCommand::PagePrev || bound == KeyCommand::PageNext) {
            if (frame->StepsWithPageKeys()) {
                frame->AsWindow()->send(plat::WM_KEYDOWN, key, lParam);
                return true;
            }
        } else if (PassKeyToObjects(key, repeat, flags)) {
            return true;
        } else if (IsRightView() && !IsSpecialState()) {
            if (active == this) return false;
            return active->send(plat::WM_KEYDOWN, key, lParam) != 0;
        }
    }
    const int activeKind = active->GetViewKind();
    if ((activeKind == kViewKindTable || activeKind == kViewKindMarketReport) && lParam != kTableKeyMark) {
        if (CTableBaseWnd* table = KbTableOf(active); table && table->GiveKeyToGrid(key, lParam)) return true;
    }
    const bool ctrl = KbHeld(plat::VK_CONTROL);
    if ((key == plat::VK_F1 && (ctrl || KbHeld(plat::VK_SHIFT))) || (key == plat::VK_F2 && ctrl)) {
        if (frame) frame->AsWindow()->send(plat::WM_KEYDOWN, key, plat::LParam(this));
        return true;
    }
    // The user's hot keys come first; a key they ran means nothing more here.
    int r = KeyActions().HandleKey(key, repeat, flags, active);
    KeyCommand command = KeyCommand::None;
    if (r == kKeyNotHandled) {
        r = 0;
        command = bound;
    } else if (r == kKeyHandled) {
        return true;
    }

    bool escapeBlocked = false;
    switch (command) {
    case KeyCommand::TradeDetail:
        KeyActions().OnKeyTradeDetail(active, nullptr);
        return true;
    case KeyCommand::PriceTable:
        KeyActions().OnKeyPriceTable(active, nullptr);
        return true;
    case KeyCommand::ToggleDailyIntraday: {
        if (m_composite.Center() && m_composite.Right() && m_composite.Left()) {
            r = m_composite.Center()->KeyActions().OnKeyToggleDailyIntraday(nullptr);
            m_composite.Center()->ChartSwitch().ApplyCodeRecord(m_composite.Center());
            return r != 0;
        }
        CViewCutPage* target = DailyIntradayTarget();
        if (target == this) {
            r = KeyActions().OnKeyToggleDailyIntraday(nullptr);
        } else if (target) {
            r = target->KeyActions().OnKeyToggleDailyIntraday(nullptr);
            target->ChartSwitch().ApplyCodeRecord(target);
            return r != 0;
        }
        if (r == kKeyHandled) return true;
        if (!m_composite.Left() && !TestState(kStateActive) && !TestStateEx(kStateClickActivates) && r != 0 &&
            m_currentCode.first == kPageKindIntraday) {
            if (PageFrame* quote = GetPageOpenServices().OpenPageFrame(kPageTypeQuote, true))
                if (CViewCutPage* page = KbLive(quote->GetActivePage())) active = page;
        }
        break;
    }
    case KeyCommand::MyBlock:
        KeyActions().OnKeyMyBlock(nullptr);
        return true;
    case KeyCommand::PrevPeriod:
        if (IsInMultiViewFrame() && IsViewKind(kViewKindStockTrend))
            ChartSwitch().SwitchToKLineView();
        else
            r = KeyActions().OnKeyPrevPeriod(nullptr, repeat, flags);
        break;
    case KeyCommand::NextPeriod:
        if (IsInMultiViewFrame() && IsViewKind(kViewKindStockTrend)) {
            ChartSwitch().SwitchToKLineView();
        } else {
            r = KeyActions().OnKeyNextPeriod(nullptr, repeat, flags);
            if (r == kKeyHandled) return true;
        }
        break;
    case KeyCommand::TypedCommand:
        r = RunTypedCommand();
        if (RunDetailAnswer(*this, r, repeat, flags)) return true;
        break;
    case KeyCommand::StockInfo:
        KeyActions().OnKeyStockInfo(nullptr);
        return true;
    case KeyCommand::Trade:
        if (frame) frame->AsWindow()->send(plat::WM_COMMAND, kCmdTrade, 0);
        return true;
    case KeyCommand::Open: {
        if (m_composite.Left()) {
            r = KeyActions().OnKeyToggleDailyIntraday(nullptr);
            ChartSwitch().ApplyCodeRecord(this);
            return r != 0;
        }
        bool done = false;
        const int result = RunEnterResult(*this, KeyActions().OnKeyAction9(nullptr), repeat, flags, &done);
        if (done) return result != 0;
        r = result;
        break;
    }
    case KeyCommand::Back:
        escapeBlocked = TestFigureStyle(kFigureStyleNoBack) != 0;
        break;
    case KeyCommand::PagePrev:
        r = KeyActions().OnKeyAction13(KbCentreOrActive(active));
        break;
    case KeyCommand::PageNext:
        r = KeyActions().OnKeyAction12(KbCentreOrActive(active));
        break;
    case KeyCommand::Last:
        r = KeyActions().OnKeyAction10(KbCentreOrActive(active));
        break;
    case KeyCommand::First:
        r = KeyActions().OnKeyAction11(KbCentreOrActive(active));
        break;
    case KeyCommand::ZoomIn:
    case KeyCommand::ZoomOut:
        // The zoom keys step the linked page with Ctrl held, the chart objects zoom without it.
        if (!ctrl) break;
        [[fallthrough]];
    case KeyCommand::StepLinked:
        if (m_links.Partner() && frame && frame->IsRightToolBarShown()) {
            m_links.Partner()->send(plat::WM_KEYDOWN, key, lParam);
            return true;
        }
        break;
    case KeyCommand::InsertPage:
        if (frame) frame->AsWindow()->send(plat::WM_COMMAND, kCmdInsertPage, 0);
        return true;
    case KeyCommand::PrevComposite:
        r = KeyActions().OnKeyAction15(active);
        break;
    case KeyCommand::NextComposite:
        r = KeyActions().OnKeyAction14(active);
        break;
    default:
        break;
    }
    return KeyTail(*this, key, repeat, flags, r, escapeBlocked) != 0;
}

int CViewCutPage::PassKeyToObjects(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    CKtDrawObj* pane = GetCurrentPane();
    if (!pane) return 0;
    if (int r = CKtBaseView::PassKeyToObjects(ch, repeat, flags)) return r;
    return pane->OnKeyDown(ch, repeat, flags) ? 1 : 0;
}

// ===== key actions =====

int PageKeyActions::OnKeyTradeDetail(plat::Window* target, const formula::FormulaParamInfo* record)
{
    return OpenDetail(1, target, record);
}

int PageKeyActions::OnKeyPriceTable(plat::Window* target, const formula::FormulaParamInfo* record)
{
    return OpenDetail(2, target, record);
}

int PageKeyActions::OnKeyShIndexLead(plat::Window* target)
{
    if (m_page.IsSpecialState()) {
        PageFrame* quote = GetPageOpenServices().OpenPageFrame(kPageTypeQuote, true);
        if (!quote) return 0;
        if (CViewCutPage* page = KbLive(quote->GetActivePage()); page && page != &m_page) {
            page->RunKeyCommand(KeyCommand::ShLeadIndex, 0);
            return kKeyHandled;
        }
    }
    if (Code().first == kPageKindNoStock) return 0;
    RunIndexPageCommand(kCmdShLeadIndex);
    return kKeyHandled;
}

int PageKeyActions::OnKeySzIndexLead(plat::Window* target)
{
    if (m_page.IsSpecialState()) {
        PageFrame* quote = GetPageOpenServices().OpenPageFrame(kPageTypeQuote, true);
        if (!quote) return 0;
        if (CViewCutPage* page = KbLive(quote->GetActivePage()); page && page != &m_page) {
            page->RunKeyCommand(KeyCommand::SzLeadIndex, 0);
            return kKeyHandled;
        }
    }
    if (Code().first == kPageKindNoStock) return 0;
    RunIndexPageCommand(kCmdSzLeadIndex);
    return kKeyHandled;
}

int PageKeyActions::OnKeyToggleDailyIntraday(plat::Window* target)
{
    PageFrame* frame = m_page.GetPageFrame();
    if (m_page.IsInMultiViewFrame()) {
        if (CountFramePages() && frame) frame->AsWindow()->send(plat::WM_COMMAND, kCmdZoomUnit, 0);
        CViewCutPage* other = nullptr;
        if (m_page.IsViewKind(kViewKindStockTrend)) other = FindFramePage(kViewKindStockTech);
        else if (m_page.IsViewKind(kViewKindStockTech)) other = FindFramePage(kViewKindStockTrend);
        if (!other) return 0;
        if (frame) {
            frame->UpdatePaneView(other, 0);
            frame->AsWindow()->send(plat::WM_COMMAND, kCmdZoomUnit, 0);
        }
        return 1;
    }
    if (frame) {
        std::string name;
        const CodeInfo code = KbCodeOf(Code());
        // Only a layout the user has goes the named way: asking for a new page at each F5 left
        // the chart where it was.
        FindMarketPage(&code, Code().first == kPageKindIntraday ? kCmdTechAnalysis : kCmdIntraday, name);
        if (!name.empty()) {
            HandRecordToLayout(name);
            return kKeyHandled;
        }
    }
    return ToggleRecordByKind();
}

int PageKeyActions::OnKeyMyBlock(plat::Window* target)
{
    if (Code().first == kPageKindNoStock) return kKeyHandled;
    formula::DragDataInfo record;
    record.request = -1;
    CodeInfo code;
    code.market = kDragMarketGroup;
    record.SetCode(reinterpret_cast<const std::uint8_t*>(&code));
    WorkspaceDropOnFrame(kDragMarketGroupPage, record);
    return kKeyHandled;
}

int PageKeyActions::OnKeyPrevPeriod(plat::Window* target, std::uint32_t value, std::uint32_t period)
{
    return StepPeriod(false, value, period);
}

int PageKeyActions::OnKeyNextPeriod(plat::Window* target, std::uint32_t value, std::uint32_t period)
{
    return StepPeriod(true, value, period);
}

int PageKeyActions::OnKeyAction9(plat::Window* target)
{
    PageFrame* frame = m_page.GetPageFrame();
    if (frame && m_page.IsInMultiViewFrame()) {
        if (CountFramePages()) frame->AsWindow()->send(plat::WM_COMMAND, kCmdZoomUnit, 0);
        CViewCutPage* other = nullptr;
        if (m_page.IsViewKind(kViewKindStockTrend)) other = FindFramePage(kViewKindStockTech);
        else if (m_page.IsViewKind(kViewKindStockTech)) other = FindFramePage(kViewKindTable);
        if (!other) return 0;
        frame->UpdatePaneView(other, 0);
        frame->AsWindow()->send(plat::WM_COMMAND, kCmdZoomUnit, 0);
        if (other->IsViewKind(kViewKindTable))
            if (CTableBaseWnd* table = KbTableOf(other)) table->LocateInGrid(m_page.GetCurrentStock(0));
        return 0;
    }
    if (frame && Code().first != kPageKindIntraday) {
        frame->AsWindow()->send(plat::WM_COMMAND, kCmdShowTable, 0);
        PageFrame* current = CurrentPageFrame();
        CViewCutPage* page = current ? KbLive(current->GetActivePage()) : nullptr;
        if (page && page->IsInMultiViewFrame()) {
            CViewCutPage* table = FindFramePage(kViewKindTable);
            if (!table) return 0;
            current->UpdatePaneView(table, 0);
            current->AsWindow()->send(plat::WM_COMMAND, kCmdZoomUnit, 0);
            page = table;
        }
        if (CTableBaseWnd* table = KbTableOf(page)) table->LocateInGrid(m_page.GetCurrentStock(0));
        return 0;
    }
    if (frame) {
        std::string name;
        const CodeInfo code = KbCodeOf(Code());
        if (FindMarketPage(&code, kCmdTechAnalysis, name)) {
            GetPageOpenServices().PostPageHint("k线图");
            HandRecordToLayout(name);
            return kKeyHandled;
        }
    }
    return ToggleRecordByKind();
}

int PageKeyActions::OnKeyAction10(plat::Window* target)
{
    formula::FormulaParamInfo* r = KbTargetRecord(&m_page, target);
    return r && r->first == kPageKindMarketReport ? 1 : 0;
}

int PageKeyActions::OnKeyAction11(plat::Window* target) { return OnKeyAction10(target); }

int PageKeyActions::OnKeyAction12(plat::Window* target) { return StepIndexPage(target, true); }
int PageKeyActions::OnKeyAction13(plat::Window* target) { return StepIndexPage(target, false); }

int PageKeyActions::OnKeyAction14(plat::Window* target) { return StepCompositeView(target, true); }
int PageKeyActions::OnKeyAction15(plat::Window* target) { return StepCompositeView(target, false); }

// ===== what the key actions share =====

formula::FormulaParamInfo& PageKeyActions::Code() { return *m_page.CKtView::GetCurrentCode(); }

bool PageKeyActions::BuildDetailRecord(CViewCutPage* page, const formula::FormulaParamInfo* given,
    formula::FormulaParamInfo* out, std::vector<StockUserInfo*>* list)
{
    if (given) {
        *out = *given;
        return true;
    }
    if (!page) {
        PageFrame* frame = m_page.GetPageFrame();
        page = KbLive(frame ? frame->GetActivePage() : nullptr);
    }
    if (!page) return false;
    *out = *page->GetCurrentCode();
    PutStockCode(*out, page->GetCurrentStock(0));
    if (std::vector<StockUserInfo*>* own = page->GetCodeList()) *list = *own;
    plat::Window* left = page->Composite().Left();
    auto* leftPage = dynamic_cast<CViewCutPage*>(left);
    if (leftPage && leftPage->Composite().OwnerCenter()) {
        *out = *leftPage->Composite().OwnerCenter()->GetCurrentCode();
        if (TreeQuotePage* tree = leftPage->AsTreeQuotePage()) out->SetName(tree->CurrentTab());
    }
    return true;
}

int PageKeyActions::OpenDetail(int key, plat::Window* target, const formula::FormulaParamInfo* record)
{
    Log(key, record ? *record : *m_page.GetCurrentCode());
    formula::FormulaParamInfo built;
    std::vector<StockUserInfo*> list;
    if (!BuildDetailRecord(dynamic_cast<CViewCutPage*>(target), record, &built, &list)) return kKeyHandled;
    const bool trade = key == 1;
    if (SetDetailRequestKind(&built, trade ? kDetailKindTradeDetail : kDetailKindPriceTable)) {
        if (trade)
            m_page.Openers().OpenTrendReport(&built, kPaneDetailView, true);
        else
            m_page.Openers().OpenInViewType(&built, 0, true);
    }
    // The detail page's grid steps through the list the record came from.
    PageFrame* detail = GetPageOpenServices().OpenPageFrame(kPaneDetailView, true);
    if (CTableBaseWnd* table = KbTableOf(detail ? KbLive(detail->GetActivePage()) : nullptr))
        table->SetGridStocks(list);
    return kKeyHandled;
}

void PageKeyActions::HandRecordToLayout(const std::string& name)
{
    PageFrame* frame = m_page.GetPageFrame();
    PageOpenServices& services = GetPageOpenServices();
    const CodeInfo code = KbCodeOf(Code());
    PageFrame* shown = services.LoadPageLayout(frame, name, &code);
    if (!shown) shown = services.OpenPageFrame(kPageTypeQuote, false);
    if (!shown) shown = services.OpenPageFrame(kPageTypeQuote, true);
    if (!shown || shown == CurrentPageFrame()) return;
    CViewCutPage* page = KbLive(shown->GetActivePage());
    if (!page) return;
    std::vector<StockUserInfo*> list;
    if (std::vector<StockUserInfo*>* own = m_page.GetCodeList()) list = *own;
    page->SetCodeList(&Code(), &list, -1);
}

int PageKeyActions::ToggleRecordByKind()
{
    formula::FormulaParamInfo& r = Code();
    const int kind = r.first;
    const std::uint32_t high = KbModeHigh(r.second);
    StockUserInfo* stock = m_page.GetCurrentStock(0);
    if ((kind >= 16 && kind <= 23) || (kind >= 25 && kind <= 32) || kind == kPageKindIndexOther) {
        r.first = kPageKindIndexKLine;
        r.second = KbPeriodWord(r.second, 6, high);
        PutStockCode(r, stock);
        return 1;
    }
    switch (kind) {
    case kPageKindIndexKLine: {
        PutStockCode(r, stock);
        const CodeInfo code = KbCodeOf(r);
        r.first = GetIndexId(&code);
        r.second = KbPeriodWord(r.second, std::uint32_t(r.second) & 0xFF, high);
        return 1;
    }
    case kPageKindInfo: case kPageKindKLine: case 114: case 116:
        r.first = kPageKindIntraday;
        r.second = KbPeriodWord(r.second, 48, high);
        PutStockCode(r, stock);
        return 1;
    case kPageKindIntraday:
        r.first = kPageKindKLine;
        r.second = KbPeriodWord(r.second, 6, m_page.IsSpecialState() ? 2u : high);
        PutStockCode(r, stock);
        return 1;
    case kPageKindMarketReport:
        if (m_page.TestPageFlags(kPageFlagIntradayCommand)) {
            m_page.ChartSwitch().OnIntradayPage();
            return -1;
        }
        return 1;
    default:
        return 0;
    }
}

int PageKeyActions::StepPeriod(bool next, std::uint32_t value, std::uint32_t period)
{
    if (m_page.Composite().Center()) {
        if (next)
            m_page.Composite().Center()->KeyActions().OnKeyNextPeriod(nullptr, value, period);
        else
            m_page.Composite().Center()->KeyActions().OnKeyPrevPeriod(nullptr, value, period);
    }
    formula::FormulaParamInfo& r = Code();
    if (next && r.first == kPageKindIntraday && !m_page.IsSpecialState()) return OnKeyToggleDailyIntraday(nullptr);
    std::uint32_t code;
    if (period != 0 && value == (KbParentMessage() & 0xFFFF))
        code = period;
    else if (r.first == kPageKindIntraday)
        code = next ? 2 : 1;
    else
        code = std::uint32_t(next ? NextChartPeriod(m_page.GetPeriod()) : PrevChartPeriod(m_page.GetPeriod()));
    r.first = kPageKindKLine;
    r.second = KbPeriodWord(r.second, code, m_page.IsSpecialState() ? 1u : (KbModeHigh(r.second) | 3u));
    StockUserInfo* stock = m_page.GetCurrentStock(0);
    PutStockCode(r, stock);
    return next ? (stock ? 1 : 0) : 1;
}

int PageKeyActions::StepIndexPage(plat::Window* target, bool next)
{
    formula::FormulaParamInfo* r = KbTargetRecord(&m_page, target);
    if (!r) return 0;
    const int kind = r->first;
    if (kind >= kPageKindIndexFirst && kind <= kPageKindIndexLast) {
        int k = next ? kind + 1 : kind - 1;
        if (k == 18) k = next ? 19 : 17;
        else if (k == 27) k = next ? 28 : 26;
        else if (k >= 21 && k <= 23) k = next ? 24 : 20;
        else if (k >= 30 && k <= 32) k = next ? 33 : 29;
        if (k > kPageKindIndexLast) k = kPageKindIndexFirst;
        if (k < kPageKindIndexFirst) k = kPageKindIndexLast;
        Code().first = k;
        StockUserInfo* stock = GetIndexStock(k);
        if (!stock) return 0;
        PutStockCode(Code(), stock);
        return 1;
    }
    if (kind >= kPageKindReportFirst && kind <= kPageKindReportLast) return 0;
    return kind == kPageKindMarketReport ? 1 : 0;
}

int PageKeyActions::StepCompositeView(plat::Window* target, bool next)
{
    if (!next) {
        auto* view = dynamic_cast<CKtView*>(target);
        if (!view || view->TestViewStyle(kViewStyleNoPrevView)) return 0;
    }
    formula::FormulaParamInfo* r = KbTargetRecord(&m_page, target);
    if (!r || r->first < kPageKindIndexFirst || r->first > kPageKindIndexLast) return 0;
    const int marketClass = r->market & 0xFF00;
    const std::array<int, 5>* family = marketClass == 0x1100 ? &kShanghaiComposite
                                       : marketClass == 0x1200 ? &kShenzhenComposite : nullptr;
    if (!family) return 0;
    auto it = std::find(family->begin(), family->end(), Code().first);
    if (it == family->end()) return 0;
    const std::size_t i = std::size_t(it - family->begin());
    Code().first = (*family)[(i + (next ? 1 : 4)) % 5];
    return 1;
}

// ===== small page operations of the keys =====

bool CViewCutPage::OnSetCursor()
{
    RegisterViewCursorResources();
    const int tool = GetCurrentTool();
    std::uint32_t id = 0;
    if (tool == 0) {
        switch (Tools().Mode()) {
        case 0: id = kIdcViewAnchor; break;
        case 1: id = kIdcViewOpenHand; break;
        case 3: id = kIdcViewClosedHand; break;
        default: break;
        }
    } else if (tool == kToolLast) {
        id = kIdcViewHandPoint;
    } else if ((tool >= int(kCmdDrawToolFirst) && tool <= int(kCmdDrawToolAlarm)) || tool == kToolPlain) {
        id = kIdcViewPen;
    } else if (tool == kDrawToolCopy) {
        id = kIdcViewClosedHand;
    }
    std::optional<plat::Cursor> cursor = id ? plat::resources::cursor(id) : std::nullopt;
    plat::setCursor(cursor ? *cursor : plat::Cursor::standard(plat::IDC_ARROW));
    return true;
}

plat::LParam CViewCutPage::OnOpenTreeTab(plat::WParam, plat::LParam l)
{
    const auto* text = reinterpret_cast<const std::string*>(l);
    const std::string name = text ? *text : std::string();
    TreeQuotePage* tree = AsTreeQuotePage();
    if (!tree)
        if (auto* left = dynamic_cast<CViewCutPage*>(m_composite.Left())) tree = left->AsTreeQuotePage();
    if (tree) tree->OpenTab(name);
    OnCodeSelected(kSelectCodeByKey, GetCurrentStock(0), 1, 0);
    return 0;
}

void ShowPageHelpTip(int x, int y, const std::string& helpId)
{
    CPublicData* data = GetPublicData();
    if (!data) return;
    data->SetOptions(kPageHelpModeOption, 0);
    ShowDataTipInfo(x, y, helpId, data->GetHelpText(helpId), 0, kPageHelpTipFlags);
    data->ClearOptions(kPageHelpModeOption, 0);
}
