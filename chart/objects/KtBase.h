// Root of every object inside a chart view: identity, rectangles, visibility, drag loop,
// page-file persistence and the table of harmless default operations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "controls/KtHelpID.h"
#include "chart/objects/KtSuperAsk.h"
#include "host/pagefile/ChartRecord.h"
#include "platform/base/HandleTable.h"
#include "platform/paint/Geometry.h"

namespace plat {
enum class TrackAction;
class Archive;
class Dc;
class Window;
class Menu;
}
namespace formula {
class CExpression;
}
class CDrawBitBut;
class PaneHost;
struct CodeInfo;
struct StockUserInfo;

// Style word bits this layer and the page layer read.
// Sets the mask's bits in an object's short flag word.
inline void AddShortFlags(std::uint16_t* word, std::uint16_t mask) { *word = std::uint16_t(*word | mask); }

inline constexpr std::uint32_t kKtStyleSelected = 0x4;
inline constexpr std::uint32_t kKtStyleNoIntersect = 0x8;
inline constexpr std::uint32_t kKtStyleFigureMark = 0x100000;
inline constexpr std::uint32_t kKtStyleHidden = 0x2000000;
inline constexpr std::uint32_t kKtStyleNoCross = 0x10000000;
// Attribute bits.
inline constexpr std::uint8_t kKtAttrMouse = 1;
inline constexpr std::uint8_t kKtAttrSkipHitTest = 4;
inline constexpr std::uint8_t kKtAttrCursor = 16;
// Drag axes.
inline constexpr std::uint8_t kKtDragHorizontal = 0;
inline constexpr std::uint8_t kKtDragVertical = 1;
inline constexpr std::uint8_t kKtDragBoth = 2;

// Process-wide handles of the live chart objects: the owner word of a request.
plat::HandleTable& ChartObjectHandles();

// What a chart drag loop does with a message other than a mouse move: the left button's
// release, the right button and Esc end it, other keys are swallowed, the rest dispatched.
plat::TrackAction DragLoopAction(std::uint32_t message, std::uintptr_t wParam);

struct AreaStatRange;
struct TipTextInfo;
class CKtBase : public CKtSuperAsk, public CKtHelpID {
public:
    CKtBase();
    explicit CKtBase(const plat::Rect& rect);
    ~CKtBase() override;
    CKtBase(const CKtBase&) = delete;
    CKtBase& operator=(const CKtBase&) = delete;

    // --- non-virtual ---
    void AddStyle(std::uint32_t bits) { m_dwStyle |= bits; }
    void RemoveStyle(std::uint32_t bits) { m_dwStyle &= ~bits; }
    std::uint32_t HasStyle(std::uint32_t bits) const { return m_dwStyle & bits; }
    // Accepted only above the id counter; then also sets the drag axis.
    bool SetFixedId(std::uint32_t id, std::uint8_t dragAxis = kKtDragBoth);
    std::int32_t GetObjectId() const { return m_nObjectId; }
    // The value of the process-wide id counter.
    static std::uint32_t GetIdCounter();
    int GetSubObjectCount() const { return static_cast<int>(m_subObjects.size()); }
    CKtBase* GetSubObject(std::uint16_t index) const;
    void AddSubObject(CKtBase* object) { m_subObjects.push_back(object); }
    CKtBase* FindChildById(std::int32_t id) const;
    bool IsHorizontalOnly() const { return m_cDragAxis == kKtDragHorizontal; }
    bool IsVerticalOnly() const { return m_cDragAxis == kKtDragVertical; }
    void SetDragAxis(std::uint8_t axis) { m_cDragAxis = axis; }
    void SetTag(std::int8_t tag) { m_cTag = tag; }
    bool HasTag(std::int16_t tag) const { return std::int16_t(m_cTag) == tag; }
    void SetVisibleFlag(bool visible) { m_cVisible = visible ? 1 : 0; }
    std::uint8_t GetVisibleFlag() const { return m_cVisible; }
    bool IsAboveMinSize() const;
    CKtBase* GetParent() const { return m_pParent; }
    PaneHost* GetView() const { return m_pView; }
    // The object's handle: the owner word of its requests.
    plat::HandleTable::Handle GetHandle() const { return m_hHandle; }
    std::uint16_t GetShortFlags() const { return m_wShortFlags; }
    void SetShortFlags(std::uint16_t flags) { m_wShortFlags = flags; }

    // --- virtual, in slot order ---
    virtual const char* GetRuntimeClass() const { return "CKtBase"; }
    virtual void Serialize(plat::Archive& ar);
    // What the head of the object's record holds.
    DrawObjectHead RecordHead() const;
    virtual bool IsThisKind() const { return true; }
    virtual int TestAttr(std::uint16_t mask) const { return m_cAttr & mask; }
    virtual void AddAttr(std::uint16_t mask) { m_cAttr = std::uint8_t(m_cAttr | mask); }
    virtual void SetView(PaneHost* view) { m_pView = view; }
    virtual void SetParent(CKtBase* parent) { m_pParent = parent; }
    virtual bool AcceptText(const std::string& text) { return false; }
    virtual void Release() {}
    virtual void MoveTo(plat::Rect rect);
    virtual plat::Rect* GetRect(plat::Rect* out);
    virtual bool SetRect(const plat::Rect* rect, PaneHost* view) { return false; }
    virtual void InitProportions(int value) {}
    virtual bool OnMouseWheel(std::uint32_t flags, short delta, int x, int y) { return false; }
    virtual void Show(bool show, PaneHost* view, bool recursive);
    virtual bool IsVisible() const;
    virtual void GetRectImpl(plat::Rect* out) const;
    virtual void GetRequiredRect(plat::Rect* out) const;
    virtual void GetSavedRect(plat::Rect* out) const;
    virtual std::uint32_t GetStyle() const { return m_dwStyle; }
    virtual void ResetLinks() {}
    virtual CKtBase* AddLeftObj(CKtBase* object) { return nullptr; }
    virtual CKtBase* AddRightObj(CKtBase* object) { return nullptr; }
    virtual CKtBase* AddTopObj(CKtBase* object) { return nullptr; }
    virtual CKtBase* AddBottomObj(CKtBase* object) { return nullptr; }
    virtual int EditParameters() { return 0; }
    virtual void SetMinSize(std::uint32_t width, std::uint32_t height);
    virtual bool GetDragRect(plat::Rect* out, int x, int y);
    virtual void UpdateLayout() {}
    virtual void OnFormulaChanged(PaneHost* view, formula::CExpression* expression, int flag) {}
    virtual void OnChildMoved(CKtBase* child) {}
    virtual void EmptyHook() {}
    virtual bool IsEnabled() const;
    virtual int InvalidateRect(plat::Rect rect);
    virtual void Invalidate(PaneHost* view);
    virtual void SetOption(std::uint32_t option) {}
    virtual CDrawBitBut* GetButtonBar() { return nullptr; }
    // Kind 2 saves the window's client area as a bitmap at the path.
    virtual int ExportData(const std::string& path, int kind, plat::Window* window);
    virtual int ExchangeParams(void* block, int flag) { return 0; }
    virtual int DrawTitleText(plat::Dc* dc, int value) { return 0; }
    virtual void DrawBackground(plat::Dc* dc) {}
    virtual void DrawCrossLayer(plat::Dc* dc, int value) {}
    virtual void OnDrawHook(int first, int second) {}
    // The drag loop: moves the object with the mouse until release, Escape or right button.
    virtual bool OnLButtonDown(std::uint32_t flags, int x, int y, PaneHost* view);
    virtual bool OnLButtonDblClk(std::uint32_t flags, int x, int y, PaneHost* view) { return false; }
    virtual bool OnLButtonUp(std::uint32_t flags, int x, int y, PaneHost* view) { return IsVisible(); }
    virtual bool OnMouseMove(std::uint32_t flags, int x, int y, PaneHost* view) { return false; }
    virtual bool OnRButtonDown(std::uint32_t flags, int x, int y, PaneHost* view, int extra) { return false; }
    virtual bool OnRButtonUp(std::uint32_t flags, int x, int y, PaneHost* view, int extra) { return false; }
    virtual bool OnSetCursor(plat::Window* window, std::uint32_t hit, std::uint32_t message) { return false; }
    virtual bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) { return true; }
    virtual StockUserInfo* GetStock() { return nullptr; }
    virtual bool AttachToView(PaneHost* view, bool registerIt) { return false; }
    virtual void AskData() {}
    // The object's request with the serial in byte 2; null and *outLength 0 when there is
    // nothing to ask. Further sub-requests may go straight onto buffers and lengths.
    virtual std::uint8_t* GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
                                         int reserved, std::vector<std::uint8_t*>* buffers,
                                         std::vector<std::uint16_t>* lengths);
    // Answer filters; an answer is data of `length` bytes.
    virtual int FindReplyOffset(const std::uint8_t* packet, int length, StockUserInfo* stock);
    virtual int FindReplyOffset2(const std::uint8_t* packet, int length, StockUserInfo* stock);
    virtual int FindReplyItem(const std::uint8_t* packet, int length, const std::uint8_t** out,
                              StockUserInfo* stock, std::vector<const std::uint8_t*>* all);
    virtual bool IsReplyForStock(const std::uint8_t* packet, int length, StockUserInfo* stock);
    virtual bool IsOwnReply(const std::uint8_t* packet, int length) const;
    // The second argument may carry a pointer (dragged data, the page's records).
    virtual int AddObject(int first, std::intptr_t second) { return 0; }
    virtual int FindFigureAtCursor(int x, int y) { return 0; }
    virtual int OnToolCursor(int first, int second, int third) { return 0; }
    virtual int ShowInfoMine(int a, int b, int c, int d, int e) { return 0; }
    virtual int GetTipText(int a, int b, int c, int d) { return 0; }
    // The tip of a figure at the bar and point; 0 when there is nothing to show.
    virtual int GetTipText(TipTextInfo* tip, int bar, plat::Point point) { return 0; }
    virtual int ExitCrossCursor() { return 0; }
    virtual int GetDisplayMode() const { return 0; }
    virtual void SetDisplayMode(int mode) {}
    virtual void EnableCrossCursor(bool enable);
    virtual void UpdateDataWindow(bool show, plat::Rect rect) {}
    virtual void GetDrawInfoFolder(std::string* out) const;
    virtual bool OnCommand(std::uint32_t id, std::intptr_t value) { return false; }
    virtual void* OnPrepareMenu(plat::Menu* menu) { return nullptr; }
    virtual int TrackPopupMenu(int flags, int x, int y) { return -1; }
    virtual void SetCrossMode(int mode) {}
    virtual CKtBase* GetActiveSubObject() { return nullptr; }
    virtual int OnHostMessage(std::uintptr_t w, std::intptr_t l) { return 0; }
    virtual int ResetZoomRatio() { return 0; }
    virtual double GetUpperRatio() const { return 50.0; }
    virtual double GetLowerRatio() const { return -50.0; }
    // Whether the figure shares the pane of this page's overlaid instruments (its scales then
    // read as per cent of its base); a page that links its painters answers through them.
    virtual bool InOverlayPane(const CKtBase* figure) const { return false; }
    virtual std::string FormatTime(std::string* out, int barIndex, const std::string& text, int kind);
    virtual bool UpdateStockInfo(const StockUserInfo* record) { return false; }
    virtual void* CollectIndicatorItems(void* items) { return nullptr; }
    virtual void* CollectCheckedStockItems(void* items) { return nullptr; }
    virtual void* CollectStockItems(void* items) { return nullptr; }

    // CKtSuperAsk: the owner view, else the request queue of the stock manager.
    void* GetAskOwner() override;

    // The object's size in a page file after the class part.
    static constexpr int kSerializedSize = 4 + 16 + 16 + 4 + 4 + 4 + 1;

protected:
    // True for the drawable layer, which repaints on Show.
    virtual bool IsDrawable() const { return false; }
    // Show as the base does it (the drawable layer's recursion calls this on children).
    void ShowBase(bool show, PaneHost* view);

    std::uint16_t m_wShortFlags = 0;
    std::int32_t m_nObjectId = 0;
    std::vector<CKtBase*> m_subObjects;
    std::uint8_t m_cDragAxis = kKtDragBoth;
    std::uint8_t m_cAttr = 0;
    CKtBase* m_pParent = nullptr;
    PaneHost* m_pView = nullptr;
    plat::Rect m_rect;
    plat::Rect m_rectSaved;
    std::uint32_t m_nMinWidth = 0;
    std::uint32_t m_nMinHeight = 0;
    std::uint32_t m_dwStyle = 0;
    std::uint8_t m_cVisible = 1;
    std::int8_t m_cTag = 0;

private:
    plat::HandleTable::Handle m_hHandle = plat::HandleTable::kNoHandle;

    // What a view asks of its main pane container while drawing tools are in use.
public:
    // 1 while a drawing tool works on the pane; the page's press handling clears it.
    int GetDrawingFlag() const { return m_nDrawingFlag; }
    void SetDrawingFlag(int flag) { m_nDrawingFlag = flag; }
    // The figure of the container with the style (-1: the first K-line figure); null when none.
    virtual CKtBase* FindFigureByStyle(std::int64_t style) { return nullptr; }
    // Makes the figure under the device point active and refreshes its bar tip.
    virtual void TrackPointTip(plat::Point point) {}

protected:
    int m_nDrawingFlag = 0;

    // The view-kind test of a pane that keeps a view kind and a market word of its own.
public:
    // FALSE once (storing the market) when the market's category differs from the stored one;
    // else whether the view kind is the stored one. Panes without such a kind answer FALSE.
    virtual bool IsPaneOfViewKind(int viewKind, std::uint16_t market) { return false; }

    // The page's figure menus: the main-chart form the figure draws (28724-28728), 0 for none.
public:
    virtual int GetChartForm() const { return 0; }
    // The range of the selection for the interval statistics (a struct AreaStatRange);
    // false when there is no selection.
    virtual bool GetSelectedRange(AreaStatRange* range) { return false; }

    // What a tabbed pane tells the object that owns a tab.
public:
    // The object's tab became current (1) or left (0).
    virtual void SetActive(int active) {}
    // A notice of the pane's host with two values; 0 when the object takes none.
    virtual int OnPaneNotify(int first, int second) { return 0; }
    // The list of the page's items, or null for an object that is no page.
    virtual std::vector<CKtBase*>* GetPageItemList() { return nullptr; }
};

// The process-wide unit switch of received volumes; always 1.
int GetVolumeUnitFlag();
