// The grey self-painted scroll bar of the quote-table window: it keeps its own scroll
// information, paints all its parts and tells its grid (or its parent) of presses and drags.
#pragma once

#include <cstdint>

#include "controls/SkinScrollBar.h"  // the table skin its host hands over
#include "platform/paint/Bitmap.h"
#include "platform/paint/Pen.h"
#include "platform/ui/ScrollInfo.h"
#include "platform/ui/Window.h"

namespace plat {
class Dc;
}

class CMyScrollBar : public plat::Window {
public:
    // Part codes: what a press on the part sends.
    static constexpr int kPartStartArrow = 0;
    static constexpr int kPartEndArrow = 1;
    static constexpr int kPartPageBefore = 2;
    static constexpr int kPartPageAfter = 3;
    static constexpr int kPartChannel = 4;
    static constexpr int kPartThumb = 5;
    static constexpr int kPartNone = -1;

    CMyScrollBar();
    ~CMyScrollBar() override;

    // A child bar; SBS_VERT in the style makes it vertical.
    bool Create(std::uint32_t style, const plat::Rect& rect, plat::Window* parent, std::uint32_t id);
    // Keeps the host's skin bitmap (not owned; the painting does not use it) and returns the
    // bar's rectangle in its parent, as thick as one cell of that skin.
    plat::Rect SetSkinBitmap(const plat::Bitmap* skin);
    // The WS_VISIBLE bit.
    bool IsVisible() const;
    bool IsVerticalBar() const;

    // Through SBM_SETSCROLLINFO / SBM_GETSCROLLINFO; true when the bar answered.
    bool SetScrollInfo(const plat::ScrollInfo& info, bool redraw = true);
    bool GetScrollInfo(plat::ScrollInfo* info, std::uint32_t mask = plat::SIF_ALL);
    // The window the bar's notifications go to (the grid); the parent while none is bound or
    // once it is gone.
    void SetGridWnd(plat::Window* grid) { m_nGridWnd = grid ? grid->id() : 0; }
    plat::Window* GetGridWnd() const { return plat::Window::fromId(m_nGridWnd); }

    // A part's rectangle in the client rectangle, from the scroll information as last read;
    // the channel (parts 2 and 3) also records the two page areas.
    plat::Rect GetPartRect(int part, const plat::Rect& client);
    plat::Rect GetPartRect(int part) { return GetPartRect(part, clientRect()); }
    // The part under a point by the rectangles of the last paint; kPartNone for none.
    int HitTest(plat::Point p) const;
    // A part's rectangle as the last paint left it.
    plat::Rect StoredPartRect(int part) const;

    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

protected:
    void onPaint(plat::Dc& dc) override;
    bool onEraseBkgnd(plat::Dc& dc) override { return true; }
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onLButtonUp(std::uint32_t flags, plat::Point p) override;
    void onMouseMove(std::uint32_t flags, plat::Point p) override;
    void onMouseLeave() override;
    plat::Window* NotifyWindow();

    // Lays out and paints every part into dc (an off-screen copy of the client area).
    void PaintBar(plat::Dc& dc);
    // Paints through a window Dc at once.
    void Redraw();
    void NotifyScroll(int code, int pos = 0);

public:
    // Fields, in the order of the data model.
    plat::Rect m_rcStartArrow, m_rcEndArrow, m_rcPageBefore, m_rcPageAfter, m_rcChannel, m_rcThumb;
    plat::ScrollInfo m_si;
    bool m_bHasInfo = false;
    bool m_bDragging = false;
    plat::Point m_ptDragStart;
    int m_nStartPos = 0;
    int m_nPressedPart = kPartNone;
    bool m_bOutside = false;
    bool m_bTracking = false;
    bool m_bVertical = false;
    int m_nLength = 0;
    int m_nThickness = 0;
    int m_nArrowLength = 0;
    int m_nThumbLength = 0;
    int m_nSpaceBefore = 0;
    int m_nSpaceAfter = 0;
    plat::Pen m_penThin;
    plat::Pen m_penThick;
    plat::Color m_crThumb;
    // The host's skin, and the thickness it lays the bar out with (one skin cell).
    const plat::Bitmap* m_pSkin = nullptr;
    int m_nCellWidth = 0;

private:
    void ReadGeometry();
    plat::WindowId m_nGridWnd = 0;
};
