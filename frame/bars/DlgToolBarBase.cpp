#include "frame/bars/DlgToolBarBase.h"

#include "frame/ChildFrames.h"
#include "frame/MainFrameHost.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/PublicData.h"
#include "frame/bars/ButtonXP.h"
#include "frame/KtChildFrame.h"
#include "host/CommandIds.h"
#include "platform/controls/Menu.h"
#include "platform/frame/FrameWindow.h"
#include "platform/frame/MdiFrame.h"
#include "platform/paint/Brush.h"
#include "platform/paint/DcSelect.h"
#include "platform/paint/ImageList.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Pen.h"
#include "platform/ui/App.h"
#include "platform/ui/Input.h"
#include "view/ViewCutPage.h"

#include <algorithm>

namespace {

int g_nLastPageType = -1;

constexpr int kGripImage = 68;
constexpr std::uint32_t kCloseButtonStyle = 0x5000000B;
constexpr int kCloseButtonWidth = 16;
constexpr int kCloseButtonHeight = 15;
constexpr const char* kBarBackColour = "资讯背景颜色";
constexpr const char* kTrackLineColour = "背景";

plat::Color NamedBarColour(const char* name, plat::Color fallback)
{
    ColorProperty* c = GetPublicData()->FindColorEntry(name);
    return c ? c->crColor : fallback;
}

bool IsWidePageType(int type) { return type == 3 || type == 4 || type == 15; }

} // namespace

plat::Color CDlgToolBarBase::GetBarFillColour() { return NamedBarColour(kBarBackColour, plat::rgb(255, 255, 255)); }

plat::Color CDlgToolBarBase::GetBarLineColour() { return NamedBarColour(kTrackLineColour, plat::rgb(0, 0, 0)); }

plat::Font CDlgToolBarBase::GetBarFont() { return plat::Font::defaultGui(); }

plat::Cursor CDlgToolBarBase::CalcSideResizeRect(plat::Rect& rect, int size, int kind) const
{
    if (kind == 2) {
        if (TestStyle(kBarDockLeft))
            rect.right -= 1;
        else if (TestStyle(kBarDockTop))
            rect.bottom -= 1;
        else if (TestStyle(kBarDockRight))
            rect.left += 1;
        else if (TestStyle(kBarDockBottom))
            rect.top += 1;
        return plat::Cursor();
    }
    if (kind == 0) {
        rect = plat::Rect{rect.right - size, rect.bottom - size, rect.right, rect.bottom};
        return plat::Cursor();
    }
    if (kind == 1) return CDlgToolBarBase::CalcResizeRect(rect, size, kind);
    return plat::Cursor();
}

BarMap* GetBarMapOf(plat::Window* frame)
{
    if (BarMap* map = MainFrameBarMap(frame)) return map;
    if (auto* child = dynamic_cast<CKtChildFrame*>(frame)) return &child->GetBarMap();
    return nullptr;
}

CDlgToolBarBase::CDlgToolBarBase() = default;
CDlgToolBarBase::~CDlgToolBarBase() { destroy(); }

int CDlgToolBarBase::GetLastPageType() { return g_nLastPageType; }
void CDlgToolBarBase::ResetLastPageTypeForTests() { g_nLastPageType = -1; }

bool CDlgToolBarBase::Create(plat::Window* parent, std::uint32_t templateId, std::uint32_t style,
                             std::uint32_t id)
{
    auto* frame = dynamic_cast<plat::FrameWindow*>(parent);
    if (!frame) return false;
    m_dwBarStyle &= ~(kBarDockMask | kBarResizable);
    if (style & 0x2800)
        m_dwBarStyle |= kBarDockTop;
    else if (style & 0x8200)
        m_dwBarStyle |= kBarDockBottom;
    else if (style & 0x1400)
        m_dwBarStyle |= kBarDockLeft;
    else if (style & 0x4100)
        m_dwBarStyle |= kBarDockRight;
    m_dwBarStyle |= style & kBarResizable;
    // The frame docks by the alignment bit; the side of the style word decides it.
    const std::uint32_t kept = style & kBarStyleKeep;
    const std::uint32_t dockStyle = (kept & ~plat::CBRS_ALIGN_ANY) | (m_dwBarStyle & kBarDockMask);
    if (!createBar(*frame, templateId, dockStyle, id, m_size)) return false;
    setBarStyle(kept);
    m_sizeApplied = m_size;
    return true;
}

plat::FrameWindow* CDlgToolBarBase::GetParentFrame() const
{
    if (plat::FrameWindow* f = dockFrame()) return f;
    return dynamic_cast<plat::FrameWindow*>(parent());
}

int CDlgToolBarBase::GetExtent() const
{
    if (TestStyle(kBarDockTop | kBarDockBottom)) return m_size.cy;
    if (TestStyle(kBarDockLeft | kBarDockRight)) return m_size.cx;
    return 1;
}

plat::Size CDlgToolBarBase::GetParentClientSize(plat::Window* frame) const
{
    plat::Window* f = frame ? frame : GetParentFrame();
    if (!f || !f->exists()) return plat::Size{0, 0};
    const plat::Rect r = f->clientRect();
    return plat::Size{r.width(), r.height()};
}

bool CDlgToolBarBase::IsBarVisible() const
{
    return exists() && isVisible() && GetExtent() > 1;
}

void CDlgToolBarBase::ShowBar(int mode)
{
    const bool visible = IsBarVisible();
    if (mode == -1)
        OnBarCommand(visible ? kBarCmdCollapse : kBarCmdExpand);
    else if (mode == 0 && visible)
        OnBarCommand(kBarCmdCollapse);
    else if (mode == 5 && !visible)
        OnBarCommand(kBarCmdExpand);
}

void CDlgToolBarBase::ApplySizeChange()
{
    setBarSize(m_size);  // the frame lays its bars out again
    m_sizeApplied = m_size;
    RecalcLayout();
}

bool CDlgToolBarBase::ApplyExtent(int extent)
{
    if (extent == GetExtent()) return false;
    if (TestStyle(kBarDockTop | kBarDockBottom))
        m_size.cy = extent;
    else if (TestStyle(kBarDockLeft | kBarDockRight))
        m_size.cx = extent;
    else
        return false;
    ApplySizeChange();
    return true;
}

void CDlgToolBarBase::OnBarCommand(std::uint32_t id)
{
    if (!exists()) return;
    plat::Window* parentWnd = GetParentFrame();
    if (id >= kBarCmdToggleInfo && id <= kBarCmdHideAll) {
        BarMap* map = GetBarMapOf(parentWnd);
        if (!map) return;
        if (id == kBarCmdHideAll) {
            auto* frame = static_cast<plat::FrameWindow*>(parentWnd);
            for (auto& [type, bar] : *map)
                if (bar && bar->exists()) frame->showControlBar(*bar, false);
            return;
        }
        const auto type = static_cast<std::uint16_t>(kBarTypeInfo + (id - kBarCmdToggleInfo));
        auto it = map->find(type);
        auto* bar = it != map->end() ? dynamic_cast<CDlgToolBarBase*>(it->second) : nullptr;
        if (bar && bar->exists()) {
            bar->ShowBar(-1);
        } else if (id == kBarCmdToggleInfo) {
            if (CKtChildFrame* child = GetCurrentChildFrame())
                child->send(plat::WM_COMMAND, plat::makeWParam(kCmdShowInfoBar, 0), 0);
        }
        return;
    }
    if (id < kBarCmdCollapse || id > kBarCmdDockRight) return;
    plat::FrameWindow* frame = GetParentFrame();
    if (!frame) return;
    const plat::Size parentSize = GetParentClientSize();
    const int parentExtent = TestStyle(kBarDockTop | kBarDockBottom) ? parentSize.cy : parentSize.cx;
    switch (id) {
    case kBarCmdCollapse: ApplyExtent(1); return;
    case kBarCmdExpand: {
        frame->showControlBar(*this, true);
        const plat::Size d = GetDefaultSize();
        ApplyExtent(TestStyle(kBarDockTop | kBarDockBottom) ? d.cy : d.cx);
        return;
    }
    case kBarCmdZoom30: ApplyExtent(parentExtent * 30 / 100); return;
    case kBarCmdZoom30 + 1: ApplyExtent(parentExtent * 50 / 100); return;
    case kBarCmdZoom30 + 2: ApplyExtent(parentExtent * 75 / 100); return;
    case kBarCmdZoom100: ApplyExtent(parentExtent); return;
    default: break;
    }
    // Re-dock at a side.
    static constexpr std::uint32_t kSides[] = {kBarDockTop, kBarDockBottom, kBarDockLeft, kBarDockRight};
    const std::uint32_t side = kSides[id - kBarCmdDockTop];
    frame->showControlBar(*this, true);
    setBarStyle(side);
    m_dwBarStyle = (m_dwBarStyle & ~kBarDockMask) | side;
    const bool horizontal = side == kBarDockTop || side == kBarDockBottom;
    const plat::Size from = TestStyle(kBarKeepSize) ? m_sizeApplied : GetDefaultSize();
    const int extent = horizontal ? from.cy : from.cx;
    frame->dockControlBar(*this, plat::dockSideOfStyle(side));
    ApplyExtent(extent);
}

void CDlgToolBarBase::OnPageTypeChanged(int show, int type, const StockUserInfo*)
{
    std::uint32_t redock = 0;
    if (TestStyle(kBarDockTop))
        redock = kBarCmdDockTop;
    else if (TestStyle(kBarDockLeft))
        redock = kBarCmdDockLeft;
    else if (TestStyle(kBarDockBottom))
        redock = kBarCmdDockBottom;
    else if (TestStyle(kBarDockRight))
        redock = kBarCmdDockRight;
    const int extent = GetExtent();
    const bool changed = type != g_nLastPageType;
    if (changed) {
        if (IsWidePageType(type))
            SetStyle(kBarWidePage);
        else
            ClearStyle(kBarWidePage);
        g_nLastPageType = type;
    }
    if (!redock) return;
    if (show) {
        if (!changed && extent > 1) return;
        if (extent != 1) SetStyle(kBarKeepSize);
        OnBarCommand(redock);
        ClearStyle(kBarKeepSize);
        return;
    }
    if (changed || extent != 1) OnBarCommand(kBarCmdCollapse);
}

plat::Cursor CDlgToolBarBase::CalcResizeRect(plat::Rect& rect, int size, int kind) const
{
    const bool left = TestStyle(kBarDockLeft), top = TestStyle(kBarDockTop);
    const bool right = TestStyle(kBarDockRight), bottom = TestStyle(kBarDockBottom);
    if (kind == 1) {
        if (left) {
            rect.left = rect.right - size;
            return plat::Cursor::standard(plat::IDC_SIZEWE);
        }
        if (top) {
            rect.top = rect.bottom - size;
            return plat::Cursor::standard(plat::IDC_SIZENS);
        }
        if (right) {
            rect.right = rect.left + size;
            return plat::Cursor::standard(plat::IDC_SIZEWE);
        }
        if (bottom) {
            rect.bottom = rect.top + size;
            return plat::Cursor::standard(plat::IDC_SIZENS);
        }
        return plat::Cursor();
    }
    if (kind == 0) {
        if (left || top)
            rect = plat::Rect{rect.right - size, rect.bottom - size, rect.right, rect.bottom};
        else if (right)
            rect = plat::Rect{rect.left, rect.bottom - size, rect.left + size, rect.bottom};
        else if (bottom)
            rect = plat::Rect{rect.right - size, rect.top, rect.right, rect.top + size};
        return plat::Cursor();
    }
    if (kind == 2) {
        if (left) {
            rect.right -= 1;
            rect.bottom -= size;
        } else if (top) {
            rect.bottom -= 1;
            rect.right -= size;
        } else if (right) {
            rect.left += 1;
            rect.bottom -= size;
        } else if (bottom) {
            rect.top += 1;
            rect.right -= size;
        }
    }
    return plat::Cursor();
}

bool CDlgToolBarBase::GetCommandCheck(std::uint32_t id) const
{
    const plat::Size parentSize = GetParentClientSize();
    const int parentExtent = TestStyle(kBarDockTop | kBarDockBottom) ? parentSize.cy : parentSize.cx;
    static constexpr int kPercent[] = {30, 50, 75, 100};
    if (id >= kBarCmdZoom30 && id <= kBarCmdZoom100)
        return GetExtent() == parentExtent * kPercent[id - kBarCmdZoom30] / 100;
    static constexpr std::uint32_t kSides[] = {kBarDockTop, kBarDockBottom, kBarDockLeft, kBarDockRight};
    if (id >= kBarCmdDockTop && id <= kBarCmdDockRight) return TestStyle(kSides[id - kBarCmdDockTop]) != 0;
    if (id >= kBarCmdToggleInfo && id < kBarCmdHideAll) {
        BarMap* map = GetBarMapOf(GetParentFrame());
        if (!map) return false;
        auto it = map->find(static_cast<std::uint16_t>(kBarTypeInfo + (id - kBarCmdToggleInfo)));
        auto* bar = it != map->end() ? dynamic_cast<CDlgToolBarBase*>(it->second) : nullptr;
        return bar && bar->IsBarVisible();
    }
    return false;
}

void CDlgToolBarBase::BuildContextMenu(plat::Menu& menu) const
{
    auto add = [&](std::uint32_t id, const char* text) {
        menu.appendMenu(plat::MF_STRING | (GetCommandCheck(id) ? plat::MF_CHECKED : 0u), id, text);
    };
    if (IsBarVisible())
        add(kBarCmdCollapse, "关闭");
    else
        add(kBarCmdExpand, "打开");
    menu.appendSeparator();
    if (TestStyle(kBarResizable)) {
        add(kBarCmdZoom30, "放大到30%");
        add(kBarCmdZoom30 + 1, "放大到50%");
        add(kBarCmdZoom30 + 2, "放大到75%");
        add(kBarCmdZoom100, "放大到100%");
        menu.appendSeparator();
    }
    add(kBarCmdDockTop, "位于上部");
    add(kBarCmdDockBottom, "位于下部");
    if (ShowsSideDockItems()) {
        add(kBarCmdDockLeft, "位于左边");
        add(kBarCmdDockRight, "位于右边");
    }
}

void CDlgToolBarBase::ShowContextMenu(plat::Point clientPt)
{
    plat::Menu menu;
    BuildContextMenu(menu);
    const plat::Point at = clientToScreen(clientPt);
    menu.trackPopupMenu(plat::TPM_RIGHTBUTTON, at.x, at.y, this);
}

int CDlgToolBarBase::onCreate()
{
    if (CDialogBarBase::onCreate() == -1) return -1;
    if (!HasCloseButton()) return 0;
    m_pCloseButton = std::make_unique<CButtonXP>(0);
    if (!m_pCloseButton->create("X", kCloseButtonStyle, plat::Rect{0, 0, kCloseButtonWidth, kCloseButtonHeight},
                                *this, kBarCmdClose)) {
        m_pCloseButton.reset();
        return -1;
    }
    return 0;
}

void CDlgToolBarBase::onDestroy()
{
    m_pImageList.reset();
    if (m_pCloseButton) {
        m_pCloseButton->destroy();
        m_pCloseButton.reset();
    }
    DestroyChildren();
    CDialogBarBase::onDestroy();
}

void CDlgToolBarBase::onPaint(plat::Dc& dc)
{
    dc.setBkMode(plat::TRANSPARENT);
    DrawContent(dc, clientRect());
    const SharedImageList* shared = GetPublicData()->m_pImageList;
    if (!shared || shared->images.count() <= kGripImage) return;
    plat::Rect grip = clientRect();
    CalcResizeRect(grip, kBarGripSize, 0);
    shared->images.draw(dc, kGripImage, grip.left, grip.top, plat::ILD_TRANSPARENT);
}

bool CDlgToolBarBase::onEraseBkgnd(plat::Dc& dc)
{
    const plat::Rect r = clientRect();
    const plat::Color c = NamedBarColour(kBarBackColour, plat::rgb(255, 255, 255));
    dc.fillSolidRect(r, c);
    if (r.height() > 1) dc.frameRect(r, plat::Brush(c));
    return true;
}

void CDlgToolBarBase::onSize(std::uint32_t, int cx, int cy)
{
    if (cx == 0 && cy == 0) return;
    if (m_pCloseButton && m_pCloseButton->exists())
        m_pCloseButton->moveWindow(plat::Rect{cx - 18, 2, cx - 18 + kCloseButtonWidth, 2 + kCloseButtonHeight});
    RecalcLayout();
}

bool CDlgToolBarBase::onCommand(std::uint32_t id, std::uint32_t, plat::WindowId)
{
    if (id == kBarCmdClose) {
        OnCloseButton();
        return true;
    }
    if (id >= kBarCmdCollapse && id <= kBarCmdHideAll + 1) {
        OnBarCommand(id);
        return true;
    }
    return false;
}

void CDlgToolBarBase::onMouseMove(std::uint32_t flags, plat::Point p)
{
    if (TestStyle(kBarDockMask) && TestStyle(kBarResizable) && dockFrame() && !isFloating()) {
        plat::Rect strip = clientRect();
        const plat::Cursor cursor = CalcResizeRect(strip, kBarSizingStrip, 1);
        if (strip.contains(p)) {
            plat::setCursor(cursor);
            return;
        }
    }
    CDialogBarBase::onMouseMove(flags, p);
}

void CDlgToolBarBase::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    // The bar's menu opens from the grip square, which every bar gives no size.
    plat::Rect grip = clientRect();
    CalcResizeRect(grip, kBarGripSize, 0);
    if (!grip.isEmpty() && grip.contains(p)) {
        ShowContextMenu(p);
        return;
    }
    CDialogBarBase::onLButtonDown(flags, p);
    if (!TestStyle(kBarDockMask) || !TestStyle(kBarResizable) || !GetCurrentChildFrame()) return;
    plat::Rect strip = clientRect();
    CalcResizeRect(strip, kBarSizingStrip, 1);
    if (strip.contains(p)) TrackInnerEdge(p);
}

void CDlgToolBarBase::TrackInnerEdge(plat::Point press)
{
    plat::Rect strip = clientRect();
    const plat::Cursor cursor = CalcResizeRect(strip, kBarSizingStrip, 1);
    const bool horizontal = TestStyle(kBarDockTop | kBarDockBottom) != 0;
    // The line goes on the main window, in its client coordinates.
    plat::Window* main = GetMainFrameWindow();
    if (!main || !main->exists()) main = GetParentFrame();
    const plat::Rect barOnMain = main ? main->screenToClient(windowRect()) : plat::Rect{};
    const plat::Pen pen(plat::PS_SOLID, 1, NamedBarColour(kTrackLineColour, plat::rgb(0, 0, 0)));
    bool lineShown = false;
    plat::Point linePt{0, 0};
    auto invertLine = [&](plat::Point atClient) {
        if (!main) return;
        const plat::Point at = main->screenToClient(clientToScreen(atClient));
        plat::ClientDc cdc(*main);
        plat::Dc& dc = cdc.dc();
        const int oldRop = dc.setRop2(plat::R2_XORPEN);
        plat::PenSelect sel(dc, pen);
        if (horizontal) {
            dc.moveTo(barOnMain.left, at.y);
            dc.lineTo(barOnMain.right, at.y);
        } else {
            dc.moveTo(at.x, barOnMain.top);
            dc.lineTo(at.x, barOnMain.bottom);
        }
        dc.setRop2(oldRop);
    };
    setCapture();
    plat::setCursor(cursor);
    plat::Point offset{0, 0};
    bool moved = false;
    plat::trackInput(*this, [&](plat::Msg& m) {
        switch (m.message) {
        case plat::WM_MOUSEMOVE: {
            plat::setCursor(cursor);
            const plat::Point pt{plat::xFromLParam(m.lParam), plat::yFromLParam(m.lParam)};
            offset = plat::Point{pt.x - press.x, pt.y - press.y};
            moved = true;
            if (lineShown) invertLine(linePt);
            linePt = pt;
            invertLine(linePt);
            lineShown = true;
            return plat::TrackAction::Consume;
        }
        case plat::WM_LBUTTONDOWN: return plat::TrackAction::Consume;
        case plat::WM_LBUTTONUP:
        case plat::WM_RBUTTONUP: return plat::TrackAction::Stop;
        case plat::WM_KEYDOWN:
            if (m.wParam == plat::VK_ESCAPE) return plat::TrackAction::Stop;
            return plat::TrackAction::Dispatch;
        default: return plat::TrackAction::Dispatch;
        }
    });
    if (capture() == id()) releaseCapture();
    if (!moved || !exists()) return;
    if (TestStyle(kBarDockBottom))
        m_size.cy -= offset.y;
    else if (TestStyle(kBarDockTop))
        m_size.cy += offset.y;
    else if (TestStyle(kBarDockLeft))
        m_size.cx += offset.x;
    else if (TestStyle(kBarDockRight))
        m_size.cx -= offset.x;
    if (lineShown) invertLine(linePt);
    m_size.cx = std::max(m_size.cx, 1);
    m_size.cy = std::max(m_size.cy, 1);
    m_sizeApplied = m_size;
    setBarSize(m_size);
    RecalcLayout();
    SaveSizes();
}

bool CDlgToolBarBase::preTranslateMessage(plat::Msg& msg)
{
    if (msg.message == plat::WM_KEYDOWN && (msg.wParam == plat::VK_UP || msg.wParam == plat::VK_DOWN))
        return CDialogBarBase::preTranslateMessage(msg);
    if (msg.message == plat::WM_KEYDOWN || msg.message == plat::WM_CHAR) {
        CKtChildFrame* child = GetCurrentChildFrame();
        CViewCutPage* page = child ? child->GetActivePage() : nullptr;
        if (page && page->exists()) {
            child->ActivateView(page, true);
            page->send(msg.message, msg.wParam, msg.lParam);
            return true;
        }
    }
    return CDialogBarBase::preTranslateMessage(msg);
}

void CDlgToolBarBase::DrawDockEdgeLine(plat::Dc& dc, const plat::Rect& r, plat::Color colour) const
{
    if (TestStyle(kBarDockTop))
        dc.fillSolidRect(plat::Rect{r.left, r.bottom - 1, r.right, r.bottom}, colour);
    else if (TestStyle(kBarDockLeft))
        dc.fillSolidRect(plat::Rect{r.right - 1, r.top, r.right, r.bottom}, colour);
    else if (TestStyle(kBarDockRight))
        dc.fillSolidRect(plat::Rect{r.left, r.top, r.left + 1, r.bottom}, colour);
    else if (TestStyle(kBarDockBottom))
        dc.fillSolidRect(plat::Rect{r.left, r.top, r.right, r.top + 1}, colour);
}
