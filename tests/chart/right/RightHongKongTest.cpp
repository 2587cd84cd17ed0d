// The Hong Kong tables of the right-hand pane: the answer intake and text quote table, the order
// queues, the paged broker and related-security lists, the static and value tables, the quote
// form, and the stand-in's broker, static and event answers they read.
#include "chart/right/DrawRHKForm.h"
#include "chart/right/DrawRHKTableBase.h"
#include "chart/right/DrawRHKTableOrder.h"
#include "chart/right/DrawRHKTableQuote.h"
#include "chart/right/DrawRHKTableStatic.h"

#include <QImage>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "app/KtControlApp.h"
#include "chart/PainterTestSupport.h"
#include "chart/objects/ChartObjectsTestSupport.h"
#include "chart/objects/KtRequest.h"
#include "chart/right/CutRBottom.h"
#include "chart/right/CutRMainManager.h"
#include "common/ValueFormat.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/HKBrokers.h"
#include "common/instruments/HongKongDelay.h"
#include "common/instruments/HKStaticData.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "data/comm/MarketInitQueue.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/paint/Dc.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "tools/quoteserver/RightPaneAnswers.h"
#include "tools/quoteserver/QuoteServer.h"

namespace RightHongKongTest_local {

constexpr std::uint32_t kSeed = 5;

class HongKong : public ::testing::Test {
protected:
    void SetUp() override
    {
        paintertest::Settings();
        std::filesystem::create_directories(box.dir() + "Setting");
        app.SetProfileFile(box.dir() + "Brannock.ini");
        const auto packet = quoteserver::MarketInitAnswer(kSeed, false);
        MarketInitStages staged = StageMarketInitPacket(packet.data(), int(packet.size()));
        ASSERT_TRUE(staged.walkedAll);
        ApplyMarketInitStages(staged);
        const CodeInfo key(0x2101, "00001");
        stock = FindStockInfo(&key);
        ASSERT_NE(stock, nullptr);
        stock->preClose = 10000;  // 10.000 at the market's unit of 1000
        view.SetStockManager(&manager);
    }
    void TearDown() override
    {
        ReleaseHKBrokers(true);
        ReleaseHKStatic();
        ClearAllBourses();
        if (saved >= 0)
            GetPublicData()->GetPageStyle().nStyleId = saved;
    }
    void SetStyleFlags(std::int32_t bits)
    {
        PageStyleInfo& style = GetPublicData()->GetPageStyle();
        if (saved < 0)
            saved = style.nStyleId;
        style.nStyleId = bits;
    }

    template <class T>
    std::unique_ptr<T> Made(std::unique_ptr<T> table)
    {
        table->SetView(&view);
        return table;
    }
    // Lays a built table out in 240 x 400.
    void Place(CDrawRTable& table)
    {
        plat::Rect r{0, 0, 240, 400};
        table.SetRect(&r, &view);
    }
    void Feed(CKtDrawObj& table, const std::vector<std::uint8_t>& packet)
    {
        CommEventRecord e;
        e.word4 = 4;
        e.total = e.received = std::int32_t(packet.size());
        e.data = packet.data();
        table.OnReceiveData(&e, &view);
    }
    static std::string Cell(const CDrawRTable& t, int row, int column = 0)
    {
        std::string text = "(none)";
        t.GetCellText(column, row, text);
        return text;
    }

    // An answer head of a type for the code, with the current serial.
    static plat::RecordWriter Head(std::uint16_t type, const CodeInfo& key, std::uint16_t count)
    {
        plat::RecordWriter w;
        w.u16(type);
        w.u8(NextRequestSerial(0));
        w.u8(0);
        w.u32(0);
        std::uint8_t bytes[8];
        key.toBytes(bytes);
        w.bytes(bytes, 8);
        w.u16(count);
        w.u16(0);
        return w;
    }
    static void PutRecord(plat::RecordWriter& w, const KtHKStockRealTime& r)
    {
        for (std::int32_t v : {r.open, r.high, r.low, r.nominal})
            w.i32(v);
        w.u32(r.volume);
        w.f32(r.turnover);
        for (std::int32_t v : {r.bid, r.ask, r.yield})
            w.i32(v);
        for (std::int32_t v : r.bidQueue)
            w.i32(v);
        for (std::int32_t v : r.askQueue)
            w.i32(v);
        for (std::int16_t v : r.askOrders)
            w.i16(v);
        for (std::int16_t v : r.bidOrders)
            w.i16(v);
        for (std::int32_t v : {r.iep, r.iev, r.lotSize})
            w.i32(v);
    }
    // A 0x0301 answer: the other data at 20, the record at 44.
    std::vector<std::uint8_t> Trend(const KtHKStockRealTime& r, const QuoteOtherData& other = {}) const
    {
        plat::RecordWriter w = Head(0x0301, stock->key, 1);
        w.u16(other.minuteIndex);
        w.u16(0);
        for (std::uint32_t v : {other.currentVolume, other.outsideVolume, other.insideVolume})
            w.u32(v);
        w.i32(other.referencePrice);
        w.u32(other.tradeCount);
        PutRecord(w, r);
        return w.take();
    }
    static KtHKStockRealTime Record()
    {
        KtHKStockRealTime r;
        r.open = 10100;
        r.high = 10500;
        r.low = 9800;
        r.nominal = 10200;
        r.volume = 10000;
        r.turnover = 102000.0f;
        r.bid = 10150;
        r.ask = 10200;
        r.lotSize = 500;
        return r;
    }

    instrtest::Sandbox box;
    CKtControlApp app;
    CKtBaseMainFrame manager;
    charttest::RecordingView view;
    StockUserInfo* stock = nullptr;
    std::int32_t saved = -1;
};

// --- the text quote table and the intake ---

TEST_F(HongKong, TheQuoteTablesKindsAndValueTexts)
{
    auto warrant = Made(std::make_unique<CDrawRHKTableQuote>(plat::Rect{}, 0));
    warrant->BuildCells(&view);
    Place(*warrant);
    auto shares = Made(std::make_unique<CDrawRHKTableQuote>(plat::Rect{}, 1));
    shares->BuildCells(&view);
    Place(*shares);
    EXPECT_EQ(warrant->GetRowList().GetAt(13)->title, " 溢价 %");
    EXPECT_EQ(warrant->GetRowList().GetAt(14)->title, "认股价");
    EXPECT_EQ(shares->GetRowList().GetAt(13)->title, "市盈率");
    EXPECT_EQ(shares->GetRowList().GetAt(14)->title, "周息率%");
    EXPECT_EQ(shares->GetHelpID(), "[港股-文本报价]");

    struct Case {
        std::uint32_t volume;
        const char* text;
    } sizes[] = {{999, "+999"}, {1000, "+1000"}, {1001, "+1.00K"}, {1000001, "+1.00M"}};
    for (const Case& c : sizes)
        EXPECT_EQ(HKSizeText(c.volume), c.text) << c.volume;

    shares->UpdateData(stock, 1, &view);
    KtHKStockRealTime r = Record();
    r.turnover = 1000000.0f;
    Feed(*shares, Trend(r));
    EXPECT_EQ(Cell(*shares, 8), "1000.00K");
    EXPECT_EQ(Cell(*shares, 7), "+10.00K");
    EXPECT_EQ(Cell(*shares, 9), NoValueText());  // no field carries the trade count
    // No previous close: no change.
    stock->preClose = 0;
    shares->UpdateData(stock, 1, &view);
    Feed(*shares, Trend(r));
    EXPECT_EQ(Cell(*shares, 5), NoValueText());
    EXPECT_EQ(Cell(*shares, 6), NoValueText());
    EXPECT_NE(Cell(*shares, 4), NoValueText());
}

TEST_F(HongKong, ALotOfZeroShowsZeroAndStoresOne)
{
    auto t = Made(std::make_unique<CDrawRHKTableQuote>(plat::Rect{}, 1));
    t->BuildCells(&view);
    Place(*t);
    t->UpdateData(stock, 1, &view);
    KtHKStockRealTime r = Record();
    r.lotSize = 0;
    Feed(*t, Trend(r));
    EXPECT_EQ(Cell(*t, CDrawRHKTableQuote::kLotRow), " 0");
    EXPECT_EQ(GetHKHandSize(&stock->key), 1);
    // The next instrument change shows the stored size at once.
    r.lotSize = 2000;
    Feed(*t, Trend(r));
    t->UpdateData(stock, 1, &view);
    EXPECT_EQ(Cell(*t, CDrawRHKTableQuote::kLotRow), " 2000");
}

TEST_F(HongKong, AHistoryTableIgnoresLiveAnswersWithoutRepainting)
{
    auto t = Made(std::make_unique<CDrawRHKTableQuote>(plat::Rect{}, 1));
    t->BuildCells(&view);
    Place(*t);
    t->UpdateData(stock, 1, &view);
    t->AddStyle(kRTableHistory);
    view.invalidations.clear();
    std::uint8_t key[8];
    stock->key.toBytes(key);
    plat::RecordWriter push;
    push.u16(0x0A01);
    push.fill(14);
    push.i32(1);
    push.bytes(key, 8);
    push.fill(QuoteOtherData::kSize);
    PutRecord(push, Record());
    plat::RecordWriter list = Head(0x0201, stock->key, 1);
    list.bytes(key, 8);
    list.fill(QuoteOtherData::kSize);
    PutRecord(list, Record());
    std::vector<std::uint8_t> tick = Trend(Record());
    tick.erase(tick.begin() + 16, tick.begin() + 20);  // 0x0305: other data at 16, record at 40
    tick[0] = 0x05;
    tick[1] = 0x03;
    std::vector<std::uint8_t> quote = Trend(Record());
    quote[0] = 0x06;
    quote[1] = 0x0E;
    for (const auto& packet : {push.take(), list.take(), Trend(Record()), quote, tick})
        Feed(*t, packet);
    EXPECT_EQ(Cell(*t, 0), "");
    EXPECT_TRUE(view.invalidations.empty());
    // Live, the same quote list is written and repainted.
    t->RemoveStyle(kRTableHistory);
    plat::RecordWriter again = Head(0x0201, stock->key, 1);
    again.bytes(key, 8);
    again.fill(QuoteOtherData::kSize);
    PutRecord(again, Record());
    Feed(*t, again.take());
    EXPECT_NE(Cell(*t, 0), "");
    EXPECT_FALSE(view.invalidations.empty());
}

TEST_F(HongKong, AQuoteListOfAStockRecordWritesNothing)
{
    auto t = Made(std::make_unique<CDrawRHKTableQuote>(plat::Rect{}, 1));
    t->BuildCells(&view);
    Place(*t);
    t->UpdateData(stock, 1, &view);
    // The first item is a Shanghai share with its 112-byte record.
    plat::RecordWriter list = Head(0x0201, stock->key, 1);
    std::uint8_t key[8];
    CodeInfo(0x1101, "600000").toBytes(key);
    list.bytes(key, 8);
    list.fill(QuoteOtherData::kSize);
    PutRecord(list, Record());
    list.fill(4);
    Feed(*t, list.take());
    EXPECT_EQ(Cell(*t, 0), "");
}

// --- the order queue ---

TEST_F(HongKong, QueueTextsAndTheBarSplit)
{
    struct Case {
        std::int32_t volume, orders;
        const char* volumeText;
        const char* countText;
    } cases[] = {{999, 999, " 999", "999 "}, {1000, 1000, " 1.00K", "1.00K "}, {1000000, 5, " 1.00M", "5 "}};
    for (const Case& c : cases) {
        std::string v, n;
        CDrawRHKTableOrder::FormatQueueSize(c.volume, c.orders, v, n);
        EXPECT_EQ(v, c.volumeText);
        EXPECT_EQ(n, c.countText);
    }
    auto t = Made(std::make_unique<CDrawRHKTableOrder>(plat::Rect{}));
    t->BuildCells(&view);
    Place(*t);
    t->UpdateData(stock, 1, &view);
    EXPECT_DOUBLE_EQ(t->BidShare(), 0.5);
    KtHKStockRealTime r = Record();
    r.bidQueue[0] = 200;
    r.bidQueue[4] = 100;
    r.askQueue[2] = 100;
    r.bid = stock->preClose;
    Feed(*t, Trend(r));
    EXPECT_DOUBLE_EQ(t->BidShare(), 0.75);
    EXPECT_EQ(t->GetBidText()[0], ' ');  // at the previous close: drawn whole
    // Separators only under rows 4 and 15.
    for (int row = 0; row < 22; ++row)
        EXPECT_EQ(t->GetRowList().GetAt(row)->pen.style != std::uint32_t(plat::PS_NULL), row == 4 || row == 15) << row;

    // Drawn: three quarters of the bar in the bid colour.
    QImage image = paintertest::BlackImage(240, 400);
    plat::Dc dc{image};
    t->Draw(&dc, nullptr);
    plat::Rect bar;
    ASSERT_TRUE(t->GetCellRect(0, 10, &bar));
    const plat::Color bidColour = GetPublicData()->FindColorEntry("港股买盘标题背景")->crColor;
    int bid = 0;
    const int y = (bar.top + bar.bottom) / 2;
    for (int x = 0; x < 240; ++x)
        bid += paintertest::PixelAt(image, x, y) == bidColour;
    EXPECT_NEAR(bid, 240 * 3 / 4 - 1, 2);
    // A new instrument empties the queue and the prices.
    t->UpdateData(stock, 1, &view);
    EXPECT_TRUE(t->GetBidText().empty());
    EXPECT_EQ(t->GetRecord().bidQueue[0], 0);
    // With the Hong Kong delay set no record is applied.
    SetHongKongQuoteDelay(15);
    Feed(*t, Trend(r));
    SetHongKongQuoteDelay(0);
    EXPECT_TRUE(t->GetBidText().empty());
    EXPECT_EQ(t->GetRecord().bidQueue[0], 0);
    EXPECT_DOUBLE_EQ(t->BidShare(), 0.5);
}

// --- the paged lists ---

std::vector<std::uint8_t> BrokerAnswer(const CodeInfo& key, const std::vector<std::tuple<const char*, int, int>>& entries)
{
    plat::RecordWriter w;
    w.u16(0x0A05);
    w.fill(14);
    w.i32(1);
    std::uint8_t bytes[8];
    key.toBytes(bytes);
    w.bytes(bytes, 8);
    w.i32(10100);
    w.i32(10150);
    w.i32(std::int32_t(entries.size()));
    for (const auto& [seat, side, level] : entries) {
        w.bytes(reinterpret_cast<const std::uint8_t*>(seat), 4);
        w.i16(std::int16_t(side));
        w.i16(std::int16_t(level));
    }
    return w.take();
}

TEST_F(HongKong, BrokerGroupsCycleTheirMarkers)
{
    SetStyleFlags(0);
    auto t = Made(std::make_unique<CDrawRHKTableBorker>(plat::Rect{}, 1));
    t->BuildCells(&view, 0);
    Place(*t);
    t->UpdateData(stock, 1, &view);
    Feed(*t, BrokerAnswer(stock->key, {{"1001", 1, 0}, {"1002", 1, 0}, {"9999", 0, 0}, {"1003", 1, 1},
                                       {"1004", 1, 1}, {"1005", 1, 3}}));
    ASSERT_TRUE(t->HasQueue());
    const std::vector<std::string> expected = {"~ 1001", "~ 1002", "`  -1s", "` 1003", "` 1004", "^  -3s", "^ 1005"};
    const int rows = CDrawRHKTableBorker::SharedRowCount();
    for (std::size_t e = 0; e < expected.size(); ++e) {
        const int c = int(e) / rows, r = int(e) % rows;
        EXPECT_EQ(Cell(*t, r + 1, c), expected[e]) << e;
    }
    EXPECT_TRUE(CDrawRHKTableBorker::IsGroupText("`  -1s"));
    EXPECT_FALSE(CDrawRHKTableBorker::IsGroupText("` 1003"));
    // More than 80 entries: dropped.
    std::vector<std::tuple<const char*, int, int>> many(81, {"1001", 1, 0});
    Feed(*t, BrokerAnswer(stock->key, many));
    EXPECT_FALSE(t->HasQueue());
    EXPECT_EQ(Cell(*t, 1, 0), "");
}

// The first group's default colour is the background's: its brokers are drawn in the plain
// text colour instead (they were black on black); the second group keeps its own colour.
TEST_F(HongKong, TheFirstBrokerGroupIsReadableOnTheBackground)
{
    SetStyleFlags(0);
    auto t = Made(std::make_unique<CDrawRHKTableBorker>(plat::Rect{}, 1));
    t->BuildCells(&view, 0);
    Place(*t);
    t->UpdateData(stock, 1, &view);
    Feed(*t, BrokerAnswer(stock->key, {{"1001", 1, 0}, {"1003", 1, 1}}));
    ASSERT_EQ(Cell(*t, 1, 0), "~ 1001");
    ASSERT_EQ(Cell(*t, 3, 0), "` 1003");
    QImage image = paintertest::BlackImage(240, 400);
    plat::Dc dc{image};
    t->Draw(&dc, nullptr);
    auto count = [&](int row, const char* colourName) {
        plat::Rect cell;
        EXPECT_TRUE(t->GetCellRect(0, row, &cell));
        const plat::Color colour = GetPublicData()->FindColorEntry(colourName)->crColor;
        int n = 0;
        for (int y = cell.top; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.right; ++x) n += paintertest::PixelAt(image, x, y) == colour;
        return n;
    };
    EXPECT_GT(count(1, "平盘"), 0);
    EXPECT_GT(count(3, "经纪名色二"), 0);
    EXPECT_EQ(count(3, "平盘"), 0);
}

TEST_F(HongKong, PagesFillColumnByColumnAndTheArrowsTurnThem)
{
    SetStyleFlags(0);
    auto t = Made(std::make_unique<CDrawRHKTableBorker>(plat::Rect{}, 1));
    t->BuildCells(&view, 0);
    Place(*t);
    t->UpdateData(stock, 1, &view);
    ASSERT_EQ(CDrawRHKTableBorker::SharedRowCount(), 7);
    ASSERT_EQ(t->GetItemsPerPage(), 28);
    t->ClearItems();
    t->SetItemCount(60);
    EXPECT_EQ(t->GetPageCount(), 3);
    for (int k = 0; k < 60; ++k)
        t->SetItemText(k / 7, k % 7, "~ " + std::to_string(k + 1));
    t->ShowPage(1);
    // The 29th item: page 2, first column, first item row.
    EXPECT_EQ(Cell(*t, 1, 0), "~ 29");
    EXPECT_EQ(t->GetItems()[28], "~ 29");
    // A click on the title row's last cell shows the next page, on its first the one before.
    plat::Rect last, first;
    ASSERT_TRUE(t->GetCellRect(3, 0, &last));
    ASSERT_TRUE(t->GetCellRect(0, 0, &first));
    EXPECT_TRUE(t->OnLButtonDown(0, (last.left + last.right) / 2, (last.top + last.bottom) / 2, &view));
    EXPECT_EQ(t->GetCurrentPage(), 2);
    EXPECT_EQ(Cell(*t, 1, 0), "~ 57");
    t->OnLButtonDown(0, (first.left + first.right) / 2, (first.top + first.bottom) / 2, &view);
    t->OnLButtonDown(0, (first.left + first.right) / 2, (first.top + first.bottom) / 2, &view);
    EXPECT_EQ(t->GetCurrentPage(), 0);
    t->PrevPage();
    EXPECT_EQ(t->GetCurrentPage(), 0);
}

TEST_F(HongKong, TheArrowsShowWhetherAPageLiesThatWay)
{
    CPublicData* data = GetPublicData();
    ColorProperty* can = data->FindColorEntry("可翻页箭头色");
    ColorProperty* cannot = data->FindColorEntry("不可翻页箭头色");
    ColorProperty* back = data->FindColorEntry("港股相关证券标题背景");
    ASSERT_TRUE(can && cannot);
    const plat::Color savedCan = can->crColor, savedCannot = cannot->crColor;
    const plat::Color savedBack = back ? back->crColor : 0;
    can->crColor = 0x00FF00;     // green
    cannot->crColor = 0x0000FF;  // red
    if (back)
        back->crColor = 0;
    // Left and right arrows: whether each shows green and whether red.
    auto colours = [&](CDrawRHKTableLine& t) {
        QImage image = paintertest::BlackImage(240, 400);
        plat::Dc dc{image};
        t.Draw(&dc, nullptr);
        plat::Rect title;
        t.GetCellRect(0, 0, &title);
        // Above the line under the title row.
        const plat::Rect left{0, title.top - 1, 60, title.bottom - 2}, right{180, title.top - 1, 240, title.bottom - 2};
        return std::array<bool, 4>{paintertest::AnyPixel(image, left, paintertest::MostlyGreen),
                                   paintertest::AnyPixel(image, left, paintertest::MostlyRed),
                                   paintertest::AnyPixel(image, right, paintertest::MostlyGreen),
                                   paintertest::AnyPixel(image, right, paintertest::MostlyRed)};
    };
    auto t = Made(std::make_unique<CDrawRHKTableLine>(plat::Rect{}));
    t->BuildCells(&view, 3);
    Place(*t);
    t->UpdateData(stock, 1, &view);
    EXPECT_EQ(t->GetPageCount(), 1);
    EXPECT_EQ(colours(*t), (std::array<bool, 4>{false, true, false, true}));
    t->ClearItems();
    t->SetItemCount(3 * t->GetItemsPerPage());
    t->ShowPage(1);
    EXPECT_EQ(colours(*t), (std::array<bool, 4>{true, false, true, false}));
    can->crColor = savedCan;
    cannot->crColor = savedCannot;
    if (back)
        back->crColor = savedBack;
}

// A hkstatic.dat with one record for the code.
void WriteStatic(const std::string& dir, const CodeInfo& key, const std::vector<std::uint8_t>& record)
{
    plat::RecordWriter w;
    w.i32(kHKStaticMagic);
    w.i32(20240101);
    w.i32(0);
    w.i32(1);
    std::uint8_t bytes[8];
    key.toBytes(bytes);
    w.bytes(bytes, 8);
    w.i32(32);
    w.i32(std::int32_t(record.size()));
    w.bytes(record.data(), record.size());
    const std::vector<std::uint8_t> file = w.take();
    ASSERT_TRUE(plat::writeFileAtomic(dir + "Setting/hkstatic.dat", std::string(file.begin(), file.end())));
}

TEST_F(HongKong, RelatedSecuritiesOfAWarrantlessStock)
{
    std::vector<std::uint8_t> record(152 + 2 * 8, 0);
    const std::string name = plat::toGbk("长实");
    std::memcpy(record.data() + 80, name.data(), name.size());
    record[146] = 2;  // no stocks, two calls, no puts
    CodeInfo(0x2103, "12345").toBytes(record.data() + 152);
    CodeInfo(0x2103, "12346").toBytes(record.data() + 160);
    WriteStatic(box.dir(), stock->key, record);
    auto t = Made(std::make_unique<CDrawRHKTableLine>(plat::Rect{}));
    t->BuildCells(&view, 3);
    Place(*t);
    t->UpdateData(stock, 1, &view);
    EXPECT_EQ(t->GetUnderlyingName(), "长实");
    EXPECT_EQ(t->GetItems().at(0), "` 认购证");
    EXPECT_EQ(t->GetItems().at(4), "` 12345");  // position 1: column 0, row 1
    EXPECT_EQ(t->GetItems().at(8), "` 12346");
    // Counts beyond the record are cut to the codes it holds.
    record[146] = 9;
    t->FillRelated(record.data(), int(record.size()));
    EXPECT_EQ(t->GetPageCount(), 1);
}

TEST_F(HongKong, EnglishNamesOnTheSellTabFromTheNumbersTable)
{
    const std::string ini =
        "[BROKER]\r\nNUM=1\r\n[DETAIL]\r\nNC0=甲证券\r\nNE0=Alpha\r\nCS0=1000\r\nCE0=1003\r\nTEL0=123\r\n";
    ASSERT_TRUE(plat::writeFileAtomic(box.dir() + "Setting/broker.ini", ini));
    CCutRMainManager m(3, stock, &view);
    m.AttachToView(&view, true);
    const plat::Rect area{0, 0, 240, 700};
    m.SetRect(&area, &view);
    CCutRBottom* pane = m.GetStockPane();
    ASSERT_NE(pane, nullptr);
    pane->SelectTab(40015);
    auto* numbers = dynamic_cast<CDrawRHKTableBorker*>(pane->GetSlot(CCutRBottom::kHKBrokerD));
    ASSERT_NE(numbers, nullptr);
    EXPECT_EQ(numbers->GetSide(), 0);
    Feed(*numbers, BrokerAnswer(stock->key, {{"1002", 0, 0}}));
    EXPECT_EQ(Cell(*numbers, 1), "~ 1002");
    pane->OnCommand(29989, 0);
    EXPECT_EQ(pane->GetCurrentTab(), 40017);
    auto* names = dynamic_cast<CDrawRHKTableBorker*>(pane->GetSlot(CCutRBottom::kHKBrokerB));
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(Cell(*names, 1), "~ Alpha");
    pane->OnCommand(29990, 0);
    EXPECT_EQ(pane->GetCurrentTab(), 40015);
}

// --- the static and value tables ---

TEST_F(HongKong, TheValueTableScrollsByBlocksOnlyWithTwoOfThem)
{
    SetStyleFlags(0);
    auto one = Made(std::make_unique<CDrawRHKValue>(plat::Rect{}));
    one->BuildCells(&view, 1);
    Place(*one);
    one->UpdateData(stock, 1, &view);
    EXPECT_EQ(one->GetBlockCount(), 1);
    EXPECT_EQ(one->GetRowsPerBlock(), 21);
    EXPECT_EQ(one->OnToolKey(39, 1, 0, &view), 0);
    EXPECT_EQ(one->OnToolKey(37, 1, 0, &view), 0);
    EXPECT_TRUE(one->OnMouseWheel(0, -240, 10, 10));
    EXPECT_EQ(one->GetFirstVisible().y, 2);

    SetStyleFlags(0x84);
    auto two = Made(std::make_unique<CDrawRHKValue>(plat::Rect{}));
    two->BuildCells(&view, 1);
    Place(*two);
    two->UpdateData(stock, 1, &view);
    EXPECT_EQ(two->GetBlockCount(), 2);
    EXPECT_EQ(two->GetRowsPerBlock(), 11);
    EXPECT_EQ(two->OnToolKey(39, 1, 0, &view), 1);
    EXPECT_EQ(two->GetFirstVisible().y, 11);
    EXPECT_EQ(two->OnToolKey(39, 1, 0, &view), 1);
    EXPECT_EQ(two->GetFirstVisible().y, 0);
}

TEST_F(HongKong, StaticAnswersAndTheRealTimeStepShareTheValueTable)
{
    auto t = Made(std::make_unique<CDrawRHKValue>(plat::Rect{}));
    t->BuildCells(&view, 1);
    Place(*t);
    t->UpdateData(stock, 1, &view);
    int length = 0;
    std::uint8_t* request = t->GetRequestData(nullptr, 7, &length, 0, 0, nullptr, nullptr);
    ASSERT_NE(request, nullptr);
    ASSERT_EQ(length, 28);
    const std::vector<std::uint8_t> ask(request, request + length);
    EXPECT_EQ(charttest::U16At(ask, 0), 0x0609);
    std::vector<std::uint8_t> answer = quoteserver::HKStaticAnswer(ask, kSeed);
    ASSERT_EQ(answer.size(), 80u);
    answer[2] = NextRequestSerial(0);
    Feed(*t, answer);
    EXPECT_EQ(Cell(*t, 1), " HKD()");
    const std::string trades = Cell(*t, 9);
    EXPECT_NE(trades, NoValueText());
    KtHKStockRealTime r = Record();
    r.high = r.low;
    Feed(*t, Trend(r));
    EXPECT_EQ(Cell(*t, 3), NoValueText());
    EXPECT_EQ(Cell(*t, 9), trades);  // the static answer's count stays
    EXPECT_EQ(Cell(*t, 0), " 500");

    auto page = Made(std::make_unique<CDrawRHKTableStatic>(plat::Rect{}, 1));
    page->BuildCells(&view);
    Place(*page);
    page->UpdateData(stock, 1, &view);
    Feed(*page, Trend(r));
    EXPECT_EQ(Cell(*page, 0), NoValueText());
    Feed(*page, answer);
    EXPECT_NE(Cell(*page, 2), "");
    EXPECT_EQ(page->GetBlockCount(), 2);
}

// --- the quote form ---

TEST_F(HongKong, TheFormDerivesItsPricesFromTheStep)
{
    auto f = Made(std::make_unique<CDrawRHKForm>(plat::Rect{}));
    f->BuildCells(&view);
    Place(*f);
    f->UpdateData(stock, 1, &view);
    EXPECT_FALSE(f->HasStyle(0x10000000));
    KtHKStockRealTime r = Record();
    r.ask = 10000;
    r.bid = 240;
    r.bidQueue[0] = 300;
    r.askQueue[0] = 100;
    Feed(*f, Trend(r));
    auto stripped = [&](int row) {
        std::string t = Cell(*f, row);
        return t.size() > 1 && (t[0] == '+' || t[0] == '-' || t[0] == ' ') ? t.substr(1) : t;
    };
    const char* asks[] = {"10.200", "10.150", "10.100", "10.050", "10.000"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(stripped(1 + i), asks[i]) << i;
    const char* bids[] = {"0.240", "0.239", "0.238", "0.237", "0.236"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(stripped(6 + i), bids[i]) << i;
    EXPECT_EQ(Cell(*f, 0), "+50.00%");
    EXPECT_EQ(Cell(*f, 17), "+200");  // 委差, marked up
    EXPECT_EQ(Cell(*f, 14), "+10000");
    r.volume = 10001;
    Feed(*f, Trend(r));
    EXPECT_EQ(Cell(*f, 14), "+1.00万");
}

// A trend answer's other block begins with the day's date, as the intraday page reads it: the
// form's 量比 and the value table's figures per minute stand at the last minute it counts, not at
// the date read as a minute (量比 read 0.01 beside the intraday page).
TEST_F(HongKong, ATrendAnswersFiguresPerMinuteStandAtItsLastMinute)
{
    const int M = GetMarketTypeMinutes(stock->key.market);
    ASSERT_GT(M, 120);
    stock->volumeBase = 6000000;
    KtHKStockRealTime r = Record();
    r.volume = std::uint32_t(std::lround(6000000.0 * 120 / M));  // a day's pace at minute 119
    plat::RecordWriter w = Head(0x0301, stock->key, 120);
    w.i32(20261229);
    for (int i = 0; i < 5; ++i)
        w.u32(0);
    PutRecord(w, r);
    const std::vector<std::uint8_t> answer = w.take();

    auto f = Made(std::make_unique<CDrawRHKForm>(plat::Rect{}));
    f->BuildCells(&view);
    Place(*f);
    f->UpdateData(stock, 1, &view);
    Feed(*f, answer);
    EXPECT_EQ(Cell(*f, 17 + 15), "+1.00");  // 量比

    auto t = Made(std::make_unique<CDrawRHKValue>(plat::Rect{}));
    t->BuildCells(&view, 1);
    Place(*t);
    t->UpdateData(stock, 1, &view);
    Feed(*t, answer);
    std::string perMinute;
    t->FormatUIntValue(r.volume, 0, 119, 0, perMinute, 0);
    EXPECT_EQ(Cell(*t, 10), perMinute);  // 分钟均量
}

// --- the stand-in's answers ---

TEST_F(HongKong, TheStandInsBrokerQueueFillsBothSides)
{
    auto buy = Made(std::make_unique<CDrawRHKTableBorker>(plat::Rect{}, 1));
    buy->BuildCells(&view, 0);
    Place(*buy);
    buy->UpdateData(stock, 1, &view);
    int length = 0;
    std::uint8_t* request = buy->GetRequestData(nullptr, 3, &length, 0, 0, nullptr, nullptr);
    ASSERT_EQ(length, 28);
    const std::vector<std::uint8_t> ask(request, request + length);
    EXPECT_EQ(charttest::U16At(ask, 0), 0x0A05);
    const auto codes = quoteserver::BrokerQueueCodes(ask);
    ASSERT_EQ(codes.size(), 1u);
    Feed(*buy, quoteserver::BrokerQueuePush(codes, kSeed, 1));
    EXPECT_TRUE(buy->HasQueue());
    EXPECT_EQ(Cell(*buy, 1).substr(0, 1), "~");
    EXPECT_TRUE(quoteserver::BrokerQueueCodes(std::vector<std::uint8_t>(28, 0)).empty());
}

// The broker.ini the stand-in sends names every seat its queues show, whatever the tick: a
// name tab and the seat list find a broker for each.
TEST_F(HongKong, TheStandInsQueuedSeatsAreBrokersOfTheTableItSends)
{
    ASSERT_TRUE(plat::writeFileAtomic(box.dir() + "Setting/broker.ini", quoteserver::BrokerTableText()));
    ReleaseHKBrokers(true);
    std::vector<std::uint8_t> code(8, 0);
    stock->key.toBytes(code.data());
    for (std::uint32_t tick = 0; tick < 40; ++tick) {
        const auto push = quoteserver::BrokerQueuePush({code}, kSeed, tick);
        ASSERT_GE(push.size(), 40u);
        const std::uint32_t n = charttest::U32At(push, 36);
        ASSERT_GT(n, 0u);
        for (std::uint32_t e = 0; e < n; ++e) {
            const std::string seat(reinterpret_cast<const char*>(push.data() + 40 + 8 * e), 4);
            const HKBrokerInfo* broker = FindHKBroker(seat);
            ASSERT_NE(broker, nullptr) << "seat " << seat << " at tick " << tick;
            EXPECT_FALSE(broker->chineseName.empty());
            EXPECT_NE(seat.back(), '0') << "a seat the seat answer lists nowhere";
        }
    }
    ReleaseHKBrokers(true);
}

TEST_F(HongKong, TheStandInsEventsFollowTheMask)
{
    std::vector<std::uint8_t> request(36, 0);
    request[0] = 0x0C;
    request[1] = 0x0A;
    request[16] = 2;
    request[24] = 0x05;  // 大幅放量 and 巨额卖出
    request[32] = 100;
    const auto answer = quoteserver::RadarEventAnswer(request, kSeed);
    ASSERT_EQ(answer.size(), 20u + 100 * 24);
    EXPECT_EQ(charttest::U16At(answer, 16), 100);
    EXPECT_EQ(charttest::U32At(answer, 20 + 8), 0x1u);
    EXPECT_EQ(charttest::U32At(answer, 44 + 8), 0x4u);
    request[24] = 0;
    EXPECT_EQ(charttest::U16At(quoteserver::RadarEventAnswer(request, kSeed), 16), 0);
}

} // namespace RightHongKongTest_local
