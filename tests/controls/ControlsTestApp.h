// What the control library's tests share: the one application object, a temp program folder
// with its settings folder, and reading a file back.
#pragma once

#include "platform/base/Path.h"
#include "platform/ui/App.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace ctltest {

// The application object of the test program, made once and kept to the end of the process.
inline void EnsureApp()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "test_controls";
    static char* argv[] = {name, nullptr};
    if (!plat::App::instance())
        new plat::App(argc, argv);
}

inline std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A test with the program folder in a temp folder that holds Setting/.
class ProgramDirTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApp(); }
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("orvex-controls-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "Setting");
        plat::setProgramDirForTests(dir.string());
        plat::App::instance()->resetQuit();
    }
    void TearDown() override
    {
        plat::setProgramDirForTests("");
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

}  // namespace ctltest
