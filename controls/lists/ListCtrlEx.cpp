// The enhanced list control's message routing to its CListBase part.
#include "controls/lists/ListCtrlEx.h"

#include "platform/controls/ControlMessages.h"
#include "platform/controls/OwnerDraw.h"

#include <cstdlib>

namespace {

constexpr std::uint32_t kSwpNoOwnerZOrder = 0x0200;

} // namespace

CListCtrlEx::CListCtrlEx() : CListBase(this) {}

CListCtrlEx::~CListCtrlEx()
{
    m_pScrollBarEx.reset();
    destroy();
}

bool CListCtrlEx::Create(std::uint32_t style, const plat::Rect& rect, plat::Window& parent, std::uint32_t id)
{
    if (!create(style | plat::LVS_REPORT, rect, parent, id, 0)) return false;
    setHeaderOwnerDraw(true);
    GetHeader().SubclassWindow(*this);
    return true;
}

bool CListCtrlEx::CreateScrollBarEx()
{
    if (!exists() || m_pScrollBarEx) return false;
    auto bar = std::make_unique<CScrollBarEx>();
    if (!bar->Attach(this, CScrollBarEx::kVertical)) return false;
    m_pScrollBarEx = std::move(bar);
    return true;
}

void CListCtrlEx::SetFont(const plat::Font& font)
{
    setFont(font);
    if (!exists()) return;
    const plat::Rect r = rectInParent();
    plat::WindowPos pos;
    pos.hwnd = id();
    pos.cx = r.width();
    pos.cy = r.height();
    pos.flags = plat::SWP_NOMOVE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE | kSwpNoOwnerZOrder;
    send(plat::WM_WINDOWPOSCHANGED, 0, reinterpret_cast<plat::LParam>(&pos));
}

plat::LParam CListCtrlEx::windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    switch (msg) {
    case plat::LVM_SETEXTENDEDLISTVIEWSTYLE: return plat::LParam(SetExtendedStyle(std::uint32_t(w), std::uint32_t(l)));
    case plat::LVM_GETEXTENDEDLISTVIEWSTYLE: return plat::LParam(GetExtendedStyle());
    case plat::LVM_SETBKCOLOR: return SetBkColor(plat::Color(l)) ? 1 : 0;
    case plat::LVM_GETCOLUMNWIDTH: return GetColumnWidth(int(w));
    case plat::LVM_SETCOLUMNWIDTH: return SetColumnWidth(int(w), int(l)) ? 1 : 0;
    case plat::LVM_DELETECOLUMN: return DeleteColumn(int(w)) ? 1 : 0;
    case plat::LVM_DELETEITEM: return DeleteItem(int(w)) ? 1 : 0;
    case plat::LVM_DELETEALLITEMS: return DeleteAllItems() ? 1 : 0;
    case plat::LVM_HITTEST: {
        auto* info = reinterpret_cast<LvHitTestInfo*>(l);
        return info ? HitTest(info) : -1;
    }
    default: return plat::ListView::windowProc(msg, w, l);
    }
}

bool CListCtrlEx::onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result)
{
    if (msg == plat::WM_DRAWITEM && l) {
        const auto& dis = *reinterpret_cast<const plat::DrawItemStruct*>(l);
        if (dis.ctlType == plat::ODT_HEADER) {
            GetHeader().DrawFormattedItem(dis);
        } else if (dis.ctlType == plat::ODT_LISTVIEW) {
            DrawItem(dis);
            if (m_pScrollBarEx) m_pScrollBarEx->UpdatePosition();
        } else {
            return false;
        }
        *result = 1;
        return true;
    }
    if (msg == plat::WM_MEASUREITEM && l) {
        auto& mis = *reinterpret_cast<plat::MeasureItemStruct*>(l);
        if (mis.ctlType != plat::ODT_LISTVIEW) return false;
        const int h = font().logFont().height;
        mis.itemHeight = h < 0 ? 2 * std::abs(h) : h;
        if (mis.itemHeight <= 0) return false;
        *result = 1;
        return true;
    }
    if (msg != plat::WM_NOTIFY || !l) return false;
    auto* header = reinterpret_cast<plat::NotifyHeader*>(l);
    switch (header->code) {
    case plat::LVN_GETDISPINFO:
        *result = 0;
        return OnGetDispInfo(*reinterpret_cast<plat::NmLvDispInfo*>(l));
    case plat::LVN_COLUMNCLICK: return OnColumnClick(*reinterpret_cast<plat::NmListView*>(l));
    case plat::HDN_ITEMCHANGED:
    case plat::HDN_ENDTRACK:
    case plat::HDN_ENDDRAG:
    case plat::HDN_ITEMCLICK:
        if (OnHeaderNotify(*reinterpret_cast<plat::NmHeader*>(l))) {
            *result = 1;
            return true;
        }
        return false;
    case plat::NM_CUSTOMDRAW:
        if (ownerDrawRows()) return false;
        *result = OnCustomDraw(*reinterpret_cast<plat::NmLvCustomDraw*>(l));
        return true;
    case plat::NM_RCLICK: {
        const auto& nm = *reinterpret_cast<const plat::NmListView*>(l);
        // The header's right click: the column menu; the list body's is left alone.
        if (nm.hdr.idFrom != 0 || nm.iItem >= 0) return false;
        OnHeaderContextMenu(nm.ptAction);
        *result = 0;
        return true;
    }
    default: return false;
    }
}

bool CListCtrlEx::onCommand(std::uint32_t id, std::uint32_t, plat::WindowId) { return OnCommand(id); }

void CListCtrlEx::onDestroy()
{
    OnDestroy();
    plat::ListView::onDestroy();
}

void CListCtrlEx::onSetFocus(plat::WindowId previous)
{
    plat::ListView::onSetFocus(previous);
    OnSetFocus();
}

void CListCtrlEx::onKillFocus(plat::WindowId next)
{
    plat::ListView::onKillFocus(next);
    OnKillFocus();
}

void CListCtrlEx::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    if (OnLButtonDown(flags, p)) skipDefaultMouse();
}

void CListCtrlEx::onLButtonUp(std::uint32_t flags, plat::Point p) { OnLButtonUp(flags, p); }

void CListCtrlEx::onLButtonDblClk(std::uint32_t flags, plat::Point p)
{
    if (OnLButtonDblClk(flags, p)) skipDefaultMouse();
}

void CListCtrlEx::onMouseMove(std::uint32_t flags, plat::Point p) { OnMouseMove(flags, p); }
