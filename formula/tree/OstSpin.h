// The up-down button of a numeric box: each step adds a multiple of its step to the buddy box.
#pragma once

#include "platform/controls/SpinButton.h"

namespace formula {

class COstSpin : public plat::SpinButton {
public:
    void SetStep(double step) { m_step = step; }
    double GetStep() const { return m_step; }
    // Adds n steps to the buddy numeric box's value.
    void Step(int n);

protected:
    bool onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override;

private:
    double m_step = 1.0;
};

} // namespace formula
