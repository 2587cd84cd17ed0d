#include "dialogs/DlgTransparent.h"

#include "platform/controls/ControlConstants.h"
#include "platform/base/Path.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Region.h"
#include "platform/paint/Image.h"
#include "platform/ui/App.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

namespace dlg_transparent_test_local {

class DlgTransparentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "test_dialogs";
        static char* argv[] = {name, nullptr};
        // Kept to the end of the process, as Qt's clean-up after static destructors crashes.
        if (!plat::App::instance()) std::make_unique<plat::App>(argc, argv).release();
    }
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("orvex-prompt-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override
    {
        plat::clearModalAnswers();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

} // namespace dlg_transparent_test_local

using dlg_transparent_test_local::DlgTransparentTest;

TEST_F(DlgTransparentTest, WithoutItsPictureThePromptStillRuns)
{
    // An empty window that an answer still ends.
    int width = 0;
    plat::setModalHook([&](const plat::ModalRequest& req) {
        if (auto* p = dynamic_cast<CDlgTransparent*>(plat::Window::fromId(req.window)))
            width = p->HasPicture() ? p->clientRect().width() : -1;
        return plat::IDOK;
    });
    CDlgTransparent missing;
    missing.m_strPicturePath = (dir / "none.bmp").string();
    EXPECT_EQ(missing.DoModal(), plat::IDOK);
    EXPECT_EQ(width, -1);
}

TEST_F(DlgTransparentTest, ThePromptTakesItsPicturesSize)
{
    plat::Bitmap bitmap(40, 30);
    bitmap.fill(plat::rgb(10, 200, 30));
    const std::string path = (dir / "page.bmp").string();
    ASSERT_TRUE(plat::Image(bitmap).save(path, plat::ImageFormat::Bmp));
    plat::Size size;
    plat::setModalHook([&](const plat::ModalRequest& req) {
        if (auto* p = dynamic_cast<CDlgTransparent*>(plat::Window::fromId(req.window)))
            if (p->HasPicture()) size = {p->clientRect().width(), p->clientRect().height()};
        return plat::IDOK;
    });
    CDlgTransparent prompt;
    prompt.m_strPicturePath = path;
    EXPECT_EQ(prompt.DoModal(), plat::IDOK);
    // Esc (cancel) ends it with IDCANCEL.
    plat::setModalHook([](const plat::ModalRequest&) { return plat::IDCANCEL; });
    CDlgTransparent second;
    second.m_strPicturePath = path;
    EXPECT_EQ(second.DoModal(), plat::IDCANCEL);
    // Two pixels smaller than the picture: its last column and row are not shown.
    EXPECT_EQ(size.cx, 38);
    EXPECT_EQ(size.cy, 28);
}

TEST_F(DlgTransparentTest, OnlyTheButtonsActAndPosCancelEndsCancelled)
{
    plat::Bitmap bitmap(60, 40);
    bitmap.fill(plat::rgb(200, 10, 10));
    const std::string path = (dir / "click.bmp").string();
    ASSERT_TRUE(plat::Image(bitmap).save(path, plat::ImageFormat::Bmp));
    plat::setProgramDirForTests(dir.string());
    std::filesystem::create_directories(dir / "Setting");
    {
        std::ofstream cfg(dir / "Setting" / "LoginPos.cfg");
        cfg << "[CDlgTransparent_Report]\nPos_Ok=2,2,10,10\nPos_Cancel=20,2,10,10\n";
    }
    struct Case {
        plat::Point at;
        int result;
    } cases[] = {{{40, 30}, -1}, {{5, 5}, plat::IDOK}, {{25, 5}, plat::IDCANCEL}};
    for (const Case& c : cases) {
        int items = 0;
        plat::setModalHook([&](const plat::ModalRequest& req) {
            if (auto* w = dynamic_cast<CDlgTransparent*>(plat::Window::fromId(req.window))) {
                items = int(w->Items().size());
                plat::test::injectMouse(*w, plat::WM_LBUTTONDOWN, c.at);
                plat::test::injectMouse(*w, plat::WM_LBUTTONUP, c.at);
            }
            return -1;  // pressed only when the click did not end it
        });
        CDlgTransparent prompt;
        prompt.m_strPicturePath = path;
        prompt.m_strSectionName = "CDlgTransparent_Report";
        prompt.m_nPlaceFlags = 0x8000;
        EXPECT_EQ(prompt.DoModal(), c.result) << c.at.x;
        EXPECT_EQ(items, 2);
        plat::test::resetInjectedState();
    }
    plat::setProgramDirForTests("");
}

TEST_F(DlgTransparentTest, TheShapeStartsAtEachRowsFirstPixelOfAnotherColour)
{
    const plat::Color key = plat::rgb(0, 0, 0);
    plat::Bitmap bitmap(10, 3);
    bitmap.fill(key);
    plat::Dc dc;
    dc.selectBitmap(bitmap);
    dc.fillSolidRect(plat::Rect{2, 0, 8, 1}, plat::rgb(255, 0, 0));   // row 0: 2..7
    dc.fillSolidRect(plat::Rect{1, 1, 4, 2}, plat::rgb(0, 255, 0));   // row 1: 1..3 and 6..8
    dc.fillSolidRect(plat::Rect{6, 1, 9, 2}, plat::rgb(0, 0, 1));     // one step off the key
    dc.selectBitmap(plat::Bitmap());
    const plat::Region shape = CDlgTransparent::ShapeOf(bitmap, key);
    EXPECT_FALSE(shape.contains({1, 0}));
    EXPECT_TRUE(shape.contains({2, 0}));
    EXPECT_TRUE(shape.contains({7, 0}));
    EXPECT_FALSE(shape.contains({8, 0}));
    EXPECT_FALSE(shape.contains({0, 1}));
    EXPECT_TRUE(shape.contains({1, 1}));
    EXPECT_FALSE(shape.contains({4, 1}));
    EXPECT_TRUE(shape.contains({6, 1}));
    EXPECT_TRUE(shape.contains({8, 1}));
    EXPECT_FALSE(shape.contains({9, 1}));
    for (int x = 0; x < 10; ++x) EXPECT_FALSE(shape.contains({x, 2}));

    // Without a pixel of the key colour the shape is the whole rectangle.
    plat::Bitmap plain(6, 4);
    plain.fill(plat::rgb(9, 9, 9));
    EXPECT_EQ(CDlgTransparent::ShapeOf(plain, key).boundingRect(), (plat::Rect{0, 0, 6, 4}));
    EXPECT_EQ(CDlgTransparent::ShapeOf(plain, key).rects().size(), 1u);
}

TEST_F(DlgTransparentTest, PlacementByFlagsAndCentredWhenTheMainWindowIsTooNarrow)
{
    const plat::Rect M{100, 50, 1100, 850};  // 1000 x 800
    const plat::Size screen{1600, 1200};
    struct Case {
        int flags;
        plat::Rect at;
    } cases[] = {
        {0x1000, {158, 138, 158 + 298, 138 + 198}},
        {0x3000, {158, 138, 158 + 298, 138 + 198}},
        {0x2000, {1100 - 298 - 42, 138, 1100 - 42, 138 + 198}},
        {0x4000, {100 + 500 - 149 + 8, 850 - 198 - 72, 100 + 500 - 149 + 8 + 298, 850 - 72}},
        {0x8000, {100 + 500 - 149 + 8, 50 + 400 - 99 + 8, 100 + 500 - 149 + 8 + 298, 50 + 400 - 99 + 8 + 198}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDlgTransparent::PlaceFor(M, true, 300, 200, c.flags, screen), c.at) << c.flags;
    // 298 + 8 wider than the main window: centred on the screen at the picture's size.
    const plat::Rect narrow{100, 50, 100 + 305, 850};
    EXPECT_EQ(CDlgTransparent::PlaceFor(narrow, true, 300, 200, 0x1000, screen), (plat::Rect{650, 500, 950, 700}));
    EXPECT_EQ(CDlgTransparent::PlaceFor(plat::Rect{100, 50, 100 + 306, 850}, true, 300, 200, 0x1000, screen),
              (plat::Rect{158, 138, 456, 336}));
    // No main window: placed from an empty rectangle.
    EXPECT_EQ(CDlgTransparent::PlaceFor(plat::Rect{}, false, 300, 200, 0x1000, screen), (plat::Rect{58, 88, 356, 286}));
}
