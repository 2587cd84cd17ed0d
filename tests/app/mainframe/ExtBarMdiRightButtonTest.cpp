// The menu bar's caption buttons as the program changes them: skin bitmaps by colour template,
// the size of the close bitmap, the kit's look without skins, and clicks on the main frame.
#include "controls/ExtBarMdiRightButton.h"

#include "tests/controls/ControlTestHost.h"
#include "frame/ChildFrames.h"
#include "common/DrawHelpers.h"
#include "common/settings/PublicData.h"
#include "controls/SkinBitmaps.h"
#include "platform/controls/ControlConstants.h"
#include "platform/frame/MdiChild.h"
#include "platform/frame/MdiFrame.h"
#include "platform/paint/Image.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace captionbuttons_test {

using plat::rgb;

// The main frame: records the system commands it is sent and the closes they ask for, which
// it refuses (as a frame whose user answers no).
class MainFrame : public plat::MdiFrame {
public:
    std::vector<plat::WParam> sysCommands;
    int closes = 0;

protected:
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::WM_SYSCOMMAND) sysCommands.push_back(w);
        return plat::MdiFrame::windowProc(msg, w, l);
    }
    void onClose() override { ++closes; }
};

class CaptionButtonsTest : public ctltest::ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        ASSERT_TRUE(main.createMain("main", plat::Rect{0, 0, 800, 600}));
        SetMainFrameWindow(&main);
        main.setMenu(MenuBar());
        child = main.createChildFrame("", "page");
        ASSERT_NE(child, nullptr);
        main.mdiMaximize(child);
        ASSERT_TRUE(child->isMaximized());
    }
    void TearDown() override
    {
        main.setCaptionButtonHooks(nullptr);
        SetMainFrameWindow(nullptr);
        main.destroy();
        SetColourTemplate("");
        ControlTest::TearDown();
    }
    static plat::Menu MenuBar()
    {
        plat::Menu file;
        file.appendMenu(plat::MF_STRING, 100, "打开");
        plat::Menu bar;
        bar.appendPopup("文件", file);
        return bar;
    }
    // The current page style's colour template (a style of its own each time, so it loads).
    void SetColourTemplate(const std::string& name)
    {
        const std::string style = "风格" + std::to_string(++styles);
        std::ofstream(dir / "Setting" / "windowstyle.ini")
            << "[页面风格]\n当前风格=" << style << "\n配色模板=" << name << "\n字体模板=标准\n[" << style
            << "]\n风格ID=1\n";
        GetPublicData()->LoadCurrentStyle();
    }
    int styles = 0;
    void WriteSkin(int face, const std::string& name, int w, int h, plat::Color c)
    {
        const auto folder = dir / "Face" / std::to_string(face) / "images";
        std::filesystem::create_directories(folder);
        plat::Bitmap bmp(w, h);
        bmp.fill(c);
        ASSERT_TRUE(plat::Image(bmp).save((folder / name).string(), plat::ImageFormat::Bmp));
    }
    plat::CaptionButtonInfo Button(plat::CaptionButtonKind kind) const
    {
        for (const plat::CaptionButtonInfo& b : main.captionButtons())
            if (b.kind == kind) return b;
        ADD_FAILURE() << "no such button";
        return {};
    }
    // What the hooks paint for a button at (0, 0); kNoColor when they leave it to the kit.
    plat::Color Painted(plat::CaptionButtonKind kind, bool hover)
    {
        QImage img(40, 40, QImage::Format_RGB32);
        img.fill(Qt::white);
        plat::Dc dc(img);
        plat::CaptionButtonInfo b;
        b.kind = kind;
        b.rect = {0, 0, 20, 20};
        b.hover = hover;
        if (!GetMdiRightButtonHooks().paint(dc, b)) return plat::kNoColor;
        return ctltest::At(img, 1, 1);
    }

    MainFrame main;
    plat::MdiChild* child = nullptr;
};

TEST_F(CaptionButtonsTest, SkinPathsUnderTheProgramFolder)
{
    const std::string root = (dir / "").string();
    EXPECT_EQ(GetSkinFolder(2, 0), root + "Face/2/");
    EXPECT_EQ(GetSkinFolder(4, 3), root + "Face/4/3/");
    EXPECT_EQ(GetSkinImagePath("关闭.bmp", 4), root + "Face/4/images/关闭.bmp");
}

TEST_F(CaptionButtonsTest, TheDarkTemplateTakesFaceFourAnyOtherFaceTwo)
{
    for (const char* name : {"关闭.bmp", "关闭2.bmp", "最大化.bmp", "缩小.bmp", "最小化2.bmp"}) {
        WriteSkin(2, name, 20, 20, rgb(20, 200, 20));
        WriteSkin(4, name, 20, 20, rgb(40, 40, 40));
    }
    SetColourTemplate(kDarkColourTemplate);
    EXPECT_EQ(CExtBarMdiRightButton::GetCaptionFace(), 4);
    EXPECT_EQ(Painted(plat::CaptionButtonKind::Close, false), rgb(40, 40, 40));
    SetColourTemplate("经典蓝");
    EXPECT_EQ(CExtBarMdiRightButton::GetCaptionFace(), 2);
    EXPECT_EQ(Painted(plat::CaptionButtonKind::Close, true), rgb(20, 200, 20));
    // The help button and the single maximise keep the kit's drawing.
    EXPECT_EQ(Painted(plat::CaptionButtonKind::Help, false), plat::kNoColor);
    EXPECT_EQ(Painted(plat::CaptionButtonKind::Maximize, false), plat::kNoColor);
    // A missing picture is left to the kit too.
    EXPECT_EQ(Painted(plat::CaptionButtonKind::Minimize, false), plat::kNoColor);
}

TEST_F(CaptionButtonsTest, BitmapNamesFollowTheStateAndTheMainWindow)
{
    using K = plat::CaptionButtonKind;
    const struct {
        K kind;
        bool hot, zoomed;
        const char* name;
    } cases[] = {
        {K::Close, false, false, "关闭.bmp"},      {K::Close, true, true, "关闭2.bmp"},
        {K::MaxRestore, false, false, "最大化.bmp"}, {K::MaxRestore, true, false, "最大化2.bmp"},
        {K::MaxRestore, false, true, "缩小.bmp"},  {K::MaxRestore, true, true, "缩小2.bmp"},
        {K::Minimize, false, true, "最小化.bmp"},  {K::Minimize, true, false, "最小化2.bmp"},
        {K::Help, true, false, ""},                {K::Maximize, false, false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CExtBarMdiRightButton::GetBitmapName(c.kind, c.hot, c.zoomed), c.name) << c.name;
}

TEST_F(CaptionButtonsTest, ButtonsGrowToTheCloseBitmapOfFaceTwoLessTwo)
{
    const plat::Size kit = main.captionButtonSize();
    main.setCaptionButtonHooks(&GetMdiRightButtonHooks());
    EXPECT_EQ(main.captionButtonSize(), kit);  // no skin: the kit's size
    WriteSkin(2, kCaptionSizeBitmap, 30, 24, rgb(1, 2, 3));
    WriteSkin(4, kCaptionSizeBitmap, 50, 50, rgb(1, 2, 3));
    SetColourTemplate(kDarkColourTemplate);  // the size comes from face 2 whatever the template
    EXPECT_EQ(main.captionButtonSize(), (plat::Size{28, 22}));
    const plat::CaptionButtonInfo close = Button(plat::CaptionButtonKind::Close);
    EXPECT_EQ(close.rect.width(), 28);
    EXPECT_EQ(close.rect.height(), 22);
}

TEST_F(CaptionButtonsTest, WithoutSkinsTheKitsLookShowsAndClicksActOnTheMainFrame)
{
    const plat::Bitmap kitLook = main.renderCaptionButtons();
    ASSERT_FALSE(kitLook.isNull());
    main.setCaptionButtonHooks(&GetMdiRightButtonHooks());
    EXPECT_TRUE(plat::Image(main.renderCaptionButtons()).samePixels(plat::Image(kitLook)));

    EXPECT_TRUE(main.clickCaptionButton(plat::CaptionButtonKind::Close));
    EXPECT_TRUE(main.clickCaptionButton(plat::CaptionButtonKind::Minimize));
    EXPECT_EQ(main.sysCommands, (std::vector<plat::WParam>{plat::SC_CLOSE, plat::SC_MINIMIZE}));
    EXPECT_EQ(main.closes, 1);  // the close goes to the main frame's own close handling
    EXPECT_TRUE(child->exists());  // the child frame is not the target
    EXPECT_TRUE(child->isMaximized());
}

TEST_F(CaptionButtonsTest, RestoreTogglesTheMainFrame)
{
    main.setCaptionButtonHooks(&GetMdiRightButtonHooks());
    main.show(plat::SW_SHOWMAXIMIZED);
    ASSERT_TRUE(main.isZoomed());
    EXPECT_TRUE(main.clickCaptionButton(plat::CaptionButtonKind::MaxRestore));
    EXPECT_FALSE(main.isZoomed());
    EXPECT_TRUE(main.clickCaptionButton(plat::CaptionButtonKind::MaxRestore));
    EXPECT_TRUE(main.isZoomed());
    EXPECT_TRUE(main.sysCommands.empty());
}

TEST_F(CaptionButtonsTest, ClicksWithoutAMainFrameAreDropped)
{
    main.setCaptionButtonHooks(&GetMdiRightButtonHooks());
    SetMainFrameWindow(nullptr);
    EXPECT_TRUE(main.clickCaptionButton(plat::CaptionButtonKind::Close));
    EXPECT_TRUE(main.sysCommands.empty());
    EXPECT_TRUE(child->exists());
}

TEST_F(CaptionButtonsTest, FirstStartDrawsTheMissingSkinImages)
{
    EXPECT_EQ(EnsureCaptionButtonSkins(), 16);
    EXPECT_EQ(EnsureCaptionButtonSkins(), 0);
    plat::Size size;
    EXPECT_TRUE(GetSkinBitmapInfo(&size, "缩小2.bmp", 4));
    EXPECT_GT(size.cx, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "Face" / "2" / "images" / "最小化.bmp"));
}

// A one-row 8-bit BMP whose header counts `colours` table entries while the file holds `held`.
std::string EightBitBmp(std::uint32_t colours, std::uint32_t held)
{
    std::string b;
    auto put16 = [&](std::uint32_t v) { b.push_back(char(v & 0xFF)), b.push_back(char(v >> 8 & 0xFF)); };
    auto put32 = [&](std::uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); };
    const std::uint32_t offBits = 14 + 40 + held * 4;
    b += "BM";
    put32(offBits + 4);
    put32(0);
    put32(offBits);
    put32(40);
    put32(2);  // width
    put32(1);  // height
    put16(1);
    put16(8);
    put32(0);
    put32(4);
    put32(2835);
    put32(2835);
    put32(colours);
    put32(0);
    for (std::uint32_t i = 0; i < held; ++i) put32(i * 0x101010);
    put32(0x00000100);  // two pixels and padding
    return b;
}

TEST_F(CaptionButtonsTest, ABitmapClaimingMoreColoursThanItHoldsIsRefused)
{
    const struct {
        const char* name;
        std::uint32_t colours, held;
        int expected;
    } cases[] = {{"whole.bmp", 4, 4, 1}, {"short.bmp", 256, 4, 0}, {"full.bmp", 0, 256, 1}, {"implied.bmp", 0, 8, 0}};
    for (const auto& c : cases) {
        std::ofstream(dir / c.name, std::ios::binary) << EightBitBmp(c.colours, c.held);
        plat::Bitmap bitmap;
        EXPECT_EQ(LoadBmpFile(bitmap, (dir / c.name).string(), nullptr), c.expected) << c.name;
    }
}

} // namespace captionbuttons_test
