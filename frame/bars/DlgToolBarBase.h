// The base of the docked strips around the quote windows: docking side and states of its own, a
// size model in which a hidden bar is collapsed to one pixel, the bar commands, the drag of the
// inner edge, the reaction to the shown page's type and keys passed on to the active page.
#pragma once

#include "controls/DialogBarBase.h"
#include "host/CommandIds.h"
#include "platform/paint/Color.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Font.h"

#include <cstdint>
#include <map>
#include <memory>

class CButtonXP;
namespace plat {
class ImageList;
class Menu;
}
struct StockUserInfo;

// Bits of the bar style word.
inline constexpr std::uint32_t kBarDockTop = 0x2000;
inline constexpr std::uint32_t kBarDockBottom = 0x8000;
inline constexpr std::uint32_t kBarDockLeft = 0x1000;
inline constexpr std::uint32_t kBarDockRight = 0x4000;
inline constexpr std::uint32_t kBarDockMask = 0xF000;
inline constexpr std::uint32_t kBarResizable = 0x0008;
inline constexpr std::uint32_t kBarWidePage = 0x0002;   // the last page type was 3, 4 or 15
inline constexpr std::uint32_t kBarKeepSize = 0x0004;   // re-dock at the current size

// Bar commands (WM_COMMAND ids).
inline constexpr std::uint32_t kBarCmdCollapse = 100;
inline constexpr std::uint32_t kBarCmdExpand = 101;
inline constexpr std::uint32_t kBarCmdZoom30 = 102;
inline constexpr std::uint32_t kBarCmdZoom100 = 105;
inline constexpr std::uint32_t kBarCmdDockTop = 106;
inline constexpr std::uint32_t kBarCmdDockBottom = 107;
inline constexpr std::uint32_t kBarCmdDockLeft = 108;
inline constexpr std::uint32_t kBarCmdDockRight = 109;
inline constexpr std::uint32_t kBarCmdToggleInfo = 111;
inline constexpr std::uint32_t kBarCmdToggleStatusBottom = 114;
inline constexpr std::uint32_t kBarCmdHideAll = 115;
inline constexpr std::uint32_t kBarCmdClose = 512;
// Bar types 111-114 toggle.
inline constexpr std::uint16_t kBarTypeInfo = 0x1001;
// The depth of the sizing strip on the inner edge.
inline constexpr int kBarSizingStrip = 5;
// The side of the grip square every bar passes (so no bar shows its menu).
inline constexpr int kBarGripSize = 0;
// The class library's part of a bar style.
inline constexpr std::uint32_t kBarStyleKeep = 0x0040FFFF;

// The bar map of a frame: bar type -> bar (the map's owner owns the bars through their windows).
using BarMap = std::map<std::uint16_t, plat::ControlBar*>;
// The bar map of a main frame or a child frame; null for any other window.
BarMap* GetBarMapOf(plat::Window* frame);

class CDlgToolBarBase : public CDialogBarBase {
public:
    CDlgToolBarBase();
    ~CDlgToolBarBase() override;
    CDlgToolBarBase(const CDlgToolBarBase&) = delete;
    CDlgToolBarBase& operator=(const CDlgToolBarBase&) = delete;

    // Creates the bar docked in parent from the template; the side and bit 8 of the style word
    // come from style. False when parent is no frame or the window can't be made.
    bool Create(plat::Window* parent, std::uint32_t templateId, std::uint32_t style, std::uint32_t id);

    std::uint32_t TestStyle(std::uint32_t mask) const { return m_dwBarStyle & mask; }
    void SetStyle(std::uint32_t mask) { m_dwBarStyle |= mask; }
    void ClearStyle(std::uint32_t mask) { m_dwBarStyle &= ~mask; }

    // --- hooks, in slot order ---
    virtual int ApplyColors() { return 0; }
    virtual void ShowContextMenu(plat::Point clientPt);
    virtual void OnBarCommand(std::uint32_t id);
    virtual bool IsBarVisible() const;
    virtual void ShowBar(int mode);
    virtual void OnPageTypeChanged(int show, int type, const StockUserInfo* record);
    virtual void DestroyChildren() {}
    virtual void DrawContent(plat::Dc& dc, const plat::Rect& rect) {}
    // Kind 0 grip square, 1 sizing strip (returns its cursor), 2 content rectangle.
    virtual plat::Cursor CalcResizeRect(plat::Rect& rect, int size, int kind) const;
    virtual void RecalcLayout() {}
    virtual plat::Size GetParentClientSize(plat::Window* frame = nullptr) const;
    virtual plat::Size GetDefaultSize() const { return GetParentClientSize(); }
    virtual bool GetCommandCheck(std::uint32_t id) const;
    virtual void SaveSizes() {}
    virtual void OnCloseButton() { ShowBar(-1); }
    virtual bool HasCloseButton() const { return false; }
    virtual void OnInstrumentChanged(std::uint16_t market) {}
    virtual void ReservedHook() {}

    // The rows of the bar's menu with their check marks.
    void BuildContextMenu(plat::Menu& menu) const;
    // The extent across the docking edge (1 when no side is set).
    int GetExtent() const;
    const plat::Size& GetSize() const { return m_size; }
    const plat::Size& GetAppliedSize() const { return m_sizeApplied; }
    void SetSize(const plat::Size& size) { m_size = size; }
    // The frame the bar is docked in, null when it is none.
    plat::FrameWindow* GetParentFrame() const;
    // The bars' own fill ("资讯背景颜色") and line colours and their font.
    static plat::Color GetBarFillColour();
    static plat::Color GetBarLineColour();
    static plat::Font GetBarFont();
    // The last page type any bar was told of (-1 at first).
    static int GetLastPageType();
    static void ResetLastPageTypeForTests();

protected:
    int onCreate() override;
    void onDestroy() override;
    void onPaint(plat::Dc& dc) override;
    bool onEraseBkgnd(plat::Dc& dc) override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onMouseMove(std::uint32_t flags, plat::Point p) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    bool preTranslateMessage(plat::Msg& msg) override;

    // The resize rectangles of the bars docked beside a page: kind 0 the size x size square at
    // the bottom-right corner, 2 the client less one pixel on the docked side, 1 the base's.
    plat::Cursor CalcSideResizeRect(plat::Rect& rect, int size, int kind) const;
    // The one-pixel line on the bar's inner edge, on the side its docking gives.
    void DrawDockEdgeLine(plat::Dc& dc, const plat::Rect& r, plat::Color colour) const;
    // Whether the bar's menu offers the left and right sides.
    virtual bool ShowsSideDockItems() const { return true; }
    // Sets the extent across the docking edge and lays out when it changed; true when changed.
    bool ApplyExtent(int extent);
    // After a size change: the frame lays its bars out again, the applied size follows.
    void ApplySizeChange();
    // The drag of the inner edge from the press point.
    void TrackInnerEdge(plat::Point press);

    plat::Size m_size{0, 0};
    plat::Size m_sizeApplied{0, 0};
    std::uint32_t m_dwBarStyle = 0;
    std::unique_ptr<CButtonXP> m_pCloseButton;
    std::unique_ptr<plat::ImageList> m_pImageList;

    // The pages' names for the page-type and market hooks.
public:
    // Mode 0 hides, 1 shows, 2 keeps the shown state and updates the tabs for the instrument.
    void ShowForView(int mode, int viewKind, const StockUserInfo* stock) { OnPageTypeChanged(mode, viewKind, stock); }
    void SetMarket(std::uint16_t market) { OnInstrumentChanged(market); }
};
