// The quote grid's row activation: keys, double clicks, the linked table and block pages, and
// the decision which page opens an instrument.
#include "host/PageAccess.h"
#include "quote/KtGridTable.h"

#include "common/settings/FilterMenuPath.h"
#include "common/settings/PublicData.h"
#include "controls/ControlHost.h"
#include "controls/OstBaseDialog.h"
#include "controls/OstTabCtrl.h"
#include "common/instruments/StockUserInfo.h"
#include "host/CommandIds.h"
#include "host/KeyBindings.h"
#include "host/Messages.h"
#include "host/WorkspaceFrames.h"
#include "host/WorkspaceOpening.h"
#include "host/WorkspacePages.h"
#include "platform/base/Text.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/base/Profile.h"
#include "quote/GridHost.h"
#include "quote/right/DefRightBase.h"

#include <cstring>

namespace {

constexpr const char* kPreferChartSection = "选项";
constexpr const char* kPreferChartKey = "是否优先打开技术分析图";
constexpr int kAutoPageDownCode = 3;
constexpr std::size_t kLinkedBlockNameBytes = 8;
constexpr int kEmptyGridPageMenu = int(kPageTabMenu);
constexpr std::uint32_t kSplitFollowsFocusRow = 0x20000000;
constexpr int kDirectSelectKey = 2;  // the double-click command that selects in the page
constexpr int kSubFigureKey = 6;

// The page a key or click on a row asks for.
PageKind PageKindOfKey(int key)
{
    if (key == int(gridcmd::kF5Key)) return PageKind::Chart;
    if (key == kDirectSelectKey) return PageKind::Selection;
    if (key == kSubFigureKey) return PageKind::SubFigure;
    return PageKind::Default;
}

} // namespace

std::string LinkedBlockName(const std::string& instrumentName)
{
    // Cut at a character boundary of the GBK bytes, as the block names are stored.
    const std::string gbk = plat::toGbk(instrumentName);
    return plat::fromGbk(plat::gbkCut(gbk, kLinkedBlockNameBytes));
}

bool CKtGridTable::OfferKeyToParent(std::uint32_t& key)
{
    plat::Window* p = parent();
    GridHost* host = GetGridHost();
    if (!p || !((host && host->IsFrameSplitter(p)) || dynamic_cast<COstTabCtrl*>(p) || dynamic_cast<CDefRightBase*>(p) ||
                dynamic_cast<COstBaseDialog*>(p)))
        return true;
    plat::Msg record;
    record.message = plat::WM_KEYDOWN;
    record.wParam = key;
    const plat::WindowId self = id();
    static const plat::MsgId parentMessage = plat::registerMessage(kMsgOstParent);
    if (p->send(parentMessage, reinterpret_cast<plat::WParam>(static_cast<plat::Window*>(this)),
                reinterpret_cast<plat::LParam>(&record)) != 0 ||
        !plat::isWindow(self))
        return false;
    key = static_cast<std::uint32_t>(record.wParam);
    return true;
}

KeyContext KeyContextOfGrid(const CKtGridTable& grid)
{
    return grid.IsReportGrid() ? KeyContext::Report : KeyContext::Table;
}

void CKtGridTable::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    if (!OfferKeyToParent(key)) return;
    const KeyCommand command = KeyCommandFor(KeyContextOfGrid(*this), key);
    // F10 is the company file of the child frame here, not the grid control's page key.
    if (command == KeyCommand::StockInfo) {
        OnSysKeyDown(key, repeat, flags);
        return;
    }
    // Esc may bring another report back, and this grid is deleted with its page.
    const plat::WindowId self = id();
    // The grid control itself pages, goes back and opens the row's details.
    CKtGridCtrl::OnKeyDown(key, repeat, flags);
    if (!plat::isWindow(self)) return;
    switch (command) {
    case KeyCommand::Open:
    case KeyCommand::OpenChart: // a quote table has no chart of its own to open
        send(plat::WM_LBUTTONDBLCLK, gridcmd::kEnterKey, 0);
        break;
    case KeyCommand::AutoScroll:
        SetAutoScroll(autoScrollCode != -1 ? -1 : kAutoPageDownCode);
        break;
    case KeyCommand::MyBlock:
        if (GridHost* host = GetGridHost()) host->PageMyBlockKey(WorkspaceCurrentPage());
        break;
    case KeyCommand::Trade:
        WorkspaceRunCommand(kCmdTrade, false);
        break;
    case KeyCommand::RemoveFromBlock:
        blockEdit.AskToRemoveFocused();
        break;
    default:
        break;
    }
}

void CKtGridTable::OnSysKeyDown(std::uint32_t key, std::uint32_t, std::uint32_t)
{
    // Shift+F10 is the keyboard's menu key: its release opens the context menu instead.
    if (KeyCommandFor(KeyContextOfGrid(*this), key) == KeyCommand::StockInfo && plat::getKeyState(plat::VK_SHIFT) >= 0)
        WorkspaceRunCommand(kCmdStockInfo, false);
}

void CKtGridTable::onContextMenu(plat::WindowId window, plat::Point screenPt)
{
    OnContextMenu(plat::Window::fromId(window), screenPt);
}

void CKtGridTable::OnLButtonDown(std::uint32_t flags, int x, int y)
{
    CKtGridCtrl::OnLButtonDown(flags, x, y);
    if (!exists()) return;
    GridHost* host = GetGridHost();
    PageAccess* owner = PageAccessOf(GetOwnerView());
    if (!host || !host->IsCodeLinked(owner) || GetFocusCell().row <= 0) return;
    if (host->IsSinglePaneShown(owner)) {
        StockUserInfo* instrument = host->PageStock(owner);
        if (!instrument) instrument = GetFocusRowData();
        if (instrument) host->SelectPageCode(owner, kSelectCodeByList, instrument, 1);
        return;
    }
    OpenRowStock(static_cast<int>(flags));
}

void* CKtGridTable::OnPageLinkChanged(int key)
{
    GridHost* host = GetGridHost();
    plat::Window* owner = GetOwnerView();
    if (!LocateHostPage() || !host || !HostIsPage(owner)) return nullptr;
    PageAccess* page = PageAccessOf(owner);
    if (host->LinkedPageNameCount(page) < 1) return nullptr;
    if ((host->SplitViewStyle(page) & kSplitFollowsFocusRow) == 0) return nullptr;
    OpenRowStock(key);
    return nullptr;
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
        const CCellID cell = geometry.GetCellFromPt(x, y);
        if (cell.row >= 0 && cell.row < m_nFixedRowCount) return;
    }
    GridHost* host = GetGridHost();
    plat::Window* owner = GetOwnerView();
    if (!host || !HostIsPage(owner)) return;
    if (PageAccess* page = PageAccessOf(owner); host->IsCodeLinked(page) && !host->IsSinglePaneShown(page)) {
        host->ResetZoomState(page);
        WorkspaceRunCommand(kCmdZoomUnit, false);
        return;
    }
    if (!OpenRowStock(static_cast<int>(flags)) && !keyboard) CKtGridCtrl::OnLButtonDblClk(flags, x, y);
}

void CKtGridTable::OnRButtonUp(std::uint32_t flags, int x, int y)
{
    CKtGridCtrl::OnRButtonUp(flags, x, y);
    ForwardToParentPage(GetOwnerView());
    const CCellID cell = geometry.GetCellFromPt(x, y);
    menuColumn = cell.col;
    // The grid's menus are for grids on their own.
    if (ShowHostContextMenu()) return;
    ShowContextMenu(x, y, cell);
}

bool CKtGridTable::ShowHostContextMenu()
{
    if (!hostLink.page || !hostLink.page->exists()) return false;
    // A host page brings its own menu (an empty grid's is 31906).
    GridHost* host = GetGridHost();
    if (host && HostIsPage(hostLink.page)) {
        const plat::Point at = hostLink.page->screenToClient(plat::getCursorPos());
        host->PageContextMenu(PageAccessOf(hostLink.page), m_nRowCount - m_nFixedRowCount <= 0 ? kEmptyGridPageMenu : 0, at.x, at.y);
    }
    return true;
}

bool CKtGridTable::OpenRowStock(int key)
{
    GridHost* host = GetGridHost();
    plat::Window* owner = HostIsPage(GetOwnerView()) ? GetOwnerView() : nullptr;
    StockUserInfo* instrument = owner && host ? host->PageStock(PageAccessOf(owner)) : GetFocusRowData();
    if (!instrument) instrument = GetFocusRowData();
    if (!instrument) return false;
    if (!hostLink.page) {
        const int prefer = plat::profile::readInt(kPreferChartSection, kPreferChartKey, 0, GetFilterMenuCfgPath());
        if (prefer != 0) {
            WorkspaceRunCommand(kCmdTechAnalysis, true);
            return true;
        }
    }
    if (!host) return true;
    InstrumentList list;
    list.page = owner;
    list.window = this;
    list.linked = HasHostPage();
    CollectRequestStocks(&list.instruments);
    list.frame = [this] { return GetParentChildFrame(); };
    host->RowChosen(instrument, PageKindOfKey(key), list);
    return true;
}

bool CKtGridTable::OpenFocusedBlock(bool onlyWhenChanged)
{
    StockUserInfo* instrument = GetFocusRowData();
    if (!instrument) return false;
    if (!linkedTable) return NotifyBlockPage(instrument, 1);
    GridHost* host = GetGridHost();
    if (!host) return false;
    RequestInfo request;
    request.first = kRequestKindBlock;
    SetRequestClassBits(request, kSourceBlock);
    const std::string name = LinkedBlockName(instrument->name);
    request.SetName(name);
    if (onlyWhenChanged) {
        const RequestInfo* shown = host->TableRequest(linkedTable);
        if (shown && std::memcmp(shown->name, request.name, kLinkedBlockNameBytes) == 0) return false;
    }
    host->ShowTableMarket(linkedTable, request);
    NotifyBlockPage(instrument, 0);
    return true;
}

bool CKtGridTable::NotifyBlockPage(StockUserInfo* instrument, int flag)
{
    GridHost* host = GetGridHost();
    return host && host->SyncLinkedPages(PageAccessOf(GetOwnerView()), instrument, flag);
}
