// A pane container of a view as the pane factory builds it: the instrument it shows, its view
// registration and the showing of its child windows.
#pragma once

#include "chart/objects/CutBase.h"

class CCutPane : public CCutBase {
public:
    CCutPane() = default;
    CCutPane(const plat::Rect& rect, PaneHost* view, const StockUserInfo* stock);

    const char* GetRuntimeClass() const override { return "CCutPane"; }
    // Sets the view and, with registerIt, puts the pane into the view's drawing-object list
    // (the view keeps each object once); true.
    bool AttachToView(PaneHost* view, bool registerIt) override;
    // Takes the instrument's record; the pane itself.
    CKtDrawObj* SwitchStock(StockUserInfo* stock) override;
    void SetWindowsHidden(bool hidden) override { m_bWindowsHidden = hidden; }

    bool AreWindowsHidden() const { return m_bWindowsHidden; }
    int GetAttachCount() const { return m_nAttaches; }
    int GetSwitchCount() const { return m_nSwitches; }

private:
    bool m_bWindowsHidden = true;
    int m_nAttaches = 0;
    int m_nSwitches = 0;
};
