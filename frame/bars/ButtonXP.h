// The XP-style owner-drawn push button of the main frame's tool bars: flat until the mouse is
// over it, tinted when hot or pressed; four kinds open indicator or market-type menus.
#pragma once

#include "controls/XpDrawHelpers.h"
#include "platform/controls/Button.h"
#include "platform/controls/OwnerDraw.h"

#include <cstdint>

class CButtonXP : public plat::Button {
public:
    // kind: the command the button stands for.
    explicit CButtonXP(int kind);

    int GetKind() const { return m_nKind; }
    bool IsHot() const { return m_tracker.IsOver(); }

    virtual void DrawItem(const plat::DrawItemStruct& dis);
    // The owner-draw style and the hover tracking, once the window exists.
    virtual void PreSubclassWindow();
    void adjustCreateStyle(std::uint32_t& style, std::uint32_t& exStyle) override;

protected:
    int onCreate() override;
    bool onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override;
    void onMouseMove(std::uint32_t flags, plat::Point p) override;
    void onMouseLeave() override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onLButtonUp(std::uint32_t flags, plat::Point p) override;

private:
    void TrackIndicatorMenu();
    void TrackMarketTypeMenu();

    CHoverTracker m_tracker;
    int m_nKind;
};
