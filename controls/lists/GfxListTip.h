// The title tip of a report list: a borderless pop-up that shows the whole text of a cut-off
// cell exactly over the cell and hands every mouse and key action to the window underneath.
#pragma once

#include <string>

#include "platform/paint/Font.h"
#include "platform/ui/Window.h"

class CGfxListTip : public plat::Window {
public:
    CGfxListTip() = default;
    ~CGfxListTip() override { destroy(); }

    // A top-most tool window without parent, size 0; the owner gets what the tip hands on.
    virtual bool Create(plat::Window& owner, const plat::Font& font);
    // Over the cell (list client coordinates) when the text does not fit from offset on.
    void Show(const plat::Rect& cell, const std::string& text, int offset);
    void Hide();
    bool IsShown() const { return exists() && isVisible(); }
    const std::string& GetText() const { return m_text; }

protected:
    void onPaint(plat::Dc& dc) override;
    void onMouseMove(std::uint32_t flags, plat::Point p) override;
    bool preTranslateMessage(plat::Msg& msg) override;

private:
    // Posts a mouse message to the window under a screen point (the owner for the tip itself):
    // the client message in its client coordinates over its client area, else the non-client
    // one with the hit-test code and the screen point.
    void HandOn(plat::MsgId clientMsg, plat::MsgId ncMsg, std::uint32_t flags, plat::Point screen);

    plat::Window* m_pOwner = nullptr;
    plat::Rect m_rcCell;  // in the tip's client coordinates
    plat::Font m_font;
    std::string m_text;
};
