#include "platform/system/SingleInstance.h"

#include "platform/system/Process.h"
#include "platform/system/TempDir.h"
#include "fixtures/RuntimeFolder.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace plat;
using plat_test::ScopedEnv;
using plat_test::TempDir;

namespace {

const std::string kHelper = ORVEX_TEST_HELPER;
constexpr int kChildGranted = 0;
constexpr int kChildRefused = 3;

// Exit code of a child that tries to take the lock itself.
int lockFromChild(const std::string& name)
{
    auto pid = startProcess(kHelper, {"lock", name});
    if (!pid)
        return -1;
    WaitResult w = waitProcess(*pid, 10000);
    return w.exited ? w.exitCode : -2;
}

}  // namespace

TEST(SingleInstance, SecondHolderRefusedUntilReleased)
{
    TempDir runtime;
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.path().c_str());
    const std::string name = "Mutex_Orvex";

    auto first = std::make_unique<SingleInstance>(name);
    ASSERT_TRUE(first->acquired()) << first->error();
    EXPECT_EQ(first->lockPath(), runtime / "Mutex_Orvex.lock");
    EXPECT_TRUE(std::filesystem::exists(first->lockPath()));

    // In this process, and from another one.
    SingleInstance second(name);
    EXPECT_FALSE(second.acquired());
    EXPECT_TRUE(second.heldElsewhere());
    EXPECT_EQ(lockFromChild(name), kChildRefused);

    // Another name is another lock.
    SingleInstance other("Mutex_Other");
    EXPECT_TRUE(other.acquired());

    first.reset();
    SingleInstance third(name);
    EXPECT_TRUE(third.acquired()) << third.error();
    third.release();
    EXPECT_FALSE(third.acquired());
    EXPECT_EQ(lockFromChild(name), kChildGranted);
}

TEST(SingleInstance, LockOfAnEndedProcessIsFree)
{
    TempDir runtime;
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.path().c_str());
    // The child took the lock and ended without letting go explicitly: the kernel drops it.
    ASSERT_EQ(lockFromChild("Mutex_Gone"), kChildGranted);
    SingleInstance lock("Mutex_Gone");
    EXPECT_TRUE(lock.acquired());
}

// A holder on its way out (the copy that handed over to the updater): a waiting lock is taken
// once it has gone, a lock that does not wait, or waits too briefly, is refused.
TEST(SingleInstance, AWaitingLockIsTakenOnceTheHolderHasEnded)
{
    TempDir runtime;
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.path().c_str());
    const std::string name = "Mutex_Orvex";
    auto holdFor = [&](int ms) { return startProcess(kHelper, {"hold", name, std::to_string(ms)}); };
    // Until the child holds it: each look lets go at once, and the child waits for its lock.
    auto untilHeld = [&] {
        for (int i = 0; i < 1000; ++i) {
            if (SingleInstance(name).heldElsewhere())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };

    auto brief = holdFor(300);
    ASSERT_TRUE(brief);
    ASSERT_TRUE(untilHeld());
    SingleInstance waiting(name, 20000);
    EXPECT_TRUE(waiting.acquired()) << waiting.error();
    // Taken after the holder let go, not beside it.
    const WaitResult briefEnd = waitProcess(*brief, 10000);
    EXPECT_TRUE(briefEnd.exited);
    EXPECT_EQ(briefEnd.exitCode, kChildGranted);
    waiting.release();

    auto longHolder = holdFor(60000);
    ASSERT_TRUE(longHolder);
    ASSERT_TRUE(untilHeld());
    SingleInstance notWaiting(name);
    EXPECT_TRUE(notWaiting.heldElsewhere());
    SingleInstance shortWait(name, 50);
    EXPECT_FALSE(shortWait.acquired());
    EXPECT_TRUE(shortWait.heldElsewhere());
    EXPECT_EQ(shortWait.error(), "held by another instance");
    endProcess(*longHolder, 1000);
}

TEST(SingleInstance, NamesThatAreNoFileNameAreRefused)
{
    TempDir runtime;
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.path().c_str());
    for (const char* name : {"", ".", "..", "../escape", "a/b", "a\\b", "tab\there"}) {
        SingleInstance lock(name);
        EXPECT_FALSE(lock.acquired()) << name;
        EXPECT_FALSE(lock.heldElsewhere()) << name;
        EXPECT_FALSE(lock.error().empty()) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(runtime.path()).parent_path() / "escape.lock"));
}

TEST(SingleInstance, RuntimeFolderFallsBackToPrivateTmpFolder)
{
    ScopedEnv env("XDG_RUNTIME_DIR", nullptr);
    const std::string expected = "/tmp/orvex-" + std::to_string(::getuid());
    EXPECT_EQ(userRuntimeDir(), expected);
    struct stat st{};
    ASSERT_EQ(::lstat(expected.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    ScopedEnv relative("XDG_RUNTIME_DIR", "relative/dir");
    EXPECT_EQ(userRuntimeDir(), expected);
}

// A test program takes its locks in a folder of its own, which the programs it starts share,
// and a test's own folder is apart from it: a lock held in one refuses nobody in the other.
TEST(SingleInstance, ATestProgramLocksInAFolderOfItsOwn)
{
    const std::string& folder = testsupport::ProgramRuntimeFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(userRuntimeDir(), folder);
    EXPECT_STREQ(std::getenv("ORVEX_RUNTIME_DIR"), folder.c_str());
    struct stat st{};
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, ::getuid());
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    SingleInstance lock("Mutex_Orvex");
    ASSERT_TRUE(lock.acquired()) << lock.error();
    EXPECT_EQ(lock.lockPath(), folder + "/Mutex_Orvex.lock");
    EXPECT_EQ(lockFromChild("Mutex_Orvex"), kChildRefused);

    std::string inner;
    {
        const testsupport::ScopedRuntimeFolder scoped;
        ASSERT_TRUE(scoped.isValid());
        inner = scoped.path();
        EXPECT_NE(inner, folder);
        EXPECT_EQ(userRuntimeDir(), inner);
        EXPECT_STREQ(std::getenv("ORVEX_RUNTIME_DIR"), inner.c_str());
        EXPECT_EQ(lockFromChild("Mutex_Orvex"), kChildGranted);
    }
    EXPECT_EQ(userRuntimeDir(), folder);
    EXPECT_STREQ(std::getenv("ORVEX_RUNTIME_DIR"), folder.c_str());
    EXPECT_FALSE(std::filesystem::exists(inner));
    EXPECT_EQ(lockFromChild("Mutex_Orvex"), kChildRefused);
}
