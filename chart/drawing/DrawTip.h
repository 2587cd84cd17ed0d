// A small chart object that shows one text in a box sized to the text: the time and value
// labels of a page's cross cursor, or a delayed tool tip; and the label-box painting the page
// shares with it.
#pragma once

#include <cstdint>
#include <string>

#include "chart/objects/KtDrawObj.h"
#include "platform/paint/Color.h"
#include "platform/paint/Font.h"
#include "platform/ui/Messages.h"

// Tip styles.
inline constexpr std::uint32_t kTipStyleAlignEnd = 0x2;
inline constexpr std::uint32_t kTipStyleDelayed = 0x1000;
inline constexpr std::uint32_t kTipStyleTime = 0x2000;
inline constexpr std::uint32_t kTipStyleValue = 0x4000;

// Paints a label box: the label background, the text in the label colour with transparent
// background inside textRect, then the frame with its left edge at frameLeft (the box's left
// when frameLeft is the box's left). The caller selects the font.
// The colour a label's text is drawn in on its box: the text entry's, unless it is the box's own
// colour (then white or black, whichever reads).
plat::Color LabelTextColour(plat::Color back, plat::Color text);
void DrawLabelBox(plat::Dc* dc, const plat::Rect& box, const std::string& text, const plat::Rect& textRect,
                  unsigned format, int frameLeft);
// Selects the label font on the Dc; answers the font that was selected before.
plat::Font SelectLabelFont(plat::Dc* dc);

class CDrawTip : public CKtDrawObj {
public:
    // A delayed tip shows after the mouse rested this long, and hides again after the second.
    static constexpr std::uint32_t kShowDelayMs = 400;
    static constexpr std::uint32_t kHideDelayMs = 3000;

    CDrawTip();
    explicit CDrawTip(const plat::Rect& rect);
    ~CDrawTip() override;

    const char* GetRuntimeClass() const override { return "CDrawTip"; }
    // With a view: places the tip at the rectangle (a delayed tip 10 pixels below and right of
    // it, hidden until its timer) and sizes it to its text; answers 1. Without a view: erases
    // the tip from the view it is attached to; answers 0.
    bool SetRect(const plat::Rect* rect, PaneHost* view) override;
    // The text's box; nothing while hidden, without a text or before it was placed.
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;

    // Where the text's box goes for a text of the size: an axis label that would pass the
    // tip's edge flips to the other side of its anchor.
    plat::Rect PlaceBox(plat::Size text) const;
    const std::string& GetText() const { return m_strText; }
    void SetText(const std::string& text) { m_strText = text; }
    // The timer of a delayed tip fired (first the show delay, then the hide delay).
    void OnTipTimer(plat::WindowId window);

    std::string m_strText;
    plat::Point m_ptCursor{0, 0};

private:
    // The text's rectangle from the rectangle's top-left corner, wrapped at its width.
    plat::Rect MeasureText(plat::Dc* dc, const plat::Rect& from) const;
    bool m_bHideNext = false;
    plat::WindowId m_timerWindow = 0;
};
