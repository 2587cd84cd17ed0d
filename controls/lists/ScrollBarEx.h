// A grey gradient overlay laid exactly over another window's own scroll bar and painted from
// that bar's geometry; it takes no input, so the bar beneath still scrolls.
#pragma once

#include <array>
#include <cstdint>

#include "controls/MyScrollBarLook.h"
#include "platform/controls/ScrollBarGeometry.h"
#include "platform/paint/Pen.h"
#include "platform/ui/Window.h"

namespace plat {
class Dc;
}

class CScrollBarEx : public plat::Window {
public:
    static constexpr int kHorizontal = 0;
    static constexpr int kVertical = 1;
    static constexpr std::uint32_t kControlId = 0xFFFF;
    // The overlay stops drawing its thumb at this bar length and below.
    static constexpr int kThumbMinBar = 45;

    CScrollBarEx();
    ~CScrollBarEx() override;

    // Covers the owner's vertical (1) or horizontal (0) bar; false for no owner, another
    // orientation or a failed creation.
    bool Attach(plat::Window* owner, int orientation);
    // Follows the owner's bar: placed over it (empty when the owner shows none) and repainted.
    void UpdatePosition();
    // Composes the overlay for the bar geometry into dc (the bar's own size, origin 0, 0);
    // false when the geometry leaves nothing to draw.
    bool Compose(plat::Dc& dc, const plat::ScrollBarInfo& info);

    plat::Window* GetOwnerWnd() const { return plat::Window::fromId(m_nOwner); }
    int GetOrientation() const { return m_nOrientation; }

protected:
    void onPaint(plat::Dc& dc) override;
    bool onEraseBkgnd(plat::Dc& dc) override { return true; }

public:
    // Fields, in the order of the data model.
    std::array<plat::Brush, kScrollGreyBrushes> m_brushes;
    plat::Color m_crOuterFrame = kScrollOuterFrame;
    plat::Color m_crInnerFrame = kScrollInnerFrame;
    plat::Pen m_penThin;
    plat::Pen m_penThick;

private:
    plat::WindowId m_nOwner = 0;
    int m_nOrientation = kVertical;
};
