// A scroll bar that paints itself from one skin bitmap and does the whole scroll-bar behaviour
// itself: arrows, track, thumb dragging, hot and pressed looks, auto-repeat, notifications.
#pragma once

#include <cstdint>

#include "platform/paint/Bitmap.h"
#include "platform/ui/ScrollInfo.h"
#include "platform/ui/Window.h"

namespace plat {
class Dc;
}

// The table windows' skin: nine 13-px cells in one normal row.
inline constexpr std::uint32_t kIdbTableScrollSkin = 10300;
// Timers of the held-part repeat: the first delay, then the steady repeat.
inline constexpr std::uint32_t kSkinScrollDelayTimer = 200;
inline constexpr std::uint32_t kSkinScrollDelayMs = 500;
inline constexpr std::uint32_t kSkinScrollRepeatTimer = 100;
inline constexpr std::uint32_t kSkinScrollRepeatMs = 100;

// One cell's width of a skin (nine cells a row), 0 without a skin.
int SkinCellWidthOf(const plat::Bitmap* skin);
// A bar's rectangle made as thick as a skin cell across its length.
plat::Rect ThickenToSkinCell(plat::Rect bar, bool vertical, int cellWidth);

class CSkinScrollBar : public plat::Window {
public:
    // The part codes are the scroll codes each part sends.
    static constexpr int kPartNone = -1;
    static constexpr int kStateNormal = 0;
    static constexpr int kStateHot = 1;
    static constexpr int kStatePressed = 2;

    CSkinScrollBar();
    ~CSkinScrollBar() override;

    // A child bar; SBS_VERT in the style makes it vertical.
    bool Create(std::uint32_t style, const plat::Rect& rect, plat::Window* parent, std::uint32_t id);
    // Keeps the bitmap (not owned: the caller keeps it alive while the bar exists) and returns
    // the bar's rectangle in its parent's client coordinates, as thick as one skin cell.
    plat::Rect SetSkinBitmap(const plat::Bitmap* skin);
    bool IsVerticalBar() const;
    int PartFromPoint(plat::Point p) const;
    plat::Rect GetPartRect(int part) const;
    // The cell of a part in a state; a state whose row the skin lacks uses the normal row.
    plat::Rect GetSkinCell(int part, int state) const;
    void TileSkinCell(plat::Dc& dc, const plat::Rect& target, plat::Dc& skin, const plat::Rect& cell) const;
    void DrawCappedCell(plat::Dc& dc, const plat::Rect& target, plat::Dc& skin, const plat::Rect& cell) const;
    void DrawArrowState(int part, int state);

    // Bitmap 10300 from the resources (drawn in code the first time), null when missing.
    static const plat::Bitmap* TableSkin();

    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

protected:
    void onPaint(plat::Dc& dc) override;
    bool onEraseBkgnd(plat::Dc& dc) override { return true; }
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onLButtonUp(std::uint32_t flags, plat::Point p) override;
    void onLButtonDblClk(std::uint32_t flags, plat::Point p) override {}
    void onMouseMove(std::uint32_t flags, plat::Point p) override;
    void onMouseLeave() override;
    void onTimer(std::uint32_t timerId) override;
    // Where the notifications go: the parent.
    virtual plat::Window* NotifyWindow() { return parent(); }

    void Notify(int code, int pos = 0);
    void HandleMove(std::uint32_t flags, plat::Point p);
    // Along-the-bar pieces of the geometry.
    int Span() const;
    int TrackLength() const;
    int ArrowLength() const;
    int DrawThumbLength() const;
    int ThumbStart(int thumbLength) const;
    plat::Rect AlongBar(int from, int to) const;
    int Along(plat::Point p) const { return IsVerticalBar() ? p.y : p.x; }
    // Draws the thumb (and the track) at the current place in a state, straight to the window.
    void DrawThumb(int state);
    void DrawTrackAndThumb();
    void DrawCell(plat::Dc& dc, const plat::Rect& target, plat::Dc& skin, const plat::Rect& cell) const;

public:
    // Fields, in the order of the data model.
    const plat::Bitmap* m_pSkin = nullptr;
    int m_nCellWidth = 0;
    int m_nLength = 0;
    plat::ScrollInfo m_si;
    bool m_bDragging = false;
    plat::Point m_ptDrag;
    int m_nDragPos = 0;
    int m_nPressedPart = kPartNone;
    bool m_bRepeating = false;
    int m_nHotPart = kPartNone;
    bool m_bPaused = false;
    bool m_bTracking = false;
};
