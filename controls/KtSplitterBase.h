// A draggable bar between two child windows of a host window: hit test, inverted tracker and
// the moved message to the host.
#pragma once

#include "platform/paint/Cursor.h"
#include "platform/paint/Geometry.h"
#include "platform/ui/Window.h"

#include <cstdint>

// The message the host gets after a drag: wParam 1 for a bar that moves across (0 down),
// lParam the signed distance in pixels.
inline constexpr plat::MsgId kSplitterMovedMessage = 2025;
// ResizeWindowEdge's edges.
inline constexpr int kEdgeLeading = 0;   // left or top
inline constexpr int kEdgeTrailing = 1;  // right or bottom
inline constexpr int kEdgeWhole = 2;     // the whole rectangle moves

class CKtSplitterBase {
public:
    CKtSplitterBase();
    virtual ~CKtSplitterBase();
    CKtSplitterBase(const CKtSplitterBase&) = delete;
    CKtSplitterBase& operator=(const CKtSplitterBase&) = delete;

    // The host calls these from its mouse handlers with client points; a null host is the
    // stored one.
    virtual void OnMouseMove(std::uint32_t flags, const plat::Point& point, plat::Window* host = nullptr);
    virtual void OnLButtonUp(std::uint32_t flags, const plat::Point& point, plat::Window* host = nullptr);
    virtual bool OnLButtonDown(std::uint32_t flags, const plat::Point& point, plat::Window* host = nullptr);
    // The host stores itself and, once both exist, the two panes; FALSE while they don't.
    virtual bool AttachPanes() = 0;
    virtual bool DrawTracker(const plat::Rect& rect);
    // The bar between the panes in host client coordinates; FALSE without panes or host.
    virtual bool GetSplitterRect(plat::Rect& rect);

    void SetFirstPane(plat::Window* pane) { m_firstPane = pane ? pane->id() : 0; }
    void SetSecondPane(plat::Window* pane) { m_secondPane = pane ? pane->id() : 0; }
    void SetHost(plat::Window* host) { m_host = host ? host->id() : 0; }
    // Bit 0: the panes stand side by side and the bar moves across.
    void SetOrientation(int orientation) { m_nOrientation = orientation; }
    int GetOrientation() const { return m_nOrientation; }
    bool IsTracking() const { return m_bTracking; }
    const plat::Rect& GetTrackerRect() const { return m_rcTracker; }
    const plat::Size& GetBarSize() const { return m_sizeBar; }
    const plat::Cursor& GetSplitterCursor() const { return m_hCursor; }

    // Moves one edge of a pane (or the whole pane) by delta and places it in the host.
    void ResizeWindowEdge(plat::Window* pane, int delta, int edge, bool horizontal);

protected:
    plat::Window* Host(plat::Window* given) const;
    plat::Window* FirstPane() const { return plat::Window::fromId(m_firstPane); }
    plat::Window* SecondPane() const { return plat::Window::fromId(m_secondPane); }

private:
    bool MovesAcross() const { return (m_nOrientation & 1) != 0; }
    // The point kept inside the host less twice the bar thickness at each end of the axis.
    plat::Point ClampPoint(const plat::Point& point, plat::Window& host) const;

    // Windows by id: a pane or host that goes away is simply missing.
    plat::WindowId m_firstPane = 0;
    plat::WindowId m_secondPane = 0;
    int m_nOrientation = 2;
    plat::WindowId m_host = 0;
    bool m_bTracking = false;
    plat::Point m_ptPress{-1, -1};
    plat::Point m_ptLast{-1, -1};
    plat::Size m_sizeBar;
    plat::Cursor m_hCursor;
    plat::Rect m_rcTracker;
};
