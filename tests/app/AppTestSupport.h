// What the application's tests share: the one platform application object, a temporary
// program folder, writing and reading files.
#pragma once

#include "platform/base/Path.h"
#include "platform/system/Process.h"
#include "platform/ui/App.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace apptest {

inline void EnsurePlatformApp()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "test_app";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process: Qt's clean-up after the static destructors crashes.
    if (!plat::App::instance()) std::make_unique<plat::App>(argc, argv).release();
}

inline std::string ReadFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const std::filesystem::path& p, const std::string& bytes)
{
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// A test whose program folder is a fresh temporary folder.
class ProgramDirTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsurePlatformApp(); }
    void SetUp() override
    {
        static std::atomic<int> counter{0};
        dir = std::filesystem::temp_directory_path() /
              ("orvex-app-" + std::to_string(plat::currentProcessId()) + "-" +
               std::to_string(counter++));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "Setting");
        plat::setProgramDirForTests(dir.string());
        plat::App::instance()->resetQuit();
    }
    void TearDown() override
    {
        plat::App::processEvents(0);
        plat::setProgramDirForTests("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string Path(const std::string& rel) const { return (dir / rel).string(); }
    std::filesystem::path dir;
};

} // namespace apptest
