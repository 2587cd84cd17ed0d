// The sink of formula output marked for external display, also the external drawing holder of
// the right-hand user-defined panes: it accepts and drops everything and draws nothing.
#pragma once

#include "chart/objects/KtBase.h"

class COutDrawDisp : public CKtBase {
public:
    COutDrawDisp() = default;
    // The holder of a user-defined pane: the view, a reserved value and the pane's mode.
    COutDrawDisp(PaneHost* view, int reserved, int mode) : m_nMode(mode) { SetView(view); }
    const char* GetRuntimeClass() const override { return "COutDrawDisp"; }
    void MoveTo(plat::Rect) override {}
    bool SetRect(const plat::Rect*, PaneHost*) override { return true; }
    void Show(bool show, PaneHost*, bool) override { m_bShown = show; }
    // A tab activation changes nothing; every pane notice is answered with 1.
    void SetActive(int) override {}
    int OnPaneNotify(int, int) override { return 1; }
    // Told whether the range of the formula's lines is valid; nothing is drawn.
    bool Notify(bool /*rangeValid*/) { return true; }
    void Draw(plat::Dc*) {}
    // Lets go of what it holds for drawing: nothing.
    void ReleaseData() {}
    bool IsShown() const { return m_bShown; }
    int GetMode() const { return m_nMode; }

private:
    bool m_bShown = true;
    int m_nMode = 0;
};
