// The shaded look the dialogs put on their plain push buttons: a painter attached to an
// existing button and detached again, which draws a shaded face and the caption.
#pragma once

#include "platform/controls/Button.h"
#include "platform/paint/Color.h"

#include <functional>

class CxShadeButton : public plat::ControlPainter {
public:
    CxShadeButton() = default;
    ~CxShadeButton() override;
    CxShadeButton(const CxShadeButton&) = delete;
    CxShadeButton& operator=(const CxShadeButton&) = delete;

    // Paints the button from now on; false when it has no window or another painter.
    bool Attach(plat::Button& button);
    // Gives the button its own look back.
    void Detach();
    plat::Button* Button() const { return m_button; }
    // Called once when the attached button is deleted (the owner drops this painter there).
    void SetButtonGoneHandler(std::function<void()> handler) { m_onButtonGone = std::move(handler); }

    // Shade kind, colour granularity, highlight strength, colouring (0 the face colour) and the
    // colour used when colouring is set.
    void SetShade(int kind, int granularity, int highlight, int colouring, plat::Color colour);
    int ShadeKind() const { return m_kind; }
    int Granularity() const { return m_granularity; }
    int Highlight() const { return m_highlight; }
    int Colouring() const { return m_colouring; }
    plat::Color ShadeColour() const { return m_colour; }

    void paint(plat::Control& control, plat::Dc& dc, const plat::Rect& rect, std::uint32_t state) override;
    void controlGone(plat::Control& control) override;

private:
    plat::Button* m_button = nullptr;
    std::function<void()> m_onButtonGone;
    int m_kind = 0;
    int m_granularity = 0;
    int m_highlight = 0;
    int m_colouring = 0;
    plat::Color m_colour = 0;
};
