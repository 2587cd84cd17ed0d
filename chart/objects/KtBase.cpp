#include "chart/objects/KtBase.h"

#include "chart/objects/KtRequest.h"
#include "common/BitmapExport.h"
#include "common/FolderBuilder.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/base/Archive.h"
#include "platform/base/ClassRegistry.h"
#include "platform/controls/MessageBox.h"
#include "platform/paint/Dc.h"
#include "platform/ui/App.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

namespace {

// Ids handed out so far; the first object gets 1.
std::uint32_t g_ktObjectIdCounter = 0;

constexpr int kDragMarginX = 10;
constexpr int kDragMarginY = 15;
constexpr int kExportBitmap = 2;
constexpr const char* kExportFailedText = "保存失败";
constexpr const char* kExportPictureOnlyText = "对不起，此页面仅支持图形方式的导出！";

plat::ClassRegistration<CKtBase, CKtBase> g_ktBaseRegistration("CKtBase");

} // namespace

plat::HandleTable& ChartObjectHandles()
{
    static plat::HandleTable table;
    return table;
}

int GetVolumeUnitFlag() { return 1; }

CKtBase::CKtBase()
{
    m_nObjectId = static_cast<std::int32_t>(++g_ktObjectIdCounter);
    m_hHandle = ChartObjectHandles().add(this);
}

CKtBase::CKtBase(const plat::Rect& rect) : CKtBase()
{
    m_rect = rect;
}

CKtBase::~CKtBase()
{
    ChartObjectHandles().release(m_hHandle);
}

std::uint32_t CKtBase::GetIdCounter() { return g_ktObjectIdCounter; }

bool CKtBase::SetFixedId(std::uint32_t id, std::uint8_t dragAxis)
{
    if (id <= g_ktObjectIdCounter)
        return false;
    m_nObjectId = static_cast<std::int32_t>(id);
    m_cDragAxis = dragAxis;
    return true;
}

CKtBase* CKtBase::GetSubObject(std::uint16_t index) const
{
    if ((index & 0x8000) || index >= m_subObjects.size())
        return nullptr;
    return m_subObjects[index];
}

CKtBase* CKtBase::FindChildById(std::int32_t id) const
{
    for (CKtBase* child : m_subObjects)
        if (child && child->m_nObjectId == id)
            return child;
    return nullptr;
}

bool CKtBase::IsAboveMinSize() const
{
    return m_rect.width() > static_cast<std::int64_t>(m_nMinWidth) &&
           m_rect.height() > static_cast<std::int64_t>(m_nMinHeight);
}

DrawObjectHead CKtBase::RecordHead() const
{
    return {m_nObjectId, m_rect, m_rectSaved, m_nMinWidth, m_nMinHeight, m_dwStyle, m_cVisible};
}

void CKtBase::Serialize(plat::Archive& ar)
{
    if (ar.isStoring()) {
        StoreDrawObjectHead(ar, RecordHead());
        return;
    }
    // Read whole before taking anything, so a short record leaves the object as it was.
    std::int32_t id = 0;
    plat::Rect rects[2];
    std::uint32_t minWidth = 0, minHeight = 0, style = 0;
    std::uint8_t visible = 0;
    bool ok = ar.readI32(id);
    for (plat::Rect& r : rects)
        ok = ok && ar.readI32(r.left) && ar.readI32(r.top) && ar.readI32(r.right) && ar.readI32(r.bottom);
    ok = ok && ar.readU32(minWidth) && ar.readU32(minHeight) && ar.readU32(style) && ar.readU8(visible);
    if (!ok)
        return;
    m_nObjectId = id;
    m_rect = rects[0];
    m_rectSaved = rects[1];
    m_nMinWidth = minWidth;
    m_nMinHeight = minHeight;
    m_dwStyle = style;
    m_cVisible = visible;
}

void CKtBase::MoveTo(plat::Rect rect)
{
    if (m_pView)
        SetRect(&rect, m_pView);
}

plat::Rect* CKtBase::GetRect(plat::Rect* out)
{
    if (out)
        GetRectImpl(out);
    return out;
}

void CKtBase::ShowBase(bool show, PaneHost* view)
{
    const std::uint8_t wanted = show ? 1 : 0;
    if (m_cVisible == wanted)
        return;
    m_cVisible = wanted;
    if (!view)
        view = m_pView;
    if (IsDrawable() && view) {
        m_rectSaved = m_rect;
        view->InvalidateObject(this);
    }
}

void CKtBase::Show(bool show, PaneHost* view, bool recursive) { ShowBase(show, view); }

bool CKtBase::IsVisible() const
{
    if (m_dwStyle & kKtStyleHidden)
        return false;
    return m_cVisible != 0;
}

void CKtBase::GetRectImpl(plat::Rect* out) const
{
    if (out)
        *out = m_rect;
}

void CKtBase::GetRequiredRect(plat::Rect* out) const
{
    if (out)
        *out = m_rect;
}

void CKtBase::GetSavedRect(plat::Rect* out) const
{
    if (out)
        *out = m_rectSaved;
}

void CKtBase::SetMinSize(std::uint32_t width, std::uint32_t height)
{
    m_nMinWidth = width;
    m_nMinHeight = height;
}

bool CKtBase::GetDragRect(plat::Rect* out, int x, int y)
{
    plat::Window* window = m_pView ? m_pView->GetViewWnd() : nullptr;
    if (!out || !window)
        return false;
    plat::Rect r = window->windowRect();
    r.left += kDragMarginX;
    r.right -= kDragMarginX;
    r.top += kDragMarginY;
    r.bottom -= kDragMarginY;
    *out = r;
    return true;
}

bool CKtBase::IsEnabled() const { return IsVisible() && (m_cAttr & kKtAttrMouse); }

int CKtBase::InvalidateRect(plat::Rect rect)
{
    if (!m_pView)
        return 0;
    const plat::Rect saved = m_rectSaved;
    m_rectSaved = rect;
    m_pView->InvalidateObject(this);
    m_rectSaved = saved;
    return 1;
}

void CKtBase::Invalidate(PaneHost* view)
{
    if (!view)
        view = m_pView;
    if (view)
        view->InvalidateObject(this);
}

int CKtBase::ExportData(const std::string& path, int kind, plat::Window* window)
{
    if (kind != kExportBitmap) {
        plat::messageBox(window, kExportPictureOnlyText);
        return 0;
    }
    if (!window || !SaveWindowAsBitmap(path, *window)) {
        plat::messageBox(window, kExportFailedText);
        return -1;
    }
    return 0;
}

plat::TrackAction DragLoopAction(std::uint32_t message, std::uintptr_t wParam)
{
    switch (message) {
    case plat::WM_LBUTTONUP:
    case plat::WM_RBUTTONDOWN: return plat::TrackAction::Stop;
    case plat::WM_KEYDOWN: return wParam == plat::VK_ESCAPE ? plat::TrackAction::Stop : plat::TrackAction::Consume;
    default: return plat::TrackAction::Dispatch;
    }
}

bool CKtBase::OnLButtonDown(std::uint32_t flags, int x, int y, PaneHost* view)
{
    if (!IsVisible() || !m_pView)
        return false;
    plat::Window* window = m_pView->GetViewWnd();
    plat::Rect clip;
    if (!window || !GetDragRect(&clip, x, y))
        return false;
    plat::clipCursor(&clip);
    window->setCapture();

    const plat::Rect start = m_rect;
    plat::Rect current = start;
    int dx = 0, dy = 0;
    {
        plat::ClientDc dc(*window);
        // The whole rectangle inverted: drawing it again takes it away.
        auto drawImage = [&](const plat::Rect& r) {
            plat::Rect device = r;
            m_pView->LPtoDPRect(&device);
            device.normalize();
            dc->invertRect(device);
        };
        drawImage(current);
        plat::trackInput(*window, [&](plat::Msg& m) {
            switch (m.message) {
            case plat::WM_MOUSEMOVE: {
                plat::Point p{plat::xFromLParam(m.lParam), plat::yFromLParam(m.lParam)};
                m_pView->DPtoLPPoint(&p);
                dx = m_cDragAxis == kKtDragVertical ? 0 : p.x - x;
                dy = m_cDragAxis == kKtDragHorizontal ? 0 : p.y - y;
                plat::Rect next = start;
                next.offset(dx, dy);
                drawImage(current);
                drawImage(next);
                current = next;
                return plat::TrackAction::Consume;
            }
            default:
                return DragLoopAction(m.message, m.wParam);
            }
        });
        drawImage(current);
    }
    if (plat::Window::capture() == window->id())
        plat::Window::releaseCapture();
    plat::clipCursor(nullptr);

    if (dx == 0 && dy == 0)
        return false;
    MoveTo(current);
    UpdateLayout();
    if (m_pParent)
        m_pParent->OnChildMoved(this);
    return true;
}

std::uint8_t* CKtBase::GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
                                      int reserved, std::vector<std::uint8_t*>* buffers,
                                      std::vector<std::uint16_t>* lengths)
{
    if (outLength)
        *outLength = 0;
    return nullptr;
}

int CKtBase::FindReplyOffset(const std::uint8_t* packet, int length, StockUserInfo* stock)
{
    if (!stock)
        stock = GetStock();
    return stock ? FindReplyItemOffset(packet, length, &stock->key, kReplyItemsOfQuotes) : -1;
}

int CKtBase::FindReplyOffset2(const std::uint8_t* packet, int length, StockUserInfo* stock)
{
    if (!stock)
        stock = GetStock();
    return stock ? FindReplyItemOffset(packet, length, &stock->key, kReplyItemsOfCodes) : -1;
}

int CKtBase::FindReplyItem(const std::uint8_t* packet, int length, const std::uint8_t** out,
                           StockUserInfo* stock, std::vector<const std::uint8_t*>* all)
{
    if (!stock)
        stock = GetStock();
    if (!stock)
        return all ? 0 : -1;
    return FindRealTimeItems(packet, length, &stock->key, out, all);
}

bool CKtBase::IsReplyForStock(const std::uint8_t* packet, int length, StockUserInfo* stock)
{
    if (!stock)
        stock = GetStock();
    if (!stock || !packet || length < kRequestHeaderSize - 4)
        return false;
    const CodeInfo code = CodeInfo::fromBytes(packet + kRequestCodeAt);
    if (code.market == 0)
        return false;
    const StockUserInfo* found = FindStockInfo(&code);
    return found && IsSameCode(&found->key, &stock->key);
}

bool CKtBase::IsOwnReply(const std::uint8_t* packet, int length) const
{
    if (!packet || length < kRequestOwnerAt + 4)
        return false;
    const std::uint32_t owner = std::uint32_t(packet[4]) | (std::uint32_t(packet[5]) << 8) |
                                (std::uint32_t(packet[6]) << 16) | (std::uint32_t(packet[7]) << 24);
    return owner != plat::HandleTable::kNoHandle && owner == m_hHandle;
}

void CKtBase::EnableCrossCursor(bool enable)
{
    if (enable)
        m_dwStyle &= ~kKtStyleNoCross;
    else
        m_dwStyle |= kKtStyleNoCross;
}

void CKtBase::GetDrawInfoFolder(std::string* out) const
{
    if (out)
        *out = GetUserDataPath(kFolderSaveDrawInfo);
}

std::string CKtBase::FormatTime(std::string* out, int barIndex, const std::string& text, int kind)
{
    if (out)
        out->clear();
    return {};
}

void* CKtBase::GetAskOwner() { return m_pView; }
