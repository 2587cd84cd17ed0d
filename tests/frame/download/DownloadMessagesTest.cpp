// The frame's "OST_DOWNLOADDATA_MSG" and "DOWNLOAD_KT_MESSAGE": the progress dialog, data tasks,
// the installer start, packed downloads and downloaded formula files.
#include "frame/download/DownloadMessages.h"

#include "app/OpenPromptThread.h"
#include "app/mainframe/MainFrame.h"
#include "data/files/DownloadProgress.h"
#include "data/store/ImportSources.h"
#include "frame/DiskCache.h"
#include "dialogs/ProgressDlg.h"
#include "frame/download/DataTask.h"
#include "frame/download/DownloadTestSupport.h"
#include "frame/download/HttpDownload.h"
#include "platform/controls/ControlConstants.h"
#include "platform/system/Zlib.h"
#include "frame/ChildFrameProbe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace downloadmessagestest_local {

using downloadtest::FrameFixture;
using downloadtest::WriteText;

DownloadProgress Notice(int code, int total = 0, int done = 0)
{
    DownloadProgress p;
    p.kind = code;
    p.total = total;
    p.position = done;
    return p;
}

class DownloadMessagesTest : public FrameFixture {
protected:
    void TearDown() override
    {
        DownloadProgress end = Notice(kNoticeTerminate);
        child->OnDownloadDataMessage(kDownloadProgressParam, reinterpret_cast<plat::LParam>(&end));
        DataTaskBusyFlag() = 0;
        SetDataTaskRunner(nullptr);
        SetFormulaImportRunnerForTests(nullptr);
        CloseAllNotices();
        FrameFixture::TearDown();
    }
    plat::LParam Progress(int code, int total = 0, int done = 0)
    {
        DownloadProgress p = Notice(code, total, done);
        return child->OnDownloadDataMessage(kDownloadProgressParam, reinterpret_cast<plat::LParam>(&p));
    }
};

TEST_F(DownloadMessagesTest, TheProgressDialogFollowsTheNotices)
{
    EXPECT_EQ(Progress(kNoticeRunning), 0);
    EXPECT_EQ(GetDataTaskProgressDlg(), nullptr);  // nothing before "prepare"

    const plat::LParam flag = Progress(kNoticePrepare);
    EXPECT_EQ(flag, reinterpret_cast<plat::LParam>(&DataTaskBusyFlag()));
    EXPECT_EQ(DataTaskBusyFlag().load(), 1);
    CProgressDlg* dlg = GetDataTaskProgressDlg();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->GetStatusText(), "准备...");
    EXPECT_EQ(dlg->cancelKind, 4);
    EXPECT_FALSE(dlg->isVisible());

    EXPECT_EQ(Progress(kNoticeRunning), 0);
    EXPECT_EQ(dlg->GetStatusText(), "进行中...");
    EXPECT_EQ(Progress(kNoticeProgress, 200, 50), 0);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->GetStatusText(), "进行中: 50 / 200");
    EXPECT_DOUBLE_EQ(dlg->GetProgressPos(), 0.25);
    Progress(kNoticeProgressToo, 0, 0);  // no total yet: an empty bar
    EXPECT_DOUBLE_EQ(dlg->GetProgressPos(), 0.0);

    const plat::WindowId dlgId = dlg->id();
    EXPECT_EQ(Progress(kNoticeTerminate), 0);
    EXPECT_EQ(GetDataTaskProgressDlg(), nullptr);
    EXPECT_FALSE(plat::isWindow(dlgId));
    EXPECT_EQ(DataTaskBusyFlag().load(), 0);  // the window takes the busy flag down with it
}

TEST_F(DownloadMessagesTest, CancellingTheDialogAsksBeforeItStopsTheTask)
{
    Progress(kNoticePrepare);
    CProgressDlg* dlg = GetDataTaskProgressDlg();
    ASSERT_NE(dlg, nullptr);
    answer = plat::IDNO;
    dlg->pressButton(plat::IDCANCEL);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "当前正在处理，是否终止？");
    EXPECT_TRUE(dlg->exists());
    EXPECT_EQ(DataTaskBusyFlag().load(), 1);
    answer = plat::IDYES;
    dlg->pressButton(plat::IDCANCEL);
    EXPECT_EQ(DataTaskBusyFlag().load(), 0);
    EXPECT_FALSE(dlg->exists());
    // The next task's "prepare" makes a new dialog.
    Progress(kNoticePrepare);
    ASSERT_NE(GetDataTaskProgressDlg(), nullptr);
    EXPECT_TRUE(GetDataTaskProgressDlg()->exists());
}

TEST_F(DownloadMessagesTest, ATaskWhileBusyAsksAndStartsNothing)
{
    std::vector<std::string> ran;
    std::mutex m;
    SetDataTaskRunner([&](const DataTask& t) {
        std::lock_guard lock(m);
        ran.push_back(t.strPath);
    });
    Progress(kNoticePrepare);
    DataTask task;
    task.wFlags = kDataTaskOneFile;
    task.strPath = "a.dat";
    answer = plat::IDNO;
    child->OnDownloadDataMessage(kDataTaskStart, reinterpret_cast<plat::LParam>(&task));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "当前正在处理...，是否终止？");
    EXPECT_EQ(boxes[0].caption, "提示：");
    EXPECT_EQ(boxes[0].type, plat::MB_YESNO | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2);
    EXPECT_EQ(DataTaskBusyFlag().load(), 1);

    answer = plat::IDYES;
    child->OnDownloadDataMessage(kDataTaskStart, reinterpret_cast<plat::LParam>(&task));
    EXPECT_EQ(DataTaskBusyFlag().load(), 0);  // the running task stops
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::lock_guard lock(m);
    EXPECT_TRUE(ran.empty());
}

TEST_F(DownloadMessagesTest, TasksRunOnACopyWithOneRequestPerFile)
{
    std::vector<DataTask> ran;
    std::mutex m;
    std::condition_variable cv;
    SetDataTaskRunner([&](const DataTask& t) {
        std::lock_guard lock(m);
        ran.push_back(t);
        cv.notify_all();
    });
    auto task = std::make_unique<DataTask>();
    task->wFlags = kDataTaskPending;
    task->ayFiles = {"one.dat", "two.dat"};
    child->OnDownloadDataMessage(kDataTaskFiles, reinterpret_cast<plat::LParam>(task.get()));
    EXPECT_EQ(task->wFlags, kDataTaskFileList);  // taken at once
    task.reset();                                  // the sender's record may go now
    std::unique_lock lock(m);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(5), [&] { return ran.size() == 2; }));
    EXPECT_EQ(ran[0].strPath, "one.dat");
    EXPECT_EQ(ran[1].strPath, "two.dat");
    for (const auto& r : ran) {
        EXPECT_EQ(r.wFlags, kDataTaskOneFile);
        EXPECT_EQ(r.hWnd, child->id());
    }
    lock.unlock();
    EXPECT_EQ(child->OnDownloadDataMessage(kDataTaskStart, 0), 0);
    EXPECT_EQ(child->OnDownloadDataMessage(kDataTaskStartToo, 0), 0);
}

// The store's request of a task: one file keeps its path, option bytes and two values; the third
// form (生成数据) gives its text as the output path, its dates as the words, its period as byte 0.
TEST_F(DownloadMessagesTest, TheStoresRequestOfEachTaskForm)
{
    DataTask one;
    one.wFlags = kDataTaskOneFile;
    one.hWnd = 77;
    one.strPath = "in.dad";
    one.cOptions[0] = 3;
    one.nValue2 = 5;
    one.nValue3 = 6;
    const InstallRequest a = InstallRequestOfTask(one);
    EXPECT_EQ(a.flags, kDataTaskOneFile);
    EXPECT_EQ(a.window, 77u);
    EXPECT_EQ(a.path, "in.dad");
    EXPECT_EQ(a.options[0], 3);
    EXPECT_EQ(a.words[0], 5);
    EXPECT_EQ(a.words[1], 6);

    DataTask gen;
    gen.wFlags = kDataTaskThirdForm;
    gen.strText = gen.strPath = "/tmp/out.dud";
    gen.nValue1 = 20240311;
    gen.nValue2 = 20240315;
    gen.nValue4 = 1;
    const InstallRequest b = InstallRequestOfTask(gen);
    EXPECT_EQ(b.flags, kInstallMerge);
    EXPECT_EQ(b.path, "/tmp/out.dud");
    EXPECT_EQ(b.words[0], 20240311);
    EXPECT_EQ(b.words[1], 20240315);
    EXPECT_EQ(b.options[0], 1) << "the minute flag";
}

TEST_F(DownloadMessagesTest, WithoutTheStoreATaskDoesNothing)
{
    DataTask task;
    task.wFlags = kDataTaskOneFile;
    DataTaskThread(task);  // no runner: returns
    SUCCEED();
}

TEST_F(DownloadMessagesTest, NoticesAndTheUpgradeCheckWord)
{
    DataTaskNotice notice;
    notice.strText = "  数据下载完成  ";
    EXPECT_EQ(child->OnDownloadDataMessage(kDataTaskNotice, reinterpret_cast<plat::LParam>(&notice)), 0);
    ASSERT_NE(GetNoticeThread(0), nullptr);
    ChildFrameProbe::ClearReceivedCommands(*child);
    EXPECT_EQ(child->OnDownloadDataMessage(kClientVersionArrived, 0), 1);
    ASSERT_FALSE(ChildFrameProbe::GetReceivedCommands(*child).empty());
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*child).back(), 30016u);
    EXPECT_EQ(child->OnDownloadDataMessage(77, 0), 0);
}

TEST_F(DownloadMessagesTest, TheInstallerStartsOnlyWhenTheUserSaysYes)
{
    const auto script = dir / "Setup";
    // Written aside and renamed, so the file is whole once it is there.
    WriteText(script, "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/ran.part\"\nmv \"$(dirname \"$0\")/ran.part\" \"$(dirname \"$0\")/ran.txt\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    g_bAskOnClose = true;
    ChildFrameProbe::ClearReceivedCommands(*child);

    answer = plat::IDNO;
    EXPECT_EQ(Progress(kNoticeInstaller), 0);
    ASSERT_EQ(boxes.size(), 1u);
    plat::App::processEvents(50);
    EXPECT_TRUE(ChildFrameProbe::GetReceivedCommands(*child).empty());
    EXPECT_TRUE(g_bAskOnClose);
    EXPECT_FALSE(std::filesystem::exists(dir / "ran.txt"));

    answer = plat::IDYES;
    EXPECT_TRUE(StartDownloadedInstaller(*child));
    EXPECT_FALSE(g_bAskOnClose);
    plat::App::processEvents(50);
    ASSERT_FALSE(ChildFrameProbe::GetReceivedCommands(*child).empty());
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*child).back(), 57665u);
    for (int i = 0; i < 1000 && !std::filesystem::exists(dir / "ran.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(dir / "ran.txt");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "/ test_frame");
    g_bAskOnClose = true;
}

TEST_F(DownloadMessagesTest, AMissingInstallerDoesNothing)
{
    answer = plat::IDYES;
    g_bAskOnClose = true;
    EXPECT_FALSE(StartDownloadedInstaller(*child));
    EXPECT_TRUE(g_bAskOnClose);
}

TEST_F(DownloadMessagesTest, PackedDownloadsExpandIntoTheKeptBuffer)
{
    const std::string text(5000, 'k');
    const auto packed = plat::zlibCompress(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    ASSERT_TRUE(packed);
    PackedDownload record;
    record.nPackedLength = static_cast<std::int32_t>(packed->size());
    record.nExpandedLength = static_cast<std::int32_t>(text.size());
    record.pData = packed->data();
    const plat::LParam buffer = child->OnDownloadMessage(kExpandPacked, reinterpret_cast<plat::LParam>(&record));
    ASSERT_NE(buffer, 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), text.size()), text);

    PackedDownload empty = record;
    empty.nPackedLength = 0;
    EXPECT_EQ(child->OnDownloadMessage(kExpandPacked, reinterpret_cast<plat::LParam>(&empty)), 0);
    EXPECT_EQ(GetKeptExpansion().size(), text.size());  // the previous buffer stays
    PackedDownload huge = record;
    huge.nExpandedLength = kMaxExpandedDownload;
    EXPECT_EQ(child->OnDownloadMessage(kExpandPacked, reinterpret_cast<plat::LParam>(&huge)), 0);
    EXPECT_EQ(GetKeptExpansion().size(), text.size());
    EXPECT_EQ(child->OnDownloadMessage(kExpandPacked, 0), 0);

    PackedDownload wrong = record;
    wrong.nExpandedLength = static_cast<std::int32_t>(text.size()) + 1;
    EXPECT_EQ(child->OnDownloadMessage(kExpandPacked, reinterpret_cast<plat::LParam>(&wrong)), 0);
    EXPECT_TRUE(GetKeptExpansion().empty());
}

TEST_F(DownloadMessagesTest, AnExpressDownloadIsImportedAndReported)
{
    struct Import {
        std::string path;
        std::string content;
        std::int32_t kind;
        std::int32_t flags;
    };
    std::vector<Import> imports;
    SetFormulaImportRunnerForTests([&](const ExpressRequest& r) -> std::intptr_t {
        std::ifstream in(r.text, std::ios::binary);
        imports.push_back({r.text, std::string(std::istreambuf_iterator<char>(in), {}), r.kind, r.value});
        return 7;
    });
    HttpResult result;
    result.body = "[MA5]\r\nMA(C,5);";
    result.nBodyLength = static_cast<std::int32_t>(result.body.size());
    EXPECT_EQ(child->OnDownloadMessage(kImportExpressFormula, reinterpret_cast<plat::LParam>(&result)), 0);
    ASSERT_EQ(imports.size(), 1u);
    EXPECT_EQ(imports[0].path, (dir / "ExternDll" / "fun.fun").string());
    EXPECT_EQ(imports[0].content, result.body);
    EXPECT_EQ(imports[0].kind, 0x0910);
    EXPECT_EQ(imports[0].flags, 0x4011);
    EXPECT_FALSE(std::filesystem::exists(dir / "ExternDll" / "fun.fun"));
    const plat::MsgId drag = plat::registerMessage("Compile Drag Data");
    std::vector<std::pair<plat::WParam, plat::LParam>> sent;
    for (const auto& g : main.got)
        if (g.msg == drag)
            sent.emplace_back(g.w, g.l);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (std::pair<plat::WParam, plat::LParam>{0x100D, 0}));
    EXPECT_EQ(sent[1], (std::pair<plat::WParam, plat::LParam>{0x1005, 7}));

    // Without an import result nothing is reported; without a result nothing is imported.
    main.got.clear();
    SetFormulaImportRunnerForTests([](const ExpressRequest&) -> std::intptr_t { return 0; });
    child->OnDownloadMessage(kImportExpressFormula, reinterpret_cast<plat::LParam>(&result));
    EXPECT_TRUE(main.got.empty());
    EXPECT_EQ(child->Downloads().ImportDownloadedFormula(kImportDownloadedFormula, nullptr), 0);
}

TEST_F(DownloadMessagesTest, FileAnswersAreCheckedBeforeTheyAreWritten)
{
    std::intptr_t out = -1;
    const std::vector<std::uint8_t> good = BuildFileAnswer("a.fun", "xyz");
    SetFormulaImportRunnerForTests([](const ExpressRequest&) -> std::intptr_t { return 3; });
    EXPECT_TRUE(child->Downloads().SaveServerPlugin(good.data(), good.size(), 0, &out, 0));
    EXPECT_EQ(out, 3);
    std::vector<std::uint8_t> cut = good;
    cut.pop_back();  // one byte short of its declared length
    EXPECT_FALSE(child->Downloads().SaveServerPlugin(cut.data(), cut.size(), 0, &out, 0));
    const std::vector<std::uint8_t> escape = BuildFileAnswer("../evil.fun", "x");
    EXPECT_FALSE(child->Downloads().SaveServerPlugin(escape.data(), escape.size(), 0, &out, 0));
    EXPECT_FALSE(std::filesystem::exists(dir / "evil.fun"));
    EXPECT_FALSE(child->Downloads().SaveServerPlugin(good.data(), 100, 0, &out, 0));
}

TEST_F(DownloadMessagesTest, TheHistoryFinanceTaskNamesItsFile)
{
    const auto* block = reinterpret_cast<const DataTaskBlock*>(child->OnDownloadMessage(kAskHisFinanceTask, 42));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->pRoutine, &DataTaskThread);
    ASSERT_NE(block->pTask, nullptr);
    EXPECT_EQ(block->pTask->wFlags, 0x8008);
    EXPECT_EQ(block->pTask->hWnd, 42u);
    EXPECT_EQ(block->pTask->strPath, (dir / "Setting" / "hisfinance.dat").string());
    EXPECT_EQ(block->pTask->cOptions[0], 3);
}

TEST_F(DownloadMessagesTest, TheMessagesAndCommandsAreRouted)
{
    // Through the frame's own message map.
    EXPECT_EQ(child->send(plat::registerMessage("DOWNLOAD_KT_MESSAGE"), 77, 0), 0);
    EXPECT_EQ(child->send(plat::registerMessage("OST_DOWNLOADDATA_MSG"), kClientVersionArrived, 0), 1);
    EXPECT_TRUE(child->Downloads().RouteDownloadCommand(32737));
    EXPECT_FALSE(child->Downloads().RouteDownloadCommand(30017));
}

}  // namespace downloadmessagestest_local
