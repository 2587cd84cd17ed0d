// The futures quote form: its layouts by market, its requests, the values it derives and the
// answers it takes.
#include "chart/right/DrawRFuturesForm.h"
#include "chart/right/DrawRForeignForm.h"
#include "chart/right/DrawRFuturesTotalTable.h"
#include "chart/right/DrawRFuturesValue.h"
#include "chart/intraday/IntradayTestSupport.h"
#include "platform/ui/Input.h"

#include <gtest/gtest.h>

#include "app/KtControlApp.h"
#include "chart/PainterTestSupport.h"
#include "chart/objects/KtRequest.h"
#include "chart/right/CutRBottom.h"
#include "chart/right/CutRMainManager.h"
#include "chart/right/DrawRStockTick.h"
#include "chart/right/LastAveragePrice.h"
#include "common/ValueFormat.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "platform/base/BinaryRecord.h"
#include "data/comm/MarketInitQueue.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/MarketTypes.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "tools/quoteserver/QuoteServer.h"

namespace RightFuturesFormTest_local {

class FuturesForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        paintertest::Settings();
        app.SetProfileFile(box.dir() + "Brannock.ini");
        view.SetStockManager(&manager);
    }

    static std::unique_ptr<StockUserInfo> Instrument(std::uint16_t market)
    {
        auto s = std::make_unique<StockUserInfo>();
        s->key = CodeInfo(market, "a2405");
        s->preClose = 40000;
        return s;
    }

    std::unique_ptr<CDrawRFuturesForm> Form(const StockUserInfo& stock)
    {
        auto f = std::make_unique<CDrawRFuturesForm>(plat::Rect{0, 0, 240, 400});
        f->SetView(&view);
        f->BuildCells(&view, &stock);
        f->UpdateData(&stock, 1, &view);
        view.invalidations.clear();
        return f;
    }

    static std::string Cell(CDrawRFuturesForm& f, int row)
    {
        std::string text = "(none)";
        f.GetCellText(0, row, text);
        return text;
    }

    static std::string Title(CDrawRFuturesForm& f, int row) { return f.GetRowList().GetAt(row)->title; }

    static std::string Price(const StockUserInfo& s, std::int32_t v, std::int32_t ref)
    {
        std::string out;
        FormatLongValue(v, ref, GetPriceUnit(&s.key), std::int16_t(GetPriceDecimals(&s.key)), out, 0);
        return out;
    }

    static FuturesRealTimeRecord Record()
    {
        FuturesRealTimeRecord r;
        r.open = 40100;
        r.high = 40500;
        r.low = 39800;
        r.last = 40200;
        r.totalVolume = 1200;
        r.openInterest = 9000;
        r.bidPrice = 40190;
        r.bidVolume = 30;
        r.askPrice = 40210;
        r.askVolume = 10;
        r.preSettlement = 40000;
        r.averagePrice = 40150;
        r.preOpenInterest = 8800;
        return r;
    }

    // An answer head of a type for the instrument, with the current serial.
    static plat::RecordWriter Head(std::uint16_t type, const StockUserInfo& s, std::uint16_t count)
    {
        plat::RecordWriter w;
        w.u16(type);
        w.u8(NextRequestSerial(0));
        w.u8(0);
        w.u32(0);
        std::uint8_t key[8];
        s.key.toBytes(key);
        w.bytes(key, 8);
        w.u16(count);
        w.u16(0);
        return w;
    }

    static void PutRecord(plat::RecordWriter& w, const FuturesRealTimeRecord& r)
    {
        const std::int32_t head[] = {r.open,      r.high,      r.low,        r.last,          r.totalVolume,
                                     r.openInterest, r.bidPrice, r.bidVolume, r.askPrice,   r.askVolume,
                                     r.preSettlement, r.settlement};
        for (std::int32_t v : head)
            w.i32(v);
        w.fill(20);
        const std::int32_t tail[] = {r.lotSize, r.preOpenInterest, r.longOpen, r.longClose, r.shortOpen,
                                     r.averagePrice, 0};
        for (std::int32_t v : tail)
            w.i32(v);
    }

    void Feed(CDrawRFuturesForm& f, const std::vector<std::uint8_t>& packet)
    {
        CommEventRecord e;
        e.word4 = 4;
        e.total = e.received = std::int32_t(packet.size());
        e.data = packet.data();
        f.OnReceiveData(&e, &view);
    }

    instrtest::Sandbox box;
    CKtControlApp app;
    CKtBaseMainFrame manager;
    charttest::RecordingView view;
};

TEST_F(FuturesForm, LayoutsFollowTheMarket)
{
    struct Case {
        const char* name;
        std::uint16_t market;
        int rows;
        int emptyTitles;
    } cases[] = {{"ordinary", 0x4201, 20, 2},
                 {"five levels", 0x4401, 36, 10},
                 {"three levels", 0x4901, 28, 6},
                 {"reduced", 0x5101, 10, 0}};
    for (const Case& c : cases) {
        auto f = Form(*Instrument(c.market));
        EXPECT_EQ(f->GetDataRowCount(), c.rows) << c.name;
        EXPECT_EQ(f->GetRowsPerBlock(), c.rows / 2) << c.name;
        EXPECT_EQ(f->GetBlockCount(), 2) << c.name;
        int empty = 0;
        for (int i = 0; i < f->GetRowList().GetSize(); ++i)
            empty += Title(*f, i).empty();
        EXPECT_EQ(empty, c.emptyTitles) << c.name;
    }
    auto three = Form(*Instrument(0x4901));
    const char* const levels[] = {"卖③", "卖②", "卖①", "买①", "买②", "买③"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Title(*three, 8 + i), levels[i]) << i;
    EXPECT_EQ(three->RowOf("卖④"), -1);
    EXPECT_EQ(three->RowOf("卖出"), -1);

    auto reduced = Form(*Instrument(0x5101));
    const char* const titles[] = {"最新", "涨跌", "涨幅", "现手", "总手", " 开盘", " 最高", " 最低", " 昨收", " 均价"};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Title(*reduced, i), titles[i]) << i;
}

TEST_F(FuturesForm, ADepthCodeAsksItsBookToo)
{
    struct Case {
        std::uint16_t market;
        std::size_t extra;
    } cases[] = {{0x4901, 1}, {0x4401, 1}, {0x5901, 1}, {0x4201, 0}};
    for (const Case& c : cases) {
        const auto owned = Instrument(c.market);
        const StockUserInfo& s = *owned;
        auto f = Form(s);
        std::vector<std::uint8_t*> buffers;
        std::vector<std::uint16_t> lengths;
        int length = 0;
        const std::uint8_t* p = f->GetRequestData(nullptr, 5, &length, 0, 0, &buffers, &lengths);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(length, 28);
        EXPECT_EQ(p[0] | (p[1] << 8), 0x0201);
        ASSERT_EQ(buffers.size(), c.extra) << std::hex << c.market;
        if (c.extra) {
            EXPECT_EQ(lengths[0], 28);
            const std::vector<std::uint8_t> book(buffers[0], buffers[0] + 28);
            EXPECT_EQ(charttest::U16At(book, 0), 0x0209);
            EXPECT_EQ(book[2], 5);
            EXPECT_EQ(CodeInfo::fromBytes(&book[20]), s.key);
        }
    }
}

TEST_F(FuturesForm, DerivedValues)
{
    const auto owned = Instrument(0x4201);
    const StockUserInfo& s = *owned;
    auto f = Form(s);
    const std::string none = NoValueText();
    // An average of 0 takes the intraday page's last average.
    LastAveragePrice() = 40123.0f;
    FuturesRealTimeRecord r = Record();
    r.averagePrice = 0;
    r.bidVolume = r.askVolume = 20;
    QuoteOtherData other;
    f->ApplyQuote(r, other, nullptr);
    EXPECT_EQ(Cell(*f, f->RowOf(" 均价")), Price(s, 40123, 40000));
    EXPECT_EQ(Cell(*f, f->RowOf("委比")), none);
    EXPECT_EQ(Cell(*f, f->RowOf("涨跌")), Price(s, 200, 0));

    r = Record();
    r.last = 0;
    f->ApplyQuote(r, other, nullptr);
    EXPECT_EQ(Cell(*f, f->RowOf("涨跌")), none);
    EXPECT_EQ(Cell(*f, f->RowOf("涨幅")), none);
    EXPECT_EQ(Cell(*f, f->RowOf("委比")), "+50.00%");

    // At a lot divisor of 10 a count below one lot shows nothing, a volume 0 lots.
    r = Record();
    r.lotSize = 10;
    r.openInterest = 5;
    r.totalVolume = 5;
    f->ApplyQuote(r, other, nullptr);
    EXPECT_EQ(Cell(*f, f->RowOf("总持")), none);
    EXPECT_EQ(Cell(*f, f->RowOf("总手")).substr(1), "0");
    // 持仓差 in whole units.
    EXPECT_EQ(Cell(*f, f->RowOf(" 持仓差")), "-8795");
}

TEST_F(FuturesForm, DepthPushesAndHistoryAnswers)
{
    const auto owned = Instrument(0x4901);
    const StockUserInfo& s = *owned;
    auto f = Form(s);
    // A 0x0A0A whose second item is the form's code: its book fills the levels.
    plat::RecordWriter w = Head(0x0A0A, s, 2);
    const auto otherOwned = Instrument(0x4902);
    const StockUserInfo& other = *otherOwned;
    for (const StockUserInfo* item : {&other, &s}) {
        std::uint8_t key[8];
        item->key.toBytes(key);
        w.bytes(key, 8);
        for (int side = 0; side < 2; ++side)
            for (int level = 0; level < 5; ++level) {
                w.i32(item == &s ? 40000 + (side ? 10 : -10) * (level + 1) : 1);
                w.u32(std::uint32_t(level + 1));
            }
    }
    std::vector<std::uint8_t> push = w.take();
    // The count promises a third item the bytes don't hold.
    push[16] = 3;
    Feed(*f, push);
    EXPECT_EQ(Cell(*f, f->RowOf("卖②")), Price(s, 40020, 40000));
    EXPECT_EQ(Cell(*f, f->RowOf("买③")), Price(s, 39970, 40000));
    EXPECT_FALSE(view.invalidations.empty());

}

TEST_F(FuturesForm, LiveAndHistoryAnswersEachInTheirStyle)
{
    // Answers other than pushes are taken for instruments of the market tables only.
    const auto packet = quoteserver::MarketInitAnswer(5, false);
    MarketInitStages staged = StageMarketInitPacket(packet.data(), int(packet.size()));
    ASSERT_TRUE(staged.walkedAll);
    ApplyMarketInitStages(staged);
    std::vector<StockUserInfo*> all;
    CollectAllStocks(&all, 0x4000);
    ASSERT_FALSE(all.empty());
    const StockUserInfo& s = *all.front();
    auto f = Form(s);
    // A live quote list answer is not taken in history style, and a history answer not live.
    plat::RecordWriter list = Head(0x0201, s, 1);
    std::uint8_t key[8];
    s.key.toBytes(key);
    list.bytes(key, 8);
    list.fill(QuoteOtherData::kSize);
    PutRecord(list, Record());
    const std::vector<std::uint8_t> answer = list.take();
    auto historic = Form(s);
    historic->AddStyle(kRTableHistory);
    Feed(*historic, answer);
    EXPECT_EQ(Cell(*historic, historic->RowOf("最新")), "");
    Feed(*f, answer);
    EXPECT_EQ(Cell(*f, f->RowOf("最新")), Price(s, 40200, 40000));

    plat::RecordWriter past = Head(0x0304, s, 0);
    std::vector<std::uint8_t> day = past.take();
    day.resize(140, 0);
    Feed(*f, day);  // live: ignored, whatever it holds
    EXPECT_EQ(Cell(*f, f->RowOf("最新")), Price(s, 40200, 40000));
}

TEST_F(FuturesForm, TheBottomPaneTakesFormCAndTickTableCForADepthBourse)
{
    const auto owned = Instrument(0x4901);
    CCutRMainManager m(3, owned.get(), &view);
    m.AttachToView(&view, true);
    const plat::Rect area{0, 0, 240, 700};
    m.SetRect(&area, &view);
    CCutRBottom* pane = m.GetStockPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetMainTable(), pane->GetSlot(CCutRBottom::kFuturesFormC));
    ASSERT_NE(pane->GetMainTable(), nullptr);
    EXPECT_EQ(pane->GetTickTable(), pane->GetSlot(CCutRBottom::kTickC));
    EXPECT_EQ(pane->GetTickTable()->GetMode(), CDrawRStockTick::kModeFutures);
}

// The futures-and-foreign tick table lists open interest and the trade's nature only for a
// contract: a global index (0x5110) lists the change instead, whichever instrument the pane
// showed when the table was first made (a K-line page keeps its pane across codes).
TEST_F(FuturesForm, TheTickTableOfTheFuturesPaneFitsTheInstrumentShown)
{
    struct Case {
        const char* name;
        std::uint16_t first, then;
        int mode;
    };
    for (const Case c : {Case{"contract", 0x4201, 0x4201, CDrawRStockTick::kModeFutures},
                         Case{"gold", 0x5901, 0x5901, CDrawRStockTick::kModeFutures},
                         Case{"global index", 0x5110, 0x5110, CDrawRStockTick::kModeForeign},
                         Case{"contract, then a global index", 0x4201, 0x5110, CDrawRStockTick::kModeForeign},
                         Case{"global index, then a contract", 0x5110, 0x4201, CDrawRStockTick::kModeFutures}}) {
        SCOPED_TRACE(c.name);
        const auto first = Instrument(c.first);
        const auto then = Instrument(c.then);
        CCutRMainManager m(3, first.get(), &view);
        m.AttachToView(&view, true);
        const plat::Rect area{0, 0, 240, 700};
        m.SetRect(&area, &view);
        m.SwitchStock(then.get());
        m.SetRect(&area, &view);
        CCutRBottom* pane = m.GetStockPane();
        ASSERT_NE(pane, nullptr);
        ASSERT_NE(pane->GetTickTable(), nullptr);
        EXPECT_EQ(pane->GetTickTable(), pane->GetSlot(CCutRBottom::kTickC));
        EXPECT_EQ(pane->GetTickTable()->GetMode(), c.mode);
    }
}

} // namespace RightFuturesFormTest_local

namespace RightFuturesFormTest_local {

TEST_F(FuturesForm, OpenInterestTableShowsTheGainSinceTheLastAnswer)
{
    const auto owned = Instrument(0x4201);
    CDrawRFuturesTotalTable t(plat::Rect{0, 0, 240, 200});
    t.SetView(&view);
    t.BuildCells(&view);
    t.UpdateData(owned.get(), 1, &view);
    EXPECT_EQ(t.GetDataRowCount(), 14);
    EXPECT_EQ(t.GetRowsPerBlock(), 7);
    const auto cell = [&](int row) {
        std::string text;
        t.GetCellText(0, row, text);
        return text;
    };
    const int gain = 8;     // " 增仓"
    const int diff = 9;     // " 持仓差"
    ASSERT_EQ(t.GetRowList().GetAt(gain)->title, " 增仓");
    FuturesRealTimeRecord r = Record();
    QuoteOtherData other;
    t.ApplyQuote(r, other, nullptr);
    EXPECT_EQ(cell(gain), NoValueText());  // no answer before
    EXPECT_EQ(cell(diff), "+200");
    r.openInterest = 9150;
    t.ApplyQuote(r, other, nullptr);
    EXPECT_EQ(cell(gain), "+150");
    t.ApplyQuote(r, other, nullptr);
    EXPECT_EQ(cell(gain), NoValueText());  // unchanged
    // Another instrument starts afresh.
    const auto next = Instrument(0x4202);
    t.UpdateData(next.get(), 1, &view);
    t.ApplyQuote(r, other, nullptr);
    EXPECT_EQ(cell(gain), NoValueText());
    EXPECT_EQ(cell(3), NoValueText());  // 今开仓: no field carries it
}

TEST_F(FuturesForm, PriceStatisticsAskTheirOwnAnswerAndScroll)
{
    const auto owned = Instrument(0x4201);
    CDrawRFuturesValue t(plat::Rect{0, 0, 240, 60});
    t.SetView(&view);
    t.BuildCells(&view);
    t.UpdateData(owned.get(), 1, &view);
    EXPECT_EQ(t.GetDataRowCount(), 7);
    int length = 0;
    const std::uint8_t* p = t.GetRequestData(nullptr, 6, &length, 0, 0, nullptr, nullptr);
    ASSERT_EQ(length, 28);
    EXPECT_EQ(p[0] | (p[1] << 8), 0x060A);
    EXPECT_EQ(p[16] | (p[17] << 8), 1);
    // The seven values against the answer's reference; a short answer writes nothing.
    std::vector<std::uint8_t> answer(80, 0);
    intradaytest::Put32(answer, 28, 40000);
    for (int i = 0; i < 7; ++i)
        intradaytest::Put32(answer, 52 + 4 * std::size_t(i), std::uint32_t(39000 + 500 * i));
    EXPECT_FALSE(t.ApplyStatistics(answer.data(), 79, nullptr));
    ASSERT_TRUE(t.ApplyStatistics(answer.data(), 80, nullptr));
    std::string text;
    t.GetCellText(0, 0, text);
    EXPECT_EQ(text, Price(*owned, 39000, 40000));
    t.GetCellText(0, 6, text);
    EXPECT_EQ(text, Price(*owned, 42000, 40000));
    // Up at the top does nothing; Down moves the first visible row.
    EXPECT_EQ(t.OnToolKey(plat::VK_UP, 1, 0, &view), 0);
    EXPECT_EQ(t.OnToolKey(plat::VK_DOWN, 1, 0, &view), 1);
    EXPECT_EQ(t.GetFirstVisible().y, 1);
    EXPECT_TRUE(t.OnMouseWheel(0, 120, 10, 10));
    EXPECT_EQ(t.GetFirstVisible().y, 0);
    EXPECT_FALSE(t.OnMouseWheel(0, 120, 500, 10));
}

} // namespace RightFuturesFormTest_local

namespace RightFuturesFormTest_local {

TEST_F(FuturesForm, ForeignExchangeFormNeedsEveryRate)
{
    struct Case {
        const char* name;
        std::uint16_t market;
        bool rates;
    } cases[] = {{"basic rates", 0x8101, true}, {"a 0x88 market", 0x8801, false}};
    for (const Case& c : cases) {
        const auto owned = Instrument(c.market);
        owned->preClose = 68000;
        CDrawRForeignForm f(plat::Rect{0, 0, 240, 120});
        f.SetView(&view);
        f.BuildForeignCells(&view, 0);
        f.UpdateData(owned.get(), 1, &view);
        ASSERT_EQ(f.GetDataRowCount(), 10) << c.name;
        EXPECT_EQ(f.GetRowsPerBlock(), 5) << c.name;
        const auto cell = [&](int entry) {
            std::string text;
            f.GetCellText(0, entry, text);
            return text;
        };
        ForexRealTimeRecord r;
        r.open = 68100;
        r.high = 68400;
        r.low = 67900;
        r.last = 68200;
        r.buy = 68190;
        r.sell = 0;
        QuoteOtherData other;
        // Without a sell rate nothing is written.
        f.ApplyQuote(r, other, nullptr, 0);
        EXPECT_EQ(cell(0), "") << c.name;
        r.sell = 68210;
        f.ApplyQuote(r, other, nullptr, 0);
        EXPECT_EQ(cell(0), Price(*owned, 68200, 68000)) << c.name;
        EXPECT_EQ(cell(8), Price(*owned, 68000, 68000)) << c.name;
        EXPECT_EQ(cell(2).front(), '+') << c.name;  // a rise below 1% is marked a rise
        EXPECT_EQ(cell(4), c.rates ? Price(*owned, 68210, 68000) : NoValueText()) << c.name;
        EXPECT_EQ(cell(9), c.rates ? Price(*owned, 68190, 68000) : NoValueText()) << c.name;
        // The other data's reference rate goes before the previous close.
        other.referencePrice = 68300;
        f.ApplyQuote(r, other, nullptr, 0);
        EXPECT_EQ(cell(8), Price(*owned, 68300, 68300)) << c.name;
        EXPECT_EQ(cell(2).front(), '-') << c.name;
    }
}

// With a page style that asks the form's data on the tick tab, coming back to that tab from
// another asks the depth book again, and its answer fills the levels the quote leaves empty.
TEST_F(FuturesForm, BackOnTheTickTabADepthCodeAsksAndShowsItsBookAgain)
{
    const auto packet = quoteserver::MarketInitAnswer(7, false);
    MarketInitStages staged = StageMarketInitPacket(packet.data(), int(packet.size()));
    ASSERT_TRUE(staged.walkedAll);
    ApplyMarketInitStages(staged);
    // A page style with flag 1, put back however the test ends.
    struct Style {
        PageStyleInfo& style = GetPublicData()->GetPageStyle();
        const int saved = style.nStyleId;
        Style() { style.nStyleId = 129; }
        ~Style() { style.nStyleId = saved; }
    } pageStyle;
    charttest::RecordingSender sender;
    intradaytest::TrendBatchTimers timers;
    // The depth books asked since the last look, by code.
    auto askedBooks = [&sender]() {
        std::vector<CodeInfo> codes;
        for (const auto& sent : sender.sent)
            for (const auto& sub : intradaytest::SubRequests(sent.bytes))
                if (sub.size() >= 28 && charttest::U16At(sub, 0) == 0x0209)
                    codes.push_back(CodeInfo::fromBytes(&sub[20]));
        sender.sent.clear();
        return codes;
    };
    struct Case {
        std::uint16_t market;
        const char* title;  // the farthest ask and its distance from the previous close
        std::int32_t above;
    };
    for (const Case c : {Case{0x5901, "卖⑤", 50}, Case{0x4901, "卖③", 30}}) {
        SCOPED_TRACE(c.title);
        std::vector<StockUserInfo*> all;
        CollectAllStocks(&all, c.market & 0xF000);
        StockUserInfo* s = nullptr;
        for (StockUserInfo* each : all)
            if (each && each->key.market == c.market && !s)
                s = each;
        ASSERT_NE(s, nullptr);
        CCutRMainManager m(3, s, &view);
        m.AttachToView(&view, true);
        const plat::Rect area{0, 0, 240, 700};
        m.SetRect(&area, &view);
        timers.Fire();
        EXPECT_EQ(askedBooks(), std::vector<CodeInfo>{s->key});
        m.ShowTab(40002);
        timers.Fire();
        askedBooks();
        m.ShowTab(40001);
        timers.Fire();
        EXPECT_EQ(askedBooks(), std::vector<CodeInfo>{s->key});
        // The book answered to that request fills the levels.
        auto* form = dynamic_cast<CDrawRFuturesForm*>(m.GetStockPane()->GetMainTable());
        ASSERT_NE(form, nullptr);
        plat::RecordWriter w = Head(0x0209, *s, 1);
        w.fill(8);
        for (int side = 0; side < 2; ++side)
            for (int level = 0; level < 5; ++level) {
                w.i32(s->preClose + (side ? 10 : -10) * (level + 1));  // bids, then asks
                w.u32(std::uint32_t(level + 7));
            }
        Feed(*form, w.take());
        EXPECT_EQ(Cell(*form, form->RowOf(c.title)), Price(*s, s->preClose + c.above, s->preClose));
    }
}

} // namespace RightFuturesFormTest_local
