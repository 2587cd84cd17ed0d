// A window's table and verb requests: their carriers, the spacing between them on the test
// clock, and the stand-in information server's answers picked out for the window and decoded.
#include "info/service/InfoServiceRequests.h"

#include "common/TableRequest.h"
#include "common/comm/CommLibraryAbi.h"
#include "frame/FrameTestSupport.h"
#include "info/service/InfoServiceUser.h"
#include "frame/session/DataRequest.h"
#include "info/service/SpTables.h"
#include "info/service/VerbAnswers.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"
#include "tools/quoteserver/QuoteServer.h"

#include "tests/info/news/NewsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class InfoServiceRequestsTest : public frametest::FrameTest {
protected:
    // The browser engine of the other info tests needs its set-up before the application.
    static void SetUpTestSuite()
    {
        newstest::EnsureApp();
        FrameTest::SetUpTestSuite();
    }
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_NE(Open(), nullptr);
        SetDataRequestSenderForTests(
            [this](const std::uint8_t* p, int n, std::uint32_t flags, int kind) {
                sent.emplace_back(p, p + n);
                kinds.push_back(kind);
                sentFlags.push_back(flags);
                return n;
            });
        ASSERT_TRUE(window.createPopup(0, plat::Rect{0, 0, 10, 10}));
        ASSERT_TRUE(other.createPopup(0, plat::Rect{0, 0, 10, 10}));
    }
    void TearDown() override
    {
        ReleaseTableRequester(window);
        ReleaseTableRequester(other);
        window.destroy();
        other.destroy();
        SetDataRequestSenderForTests({});
        plat::test::useSimulatedTimers(false);
        FrameTest::TearDown();
    }
    // The stand-in's answer to the last request, as the frame delivers it.
    std::vector<std::uint8_t> Answer(const quoteserver::Options& options = {})
    {
        return quoteserver::InfoServiceAnswer(sent.back(), options);
    }
    static CommEventRecord Event(const std::vector<std::uint8_t>& bytes)
    {
        CommEventRecord r;
        r.event = kCommEventData;
        r.word4 = 4;
        r.total = r.received = std::int32_t(bytes.size());
        r.data = bytes.data();
        return r;
    }

    plat::Window window;
    plat::Window other;
    std::vector<std::vector<std::uint8_t>> sent;
    std::vector<int> kinds;
    std::vector<std::uint32_t> sentFlags;
};

TEST_F(InfoServiceRequestsTest,
       AProcedureRequestGoesOutInItsCarrierAndItsAnswerComesBackForTheWindow)
{
    const std::uint32_t me = TableRequesterOf(window);
    EXPECT_EQ(TableRequesterOf(window), me);
    EXPECT_NE(TableRequesterOf(other), me);
    std::vector<std::uint8_t> procedure;
    ASSERT_EQ(PackProcedureRequest(CSpReservationListQuery::BuildRequest(7),
                                   CSpReservationListQuery::kFuncNo, me, procedure),
              42);
    ASSERT_TRUE(SendTableRequest(procedure, window));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 66u);
    EXPECT_EQ(kinds[0], 1);
    EXPECT_EQ(sentFlags[0], 1u);
    std::uint32_t requester = 0;
    std::memcpy(&requester, sent[0].data() + 4, 4);
    EXPECT_EQ(requester, me);

    const std::vector<std::uint8_t> answer = Answer();
    ASSERT_FALSE(answer.empty());
    const CommEventRecord event = Event(answer);
    TableReplyFrame frame;
    std::string error;
    EXPECT_FALSE(ReadTableAnswer(event, other, frame, error));
    ASSERT_TRUE(ReadTableAnswer(event, window, frame, error)) << error;
    CSpReservationListQuery table;
    ASSERT_EQ(table.ParseReply(&frame), 1) << table.GetErrorText();
    EXPECT_EQ(table.GetRowCount(), 1);
    EXPECT_EQ(table.CellOf(0, CSpReservationListQuery::kReservationName), "电话回访");
    // A part of the answer: nothing is read.
    CommEventRecord cut = event;
    cut.received -= 1;
    EXPECT_FALSE(ReadTableAnswer(cut, window, frame, error));
}

TEST_F(InfoServiceRequestsTest, TheStandInsSeededTablesAndFailuresDecode)
{
    const std::uint32_t me = TableRequesterOf(window);
    auto send = [&](const std::string& text, std::int16_t funcNo) {
        std::vector<std::uint8_t> procedure;
        PackProcedureRequest(text, funcNo, me, procedure);
        plat::test::advanceTestClock(kTableRequestSpacingMs);
        return SendTableRequest(procedure, window);
    };
    plat::test::useSimulatedTimers(true);
    ASSERT_TRUE(
        send(CSpRankInfoQuery::BuildRequest(10000, 0, '0', 3, "", 0), CSpRankInfoQuery::kFuncNo));
    TableReplyFrame frame;
    std::string error;
    std::vector<std::uint8_t> answer = Answer();
    ASSERT_TRUE(ReadTableAnswer(Event(answer), window, frame, error));
    CSpRankInfoQuery grades;
    ASSERT_EQ(grades.ParseReply(&frame), 1) << grades.GetErrorText();
    EXPECT_EQ(grades.GetRowCount(), 3);
    EXPECT_EQ(grades.CellOf(1, CSpRankInfoQuery::kRankName), "银牌");

    quoteserver::Options failing;
    failing.infoFailProcedure = CSpRankApplicationSet::kFuncNo;
    ASSERT_TRUE(
        send(CSpRankApplicationSet().BuildDefaultRequest(), CSpRankApplicationSet::kFuncNo));
    answer = Answer(failing);
    ASSERT_TRUE(ReadTableAnswer(Event(answer), window, frame, error));
    CSpRankApplicationSet application;
    EXPECT_EQ(application.ParseReply(&frame), 0);
    EXPECT_EQ(application.GetErrorCode(), 17);
    EXPECT_EQ(application.GetErrorText(), "busy");

    ASSERT_TRUE(
        send(CSpApplyCheckQuery::BuildRequest(10000, "u", 1.0f), CSpApplyCheckQuery::kFuncNo));
    answer = Answer();
    ASSERT_TRUE(ReadTableAnswer(Event(answer), window, frame, error));
    CSpApplyCheckQuery check;
    ASSERT_EQ(check.ParseReply(&frame), 1);
    EXPECT_EQ(check.CellOf(0, CSpApplyCheckQuery::kApplicateRank), "银牌\r\n2");
}

// One window's requests leave 40 ms apart; the UI thread never waits for them.
TEST_F(InfoServiceRequestsTest, AWindowsRequestsLeaveFortyMillisecondsApartOnItsTimer)
{
    plat::test::useSimulatedTimers(true);
    std::vector<std::uint8_t> procedure;
    PackProcedureRequest(CSpReservationListQuery::BuildRequest(7), 20105, TableRequesterOf(window),
                         procedure);
    ASSERT_TRUE(SendTableRequest(procedure, window));
    ASSERT_TRUE(SendTableRequest(procedure, window));
    ASSERT_TRUE(SendVerbRequest("getdepartment", window));
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(PendingTableRequests(window), 2u);
    plat::test::advanceSimulatedTime(39);
    EXPECT_EQ(sent.size(), 1u);
    plat::test::advanceSimulatedTime(1);
    EXPECT_EQ(sent.size(), 2u);
    plat::test::advanceSimulatedTime(40);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(std::string(sent[2].begin() + 24, sent[2].end()), "Action=getdepartment");
    EXPECT_EQ(PendingTableRequests(window), 0u);
    // Another window has its own turn.
    std::vector<std::uint8_t> theirs;
    PackProcedureRequest(CSpReservationListQuery::BuildRequest(8), 20105, TableRequesterOf(other),
                         theirs);
    ASSERT_TRUE(SendTableRequest(theirs, other));
    EXPECT_EQ(sent.size(), 4u);
    EXPECT_FALSE(SendTableRequest({}, window));
}

TEST_F(InfoServiceRequestsTest, TheStandInsVerbAnswersFillTheGradeDepartmentAndColumnLists)
{
    plat::test::useSimulatedTimers(true);
    ASSERT_TRUE(SendVerbRequest("GetRankInfo", window));
    std::vector<std::uint8_t> answer = Answer();
    std::string body;
    ASSERT_TRUE(ReadInfoServiceAnswer(Event(answer), window, body));
    std::string payload;
    ASSERT_EQ(ReadVerbAnswer(plat::fromGbk(body), payload), InfoVerb::RankInfo);
    std::string verbLine;
    std::vector<std::string> keys, values;
    ASSERT_EQ(ParseVerbPayload(payload, verbLine, keys, values), 1);
    EXPECT_EQ(verbLine, "Action=rankinfo\r\n");
    CZXSrvInfoMap grades;
    CQrmGrid gradeGrid, feeGrid;
    ASSERT_EQ(DecodeRankInfoPayload(grades, gradeGrid, feeGrid, keys, values), 1);
    ASSERT_EQ(grades.size(), 3u);
    EXPECT_EQ(grades[2].text, "银牌");
    EXPECT_EQ(grades[2].spare, 5);
    EXPECT_EQ(grades[2].extra, "协议\r\n2");
    EXPECT_EQ(grades[1].extra, "");
    EXPECT_EQ(gradeGrid[2], (std::vector<std::string>{"银牌", "10-50元", "1"}));
    EXPECT_EQ(feeGrid[3], (std::vector<std::string>{"金牌", "160元", "300元", "600元"}));

    plat::test::advanceTestClock(kTableRequestSpacingMs);
    ASSERT_TRUE(SendVerbRequest("getservicedetail", window));
    answer = Answer();
    ASSERT_TRUE(ReadInfoServiceAnswer(Event(answer), window, body));
    ASSERT_EQ(ReadVerbAnswer(plat::fromGbk(body), payload), InfoVerb::ServiceDetail);
    ASSERT_EQ(ParseVerbPayload(payload, verbLine, keys, values), 1);
    CZXLongMap columnGroups;
    CZXSrvInfoMap columns, groups;
    ASSERT_EQ(DecodeServiceDetailPayload(columnGroups, columns, groups, keys, values), 1);
    EXPECT_EQ(columns.size(), 2u);  // 102 is hidden
    EXPECT_EQ(columns.count(102), 0u);
    EXPECT_EQ(columns[103].extra, "desc");
    EXPECT_EQ(columnGroups[103], 2);
    EXPECT_EQ(groups.size(), 2u);
}

}  // namespace
