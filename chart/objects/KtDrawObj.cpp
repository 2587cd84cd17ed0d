#include "chart/objects/KtDrawObj.h"

#include "common/ValueFormat.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/base/ClassRegistry.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "host/PaneHost.h"

namespace {

plat::ClassRegistration<CKtBase, CKtDrawObj> g_ktDrawObjRegistration("CKtDrawObj");

} // namespace

CKtDrawObj::CKtDrawObj() = default;

CKtDrawObj::CKtDrawObj(const plat::Rect& rect) : CKtBase(rect) {}

CKtDrawObj::~CKtDrawObj() { m_pStock.reset(); }

void CKtDrawObj::Serialize(plat::Archive& ar) { CKtBase::Serialize(ar); }

void CKtDrawObj::Release() { m_pStock.reset(); }

bool CKtDrawObj::SetRect(const plat::Rect* rect, PaneHost* view)
{
    if (!rect)
        return false;
    if (!view) {
        OnRectChanging();
        m_rect = *rect;
        OnRectChanging();
        return true;
    }
    m_rectSaved = m_rect;
    view->InvalidateObject(this);
    m_rect = *rect;
    m_rectSaved = *rect;
    view->InvalidateObject(this);
    return true;
}

void CKtDrawObj::Show(bool show, PaneHost* view, bool recursive)
{
    const std::uint8_t wanted = show ? 1 : 0;
    if (m_cVisible == wanted)
        return;
    if (recursive) {
        for (auto it = m_subObjects.rbegin(); it != m_subObjects.rend(); ++it)
            if (CKtDrawObj* child = dynamic_cast<CKtDrawObj*>(*it))
                child->ShowBase(show, view);
            else if (*it)
                (*it)->CKtBase::Show(show, view, false);
    }
    ShowBase(show, view);
}

bool CKtDrawObj::UpdateStockInfo(const StockUserInfo* record)
{
    if (!m_pStock || !record || !(record->key == m_pStock->key))
        return false;
    m_pStock->CopyFrom(record);
    return true;
}

plat::Point* CKtDrawObj::GetHandlePoint(plat::Point* out, int handle) const
{
    if (!out)
        return out;
    const int midX = m_rect.left + m_rect.width() / 2;
    const int midY = m_rect.top + m_rect.height() / 2;
    switch (handle) {
    case 2: *out = {midX, m_rect.top}; break;
    case 3: *out = {m_rect.right, m_rect.top}; break;
    case 4: *out = {m_rect.right, midY}; break;
    case 5: *out = {m_rect.right, m_rect.bottom}; break;
    case 6: *out = {midX, m_rect.bottom}; break;
    case 7: *out = {m_rect.left, m_rect.bottom}; break;
    case 8: *out = {m_rect.left, midY}; break;
    default: *out = {m_rect.left, m_rect.top}; break;
    }
    return out;
}

int CKtDrawObj::GetHandleCursor(int handle) const
{
    switch (handle) {
    case 1: case 5: return plat::IDC_SIZENWSE;
    case 2: case 6: return plat::IDC_SIZENS;
    case 3: case 7: return plat::IDC_SIZENESW;
    case 4: case 8: return plat::IDC_SIZEWE;
    default: return 0;
    }
}

void CKtDrawObj::DrawTracker(plat::Dc* dc, int state, const plat::Rect* clip)
{
    if (!dc || !Intersects(clip) || !(m_dwStyle & kKtStyleSelected) || (state != 1 && state != 2))
        return;
    for (int handle = 1; handle <= GetHandleCount(); ++handle) {
        plat::Point p;
        GetHandlePoint(&p, handle);
        if (p.x == -1 && p.y == -1)
            continue;
        dc->patBlt(p.x - kTrackerOffset, p.y - kTrackerOffset, kTrackerSquare, kTrackerSquare, plat::DSTINVERT);
    }
}

bool CKtDrawObj::ResizeTo(plat::Point point, PaneHost* view)
{
    const plat::Rect r{m_rect.left, m_rect.top, point.x, point.y};
    return SetRect(&r, view);
}

int CKtDrawObj::HitTest(int x, int y, PaneHost* view, int extra1, int extra2)
{
    for (int handle = 1; handle <= GetHandleCount(); ++handle) {
        plat::Rect r;
        GetHandleRect(&r, handle, view);
        if (r.contains({x, y}))
            return handle;
    }
    return 0;
}

bool CKtDrawObj::Intersects(const plat::Rect* rect) const
{
    if (!rect || (m_dwStyle & kKtStyleNoIntersect) || m_cVisible == 0)
        return false;
    plat::Rect own = m_rect;
    own.normalize();
    if (own.isEmpty())
        return false;
    plat::Rect other = *rect;
    other.normalize();
    return !own.intersected(other).isEmpty();
}

bool CKtDrawObj::MoveHandle(int handle, int x, int y, PaneHost* view)
{
    plat::Rect r = m_rect;
    switch (handle) {
    case 2: r.top = y; break;
    case 3: r.right = x; r.top = y; break;
    case 4: r.right = x; break;
    case 5: r.right = x; r.bottom = y; break;
    case 6: r.bottom = y; break;
    case 7: r.left = x; r.bottom = y; break;
    case 8: r.left = x; break;
    default: r.left = x; r.top = y; break;
    }
    return SetRect(&r, view);
}

void CKtDrawObj::DeleteSelf()
{
    // Objects made through the class registry are handed out on their own; this ends one.
    Release();
    std::unique_ptr<CKtDrawObj> self(this);
}

void CKtDrawObj::SetStockInfo(const StockUserInfo* record)
{
    if (!record)
        return;
    if (!m_pStock)
        m_pStock = std::make_unique<StockUserInfo>();
    m_pStock->CopyFrom(record);
}

void CKtDrawObj::GetHandleRect(plat::Rect* out, int handle, PaneHost* view) const
{
    if (!out)
        return;
    plat::Point p;
    GetHandlePoint(&p, handle);
    if (p.x == -1 && p.y == -1) {
        *out = {};
        return;
    }
    if (view)
        view->LPtoDPPoint(&p);
    plat::Rect r{p.x - kHandleHalf, p.y - kHandleHalf, p.x + kHandleHalf, p.y + kHandleHalf};
    if (view)
        view->DPtoLPRect(&r);
    *out = r;
}

void* CKtDrawObj::GetLinkTarget() const
{
    return m_pLink ? m_pLink : const_cast<CKtDrawObj*>(this);
}

void CKtDrawObj::FormatUIntValue(std::uint32_t value, std::int32_t reference, std::int32_t divisor,
                                 std::int16_t decimals, std::string& out, std::uint16_t flags) const
{
    ::FormatDoubleValue(double(value), reference, divisor, decimals, out, flags);
}

void CKtDrawObj::FormatDoubleValue(double value, std::int32_t reference, std::int32_t divisor, std::int16_t decimals,
                                   std::string& out, std::uint16_t flags) const
{
    ::FormatDoubleValue(value, reference, divisor, decimals, out, flags);
}

void CKtDrawObj::FormatDoubleValueEx(double value, std::int32_t reference, std::int32_t divisor,
                                     std::int16_t decimals, std::string& out, std::uint16_t flags) const
{
    ::FormatDoubleValue(value, reference, divisor, decimals, out, flags);
}

void CKtDrawObj::FormatIntValue(std::int32_t value, std::int32_t reference, std::int32_t divisor,
                                std::int16_t decimals, std::string& out, std::uint16_t flags) const
{
    ::FormatLongValue(value, reference, divisor, decimals, out, flags);
}
