// The options entry: the settings sheet with its notices to the host window and the restore
// on cancel, the reload and log-level calls, and its refusal off the UI thread.
#include "comm/core/CommMonitor.h"
#include "comm/core/DlgCommStatus.h"
#include "comm/core/KtCommunication.h"
#include "comm/settings/CommSettingsSheet.h"
#include "comm/settings/CommunicationDllApp.h"
#include "comm/CommLibraryTestSupport.h"
#include "platform/base/Profile.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/App.h"
#include "platform/ui/ModalHook.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace tesseltest;

constexpr std::int32_t kBlockHandle = 0x55;
constexpr std::int32_t kBlockKind = 0x20;

class CommOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::make_unique<ProgramFolder>("options");
        host = std::make_unique<RecordingWindow>(sizeof(CommHqjyNotice));
        block.SetI32(CommConnectInfo::kHandleOut, kBlockHandle);
        block.SetI32(CommConnectInfo::kLoginType, kBlockKind);
        block.SetRawText(CommConnectInfo::kName, 128, "site");
        plat::clearModalAnswers();
    }
    void TearDown() override
    {
        plat::clearModalAnswers();
        app.reset();
        host.reset();
        folder.reset();
    }
    // Brannock.ini's trading switch, and a site record naming the host window and five servers.
    void Start(int trading)
    {
        plat::profile::writeInt(kMarketSwitchSection, "交易", trading, folder->Setting() + "Brannock.ini");
        CommSiteInfo site;
        for (int kind = 1; kind <= 6; ++kind)
            site.SetRawText(CommSiteInfo::ServerNameOffset(kind), 128, "server-" + std::to_string(kind));
        site.SetU32(CommSiteInfo::kHostWindow, host->id());
        site.SetU8(CommSiteInfo::kLoginDialogMarker, 1);
        site.SetU8(CommSiteInfo::kKindSwitches, 1);
        CKtConfigBase().WriteSiteInfo(site, folder->Setting() + "Communication.ini");
        app = std::make_unique<CCommunicationDllApp>();
        app->InitInstance();
    }
    int Options(int flags, CommConnectInfo* extra)
    {
        return CKtCommunication::GetThreadObject()->SetCommOptions(1, "title", 0, flags, extra);
    }
    // Changes every current-server slot as a page would.
    void EditSlots()
    {
        for (int kind = 1; kind <= 6; ++kind)
            app->m_siteInfo.SetRawText(CommSiteInfo::ServerNameOffset(kind), 128, "edited");
    }
    std::vector<std::int32_t> Notice(std::size_t i) const
    {
        const auto& bytes = host->received.at(i).bytes;
        return {WordAt(bytes, 0), WordAt(bytes, 4), WordAt(bytes, 8), WordAt(bytes, 12)};
    }
    CommSiteInfo Stored() const
    {
        CommSiteInfo site;
        CKtConfigBase().ReadSiteInfo(site, folder->Setting() + "Communication.ini");
        return site;
    }

    std::unique_ptr<ProgramFolder> folder;
    std::unique_ptr<RecordingWindow> host;
    std::unique_ptr<CCommunicationDllApp> app;
    CommConnectInfo block;
};

TEST_F(CommOptionsTest, SheetNotifiesTheHostAndCancelRestoresTheServers)
{
    Start(1);
    std::size_t noticesWhileOpen = 0;
    std::string caption;
    plat::pushModalAnswer([&](const plat::ModalRequest& req) {
        noticesWhileOpen = host->received.size();
        caption = req.caption;
        EditSlots();
        return plat::IDCANCEL;
    });
    EXPECT_EQ(Options(kOptionsSheet, &block), 0);
    EXPECT_EQ(caption, "通讯设置");
    EXPECT_EQ(noticesWhileOpen, 1u);
    ASSERT_EQ(host->received.size(), 2u);
    EXPECT_EQ(host->received[0].msg, plat::registerMessage("OST NAL HqjyData"));
    EXPECT_EQ(Notice(0), (std::vector<std::int32_t>{16, kBlockHandle, 0x4000, kBlockKind}));
    EXPECT_EQ(Notice(1), (std::vector<std::int32_t>{16, kBlockHandle, 0x8000, kBlockKind}));

    const CommSiteInfo& site = app->m_siteInfo;
    for (int kind = 1; kind <= 5; ++kind)
        EXPECT_EQ(site.RawText(CommSiteInfo::ServerNameOffset(kind), 128), "server-" + std::to_string(kind)) << kind;
    EXPECT_EQ(site.RawText(CommSiteInfo::ServerNameOffset(6), 128), "edited");
    EXPECT_EQ(site.U8(CommSiteInfo::kLoginDialogMarker), 0);
    EXPECT_EQ(site.U32(CommSiteInfo::kHostWindow), host->id());
    EXPECT_EQ(Stored().bytes, site.bytes);  // saved after the sheet
}

TEST_F(CommOptionsTest, SheetClosedWithOkKeepsTheChanges)
{
    Start(1);
    plat::pushModalAnswer([&](const plat::ModalRequest&) {
        EditSlots();
        return plat::IDOK;
    });
    EXPECT_EQ(Options(kOptionsSheet, &block), 1);
    EXPECT_EQ(app->m_siteInfo.RawText(0, 128), "edited");
    EXPECT_EQ(Stored().RawText(0, 128), "edited");
}

TEST_F(CommOptionsTest, TradingSwitchOffClearsTheHostWindow)
{
    Start(0);
    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDCANCEL; });
    EXPECT_EQ(Options(kOptionsSheet, &block), 0);
    EXPECT_TRUE(host->received.empty());
    EXPECT_EQ(app->m_siteInfo.U32(CommSiteInfo::kHostWindow), 0u);
    EXPECT_EQ(Stored().U32(CommSiteInfo::kHostWindow), 0u);
}

TEST_F(CommOptionsTest, AdvancedSheetHasItsSubTitleAndNoNotices)
{
    Start(1);
    std::string caption;
    plat::pushModalAnswer([&](const plat::ModalRequest& req) {
        caption = req.caption;
        return plat::IDCANCEL;
    });
    EXPECT_EQ(Options(kOptionsAdvanced, &block), 0);
    EXPECT_EQ(caption, "通讯设置 [高级设置]");
    EXPECT_TRUE(host->received.empty());
    EXPECT_EQ(app->m_siteInfo.U32(CommSiteInfo::kHostWindow), 0u);
}

TEST_F(CommOptionsTest, NoBlockNoNotice)
{
    Start(1);
    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDCANCEL; });
    // The record argument alone makes it a sheet call; without a block nobody is told.
    EXPECT_EQ(CKtCommunication::GetThreadObject()->SetCommOptions(1, nullptr, 0, kOptionsSheet, nullptr), 0);
    EXPECT_TRUE(host->received.empty());
    EXPECT_EQ(app->m_siteInfo.U32(CommSiteInfo::kHostWindow), host->id());
}

TEST_F(CommOptionsTest, NoWindowOffTheUiThread)
{
    Start(1);
    const int before = plat::modalRequestCount();
    int result = -1;
    std::thread([&] { result = Options(kOptionsSheet, &block); }).join();
    EXPECT_EQ(result, 0);
    plat::App::processEvents(20);
    EXPECT_TRUE(host->received.empty());
    EXPECT_EQ(plat::modalRequestCount(), before);
}

TEST_F(CommOptionsTest, ReloadAndUnknownFlagsAnswerZero)
{
    Start(1);
    CommSiteInfo changed = Stored();
    changed.SetRawText(0, 128, "from-file");
    CKtConfigBase().WriteSiteInfo(changed, folder->Setting() + "Communication.ini");
    EXPECT_EQ(Options(kOptionsReload, &block), 0);
    EXPECT_EQ(app->m_siteInfo.RawText(0, 128), "from-file");
    const int before = plat::modalRequestCount();
    EXPECT_EQ(Options(0x40, &block), 0);
    EXPECT_EQ(Options(kOptionsSettings, nullptr), 0);
    EXPECT_EQ(plat::modalRequestCount(), before);
}

TEST_F(CommOptionsTest, TheServerTestFlagOpensTheTestAndAnswersOne)
{
    Start(1);
    tesseltest::ServerTestCloser closer("优选：行情服务器");
    EXPECT_EQ(Options(kOptionsServerTest, &block), 1);
    EXPECT_EQ(closer.closed, 1);
}

TEST_F(CommOptionsTest, LoginFlagsShowTheLoginDialog)
{
    Start(1);
    struct Case {
        int flags;
        int answer;
        int expected;
    };
    for (const Case& c : {Case{kOptionsLogin, plat::IDOK, 1}, Case{kOptionsLogin, plat::IDCANCEL, 0},
                          Case{kOptionsSettings, plat::IDOK, 1}}) {
        const int before = plat::modalRequestCount();
        plat::pushModalAnswer([answer = c.answer](const plat::ModalRequest&) { return answer; });
        EXPECT_EQ(Options(c.flags, &block), c.expected) << c.flags;
        EXPECT_EQ(plat::modalRequestCount(), before + 1) << c.flags;
    }
}

TEST_F(CommOptionsTest, LogLevelOfASession)
{
    Start(0);
    ScriptedSessions sessions;
    CKtCommunication* here = CKtCommunication::GetThreadObject();
    CommConnectInfo server = MakeBlock();
    ASSERT_EQ(here->Connect(&server, 0, nullptr, nullptr, 0), 1);
    const std::uint32_t handle = CommHandleWord(server);
    EXPECT_EQ(here->SetCommOptions(0, nullptr, std::intptr_t(handle), 3, nullptr), 1);
    EXPECT_EQ(here->FindSession(handle)->LogLevel(), 3);
    EXPECT_EQ(here->SetCommOptions(0, nullptr, 0, 3, nullptr), 0);
    // The monitor takes the address of {session, -, parent}; no address opens nothing.
    EXPECT_EQ(here->SetCommOptions(0, nullptr, 0, kOptionsMonitor, nullptr), 0);
    const std::int32_t fields[3] = {std::int32_t(handle), 0, 0};
    EXPECT_EQ(here->SetCommOptions(0, nullptr, std::intptr_t(fields), kOptionsMonitor, nullptr), 1);
    ASSERT_NE(CommMonitorWindow(), 0u);
    EXPECT_EQ(here->FindSession(handle)->LogLevel(), 3);
    CDlgCommStatus::CloseMonitor();
    here->ReleaseSession(handle);
}

}  // namespace
