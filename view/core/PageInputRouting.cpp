// Where the page's mouse and private messages go: the base view's selection, the hosted grid,
// the current pane, the child frame, help-pointer and K-line pan modes, linked pages.
#include "host/Messages.h"
#include "view/ViewCutPage.h"

#include "chart/objects/KtDrawObj.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/PublicData.h"
#include "controls/KtDataTip.h"
#include "controls/OstMessageBox.h"
#include "view/PageFrame.h"
#include "host/CommandIds.h"
#include "platform/controls/Resources.h"
#include "platform/ui/Input.h"
#include "view/pages/GridTableTreeDisplay.h"
#include "quote/KtGridTable.h"
#include "view/OstCoolTab.h"
#include "view/KtSplitViewBase.h"

#include <optional>

namespace {

constexpr std::uint32_t kHelpPointerMode = 0x10000000;
constexpr std::uint32_t kAddChartByNumber = 0x4000000;
constexpr std::uint32_t kAddChartPanSwitch = 0x8000;
constexpr int kFigurePanMode = 0x8000;
constexpr std::uint32_t kDataTipAtOnce = 0x1000000;
constexpr int kLinkCodeCountOnly = 1;
constexpr const char* kPanModeMessage = "将切换到K线平移状态。\n可用Esc键返回到非平移状态!";
constexpr const char* kPanModeCaption = "提示";
constexpr const char* kPanModeChoiceKey = "K线平移状态";
constexpr std::uint32_t kPanModeBoxType = 0x2000030;
constexpr std::uint8_t kPanStateOff = 6;
constexpr std::uint8_t kPanStateOn = 5;

bool RoutingHelpMode()
{
    return GetPublicData()->HasOptions(kHelpPointerMode, 0);
}

bool RoutingDrawingTool(int tool)
{
    return tool == 1 || (tool >= int(kCmdDrawToolFirst) && tool <= kToolLast);
}

// A page named by a record is used only while it still lives.
CViewCutPage* RoutingLivePage(std::uintptr_t value)
{
    auto* page = reinterpret_cast<CViewCutPage*>(value);
    if (!page) return nullptr;
    for (CViewCutPage* live : GetLivePages())
        if (live == page) return page;
    return nullptr;
}

} // namespace

// Market types of WM_USER+100 and their commands; -1 for none.
int MarketTypeCommand(int type)
{
    switch (type) {
    case 1: return int(kMktReportShanghaiA);
    case 2: return int(kMktReportShanghaiB);
    case 3: return int(kMktReportShanghaiType5);
    case 5: return kViewReport;
    case 6: return int(kMktReportShanghai);
    case 7: return int(kMktReportShanghaiFunds);
    case 10: return int(kMktReportAllFirst);
    default: return -1;
    }
}

namespace {

void MakeCurrentInFrame(CViewCutPage& page)
{
    if (PageFrame* frame = page.GetPageFrame()) frame->UpdatePaneView(&page, 1);
    SetLastClickedPage(&page);
}

} // namespace

void CViewCutPage::OnLButtonDown(std::uint32_t flags, int x, int y)
{
    CKtDrawObj* pane = GetCurrentPane();
    if (!GetPageFrame() || !pane || RoutingHelpMode()) return;
    if (HasHostedTable()) {
        if (CKtGridTable* grid = GetGridTable())
            grid->send(plat::WM_LBUTTONDOWN, flags, plat::LParam((std::uint16_t(y) << 16) | std::uint16_t(x)));
        return;
    }
    if (RoutingDrawingTool(GetCurrentTool()) || pane->GetDrawingFlag() == 0) {
        // A press reaches the page as a move does: one straight from another window (the drawing
        // tool bar) comes without a move before it and must not be lost.
        m_bActive = 1;
        CKtBaseView::OnLButtonDown(flags, x, y);
    }
    if (m_bClickArmed == 0) {
        m_bClickArmed = 1;
        return;
    }
    plat::Point p{x, y};
    DPtoLPPoint(&p);
    if (IsRightView() || IsViewMode(2)) {
        if (TestState(2)) MakeCurrentInFrame(*this);
        if (CKtDrawObj* current = GetCurrentPane()) {
            if (auto* owner = dynamic_cast<CViewCutPage*>(GetOwnerView()); owner && owner->Composite().Center())
                if (PageFrame* frame = GetPageFrame()) frame->UpdatePaneView(owner, 1);
            if (current->OnLButtonDown(flags, p.x, p.y, nullptr)) return;
        }
        setFocus();
        return;
    }
    MakeCurrentInFrame(*this);
    if (CKtDrawObj* current = GetCurrentPane(); current && GetCurrentTool() == 0)
        if (current->OnLButtonDown(flags, p.x, p.y, nullptr)) return;
    FocusMainWindow();
}

void CViewCutPage::OnLButtonUp(std::uint32_t flags, int x, int y)
{
    CKtDrawObj* pane = GetCurrentPane();
    if (RoutingHelpMode() && pane) {
        const std::string name = pane->GetHelpID(plat::Point{x, y});
        const std::string text = name.empty() ? std::string() : GetPublicData()->GetHelpText(name);
        if (!text.empty()) ShowDataTipInfo(x, y, name, text, 0, kDataTipAtOnce);
        GetPublicData()->ClearOptions(kHelpPointerMode, 0);
        return;
    }
    CKtBaseView::OnLButtonUp(flags, x, y);
    if (pane) pane->OnLButtonUp(flags, x, y, nullptr);
    FocusMainWindow();
}

void CViewCutPage::OnLButtonDblClk(std::uint32_t flags, int x, int y)
{
    plat::Point p{x, y};
    DPtoLPPoint(&p);
    if (CKtDrawObj* pane = GetCurrentPane()) pane->OnLButtonDblClk(flags, p.x, p.y, nullptr);
}

int CViewCutPage::NotifyLinkedPages(std::uint32_t code, int* count)
{
    if (!TestState(2)) {
        if (m_links.Partner() && RoutingLivePage(std::uintptr_t(m_links.Partner()))) m_links.Partner()->NotifyLinkedPages(code, count);
        return 0;
    }
    if (!count || *count >= 1) return 0;
    ++*count;
    if (code == kLinkCodeCountOnly) return 0;
    std::vector<std::string> units;
    m_units.Names(&units, false);
    for (const std::string& unit : units) {
        CViewCutPage* view = m_units.ByText(unit);
        if (!view) continue;
        auto* inner = dynamic_cast<CViewCutPage*>(view->GetInnerView());
        if (inner && inner != this) inner->NotifyLinkedPages(code, count);
    }
    return 0;
}

namespace {

// The page's own messages WM_USER+100 to 105 (103 is the split's).
int PageMarketTypeMessage(CViewCutPage& page, plat::WParam w)
{
    const int command = MarketTypeCommand(int(w));
    if (command < 0) return -1;
    if (PageFrame* frame = page.GetPageFrame()) frame->AsWindow()->send(plat::WM_COMMAND, plat::WParam(command), 0);
    return command;
}

int PageAddToChart(CViewCutPage& page, plat::WParam w, plat::LParam l)
{
    if (w & kAddChartByNumber) {
        if (CKtDrawObj* sub = page.GetSubFigure()) sub->AddObject(int(kAddChartByNumber), l);
        return 0;
    }
    if ((w & kAddChartPanSwitch) && page.GetSubFigure()) {
        std::uint8_t state = 0;
        if (page.TestFigureStyle(kFigurePanMode)) {
            page.ClearObjectsFlag(kFigurePanMode, true);
            state = kPanStateOff;
        } else {
            OstMessageBox(&page, kPanModeMessage, kPanModeCaption, kPanModeBoxType, 0, false, kPanModeChoiceKey);
            page.SetObjectsFlag(kFigurePanMode, true);
            state = kPanStateOn;
        }
        if (CKtDrawObj* sub = page.GetSubFigure()) sub->AddObject(-1, std::intptr_t(&state));
        return 0;
    }
    if (l == 0) return 0;
    const auto* words = reinterpret_cast<const std::uintptr_t*>(l);
    const std::uintptr_t kind = words[0];
    if (kind == 11 || kind == 12 || kind == 13) {
        if (CViewCutPage* clicked = RoutingLivePage(words[1])) SetLastClickedPage(clicked);
    } else {
        plat::Window* under = plat::Window::fromId(plat::windowFromPoint(plat::getCursorPos()));
        if (!under) return 0;
        auto* hit = dynamic_cast<CViewCutPage*>(under);
        if (!hit || !kind || !words[1] || !words[2]) return 0;
        SetLastClickedPage(hit);
        if (kind == 1 || kind == 2) return page.ShowStock(reinterpret_cast<const StockUserInfo*>(words[2]), 1, 0, 0);
    }
    CViewCutPage* last = GetLastClickedPage();
    if (last)
        if (CKtDrawObj* sub = last->GetSubFigure()) return sub->AddObject(int(w), l);
    return 0;
}

int PageFigureAtCursor(CViewCutPage& page, plat::WParam w, plat::LParam l)
{
    CKtDrawObj* pane = page.GetCurrentPane();
    return pane ? pane->FindFigureAtCursor(int(w), int(l)) : -1;
}

int PageRedrawMessage(CViewCutPage& page)
{
    page.RedrawContent();
    return 0;
}

int PageIsCurrentFrame(CViewCutPage& page)
{
    PageFrame* current = CurrentPageFrame();
    return current && current == page.GetPageFrame() ? 1 : 0;
}

} // namespace

bool CViewCutPage::RoutePageMessage(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result)
{
    switch (msg) {
    case plat::WM_USER + 100: *result = PageMarketTypeMessage(*this, w); return true;
    case plat::WM_USER + 101: *result = PageAddToChart(*this, w, l); return true;
    case plat::WM_USER + 102: *result = PageFigureAtCursor(*this, w, l); return true;
    case plat::WM_USER + 104: *result = PageRedrawMessage(*this); return true;
    case plat::WM_USER + 105: *result = PageIsCurrentFrame(*this); return true;
    default: return false;
    }
}

namespace {

constexpr int kViewStyleNoMouseMenu = 0x10000;
constexpr int kFigurePanHeld = 0x20000;
constexpr std::uint32_t kPanCursorId = 28546;

void RoutingSetPanCursor()
{
    static const std::optional<plat::Cursor> pan = plat::resources::cursor(kPanCursorId);
    if (pan) plat::setCursor(*pan);
}

} // namespace

void CViewCutPage::OnMouseMove(std::uint32_t flags, int x, int y)
{
    const plat::Point device{x, y};
    if (device.x == m_ptLastMove.x && device.y == m_ptLastMove.y) return;
    m_bActive = 1;
    CKtBaseView::OnMouseMove(flags, x, y);
    plat::Point p = device;
    DPtoLPPoint(&p);
    CKtDrawObj* pane = GetCurrentPane();
    if (flags != plat::MK_LBUTTON) {
        if (RoutingHelpMode()) {
            plat::setCursor(plat::Cursor::standard(plat::IDC_HELP));
            return;
        }
        if (!pane) return;
        // The memory-bitmap test of the K-line pane belongs to the pane; the pane's own cursor
        // and move handling follow here.
        pane->OnSetCursor(nullptr, std::uint32_t(p.x), std::uint32_t(p.y));
        pane->OnMouseMove(flags, p.x, p.y, nullptr);
        return;
    }
    if (!GetSelectedObjectList()->empty() && pane && IsOwnerPageValid()) pane->OnMouseMove(flags, p.x, p.y, nullptr);
}

void CViewCutPage::OnRButtonDown(std::uint32_t flags, int x, int y)
{
    if (!GetPageFrame() || RoutingHelpMode() || TestViewStyle(kViewStyleNoMouseMenu)) return;
    plat::Point p{x, y};
    DPtoLPPoint(&p);
    if (IsRightView() || IsViewMode(2)) {
        if (TestState(2)) MakeCurrentInFrame(*this);
        if (CKtDrawObj* pane = GetCurrentPane()) pane->OnRButtonDown(flags, p.x, p.y, this, 0);
    } else {
        MakeCurrentInFrame(*this);
        if (CKtDrawObj* pane = GetCurrentPane())
            if (pane->OnRButtonDown(flags, p.x, p.y, this, 0) && TestFigureStyle(kFigurePanMode)) RoutingSetPanCursor();
    }
    FocusMainWindow();
}

void CViewCutPage::OnRButtonUp(std::uint32_t flags, int x, int y)
{
    if (RoutingHelpMode()) {
        if (plat::Window* main = GetTopLevelMainWindow())
            main->send(plat::WM_COMMAND, kCmdContextHelp, 0);
        else
            GetPublicData()->ClearOptions(kHelpPointerMode, 0);
        return;
    }
    if (TestViewStyle(kViewStyleNoMouseMenu)) {
        FocusMainWindow();
        return;
    }
    if (IsRightView()) {
        if (CKtDrawObj* pane = GetCurrentPane()) pane->OnRButtonUp(flags, x, y, nullptr, 0);
        FocusMainWindow();
        return;
    }
    if (x == 0 && y == 0) {
        const plat::Point at = screenToClient(plat::getCursorPos());
        x = at.x;
        y = at.y;
    }
    if (dynamic_cast<CGridTableTreeDisplay*>(this)) {
        OnContextMenuCommand(int(flags), x, y, 0);
    } else if (!IsPlainPage()) {
        if (TestFigureStyle(kFigurePanMode)) {
            if (TestFigureStyle(kFigurePanHeld)) {
                ClearObjectsFlag(kFigurePanMode, true);
                ClearObjectsFlag(kFigurePanHeld, true);
            } else {
                RoutingSetPanCursor();
            }
        } else {
            plat::Point p{x, y};
            DPtoLPPoint(&p);
            CKtDrawObj* pane = GetCurrentPane();
            if (!pane || !pane->OnRButtonUp(flags, p.x, p.y, this, 0)) {
                plat::Point at = screenToClient(plat::getCursorPos());
                DPtoLPPoint(&at);
                OnContextMenuCommand(int(flags), at.x, at.y, 0);
            }
        }
    } else {
        BuildContextMenu(flags, x, y);
    }
    FocusMainWindow();
}

void CViewCutPage::OnContextMenu(plat::Window*, plat::Point)
{
    const plat::Point at = screenToClient(plat::getCursorPos());
    OnRButtonUp(0, at.x, at.y);
}

