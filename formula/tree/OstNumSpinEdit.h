// A numeric box with a range and an up-down button beside it, laid out as one window.
#pragma once

#include "formula/tree/OstNumRangeEdit.h"
#include "formula/tree/OstSpin.h"
#include "platform/paint/Color.h"
#include "platform/ui/Window.h"

#include <cstdint>

namespace plat {
class Font;
}

namespace formula {

inline constexpr int kIdSpinEditBox = 1;
inline constexpr int kIdSpinEditButton = 2;
inline constexpr int kSpinButtonWidth = 15;

class COstNumSpinEdit : public plat::Window {
public:
    ~COstNumSpinEdit() override;

    // A hidden child with the range 0-100, value 0, wrap, step 1 and red text.
    bool Create(plat::Window& parent, const plat::Rect& rect, uint32_t id);
    void SetRange(double minimum, double maximum, double value, uint8_t wrap);
    void SetStep(double step) { m_spin.SetStep(step); }
    void ShowAt(int x, int y);
    void Move(int x, int y, int width, int height, bool repaint = true);
    void SetFont(const plat::Font& font);

    COstNumRangeEdit& Edit() { return m_edit; }
    COstSpin& Spin() { return m_spin; }
    // Runs after every change of the box's text.
    virtual void OnValueChanged() {}

protected:
    int onCreate() override;
    void onSize(uint32_t type, int cx, int cy) override;
    void onSetFocus(plat::WindowId previous) override;
    bool preTranslateMessage(plat::Msg& msg) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void LayOut(int width, int height, int threshold);

    COstSpin m_spin;
    COstNumRangeEdit m_edit;
    plat::Color m_textColour = plat::rgb(255, 0, 0);
};

} // namespace formula
