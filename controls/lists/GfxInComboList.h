// The drop list of the report list's in-place combo: it lives while dropped down and tells the
// combo the chosen entry.
#pragma once

#include <string>

#include "platform/controls/ListBox.h"

class CGfxInCombo;

class CGfxInComboList : public plat::ListBox {
public:
    explicit CGfxInComboList(CGfxInCombo& combo) : m_combo(combo) {}

    bool preTranslateMessage(plat::Msg& msg) override;
    // Chooses the selected entry (or the one kept when the focus left) and goes.
    void Choose();

protected:
    void onKillFocus(plat::WindowId next) override;
    void onLButtonUp(std::uint32_t flags, plat::Point p) override;

private:
    void Close();

    CGfxInCombo& m_combo;
    int m_nSavedIndex = -1;
    std::string m_strSavedText;
};
