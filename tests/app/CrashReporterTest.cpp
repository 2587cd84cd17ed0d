#include "app/CrashReporter.h"

#include "AppTestSupport.h"
#include "platform/system/Process.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>
#include <sstream>
#include <vector>

namespace crash_reporter_test_local {

const char* const kCrashChild = ORVEX_CRASH_CHILD;
constexpr const char* kHeader = "Address   Frame     Logical addr  Module";

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The frame lines of the first report after the header, up to the blank line.
std::vector<std::string> FrameLines(const std::string& report)
{
    std::vector<std::string> frames;
    const std::vector<std::string> lines = SplitLines(report);
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != kHeader) ++i;
    for (++i; i < lines.size() && !lines[i].empty(); ++i) frames.push_back(lines[i]);
    return frames;
}

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

int RunChild(const std::string& program, const std::vector<std::string>& args)
{
    // In a sanitizer build the sanitizer's own fault handler would come before: off in the child.
    setenv("ASAN_OPTIONS", "handle_segv=0:handle_abort=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0", 1);
    const auto pid = plat::startProcess(program, args);
    if (!pid) return -100;
    const plat::WaitResult r = plat::waitProcess(*pid, 20000);
    return r.exited ? r.exitCode : -101;
}

std::string Address(const void* p)
{
    char text[32];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(p)));
    return text;
}

[[gnu::noinline]] int CrashProbeFunction() { return 11; }

class CrashReporterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("orvex-crash-" + std::to_string(plat::currentProcessId()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

} // namespace crash_reporter_test_local

using crash_reporter_test_local::CrashReporterTest;

// Under the sanitizers the sanitizer runtime owns the fault signals (it reports and ends the
// program itself), so a real fault never reaches the hook: those tests run in the plain builds.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__) || defined(__SANITIZE_THREAD__)
#define ORVEX_SKIP_UNDER_SANITIZERS() GTEST_SKIP() << "the sanitizer runtime owns fault signals"
#else
#define ORVEX_SKIP_UNDER_SANITIZERS() (void)0
#endif

TEST(CrashReporterPath, ReplacesALongExtensionElseAppends)
{
    struct Case {
        const char* program;
        const char* report;
    };
    const Case cases[] = {
        {"orvex", "orvex.RPT"},
        {"a.exe", "a.RPT"},
        {"x.ab", "x.ab.RPT"},
        {"/opt/v.app/orvex", "/opt/v.app/orvex.RPT"},
        {"/opt/bin/Orvex.exe", "/opt/bin/Orvex.RPT"},
        {"/opt/bin/tool.x", "/opt/bin/tool.x.RPT"},
        {"/opt/bin/lib.so.6", "/opt/bin/lib.so.6.RPT"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CrashReporter::ReportPathFor(c.program), c.report) << c.program;
}

TEST(CrashReporterNames, FaultsTakeTheirCodeAndName)
{
    using plat::FaultCause;
    struct Case {
        FaultCause cause;
        int signal;
        const char* signalName;
        std::uint32_t code;
        const char* name;
    };
    const Case cases[] = {
        {FaultCause::AccessViolation, 11, "SIGSEGV", 0xC0000005, "ACCESS_VIOLATION"},
        {FaultCause::IllegalInstruction, 4, "SIGILL", 0xC000001D, "ILLEGAL_INSTRUCTION"},
        {FaultCause::IntDivideByZero, 8, "SIGFPE", 0xC0000094, "INT_DIVIDE_BY_ZERO"},
        {FaultCause::IntOverflow, 8, "SIGFPE", 0xC0000095, "INT_OVERFLOW"},
        {FaultCause::FltDivideByZero, 8, "SIGFPE", 0xC000008E, "FLT_DIVIDE_BY_ZERO"},
        {FaultCause::FltInvalidOperation, 8, "SIGFPE", 0xC0000090, "FLT_INVALID_OPERATION"},
        {FaultCause::Misaligned, 7, "SIGBUS", 0x80000002, "DATATYPE_MISALIGNMENT"},
        {FaultCause::PageError, 7, "SIGBUS", 0xC0000006, "IN_PAGE_ERROR"},
        {FaultCause::Breakpoint, 5, "SIGTRAP", 0x80000003, "BREAKPOINT"},
        {FaultCause::Other, 6, "SIGABRT", 6, "SIGABRT"},
    };
    for (const Case& c : cases) {
        plat::FaultInfo info;
        info.cause = c.cause;
        info.signal = c.signal;
        info.signalName = c.signalName;
        const CrashReporter::ExceptionName name = CrashReporter::NameOf(info);
        EXPECT_EQ(name.code, c.code) << c.name;
        EXPECT_STREQ(name.name, c.name);
    }
}

// A frame chain built in memory: the walk writes three frames and stops at the first frame
// pointer that is misaligned or does not grow.
TEST_F(CrashReporterTest, StackWalkStopsAtABadFramePointer)
{
    struct Case {
        const char* what;
        bool misaligned;
    };
    for (const Case c : {Case{"misaligned", true}, Case{"not growing", false}}) {
        const std::string path = (dir / (std::string(c.what) + ".RPT")).string();
        CrashReporter reporter(path, false);
        alignas(16) std::uintptr_t chain[12] = {};
        chain[0] = reinterpret_cast<std::uintptr_t>(&chain[4]);
        chain[1] = reinterpret_cast<std::uintptr_t>(&crash_reporter_test_local::CrashProbeFunction) + 1;
        chain[4] = reinterpret_cast<std::uintptr_t>(&chain[8]);
        chain[5] = 0x10;  // an address in no module
        chain[8] = c.misaligned ? reinterpret_cast<std::uintptr_t>(&chain[10]) + 3
                                : reinterpret_cast<std::uintptr_t>(&chain[0]);
        chain[9] = 0x20;

        plat::FaultInfo info;
        info.signal = 11;
        info.signalName = "SIGSEGV";
        info.cause = plat::FaultCause::AccessViolation;
        info.registers.x86_64 = true;
        info.registers.pc = reinterpret_cast<std::uintptr_t>(&crash_reporter_test_local::CrashProbeFunction);
        info.registers.fp = reinterpret_cast<std::uintptr_t>(&chain[0]);
        info.registers.rax = 0x1234;
        info.registers.cs = 0x33;
        ASSERT_TRUE(reporter.WriteReport(info));
        EXPECT_EQ(crash_reporter_test_local::CrashProbeFunction(), 11);

        const std::string report = apptest::ReadFile(path);
        const std::vector<std::string> frames = crash_reporter_test_local::FrameLines(report);
        ASSERT_EQ(frames.size(), 3u) << c.what << "\n" << report;
        const std::string program = plat::currentExecutablePath();
        EXPECT_EQ(frames[0].substr(0, 16), crash_reporter_test_local::Address(reinterpret_cast<const void*>(info.registers.pc)));
        EXPECT_EQ(frames[0].substr(18, 16), crash_reporter_test_local::Address(&chain[0]));
        EXPECT_NE(frames[0].find(" " + program), std::string::npos) << frames[0];
        EXPECT_NE(frames[1].find(" " + program), std::string::npos) << frames[1];
        // Outside every module: segment 0, offset 0 and no module name.
        EXPECT_EQ(frames[2], "0000000000000010  " + crash_reporter_test_local::Address(&chain[8]) +
                                 "  0000:0000000000000000 ");
        EXPECT_NE(report.find("RAX:0000000000001234\n"), std::string::npos);
        EXPECT_NE(report.find("CS:RIP:0033:" + crash_reporter_test_local::Address(reinterpret_cast<const void*>(info.registers.pc))),
                  std::string::npos);
        EXPECT_EQ(report.rfind("//=====================================================\n", 0), 0u);
        EXPECT_EQ(report.substr(report.size() - 2), "\n\n");
    }
}

TEST_F(CrashReporterTest, AnUnwritableFileWritesNoReport)
{
    CrashReporter reporter((dir / "no/such/folder/x.RPT").string(), false);
    plat::FaultInfo info;
    EXPECT_FALSE(reporter.WriteReport(info));
    CrashReporter unnamed(std::string(5000, 'a'), false);  // longer than the path buffer
    EXPECT_STREQ(unnamed.GetReportPath(), "");
    EXPECT_FALSE(unnamed.WriteReport(info));
}

// The real thing, in child programs: a fault three calls deep writes the report, a second
// crash appends a second one, and a handler set before still runs.
TEST_F(CrashReporterTest, AFaultingProgramLeavesItsReport)
{
    ORVEX_SKIP_UNDER_SANITIZERS();
    // The copy finds the platform libraries through its run path, ../bin.
    const std::filesystem::path built = crash_reporter_test_local::kCrashChild;
    std::filesystem::create_directories(dir / "tests");
    std::filesystem::create_directory_symlink(built.parent_path().parent_path() / "bin", dir / "bin");
    const std::filesystem::path program = dir / "tests" / "orvex";
    std::filesystem::copy_file(built, program);
    const std::filesystem::path report = dir / "tests" / "orvex.RPT";

    EXPECT_EQ(crash_reporter_test_local::RunChild(program.string(), {"previous"}), 41);
    EXPECT_EQ(apptest::ReadFile(dir / "tests" / "orvex.prev"), "previous\n");
    const std::string first = apptest::ReadFile(report);
    EXPECT_EQ(first.rfind("//=====================================================\n", 0), 0u) << first;
    EXPECT_NE(first.find("\nException code: C0000005 ACCESS_VIOLATION\n"), std::string::npos) << first;
    EXPECT_NE(first.find("\nFault address:  "), std::string::npos);
    EXPECT_NE(first.find("\nRegisters:\n"), std::string::npos);
    EXPECT_NE(first.find("\nRAX:"), std::string::npos);
    EXPECT_NE(first.find("\nCall stack:\n"), std::string::npos);
    EXPECT_NE(first.find("\nAddress   Frame     Logical addr  Module\n"), std::string::npos);
    const std::vector<std::string> frames = crash_reporter_test_local::FrameLines(first);
    ASSERT_GE(frames.size(), 3u) << first;
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NE(frames[i].find(" " + program.string()), std::string::npos) << frames[i];
    // The fault's own line names the program's code segment, not segment 0.
    const std::size_t fault = first.find("Fault address:  ");
    ASSERT_NE(fault, std::string::npos);
    const std::string faultLine = first.substr(fault, first.find('\n', fault) - fault);
    EXPECT_EQ(faultLine.find(" 00:"), std::string::npos) << faultLine;
    EXPECT_NE(faultLine.find(" " + program.string()), std::string::npos) << faultLine;

    // No handler before: the default action ends the child, and the second report follows.
    EXPECT_EQ(crash_reporter_test_local::RunChild(program.string(), {}), 128 + 11);
    const std::string both = apptest::ReadFile(report);
    EXPECT_EQ(both.substr(0, first.size()), first);
    EXPECT_EQ(crash_reporter_test_local::Count(both, "//=====================================================\n"), 2);
    EXPECT_EQ(crash_reporter_test_local::Count(both, "Exception code: C0000005 ACCESS_VIOLATION\n"), 2);
}

TEST_F(CrashReporterTest, TheReporterTakesOverAndGivesBackTheHook)
{
    ASSERT_FALSE(plat::isFatalSignalHandlerInstalled());
    {
        CrashReporter reporter((dir / "x.RPT").string(), true);
        EXPECT_TRUE(reporter.IsInstalled());
        EXPECT_TRUE(plat::isFatalSignalHandlerInstalled());
    }
    EXPECT_FALSE(plat::isFatalSignalHandlerInstalled());
}
