// The stand-in quote server's markets as a logged-in client installs them, and its quote pushes
// (0x0A01) as the client steps through their records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "chart/objects/ChartObjectsTestSupport.h"
#include "chart/objects/RequestBatch.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/RealTimeRecordSize.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/MarketCode.h"
#include "common/instruments/MarketTypes.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "data/comm/MarketInitQueue.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "tools/quoteserver/FramedClient.h"
#include "tools/quoteserver/IntradayAnswers.h"
#include "tools/quoteserver/QuoteServer.h"

namespace standinmarketstest_local {

using namespace charttest;

constexpr std::uint32_t kSeed = 4;

void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (std::size_t i = 0; i < 4; ++i)
        b[at + i] = std::uint8_t(v >> (8 * i));
}

// The login packet of the user "demo" with its plain password.
std::vector<std::uint8_t> LoginPacket()
{
    std::vector<std::uint8_t> b(220, 0);
    Put16(b, 0, 0x0102);
    Put32(b, 4, 0x7F200130);
    Put16(b, 16, 25);
    Put16(b, 18, 0x0202);
    std::memcpy(b.data() + 20, "demo", 4);
    std::memcpy(b.data() + 84, "demo", 4);
    return b;
}

// The codes of a quote push, stepped through record by record with the sizes the client's
// tables give their instruments; empty when a record is not one of theirs or the bytes don't
// end with the last record.
std::vector<CodeInfo> StepThrough(const std::vector<std::uint8_t>& push)
{
    std::vector<CodeInfo> codes;
    if (push.size() < 20)
        return {};
    const int count = int(U32At(push, 16));
    std::size_t at = 20;
    for (int i = 0; i < count; ++i) {
        if (at + 8 > push.size())
            return {};
        const CodeInfo key = CodeInfo::fromBytes(push.data() + at);
        const StockUserInfo* stock = FindStockByCodeInfo(&key, false);
        if (!stock)
            return {};
        int size = 0;
        NextRealTimeRecord(push.data() + at, &stock->key, &size, nullptr);
        if (size <= 0 || at + std::size_t(size) > push.size())
            return {};
        codes.push_back(key);
        at += std::size_t(size);
    }
    return at == push.size() ? codes : std::vector<CodeInfo>{};
}

class StandInMarkets : public ::testing::Test {
protected:
    void SetUp() override { ClearAllBourses(); }
    void TearDown() override { ClearAllBourses(); }

    // Logs in to the server and installs the market tables it pushes after the login.
    void LogInAndInstall(quoteserver::FramedClient& client)
    {
        ASSERT_TRUE(client.Connected());
        ASSERT_TRUE(client.Send(LoginPacket()));
        std::vector<std::uint8_t> init;
        for (int i = 0; i < 4 && init.empty(); ++i)
            for (const auto& answer : client.Receive(500))
                if (U16At(answer, 0) == 0x0101)
                    init = answer;
        ASSERT_FALSE(init.empty()) << "no market initialisation after the login";
        MarketInitStages staged = StageMarketInitPacket(init.data(), int(init.size()));
        ASSERT_TRUE(staged.walkedAll);
        ApplyMarketInitStages(staged);
    }

    // The stand-in as these tests run it: plain frames, pushes on, one seed.
    static quoteserver::Options PushingServer()
    {
        quoteserver::Options options;
        options.compress = false;
        options.push = true;
        options.seed = kSeed;
        return options;
    }

    instrtest::Sandbox box;
};

TEST_F(StandInMarkets, ALoggedInClientFindsTheIndicesAndEveryMarketClass)
{
    quoteserver::Server server(PushingServer());
    ASSERT_TRUE(server.Start());
    quoteserver::FramedClient client(server.Port());
    LogInAndInstall(client);
    EXPECT_EQ(server.Logins(), 1);

    struct Index {
        int id;
        const char* code;
        const char* name;
    };
    for (const Index& c : {Index{17, "1A0001", "上证指数"}, Index{26, "2A01  ", "深证成指"}}) {
        const StockUserInfo* index = GetIndexStock(c.id);
        ASSERT_NE(index, nullptr) << c.code;
        EXPECT_EQ(std::string(index->key.code, 6), c.code);
        EXPECT_EQ(index->name, c.name);
    }
    // Futures, forex and Hong Kong each with instruments that have a seeded day.
    for (const std::uint16_t market : {0x4200, 0x8100, 0x2100}) {
        CKtBourseInfo* bourse = FindBourse(market);
        ASSERT_NE(bourse, nullptr) << std::hex << market;
        ASSERT_GE(bourse->GetStockCount(), 1) << std::hex << market;
        const StockUserInfo* first = bourse->GetStockAt(0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->key.market & 0xF000, market & 0xF000);
        EXPECT_EQ(quoteserver::IntradayDay(first->key.market, std::string(first->key.code, 6), kSeed).minutes.size(),
                  240u)
            << first->key.codeText();
    }
    server.Stop();
}

// A table of an exchange's own word or of its index type lists the exchange's indices and
// nothing else; a share type its shares, quoted to the decimals its type gives.
TEST_F(StandInMarkets, TheExchangesAndTheirIndexTypesListOnlyTheIndices)
{
    quoteserver::Server server(PushingServer());
    ASSERT_TRUE(server.Start());
    quoteserver::FramedClient client(server.Port());
    LogInAndInstall(client);
    server.Stop();
    CKtBaseMainFrame provider;
    struct Case {
        std::uint16_t market;
        std::size_t count;
        bool indices;
        int decimals;
    };
    for (const Case c : {Case{0x1100, 9, true, 2}, Case{0x110E, 9, true, 2}, Case{0x1200, 10, true, 2},
                         Case{0x120E, 10, true, 2}, Case{0x1101, 20, false, 2}, Case{0x1102, 5, false, 3},
                         Case{0x1201, 20, false, 2}, Case{0x1202, 5, false, 2}}) {
        FormulaParamInfo request;
        request.market = c.market;
        request.second = std::int32_t(kCodeListMarket);
        std::vector<StockUserInfo*> listed;
        int count = 0;
        provider.EnumerateCodes(&request, &count, &listed, nullptr);
        EXPECT_EQ(listed.size(), c.count) << std::hex << c.market;
        for (const StockUserInfo* stock : listed) {
            ASSERT_NE(stock, nullptr);
            EXPECT_EQ(IsStockMarketCode(stock->key.market), c.indices) << std::hex << c.market << " " << stock->key.codeText();
            EXPECT_EQ(GetBourseDecimalsOfCode(&stock->key), c.decimals) << stock->key.codeText();
        }
    }
}

// An index record is shorter than a stock's: every push keeps each record in its place.
TEST_F(StandInMarkets, QuotePushesOfAnIndexAndTwoStocksStepThroughWhole)
{
    quoteserver::Server server(PushingServer());
    ASSERT_TRUE(server.Start());
    quoteserver::FramedClient client(server.Port());
    LogInAndInstall(client);

    const std::vector<CodeInfo> codes = {CodeInfo(0x110E, "1A0001"), CodeInfo(0x1101, "600000"),
                                         CodeInfo(0x1201, "000001")};
    // The push that answers a registration.
    RecordingSender sender;
    KtRequestBuffer sub(28, 0);
    sub[0] = 0x06;
    sub[1] = 0x0E;
    sub[3] = 4;
    codes[1].toBytes(sub.data() + 8);
    std::vector<KtRequestBuffer> buffers{sub};
    std::vector<std::uint16_t> lengths{28};
    SendBatchedRequests(9, buffers, lengths, codes, 0x1001);
    ASSERT_EQ(sender.sent.size(), 2u);
    ASSERT_TRUE(client.Send(sender.sent[1].bytes));
    std::vector<std::vector<std::uint8_t>> pushes;
    for (const auto& answer : client.Receive(500))
        if (U16At(answer, 0) == 0x0A01)
            pushes.push_back(answer);
    server.Stop();
    ASSERT_EQ(pushes.size(), 1u);

    // The running pushes of the market clock and the pushes of the asked codes.
    std::vector<std::vector<std::uint8_t>> images;
    for (const CodeInfo& code : codes) {
        images.emplace_back(8);
        code.toBytes(images.back().data());
    }
    pushes.push_back(quoteserver::RunningQuotePush(images, kSeed, 30, 59, 59));
    pushes.push_back(quoteserver::AskedCodesPush(images, kSeed, 2));
    for (std::size_t i = 0; i < pushes.size(); ++i)
        EXPECT_EQ(StepThrough(pushes[i]), codes) << "push " << i;
    // The running push's latest prices sit in every body where the day puts them: at the
    // minute's last second its close.
    const std::vector<std::uint8_t>& running = pushes[1];
    std::size_t at = 20;
    for (const CodeInfo& code : codes) {
        const quoteserver::SeededDay day = quoteserver::IntradayDay(code.market, code.codeText(), kSeed);
        ASSERT_EQ(day.minutes.size(), 240u);
        const std::int32_t latest = std::int32_t(U32At(running, at + 32 + 12));
        EXPECT_EQ(latest, day.minutes[30].price) << code.codeText();
        at += 32 + std::size_t(RealTimeRecordSize(&code));
    }
}

} // namespace standinmarketstest_local
