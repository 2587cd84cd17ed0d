// The system-colour cache of the palette controls: what it reads, what it keeps, and its
// refresh through the drop-down palette window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include "controls/FODropColorPaletteWnd.h"
#include "platform/paint/Screen.h"
#include "platform/ui/App.h"
#include "platform/ui/Window.h"
#include "controls/FOSysColorCache.h"
#include "tests/controls/grid/GridTestSupport.h"

namespace fo_sys_color_cache_local {

class CountingPaletteWnd : public CFODropColorPaletteWnd {
public:
    int paints = 0;

protected:
    void onPaint(plat::Dc& dc) override
    {
        ++paints;
        CFODropColorPaletteWnd::onPaint(dc);
    }
};

class FOSysColorCacheTest : public ::testing::Test {
protected:
    FOSysColorCacheTest() { gridtest::TheApp(); }
    void SetUp() override
    {
        plat::resetSysColors();
        saved = QApplication::palette();
    }
    void TearDown() override
    {
        QApplication::setPalette(saved);
        plat::resetSysColors();
        GetFOSysColorCache().RefreshColors();
    }
    static void SetButtonFace(QColor c)
    {
        QPalette p = QApplication::palette();
        p.setColor(QPalette::Button, c);
        QApplication::setPalette(p);
    }
    QPalette saved;
};

TEST_F(FOSysColorCacheTest, FieldsHoldThePlatformsColoursAndMetrics)
{
    const CFOSysColorCache c;
    struct ColourCase {
        plat::Color value;
        int index;
    };
    const ColourCase colours[] = {
        {c.buttonFaceColor, plat::COLOR_BTNFACE},
        {c.buttonHighlightColor, plat::COLOR_BTNHIGHLIGHT},
        {c.buttonShadowColor, plat::COLOR_BTNSHADOW},
        {c.buttonTextColor, plat::COLOR_BTNTEXT},
        {c.darkShadowColor, plat::COLOR_3DDKSHADOW},
        {c.shadowColor2, plat::COLOR_BTNSHADOW},
        {c.highlightColor2, plat::COLOR_BTNHIGHLIGHT},
        {c.lightColor, plat::COLOR_3DLIGHT},
        {c.activeCaptionColor, plat::COLOR_ACTIVECAPTION},
        {c.inactiveCaptionColor, plat::COLOR_INACTIVECAPTION},
        {c.inactiveCaptionTextColor, plat::COLOR_INACTIVECAPTIONTEXT},
        {c.desktopColor, plat::COLOR_BACKGROUND},
        {c.windowFrameColor, plat::COLOR_WINDOWFRAME},
        {c.selectionColor, plat::COLOR_HIGHLIGHT},
        {c.windowTextColor, plat::COLOR_WINDOWTEXT},
        {c.grayTextColor, plat::COLOR_GRAYTEXT},
        {c.selectionTextColor, plat::COLOR_HIGHLIGHTTEXT},
        {c.hotTrackColor, plat::COLOR_HOTLIGHT},
    };
    for (const ColourCase& k : colours) EXPECT_EQ(k.value, plat::getSysColor(k.index)) << k.index;
    struct MetricCase {
        std::int32_t value;
        int index;
    };
    const MetricCase metrics[] = {
        {c.edgeWidth, plat::SM_CXEDGE},     {c.edgeHeight, plat::SM_CYEDGE},   {c.borderWidth, plat::SM_CXBORDER},
        {c.screenWidth, plat::SM_CXSCREEN}, {c.screenHeight, plat::SM_CYSCREEN}, {c.vScrollWidth, plat::SM_CXVSCROLL},
        {c.frameWidth, plat::SM_CXFRAME},   {c.frameHeight, plat::SM_CYFRAME}, {c.dialogFrameWidth, plat::SM_CXDLGFRAME},
    };
    for (const MetricCase& k : metrics) EXPECT_EQ(k.value, plat::getSystemMetrics(k.index)) << k.index;
    EXPECT_EQ(c.spareColor, 0u);
    EXPECT_EQ(c.isOldNt, 0);
    EXPECT_EQ(c.bitsPerPixel, 32);
    static_assert(sizeof(CFOSysColorCache) == 30 * 4, "thirty 32-bit fields");
}

TEST_F(FOSysColorCacheTest, TheVersionDecidesHotTrackAndOldNt)
{
    struct Case {
        int platformId;
        int major;
        bool oldNt;
        bool oldHotTrack;
    };
    const Case cases[] = {{2, 4, true, true}, {1, 4, false, true}, {2, 5, false, false}, {2, 6, false, false}};
    for (const Case& k : cases) {
        EXPECT_EQ(CFOSysColorCache::IsOldNtVersion(k.platformId, k.major), k.oldNt) << k.major;
        EXPECT_EQ(CFOSysColorCache::HotTrackColorFor(k.major),
                  k.oldHotTrack ? 0x00FF0000u : plat::getSysColor(plat::COLOR_HOTLIGHT))
            << k.major;
    }
}

TEST_F(FOSysColorCacheTest, RefreshesKeepTheSpareColourAndTheMetrics)
{
    CFOSysColorCache c;
    const std::int32_t width = c.screenWidth;
    c.screenWidth = 1;
    plat::setSysColor(plat::COLOR_BTNFACE, plat::rgb(1, 2, 3));
    for (int i = 0; i < 3; ++i) c.RefreshColors();
    EXPECT_EQ(c.spareColor, 0u);
    EXPECT_EQ(c.buttonFaceColor, plat::rgb(1, 2, 3));
    EXPECT_EQ(c.screenWidth, 1);
    c.ReadMetrics();
    EXPECT_EQ(c.screenWidth, width);
}

TEST_F(FOSysColorCacheTest, APaletteChangeRefreshesThroughAnOpenPaletteWindow)
{
    CFOSysColorCache& cache = GetFOSysColorCache();
    cache.RefreshColors();
    const plat::Color before = cache.buttonFaceColor;
    // Without a palette window the cache keeps its colours.
    SetButtonFace(QColor(11, 22, 33));
    EXPECT_EQ(cache.buttonFaceColor, before);

    plat::Window host;
    plat::CreateParams p;
    p.className = "ColourCacheTestHost";
    p.style = plat::WS_OVERLAPPED | plat::WS_VISIBLE;
    p.rect = {0, 0, 300, 200};
    ASSERT_TRUE(host.create(p));
    CountingPaletteWnd palette;
    ASSERT_TRUE(palette.Create(plat::WS_CHILD | plat::WS_VISIBLE, plat::Rect{0, 0, 200, 150}, &host, 5, 0, false));
    palette.updateWindow();
    const int paints = palette.paints;
    const std::int32_t width = cache.screenWidth;
    cache.screenWidth = 7;
    SetButtonFace(QColor(44, 55, 66));
    EXPECT_EQ(cache.buttonFaceColor, plat::rgb(44, 55, 66));
    EXPECT_EQ(cache.spareColor, 0u);
    EXPECT_EQ(cache.screenWidth, 7);  // metrics are not read again
    cache.screenWidth = width;
    palette.updateWindow();
    EXPECT_GT(palette.paints, paints);
}

} // namespace fo_sys_color_cache_local
