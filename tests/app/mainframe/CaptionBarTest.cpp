// The menu bar painted as the title bar: the skin folders of its images, the title as a picture
// or as text, a title too wide for the bar, double clicks and presses, and the chart title bar.
#include "app/mainframe/CaptionBar.h"

#include "app/mainframe/MainFrameTestSupport.h"
#include "app/resources/AppResources.h"
#include "app/title/SelfButtonBar.h"
#include "app/title/SelfDrawSettings.h"
#include "app/title/TopTitleStrip.h"
#include "common/DrawHelpers.h"
#include "controls/ExtBarMdiRightButton.h"
#include "platform/paint/Dc.h"
#include "platform/ui/App.h"

#include <gtest/gtest.h>

namespace caption_bar_test {

using mainframetest::TitleBarTest;
using plat::rgb;

constexpr plat::Color kGreen = rgb(0, 160, 0);
constexpr plat::Color kBlue = rgb(0, 0, 200);
constexpr plat::Color kGrey = rgb(90, 90, 90);
constexpr plat::Color kDarkGreen = rgb(0, 60, 0);
constexpr plat::Color kDarkBlue = rgb(0, 0, 60);
constexpr plat::Color kDarkGrey = rgb(30, 30, 30);
constexpr plat::Color kMagenta = rgb(255, 0, 255);

class CaptionBarTest : public TitleBarTest {
protected:
    void SetUp() override
    {
        TitleBarTest::SetUp();
        ResetCaptionBitmaps();
        SetMainTitleText("");
        WriteSkin(2, "title_Mid.bmp", 4, 20, kGreen);
        WriteSkin(2, "title_LeftRight.bmp", 4, 20, kBlue);
        WriteSkin(2, "menu_back.bmp", 4, 20, kGrey);
        WriteSkin(4, "title_Mid.bmp", 4, 20, kDarkGreen);
        WriteSkin(4, "title_LeftRight.bmp", 4, 20, kDarkBlue);
        WriteSkin(4, "menu_back.bmp", 4, 20, kDarkGrey);
    }
    void TearDown() override
    {
        ResetCaptionBitmaps();
        SetMainTitleText("");
        TitleBarTest::TearDown();
    }
    // Paints the caption over a white bar of the size; the painter's result in *result.
    plat::Bitmap Paint(int w, int h, int* result = nullptr, int itemsRight = 0)
    {
        plat::Bitmap bitmap(w, h);
        bitmap.fill(rgb(255, 255, 255));
        plat::Dc dc;
        dc.selectBitmap(bitmap);
        const int r = PaintMainCaption(&dc, plat::Rect{0, 0, w, h}, 0, itemsRight);
        if (result) *result = r;
        return bitmap;
    }
    static int CountColour(const plat::Bitmap& b, plat::Color c)
    {
        int n = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                if (b.pixel(x, y) == c) ++n;
        return n;
    }
};

TEST_F(CaptionBarTest, DarkTemplateTakesSkinFourOthersSkinTwo)
{
    SetColourTemplate("经典蓝");
    int result = 0;
    plat::Bitmap bar = Paint(300, 20, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(bar.pixel(100, 10), kGreen);
    EXPECT_EQ(bar.pixel(1, 10), kBlue);
    EXPECT_EQ(bar.pixel(298, 10), kBlue);

    ResetCaptionBitmaps();
    SetColourTemplate(kDarkColourTemplate);
    EXPECT_EQ(GetCaptionSkinNumber(), 4);
    bar = Paint(300, 20, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(bar.pixel(100, 10), kDarkGreen);
    EXPECT_EQ(bar.pixel(1, 10), kDarkBlue);
}

TEST_F(CaptionBarTest, PlainBackgroundAlwaysTakesSkinTwo)
{
    SetColourTemplate(kDarkColourTemplate);
    plat::Bitmap bitmap(50, 20);
    plat::Dc dc;
    dc.selectBitmap(bitmap);
    EXPECT_EQ(PaintMenuBarBackground(&dc, plat::Rect{0, 0, 50, 20}), 1);
    EXPECT_EQ(bitmap.pixel(25, 10), kGrey);
    EXPECT_EQ(PaintMenuBarBackground(nullptr, plat::Rect{0, 0, 50, 20}), 0);
}

TEST_F(CaptionBarTest, TitleIsTextInRedWithoutTheCaptionPicture)
{
    SetMainTitleText("行情分析终端");
    plat::Bitmap bar = Paint(300, 20);
    EXPECT_GT(CountColour(bar, rgb(255, 0, 0)), 10);
    EXPECT_EQ(CountColour(bar, kMagenta), 0);

    WriteSkin(2, "title_Caption.bmp", 30, 10, kMagenta);
    bar = Paint(300, 20);
    EXPECT_EQ(CountColour(bar, kMagenta), 300);
    EXPECT_EQ(CountColour(bar, rgb(255, 0, 0)), 0);
    // Centred: the picture's middle is the bar's.
    EXPECT_EQ(bar.pixel(151, 10), kMagenta);
}

TEST_F(CaptionBarTest, TitleKeepsRightOfTheMenuItems)
{
    SetMainTitleText("行情分析终端");
    const auto redLeftOf = [](const plat::Bitmap& b, int right) {
        int n = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < right && x < b.width(); ++x)
                if (b.pixel(x, y) == rgb(255, 0, 0)) ++n;
        return n;
    };
    struct Case {
        int width, itemsRight;
        bool drawn;
    };
    // Centred on the bar when the items end short of it; else in the room beside them; none
    // where that room is too small.
    for (const Case c : {Case{600, 100, true}, Case{600, 300, true}, Case{600, 480, true}, Case{600, 520, false},
                         Case{300, 0, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + " wide, items to " + std::to_string(c.itemsRight));
        const plat::Bitmap bar = Paint(c.width, 20, nullptr, c.itemsRight);
        EXPECT_EQ(redLeftOf(bar, c.itemsRight), 0);
        const plat::Rect title = GetMainTitleRect();
        EXPECT_EQ(CountColour(bar, rgb(255, 0, 0)) > 10, c.drawn);
        EXPECT_EQ(!title.isEmpty(), c.drawn);
        if (!c.drawn) continue;
        EXPECT_GE(title.left, c.itemsRight);
        EXPECT_LE(title.right, c.width);
        if (c.itemsRight <= 100) {
            EXPECT_NEAR((title.left + title.right) / 2, c.width / 2, 2) << "centred";
        }
    }
}

TEST_F(CaptionBarTest, MissingOrBrokenPlatesLeaveTheBarsOwnFace)
{
    int result = -1;
    apptest::WriteFile(dir / "Face/2/images/title_LeftRight.bmp", "not a bitmap file");
    Paint(100, 20, &result);
    EXPECT_EQ(result, 0);
    // A cut bitmap file does not load either.
    const std::string whole = mainframetest::BmpBytes(4, 20, kBlue);
    apptest::WriteFile(dir / "Face/2/images/title_LeftRight.bmp", whole.substr(0, whole.size() - 8));
    Paint(100, 20, &result);
    EXPECT_EQ(result, 0);
    // Tried again at the next paint once the file is whole.
    WriteSkin(2, "title_LeftRight.bmp", 4, 20, kBlue);
    Paint(100, 20, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(PaintMainCaption(nullptr, plat::Rect{0, 0, 10, 10}), 0);
}

TEST_F(CaptionBarTest, TitleWiderThanTheBarDrawsNeitherTitleNorButtons)
{
    WriteSetting("Brannock.ini", "[标题按钮]\n1=a.bmp;0;100;https://h.example/r;说明\n");
    WriteSkin(3, "a.bmp", 16, 20, rgb(200, 100, 0));
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    ASSERT_EQ(frame.GetCaptionButtons().size(), 1u);
    SetMainTitleText("一个很长很长很长很长的标题");
    int result = 0;
    plat::Bitmap bar = Paint(40, 20, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(CountColour(bar, rgb(255, 0, 0)), 0);
    EXPECT_TRUE(frame.GetCaptionButtons()[0].rcButton.isEmpty());

    SetMainTitleText("短");
    bar = Paint(300, 20, &result);
    EXPECT_EQ(frame.GetCaptionButtons()[0].rcButton, (plat::Rect{284, 0, 300, 20}));
    EXPECT_EQ(bar.pixel(290, 10), rgb(200, 100, 0));
    frame.destroy();
}

TEST_F(CaptionBarTest, DoubleClickTogglesMaximisedButNotOnACaptionButton)
{
    mainframetest::MoveRecordingFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    frame.show(plat::SW_SHOW);
    const plat::Rect bar{0, 0, 300, 20};
    ASSERT_FALSE(frame.isZoomed());
    EXPECT_EQ(OnCaptionMouse(nullptr, 0, 50, 5, bar, plat::WM_LBUTTONDBLCLK), 1);
    EXPECT_TRUE(frame.isZoomed());
    EXPECT_EQ(OnCaptionMouse(nullptr, 0, 50, 5, bar, plat::WM_LBUTTONDBLCLK), 1);
    EXPECT_FALSE(frame.isZoomed());

    SRightTopButtonInfo button;
    button.rcButton = plat::Rect{280, 0, 300, 20};
    frame.GetCaptionButtons().push_back(button);
    EXPECT_EQ(OnCaptionMouse(nullptr, 0, 290, 5, bar, plat::WM_LBUTTONDBLCLK), 1);
    EXPECT_FALSE(frame.isZoomed());
    EXPECT_EQ(OnCaptionMouse(nullptr, 0, 50, 5, bar, plat::WM_MOUSEMOVE), 0);
    EXPECT_EQ(OnCaptionMouse(nullptr, 0, 50, 5, bar, plat::WM_RBUTTONDOWN), 0);
    frame.destroy();
    EXPECT_EQ(OnCaptionMouse(nullptr, 0, 50, 5, bar, plat::WM_LBUTTONDBLCLK), 0);
}

TEST_F(CaptionBarTest, PressMovesARestoredWindowOnly)
{
    mainframetest::MoveRecordingFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    frame.show(plat::SW_SHOW);
    const plat::Rect bar{0, 0, 300, 20};
    EXPECT_EQ(OnCaptionMouse(nullptr, 0, 50, 5, bar, plat::WM_LBUTTONDOWN), 1);
    plat::App::processEvents(0);
    ASSERT_EQ(frame.moves.size(), 1u);
    const plat::Rect window = frame.windowRect();
    EXPECT_EQ(plat::xFromLParam(frame.moves[0]), window.left + 50);
    EXPECT_EQ(plat::yFromLParam(frame.moves[0]), window.top + 5);

    frame.show(plat::SW_SHOWMAXIMIZED);
    ASSERT_TRUE(frame.isZoomed());
    EXPECT_EQ(OnCaptionMouse(nullptr, 0, 50, 5, bar, plat::WM_LBUTTONDOWN), 0);
    plat::App::processEvents(0);
    EXPECT_EQ(frame.moves.size(), 1u);
    frame.destroy();
}

TEST_F(CaptionBarTest, StandardMenuBarGetsTheCaptionHooks)
{
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    EXPECT_EQ(frame.menuBarHooks(), &GetCaptionBarHooks());
    EXPECT_EQ(frame.GetMenuBarMode(), kMenuBarModeCaption);
    frame.destroy();
}

TEST_F(CaptionBarTest, ChartTitleBarWithItsButtonImages)
{
    plat::Bitmap bitmap(200, 20);
    bitmap.fill(rgb(255, 255, 255));
    plat::Dc dc;
    dc.selectBitmap(bitmap);
    const plat::Rect rect{0, 0, 200, 20};
    EXPECT_EQ(DrawChartTitleBar(&dc, rect, 0), 0);
    EXPECT_EQ(DrawChartTitleBar(nullptr, rect, 0), 0);
    EXPECT_EQ(bitmap.pixel(10, 10), rgb(255, 255, 255));

    WriteSetting("title_Chart.bmp", mainframetest::BmpBytes(2, 2, kGreen));
    WriteSetting("title_Chart_Max.bmp", mainframetest::BmpBytes(10, 10, kMagenta));
    EXPECT_EQ(DrawChartTitleBar(&dc, rect, kChartTitleMaximise), 1);
    EXPECT_EQ(bitmap.pixel(10, 10), kGreen);
    // Centred in the last 32 pixels: 168 + 11 to 168 + 21.
    EXPECT_EQ(bitmap.pixel(180, 10), kMagenta);
    EXPECT_EQ(bitmap.pixel(175, 10), kGreen);
    // The restore image is missing: skipped.
    EXPECT_EQ(DrawChartTitleBar(&dc, rect, kChartTitleRestore), 1);
    EXPECT_EQ(bitmap.pixel(180, 10), kGreen);
}

TEST_F(TitleBarTest, ProgramDrawsTheMissingPlatesOnce)
{
    const auto folder = dir / "Face/2/images";
    apptest::WriteFile(folder / "title_Mid.bmp", mainframetest::BmpBytes(4, 20, kGreen));
    EXPECT_EQ(EnsureCaptionBarSkins(), 5);  // two of skin 2, three of skin 4
    EXPECT_EQ(EnsureCaptionBarSkins(), 0);
    plat::Bitmap kept;
    ASSERT_EQ(LoadBmpFile(kept, (folder / "title_Mid.bmp").string(), nullptr), 1);
    EXPECT_EQ(kept.pixel(0, 0), kGreen);
    plat::Bitmap plate;
    ASSERT_EQ(LoadBmpFile(plate, (dir / "Face/4/images/title_LeftRight.bmp").string(), nullptr), 1);
    EXPECT_EQ(plate.height(), 24);

    // With the program's plates the caption paints and the title is text.
    ResetCaptionBitmaps();
    SetMainTitleText("标题");
    plat::Bitmap bar(200, 24);
    plat::Dc dc;
    dc.selectBitmap(bar);
    EXPECT_EQ(PaintMainCaption(&dc, plat::Rect{0, 0, 200, 24}), 1);
    // Above the letters the bar shows the middle plate and the end plate's body only: the end
    // plate, also stretched behind the title, has no edge that would show as a box there.
    const plat::Color body = bar.pixel(3, 1);
    for (int x = 0; x < 200; ++x)
        EXPECT_TRUE(bar.pixel(x, 1) == body || bar.pixel(x, 1) == kGreen) << x;
    EXPECT_EQ(bar.pixel(0, 1), body);
    EXPECT_EQ(bar.pixel(100, 1), body) << "behind the title";
    SetMainTitleText("");
    ResetCaptionBitmaps();
}

TEST_F(CaptionBarTest, TopTitleStripPaintsFromTheRightAndTakesItsClicks)
{
    ReleaseTopTitleStrip();
    EXPECT_EQ(OnTopTitleMouse(nullptr, 0, 5, 5, plat::Rect{0, 0, 300, 20}, plat::WM_LBUTTONDOWN), 0);
    // Drawn buttons need no pictures. The settings load once a process: drop what an earlier
    // test of the program loaded.
    WriteSetting("AdvanceFile.cfg", "[自绘制顶部工具条设置]\n是否使用高级绘制=1\n");
    ResetSelfDrawSettingsForTests();
    LoadSelfDrawSettings();
    WriteSetting("TopTitleButton.cfg", "[Top]\n1=,0,57664,,,,关于\n");
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    plat::Bitmap bitmap(300, 20);
    plat::Dc dc;
    dc.selectBitmap(bitmap);
    CSelfButtonBar& strip = EnsureTopTitleStripLoaded();
    ASSERT_EQ(strip.GetCount(), 1);
    strip.m_nCellWidth = 40;
    strip.m_nCellHeight = 20;
    EXPECT_GT(PaintTopTitleButtons(&dc, plat::Rect{100, 0, 300, 20}), 0);
    const plat::Rect r = strip.GetAt(0)->m_rect;
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r.right, 300);  // from the right
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    EXPECT_EQ(OnTopTitleMouse(nullptr, 0, x, y, plat::Rect{0, 0, 300, 20}, plat::WM_LBUTTONDBLCLK), 1);
    EXPECT_EQ(OnTopTitleMouse(nullptr, 0, x, y, plat::Rect{0, 0, 300, 20}, plat::WM_LBUTTONDOWN), 1);
    EXPECT_EQ(OnTopTitleMouse(nullptr, 0, 10, y, plat::Rect{0, 0, 300, 20}, plat::WM_LBUTTONDOWN), 0);
    EXPECT_EQ(OnTopTitleMouse(nullptr, 0, x, y, plat::Rect{0, 0, 300, 20}, plat::WM_MOUSEMOVE), 0);
    EXPECT_EQ(PaintTopTitleButtons(nullptr, plat::Rect{0, 0, 10, 10}), 0);
    frame.destroy();
    ReleaseTopTitleStrip();
    ResetSelfDrawSettingsForTests();
}

} // namespace caption_bar_test
