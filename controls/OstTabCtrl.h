// The makers' tab control: a tab strip whose handlers are virtual operations, with a
// face-coloured background and replaceable hit-test, item-rectangle and highlight operations.
#pragma once

#include "platform/controls/TabCtrl.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Dc.h"

#include <cstdint>

// The hit-test record: a client point in, TCHT_* flags out.
struct OstTabHitTestInfo {
    plat::Point pt;
    std::uint32_t flags = 0;
};

class COstTabCtrl : public plat::TabCtrl {
public:
    // The own creation: passes through OnCreate (a control made from a dialog template does
    // not, as a subclassed window never sees its creation).
    bool Create(std::uint32_t style, const plat::Rect& rect, plat::Window& parent, std::uint32_t id);

    virtual void OnLButtonDown(std::uint32_t flags, plat::Point point);
    virtual void OnRButtonUp(std::uint32_t flags, plat::Point point);
    virtual int OnCreate();
    // The system control paints itself; a painting strip replaces this.
    virtual void OnPaint(plat::Dc& dc) {}
    virtual bool OnEraseBkgnd(plat::Dc& dc);
    virtual void OnSize(std::uint32_t type, int cx, int cy) {}
    // Null: the class library's colours.
    virtual const plat::Brush* OnCtlColor(plat::Dc& dc, plat::Window* window, int kind) { return nullptr; }
    virtual void GetTabOffset(plat::Point& point) { point = {0, 0}; }
    virtual bool GetItemRect(int index, plat::Rect& rect);
    virtual int HitTest(OstTabHitTestInfo& info);
    virtual bool HighlightItem(int index, bool highlight = true);

    // Moves the strip's scroll arrows into a painting strip's frame.
    void PositionScrollArrows();

protected:
    void onLButtonDown(std::uint32_t flags, plat::Point p) override { OnLButtonDown(flags, p); }
    void onRButtonUp(std::uint32_t flags, plat::Point p) override { OnRButtonUp(flags, p); }
    int onCreate() override;
    bool onEraseBkgnd(plat::Dc& dc) override { return OnEraseBkgnd(dc); }
    void onSize(std::uint32_t type, int cx, int cy) override { OnSize(type, cx, cy); }

private:
    bool m_bOwnCreate = false;
};
