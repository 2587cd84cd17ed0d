// The editable field of the report list's in-place combo: a rich edit that completes what is
// typed from the combo's choices.
#pragma once

#include <string>

#include "controls/lists/GfxEditorSupport.h"
#include "platform/controls/RichEdit.h"

class CGfxInCombo;

class CGfxInComboEdit : public plat::RichEdit {
public:
    explicit CGfxInComboEdit(CGfxInCombo& combo) : m_combo(combo) {}

    bool Create(const plat::Rect& rect, std::uint32_t id, const plat::Font& font, const std::string& text,
                plat::Color textColor);
    bool m_bCaretAtMouse = true;
    int m_nCancelled = 0;
    // Its text when it lost the focus.
    const std::string& GetLastText() const { return m_strLastText; }

    bool preTranslateMessage(plat::Msg& msg) override;
    // The context menu at a screen point: undo, cut, copy, paste.
    void ShowEditMenu(plat::Point screen) { GfxShowEditMenu(*this, screen); }

protected:
    void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
    void onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override;
    void onKillFocus(plat::WindowId next) override;
    void onLButtonDblClk(std::uint32_t flags, plat::Point p) override;
    void onRButtonDown(std::uint32_t flags, plat::Point p) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    bool onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override;

private:
    void Complete();

    CGfxInCombo& m_combo;
    std::string m_strLastText;
    bool m_bSkipCompletion = false;
    bool m_bCompleting = false;
};
