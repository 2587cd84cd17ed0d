// A tab strip that paints itself: trapezoid tabs hanging from a line along the top, the
// selected tab drawn last and joined to the area above it, in the derived class's colours.
#pragma once

#include "controls/OstTabCtrl.h"
#include "platform/controls/Control.h"
#include "platform/paint/Color.h"
#include "platform/paint/Font.h"
#include "platform/paint/ImageList.h"
#include "platform/paint/Pen.h"

#include <cstdint>
#include <optional>
#include <string>

// One tab as the painting reads it.
struct OstTabItem {
    std::string text; // up to 128 characters
    int image = -1;
    std::uint32_t state = 0; // TCIS_*
};

class COstDrawTabCtrl : public COstTabCtrl, public plat::ControlPainter {
public:
    ~COstDrawTabCtrl() override;

    int OnCreate() override;
    void OnPaint(plat::Dc& dc) override;
    void OnSize(std::uint32_t type, int cx, int cy) override;

    virtual void OnSelChange(plat::NotifyHeader* header, plat::LParam* result) { *result = 0; }
    virtual void DrawTab(plat::Dc& dc, const OstTabItem& item, const plat::Rect& rect);
    virtual const plat::Color* GetTabTextColor() { return nullptr; }
    virtual const plat::Color* GetTabBkColor() { return nullptr; }
    virtual const plat::Color* GetStripBkColor() { return nullptr; }
    virtual const plat::Color* GetSelTabTextColor() { return nullptr; }
    virtual const plat::Color* GetSelTabBkColor() { return nullptr; }
    virtual const plat::Color* GetTabReservedColor() { return nullptr; } // not used by the drawing
    virtual void GetBorderPen(std::optional<plat::Pen>& pen) {}
    virtual const plat::Font* GetTabFont() { return nullptr; }
    virtual const plat::ImageList* GetTabImageList() { return nullptr; }

    void paint(plat::Control& control, plat::Dc& dc, const plat::Rect& rect, std::uint32_t state) override;

protected:
    int onCreate() override;
    bool onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override;
    void onTabsLaidOut() override { PositionScrollArrows(); }

private:
    // The painter goes with the owner-draw style.
    void UpdatePainter();
    // A derived class that supplies no colour or pen gets the system's button colours.
    plat::Color ColorOr(const plat::Color* colour, plat::Color fallback) const;
    plat::Pen BorderPen();
    void DrawLeftEdge(plat::Dc& dc, const plat::Rect& client, int tabHeight, int extra);
};
