// The read-only field of the report list's in-place combo: its text at the top-left corner
// on the window colour.
#pragma once

#include <string>

#include "platform/paint/Font.h"
#include "platform/ui/Window.h"

class CGfxInCombo;

class CGfxInComboStatic : public plat::Window {
public:
    explicit CGfxInComboStatic(CGfxInCombo& combo) : m_combo(combo) {}
    ~CGfxInComboStatic() override { destroy(); }

    bool Create(const std::string& text, const plat::Rect& rect, plat::Window& combo, std::uint32_t id,
                const plat::Font& font);
    void SetFieldText(const std::string& text);
    const std::string& GetFieldText() const { return m_strText; }

protected:
    void onPaint(plat::Dc& dc) override;
    bool onEraseBkgnd(plat::Dc& dc) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onLButtonDblClk(std::uint32_t flags, plat::Point p) override;

private:
    CGfxInCombo& m_combo;
    std::string m_strText;
    plat::Font m_font;
};
