// The external-program page: starts the program of its ExternExeProgram.ini section from that
// section's folder with its parameters and the page's handle, ends only what it started, and
// takes the program's window and right click by copy data.
#include "view/containers/ViewExternExePage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ViewTestSupport.h"
#include "common/bindings/ProcessManager.h"
#include "platform/system/Process.h"
#include "platform/ui/Ipc.h"
#include "view/containers/ViewExternDllPage.h"
#include "fixtures/RuntimeFolder.h"

namespace externexepage_local {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int CountLines(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class CountingExePage : public CViewExternExePage {
public:
    int rightClicks = 0;
    int windowRecords = 0;

protected:
    void onRButtonDown(std::uint32_t, plat::Point) override { ++rightClicks; }
    bool onCopyData(std::uint64_t from, const plat::CopyData& data) override
    {
        if (data.kind == 1) ++windowRecords;
        return CViewExternExePage::onCopyData(from, data);
    }
};

class ExternExePageTest : public viewtest::ProgramDirTest {
protected:
    void SetUp() override
    {
        viewtest::ProgramDirTest::SetUp();
        ASSERT_TRUE(m_runtime.isValid());
        const fs::path root = m_dir / "ExternExeProgram";
        for (const char* section : {"Demo", "Bare", "Other"}) {
            fs::create_directories(root / section);
            fs::copy_file(ORVEX_EXTERN_PROGRAM, root / section / "rec");
        }
        std::ofstream(root / "ExternExeProgram.ini")
            << "[Demo]\nName=Demo\nFileName=rec\nParam=-x\n"
            << "[Bare]\nName=Bare\nFileName=rec\n"
            << "[Other]\nName=Other\nFileName=rec\nParam=\"a b\" c\n"
            << "[Escape]\nName=Escape\nFileName=../../bin/sh\n"
            << "[Absolute]\nName=Absolute\nFileName=/bin/sh\n"
            << "[NoFile]\nName=NoFile\n";
        m_log = m_dir / "process.log";
        SetProcessLogPath(m_log.string());
    }
    void TearDown() override
    {
        CViewExternExePage::KillAllExternalPrograms();
        SetProcessLogPath("");
        viewtest::ProgramDirTest::TearDown();
    }
    // A page that is never shown, so only the test starts its program.
    bool CreatePage(CViewExternExePage& page, const std::string& section)
    {
        page.SetProgramSection(section);
        return page.createView(m_top, {0, 0, 300, 200}, 1, nullptr, plat::WS_CHILD);
    }
    std::string WaitForArgs(const std::string& section)
    {
        const fs::path file = m_dir / "ExternExeProgram" / section / "args.txt";
        for (int i = 0; i < 1500 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ReadText(file);
    }
    fs::path m_log;
    testsupport::ScopedRuntimeFolder m_runtime;
};

TEST_F(ExternExePageTest, TheProgramGetsItsParametersAndThePagesHandle)
{
    struct Case {
        const char* section;
        std::string before;
    };
    for (const Case& c : {Case{"Demo", "-x\n"}, Case{"Bare", ""}, Case{"Other", "a b\nc\n"}}) {
        CViewExternExePage page;
        ASSERT_TRUE(CreatePage(page, c.section));
        ASSERT_TRUE(page.StartExternalProgram()) << c.section;
        EXPECT_EQ(page.GetProgramPath(), (m_dir / "ExternExeProgram" / c.section / "rec").string());
        EXPECT_EQ(WaitForArgs(c.section), c.before + "/" + std::to_string(page.RemoteHandle()) + "\n") << c.section;
        EXPECT_EQ(plat::RemoteWindow::fromHandle(page.RemoteHandle()).window, page.id());
        EXPECT_FALSE(page.StartExternalProgram());  // running already
        EXPECT_EQ(CViewExternExePage::StartedPrograms().count(page.GetProcessId()), 1u);
    }
}

TEST_F(ExternExePageTest, ProgramsOutsideTheirFolderOrWithoutAFileStartNothing)
{
    for (const char* section : {"Escape", "Absolute", "NoFile", "Missing", "../ExternExeProgram/Demo", ""}) {
        CViewExternExePage page;
        ASSERT_TRUE(CreatePage(page, section));
        EXPECT_FALSE(page.StartExternalProgram()) << section;
        EXPECT_EQ(page.GetProcessId(), 0) << section;
    }
    EXPECT_TRUE(CViewExternExePage::StartedPrograms().empty());
}

TEST_F(ExternExePageTest, ClosingThePageEndsItsProgramWithOneLogLine)
{
    CViewExternExePage page;
    ASSERT_TRUE(CreatePage(page, "Demo"));
    ASSERT_TRUE(page.StartExternalProgram());
    const int pid = page.GetProcessId();
    WaitForArgs("Demo");
    page.destroy();
    EXPECT_FALSE(plat::isProcessAlive(pid));
    EXPECT_TRUE(CViewExternExePage::StartedPrograms().empty());
    const std::string log = ReadText(m_log);
    EXPECT_EQ(CountLines(log, "成功关闭 nProcess:" + std::to_string(pid) + "\r\n"), 1) << log;
    EXPECT_EQ(CountLines(log, "\r\n"), 1) << log;
}

TEST_F(ExternExePageTest, ClosingTheMainFrameEndsTheRecordedProgramsOnly)
{
    // A process no page started.
    std::optional<plat::ProcessId> stranger = plat::startProcess("/bin/sleep", {"30"});
    ASSERT_TRUE(stranger);
    CViewExternExePage a, b;
    ASSERT_TRUE(CreatePage(a, "Demo"));
    ASSERT_TRUE(CreatePage(b, "Bare"));
    ASSERT_TRUE(a.StartExternalProgram());
    ASSERT_TRUE(b.StartExternalProgram());
    WaitForArgs("Demo");
    WaitForArgs("Bare");
    CViewExternExePage::KillAllExternalPrograms();
    EXPECT_FALSE(plat::isProcessAlive(a.GetProcessId()));
    EXPECT_FALSE(plat::isProcessAlive(b.GetProcessId()));
    EXPECT_TRUE(plat::isProcessAlive(*stranger));
    const std::string log = ReadText(m_log);
    EXPECT_EQ(CountLines(log, "成功关闭 nProcess:" + std::to_string(a.GetProcessId()) + "\r\n"), 1) << log;
    EXPECT_EQ(CountLines(log, "成功关闭 nProcess:" + std::to_string(b.GetProcessId()) + "\r\n"), 1) << log;
    // The pages closing later signal nothing more.
    a.destroy();
    b.destroy();
    EXPECT_EQ(CountLines(ReadText(m_log), "\r\n"), 2);
    EXPECT_TRUE(plat::isProcessAlive(*stranger));
    plat::endProcess(*stranger, 500);
}

TEST_F(ExternExePageTest, CopyDataHandsOverAWindowOrARightClick)
{
    CountingExePage page;
    ASSERT_TRUE(CreatePage(page, "Demo"));
    const plat::RemoteWindow to = plat::RemoteWindow::fromHandle(page.RemoteHandle());
    plat::LParam r = 0;
    // An id that is no window: answered, nothing changes.
    const std::uint32_t noWindow = 0x7FFFFF01;
    ASSERT_TRUE(plat::Ipc::sendCopyData(to, 0, 1, &noWindow, 4, &r));
    EXPECT_EQ(r, 1);
    EXPECT_EQ(page.GetChildWindow(), 0u);
    // Only the 4 bytes of a window id.
    EXPECT_FALSE(plat::Ipc::sendCopyData(to, 0, 1, "abc", 3, &r) && r == 1);
    EXPECT_EQ(page.GetChildWindow(), 0u);
    // 516: the page's right click, as if the user had clicked it.
    ASSERT_TRUE(plat::Ipc::sendCopyData(to, 0, 516, nullptr, 0, &r));
    EXPECT_EQ(r, 1);
    viewtest::EnsureApp();
    for (int i = 0; i < 20 && page.rightClicks == 0; ++i) plat::App::processEvents(10);
    EXPECT_EQ(page.rightClicks, 1);
}

TEST_F(ExternExePageTest, TheStartedProgramReachesThePageByItsHandle)
{
    // The program sends its window (no X11 window offscreen: id 0) to the handle it was given.
    setenv("EXTERN_PROGRAM_SEND_WINDOW", "1", 1);
    CountingExePage page;
    ASSERT_TRUE(CreatePage(page, "Demo"));
    const bool started = page.StartExternalProgram();
    unsetenv("EXTERN_PROGRAM_SEND_WINDOW");
    ASSERT_TRUE(started);
    for (int i = 0; i < 2000 && page.windowRecords == 0; ++i) plat::App::processEvents(10);
    EXPECT_EQ(page.windowRecords, 1);
    EXPECT_EQ(page.GetChildWindow(), 0u);
}

TEST_F(ExternExePageTest, ARestoredPageStartsItsProgramALittleLater)
{
    CViewExternExePage page;
    ASSERT_TRUE(CreatePage(page, "Demo"));
    page.OnContentRestored();
    EXPECT_EQ(page.GetProcessId(), 0);
    for (int i = 0; i < 500 && page.GetProcessId() == 0; ++i) plat::App::processEvents(10);
    EXPECT_GT(page.GetProcessId(), 0);
    EXPECT_EQ(page.send(kMsgReleasePageContent), 0);
    EXPECT_EQ(page.GetProcessId(), 0);
    EXPECT_EQ(CountLines(ReadText(m_log), "成功关闭"), 1);
}

}  // namespace externexepage_local
