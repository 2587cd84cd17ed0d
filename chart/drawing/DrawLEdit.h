// The single-line edit laid over a text tool while the user types its text: Enter, Escape or
// the loss of the focus hands the typed text to the tool and hides the box.
#pragma once

#include "platform/controls/Edit.h"

class CDrawLText;

class CDrawLEdit : public plat::Edit {
public:
    static constexpr std::uint32_t kControlId = 101;

    CDrawLEdit() = default;
    explicit CDrawLEdit(CDrawLText* owner) : m_pOwner(owner) {}

    // The typed text to the owner, then the box hidden.
    void OnKillFocus();
    // Enter and Escape end the edit before the edit's own handling.
    void OnChar(std::uint32_t ch);
    // Enter, Delete, Escape and keys with Ctrl, Shift or Tab held go to the box at once, never
    // to the frame's accelerators.
    bool preTranslateMessage(plat::Msg& msg) override;

    CDrawLText* m_pOwner = nullptr;

protected:
    void onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override;
    void onKillFocus(plat::WindowId next) override;

private:
    bool m_bEnding = false;
};
