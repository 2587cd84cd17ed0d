// The exit prompt: the buttons placed from "CLOSESeting" of its own picture, the placeholder
// rule (without "TEMP" the OK item never lights but still acts), the drag posted by every
// click, Enter and Esc without a picture, and the page addresses it agrees to load.
#include "dialogs/DlgClose.h"

#include "app/AppTestSupport.h"
#include "common/DibFile.h"
#include "controls/LoginPos.h"
#include "dialogs/accounts/AccountSkinFiles.h"
#include "dialogs/accounts/PromptSkinFiles.h"
#include "platform/base/Profile.h"
#include "platform/controls/ControlConstants.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TestSupport.h"
#include "platform/web/Browser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace dlgclosetest_local {

class ProbeClose : public CDlgClose {
public:
    int drags = 0;
    using CDlgClose::HoverIndex;
    using CDlgClose::onPaint;

protected:
    void OnNcLButtonDown(int hitTest, plat::Point p) override
    {
        if (hitTest == plat::HTCAPTION) ++drags;
    }
};

class DlgCloseTest : public apptest::ProgramDirTest {
protected:
    void TearDown() override
    {
        plat::test::resetInjectedState();
        apptest::ProgramDirTest::TearDown();
    }
    void Section(const std::string& body)
    {
        std::ofstream(Path("Setting/LoginPos.cfg")) << "[CLOSESeting]\n" << body;
    }
};

} // namespace dlgclosetest_local
using namespace dlgclosetest_local;

// A start draws none of the prompts' pictures; the first of their windows to open draws what
// waits, and opens with its picture's size and buttons.
TEST_F(DlgCloseTest, AStartLeavesThePromptsPicturesToTheFirstOfTheirWindows)
{
    EnsureStartSkinFiles();
    const char* waiting[] = {"Setting/close.bmp", "Setting/close_down.bmp", "Face/3/images/Mini.bmp",
                             "Face/3/images/实时_logo.bmp", "Setting/register.bmp"};
    for (const char* picture : waiting) EXPECT_FALSE(std::filesystem::exists(Path(picture))) << picture;
    EXPECT_TRUE(std::filesystem::exists(Path("Face/3/images/悬浮窗_背景.bmp")));
    ProbeClose d;
    ASSERT_TRUE(d.createModeless(nullptr));
    for (const char* picture : waiting) EXPECT_TRUE(std::filesystem::exists(Path(picture))) << picture;
    EXPECT_EQ(d.clientRect().width(), kClosePromptWidth);
    EXPECT_EQ(d.Items().size(), 4u);
    // Drawn once: a picture gone later stays gone for the windows that open after.
    EXPECT_EQ(DrawWaitingSkinFiles(), 0);
}

TEST_F(DlgCloseTest, WithoutTempOkNeverLightsAndBothActWithTheDragPosted)
{
    EnsurePromptSkinFiles();
    Section("OK=70,150,90,30\nCancel=190,150,90,30\n");
    ProbeClose d;
    ASSERT_TRUE(d.createModeless(nullptr));
    EXPECT_EQ(d.clientRect().width(), kClosePromptWidth);
    EXPECT_EQ(d.clientRect().height(), kClosePromptHeight);
    ASSERT_EQ(d.Items().size(), 2u);
    EXPECT_EQ(d.Items()[0].id, CDlgClose::kIdOk);
    plat::test::injectMouse(d, plat::WM_MOUSEMOVE, {100, 160});
    EXPECT_EQ(d.HoverIndex(), 0);
    plat::test::injectMouse(d, plat::WM_MOUSEMOVE, {200, 160});
    EXPECT_EQ(d.HoverIndex(), 1);
    // "Pos_HTML" is missing: its place is hidden and no page is made.
    EXPECT_EQ(d.GetPage(), nullptr);
    EXPECT_FALSE(d.item(CDlgClose::kIdcPage)->isVisible());
    EXPECT_EQ(d.item(CDlgClose::kIdcPage)->style() & plat::WS_VISIBLE, 0u);

    plat::test::injectMouse(d, plat::WM_LBUTTONDOWN, {100, 160});
    plat::test::injectMouse(d, plat::WM_LBUTTONUP, {100, 160});
    EXPECT_EQ(d.m_nModalResult, plat::IDOK);
    plat::App::processEvents(0);
    EXPECT_EQ(d.drags, 1);

    ProbeClose c;
    ASSERT_TRUE(c.createModeless(nullptr));
    plat::test::injectMouse(c, plat::WM_LBUTTONDOWN, {200, 160});
    EXPECT_EQ(c.m_nModalResult, plat::IDCANCEL);
    // A press beside the buttons only drags.
    ProbeClose e;
    ASSERT_TRUE(e.createModeless(nullptr));
    plat::test::injectMouse(e, plat::WM_LBUTTONDOWN, {10, 10});
    plat::App::processEvents(0);
    EXPECT_EQ(e.m_nModalResult, -1);
    EXPECT_EQ(e.drags, 1);
}

TEST_F(DlgCloseTest, HoveringEitherButtonPaintsTheWholeLitPicture)
{
    EnsurePromptSkinFiles();
    Section("TEMP=0,0,1,1\nOK=70,150,90,30\nCancel=190,150,90,30\n");
    plat::Bitmap plain, lit;
    ASSERT_TRUE(LoadDibFile(plain, Path("Setting/close.bmp")));
    ASSERT_TRUE(LoadDibFile(lit, Path("Setting/close_down.bmp")));
    const plat::Point inCancel{195, 155};
    ASSERT_NE(plain.pixel(inCancel.x, inCancel.y), lit.pixel(inCancel.x, inCancel.y));

    ProbeClose d;
    ASSERT_TRUE(d.createModeless(nullptr));
    const auto paintAt = [&](plat::Point p) {
        plat::Bitmap canvas(kClosePromptWidth, kClosePromptHeight);
        plat::Dc dc;
        dc.selectBitmap(canvas);
        d.onPaint(dc);
        dc.selectBitmap(plat::Bitmap());
        return canvas.pixel(p.x, p.y);
    };
    EXPECT_EQ(paintAt(inCancel), plain.pixel(inCancel.x, inCancel.y));
    // Hovering OK lights Cancel too: the lit picture is drawn over the whole window.
    plat::test::injectMouse(d, plat::WM_MOUSEMOVE, {100, 160});
    ASSERT_EQ(d.HoverIndex(), 1);
    EXPECT_EQ(paintAt(inCancel), lit.pixel(inCancel.x, inCancel.y));
}

TEST_F(DlgCloseTest, WithoutThePictureEnterAndEscStillAnswer)
{
    Section("TEMP=0,0,1,1\nOK=70,150,90,30\nCancel=190,150,90,30\n");
    for (auto [vk, result] : {std::pair{plat::VK_RETURN, plat::IDOK}, std::pair{plat::VK_ESCAPE, plat::IDCANCEL}}) {
        CDlgClose d;
        ASSERT_TRUE(d.createModeless(nullptr));
        EXPECT_TRUE(d.Items().empty());
        d.show(plat::SW_SHOW);
        d.setFocus();
        plat::test::injectKeyStroke(d, vk);
        EXPECT_EQ(d.m_nModalResult, result) << vk;
    }
}

TEST_F(DlgCloseTest, ThePageTakesPosHtmlsPlaceOnlyForAnAddressItMayLoad)
{
    EnsurePromptSkinFiles();
    const struct {
        const char* value;
        bool page;
    } cases[] = {
        {"10,40,330,100,1,http://127.0.0.1:9/", true},
        {"10,40,330,100,1,javascript:alert(1)", false},
        {"10,40,330,100,1,", false},
        {"10,40,330,100", false},
    };
    for (const auto& c : cases) {
        Section(std::string("TEMP=0,0,1,1\nOK=70,150,90,30\nCancel=190,150,90,30\nPos_HTML=") + c.value + "\n");
        CDlgClose d;
        ASSERT_TRUE(d.createModeless(nullptr));
        ASSERT_EQ(d.Items().size(), 4u) << c.value;
        EXPECT_EQ(d.Items().back().id, CDlgClose::kIdcPage);
        EXPECT_EQ(d.Items().back().rect, (plat::Rect{10, 40, 340, 140}));
        // The place's static never shows; a page comes only for a loadable address (and an engine).
        EXPECT_EQ(d.item(CDlgClose::kIdcPage)->style() & plat::WS_VISIBLE, 0u) << c.value;
        EXPECT_EQ(d.GetPage() != nullptr, c.page && plat::Browser::engineReady()) << c.value;
    }
}

TEST_F(DlgCloseTest, OnlyWebAddressesAndFilesOfTheProgramFolderAreLoaded)
{
    std::ofstream(Path("Setting/page.html")) << "<p>x</p>";
    struct Case {
        std::string address;
        bool allowed;
    } cases[] = {
        {"http://127.0.0.1/exit.html", true},
        {"HTTPS://example.invalid/x", true},
        {"http://", false},
        {Path("Setting/page.html"), true},
        {"file://" + Path("Setting/page.html"), true},
        {"Setting/page.html", true},
        {Path("Setting/missing.html"), false},
        {Path("Setting/../../etc/passwd"), false},
        {"/etc/passwd", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(CDlgClose::IsPageAddressAllowed(c.address), c.allowed) << c.address;
}
