// UI thread objects: created suspended or started at once, InitInstance on the UI loop once it
// turns, and nothing run for an object that is already gone.
#include "controls/KtUiThread.h"

#include "ControlsTestApp.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

namespace ktuithreadtest_local {

class CountingThread : public CKtUiThread {
public:
    explicit CountingThread(int* runs) : runs_(runs) {}
    bool InitInstance() override
    {
        ++*runs_;
        return true;
    }

private:
    int* runs_;
};

class KtUiThreadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ctltest::EnsureApp(); }
    static void Turn()
    {
        for (int i = 0; i < 3; ++i) plat::App::processEvents(0);
    }
};

TEST_F(KtUiThreadTest, AThreadRunsOnceWhenResumedAndTheLoopTurns)
{
    int runs = 0;
    CountingThread thread(&runs);
    EXPECT_EQ(thread.ResumeThread(), -1) << "never created";
    ASSERT_TRUE(thread.CreateThread(CREATE_SUSPENDED, 0));
    EXPECT_FALSE(thread.CreateThread(0, 0)) << "once";
    EXPECT_TRUE(thread.SetThreadPriority(THREAD_PRIORITY_HIGHEST));
    Turn();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(thread.ResumeThread(), 1);
    EXPECT_EQ(runs, 0);
    Turn();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(thread.ResumeThread(), 0);
    Turn();
    EXPECT_EQ(runs, 1);
    // Without a main window it doesn't count as running.
    EXPECT_TRUE(thread.HasStarted());
    EXPECT_FALSE(thread.IsRunning());
}

TEST_F(KtUiThreadTest, AThreadThatGoesBeforeTheLoopTurnsRunsNothing)
{
    int runs = 0;
    {
        auto thread = std::make_unique<CountingThread>(&runs);
        ASSERT_TRUE(thread->CreateThread(0, 0));
        EXPECT_FALSE(thread->IsSuspended());
    }
    Turn();
    EXPECT_EQ(runs, 0);
}

}  // namespace ktuithreadtest_local
