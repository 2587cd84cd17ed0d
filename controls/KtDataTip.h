// The data tip: one floating tip window per process with a title strip and a text area.
#pragma once

#include "platform/paint/Color.h"
#include "platform/paint/Font.h"

#include <cstdint>
#include <memory>
#include <string>

// The tip window's state as the program sets it; the window itself paints from it.
class CKtDataTip {
public:
    CKtDataTip();

    // Colours are read through these pointers when the tip paints, so later changes show.
    const plat::Color* textBackground = nullptr;
    const plat::Color* textColour = nullptr;
    const plat::Color* titleBackground = nullptr;
    const plat::Color* titleColour = nullptr;
    plat::Font titleFont;
    plat::Font textFont;

    std::string title;
    std::string text;
    int anchorX = 0;
    int anchorY = 0;
    uint32_t flags = 0;
    uint32_t owner = 0;
    bool visible = false;
};

// The single tip, made when there is none; never null.
CKtDataTip* GetDataTip();
// The single tip when it exists, else null.
CKtDataTip* FindDataTip();

// Hands the tip its look: each non-null colour pointer replaces the kept one; each non-null
// font is copied from its description (the caller's font is never kept).
void SetDataTipStyle(const plat::Font* textFont, const plat::Font* titleFont,
                     const plat::Color* textBackground, const plat::Color* textColour,
                     const plat::Color* titleBackground, const plat::Color* titleColour);

// With hide non-null only hides an existing tip and returns null; otherwise shows the two
// texts at the point for the owner window and returns the tip.
CKtDataTip* ShowDataTip(int x, int y, const std::string& title, const std::string& text,
                        uint32_t option, uint32_t ownerWindow, int* hide);
