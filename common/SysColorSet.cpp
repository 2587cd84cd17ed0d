#include "common/SysColorSet.h"

#include "platform/paint/Screen.h"

namespace {

plat::Color HalfWay(plat::Color from, plat::Color to)
{
    auto mid = [](int a, int b) { return std::uint8_t(a + (b - a) / 2); };
    return plat::rgb(mid(plat::redOf(from), plat::redOf(to)), mid(plat::greenOf(from), plat::greenOf(to)),
                     mid(plat::blueOf(from), plat::blueOf(to)));
}

} // namespace

SysColorSet::SysColorSet() { Update(); }

void SysColorSet::Update()
{
    clrBtnFace = plat::getSysColor(plat::COLOR_BTNFACE);
    clrBtnShadow = plat::getSysColor(plat::COLOR_BTNSHADOW);
    clrBtnHilite = plat::getSysColor(plat::COLOR_BTNHIGHLIGHT);
    clrBtnText = plat::getSysColor(plat::COLOR_BTNTEXT);
    clrWindowFrame = plat::getSysColor(plat::COLOR_WINDOWFRAME);
    clrBtnDkShadow = plat::getSysColor(plat::COLOR_3DDKSHADOW);
    clrBtnLight = plat::getSysColor(plat::COLOR_3DLIGHT);
    clrGrayText = plat::getSysColor(plat::COLOR_GRAYTEXT);
    clrHilite = plat::getSysColor(plat::COLOR_HIGHLIGHT);
    clrTextHilite = plat::getSysColor(plat::COLOR_HIGHLIGHTTEXT);

    brBtnFace = plat::Brush(clrBtnFace);
    brBtnHilite = plat::Brush(clrBtnHilite);
    brBtnShadow = plat::Brush(clrBtnShadow);
    // Screens here have more than 8 bits a pixel, so the light brush is always solid.
    brLight = plat::Brush(HalfWay(clrBtnFace, clrBtnHilite));

    fontRegular = plat::Font::defaultGui();
    plat::LogFont bold = fontRegular.logFont();
    bold.weight = plat::FW_BOLD;
    fontBold = plat::Font(bold);
    plat::LogFont underline = fontRegular.logFont();
    underline.underline = true;
    fontUnderline = plat::Font(underline);
}

SysColorSet& GetSysColorSet()
{
    static SysColorSet set;
    return set;
}
