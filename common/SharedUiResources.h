// The fonts, system colours and brushes that the program's own controls draw with: one object
// for the process, so every button and tab uses the same drawing objects.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/paint/Brush.h"
#include "platform/paint/Color.h"
#include "platform/paint/Font.h"

// One colour scheme: background, text, a zero word, a brush of the background.
struct UiColorScheme {
    plat::Color background = 0;
    plat::Color text = 0;
    std::uint32_t reserved = 0;
    plat::Brush brush;
};

class SharedUiResources {
public:
    static constexpr int kSchemeCount = 8;
    static constexpr int kVerticalDown = 2700;  // escapement of text running downwards
    static constexpr int kVerticalUp = 900;
    static constexpr int kVerticalOrientation = 900;

    // Builds the fonts and reads the colours; needs the application object.
    SharedUiResources();

    // Reads the system colours and the screen's depth again and rebuilds what depends on them.
    void RefreshSystemColors();
    // The same with a given screen depth (below 9 bits the half-tone brush is a dither).
    void RefreshSystemColors(int bitsPerPixel);
    // A solid brush of the colour in place of the old one.
    static void SetSchemeBrush(plat::Brush& brush, plat::Color colour);
    // The colour refresh of the frames and of the colour settings: background and text per scheme.
    void SetSchemeColors(const std::array<std::pair<plat::Color, plat::Color>, kSchemeCount>& colours);

    // Fields, in the order of the data model.
    plat::Brush m_hbrHighlight;
    plat::Brush m_hbrShadow;
    plat::Color m_clrBtnFace = 0;
    plat::Color m_clrBtnShadow = 0;
    plat::Color m_clrBtnHilite = 0;
    plat::Color m_clrBtnText = 0;
    plat::Color m_clrWindowFrame = 0;
    plat::Color m_clr3DDkShadow = 0;
    plat::Color m_clr3DLight = 0;
    plat::Color m_clrGrayText = 0;
    plat::Color m_clrHighlight = 0;
    plat::Color m_clrHighlightText = 0;
    plat::Color m_clrCtrlBack = 0;
    plat::Color m_clrCtrlText = 0;
    plat::Brush m_brCtrlBack;
    std::array<UiColorScheme, kSchemeCount> m_schemes{};
    plat::Brush m_brBtnFace;
    plat::Brush m_brHighlight;
    plat::Brush m_brHalftone;
    plat::Brush m_br3DDkShadow;
    // Filled by users; released with the object.
    std::array<std::optional<plat::Brush>, 4> m_extra{};
    plat::Font m_fontNormal;
    plat::Font m_fontBold;
    plat::Font m_fontUnderline;
    plat::Font m_fontVertDown;
    plat::Font m_fontVertUp;
    bool m_bOldNt = false;
    int m_nBitsPerPixel = 32;
    std::uint32_t m_reserved = 0;
    int m_nTextHeight = 0;
    int m_nTextHeightVert = 0;

private:
    void BuildFonts();
};

// The process's object, built on first use (after the application object exists).
SharedUiResources& GetSharedUiResources();
