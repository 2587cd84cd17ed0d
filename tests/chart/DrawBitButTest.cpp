// Button bars: specifications, layout from the right edge, hover frame, clicks and states.
#include "controls/DrawBitBut.h"

#include "chart/objects/ChartObjectsTestSupport.h"
#include "common/BitmapExport.h"
#include "common/FolderBuilder.h"
#include "common/TempProgramDir.h"
#include "common/settings/FormulaLinks.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/paint/Dc.h"

#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>

namespace drawbitbuttest_local {

using namespace charttest;

// A picture of the width in the button folder, in one colour.
void WritePicture(const std::string& name, int width, plat::Color colour)
{
    plat::Bitmap bmp(width, 16);
    bmp.fill(colour);
    const auto dib = BitmapToDIB(bmp, BI_RGB);
    ASSERT_TRUE(dib);
    std::filesystem::create_directories(GetUserDataPath(31));
    ASSERT_TRUE(SaveDIBToFile(GetUserDataPath(31) + name, &*dib));
}

class ButtonBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        // The program's own pictures in this folder, whatever folder an earlier test used.
        EnsureButtonPictures();
    }
    TempProgramDir dir;
};

TEST_F(ButtonBar, SpecificationsNeedThreeFieldsAndALoadedPicture)
{
    WritePicture("w16.bmp", 16, plat::rgb(1, 2, 3));
    struct Case {
        const char* spec;
        bool made;
    } cases[] = {
        {"放大.bmp,0,15,,,放大/缩小本视图", true},  // the program's own picture
        {" w16.bmp , 512 , 20 , x ", true},
        {"w16.bmp,0", false},
        {",0,15,,,tip", false},
        {"missing.bmp,0,15", false},
        {"../w16.bmp,0,15", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        CDrawBitBut bar;
        ObjectBitButtom* button = bar.AddBitmapButton(c.spec, 9);
        EXPECT_EQ(button != nullptr, c.made);
        EXPECT_EQ(bar.GetCount(), c.made ? 1 : 0);
    }
    CDrawBitBut bar;
    ObjectBitButtom* b = bar.AddLabelButton(" w16.bmp , 512 , 20 , x ,y, the tip ", 9);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->flags, 512u);
    EXPECT_EQ(b->commandId, 20);
    EXPECT_EQ(b->text1, "x");
    EXPECT_EQ(b->text2, "y");
    EXPECT_EQ(b->tip, "the tip");
    EXPECT_EQ(b->extra, 9);
    EXPECT_EQ(bar.GetLabelCount(), 1);
    EXPECT_EQ(GetCachedBitmap("w16.bmp"), b->normal);
    EXPECT_TRUE(plat::fileExists(GetUserDataPath(31) + "Left.bmp"));
}

TEST_F(ButtonBar, APathInTheSpecificationOpensNoFile)
{
    // A picture outside the button folder that the name would reach.
    WritePicture("../x.bmp", 16, plat::rgb(9, 9, 9));
    ASSERT_TRUE(plat::fileExists(GetUserDataPath(31) + "../x.bmp"));
    CDrawBitBut bar;
    EXPECT_EQ(bar.AddBitmapButton("../x.bmp,0,15"), nullptr);
    EXPECT_TRUE(GetCachedBitmap("../x.bmp")->isNull());
}

class DrawnBar : public ButtonBar {
protected:
    void SetUp() override
    {
        ButtonBar::SetUp();
        WritePicture("b16.bmp", 16, plat::rgb(0, 0, 200));
        WritePicture("b20.bmp", 20, plat::rgb(0, 200, 0));
        WritePicture("b24.bmp", 24, plat::rgb(200, 200, 0));
        first = bar.AddBitmapButton("b16.bmp,0,1,,,first tip");
        second = bar.AddBitmapButton("b20.bmp,0,2");
        third = bar.AddBitmapButton("b24.bmp,0,3");
        ASSERT_TRUE(first && second && third);
    }
    int Draw()
    {
        return bar.DrawBitmapButtons(dc, plat::Rect{400, 10, 500, 40});
    }
    CDrawBitBut bar;
    ObjectBitButtom* first = nullptr;
    ObjectBitButtom* second = nullptr;
    ObjectBitButtom* third = nullptr;
    QImage image{600, 100, QImage::Format_RGB32};
    plat::Dc dc{image};
};

TEST_F(DrawnBar, ButtonsLineUpFromTheRightEdge)
{
    dc.fillSolidRect(plat::Rect{0, 0, 600, 100}, 0);
    EXPECT_EQ(Draw(), 65);
    EXPECT_EQ(third->rect, (plat::Rect{476, 10, 500, 26}));
    EXPECT_EQ(second->rect, (plat::Rect{456, 10, 476, 26}));
    EXPECT_EQ(first->rect, (plat::Rect{440, 10, 456, 26}));
    EXPECT_EQ(dc.getPixel(480, 15), plat::rgb(200, 200, 0));
    EXPECT_EQ(dc.getPixel(460, 15), plat::rgb(0, 200, 0));
    EXPECT_EQ(dc.getPixel(445, 15), plat::rgb(0, 0, 200));
    EXPECT_EQ(dc.getPixel(439, 15), 0u);
    EXPECT_EQ(bar.GetBitmapButtonsWidth(), 62);

    second->flags |= kButtonSkipped;
    second->rect = {};
    EXPECT_EQ(Draw(), 16 + 24 + 5);
    EXPECT_EQ(first->rect, (plat::Rect{460, 10, 476, 26}));
    RecordingView view;
    EXPECT_FALSE(bar.OnClick(458, 15, &view)) << "a skipped button takes no click";
    EXPECT_EQ(CDrawBitBut().DrawBitmapButtons(dc, plat::Rect{0, 0, 10, 10}), 0);
}

TEST_F(DrawnBar, AClickHandsTheButtonToTheViewAndAGapAnswersFalse)
{
    Draw();
    RecordingView view;
    EXPECT_FALSE(bar.OnClick(480, 15, nullptr));
    EXPECT_TRUE(bar.OnClick(480, 15, &view));
    ASSERT_EQ(view.requests.size(), 1u);
    EXPECT_EQ(view.requests[0].first, -2);
    EXPECT_EQ(view.requests[0].second, third);
    EXPECT_FALSE(bar.OnClick(430, 15, &view));
    EXPECT_FALSE(bar.OnClick(480, 30, &view));
    EXPECT_EQ(view.requests.size(), 1u);
}

// What reached the main window: the message and the tooltip request record.
std::vector<std::pair<int, std::string>> g_tooltips;
intptr_t RecordTooltip(const char* name, int offset, void* lParam)
{
    g_tooltips.push_back({offset, name ? name : ""});
    return 1;
}

TEST_F(DrawnBar, TheHoveredButtonIsFramedInRedAndItsTooltipAsked)
{
    Draw();
    g_tooltips.clear();
    SetMainWindowSenderForTests(&RecordTooltip);
    RecordingView view;
    EXPECT_TRUE(bar.OnMouseHover(445, 15, &view));  // the first button has a tooltip
    EXPECT_EQ(g_tooltips.size(), 1u);
    EXPECT_FALSE(bar.OnMouseHover(460, 15, &view));  // the second has none
    EXPECT_EQ(g_tooltips.size(), 1u);
    EXPECT_EQ(bar.m_rcHover, second->rect);
    dc.fillSolidRect(plat::Rect{0, 0, 600, 100}, 0);
    Draw();
    EXPECT_EQ(dc.getPixel(456, 10), plat::rgb(255, 0, 0));
    EXPECT_EQ(dc.getPixel(475, 25), plat::rgb(255, 0, 0));
    EXPECT_EQ(dc.getPixel(460, 15), plat::rgb(0, 200, 0)) << "inside the frame the picture stays";

    view.invalidations.clear();
    EXPECT_FALSE(bar.OnMouseHover(300, 15, &view));  // the mouse left: the view repaints
    EXPECT_EQ(view.invalidations.size(), 1u);
    EXPECT_TRUE(bar.m_rcHover.isEmpty());
    SetMainWindowSenderForTests(nullptr);
}

TEST_F(ButtonBar, TheRefreshButtonShowsItsAlternatePictureWhenSwitchedOff)
{
    WritePicture("r16.bmp", 16, plat::rgb(0, 0, 200));
    CDrawBitBut bar;
    ObjectBitButtom* refresh = bar.AddLabelButton("r16.bmp,0,21");
    ASSERT_NE(refresh, nullptr);
    refresh->alternate = std::make_unique<plat::Bitmap>(16, 16);
    refresh->alternate->fill(plat::rgb(200, 0, 0));
    QImage image(100, 40, QImage::Format_RGB32);
    plat::Dc dc(image);
    EXPECT_EQ(bar.DrawLabelButtons(dc, plat::Rect{0, 0, 100, 20}), 18);
    EXPECT_EQ(dc.getPixel(90, 5), plat::rgb(0, 0, 200));
    std::filesystem::create_directories(std::filesystem::path(GetUserSettingIniPath()).parent_path());
    ASSERT_TRUE(plat::profile::writeInt("NewKLine", "刷新最新柱", 0, GetUserSettingIniPath()));
    bar.DrawLabelButtons(dc, plat::Rect{0, 0, 100, 20});
    EXPECT_EQ(dc.getPixel(90, 5), plat::rgb(200, 0, 0));

    // The left-quote button stands at the left edge, drawn by the state drawing only.
    ObjectBitButtom* left = bar.AddLabelButton("r16.bmp,0,23,1");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(bar.DrawStateButtons(dc, plat::Rect{10, 20, 100, 40}), 18);
    EXPECT_EQ(left->rect, (plat::Rect{10, 20, 26, 36}));
    EXPECT_TRUE(bar.SetButtonChecked(21, true));
    EXPECT_EQ(refresh->current, refresh->alternate.get());
    EXPECT_TRUE(bar.SetButtonFlags(21, true, kButtonSkipped));
    EXPECT_TRUE(refresh->IsSkipped());
    EXPECT_FALSE(bar.SetButtonFlags(99, true, 1));
    EXPECT_EQ(bar.RemoveLabelButton(&bar, nullptr), 2);
    left->owner = &bar;
    EXPECT_EQ(bar.RemoveLabelButton(&bar, nullptr), 0);
    EXPECT_EQ(bar.GetLabelCount(), 1);
}

} // namespace drawbitbuttest_local
