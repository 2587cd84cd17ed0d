// A small chart object that shows one text in a box: the time and value labels of a page's
// cross cursor, and the label-box painting the page shares with it.
#pragma once

#include <cstdint>
#include <string>

#include "chart/objects/KtDrawObj.h"
#include "platform/paint/Font.h"

// Tip styles.
inline constexpr std::uint32_t kTipStyleAlignEnd = 0x2;
inline constexpr std::uint32_t kTipStyleTime = 0x2000;
inline constexpr std::uint32_t kTipStyleValue = 0x4000;

// Paints a label box: the label background, the text in the label colour with transparent
// background inside textRect, then the frame with its left edge at frameLeft (the box's left
// when frameLeft is the box's left). The caller selects the font.
void DrawLabelBox(plat::Dc* dc, const plat::Rect& box, const std::string& text, const plat::Rect& textRect,
                  unsigned format, int frameLeft);
// Selects the label font on the Dc; answers the font that was selected before.
plat::Font SelectLabelFont(plat::Dc* dc);

class CDrawTip : public CKtDrawObj {
public:
    CDrawTip();
    explicit CDrawTip(const plat::Rect& rect);

    const char* GetRuntimeClass() const override { return "CDrawTip"; }
    // The text's box inside the rectangle; nothing without a text or with a rectangle of no size.
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;

    // Where the text's box goes for a text of the size.
    plat::Rect PlaceBox(plat::Size text) const;
    const std::string& GetText() const { return m_strText; }
    void SetText(const std::string& text) { m_strText = text; }

    std::string m_strText;
};
