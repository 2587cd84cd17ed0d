// The one process-wide set of control colours, brushes and fonts, read from the system colours.
#pragma once

#include "platform/paint/Brush.h"
#include "platform/paint/Color.h"
#include "platform/paint/Font.h"

class SysColorSet {
public:
    // Reads the system colours now and makes the brushes and fonts from them.
    SysColorSet();

    // Reads them again (after the system's colours changed); the members keep their places,
    // so controls that point at them see the new values.
    void Update();

    plat::Color clrBtnFace = 0;
    plat::Color clrBtnShadow = 0;
    plat::Color clrBtnHilite = 0;
    plat::Color clrBtnText = 0;
    plat::Color clrWindowFrame = 0;
    plat::Color clrBtnDkShadow = 0;
    plat::Color clrBtnLight = 0;
    plat::Color clrGrayText = 0;
    plat::Color clrHilite = 0;
    plat::Color clrTextHilite = 0;

    plat::Brush brBtnFace;
    plat::Brush brBtnHilite;
    plat::Brush brBtnShadow;
    // Half way between the face and the highlight, channel by channel.
    plat::Brush brLight;

    plat::Font fontRegular;
    plat::Font fontBold;
    plat::Font fontUnderline;
};

// The set, built on first use.
SysColorSet& GetSysColorSet();
