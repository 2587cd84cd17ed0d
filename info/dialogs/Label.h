// The information dialogs' label: its own text colour, background and font, and an optional
// link that a click opens (web addresses only) with its own cursor.
#pragma once

#include "platform/controls/Control.h"
#include "platform/controls/Static.h"
#include "platform/paint/Color.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Font.h"

#include <optional>
#include <string>

class CLabel : public plat::Static, public plat::ControlPainter {
public:
    CLabel();
    ~CLabel() override;
    CLabel(const CLabel&) = delete;
    CLabel& operator=(const CLabel&) = delete;

    void SetTextColor(plat::Color colour);  // repaints at once
    void SetBkColor(plat::Color colour);
    void SetFontOf(const plat::Font& font);
    // On: the label reports clicks (the notify style) and a click opens the link.
    void SetLink(bool on);
    void SetLinkCursor(const plat::Cursor& cursor);
    // The address a click opens; empty: the label's own text.
    void SetLinkTarget(const std::string& target);
    plat::Color GetTextColor() const { return m_crText; }
    plat::Color GetBkColor() const { return m_crBack; }
    bool IsLink() const { return m_bLink; }
    const std::string& GetLinkTarget() const { return m_strLink; }

    void paint(plat::Control& control, plat::Dc& dc, const plat::Rect& rect, std::uint32_t state) override;

protected:
    int onCreate() override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    bool onSetCursor(plat::WindowId window, int hitTest, plat::MsgId mouseMsg) override;

private:
    plat::Color m_crText;
    plat::Color m_crBack;
    plat::Font m_font;
    bool m_bLink = true;
    std::string m_strLink;
    std::optional<plat::Cursor> m_linkCursor;
};
