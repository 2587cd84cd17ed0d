// "OST_GET_OSTMAIN" at the child frame: owned records shown and freed, a refused null list, the
// server's address answer moving a connection, and the refresh requests of n = 2 and 102.
#include "frame/requests/FrameRequests.h"
#include "frame/session/FrameSession.h"

#include "app/OpenPromptThread.h"
#include "common/settings/IniFile.h"
#include "platform/controls/ControlConstants.h"
#include "common/InfoPaths.h"
#include "data/comm/CommDataManager.h"
#include "frame/requests/RequestTestSupport.h"
#include "frame/ChildFrames.h"
#include "chart/objects/KtRequest.h"
#include "data/comm/MarketInitQueue.h"
#include "common/instruments/BourseRegistry.h"
#include "platform/base/Text.h"
#include "platform/ui/App.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>

namespace mainrequesttest_local {

using namespace requesttest;

class MainRequestTest : public RequestFrameTest {
protected:
    void TearDown() override
    {
        CloseAllNotices();
        auto& owners = GetCommDataManager().owners;
        owners.erase(std::remove_if(owners.begin(), owners.end(), [](const auto& o) { return o.get() == added; }),
                     owners.end());
        added = nullptr;
        RequestFrameTest::TearDown();
    }
    // A connection of session handle 4242 at 127.0.0.1:7709.
    CommConnection* AddConnection()
    {
        auto owner = std::make_unique<CommThreadData>(&GetCommDataManager(), frame->id(), 1, 0x102);
        owner->connection = std::make_unique<CommConnection>();
        owner->connection->handle = 4242;
        owner->connection->block.SetRawText(CommConnectInfo::kAddress, CommConnectInfo::kAddressWidth, "127.0.0.1");
        owner->connection->block.SetU16(CommConnectInfo::kPort, 7709);
        added = owner.get();
        CommConnection* connection = owner->connection.get();
        GetCommDataManager().owners.push_back(std::move(owner));
        return connection;
    }
    static std::unique_ptr<ServerAddressAnswer> Answer(const std::string& host, std::uint16_t port, std::uint16_t on,
                                                       std::int32_t handle)
    {
        auto a = std::make_unique<ServerAddressAnswer>();
        a->bytes.assign(ServerAddressAnswer::kSize, 0);
        std::memcpy(a->bytes.data() + ServerAddressAnswer::kHostAt, host.data(), std::min<std::size_t>(host.size(), 20));
        a->bytes[40] = std::uint8_t(port);
        a->bytes[41] = std::uint8_t(port >> 8);
        a->bytes[42] = std::uint8_t(on);
        for (int i = 0; i < 4; ++i) a->bytes[44 + std::size_t(i)] = std::uint8_t(std::uint32_t(handle) >> (8 * i));
        return a;
    }
    static inline CommThreadData* added = nullptr;
};

} // namespace mainrequesttest_local
using namespace mainrequesttest_local;

TEST_F(MainRequestTest, UnknownRowsAndZeroAnswerTheProvider)
{
    const auto provider = reinterpret_cast<plat::LParam>(frame->GetProvider());
    EXPECT_EQ(plat::sendMessage(frame->id(), plat::registerMessage(kMsgGetMain), 0, 0), provider);
    for (int n : {1, 3, 9, 99, 106, 114, 500}) EXPECT_EQ(Send(n), provider) << n;
    EXPECT_EQ(Send(7), 0);
    EXPECT_EQ(Send(6), 0);
}

TEST_F(MainRequestTest, ANoticeRecordIsShownAndFreedAnEmptyOneShowsNothing)
{
    auto empty = std::make_unique<MainRequestNotice>();
    Post(kMainRequestNotice, std::move(empty));
    EXPECT_EQ(GetNoticeThread(0), nullptr);
    auto record = std::make_unique<MainRequestNotice>();
    record->text = std::make_unique<std::string>("服务器维护通知");
    Post(kMainRequestNotice, std::move(record));
    ASSERT_NE(GetNoticeThread(0), nullptr);
    EXPECT_EQ(GetNoticeThread(0)->m_strText, "服务器维护通知");
    // Sent without an owned record it does nothing.
    EXPECT_EQ(Send(kMainRequestNotice, 1234), 0);
}

TEST_F(MainRequestTest, TheStockReportRequestRefusesANullList)
{
    EXPECT_EQ(Send(kMainRequestStockReports, 0), -1);
}

TEST_F(MainRequestTest, TheAddressAnswerMovesItsSessionOnlyWhenSwitchedOn)
{
    CommConnection* connection = AddConnection();
    Post(kMainRequestServerAddress, Answer("127.0.0.2", 7710, 0, 4242));
    EXPECT_EQ(connection->block.Address(), "127.0.0.1");
    // A host that fills its 20 bytes is no host.
    Post(kMainRequestServerAddress, Answer("12345678901234567890", 7710, 1, 4242));
    EXPECT_EQ(connection->block.Address(), "127.0.0.1");
    // Another session's answer leaves this one.
    Post(kMainRequestServerAddress, Answer("127.0.0.3", 7711, 1, 99));
    EXPECT_EQ(connection->block.Address(), "127.0.0.1");
    Post(kMainRequestServerAddress, Answer("127.0.0.2", 7710, 1, 4242));
    EXPECT_EQ(connection->block.Address(), "127.0.0.2");
    EXPECT_EQ(connection->block.Port(), 7710);
    // Port 0 keeps the port.
    Post(kMainRequestServerAddress, Answer("127.0.0.4", 0, 1, 4242));
    EXPECT_EQ(connection->block.Address(), "127.0.0.4");
    EXPECT_EQ(connection->block.Port(), 7710);
}

TEST_F(MainRequestTest, RowTwoSendsTheInfoPathThenThePageRequestInOneCombinedRequest)
{
    SetInfoProvider("演示", false);
    frametest::WriteFile(dir / "Setting" / "infopath.ini", "[演示]\n上证报表资讯路径=report/list.txt;x\n");
    RequestPage page;
    ASSERT_TRUE(page.createView(*frame, plat::Rect{0, 0, 300, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
    frame->setActiveView(&page, false);
    Send(kMainRequestRefresh);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].flags, 2u);
    const auto parts = Parts(sent[0].bytes);
    ASSERT_GE(parts.size(), 2u);
    EXPECT_EQ(TypeOf(parts[0]), 0x0502);
    ASSERT_GE(parts[0].size(), 36u);
    EXPECT_TRUE(std::all_of(parts[0].begin() + 20, parts[0].begin() + 36, [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(TypeOf(parts[1]), 0x0A0B);
    frame->setActiveView(nullptr, false);
    ResetInfoProviderForTests();
}

TEST_F(MainRequestTest, MarketsThatComeLaterMakeThePageShownAskAgainUnderTheRefreshsSerial)
{
    // The session's frame behind, and the frame the user looks at in front of it.
    RequestPage behind;
    ASSERT_TRUE(behind.createView(*frame, plat::Rect{0, 0, 300, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
    frame->setActiveView(&behind, false);
    CKtChildFrame* front = Open("front", plat::Rect{0, 0, 800, 600});
    ASSERT_NE(front, nullptr);
    RequestPage shown;
    ASSERT_TRUE(shown.createView(*front, plat::Rect{0, 0, 300, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
    front->setActiveView(&shown, false);
    ASSERT_EQ(GetCurrentChildFrame(), front);
    sent.clear();

    auto staged = std::make_unique<MarketInitStages>();
    auto stage = std::make_unique<BourseStage>();
    stage->name = "上海";
    stage->market = 0x1100;
    stage->typeCount = 1;
    stage->date = 20261218;
    stage->types.resize(1);
    staged->stages.push_back(std::move(stage));
    ASSERT_TRUE(plat::postMessage(frame->id(), plat::registerMessage(kMsgMarketInitStaged), 0, std::move(staged)));
    for (int i = 0; i < 3; ++i) plat::App::processEvents(0);

    // The shown page's request went out again under the serial its answers are checked by.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(shown.request.empty());
    EXPECT_TRUE(behind.request.empty());
    const auto parts = Parts(sent[0].bytes);
    const auto page = std::find_if(parts.begin(), parts.end(), [](const auto& p) { return TypeOf(p) == 0x0A0B; });
    ASSERT_NE(page, parts.end());
    EXPECT_EQ((*page)[2], NextRequestSerial(0));
    front->setActiveView(nullptr, false);
    frame->setActiveView(nullptr, false);
}

// The start's own download applies the markets before the start page lists its rows, and the
// session's copy of the same packet comes after: only a packet that changes a table refreshes,
// and after the run's first every packet does (a reconnect's pages catch up).
TEST_F(MainRequestTest, TheRunsFirstMarketsUnchangedLeaveThePageShownAndItsRequestAsTheyStand)
{
    const bool hadTable = FindBourse(0x1100) != nullptr;
    std::deque<RequestPage> pages;
    CKtChildFrame* session = nullptr;
    const auto newSession = [&] {
        session = Open("session", plat::Rect{0, 0, 800, 600});
        ASSERT_NE(session, nullptr);
        pages.emplace_back();
        ASSERT_TRUE(pages.back().createView(*session, plat::Rect{0, 0, 300, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
        session->setActiveView(&pages.back(), false);
    };
    const auto post = [&](const char* name, std::int32_t preClose, const char* pinyin) {
        auto staged = std::make_unique<MarketInitStages>();
        auto stage = std::make_unique<BourseStage>();
        stage->name = "上证";
        stage->market = 0x1100;
        stage->typeCount = 1;
        stage->date = 20261218;
        stage->types.resize(1);
        stage->types[0].market = 0x1101;
        stage->types[0].count = 1;
        stage->loadCount = 1;
        stage->stocks.resize(1);
        stage->stocks[0].key = CodeInfo(0x1101, "600977");
        stage->stocks[0].nameGbk = plat::toGbk(name);
        stage->stocks[0].preClose = preClose;
        std::memcpy(stage->stocks[0].pinyin, pinyin, std::strlen(pinyin));
        staged->stages.push_back(std::move(stage));
        sent.clear();
        pages.back().request.clear();
        ASSERT_TRUE(plat::postMessage(session->id(), plat::registerMessage(kMsgMarketInitStaged), 0, std::move(staged)));
        for (int i = 0; i < 3; ++i) plat::App::processEvents(0);
    };
    struct Case {
        const char* what;
        bool newSession;
        const char* name;
        std::int32_t preClose;
        bool idsMoved;  // the menus' ids are numbered anew by the packet: no row changes
        const char* pinyin;  // the abbreviations the lookup finds the row by, shown nowhere
        bool refreshes;
    };
    const Case cases[] = {
        {"a record the table lacked", true, "测试甲", 1000, false, "", true},
        {"the same markets first", true, "测试甲", 1000, false, "", false},
        {"the same markets first, the menus numbered anew", true, "测试甲", 1000, true, "", false},
        // The start's download applies its markets before the first frame loads the initials.
        {"the same markets first, with their abbreviations", true, "测试甲", 1000, false, "CSJ", false},
        {"the same markets again after the first", false, "测试甲", 1000, false, "CSJ", true},
        {"a new name first", true, "测试乙", 1000, false, "CSY", true},
        {"a new previous close first", true, "测试乙", 1010, false, "CSY", true},
    };
    for (const Case& c : cases) {
        if (c.newSession) {
            newSession();
            FrameSession::ForgetStagedMarketsForTests();
        }
        if (c.idsMoved) FindBourse(0x1100)->record().commandIds[0] += 6;
        post(c.name, c.preClose, c.pinyin);
        EXPECT_EQ(sent.size(), c.refreshes ? 1u : 0u) << c.what;
        EXPECT_EQ(pages.back().request.empty(), !c.refreshes) << c.what;
    }
    if (!hadTable) RemoveBourse(0x1100);
    for (RequestPage& page : pages) page.destroy();
}

TEST_F(MainRequestTest, AfterConnectASplitAnalysisFrameWithAMultiPageOnlyAsksItsFigures)
{
    frame->SetViewTypeId(26043);
    RequestPage page;
    page.multi = true;
    ASSERT_TRUE(page.createView(*frame, plat::Rect{0, 0, 300, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
    frame->setActiveView(&page, false);
    Send(kMainRequestAfterConnect);
    EXPECT_EQ(page.figure.asks, 1);
    EXPECT_TRUE(sent.empty());
    // A single page takes its instrument again (key 41).
    page.multi = false;
    Send(kMainRequestAfterConnect);
    EXPECT_EQ(page.selectedKeys, std::vector<int>{41});
    EXPECT_TRUE(sent.empty());
    // Any other frame sends the page's request with flags 2.
    frame->SetViewTypeId(-1);
    Send(kMainRequestAfterConnect);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].flags, 2u);
    const auto parts = Parts(sent[0].bytes);
    ASSERT_FALSE(parts.empty());
    EXPECT_EQ(TypeOf(parts[0]), 0x0A0B);
    frame->setActiveView(nullptr, false);
}

#include "app/mainframe/IndexStrip.h"
#include "tools/quoteserver/FramedClient.h"
#include "tools/quoteserver/QuoteServer.h"
#include "frame/ChildFrameProbe.h"

namespace mainrequesttest_local {

// The strip's floating quotes inside the combined request after a connection, answered by the
// stand-in and then pushed without a further request.
TEST_F(MainRequestTest, TheStandInAnswersAndPushesTheStripQuotesOfTheConnectRequest)
{
    CIndexStrip* strip = CreateIndexStrip();
    ASSERT_NE(strip, nullptr);
    strip->Entry(0, 0).info.key = CodeInfo(0x1100, "000001");
    strip->Entry(1, 0).info.key = CodeInfo(0x1200, "399001");
    Send(kMainRequestAfterConnect);
    ASSERT_EQ(sent.size(), 1u);
    quoteserver::Options options;
    options.compress = false;
    quoteserver::Server server(options);
    ASSERT_TRUE(server.Start());
    quoteserver::FramedClient client(server.Port());
    ASSERT_TRUE(client.Connected());
    ASSERT_TRUE(client.Send(sent[0].bytes));
    std::vector<std::vector<std::uint8_t>> floats;
    for (int i = 0; i < 4 && floats.size() < 2; ++i)
        for (const auto& answer : client.Receive(1500)) {
            if (TypeOf(answer) == 0x0A02) floats.push_back(answer);
            for (const auto& part : Parts(answer))
                if (TypeOf(part) == 0x0A02) floats.push_back(part);
        }
    server.Stop();
    ASSERT_GE(floats.size(), 2u);  // the answer, then a push
    for (const auto& f : floats) {
        ASSERT_GE(f.size(), 20u + 2 * 36);
        EXPECT_EQ(f[16] | f[17] << 8, 2);
        EXPECT_EQ(CodeInfo::fromBytes(f.data() + 20), CodeInfo(0x1100, "000001"));
    }
    DestroyIndexStrip();
}

} // namespace mainrequesttest_local

namespace mainrequesttest_local {

// What the requests ask of the windows of other parts.
struct RecordingWindows : FrameRequestWindows {
    bool IsAlarmListOpen() override { return alarmLists > 0; }
    void CreateAlarmList(CKtChildFrame*) override { ++alarmLists; }
    void ShowUserGrade(CKtChildFrame*) override { ++grades; }
    int ShowByebye(const std::string& text, int count, int flag, int* checkValue) override
    {
        byebyes.push_back({text, count, flag});
        *checkValue = check;
        return answer;
    }
    struct Byebye {
        std::string text;
        int count, flag;
    };
    int alarmLists = 0;
    int grades = 0;
    std::vector<Byebye> byebyes;
    int check = 1;
    int answer = plat::IDOK;
};

class WindowRequestTest : public MainRequestTest {
protected:
    void SetUp() override
    {
        MainRequestTest::SetUp();
        SetFrameRequestWindowsForTests(&windows);
    }
    void TearDown() override
    {
        SetFrameRequestWindowsForTests(nullptr);
        MainRequestTest::TearDown();
    }
    RecordingWindows windows;
};

TEST_F(WindowRequestTest, TheAlarmListOpensOnceWhenTheUserSettingOrTheProfileSaysSo)
{
    Send(kMainRequestAlarmCheck);
    EXPECT_EQ(windows.alarmLists, 0);
    frametest::WriteFile(dir / "Setting" / "Brannock.ini", "[行情预警]\nAlarm=1\n");
    // The user's own setting, when it has the key, decides.
    frametest::WriteFile(dir / "Setting" / "UserSeting" / "UserSeting.ini", "[行情预警]\nAlarm=0\n");
    Send(kMainRequestAlarmCheck);
    EXPECT_EQ(windows.alarmLists, 0);
    frametest::WriteFile(dir / "Setting" / "UserSeting" / "UserSeting.ini", "[其它]\nx=1\n");
    Send(kMainRequestAfterConnect);
    EXPECT_EQ(windows.alarmLists, 1);
    Send(kMainRequestAlarmCheck);
    EXPECT_EQ(windows.alarmLists, 1);
}

TEST_F(WindowRequestTest, TheGradePromptAsksOnceAndKeepsTheCheckValue)
{
    Post(kMainRequestGradePrompt, std::make_unique<std::string>("再见"));
    ASSERT_EQ(windows.byebyes.size(), 1u);
    EXPECT_EQ(windows.byebyes[0].text, "再见");
    EXPECT_EQ(windows.byebyes[0].count, 1000000);
    EXPECT_EQ(windows.byebyes[0].flag, 0);
    EXPECT_EQ(windows.grades, 1);
    const std::string profile = (dir / "Setting" / "Brannock.ini").string();
    EXPECT_EQ(IniGetIntDef(kGradePromptSection, kGradePromptKey, -1, profile), 1);
    // Switched off now: neither the prompt nor the automatic grade dialog shows; the menu's does.
    Post(kMainRequestGradePrompt, std::make_unique<std::string>("再见"));
    Send(kMainRequestUserGrade);
    EXPECT_EQ(windows.byebyes.size(), 1u);
    EXPECT_EQ(windows.grades, 1);
    ShowUserGradeDialog(false);
    EXPECT_EQ(windows.grades, 2);
}

TEST_F(WindowRequestTest, CodeListsAreRefreshedOnRequest)
{
    const int before = ChildFrameProbe::GetCodeListRefreshes(*frame);
    Send(kMainRequestCodeLists);
    EXPECT_EQ(ChildFrameProbe::GetCodeListRefreshes(*frame), before + 1);
}

} // namespace mainrequesttest_local
