// The quote grid's row activation: keys, double clicks, the linked table and block pages, and
// the decision which page opens an instrument.
#include "quote/KtGridTable.h"

#include "frame/ChildFrames.h"
#include "view/CodeLink.h"
#include "app/KtControlApp.h"
#include "app/mainframe/FilterMenuPath.h"
#include "app/mainframe/MainFrame.h"
#include "chart/objects/KtDrawObj.h"
#include "common/settings/PublicData.h"
#include "frame/KtSplitterWnd.h"
#include "controls/OstBaseDialog.h"
#include "controls/OstTabCtrl.h"
#include "common/instruments/StockUserInfo.h"
#include "formula/data/DragDataInfo.h"
#include "frame/KtChildFrame.h"
#include "common/instruments/MarketCode.h"
#include "host/CommandIds.h"
#include "host/Workspace.h"
#include "platform/base/Text.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/base/Profile.h"
#include "quote/right/DefRightBase.h"
#include "quote/FormulaRowItem.h"
#include "view/TableBaseWnd.h"
#include "view/ViewCutPage.h"
#include "view/views/ViewBlockPage.h"

#include <cstring>

namespace {

constexpr const char* kPreferChartSection = "选项";
constexpr const char* kPreferChartKey = "是否优先打开技术分析图";
constexpr int kAutoPageDownCode = 3;
constexpr std::size_t kLinkedBlockNameBytes = 8;
constexpr std::uint32_t kFormulaDragCode = 0x1007;
constexpr std::uint16_t kDefaultChartView = 0xFFFF;
constexpr int kSelectKey = 13;
constexpr int kEmptyGridPageMenu = 31906;
constexpr int kDirectSelectKey = 2;
constexpr int kSubFigureKey = 6;
constexpr std::int32_t kClickActivatesState = 0x1000000;
constexpr std::uint32_t kSplitOffersToPanes = 0x8000000;
constexpr std::uint32_t kSplitFollowsFocusRow = 0x20000000;
constexpr int kFramePageKind = 3;
constexpr std::int32_t kStyleOpenChartFirst = 1;

void ActivationSendToView(plat::Window* view, std::uint32_t command)
{
    if (view) view->send(plat::WM_COMMAND, plat::makeWParam(command, 0), 0);
}

bool ActivationStyleFlag(std::int32_t mask)
{
    const CPublicData* data = GetPublicData();
    return data && data->TestStyleFlag(mask) != 0;
}

// The active inner page of a split or tab page; null for a complete page.
CViewCutPage* ActivationInnerPage(CViewCutPage* page)
{
    return page ? dynamic_cast<CViewCutPage*>(page->GetInnerView()) : nullptr;
}

// The page takes the instrument and the grid's request list as its code list, so paging
// through instruments in the chart follows the grid.
void ActivationHandToPage(CViewCutPage* page, StockUserInfo* instrument, int flag, CKtGridTable* grid)
{
    if (!page) return;
    page->ShowStock(instrument, flag, 0, 0);
    std::vector<StockUserInfo*> list;
    if (grid) grid->CollectRequestStocks(&list);
    page->SetCodeList(page->GetCurrentCode(), &list, -1);
    // Shown without a redraw (flag 0), the new chart has asked for nothing yet: it asks now,
    // or it would show its grid without the day's data until a key asks.
    if ((flag & 0xFFFF) == 0) page->RedrawContent();
}

void ActivationSendToFrame(std::uint32_t command, bool post)
{
    if (plat::Window* frame = WorkspaceFrame()) {
        if (post)
            frame->post(plat::WM_COMMAND, plat::makeWParam(command, 0), 0);
        else
            frame->send(plat::WM_COMMAND, plat::makeWParam(command, 0), 0);
    }
}

} // namespace

std::string LinkedBlockName(const std::string& instrumentName)
{
    // Cut at a character boundary of the GBK bytes, as the block names are stored.
    const std::string gbk = plat::toGbk(instrumentName);
    return plat::fromGbk(plat::gbkCut(gbk, kLinkedBlockNameBytes));
}

plat::Window* FindMainFrame(plat::Window* grid)
{
    for (plat::Window* w = grid; w; w = w->parent())
        if (dynamic_cast<CMainFrame*>(w)) return w;
    return nullptr;
}

bool CKtGridTable::OfferKeyToParent(std::uint32_t& key)
{
    plat::Window* p = parent();
    if (!p || !(dynamic_cast<CKtSplitterWnd*>(p) || dynamic_cast<COstTabCtrl*>(p) || dynamic_cast<CDefRightBase*>(p) ||
                dynamic_cast<COstBaseDialog*>(p)))
        return true;
    plat::Msg record;
    record.message = plat::WM_KEYDOWN;
    record.wParam = key;
    const plat::WindowId self = id();
    if (p->send(OstParentMessage(), reinterpret_cast<plat::WParam>(static_cast<plat::Window*>(this)),
                reinterpret_cast<plat::LParam>(&record)) != 0 ||
        !plat::isWindow(self))
        return false;
    key = static_cast<std::uint32_t>(record.wParam);
    return true;
}

void CKtGridTable::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    if (!OfferKeyToParent(key)) return;
    // F10 is the company file of the child frame here, not the grid control's page key.
    if (key == plat::VK_F10) {
        OnSysKeyDown(key, repeat, flags);
        return;
    }
    // Esc may bring another report back, and this grid is deleted with its page.
    const plat::WindowId self = id();
    CKtGridCtrl::OnKeyDown(key, repeat, flags);
    if (!plat::isWindow(self)) return;
    switch (key) {
    case plat::VK_RETURN:
    case plat::VK_F5:
        send(plat::WM_LBUTTONDBLCLK, gridcmd::kEnterKey, 0);
        break;
    case plat::VK_SUBTRACT:
    case plat::VK_OEM_MINUS:
        SetAutoScroll(autoScrollCode != -1 ? -1 : kAutoPageDownCode);
        break;
    case plat::VK_F6:
        if (CViewCutPage* active = WorkspacePage<CViewCutPage>()) active->OnKeyMyBlock(nullptr);
        break;
    case plat::VK_F12:
        ActivationSendToFrame(kCmdTrade, false);
        break;
    case plat::VK_DELETE:
        AskToRemoveFocusedFromBlock();
        break;
    default:
        break;
    }
}

bool CKtGridTable::AskToRemoveFocusedFromBlock()
{
    // Only a user's block (自选 and the others of the user's list) gives its rows up.
    if (RequestSourceClass(requestInfo) != kSourceCodeList) return false;
    StockUserInfo* stock = GetFocusRowData();
    if (!stock) return false;
    const std::string question = "确定要将 " + stock->key.codeText() + " " + std::string(plat::trimWhite(stock->name)) + " 从板块中删除吗？";
    if (plat::messageBox(this, question, "提示：", plat::MB_ICONQUESTION | plat::MB_YESNO) != plat::IDYES) return false;
    return RemoveStockFromBlock(1, stock) == 1;
}

void CKtGridTable::OnSysKeyDown(std::uint32_t key, std::uint32_t, std::uint32_t)
{
    // Shift+F10 is the keyboard's menu key: its release opens the context menu instead.
    if (key == plat::VK_F10 && plat::getKeyState(plat::VK_SHIFT) >= 0)
        ActivationSendToFrame(kCmdStockInfo, false);
}

void CKtGridTable::onContextMenu(plat::WindowId window, plat::Point screenPt)
{
    OnContextMenu(plat::Window::fromId(window), screenPt);
}

void CKtGridTable::OnLButtonDown(std::uint32_t flags, int x, int y)
{
    CKtGridCtrl::OnLButtonDown(flags, x, y);
    if (!exists()) return;
    auto* owner = dynamic_cast<CViewCutPage*>(GetOwnerView());
    if (!owner || !owner->IsCodeLinked() || GetFocusCell().row <= 0) return;
    if (owner->IsSinglePaneShown()) {
        StockUserInfo* instrument = owner->GetCurrentStock();
        if (!instrument) instrument = GetFocusRowData();
        CodeLink::SelectCode(owner, kSelectKey, instrument);
        return;
    }
    OpenRowStock(static_cast<int>(flags));
}

void CKtGridTable::OnFocusRowMoved(int key)
{
    auto* owner = dynamic_cast<CViewCutPage*>(GetOwnerView());
    if (!LocateHostPage() || !owner) return;
    if (owner->GetLinkedPageNameCount() < 1) return;
    if ((owner->GetSplitViewStyle() & kSplitFollowsFocusRow) == 0) return;
    OpenRowStock(key);
}

void CKtGridTable::OnContextMenu(plat::Window*, plat::Point point)
{
    const plat::Point client = screenToClient(point);
    OnRButtonUp(0, client.x, client.y);
}

void CKtGridTable::OnLButtonDblClk(std::uint32_t flags, int x, int y)
{
    if (OpenFocusedBlock(false)) return;
    const bool keyboard = flags == gridcmd::kEnterKey || flags == gridcmd::kF5Key;
    if (!keyboard) {
        if (!OnClickNameCell(flags, x, y)) {
            CKtGridCtrl::OnLButtonDblClk(flags, x, y);
            return;
        }
        const CCellID cell = GetCellFromPt(x, y);
        if (cell.row >= 0 && cell.row < m_nFixedRowCount) return;
    }
    auto* owner = dynamic_cast<CViewCutPage*>(GetOwnerView());
    if (!owner) return;
    if (owner->IsCodeLinked() && !owner->IsSinglePaneShown()) {
        owner->ResetZoomState();
        ActivationSendToFrame(kCmdZoomUnit, false);
        return;
    }
    if (!OpenRowStock(static_cast<int>(flags)) && !keyboard) CKtGridCtrl::OnLButtonDblClk(flags, x, y);
}

void CKtGridTable::OnRButtonUp(std::uint32_t flags, int x, int y)
{
    CKtGridCtrl::OnRButtonUp(flags, x, y);
    ForwardToParentPage(GetOwnerView());
    const CCellID cell = GetCellFromPt(x, y);
    menuColumn = cell.col;
    // The grid's menus are for grids on their own.
    if (ShowHostContextMenu()) return;
    ShowContextMenu(x, y, cell);
}

bool CKtGridTable::ShowHostContextMenu()
{
    if (!m_pHostWnd || !m_pHostWnd->exists()) return false;
    // A host page brings its own menu (an empty grid's is 31906).
    if (auto* page = dynamic_cast<CViewCutPage*>(m_pHostWnd)) {
        const plat::Point at = page->screenToClient(plat::getCursorPos());
        page->OnContextMenuCommand(m_nRowCount - m_nFixedRowCount <= 0 ? kEmptyGridPageMenu : 0, at.x, at.y, 0);
    }
    return true;
}

bool CKtGridTable::OpenRowStock(int key)
{
    auto* owner = dynamic_cast<CViewCutPage*>(GetOwnerView());
    StockUserInfo* instrument = owner ? owner->GetCurrentStock() : GetFocusRowData();
    if (!instrument) instrument = GetFocusRowData();
    if (!instrument) return false;
    if (!m_pHostWnd) {
        const int prefer = plat::profile::readInt(kPreferChartSection, kPreferChartKey, 0, GetFilterMenuCfgPath());
        if (prefer != 0) {
            ActivationSendToFrame(kCmdTechAnalysis, true);
            return true;
        }
    }
    OpenStockPage(instrument, this, owner, key);
    return true;
}

bool CKtGridTable::OpenFocusedBlock(bool onlyWhenChanged)
{
    StockUserInfo* instrument = GetFocusRowData();
    if (!instrument) return false;
    if (!linkedTable) return NotifyBlockPage(instrument, 1);
    RequestInfo request;
    request.first = kRequestKindBlock;
    SetRequestClassBits(request, kSourceBlock);
    const std::string name = LinkedBlockName(instrument->name);
    request.SetName(name);
    if (onlyWhenChanged) {
        const RequestInfo* shown = linkedTable->GetGridRequestInfo();
        if (shown && std::memcmp(shown->name, request.name, kLinkedBlockNameBytes) == 0) return false;
    }
    linkedTable->ShowMarket(request, 0, 1);
    NotifyBlockPage(instrument, 0);
    return true;
}

bool CKtGridTable::NotifyBlockPage(StockUserInfo* instrument, int flag)
{
    auto* blockPage = dynamic_cast<CViewBlockPage*>(GetOwnerView());
    if (!blockPage) return false;
    blockPage->SyncLinkedPages(instrument, flag);
    return true;
}

namespace {

// The linked panes of the owner page; true when they took the instrument (nothing else runs),
// false when a page is to be opened.
bool OpenInLinkedPanes(StockUserInfo* instrument, CKtGridTable* grid, CViewCutPage* ownerView)
{
    CViewCutPage* inner = ActivationInnerPage(ownerView);
    const bool severalPanes = inner && inner->IsInMultiPageFrame();
    if (!severalPanes) {
        if (!ActivationStyleFlag(kStyleOpenChartFirst)) return false;
        ActivationSendToView(ownerView, kCmdIntraday);
        return true;
    }
    CKtChildFrame* frame = GetCurrentChildFrame();
    CViewCutPage* framePage = frame ? CViewCutPage::FindFramePage(kFramePageKind) : nullptr;
    if (inner->IsSinglePaneShown() && framePage) {
        // Zoomed in on one pane: out, the chart page re-made for the code, in again.
        ActivationSendToFrame(kCmdZoomUnit, false);
        const bool smallChart = framePage->IsRightSmallChartShown();
        frame->RecreatePageView(framePage, 0);
        ActivationSendToFrame(kCmdZoomUnit, false);
        framePage->ShowRightSmallChart(smallChart ? 1 : 0);
        CodeLink::SelectCode(ownerView, kSelectKey, instrument);
        return true;
    }
    const bool taken = (ownerView->GetSplitViewStyle() & kSplitOffersToPanes) != 0
                           ? inner->OfferCodeToPanes(kSelectKey, instrument, 1, 0)
                           : CodeLink::SelectCode(ownerView, kSelectKey, instrument) != 0;
    if (!taken) return false;
    grid->setFocus();
    return true;
}

CKtChildFrame* OpenDefaultChartFrame(bool quiet)
{
    // The chart page asks for its data once it has the instrument, not while it opens.
    if (quiet) SetRequestTarget(0);
    CKtChildFrame* frame = OpenViewFrame(kDefaultChartView, nullptr, 1);
    if (quiet) SetRequestTarget(1);
    return frame;
}

} // namespace

CKtChildFrame* OpenStockPage(StockUserInfo* instrument, CKtGridTable* grid, CViewCutPage* ownerView, int key)
{
    if (!instrument) return nullptr;
    if ((instrument->key.market & 0xFFF0) == kFormulaRowClass) {
        if (key == static_cast<int>(gridcmd::kF5Key)) return nullptr;
        CKtChildFrame* frame = GetCurrentChildFrame();
        if (!frame) return nullptr;
        DragDataInfo drag;
        if (auto* item = dynamic_cast<FormulaRowItem*>(instrument)) drag.SetText(item->text);
        static const plat::MsgId dragMessage = plat::registerMessage(kCompileDragDataMessage);
        frame->send(dragMessage, kFormulaDragCode, reinterpret_cast<plat::LParam>(&drag));
        return nullptr;
    }
    if (ownerView && ownerView->TestStateEx(kClickActivatesState)) {
        // A page that activates on a click shows the intraday chart of its own pane.
        if (ownerView->GetSubFigure()) ActivationSendToView(ownerView, kCmdIntraday);
        return nullptr;
    }
    const bool linkedPanes = ownerView && grid && grid->HasHostPage() && key != static_cast<int>(gridcmd::kF5Key);
    if (linkedPanes) {
        if (OpenInLinkedPanes(instrument, grid, ownerView)) return nullptr;
    } else if (ownerView && key == kDirectSelectKey) {
        if (CodeLink::SelectCode(ownerView, kSelectKey, instrument)) return nullptr;
    } else if (ownerView && key == kSubFigureKey) {
        if (CKtDrawObj* figure = ownerView->GetSubFigure()) {
            figure->SetStockInfo(instrument);
            ownerView->InvalidateObject(figure);
        }
        return nullptr;
    }
    if (ActivationStyleFlag(kStyleOpenChartFirst)) {
        CKtChildFrame* frame = OpenDefaultChartFrame(false);
        CViewCutPage* page = frame ? frame->GetActivePage() : nullptr;
        ActivationHandToPage(page, instrument, 1, grid);
        return grid || !page ? nullptr : frame;
    }
    CKtChildFrame* start = grid ? dynamic_cast<CKtChildFrame*>(grid->GetParentChildFrame()) : nullptr;
    if (!start) start = GetCurrentChildFrame();
    CKtChildFrame* frame = nullptr;
    if (IsStockMarketCode(instrument->key.market)) {
        frame = OpenDefaultChartFrame(true);
        if (!grid) return frame && frame->GetActivePage() ? frame : nullptr;
        CViewCutPage* page = frame ? frame->GetActivePage() : nullptr;
        ActivationHandToPage(page, instrument, 0, grid);
        if (page) page->RefreshView();
        return nullptr;
    }
    CViewCutPage* current = start ? start->GetActivePage() : nullptr;
    const std::string layout = current ? current->ResolvePageName(instrument, kCmdIntraday) : std::string();
    if (!layout.empty()) {
        start->OpenLayout(layout, 0);
        frame = start;
    } else {
        frame = OpenDefaultChartFrame(false);
    }
    CViewCutPage* page = frame ? frame->GetActivePage() : nullptr;
    ActivationHandToPage(page, instrument, 0, grid);
    return grid || !page ? nullptr : frame;
}
