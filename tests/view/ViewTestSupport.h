// What the view tests share: the application object and a temp program folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/base/Path.h"
#include "platform/ui/App.h"
#include "platform/ui/Window.h"

namespace viewtest {

inline void EnsureApp()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "test_view";
    static char* argv[] = {name, nullptr};
    if (!plat::App::instance()) new plat::App(argc, argv);
}

// A test with the program folder in a fresh temp folder and a shown top-level window.
class ProgramDirTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApp(); }
    void SetUp() override
    {
        char tmpl[] = "/tmp/orvex_view_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        plat::setProgramDirForTests(m_dir.string() + "/");
        plat::CreateParams p;
        p.style = plat::WS_POPUP | plat::WS_VISIBLE;
        p.rect = {0, 0, 400, 300};
        ASSERT_TRUE(m_top.create(p));
    }
    void TearDown() override
    {
        m_top.destroy();
        plat::setProgramDirForTests("");
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    std::filesystem::path m_dir;
    plat::Window m_top;
};

}  // namespace viewtest
