// The sink of formula output marked for external display: it accepts and drops everything.
#pragma once

#include "chart/objects/KtBase.h"

class COutDrawDisp : public CKtBase {
public:
    COutDrawDisp() = default;
    const char* GetRuntimeClass() const override { return "COutDrawDisp"; }
    void MoveTo(plat::Rect) override {}
    bool SetRect(const plat::Rect*, CKtView*) override { return true; }
    void Show(bool show, CKtView*, bool) override { m_bShown = show; }
    // Told whether the range of the formula's lines is valid; nothing is drawn.
    bool Notify(bool /*rangeValid*/) { return true; }
    bool IsShown() const { return m_bShown; }

private:
    bool m_bShown = true;
};
