#include "dialogs/DlgTransparent.h"

#include "platform/controls/ControlConstants.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Image.h"
#include "platform/ui/App.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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
    EXPECT_EQ(size.cx, 40);
    EXPECT_EQ(size.cy, 30);
}

TEST_F(DlgTransparentTest, AClickOnThePictureGoesOn)
{
    plat::Bitmap bitmap(20, 20);
    bitmap.fill(plat::rgb(200, 10, 10));
    const std::string path = (dir / "click.bmp").string();
    ASSERT_TRUE(plat::Image(bitmap).save(path, plat::ImageFormat::Bmp));
    plat::setModalHook([](const plat::ModalRequest& req) {
        if (plat::Window* w = plat::Window::fromId(req.window))
            plat::test::injectMouse(*w, plat::WM_LBUTTONDOWN, plat::Point{5, 5});
        return plat::IDCANCEL;  // pressed only when the click did not end it
    });
    CDlgTransparent prompt;
    prompt.m_strPicturePath = path;
    EXPECT_EQ(prompt.DoModal(), plat::IDOK);
}
