// The ten-level order book: its lines, its two requests and the levels each answer writes.
#include "chart/right/DrawRStockBSTen.h"
#include "chart/right/DrawRStockExtInfo.h"
#include "chart/DrawRBasicInfo.h"
#include "platform/base/ClassRegistry.h"

#include <algorithm>

#include <QImage>
#include <cstring>

#include <gtest/gtest.h>

#include "app/KtControlApp.h"
#include "chart/PainterTestSupport.h"
#include "chart/intraday/IntradayTestSupport.h"
#include "chart/objects/KtRequest.h"
#include "common/ValueFormat.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/MarketTypes.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "data/comm/MarketInitQueue.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "chart/right/DrawRFuturesValue.h"
#include "tools/quoteserver/BookAnswers.h"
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

namespace RightStockBookTest_local {

class ExtInfo : public StockBook {
protected:
    void SetUp() override
    {
        StockBook::SetUp();
        table.SetView(&view);
        table.BuildCells(&view);
        table.UpdateData(shares[1], 1, &view);
        table.GetStock()->preClose = 1000;
        const plat::Rect r{0, 0, 240, 400};
        table.SetRect(&r, &view);
    }

    std::string Entry(int entry)
    {
        std::string text = "(none)";
        table.GetCellText(0, entry, text);
        return text;
    }

    // A ten-level answer with the totals of the table's code.
    std::vector<std::uint8_t> Totals(float bid, float ask, std::int32_t trades)
    {
        std::vector<std::uint8_t> answer(20 + 116, 0);
        answer[0] = 0x0A;
        answer[1] = 0x02;
        answer[2] = NextRequestSerial(0);
        intradaytest::Put32(answer, 16, 1);
        shares[1]->key.toBytes(&answer[20]);
        auto putFloat = [&](std::size_t at, float v) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &v, 4);
            intradaytest::Put32(answer, at, bits);
        };
        putFloat(20 + 88, bid);
        putFloat(20 + 92, 990.0f);
        putFloat(20 + 100, ask);
        putFloat(20 + 104, 1010.0f);
        intradaytest::Put32(answer, 20 + 112, std::uint32_t(trades));
        return answer;
    }

    CDrawRStockExtInfo table{plat::Rect{0, 0, 240, 400}};
};

TEST_F(ExtInfo, TotalsWithTheirBarsLimitsAndVolumePerTrade)
{
    ASSERT_EQ(table.GetDataRowCount(), 26);
    StockRealTimeRecord rec;
    rec.last = 1010;
    rec.totalVolume = 50000;
    rec.lot = 100;
    QuoteOtherData other;
    table.ApplyQuote(rec, other, nullptr, 0);
    EXPECT_EQ(Entry(20), NoValueText());  // no trades yet: no division
    std::string up;
    FormatLongValue(1100, 1000, GetPriceUnit(&shares[1]->key), std::int16_t(GetPriceDecimals(&shares[1]->key)), up, 0);
    EXPECT_EQ(Entry(6), up);
    std::string down;
    FormatLongValue(900, 1000, GetPriceUnit(&shares[1]->key), std::int16_t(GetPriceDecimals(&shares[1]->key)), down, 0);
    EXPECT_EQ(Entry(19), down);

    const std::vector<std::uint8_t> answer = Totals(2000000.0f, 1000000.0f, 250);
    CommEventRecord e;
    e.word4 = 4;
    e.total = e.received = std::int32_t(answer.size());
    e.data = answer.data();
    table.OnReceiveData(&e, &view);
    EXPECT_EQ(Entry(25).substr(1), "200.00万");
    EXPECT_EQ(Entry(24).substr(1), "100.00万");
    EXPECT_EQ(Entry(7).substr(1), "250");
    EXPECT_EQ(Entry(20).substr(1), "200");

    // The bid bar fills its cell, starting in its first colour; the ask bar half of its cell.
    QImage image = paintertest::BlackImage(240, 400);
    plat::Dc dc{image};
    table.Draw(&dc, nullptr);
    plat::Rect bidCell, askCell;
    ASSERT_TRUE(table.GetCellRect(0, CDrawRStockExtInfo::kBidBarEntry, &bidCell));
    ASSERT_TRUE(table.GetCellRect(0, CDrawRStockExtInfo::kAskBarEntry, &askCell));
    const auto at = [&](int x, int y) { return plat::fromPixel(image.pixel(x, y)); };
    EXPECT_EQ(at(bidCell.left, bidCell.top + 2), plat::rgb(168, 56, 92));
    EXPECT_NE(at(bidCell.right - 2, bidCell.top + 2), plat::rgb(0, 0, 0));
    const int askMiddle = askCell.top + 1 + (askCell.height() - 5) / 4;
    EXPECT_NE(at(askCell.left + askCell.width() / 2 - 2, askMiddle), plat::rgb(0, 0, 0));
    EXPECT_EQ(at(askCell.left + askCell.width() / 2 + 3, askMiddle), at(askCell.right - 2, askMiddle));
    image.save(QString::fromStdString(std::string(ORVEX_BINARY_DIR) + "/tests/right-ext-info-bars.png"));

    // Another instrument: no bars from the last one's totals.
    table.UpdateData(shares[2], 1, &view);
    EXPECT_EQ(table.GetBidTotal(), 0.0f);
    EXPECT_EQ(table.GetTradeCount(), 0);
    QImage after = paintertest::BlackImage(240, 400);
    plat::Dc dc2{after};
    table.Draw(&dc2, nullptr);
    EXPECT_NE(plat::fromPixel(after.pixel(bidCell.left, bidCell.top + 2)), plat::rgb(168, 56, 92));
}

} // namespace RightStockBookTest_local

namespace RightStockBookTest_local {

TEST_F(StockBook, TheBasicInfoPlaceholderOnlyJoinsItsView)
{
    std::unique_ptr<CKtBase> made = plat::ClassRegistry::create<CKtBase>("CDrawRBasicInfo");
    auto* pane = dynamic_cast<CDrawRBasicInfo*>(made.get());
    ASSERT_NE(pane, nullptr);
    EXPECT_FALSE(pane->AttachToView(nullptr, true));
    ASSERT_TRUE(pane->AttachToView(&view, true));
    const std::vector<CKtDrawObj*>& drawn = *view.GetDrawObjectList();
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), pane), drawn.end());
    EXPECT_EQ(pane->GetCellCount(), 0);
    view.RemoveDrawObject(pane);
}

} // namespace RightStockBookTest_local

namespace RightStockBookTest_local {

// The stand-in's books and statistics, asked with the tables' own requests and read by them.
TEST_F(ExtInfo, TheStandInsTenLevelsAndStatisticsFillTheTables)
{
    std::vector<std::uint8_t*> buffers;
    std::vector<std::uint16_t> lengths;
    int length = 0;
    const std::uint8_t* push = book.GetRequestData(nullptr, NextRequestSerial(0), &length, 0, 0, &buffers, &lengths);
    ASSERT_NE(push, nullptr);
    ASSERT_EQ(buffers.size(), 1u);
    const std::vector<std::uint8_t> request(buffers[0], buffers[0] + lengths[0]);
    const std::vector<std::uint8_t> levels = quoteserver::BookAnswer(request, 5);
    ASSERT_EQ(levels.size(), 20u + 116);
    CommEventRecord e;
    e.word4 = 4;
    e.total = e.received = std::int32_t(levels.size());
    e.data = levels.data();
    book.OnReceiveData(&e, &view);
    EXPECT_NE(Cell(0, 0), "");            // ask 10
    EXPECT_NE(Cell(0, 19), "");           // bid 10
    EXPECT_NE(Cell(1, 19), NoValueText());
    table.OnReceiveData(&e, &view);
    EXPECT_GT(table.GetBidTotal(), 0.0f);
    EXPECT_GT(table.GetTradeCount(), 0);
    EXPECT_NE(Entry(25), NoValueText());
    // The push registration answers as the request does; an unknown code nothing.
    std::vector<std::uint8_t> registration(push, push + length);
    EXPECT_EQ(quoteserver::BookAnswer(registration, 5).size(), 20u + 116);
    std::memcpy(registration.data() + 22, "999999", 6);
    EXPECT_TRUE(quoteserver::BookAnswer(registration, 5).empty());

    std::vector<StockUserInfo*> futures;
    CollectAllStocks(&futures, 0x4000);
    ASSERT_FALSE(futures.empty());
    CDrawRFuturesValue statistics(plat::Rect{0, 0, 240, 200});
    statistics.SetView(&view);
    statistics.BuildCells(&view);
    statistics.UpdateData(futures.front(), 1, &view);
    const std::uint8_t* ask = statistics.GetRequestData(nullptr, NextRequestSerial(0), &length, 0, 0, nullptr, nullptr);
    ASSERT_NE(ask, nullptr);
    const std::vector<std::uint8_t> answer = quoteserver::BookAnswer(std::vector<std::uint8_t>(ask, ask + length), 5);
    ASSERT_EQ(answer.size(), 80u);
    e.total = e.received = std::int32_t(answer.size());
    e.data = answer.data();
    statistics.OnReceiveData(&e, &view);
    for (int line = 0; line < CDrawRFuturesValue::kLines; ++line) {
        std::string text;
        statistics.GetCellText(0, line, text);
        EXPECT_NE(text, "") << line;
        EXPECT_NE(text, NoValueText()) << line;
    }
}

} // namespace RightStockBookTest_local
