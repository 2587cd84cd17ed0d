// The launchers of the download windows: keys and the program-wide record, the commands, and
// download threads that start with their dialog on the UI loop.
#include "dialogs/operator/DownloadLaunchers.h"

#include "data/comm/ApiCommunication.h"
#include "dialogs/operator/DataDownload.h"
#include "dialogs/operator/DataDownloadTempl.h"
#include "platform/base/ClassRegistry.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>

namespace downloadlaunchers_local {

class DownloadLaunchers : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
#if defined(ORVEX_FAKE_TESSEL)
        // The windows connect when they open: a stand-in library in the program folder.
        std::filesystem::copy_file(ORVEX_FAKE_TESSEL, dir / kCommLibraryName);
#endif
        // Every modal run of a download window is ended as its end answer would.
        plat::setModalHook([this](const plat::ModalRequest& r) {
            if (r.kind == plat::ModalRequest::Kind::MessageBox) {
                boxes.push_back(r.text);
                return plat::IDOK;
            }
            ++runs;
            // The window has no button of its own to press: its run is ended as its answer does.
            if (auto* dialog = dynamic_cast<plat::Dialog*>(plat::Window::fromId(r.window))) dialog->endDialog(plat::IDOK);
            return plat::IDOK;
        });
    }
    void TearDown() override
    {
        plat::setModalHook(nullptr);
        GetDownloadWindowMap().Clear();
        ReleaseDownloadThreads();
        PendingDataDownload().reset();
        ProgramDirTest::TearDown();
    }
    static void Turn()
    {
        for (int i = 0; i < 3; ++i) plat::App::processEvents(0);
    }
    int runs = 0;
    std::vector<std::string> boxes;
};

// A thread class that isn't the download's.
class OtherThread : public CKtUiThread {
public:
    bool InitInstance() override { return false; }
};

} // namespace downloadlaunchers_local
using namespace downloadlaunchers_local;

TEST_F(DownloadLaunchers, KeysTakeTheNumbersLowHalfAboveTheServerKind)
{
    struct Case {
        std::uint16_t kind;
        int number;
        std::uint32_t key;
    };
    for (const Case& c : {Case{1, 1, 0x00010001u}, Case{1, 6, 0x00060001u}, Case{1, 0x12345, 0x23450001u},
                          Case{0xFFFF, 2, 0x0002FFFFu}, Case{5, -1, 0xFFFF0005u}})
        EXPECT_EQ(DownloadWindowKey(c.kind, c.number), c.key) << c.kind << " " << c.number;
}

TEST_F(DownloadLaunchers, ALaterWindowUnderTheSameKeyReplacesTheEntryAndTheEarlierStaysWhole)
{
    CDataDownloadTempl* first = OpenDownloadWindow(1, 3, 0);
    CDataDownloadTempl* second = OpenDownloadWindow(1, 3, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(GetDownloadWindowMap().Map().size(), 1u);
    EXPECT_EQ(GetDownloadWindowMap().Find(0x00030001), second);
    // The caller's earlier window is still an object it may use.
    EXPECT_EQ(first->GetWindowNumber(), 3);
    EXPECT_EQ(GetDownloadWindowMap().OwnedCount(), 2);

    CDataDownloadTempl* big = OpenDownloadWindow(1, 0x12345, 0);
    EXPECT_EQ(GetDownloadWindowMap().Find(0x23450001), big);
    EXPECT_EQ(big->GetWindowNumber(), 0x12345);
    EXPECT_EQ(big->GetServerKind(), 1);
    CDataDownloadTempl* wide = OpenDownloadWindow(0xFFFF, 2, 500);
    EXPECT_EQ(GetDownloadWindowMap().Find(0x0002FFFF), wide);
    EXPECT_EQ(wide->GetPollInterval(), 500);
}

TEST_F(DownloadLaunchers, TheCommandsShowTheRecordedWindowsOrOpenTheStartupOne)
{
    for (int action : {0, 2, 1}) {
        DownloadWindowCommand(action);
        EXPECT_EQ(runs, 0) << action;
        EXPECT_TRUE(GetDownloadWindowMap().Map().empty()) << action;
    }
    DownloadWindowCommand(-1);
    EXPECT_EQ(runs, 1);
    CDataDownloadTempl* startup = GetDownloadWindowMap().Find(0x00010001);
    ASSERT_NE(startup, nullptr);
    EXPECT_EQ(startup->GetServerKind(), 1);
    EXPECT_EQ(startup->GetWindowNumber(), 1);
    // Its window ended with its modal run: showing it again does nothing and breaks nothing.
    DownloadWindowCommand(1);
    EXPECT_EQ(runs, 1);
}

TEST_F(DownloadLaunchers, CancellingTheModalWindowHidesItAndLetsTheCallerGoOn)
{
    plat::setModalHook(nullptr);
    CDataDownloadTempl window(nullptr, 2, 1, 0);
    bool hidden = false;
    // The user cancels once the modal run has started.
    plat::App::postTask([&] {
        window.send(plat::WM_COMMAND, plat::IDCANCEL, 0);
        hidden = !window.isVisible();
    });
    EXPECT_EQ(window.DoModal(), plat::IDCANCEL);
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(window.HasAnswered());
}

TEST_F(DownloadLaunchers, TheWindowIsTitledWithItsKindAndNumberAndEndsOnTheServersAnswer)
{
    CDataDownloadTempl window(nullptr, 4, 2, 0);
    EXPECT_EQ(window.GetTitleText().rfind("期货-4-", 0), 0u);
    EXPECT_EQ(CDataDownloadTempl::ServerKindName(6), "外盘");
    EXPECT_EQ(CDataDownloadTempl::ServerKindName(3), "");
    const std::uint8_t other[4] = {0x02, 0x01, 0, 0};
    EXPECT_FALSE(window.OnServerPacket(other, 4));
    EXPECT_FALSE(window.OnServerPacket(other, 1));
    const std::uint8_t done[4] = {0x01, 0x01, 0, 0};
    EXPECT_TRUE(window.OnServerPacket(done, 4));
    EXPECT_TRUE(window.HasAnswered());
}

TEST_F(DownloadLaunchers, ASuspendedThreadMakesItsDialogOnlyOnceResumed)
{
    plat::setModalHook(nullptr);
    auto dialog = std::make_unique<CDataDownload>();
    CDataDownload* handed = dialog.get();
    RegisterDataDownloadOpeners();
    CKtUiThread* thread = BeginDownloadThread("CDataDownloadThread", THREAD_PRIORITY_HIGHEST, 0, CREATE_SUSPENDED,
                                              dialog.release());
    ASSERT_NE(thread, nullptr);
    auto* download = dynamic_cast<CDataDownloadThread*>(thread);
    ASSERT_NE(download, nullptr);
    EXPECT_EQ(download->m_pDownload, handed);
    EXPECT_TRUE(thread->IsSuspended());
    EXPECT_EQ(thread->GetThreadPriority(), THREAD_PRIORITY_HIGHEST);
    Turn();
    EXPECT_FALSE(handed->exists()) << "not before it is resumed";
    EXPECT_FALSE(thread->HasStarted());
    EXPECT_EQ(thread->ResumeThread(), 1);
    EXPECT_EQ(thread->ResumeThread(), 0);
    EXPECT_FALSE(handed->exists()) << "it starts when the loop turns";
    Turn();
    EXPECT_TRUE(handed->exists());
    EXPECT_TRUE(handed->isVisible());
    EXPECT_EQ(thread->GetMainWnd(), handed);
    EXPECT_EQ(download->GetDialog(), handed);
    EXPECT_TRUE(thread->IsRunning());
    // The dialog's worker reports to it by posts.
    ASSERT_TRUE(handed->StartWork([](plat::WindowId to) { plat::postMessage(to, kMsgDownloadProgress, 7, 0); }));
    for (int i = 0; i < 50 && handed->GetProgressCount() == 0; ++i) plat::App::processEvents(10);
    EXPECT_EQ(handed->GetStatusText(), "7");
    handed->destroy();
    EXPECT_FALSE(thread->IsRunning());
}

TEST_F(DownloadLaunchers, AThreadStartsWhenTheLoopTurnsAndANullDialogTakesThePendingOne)
{
    RegisterDataDownloadOpeners();
    PendingDataDownload() = std::make_unique<CDataDownload>();
    CDataDownload* pending = PendingDataDownload().get();
    CKtUiThread* thread = BeginDownloadThread("CDataDownloadThread", THREAD_PRIORITY_HIGHEST, 0, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(static_cast<CDataDownloadThread*>(thread)->m_pDownload, nullptr);
    EXPECT_FALSE(thread->IsSuspended());
    EXPECT_FALSE(pending->exists());
    Turn();
    EXPECT_TRUE(pending->exists());
    EXPECT_EQ(PendingDataDownload(), nullptr) << "taken and cleared";
    EXPECT_EQ(thread->GetMainWnd(), pending);
}

TEST_F(DownloadLaunchers, AFailedStartLeavesTheDialogWithTheCaller)
{
    auto dialog = std::make_unique<CDataDownload>();
    EXPECT_EQ(BeginDownloadThread("NoSuchThreadClass", 0, 0, 0, dialog.get()), nullptr);
    if (!plat::ClassRegistry::contains<CKtUiThread>("OtherThread"))
        plat::ClassRegistry::add<CKtUiThread, OtherThread>("OtherThread");
    EXPECT_EQ(BeginDownloadThread("OtherThread", 0, 0, 0, dialog.get()), nullptr) << "no hand-over field";
    EXPECT_EQ(DownloadThreadCount(), 0);
    EXPECT_FALSE(dialog->exists());
    // Started through the menu's name: a thread with a fresh dialog.
    RegisterDataDownloadOpeners();
    EXPECT_TRUE(StartDataDownload());
    EXPECT_EQ(DownloadThreadCount(), 1);
}
