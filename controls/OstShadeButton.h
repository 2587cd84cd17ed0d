// The makers' own self-drawn push button bound to a dialog item: a flat face whose colour
// follows the mouse (normal, hovered, focused), optional 3-D edges, the pushed look kept in
// step with the cursor while the button is held, and its help tip through the data tip.
#pragma once

#include "platform/controls/Button.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/paint/Color.h"

#include <cstdint>
#include <string>

// Faces DrawFace paints.
inline constexpr int kShadeFaceNormal = 0;
inline constexpr int kShadeFaceHover = 1;
inline constexpr int kShadeFaceFocus = 2;

class COstShadeButton : public plat::Button {
public:
    COstShadeButton();
    ~COstShadeButton() override;

    // The owner sets these directly after construction.
    std::string m_strTip;
    plat::Color m_crText = 0;
    int m_nEdge = 0;

    // Fills and frames the face; FALSE for a null context.
    virtual bool DrawFace(plat::Dc* dc, const plat::Rect& rect, int state);
    virtual void DrawItem(const plat::DrawItemStruct& dis);

    bool IsHover() const { return m_bHover; }
    bool IsPressed() const { return m_bPressed; }

    // Any push-button style becomes self-drawn, as subclassing the dialog item did.
    void adjustCreateStyle(std::uint32_t& style, std::uint32_t& exStyle) override;

protected:
    bool onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override;
    bool onEraseBkgnd(plat::Dc&) override { return true; }
    void onMouseMove(std::uint32_t flags, plat::Point p) override;
    void onMouseLeave() override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onLButtonDblClk(std::uint32_t flags, plat::Point p) override;
    void onLButtonUp(std::uint32_t flags, plat::Point p) override;
    void onKillFocus(plat::WindowId next) override;

private:
    bool CursorOverMe() const;

    bool m_bHover = false;
    bool m_bPressed = false;
};
