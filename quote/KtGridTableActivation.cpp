// The quote grid's row activation: keys, double clicks, the linked table and block pages, and
// the decision which page opens an instrument.
#include "quote/KtGridTable.h"

#include "app/ChildFrames.h"
#include "app/CodeLink.h"
#include "app/KtControlApp.h"
#include "app/mainframe/FilterMenuPath.h"
#include "app/mainframe/MainFrame.h"
#include "controls/KtSplitterWnd.h"
#include "controls/OstBaseDialog.h"
#include "controls/OstTabCtrl.h"
#include "data/instruments/StockUserInfo.h"
#include "formula/data/DragDataInfo.h"
#include "frame/KtChildFrame.h"
#include "platform/base/Text.h"
#include "platform/ui/Messages.h"
#include "platform/base/Profile.h"
#include "quote/FormulaRowItem.h"
#include "view/TableBaseWnd.h"
#include "view/ViewCutPage.h"

#include <cstring>

namespace {

constexpr const char* kPreferChartSection = "选项";
constexpr const char* kPreferChartKey = "是否优先打开技术分析图";
constexpr int kAutoPageDownCode = 3;
constexpr std::size_t kLinkedBlockNameBytes = 8;
constexpr std::uint32_t kFormulaDragCode = 0x1007;
constexpr std::uint16_t kDefaultChartView = 0xFFFF;

void ActivationSendToFrame(std::uint32_t command, bool post)
{
    if (CKtChildFrame* frame = GetCurrentChildFrame()) {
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
    if (!p || !(dynamic_cast<CKtSplitterWnd*>(p) || dynamic_cast<COstTabCtrl*>(p) || dynamic_cast<COstBaseDialog*>(p)))
        return true;
    plat::Msg record;
    record.message = plat::WM_KEYDOWN;
    record.wParam = key;
    if (p->send(OstParentMessage(), reinterpret_cast<plat::WParam>(static_cast<plat::Window*>(this)),
                reinterpret_cast<plat::LParam>(&record)) != 0)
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
    CKtGridCtrl::OnKeyDown(key, repeat, flags);
    if (!exists()) return;
    switch (key) {
    case plat::VK_RETURN:
    case plat::VK_F5:
        send(plat::WM_LBUTTONDBLCLK, gridcmd::kEnterKey, 0);
        break;
    case plat::VK_SUBTRACT:
    case plat::VK_OEM_MINUS:
        SetAutoScroll(autoScrollCode != -1 ? -1 : kAutoPageDownCode);
        break;
    case plat::VK_F12:
        ActivationSendToFrame(gridcmd::kOrderEntry, false);
        break;
    default:
        break;
    }
}

void CKtGridTable::OnSysKeyDown(std::uint32_t key, std::uint32_t, std::uint32_t)
{
    if (key == plat::VK_F10) ActivationSendToFrame(gridcmd::kCompanyFile, false);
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
    if (!GetOwnerView()) return;
    if (!OpenRowStock(static_cast<int>(flags)) && !keyboard) CKtGridCtrl::OnLButtonDblClk(flags, x, y);
}

void CKtGridTable::OnRButtonUp(std::uint32_t flags, int x, int y)
{
    CKtGridCtrl::OnRButtonUp(flags, x, y);
    ForwardToParentPage(GetOwnerView());
    const CCellID cell = GetCellFromPt(x, y);
    menuColumn = cell.col;
    // A host page brings its own menu; the grid's menus are for grids on their own.
    if (m_pHostWnd && m_pHostWnd->exists()) return;
    ShowContextMenu(x, y, cell);
}

bool CKtGridTable::OpenRowStock(int key)
{
    CViewCutPage* owner = GetOwnerView();
    StockUserInfo* instrument = owner ? owner->GetCurrentStock() : GetFocusRowData();
    if (!instrument) instrument = GetFocusRowData();
    if (!instrument) return false;
    if (!m_pHostWnd) {
        const int prefer = plat::profile::readInt(kPreferChartSection, kPreferChartKey, 0, GetFilterMenuCfgPath());
        if (prefer != 0) {
            ActivationSendToFrame(gridcmd::kTechnicalChart, true);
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

bool CKtGridTable::NotifyBlockPage(StockUserInfo*, int)
{
    // No block page owns a quote grid yet.
    return false;
}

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
    if (ownerView && key == 2) {
        if (CodeLink::SelectCode(ownerView, 13, instrument)) return nullptr;
    }
    CKtChildFrame* frame = OpenViewFrame(kDefaultChartView, nullptr, 1);
    if (!frame) return nullptr;
    if (!frame->GetActivePage()) return nullptr;
    return grid ? nullptr : frame;
}
