#include "frame/KtSplitterWnd.h"

#include "frame/ChildFrames.h"
#include "common/settings/PublicData.h"
#include "frame/KtChildFrame.h"
#include "host/Messages.h"
#include "platform/frame/View.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Input.h"
#include "quote/pages/OstGridTableSpe.h"
#include "view/KtSplitViewBase.h"
#include "view/ViewCutPage.h"

#include <cmath>

namespace {

constexpr int kLibraryBar = 1;    // bar and gap of the program's splitters
constexpr int kCompositeBar = 2;  // style 5
constexpr plat::Color kFallbackBar = 0x808080;
constexpr plat::Color kFallbackBack = 0x000000;

ColorProperty* NamedEntry(const char* name)
{
    CPublicData* pd = GetPublicData();
    return pd ? pd->FindColorEntry(name) : nullptr;
}

plat::Color NamedColour(const char* name, plat::Color fallback)
{
    const ColorProperty* entry = NamedEntry(name);
    return entry ? entry->crColor : fallback;
}

bool IsNumpadOrExtraKey(std::uint32_t vk) { return (vk >= 0x60 && vk <= 0x69) || (vk >= 0x82 && vk <= 0x9B); }

bool ShiftHeld() { return plat::getKeyState(plat::VK_SHIFT) < 0; }

} // namespace

plat::MsgId OstParentMessage()
{
    static const plat::MsgId id = plat::registerMessage(kMsgOstParent);
    return id;
}

CKtSplitterWnd::CKtSplitterWnd()
{
    if (ColorProperty* entry = NamedEntry(kSplitBarColourName)) m_pBarColor = &entry->crColor;
    setSplitterSizes(kLibraryBar, kLibraryBar, kLibraryBar, kLibraryBar);
    setClientBorder(0);
    setPaneStyle(plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER);
}

CKtSplitterWnd::~CKtSplitterWnd()
{
    destroy();
}

bool CKtSplitterWnd::Create(plat::Window* parent, int rows, int cols, std::uint32_t style, std::uint32_t id)
{
    return CreateStatic(parent, rows, cols, style, id);
}

bool CKtSplitterWnd::CreateStatic(plat::Window* parent, int rows, int cols, std::uint32_t style, std::uint32_t id)
{
    return parent && createStatic(*parent, rows, cols, style, id);
}

bool CKtSplitterWnd::CreateView(int row, int col, const std::string& viewClass, plat::Size sizeInit,
                                plat::Document* context)
{
    plat::View* view = createView(row, col, viewClass, sizeInit, context);
    if (!view) return false;
    if (!context) view->onInitialUpdate();
    return true;
}

void CKtSplitterWnd::SetSplitStyle(int style, plat::Color* barColour, plat::Color)
{
    m_nSplitStyle = style;
    if (barColour) m_pBarColor = barColour;
    if (style == kSplitStyleComposite) {
        setSplitterSizes(kCompositeBar, kCompositeBar, kCompositeBar, kCompositeBar);
        if (ColorProperty* entry = NamedEntry(kSplitBarColourName)) entry->nPenWidth = kCompositeBar;
    }
    if (exists()) invalidate();
}

bool CKtSplitterWnd::ReplacePane(plat::Window* oldPane, plat::Window* newWindow)
{
    return oldPane && newWindow && replacePane(*oldPane, *newWindow);
}

bool CKtSplitterWnd::AdjustLayout(int)
{
    if (m_nSplitStyle == kSplitStyleComposite) return false;
    RecalcLayout();
    return true;
}

CKtChildFrame* CKtSplitterWnd::OwnFrame() const
{
    for (plat::Window* w = parent(); w; w = w->parent())
        if (auto* frame = dynamic_cast<CKtChildFrame*>(w)) return frame;
    return nullptr;
}

void CKtSplitterWnd::ProportionalIdeals(const std::vector<Line>& before, std::vector<Line>& lines, int savedExtent,
                                        int extent)
{
    if (lines.empty()) return;
    const int old = before[0].current == -1 ? before[0].ideal : before[0].current;
    const double ratio = double(old) / double(savedExtent);
    float h = float(extent * ratio);
    if (h <= 0 || (h >= extent && lines.size() > 1)) h = float(extent / 2);
    lines[0].ideal = int(std::trunc(h + 0.5));
    lines[0].minimum = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        lines[i].ideal = int(std::trunc(extent - h));
        lines[i].minimum = 0;
    }
}

void CKtSplitterWnd::RecalcLayout()
{
    if (!exists()) return;
    const plat::Rect client = clientRect();
    const std::vector<Line> rowsBefore = rowLines();
    const std::vector<Line> colsBefore = columnLines();
    layoutRowsAndColumns();
    CKtChildFrame* frame = OwnFrame();
    if (m_nSplitStyle != kSplitStyleComposite || (frame && !frame->IsAutoScalePage())) {
        placePanes();
    } else {
        const plat::Rect& saved = m_rcSavedClient;
        if (!saved.isEmpty() && saved.width() > 0 && saved.height() > 0 && client.width() > 0 && client.height() > 0) {
            ProportionalIdeals(colsBefore, columnLines(), saved.width(), client.width());
            ProportionalIdeals(rowsBefore, rowLines(), saved.height(), client.height());
            layoutRowsAndColumns();
        }
        placePanes();
        m_rcSavedClient = client;
    }
    drawAllSplitBars(nullptr);
}

void CKtSplitterWnd::OnDrawSplitter(plat::Dc* dc, int type, const plat::Rect& rect)
{
    if (!dc) {
        invalidateRect(rect, true);
        return;
    }
    if (type == kSplitBorder) {
        const plat::Brush back(NamedColour(kSplitBackColourName, kFallbackBack));
        plat::Rect r = rect;
        dc->frameRect(r, back);
        r.deflate(1, 1);
        dc->frameRect(r, back);
        return;
    }
    const plat::Color fill = RoutesToPage() && m_pBarColor ? *m_pBarColor : NamedColour(kSplitBarColourName, kFallbackBar);
    dc->fillSolidRect(rect, fill);
}

void CKtSplitterWnd::TrackRowSize(int y, int row)
{
    m_rcSavedClient = plat::Rect{};  // the next proportional layout keeps the dragged sizes
    m_bDragApplied = true;
    SplitterWindow::trackRowSize(y, row);
}

void CKtSplitterWnd::TrackColumnSize(int x, int col)
{
    m_rcSavedClient = plat::Rect{};
    m_bDragApplied = true;
    SplitterWindow::trackColumnSize(x, col);
}

void CKtSplitterWnd::onSize(std::uint32_t type, int cx, int cy)
{
    if (type == plat::SIZE_MINIMIZED || cx == 0 || cy == 0) return;
    AdjustLayout(0);
}

bool CKtSplitterWnd::MouseIgnored() const
{
    if (m_nSplitStyle == kSplitStyleFixed) return true;
    CKtChildFrame* frame = GetCurrentChildFrame();
    return frame && !frame->CanResizeWindow();
}

void CKtSplitterWnd::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    if (MouseIgnored()) return;
    m_bDragApplied = false;
    SplitterWindow::onLButtonDown(flags, p);  // tracks to the release
    if (!exists() || !m_bDragApplied) return;
    m_bDragApplied = false;
    OnSplitterMoved(plat::Rect{});
    if (m_nSplitStyle == kSplitStyleChildFrame && columnCount() > 1) {
        int current = 0;
        getColumnInfo(1, &current, nullptr);
        if (CPublicData* pd = GetPublicData()) {
            if (current > 0) pd->SetOptions(kOptionSecondColumnOpen, 0);
            else pd->ClearOptions(kOptionSecondColumnOpen, 0);
        }
        invalidate();
    }
}

void CKtSplitterWnd::onLButtonUp(std::uint32_t flags, plat::Point p)
{
    if (MouseIgnored()) return;
    defaultProc();
}

void CKtSplitterWnd::onMouseMove(std::uint32_t flags, plat::Point p)
{
    if (MouseIgnored()) return;
    defaultProc();
}

bool CKtSplitterWnd::onSetCursor(plat::WindowId window, int hitTest, plat::MsgId mouseMsg)
{
    if (MouseIgnored()) return false;
    return SplitterWindow::onSetCursor(window, hitTest, mouseMsg);
}

void CKtSplitterWnd::onRButtonDown(std::uint32_t flags, plat::Point p)
{
    defaultProc();
    if (!RoutesToPage()) return;
    CKtChildFrame* frame = GetCurrentChildFrame();
    plat::Window* focus = frame ? frame->GetFocusView() : nullptr;
    if (!focus) return;
    if (focus == FindFramePage(3) || dynamic_cast<CKtSplitViewBase*>(focus->parent()))
        plat::setCursor(plat::Cursor::standard(plat::IDC_ARROW));
}

bool CKtSplitterWnd::RelayToPage(plat::MsgId msg, std::uint32_t code)
{
    if (!RoutesToPage()) return false;
    CKtChildFrame* frame = GetCurrentChildFrame();
    CViewCutPage* page = frame ? frame->GetActivePage() : nullptr;
    if (!page || !page->exists()) return false;
    frame->ActivateView(page, true);
    page->send(msg, code, kRelayedKeyLParam);
    return true;
}

void CKtSplitterWnd::onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags)
{
    if (RelayToPage(plat::WM_KEYDOWN, vk)) return;
    CKtChildFrame* frame = GetCurrentChildFrame();
    if (vk == plat::VK_ESCAPE) {
        if (frame && frame->exists()) frame->send(plat::WM_KEYDOWN, vk, kRelayedKeyLParam);
        return;
    }
    if (vk == plat::VK_RETURN) {
        SplitterWindow::onKeyDown(vk, repeat, flags);  // ends a keyboard split
        if (!exists()) return;
        // The pointer stays where it is: sending it to the screen's corner helps nobody.
        releaseCapture();
        int row = -1, col = -1;
        for (int r = 0; r < rowCount(); ++r) {
            int cur = 0;
            if (getRowInfo(r, &cur, nullptr) && cur > 0) row = r;
        }
        for (int c = 0; c < columnCount(); ++c) {
            int cur = 0;
            if (getColumnInfo(c, &cur, nullptr) && cur > 0) col = c;
        }
        if (row >= 0 && col >= 0) setActivePane(row, col, nullptr);
        return;
    }
    if (IsNumpadOrExtraKey(vk)) {
        plat::Window* main = frame ? frame->GetMainFrame() : nullptr;
        if (main && main->exists()) main->send(plat::WM_KEYDOWN, vk, 0);
        return;
    }
    SplitterWindow::onKeyDown(vk, repeat, flags);
}

void CKtSplitterWnd::onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    if (RelayToPage(plat::WM_CHAR, ch)) return;
    defaultProc();
}

void CKtSplitterWnd::onKillFocus(plat::WindowId next)
{
    if (m_nSplitStyle == kSplitStyleDefault) invalidate();
    defaultProc();
}

void CKtSplitterWnd::onDestroy()
{
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c) {
            plat::Window* p = pane(r, c);
            if (!p || !p->exists()) continue;
            auto* page = dynamic_cast<CViewCutPage*>(p);
            if (RoutesToPage() && page) page->ReleaseDrawObjects();  // it goes with the splitter
            else p->destroy();
        }
    SplitterWindow::onDestroy();
}

plat::Window* CKtSplitterWnd::FindNeighbourPane(plat::Window* current, PaneDirection direction) const
{
    const int rows = rowCount();
    const int cols = columnCount();
    if (rows <= 0 || cols <= 0) return nullptr;
    std::vector<plat::Window*> order;
    const bool byRows = direction == PaneDirection::Forward || direction == PaneDirection::Backward;
    const bool reverse = direction == PaneDirection::Backward || direction == PaneDirection::Upward;
    const int outer = byRows ? rows : cols;
    const int inner = byRows ? cols : rows;
    for (int i = 0; i < outer; ++i)
        for (int j = 0; j < inner; ++j) {
            const int a = reverse ? outer - 1 - i : i;
            const int b = reverse ? inner - 1 - j : j;
            order.push_back(byRows ? pane(a, b) : pane(b, a));
        }
    for (std::size_t k = 0; k < order.size(); ++k)
        if (order[k] && order[k] == current && k + 1 < order.size()) return order[k + 1];
    return order.front();
}

plat::LParam CKtSplitterWnd::OnPaneNavigation(plat::WParam w, plat::LParam l)
{
    auto* sender = reinterpret_cast<plat::Window*>(w);
    auto* msg = reinterpret_cast<plat::Msg*>(l);
    auto passOn = [&]() -> plat::LParam {
        plat::Window* p = parent();
        return p && p->exists() ? p->send(OstParentMessage(), w, l) : 0;
    };
    if (msg->message != plat::WM_KEYDOWN) return passOn();
    CKtChildFrame* frame = GetCurrentChildFrame();
    plat::Window* focus = frame ? frame->GetFocusView() : nullptr;
    if (!frame || !focus) return 0;
    const bool fromPage = dynamic_cast<CViewCutPage*>(sender) != nullptr;
    const bool shift = ShiftHeld();
    const std::uint32_t key = std::uint32_t(msg->wParam);
    plat::Window* target = nullptr;
    switch (key) {
    case plat::VK_TAB:
        target = FindNeighbourPane(focus, shift ? PaneDirection::Backward : PaneDirection::Forward);
        break;
    case plat::VK_LEFT:
    case plat::VK_RIGHT:
        if (fromPage && !shift) return passOn();
        target = FindNeighbourPane(focus, key == plat::VK_LEFT ? PaneDirection::Backward : PaneDirection::Forward);
        break;
    case plat::VK_UP:
    case plat::VK_DOWN:
        if (fromPage && !shift) return passOn();
        target = FindNeighbourPane(focus, key == plat::VK_UP ? PaneDirection::Upward : PaneDirection::Downward);
        break;
    default:
        return passOn();
    }
    if (!target || target == focus) return 0;
    if (fromPage) {
        if (auto* v = dynamic_cast<CKtView*>(focus)) v->InvalidateObject(nullptr);
        if (auto* v = dynamic_cast<CKtView*>(target)) v->InvalidateObject(nullptr);
        frame->SwitchFocusPage(target, true);
        return 1;
    }
    auto* grid = dynamic_cast<COstGridTableSpe*>(target);
    if (key == plat::VK_UP || key == plat::VK_DOWN) {
        if (!grid || !grid->TakeFocusFrom(focus, int(key))) return 0;
        frame->SetFocusView(target);
        return 1;
    }
    frame->SetFocusView(target);
    if (grid) grid->TakeFocusFrom(focus, int(key));
    return 1;
}

plat::LParam CKtSplitterWnd::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == OstParentMessage()) {
        if (!l || !parent()) return 0;
        return OnPaneNavigation(w, l);
    }
    return SplitterWindow::onMessage(msg, w, l);
}
