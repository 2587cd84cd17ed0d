#include "platform/system/FatalSignal.h"

#include "platform/system/Process.h"
#include "platform/system/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <csignal>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace fatal_signal_test_local {

const std::string kFaultHelper = ORVEX_TEST_HELPER;

int runFaultHelper(const std::vector<std::string>& args)
{
    // In a sanitizer build the sanitizer's own fault handler would come before: off in the child.
    setenv("ASAN_OPTIONS", "handle_segv=0:handle_abort=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0", 1);
    const auto pid = plat::startProcess(kFaultHelper, args);
    if (!pid) return -100;
    const plat::WaitResult r = plat::waitProcess(*pid, 20000);
    return r.exited ? r.exitCode : -101;
}

void noteFault(const plat::FaultInfo&, void*) noexcept {}

// A function whose address lies in the test program's code.
int faultProbeFunction() { return 7; }

}  // namespace fatal_signal_test_local

using namespace fatal_signal_test_local;

// Under the sanitizers the sanitizer runtime owns the fault signals (it reports and ends the
// program itself), so a real fault never reaches the hook: those tests run in the plain builds.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__) || defined(__SANITIZE_THREAD__)
#define ORVEX_SKIP_UNDER_SANITIZERS() GTEST_SKIP() << "the sanitizer runtime owns fault signals"
#else
#define ORVEX_SKIP_UNDER_SANITIZERS() (void)0
#endif

TEST(FatalSignal, ReadsOwnMemoryWithoutFaulting)
{
    const std::uint64_t value = 0x1122334455667788ull;
    std::uint64_t copy = 0;
    EXPECT_TRUE(plat::readSelfMemory(reinterpret_cast<std::uintptr_t>(&value), &copy, sizeof(copy)));
    EXPECT_EQ(copy, value);

    // Null, a page that is not mapped and a range that runs off a mapping are refused.
    EXPECT_FALSE(plat::readSelfMemory(0, &copy, sizeof(copy)));
    const long page = sysconf(_SC_PAGESIZE);
    void* mapped = mmap(nullptr, std::size_t(page) * 2, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    auto* bytes = static_cast<char*>(mapped);
    std::memset(bytes, 0x5A, std::size_t(page));
    ASSERT_EQ(munmap(bytes + page, std::size_t(page)), 0);
    char buffer[16] = {};
    EXPECT_TRUE(plat::readSelfMemory(reinterpret_cast<std::uintptr_t>(bytes + page - 16), buffer, 16));
    EXPECT_EQ(buffer[15], 0x5A);
    EXPECT_FALSE(plat::readSelfMemory(reinterpret_cast<std::uintptr_t>(bytes + page - 8), buffer, 16));
    EXPECT_FALSE(plat::readSelfMemory(reinterpret_cast<std::uintptr_t>(bytes + page), buffer, 1));
    munmap(bytes, std::size_t(page));
}

TEST(FatalSignal, FindsTheModuleAndSegmentOfAnAddress)
{
    plat::ModuleSegment seg;
    ASSERT_TRUE(plat::findModuleSegment(reinterpret_cast<std::uintptr_t>(&faultProbeFunction), seg));
    EXPECT_EQ(std::string(seg.path), plat::currentExecutablePath());
    EXPECT_GE(seg.segment, 1);
    EXPECT_EQ(faultProbeFunction(), 7);

    // A library's code lies in one of its own segments.
    plat::ModuleSegment lib;
    ASSERT_TRUE(plat::findModuleSegment(reinterpret_cast<std::uintptr_t>(&plat::readSelfMemory), lib));
    EXPECT_NE(std::string(lib.path).find("plat_system"), std::string::npos) << lib.path;

    // The first byte of that segment: the same segment, offset 0.
    plat::ModuleSegment first;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(&faultProbeFunction) - seg.offset;
    ASSERT_TRUE(plat::findModuleSegment(start, first));
    EXPECT_EQ(first.offset, 0u);
    EXPECT_EQ(first.segment, seg.segment);

    // A stack address and null belong to no file: nothing found, the fields cleared.
    int local = 0;
    plat::ModuleSegment none;
    none.segment = 9;
    EXPECT_FALSE(plat::findModuleSegment(reinterpret_cast<std::uintptr_t>(&local), none));
    EXPECT_EQ(none.segment, 0);
    EXPECT_EQ(none.offset, 0u);
    EXPECT_STREQ(none.path, "");
    EXPECT_FALSE(plat::findModuleSegment(0, none));
}

TEST(FatalSignal, InstallKeepsAndRemoveRestoresThePreviousHandlers)
{
    struct sigaction before = {};
    ASSERT_EQ(sigaction(SIGSEGV, nullptr, &before), 0);
    ASSERT_TRUE(plat::installFatalSignalHandler(noteFault, nullptr));
    EXPECT_TRUE(plat::isFatalSignalHandlerInstalled());
    EXPECT_FALSE(plat::installFatalSignalHandler(noteFault, nullptr));  // one at a time
    struct sigaction during = {};
    sigaction(SIGSEGV, nullptr, &during);
    EXPECT_TRUE(during.sa_flags & SA_ONSTACK);
    EXPECT_TRUE(during.sa_flags & SA_SIGINFO);
    stack_t alt = {};
    ASSERT_EQ(sigaltstack(nullptr, &alt), 0);
    EXPECT_FALSE(alt.ss_flags & SS_DISABLE);

    plat::removeFatalSignalHandler();
    EXPECT_FALSE(plat::isFatalSignalHandlerInstalled());
    struct sigaction after = {};
    sigaction(SIGSEGV, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    EXPECT_EQ(after.sa_flags & (SA_SIGINFO | SA_ONSTACK), before.sa_flags & (SA_SIGINFO | SA_ONSTACK));
    plat::removeFatalSignalHandler();  // a second removal does nothing
}

TEST(FatalSignal, NamesSignalsFromAFixedTable)
{
    EXPECT_STREQ(plat::fatalSignalName(SIGSEGV), "SIGSEGV");
    EXPECT_STREQ(plat::fatalSignalName(SIGABRT), "SIGABRT");
    EXPECT_STREQ(plat::fatalSignalName(SIGTRAP), "SIGTRAP");
    EXPECT_STREQ(plat::fatalSignalName(999), "SIG?");
}

TEST(FatalSignal, HookRunsThenTheHandlerSetBefore)
{
    ORVEX_SKIP_UNDER_SANITIZERS();
    plat_test::TempDir tmp;
    const std::string out = tmp / "fault.txt";
    EXPECT_EQ(runFaultHelper({"fault", out, "segv", "previous"}), 41);
    EXPECT_EQ(plat_test::readFileText(out), "hook SIGSEGV access pc\nprevious\n");
}

TEST(FatalSignal, WithoutAHandlerBeforeTheDefaultActionEndsTheProgram)
{
    ORVEX_SKIP_UNDER_SANITIZERS();
    plat_test::TempDir tmp;
    const std::string out = tmp / "fault.txt";
    EXPECT_EQ(runFaultHelper({"fault", out, "segv"}), 128 + SIGSEGV);
    EXPECT_EQ(plat_test::readFileText(out), "hook SIGSEGV access pc\n");

    // abort() raises the signal itself: the hook sees it without a fault cause.
    const std::string aborted = tmp / "abort.txt";
    EXPECT_EQ(runFaultHelper({"fault", aborted, "abort"}), 128 + SIGABRT);
    EXPECT_EQ(plat_test::readFileText(aborted), "hook SIGABRT other pc\n");
    EXPECT_EQ(runFaultHelper({"fault", tmp / "abort2.txt", "abort", "previous"}), 41);
}

TEST(FatalSignal, RealFaultsNameTheirCause)
{
    ORVEX_SKIP_UNDER_SANITIZERS();
    plat_test::TempDir tmp;
    struct Case {
        const char* kind;
        int signal;
        const char* line;
    };
    const Case cases[] = {
        {"fpe", SIGFPE, "hook SIGFPE intdiv pc\n"},
#if defined(__x86_64__)
        {"ill", SIGILL, "hook SIGILL illegal pc\n"},
#endif
    };
    for (const Case& c : cases) {
        const std::string out = tmp / (std::string(c.kind) + ".txt");
        EXPECT_EQ(runFaultHelper({"fault", out, c.kind}), 128 + c.signal) << c.kind;
        EXPECT_EQ(plat_test::readFileText(out), c.line) << c.kind;
    }
}

TEST(FatalSignal, AppendingFileAddsToWhatIsThere)
{
    plat_test::TempDir tmp;
    const std::string path = tmp / "a.txt";
    plat_test::writeFileText(path, "old\n");
    {
        plat::SignalSafeAppend out(path.c_str());
        ASSERT_TRUE(out.isOpen());
        EXPECT_TRUE(out.write("new\n", 4));
    }
    EXPECT_EQ(plat_test::readFileText(path), "old\nnew\n");
    plat::SignalSafeAppend missing((tmp / "no/such/dir.txt").c_str());
    EXPECT_FALSE(missing.isOpen());
    EXPECT_FALSE(missing.write("x", 1));
}
