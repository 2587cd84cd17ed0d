// The ten-level order book: its lines, its two requests and the levels each answer writes.
#include "chart/right/DrawRStockBSTen.h"

#include <gtest/gtest.h>

#include "app/KtControlApp.h"
#include "chart/PainterTestSupport.h"
#include "chart/intraday/IntradayTestSupport.h"
#include "chart/objects/KtRequest.h"
#include "common/ValueFormat.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/StockUserInfo.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "frame/session/MarketInitQueue.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "tools/quoteserver/QuoteServer.h"

namespace RightStockBookTest_local {

class StockBook : public ::testing::Test {
protected:
    void SetUp() override
    {
        paintertest::Settings();
        app.SetProfileFile(box.dir() + "Brannock.ini");
        const auto packet = quoteserver::MarketInitAnswer(5, false);
        MarketInitStages staged = StageMarketInitPacket(packet.data(), int(packet.size()));
        ASSERT_TRUE(staged.walkedAll);
        ApplyMarketInitStages(staged);
        std::vector<StockUserInfo*> all;
        CollectAllStocks(&all, 0x1000);
        for (StockUserInfo* s : all)
            if (s && s->key.market == 0x1101)
                shares.push_back(s);
        ASSERT_GE(shares.size(), 3u);
        view.SetStockManager(&manager);
        book.SetView(&view);
        book.BuildCells(&view);
        book.UpdateData(shares[1], 1, &view);
        book.GetStock()->preClose = 10000;
    }

    std::string Cell(int column, int line)
    {
        std::string text = "(none)";
        book.GetCellText(column, line, text);
        return text;
    }

    std::string Price(std::int32_t v)
    {
        std::string out;
        FormatLongValue(v, 10000, GetPriceUnit(&shares[1]->key), std::int16_t(GetPriceDecimals(&shares[1]->key)), out, 0);
        return out;
    }

    instrtest::Sandbox box;
    CKtControlApp app;
    CKtBaseMainFrame manager;
    charttest::RecordingView view;
    std::vector<StockUserInfo*> shares;
    CDrawRStockBSTen book{plat::Rect{0, 0, 240, 400}};
};

TEST_F(StockBook, TwentyLinesTenAsksAboveTenBids)
{
    ASSERT_EQ(book.GetDataRowCount(), 20);
    EXPECT_EQ(book.GetRowList().GetAt(0)->title, "卖十");
    EXPECT_EQ(book.GetRowList().GetAt(9)->title, "卖一");
    EXPECT_EQ(book.GetRowList().GetAt(10)->title, "买一");
    EXPECT_EQ(book.GetRowList().GetAt(19)->title, "买十");
    EXPECT_EQ(book.GetColumnCount(), 2);
}

TEST_F(StockBook, RequestsTheLevelsAndRegistersTheirPush)
{
    std::vector<std::uint8_t*> buffers;
    std::vector<std::uint16_t> lengths;
    int length = 0;
    const std::uint8_t* p = book.GetRequestData(nullptr, 3, &length, 0, 0, &buffers, &lengths);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(length, 28);
    EXPECT_EQ(p[0] | (p[1] << 8), 0x0A0B);
    ASSERT_EQ(buffers.size(), 1u);
    ASSERT_EQ(lengths[0], 28);
    EXPECT_EQ(buffers[0][0] | (buffers[0][1] << 8), 0x020A);
    EXPECT_EQ(CodeInfo::fromBytes(buffers[0] + 20), shares[1]->key);
}

TEST_F(StockBook, ATenLevelAnswerWritesOnlyTheBooksCodeInHundreds)
{
    // Three items, the book's code in the middle, and a count promising a fourth.
    std::vector<std::uint8_t> answer(20 + 3 * 116, 0);
    answer[0] = 0x0A;
    answer[1] = 0x02;
    answer[2] = NextRequestSerial(0);
    intradaytest::Put32(answer, 16, 4);
    for (int i = 0; i < 3; ++i) {
        const std::size_t at = 20 + 116 * std::size_t(i);
        shares[std::size_t(i)]->key.toBytes(&answer[at]);
        for (int level = 0; level < 5; ++level) {
            intradaytest::Put32(answer, at + 8 + 8 * level, std::uint32_t(9900 - 10 * level + i));       // bid 6..10
            intradaytest::Put32(answer, at + 12 + 8 * level, 1000u * std::uint32_t(level + 1));
            intradaytest::Put32(answer, at + 48 + 8 * level, std::uint32_t(10100 + 10 * level + i));     // ask 6..10
            intradaytest::Put32(answer, at + 52 + 8 * level, 500u);
        }
    }
    CommEventRecord e;
    e.word4 = 4;
    e.total = e.received = std::int32_t(answer.size());
    e.data = answer.data();
    book.OnReceiveData(&e, &view);
    EXPECT_EQ(Cell(0, 4), Price(10101));  // ask 6
    EXPECT_EQ(Cell(0, 0), Price(10141));  // ask 10
    EXPECT_EQ(Cell(0, 15), Price(9901));  // bid 6
    EXPECT_EQ(Cell(1, 15).substr(1), "10");  // 1000 shares in hundreds
    EXPECT_EQ(Cell(1, 19).substr(1), "50");

    // Levels one to five in the code's own lot.
    StockRealTimeRecord rec;
    rec.lot = 10;
    rec.bid[0] = {9990, 1000};
    rec.ask[0] = {10010, 70};
    QuoteOtherData other;
    book.HandleMainStockBase(rec, other, nullptr, 0);
    EXPECT_EQ(Cell(1, 10).substr(1), "100");
    EXPECT_EQ(Cell(1, 9).substr(1), "7");
    EXPECT_EQ(Cell(0, 10), Price(9990));
    EXPECT_EQ(Cell(0, 14), NoValueText());  // bid 5 has no price
    EXPECT_EQ(Cell(0, 15), Price(9901));    // the deep levels stay
}

} // namespace RightStockBookTest_local
