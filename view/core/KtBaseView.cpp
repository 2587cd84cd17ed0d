#include "host/Messages.h"
#include "view/core/KtBaseView.h"

#include "controls/OstPrintWnd.h"

#include "chart/objects/KtDrawObj.h"
#include "common/BusyCounterGuard.h"
#include "common/settings/PublicData.h"
#include "dialogs/trading/DrawLineForXiaDanTools.h"
#include "host/CommandIds.h"
#include "host/KeyBindings.h"
#include "host/KeyLookup.h"
#include "host/StockProvider.h"
#include "formula/data/DragDataInfo.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Cursor.h"
#include "platform/ui/App.h"
#include "platform/ui/Input.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/frame/SplitterWindow.h"
#include "platform/ui/Window.h"
#include "host/KeyboardSpirit.h"
#include "view/KtSplitViewBase.h"
#include "view/OstCoolTab.h"
#include "view/PageFrame.h"
#include "chart/resources/ViewCursorResources.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

plat::MsgId BaseViewCommDataMsg()
{
    static const plat::MsgId id = plat::registerMessage(kMsgCommData);
    return id;
}

plat::MsgId BaseViewPrintMsg()
{
    static const plat::MsgId id = plat::registerMessage("OST PRINT ONPRINT");
    return id;
}

constexpr std::uint32_t kBaseViewPaneFirst = 0xE900;

plat::Rect BaseViewNormalized(plat::Rect r)
{
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
}

plat::Rect BaseViewIntersect(const plat::Rect& a, const plat::Rect& b)
{
    plat::Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
        std::min(a.bottom, b.bottom)};
    if (r.left >= r.right || r.top >= r.bottom) return {};
    return r;
}

} // namespace

CKtBaseView::CKtBaseView()
{
    m_tools.SetTool(0);
    m_nCurrentIndex = -1;
}

CKtBaseView::~CKtBaseView()
{
    ReleaseDrawObjects();
    m_memBitmap = plat::Bitmap();
}

void CKtBaseView::SetTabCtrl(std::unique_ptr<COstCoolTab> strip) { m_pTabBar = std::move(strip); }

// --- lifetime ---

void CKtBaseView::ReleaseDrawObjects()
{
    // The list does not own its objects: the pane members and the panes themselves do, and
    // they go with the view interface's release below.
    m_selectedObjects.clear();
    m_drawObjects.clear();
    m_pTabBar.reset();
    // A preview still open goes with the view (it clears the pointer itself).
    if (m_pPreviewFrame && m_pPreviewFrame->exists()) m_pPreviewFrame->destroy();
    CKtView::ReleaseDrawObjects();
}

// --- coordinates ---

void CKtBaseView::onPrepareDc(plat::Dc& dc, plat::PrintInfo* info)
{
    plat::ScrollView::onPrepareDc(dc, info);
    dc.setMapMode(plat::MM_ANISOTROPIC);
    dc.setViewportExt(dc.getDeviceCaps(plat::LOGPIXELSX), dc.getDeviceCaps(plat::LOGPIXELSY));
    dc.setWindowExt(kViewLogicalPerInch, kViewLogicalPerInch);
}

// A conversion needs only the mapping: the window's own Dc would size its back buffer first and
// ask a repaint after, and the pages lay out through these many times before their first paint.
template <class F> void CKtBaseView::WithPreparedDc(F&& f)
{
    plat::Dc memory;
    onPrepareDc(memory, nullptr);
    f(memory);
}

void CKtBaseView::LPtoDPPoint(plat::Point* pt)
{
    if (pt) WithPreparedDc([&](plat::Dc& dc) { *pt = dc.lpToDp(*pt); });
}

void CKtBaseView::DPtoLPPoint(plat::Point* pt)
{
    if (pt) WithPreparedDc([&](plat::Dc& dc) { *pt = dc.dpToLp(*pt); });
}

void CKtBaseView::LPtoDPRect(plat::Rect* rc)
{
    if (!rc) return;
    WithPreparedDc([&](plat::Dc& dc) {
        const plat::Point a = dc.lpToDp(plat::Point{rc->left, rc->top});
        const plat::Point b = dc.lpToDp(plat::Point{rc->right, rc->bottom});
        *rc = BaseViewNormalized(plat::Rect{a.x, a.y, b.x, b.y});
    });
}

void CKtBaseView::DPtoLPRect(plat::Rect* rc)
{
    if (!rc) return;
    WithPreparedDc([&](plat::Dc& dc) {
        const plat::Point a = dc.dpToLp(plat::Point{rc->left, rc->top});
        const plat::Point b = dc.dpToLp(plat::Point{rc->right, rc->bottom});
        *rc = plat::Rect{a.x, a.y, b.x, b.y};
    });
}

void CKtBaseView::SetScrollSizes(int cx, int cy, int mode)
{
    if (mode != 1) return;
    setScrollSizes(plat::MM_TEXT, plat::Size{cx, cy});
    m_bScrollSizesSet = true;
}

void CKtBaseView::onInitialUpdate()
{
    const plat::Rect rc = clientRect();
    SetScrollSizes(rc.width(), rc.height(), 1);
}

void CKtBaseView::onSize(std::uint32_t type, int cx, int cy)
{
    plat::ScrollView::onSize(type, cx, cy);
    if (type != plat::SIZE_MINIMIZED && m_bScrollSizesSet) {
        SetScrollSizes(cx, cy, 1);
        RepositionBars(0, 0xFFFF, kBaseViewPaneFirst);
    }
}

void CKtBaseView::onActivateView(bool activate, plat::View* activated, plat::View* deactivated)
{
    if (!exists()) return;
    plat::ScrollView::onActivateView(activate, activated, deactivated);
    if (m_bActive != int(activate)) m_bActive = activate ? 1 : 0;
}

// --- drawing area ---

void CKtBaseView::CalcLayoutRect(plat::Rect* rc)
{
    if (!rc) return;
    if (plat::Window* bar = GetPageData()) {
        const int h = bar->windowRect().height();
        if (TestViewStyle(kViewStylePageBarTop)) rc->top += h;
        else rc->bottom -= h;
    }
    COstCoolTab* strip = GetTabCtrl();
    if (!strip) {
        RemoveViewStyle(kViewStyleTabStrip, false);
        return;
    }
    if (TestViewStyle(kViewStyleTabStrip) &&
        (IsViewKind(kViewKindStockTech) || IsViewKind(kViewKindIndexTech) || IsRightView())) {
        plat::Rect ideal;
        strip->GetIdealRect(&ideal);
        const int h = ideal.height();
        if (TestViewStyle(kViewStyleTabTop)) rc->top += h;
        else rc->bottom -= h;
    }
}

plat::Rect CKtBaseView::GetDeviceDrawRect()
{
    plat::Rect rc = clientRect();
    CalcLayoutRect(&rc);
    if (TestViewStyle(kViewStyleTitleGap)) rc.top += kTitleGapHeight;
    return rc;
}

void CKtBaseView::GetViewRect(plat::Rect* rc)
{
    if (!rc) return;
    *rc = clientRect();
    CalcLayoutRect(rc);
    DPtoLPRect(rc);
}

// --- painting ---

void CKtBaseView::EnsureMemBitmap(const plat::Rect& device)
{
    const int w = device.width();
    const int h = device.height();
    if (!m_memBitmap.isNull() && m_memBitmap.width() >= w && m_memBitmap.height() >= h) return;
    const int bw = std::max(w + kMemBitmapSlack, m_memBitmap.isNull() ? 0 : m_memBitmap.width());
    const int bh = std::max(h + kMemBitmapSlack, m_memBitmap.isNull() ? 0 : m_memBitmap.height());
    m_memBitmap = plat::Bitmap::create(bw, bh);
}

void CKtBaseView::DrawObjects(plat::Dc* dc, const plat::Rect& rc)
{
    CKtDrawObj* figure = GetSubFigure();
    if (figure && (figure == GetPane(ViewPane::TechAnalysis) || figure == Panes().Own(ViewPane::TechAnalysis)))
        figure->ResetZoomRatio();
    const bool printing = dc->isPrinting();
    for (CKtDrawObj* object : m_drawObjects) {
        if (!object) continue;
        if (object->IsReplaying()) {
            object->DrawReplay(dc, 0);
        } else if (object->IsVisible()) {
            object->Draw(dc, &rc);
            if (m_bActive && !printing && IsObjectSelected(object)) object->DrawTracker(dc, 1, &rc);
        }
    }
    for (CKtDrawObj* object : m_drawObjects)
        if (object && !object->IsReplaying() && object->IsVisible()) object->DrawOverlay(dc, 0);
}

void CKtBaseView::onDraw(plat::Dc& dc)
{
    for (const auto& [key, rect] : m_rects.Objects()) dc.excludeClipRect(rect);

    plat::Rect rcView;
    GetViewRect(&rcView);
    plat::Rect rcClip;
    dc.getClipBox(rcClip);
    const plat::Rect rcPaint = BaseViewIntersect(rcView, rcClip);
    if (rcPaint.isEmpty()) {
        // Nothing of the drawing area is touched: the memory picture serves.
        PaintRectFromMemory(rcClip);
        m_rcMemBitmap = rcClip;
        return;
    }

    plat::Rect device = rcView;
    LPtoDPRect(&device);
    m_rcMemBitmap = device;
    EnsureMemBitmap(device);
    if (!m_memBitmap.isNull()) {
        plat::Dc memory;
        memory.selectBitmap(m_memBitmap);
        onPrepareDc(memory, nullptr);
        const int oldMode = memory.setBkMode(plat::TRANSPARENT);
        EraseRect(&memory, plat::Rect{});
        DrawView(&memory);
        DrawObjects(&memory, rcView);
        DrawAfterObjects(&memory, rcView);
        DrawTitle(&memory, rcView);
        memory.setBkMode(oldMode);
        dc.bitBlt(rcClip.left, rcClip.top, rcClip.width(), rcClip.height(), memory, rcClip.left,
            rcClip.top, plat::SRCCOPY);
    }
    for (CKtDrawObj* object : m_drawObjects)
        if (object && object->IsVisible()) object->DrawCrossLayer(&dc, 0);
}

// --- invalidation ---

void CKtBaseView::InvalidateObject(void* object)
{
    if (BusyCounter() > 0 || !exists() || !isVisible()) return;
    auto* target = static_cast<CKtDrawObj*>(object ? object : GetCurrentPane());
    if (!target || !target->IsVisible()) return;
    plat::Rect rc;
    target->GetSavedRect(&rc);
    rc = BaseViewNormalized(rc);
    if (rc.isEmpty()) return;
    if (rc == m_rcLastObject && !m_rcLastInvalid.isEmpty()) {
        invalidateRect(m_rcLastInvalid, false);
        return;
    }
    m_rcLastObject = rc;
    LPtoDPRect(&rc);
    if (m_bActive && IsObjectSelected(target)) {
        rc.left -= 4;
        rc.top -= 5;
        rc.right += 5;
        rc.bottom += 4;
    }
    rc = plat::Rect{rc.left - 4, rc.top - 4, rc.right + 4, rc.bottom + 4};
    m_rcLastInvalid = BaseViewIntersect(rc, GetDeviceDrawRect());
    if (!m_rcLastInvalid.isEmpty()) invalidateRect(m_rcLastInvalid, false);
}

// --- selection ---

bool CKtBaseView::IsObjectSelected(CKtDrawObj* object)
{
    return object &&
        std::find(m_selectedObjects.begin(), m_selectedObjects.end(), object) != m_selectedObjects.end();
}

void CKtBaseView::SelectObject(CKtDrawObj* object, bool add)
{
    if (!add) {
        for (CKtDrawObj* old : std::vector<CKtDrawObj*>(m_selectedObjects)) InvalidateObject(old);
        m_selectedObjects.clear();
    }
    if (!object || IsObjectSelected(object)) return;
    m_selectedObjects.push_back(object);
    InvalidateObject(object);
}

void CKtBaseView::SelectObjectsInRect(plat::Rect rect, bool add)
{
    if (!add) SelectObject(nullptr, false);
    DPtoLPRect(&rect);
    rect = BaseViewNormalized(rect);
    for (CKtDrawObj* object : m_drawObjects)
        if (object && object->IsVisible() && object->Intersects(&rect)) SelectObject(object, true);
}

void CKtBaseView::DeselectObject(CKtDrawObj* object)
{
    auto it = std::find(m_selectedObjects.begin(), m_selectedObjects.end(), object);
    if (it == m_selectedObjects.end()) return;
    InvalidateObject(object);
    m_selectedObjects.erase(it);
}

// --- messages ---

plat::LParam CKtBaseView::OnCommData(plat::WParam, plat::LParam l)
{
    const auto* record = reinterpret_cast<const CommEventRecord*>(l);
    for (CKtDrawObj* object : std::vector<CKtDrawObj*>(m_drawObjects))
        if (object) object->OnReceiveData(record, this);
    return 0;
}

void* CKtBaseView::PrepareObjectMenu(plat::Menu* menu)
{
    CKtDrawObj* pane = GetCurrentPane();
    return pane ? pane->OnPrepareMenu(menu) : nullptr;
}

plat::LParam CKtBaseView::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == BaseViewCommDataMsg()) return OnCommData(w, l);
    if (msg == BaseViewPrintMsg()) return OnPrintMessage(w, l);
    return plat::ScrollView::onMessage(msg, w, l);
}

bool CKtBaseView::IsEmbeddedView()
{
    if (TestViewStyle(kViewStyleSpecialEx) || TestState(kViewStyleSpecial)) return true;
    if (dynamic_cast<CKtSplitViewBase*>(static_cast<plat::Window*>(this))) return true;
    plat::Window* p = parent();
    if (dynamic_cast<CKtSplitViewBase*>(p)) return true;
    if (p && p->parent() && !dynamic_cast<CKtBaseView*>(p->parent())) return false;
    return dynamic_cast<plat::SplitterWindow*>(p) != nullptr;
}

// --- selection, mouse, keys and drawing tools ---

namespace {

constexpr int kBaseViewHitWhole = -32000;          // the object takes the whole drag itself
constexpr int kBaseViewStyleWholeDrag = 0x100000;
constexpr int kBaseViewStyleDragging = 0x200000;
constexpr int kBaseViewStyleNoDrag = 0x10000000;
constexpr int kFigurePanCursor = 0x8000;
constexpr int kFigurePanning = 0x10000;
constexpr std::uint32_t kObjectStyleHandles = 1;
constexpr std::uint32_t kObjectStyleMovable = 2;
constexpr std::uint32_t kOptionToolChosen = 0x200;
constexpr plat::LParam kBaseViewRelayedKey = 0xFFFF0000;
constexpr const char* kNoDrawWhilePanning = "在平移状态下不能画线!";
constexpr const char* kAskDeleteAllDrawings = "是否删除该合约所有画线?";

void BaseViewSetCursor(std::uint32_t id)
{
    RegisterViewCursorResources();
    if (auto c = plat::resources::cursor(id)) plat::setCursor(*c);
}

void BaseViewArrow() { plat::setCursor(plat::Cursor::standard(plat::IDC_ARROW)); }

} // namespace

CKtDrawObj* CKtBaseView::ObjectAt(plat::Point p) const
{
    const plat::Rect probe{p.x, p.y, p.x + 1, p.y + 1};
    for (auto it = m_drawObjects.rbegin(); it != m_drawObjects.rend(); ++it)
        if (*it && (*it)->Intersects(&probe) && (*it)->IsVisible()) return *it;
    return nullptr;
}

void CKtBaseView::DrawBand(const plat::Point& a, const plat::Point& b)
{
    if (!exists()) return;
    plat::ClientDc dc(*this);
    dc->drawFocusRect(BaseViewNormalized(plat::Rect{a.x, a.y, b.x, b.y}));
}

void CKtBaseView::OnLButtonDown(std::uint32_t flags, int x, int y)
{
    Tools().SetLastMouseMessage(plat::WM_LBUTTONDOWN);
    if (!m_bActive) return;
    plat::Point p{x, y};
    DPtoLPPoint(&p);
    if (TestFigureStyle(kFigurePanCursor)) BaseViewSetCursor(kIdcViewPan);
    else setCapture();
    m_nDownFlags = flags;
    m_ptDown = m_ptLast = plat::Point{x, y};
    m_ptDragLog = p;
    m_nDragState = 0;
    CKtDrawObj* hit = ObjectAt(p);
    const bool shift = (flags & plat::MK_SHIFT) != 0;
    if (m_selectedObjects.size() == 1 && m_selectedObjects.front() == hit) {
        m_nHitCode = hit->HitTest(p.x, p.y, this, 1, int(flags));
        if (m_nHitCode != 0) m_nDragState = 3;
        if (m_nHitCode == kBaseViewHitWhole) {
            if (TestViewStyle(kBaseViewStyleWholeDrag)) RemoveViewStyle(kBaseViewStyleWholeDrag, false);
            else AddViewStyle(kBaseViewStyleWholeDrag, false);
        }
    }
    if (m_nDragState == 0 && GetCurrentTool() != kToolLast && hit && hit->IsVisible()) {
        m_nDragState = 2;
        if (!IsObjectSelected(hit)) SelectObject(hit, shift);
        m_nHitCode = hit->HitTest(p.x, p.y, this, 1, int(flags));
        if (m_nHitCode != 0) m_nDragState = 3;
    }
    if (m_nDragState == 0 && GetCurrentTool() == 0) {
        if (!shift) SelectObject(nullptr, false);
        m_nDragState = 1;
        DrawBand(m_ptDown, m_ptDown);
    }
    if (GetCurrentTool() == 0 && (flags & plat::MK_CONTROL) && Tools().Mode() == 3 &&
        m_selectedObjects.size() == 1 && m_selectedObjects.front() == hit && hit->IsThisKind())
        hit->OnToolCursor(0, 1, 0);
}

void CKtBaseView::OnLButtonUp(std::uint32_t flags, int x, int y)
{
    Tools().SetLastMouseMessage(plat::WM_LBUTTONUP);
    if (!m_bActive) return;
    if (TestFigureStyle(kFigurePanCursor)) {
        BaseViewSetCursor(kIdcViewPan);
        return;
    }
    if (GetCurrentTool() != 0) return;
    if (capture() == id() && m_nDragState == 1) {
        DrawBand(m_ptDown, m_ptLast);
        SelectObjectsInRect(BaseViewNormalized(plat::Rect{m_ptDown.x, m_ptDown.y, m_ptLast.x, m_ptLast.y}), true);
    }
    SetCurrentTool(0);
    if (capture() == id()) releaseCapture();
    if (m_nHitCode == kBaseViewHitWhole) {
        plat::Point p{x, y};
        DPtoLPPoint(&p);
        for (CKtDrawObj* object : std::vector<CKtDrawObj*>(m_selectedObjects))
            if (object->GetStyle() & kObjectStyleHandles) object->MoveHandle(kBaseViewHitWhole, p.x, p.y, this);
        if (Tools().Mode() == 3) SetToolMode(1);
        plat::clipCursor(nullptr);
        RemoveViewStyle(kBaseViewStyleDragging, false);
        if (!m_selectedObjects.empty()) InvalidateObject(m_selectedObjects.front());
    }
}

void CKtBaseView::SetHandleCursor(int cursor)
{
    if (cursor == plat::IDC_SIZENWSE) {
        BaseViewSetCursor(kIdcViewAnchor);
        SetToolMode(0);
    } else if (cursor == plat::IDC_SIZEALL) {
        if (Tools().Mode() == 3) {
            BaseViewSetCursor(kIdcViewClosedHand);
        } else {
            BaseViewSetCursor(kIdcViewOpenHand);
            SetToolMode(1);
        }
    } else {
        plat::setCursor(plat::Cursor::standard(cursor));
        SetToolMode(2);
    }
}

void CKtBaseView::OnMouseMove(std::uint32_t flags, int x, int y)
{
    if (m_ptLastMove == plat::Point{x, y}) return;
    m_ptLastMove = plat::Point{x, y};
    Tools().SetLastMouseMessage(plat::WM_MOUSEMOVE);
    if (!m_bActive) {
        BaseViewArrow();
        return;
    }
    const plat::Rect client = clientRect();
    if (x < client.left || y < client.top || x >= client.right || y >= client.bottom) return;
    plat::Point p{x, y};
    DPtoLPPoint(&p);
    const bool shift = (flags & plat::MK_SHIFT) != 0;
    if (m_selectedObjects.empty()) {
        if (CKtDrawObj* hit = ObjectAt(p)) {
            SelectObject(hit, shift);
            m_nHitCode = hit->HitTest(p.x, p.y, this, 0, int(flags));
            if (m_nHitCode != 0) m_nDragState = 3;
            return;
        }
    }
    auto singleHit = [&]() {
        return m_selectedObjects.size() == 1 ? m_selectedObjects.front()->HitTest(p.x, p.y, this, 0, int(flags)) : 0;
    };
    if (TestFigureStyle(kFigurePanCursor)) {
        BaseViewSetCursor(kIdcViewPan);
        if (singleHit() != 0) return;
        if (m_nHitCode != 0)
            for (CKtDrawObj* object : std::vector<CKtDrawObj*>(m_selectedObjects))
                if (object->GetStyle() & kObjectStyleHandles) object->MoveHandle(m_nHitCode, p.x, p.y, this);
        return;
    }
    if (TestViewStyle(kBaseViewStyleNoDrag)) return;
    CKtDrawObj* mainPane = GetCurrentPane();
    if ((IsViewKind(kViewKindStockTech) || IsViewKind(kViewKindIndexTech)) &&
        !(mainPane && mainPane->GetDrawingFlag())) {
        if (capture() != id()) {
            const int h = singleHit();
            if (h > 0) {
                SetHandleCursor(m_selectedObjects.front()->GetHandleCursor(h));
            } else {
                m_ptLast = plat::Point{x, y};
                SetToolMode(2);
            }
            return;
        }
    } else {
        if (singleHit() != 0) return;
        if (!(flags & plat::MK_LBUTTON) && GetCurrentTool() == 0) BaseViewArrow();
        if (capture() != id()) return;
    }
    if (m_nDragState == 1) {
        DrawBand(m_ptDown, m_ptLast);
        DrawBand(m_ptDown, plat::Point{x, y});
        m_ptLast = plat::Point{x, y};
        if (GetCurrentTool() == 0) BaseViewArrow();
        return;
    }
    const plat::Point d{p.x - m_ptDragLog.x, p.y - m_ptDragLog.y};
    for (CKtDrawObj* object : std::vector<CKtDrawObj*>(m_selectedObjects)) {
        if (m_nDragState == 2) {
            plat::Rect rc;
            object->GetRectImpl(&rc);
            rc = plat::Rect{rc.left + d.x, rc.top + d.y, rc.right + d.x, rc.bottom + d.y};
            const bool dataBox = std::string(object->GetRuntimeClass()) == "CDrawBox";
            if (dataBox && rc.width() > 0 && rc.height() > 0) continue;
            if (object->GetStyle() & kObjectStyleMovable) object->SetRect(&rc, this);
        } else if (m_nHitCode != 0 && GetCurrentTool() != 1 && (object->GetStyle() & kObjectStyleHandles)) {
            object->MoveHandle(m_nHitCode, p.x, p.y, this);
        }
    }
    if (m_nDragState != 2 && m_nHitCode != 0 && GetCurrentTool() != 1 && mainPane)
        mainPane->TrackPointTip(plat::Point{x, y});
    m_ptDragLog = p;
    m_ptLast = plat::Point{x, y};
    if (m_nDragState == 3 && !m_selectedObjects.empty() && GetCurrentTool() != 1 && Tools().Mode() != 2)
        SetHandleCursor(m_selectedObjects.front()->GetHandleCursor(m_nHitCode));
    else if (GetCurrentTool() == 0)
        BaseViewArrow();
}

void CKtBaseView::OnLButtonDblClk(std::uint32_t flags, int x, int y)
{
    m_ptLastMove.x = -1;
    if (!m_bActive || m_selectedObjects.size() != 1) return;
    plat::Point p{x, y};
    DPtoLPPoint(&p);
    CKtDrawObj* object = m_selectedObjects.front();
    m_nHitCode = object->HitTest(p.x, p.y, this, 1, int(flags));
    object->ApplyProperty(m_nHitCode, 0);
}

bool CKtBaseView::SetViewCursor(int, int, int)
{
    const int tool = GetCurrentTool();
    if (tool == 2 || tool == 3 || tool == 5) return true;
    if (tool == 4) {
        BaseViewSetCursor(kIdcViewZoomIn);
        m_bClickArmed = 0;
        return true;
    }
    if ((tool >= kDrawToolSpeedResistance && tool <= kDrawToolHalfArc) || (tool >= kToolUp && tool <= kDrawToolTriangle)) {
        BaseViewSetCursor(kIdcViewPen);
        return true;
    }
    if (tool == kDrawToolText) {
        BaseViewSetCursor(kIdcViewText);
        return true;
    }
    return false;
}

// --- keys ---

int CKtBaseView::PassKeyToObjects(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    for (CKtDrawObj* object : std::vector<CKtDrawObj*>(m_selectedObjects))
        if (object->IsVisible())
            if (int r = object->OnToolKey(ch, repeat, flags, this)) return r;
    for (CKtDrawObj* object : std::vector<CKtDrawObj*>(m_drawObjects))
        if (object && object->IsVisible())
            if (int r = object->OnToolKey(ch, repeat, flags, this)) return r;
    return 0;
}

plat::Window* CKtBaseView::KeyTarget()
{
    PageFrame* frame = CurrentPageFrame();
    plat::Window* window = frame ? frame->AsWindow() : nullptr;
    return window && window->exists() ? window : nullptr;
}

int CKtBaseView::OnKeyDown(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    // The index-lead keys are left to the frame's typed lookup, as the chart pages bind them.
    if (IsLeftToFrame(KeyCommandFor(KeyContext::KLine, ch))) return 0;
    if (OnKeyDownDefault(ch, repeat, flags)) return 1;
    // Keys typed while another window (an edit of a bar, say) has the focus go to the lookup.
    plat::Window* focus = plat::Window::fromId(plat::Window::focus());
    if (focus && focus != this && focus->parent() && focus->parent()->parent() &&
        focus->parent()->parent() != this) {
        plat::Msg msg;
        msg.message = plat::WM_CHAR;
        msg.wParam = ch;
        PageFrame* current = CurrentPageFrame();
        ForwardKeyToKeyboardSpirit(current ? current->AsWindow() : nullptr, msg);
    }
    return 0;
}

bool CKtBaseView::OnKeyDownDefault(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    if (PassKeyToObjects(ch, repeat, flags)) return false;
    auto* frame = dynamic_cast<PageFrame*>(KeyTarget());
    if (!frame) return false;
    if (auto* page = dynamic_cast<CKtBaseView*>(frame->GetActivePage()); page && page->exists() && page != this) {
        page->activateInFrame();
        page->setFocus();
        if (ch == plat::VK_RETURN) GetLastDragData().Clear();
    }
    return true;
}

void CKtBaseView::onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    plat::Window* target = KeyTarget();
    if (ch >= 0x60 && ch <= 0x87) {
        if (target) target->send(plat::WM_CHAR, ch, kBaseViewRelayedKey);
        return;
    }
    const bool dropped = ch == '\r' || ch == '+' || ch == '\t';
    const bool relayed = !dropped && (!PassKeyToObjects(ch, repeat, flags) || ch == '.') && target;
    if (relayed) {
        target->send(plat::WM_CHAR, ch, kBaseViewRelayedKey);
        return;
    }
    // The frame's swallow flag stands for this key's character (a chart text opened its box on
    // the key): kept here, it would eat the first character of the next code typed instead.
    SetSwallowNextChar(0);
}

void CKtBaseView::onSysKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags)
{
    // The company file's key arrives as a system key; the frame takes it as a plain key.
    if (KeyCommandFor(KeyContext::KLine, vk) != KeyCommand::StockInfo) {
        plat::ScrollView::onSysKeyDown(vk, repeat, flags);
        return;
    }
    if (PassKeyToObjects(vk, repeat, flags)) return;
    if (plat::Window* target = KeyTarget()) target->send(plat::WM_KEYDOWN, vk, kBaseViewRelayedKey);
}

// --- drawing tools ---

void CKtBaseView::SwallowNextInput()
{
    plat::watchInput(*this, [](plat::Msg& m) {
        switch (m.message) {
        case plat::WM_KEYDOWN:
        case plat::WM_MOUSEMOVE:
        case plat::WM_LBUTTONDOWN:
        case plat::WM_LBUTTONUP:
        case plat::WM_RBUTTONUP: return plat::TrackAction::Stop;
        default: return plat::TrackAction::Dispatch;
        }
    });
}

bool CKtBaseView::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (OnDrawToolCommand(id)) return true;
    if (id == kCmdFilePrint) {
        OnFilePrint();
        return true;
    }
    if (id == kCmdFilePrintPreview) {
        OnFilePrintPreview();
        return true;
    }
    return plat::ScrollView::onCommand(id, code, from);
}

bool CKtBaseView::hasCommandHandler(std::uint32_t id)
{
    // Known as handled (so a drawn line's 属性, 删除, 全部删除 are not greyed) but taken in
    // onCommand, where a derived page still sees them first.
    return (id >= kCmdDrawToolFirst && id <= kCmdDrawToolLast) || plat::ScrollView::hasCommandHandler(id);
}

bool CKtBaseView::OnDrawToolCommand(std::uint32_t id)
{
    if (id < kCmdDrawToolFirst || id > kCmdDrawToolLast) return false;
    if (id <= std::uint32_t(kToolLast)) {
        if (TestFigureStyle(kFigurePanning)) {
            plat::messageBox(this, kNoDrawWhilePanning, {}, plat::MB_OK);
            return true;
        }
        if (CPublicData* pd = GetPublicData())
            if (!pd->HasOptions(kOptionToolChosen, 0)) pd->SetOptions(kOptionToolChosen, 0);
        if (CKtDrawObj* pane = GetCurrentPane(); pane && pane->GetDrawingFlag() == 0) pane->SetDrawingFlag(1);
        SetCurrentTool(int(id));
        SwallowNextInput();
        return true;
    }
    switch (id) {
    case kDispatchDrawingList: Drawings().ShowList(); break;
    case kDrawToolProperties: Drawings().Refresh(); break;
    case kDrawToolCopy:
        Drawings().Copy();
        SetCurrentTool(kDrawToolCopy);
        SetToolMode(2);
        break;
    case kCmdDrawToolDeleteAll:
        if (plat::messageBox(this, kAskDeleteAllDrawings, {}, plat::MB_YESNO | plat::MB_ICONWARNING) == plat::IDYES)
        {
            Drawings().DeleteAll();
            SaveDrawings(false);
        }
        break;
    case kDrawToolDelete:
        Drawings().Delete();
        SaveDrawings(false);
        break;
    default: OnDrawingFileCommand(id); break;
    }
    return true;
}

// --- bars, pop-ups and focus ---

int* StaticIntRef(int v)
{
    static int value = 0;
    value = v;
    return &value;
}

void CKtBaseView::RepositionChildren(int* y, plat::Rect* rc)
{
    plat::Window* bar = GetPageData();
    if (!bar || !y || !rc) return;
    const int h = bar->windowRect().height();
    if (TestViewStyle(kViewStylePageBarTop)) {
        if (*y == -1) *y = 0;
        bar->moveWindow(plat::Rect{rc->left, *y, rc->right, *y + h});
        *y += h;
    } else {
        bar->moveWindow(plat::Rect{rc->left, rc->bottom - h, rc->right, rc->bottom});
        *y = rc->bottom - h;
    }
}

void CKtBaseView::LayoutTopBar()
{
    int y = -1;
    plat::Rect client = clientRect();
    RepositionChildren(&y, &client);
    COstCoolTab* strip = GetTabCtrl();
    if (!strip) {
        RemoveViewStyle(kViewStyleTabStrip, false);
        return;
    }
    if (!TestViewStyle(kViewStyleTabStrip) || !strip->exists()) return;
    if (strip->GetItemCount() <= 1 && strip->GetFixedItemCount() + strip->GetRightItemCount() == 0) {
        strip->enable(false);
        strip->show(plat::SW_HIDE);
        return;
    }
    strip->enable(true);
    strip->show(plat::SW_SHOWNA);
    plat::Rect ideal;
    strip->GetIdealRect(&ideal);
    const int h = ideal.height();
    if (TestViewStyle(kViewStyleTabTop)) {
        if (y == -1) y = 0;
        strip->moveWindow(plat::Rect{0, y, client.width(), y + h});
    } else {
        const int bottom = y == -1 ? client.bottom : y;
        plat::Window* companion = strip->HasCompanion() ? strip->GetCompanion() : nullptr;
        if (companion) {
            // The companion takes the upper half of the strip's height.
            const int half = h / 2;
            companion->moveWindow(plat::Rect{0, bottom - h, client.width(), bottom - h + half});
            strip->moveWindow(plat::Rect{0, bottom - h + half, client.width(), bottom});
        } else {
            strip->moveWindow(plat::Rect{0, bottom - h, client.width(), bottom});
        }
    }
}

void CKtBaseView::FocusMainWindow()
{
    if (plat::Window* w = GetTopLevelMainWindow()) w->setFocus();
}
