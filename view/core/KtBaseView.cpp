#include "view/core/KtBaseView.h"

#include "chart/objects/KtDrawObj.h"
#include "common/BusyCounterGuard.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/frame/SplitterWindow.h"
#include "platform/ui/Window.h"
#include "view/KtSplitViewBase.h"
#include "view/OstCoolTab.h"

#include <algorithm>

namespace {

plat::MsgId BaseViewCommDataMsg()
{
    static const plat::MsgId id = plat::registerMessage("OST Comm Data");
    return id;
}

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
    m_nCurrentTool = 0;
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

template <class F> void CKtBaseView::WithPreparedDc(F&& f)
{
    if (exists()) {
        plat::ClientDc client(*this);
        onPrepareDc(client.dc(), nullptr);
        f(client.dc());
        return;
    }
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
    if (type != plat::SIZE_MINIMIZED && m_bScrollSizesSet) SetScrollSizes(cx, cy, 1);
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
        const int h = strip->GetStripRect().height();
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
    if (figure && (figure == GetPane(ViewPane::TechAnalysis) || figure == GetOwnPane(ViewPane::TechAnalysis)))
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
    if (m_pObjectRects)
        for (const auto& [key, rect] : *m_pObjectRects) dc.excludeClipRect(rect);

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
        OnViewHook184(&memory);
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
    return plat::ScrollView::onMessage(msg, w, l);
}

bool CKtBaseView::IsInSplitView() { return dynamic_cast<CKtSplitViewBase*>(parent()) != nullptr; }

bool CKtBaseView::IsEmbeddedView()
{
    if (TestViewStyle(kViewStyleSpecialEx) || TestState(kViewStyleSpecial)) return true;
    if (dynamic_cast<CKtSplitViewBase*>(static_cast<plat::Window*>(this))) return true;
    plat::Window* p = parent();
    if (dynamic_cast<CKtSplitViewBase*>(p)) return true;
    if (p && p->parent() && !dynamic_cast<CKtBaseView*>(p->parent())) return false;
    return dynamic_cast<plat::SplitterWindow*>(p) != nullptr;
}
