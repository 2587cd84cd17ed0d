#include "common/SharedUiResources.h"

#include "platform/ui/App.h"

#include <memory>
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Screen.h"

namespace {

// Character sets above this are national ones (GB2312 and the like): their face is kept.
constexpr int kLastWesternCharSet = 2;

plat::Color Halfway(plat::Color from, plat::Color to)
{
    auto mid = [](int a, int b) { return a + (b - a) / 2; };
    return plat::rgb(mid(plat::redOf(from), plat::redOf(to)), mid(plat::greenOf(from), plat::greenOf(to)),
                     mid(plat::blueOf(from), plat::blueOf(to)));
}

int TextHeight(const plat::Font& font) { return font.metrics().height + 2; }

}  // namespace

SharedUiResources::SharedUiResources()
{
    RefreshSystemColors();
    BuildFonts();
}

void SharedUiResources::BuildFonts()
{
    const plat::LogFont menu = plat::Font::menuFont();
    plat::LogFont lf;
    lf.height = menu.height;
    lf.weight = menu.weight;
    lf.italic = menu.italic;
    lf.charSet = plat::DEFAULT_CHARSET;
    if (menu.charSet > kLastWesternCharSet)
        lf.faceName = menu.faceName;
    else
        lf.faceName = plat::Font::isFamilyInstalled("Tahoma") ? "Tahoma" : "MS Sans Serif";
    m_fontNormal = plat::Font(lf);
    plat::LogFont underline = lf;
    underline.underline = true;
    m_fontUnderline = plat::Font(underline);
    plat::LogFont bold = lf;
    bold.weight = plat::FW_BOLD;
    m_fontBold = plat::Font(bold);

    plat::LogFont vertical;
    vertical.faceName = "Arial";
    vertical.height = menu.height;
    vertical.weight = menu.weight;
    vertical.italic = menu.italic;
    vertical.escapement = kVerticalDown;
    vertical.orientation = kVerticalOrientation;
    m_fontVertDown = plat::Font(vertical);
    vertical.escapement = kVerticalUp;
    m_fontVertUp = plat::Font(vertical);

    m_nTextHeight = TextHeight(m_fontNormal);
    m_nTextHeightVert = TextHeight(m_fontVertDown);
    // Only an NT of major version 4 or less was "old"; nothing here is one.
    m_bOldNt = false;
}

void SharedUiResources::RefreshSystemColors()
{
    plat::Dc screen;
    RefreshSystemColors(screen.getDeviceCaps(plat::BITSPIXEL));
}

void SharedUiResources::RefreshSystemColors(int bitsPerPixel)
{
    m_clrCtrlBack = plat::getSysColor(plat::COLOR_BTNFACE);
    m_clrCtrlText = plat::getSysColor(plat::COLOR_BTNTEXT);
    SetSchemeBrush(m_brCtrlBack, m_clrCtrlBack);
    for (int i = 0; i < kSchemeCount; ++i) {
        UiColorScheme& s = m_schemes[i];
        s.background = i == 0 ? m_clrCtrlBack : plat::rgb(255, 255, 255);
        s.text = m_clrCtrlText;
        s.reserved = 0;
        SetSchemeBrush(s.brush, s.background);
    }

    m_clrBtnFace = plat::getSysColor(plat::COLOR_BTNFACE);
    m_clrBtnShadow = plat::getSysColor(plat::COLOR_BTNSHADOW);
    m_clrBtnHilite = plat::getSysColor(plat::COLOR_BTNHIGHLIGHT);
    m_clrBtnText = plat::getSysColor(plat::COLOR_BTNTEXT);
    m_clrWindowFrame = plat::getSysColor(plat::COLOR_WINDOWFRAME);
    m_clr3DDkShadow = plat::getSysColor(plat::COLOR_3DDKSHADOW);
    m_clr3DLight = plat::getSysColor(plat::COLOR_3DLIGHT);
    m_clrGrayText = plat::getSysColor(plat::COLOR_GRAYTEXT);
    m_clrHighlight = plat::getSysColor(plat::COLOR_HIGHLIGHT);
    m_clrHighlightText = plat::getSysColor(plat::COLOR_HIGHLIGHTTEXT);
    SetSchemeBrush(m_hbrShadow, m_clrBtnShadow);
    SetSchemeBrush(m_hbrHighlight, m_clrBtnHilite);
    SetSchemeBrush(m_brBtnFace, m_clrBtnFace);
    SetSchemeBrush(m_brHighlight, m_clrHighlight);
    SetSchemeBrush(m_br3DDkShadow, m_clr3DDkShadow);

    m_nBitsPerPixel = bitsPerPixel;
    if (bitsPerPixel < 9) {
        // The rows alternate 0x55 and 0xAA: a checkerboard of face and highlight.
        plat::Bitmap dither(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) dither.setPixel(x, y, ((x + y) & 1) ? m_clrBtnHilite : m_clrBtnFace);
        m_brHalftone = plat::Brush::pattern(dither);
    } else {
        m_brHalftone = plat::Brush::solid(Halfway(m_clrBtnFace, m_clrBtnHilite));
    }
}

void SharedUiResources::SetSchemeBrush(plat::Brush& brush, plat::Color colour) { brush = plat::Brush::solid(colour); }

void SharedUiResources::SetSchemeColors(const std::array<std::pair<plat::Color, plat::Color>, kSchemeCount>& colours)
{
    for (int i = 0; i < kSchemeCount; ++i) {
        m_schemes[i].background = colours[i].first;
        m_schemes[i].text = colours[i].second;
        SetSchemeBrush(m_schemes[i].brush, colours[i].first);
    }
}

namespace {
std::unique_ptr<SharedUiResources>& SharedUiSlot()
{
    static std::unique_ptr<SharedUiResources> slot;
    return slot;
}
}  // namespace

SharedUiResources& GetSharedUiResources()
{
    std::unique_ptr<SharedUiResources>& slot = SharedUiSlot();
    if (!slot) {
        slot = std::make_unique<SharedUiResources>();
        // Its fonts and brushes go with the application object, before the toolkit does.
        if (plat::App* app = plat::App::instance()) app->addExitHandler([] { SharedUiSlot().reset(); });
    }
    return *slot;
}
