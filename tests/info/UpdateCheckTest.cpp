// The update-check start: the first call keeps the program and the main window; every thread
// it starts ends at once.
#include "info/UpdateCheck.h"

#include <gtest/gtest.h>

namespace {

TEST(UpdateCheck, TheFirstCallKeepsTheMainWindowAndTheThreadEndsAtOnce)
{
    std::unique_ptr<CUpdateProgramThread> first = StartUpdateCheckThread(77);
    ASSERT_NE(first, nullptr);
    first->Join();
    EXPECT_FALSE(first->IsRunning());
    EXPECT_EQ(first->ExitCode(), 0);
    std::unique_ptr<CUpdateProgramThread> second = StartUpdateCheckThread(88);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(UpdateCheckMainWindow(), 77u);
    EXPECT_FALSE(UpdateCheckProgram().empty());
}

}  // namespace
