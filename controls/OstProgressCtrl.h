// A progress bar that takes its position as a fraction and paints a colour gradient up to it
// with the percentage centred on top.
#pragma once

#include "platform/controls/Control.h"
#include "platform/controls/ProgressCtrl.h"
#include "platform/paint/Color.h"

class COstProgressCtrl : public plat::ProgressCtrl, public plat::ControlPainter {
public:
    COstProgressCtrl();
    ~COstProgressCtrl() override;

    // The fraction (0 to 1) is stored and the bar repainted on every call; the standard
    // control gets it truncated to an integer.
    void SetPos(float fraction);
    float GetPos() const { return m_fPos; }

    void paint(plat::Control& control, plat::Dc& dc, const plat::Rect& rect, std::uint32_t state) override;

protected:
    int onCreate() override;
    bool onEraseBkgnd(plat::Dc&) override { return true; }

private:
    void OnPaint(plat::Dc& dc);

    float m_fPos = 0;
    plat::Color m_clrStart;
    plat::Color m_clrEnd;
    plat::Color m_clrBkGround;
    plat::Color m_clrText;
    bool m_bShowText = true;
};
