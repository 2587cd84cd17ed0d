// The stock quote form: its lines per kind, the values it derives and the answers it takes.
#include "chart/right/DrawRStockForm.h"

#include <QImage>
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "app/KtControlApp.h"
#include "chart/PainterTestSupport.h"
#include "chart/intraday/CutStockTrend.h"
#include "chart/objects/KtRequest.h"
#include "chart/right/LastAveragePrice.h"
#include "common/InfoPaths.h"
#include "common/ValueFormat.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockUserInfo.h"
#include "data/store/DataFolders.h"
#include "data/store/DataManagerBase.h"
#include "data/store/StoreSources.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "data/comm/MarketInitQueue.h"
#include "platform/base/BinaryRecord.h"
#include "platform/paint/Dc.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "tools/quoteserver/QuoteServer.h"

namespace RightStockFormTest_local {

constexpr std::uint32_t kSeed = 11;

// A view whose linked main view shows a chosen page.
class LinkedView : public charttest::RecordingView {
public:
    CKtView* GetLinkedView() override { return linked; }
    CKtView* linked = nullptr;
};

class PageView : public charttest::RecordingView {
public:
    CKtDrawObj* GetSubFigure() override { return page; }
    CKtDrawObj* page = nullptr;
};

class StockForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        paintertest::Settings();
        app.SetProfileFile(box.dir() + "Brannock.ini");
        const auto packet = quoteserver::MarketInitAnswer(kSeed, false);
        MarketInitStages staged = StageMarketInitPacket(packet.data(), int(packet.size()));
        ASSERT_TRUE(staged.walkedAll);
        ApplyMarketInitStages(staged);
        std::vector<StockUserInfo*> all;
        CollectAllStocks(&all, 0x1000);
        for (StockUserInfo* s : all)
            if (s && s->key.market == 0x1101 && stocks.size() < 2)
                stocks.push_back(s);
        ASSERT_EQ(stocks.size(), 2u);
        view.SetStockManager(&manager);
    }

    std::unique_ptr<CDrawRStockForm> MakeForm(int kind, std::uint32_t extraStyle = 0)
    {
        auto form = std::make_unique<CDrawRStockForm>(plat::Rect{0, 0, 240, 500}, kind);
        form->AddStyle(extraStyle);
        form->SetView(&view);
        form->BuildCells(&view);
        form->UpdateData(stocks[0], 1, &view);
        form->GetStock()->preClose = 10000;
        view.invalidations.clear();
        return form;
    }

    static std::string Cell(CDrawRStockForm& f, int entry)
    {
        std::string text = "(none)";
        f.GetCellText(0, entry, text);
        return text;
    }

    static StockRealTimeRecord Quote()
    {
        StockRealTimeRecord r;
        r.open = 10100;
        r.high = 10300;
        r.low = 9900;
        r.last = 10200;
        r.totalVolume = 1500000;
        r.amount = 25000.0f;
        r.lot = 100;
        for (int i = 0; i < 5; ++i) {
            r.bid[i] = {10200 - 10 * (i + 1), std::uint32_t(100 * (i + 1))};
            r.ask[i] = {10200 + 10 * (i + 1), std::uint32_t(100 * (i + 1))};
        }
        return r;
    }

    static void WriteQuote(plat::RecordWriter& w, const StockRealTimeRecord& r)
    {
        w.i32(r.open);
        w.i32(r.high);
        w.i32(r.low);
        w.i32(r.last);
        w.u32(r.totalVolume);
        w.f32(r.amount);
        for (const PricePair& p : r.bid) {
            w.i32(p.price);
            w.u32(p.volume);
        }
        for (const PricePair& p : r.ask) {
            w.i32(p.price);
            w.u32(p.volume);
        }
        w.u16(r.lot);
        w.u16(0);
        w.i32(r.value);
    }

    static void WriteOther(plat::RecordWriter& w, std::uint16_t minute, std::uint32_t current)
    {
        w.u16(minute);
        w.u8(0);
        w.u8(0);
        w.u32(current);
        w.u32(0);
        w.u32(0);
        w.i32(0);
        w.u32(0);
    }

    // A header of the type for the code with the current serial.
    static void WriteHeader(plat::RecordWriter& w, std::uint16_t type, const CodeInfo& code, std::uint16_t count)
    {
        w.u16(type);
        w.u8(NextRequestSerial(0));
        w.u8(0);
        w.u32(0);
        std::uint8_t key[8];
        code.toBytes(key);
        w.bytes(key, 8);
        w.u16(count);
        w.u16(0);
    }

    std::vector<std::uint8_t> History(std::int32_t date, std::int32_t preClose, std::int32_t last, int cut = 0)
    {
        plat::RecordWriter h;
        WriteHeader(h, 0x0304, stocks[0]->key, 1);
        std::vector<std::uint8_t> head = h.take();
        head.resize(16); // the date takes the place of the count
        plat::RecordWriter w;
        w.bytes(head.data(), head.size());
        w.i32(date);
        w.i32(preClose);
        StockRealTimeRecord r = Quote();
        r.last = last;
        WriteQuote(w, r);
        w.u16(30);
        std::vector<std::uint8_t> b = w.take();
        b.resize(b.size() - std::size_t(cut));
        return b;
    }

    void Feed(CDrawRStockForm& f, const std::vector<std::uint8_t>& packet)
    {
        CommEventRecord e;
        e.word4 = 4;
        e.total = std::int32_t(packet.size());
        e.received = e.total;
        e.data = packet.data();
        f.OnReceiveData(&e, &view);
    }

    std::int32_t MarketDate() const
    {
        CKtBourseInfo* b = FindBourseOfMarket(stocks[0]->key.market);
        return b ? b->record().date : 0;
    }

    instrtest::Sandbox box;
    CKtControlApp app;
    CKtBaseMainFrame manager;
    LinkedView view;
    std::vector<StockUserInfo*> stocks;
};

TEST_F(StockForm, LinesPerKind)
{
    auto stock = MakeForm(CDrawRStockForm::kKindStock);
    EXPECT_EQ(stock->GetDataRowCount(), 36);
    EXPECT_EQ(stock->GetRowsPerBlock(), 18);
    EXPECT_EQ(stock->GetBlockCount(), 2);
    EXPECT_TRUE(stock->HasStyle(kRTableRowTitles | kRTableExplicitRows));
    EXPECT_EQ(stock->HasStyle(kRTableFrameLeft | kRTableFrameRight), 0u);
    EXPECT_EQ(stock->GetRowList().GetAt(0)->title, "委比");
    EXPECT_EQ(stock->GetRowList().GetAt(0)->flags, 0x8A00);
    // 委差 is drawn with its sign: "-120" for more asked than bid, not "120".
    EXPECT_EQ(stock->GetRowList().GetAt(18)->title, " 委差");
    EXPECT_TRUE(stock->GetRowList().GetAt(18)->flags & kGridShowPrefix);
    EXPECT_EQ(stock->GetRowList().GetAt(34)->title, " 总额");
    EXPECT_EQ(stock->GetHelpID(), "[商品-右小图基本信息]");

    auto bond = MakeForm(CDrawRStockForm::kKindBond);
    EXPECT_EQ(bond->GetDataRowCount(), 34);
    EXPECT_EQ(bond->GetRowList().GetAt(16)->title, "利息");
    EXPECT_EQ(bond->GetRowList().GetAt(33)->title, " 全价");

    auto fund = MakeForm(CDrawRStockForm::kKindFund);
    EXPECT_EQ(fund->GetDataRowCount(), 36);
    EXPECT_EQ(fund->GetRowList().GetAt(15)->title, "净值");
    EXPECT_EQ(fund->GetRowList().GetAt(17)->title, "累计净值");
    for (int i = 0; i < fund->GetRowList().GetSize(); ++i)
        EXPECT_NE(fund->GetRowList().GetAt(i)->title, " 总额");
}

TEST_F(StockForm, CommissionRatioAndDifference)
{
    auto f = MakeForm(CDrawRStockForm::kKindStock);
    StockRealTimeRecord r = Quote();
    for (auto& p : r.bid)
        p.volume = 60;
    for (auto& p : r.ask)
        p.volume = 20;
    f->ApplyQuote(r, QuoteOtherData{}, nullptr, 0);
    EXPECT_EQ(Cell(*f, 0), "+50.00%");
    EXPECT_EQ(Cell(*f, 18), "+2");
    for (auto& p : r.ask)
        p.volume = 84;
    f->ApplyQuote(r, QuoteOtherData{}, nullptr, 0);
    EXPECT_EQ(Cell(*f, 18), "-1");
    for (auto& p : r.ask)
        p.volume = 60;
    f->ApplyQuote(r, QuoteOtherData{}, nullptr, 0);
    EXPECT_EQ(Cell(*f, 0), NoValueText());
    EXPECT_EQ(Cell(*f, 18), NoValueText());
}

TEST_F(StockForm, VolumeAndAmountTexts)
{
    struct Case {
        std::uint32_t shares;
        int hand;
        const char* text;
    } volumes[] = {{1500000, 100, "+1.50万"}, {300000000, 1, "+3.00亿"}, {1000000, 100, "+10000"}, {0, 100, " －"}};
    for (const Case& c : volumes)
        EXPECT_EQ(CDrawRStockForm::FormatVolume(c.shares, c.hand), c.text) << c.shares;
    struct Amount {
        double yuan;
        const char* text;
    } amounts[] = {{5000, "+5000"}, {25000, "+2万"}, {250000000, "+2.50亿"}, {0, " －"}};
    for (const Amount& a : amounts)
        EXPECT_EQ(CDrawRStockForm::FormatAmount(a.yuan), a.text) << a.yuan;
}

TEST_F(StockForm, PricesAgainstThePreviousClose)
{
    auto f = MakeForm(CDrawRStockForm::kKindStock);
    StockRealTimeRecord r = Quote();
    r.last = 10000;
    r.open = 0;
    f->ApplyQuote(r, QuoteOtherData{}, nullptr, 0);
    EXPECT_EQ(Cell(*f, 11).substr(0, 1), " ");
    EXPECT_NE(Cell(*f, 11), NoValueText());
    EXPECT_EQ(Cell(*f, 12), " 0.00");
    EXPECT_EQ(Cell(*f, 18 + 12), NoValueText()); // open 0
    EXPECT_EQ(Cell(*f, 18 + 13).substr(0, 1), "+");
    EXPECT_EQ(Cell(*f, 18 + 14).substr(0, 1), "-");
    r.last = 0;
    f->ApplyQuote(r, QuoteOtherData{}, nullptr, 0);
    EXPECT_EQ(Cell(*f, 11), NoValueText());
    EXPECT_EQ(Cell(*f, 12), NoValueText());
    EXPECT_EQ(Cell(*f, 13), NoValueText());
}

TEST_F(StockForm, VolumeRatioAtTheFirstMinuteDividesByOne)
{
    auto f = MakeForm(CDrawRStockForm::kKindStock);
    f->GetStock()->volumeBase = 3000;
    StockRealTimeRecord r = Quote();
    QuoteOtherData other;
    other.minuteIndex = 0;
    f->ApplyQuote(r, other, nullptr, 0);
    const int M = GetMarketTypeMinutes(f->GetStock()->key.market);
    const double ratio = std::floor(double(r.totalVolume) * 100.0 * M / 3000.0 + 0.5);
    std::string expected;
    FormatLongValue(std::int32_t(ratio), 0, 100, 2, expected, 0);
    EXPECT_EQ(Cell(*f, 18 + 15), expected);
    f->GetStock()->volumeBase = 0;
    f->ApplyQuote(r, other, nullptr, 0);
    EXPECT_EQ(Cell(*f, 18 + 15), NoValueText());
}

// The divisor is the five-day average of a whole day's volume in shares: a day that trades at
// that pace reads 1.00 at any minute, one at twice the pace 2.00.
TEST_F(StockForm, VolumeRatioReadsTheDaysPaceAgainstTheFiveDayAverage)
{
    auto f = MakeForm(CDrawRStockForm::kKindStock);
    const std::uint32_t average = 6000000;
    f->GetStock()->volumeBase = average;
    const int M = GetMarketTypeMinutes(f->GetStock()->key.market);
    ASSERT_GT(M, 0);
    struct Case {
        int minute;
        double pace;
        const char* text;
    } cases[] = {{0, 1.0, "+1.00"}, {119, 1.0, "+1.00"}, {M - 1, 1.0, "+1.00"}, {119, 2.0, "+2.00"}, {59, 0.5, "+0.50"}};
    for (const Case& c : cases) {
        StockRealTimeRecord r = Quote();
        r.totalVolume = std::uint32_t(std::lround(c.pace * average * (c.minute + 1) / M));
        QuoteOtherData other;
        other.minuteIndex = std::uint16_t(c.minute);
        f->ApplyQuote(r, other, nullptr, 0);
        EXPECT_EQ(Cell(*f, 18 + 15), c.text) << c.minute << " " << c.pace;
    }
}

// A trend answer's other block starts with the day's date, not a minute: its 量比 stands at the
// last minute the answer counts.
TEST_F(StockForm, ATrendAnswersVolumeRatioStandsAtItsLastMinute)
{
    auto f = MakeForm(CDrawRStockForm::kKindStock);
    const std::uint32_t average = 6000000;
    f->GetStock()->volumeBase = average;
    const int M = GetMarketTypeMinutes(f->GetStock()->key.market);
    ASSERT_GT(M, 120);
    plat::RecordWriter w;
    WriteHeader(w, std::uint16_t(GetTrendExRequestType()), stocks[0]->key, 120);
    w.i32(20240105);
    for (int i = 0; i < 5; ++i)
        w.u32(0);
    StockRealTimeRecord r = Quote();
    r.totalVolume = std::uint32_t(std::lround(double(average) * 120 / M));
    WriteQuote(w, r);
    Feed(*f, w.take());
    EXPECT_EQ(Cell(*f, 18 + 15), "+1.00");
}

// A trend answer counting less than the held quote is older than the pushes taken since: the
// form keeps the held figures; a newer answer is shown.
TEST_F(StockForm, ATrendAnswerOlderThanTheHeldQuoteLeavesTheHeldFigures)
{
    // The trend cache inside the sandbox.
    ResetDataFoldersForTests();
    InitDataFolders();
    ASSERT_TRUE(PrepareTrendFile(FindBourseOfMarket(stocks[0]->key.market), false));
    StockRealTimeRecord held = Quote();
    held.totalVolume = 3000000;
    plat::RecordWriter q;
    WriteQuote(q, held);
    const std::vector<std::uint8_t> body = q.take();
    ASSERT_TRUE(WriteStockRecordPart(stocks[0]->key, body.data(), kOtherDataSize, int(body.size())));
    auto f = MakeForm(CDrawRStockForm::kKindStock);
    const auto answer = [&](std::uint32_t volume) {
        plat::RecordWriter w;
        WriteHeader(w, 0x0301, stocks[0]->key, 120);
        w.i32(20240105);
        for (int i = 0; i < 5; ++i)
            w.u32(0);
        StockRealTimeRecord r = Quote();
        r.totalVolume = volume;
        WriteQuote(w, r);
        return w.take();
    };
    Feed(*f, answer(1500000));
    EXPECT_EQ(Cell(*f, 14), CDrawRStockForm::FormatVolume(3000000, 100));
    Feed(*f, answer(4500000));
    EXPECT_EQ(Cell(*f, 14), CDrawRStockForm::FormatVolume(4500000, 100));
    ResetDataFoldersForTests();
}

TEST_F(StockForm, BondKeepsItsFullPriceWithoutALastPrice)
{
    auto f = MakeForm(CDrawRStockForm::kKindBond);
    StockRealTimeRecord r = Quote();
    r.value = 250;
    f->ApplyQuote(r, QuoteOtherData{}, nullptr, 0);
    const std::string full = Cell(*f, 17 + 16);
    EXPECT_NE(full, NoValueText());
    EXPECT_EQ(Cell(*f, 16), " 2.50");
    r.last = 0;
    f->ApplyQuote(r, QuoteOtherData{}, nullptr, 0);
    EXPECT_EQ(Cell(*f, 17 + 16), full);
}

TEST_F(StockForm, FundShowsItsNetValues)
{
    auto f = MakeForm(CDrawRStockForm::kKindFund);
    StockRealTimeRecord r = Quote();
    r.value = 12345;
    f->ApplyQuote(r, QuoteOtherData{}, nullptr, 0);
    EXPECT_EQ(Cell(*f, 15), "+1.23");
    EXPECT_EQ(Cell(*f, 17), " ");
    EXPECT_EQ(Cell(*f, 18 + 17), NoValueText());
}

TEST_F(StockForm, DrawsItsRisingValuesInTheRiseColour)
{
    auto f = MakeForm(CDrawRStockForm::kKindStock);
    f->ApplyQuote(Quote(), QuoteOtherData{}, nullptr, 0);
    plat::Rect own;
    f->GetRect(&own);
    QImage image(std::max(1, own.right), std::max(1, own.bottom), QImage::Format_RGB32);
    image.fill(QColor(1, 2, 3));
    plat::Dc dc(image);
    f->Draw(&dc, &own);
    const ColorProperty* up = paintertest::Settings()->FindColorEntry("上涨");
    ASSERT_NE(up, nullptr);
    plat::Rect last;
    ASSERT_TRUE(f->GetCellRect(0, 11, &last));
    int n = 0;
    for (int y = std::max(0, last.top); y < std::min(image.height(), last.bottom); ++y)
        for (int x = std::max(0, last.left); x < std::min(image.width(), last.right); ++x)
            n += plat::fromPixel(image.pixel(x, y)) == up->crColor;
    EXPECT_GT(n, 0);
}

// The first paint's 总手 stays while the form shows its share; a panel shown again takes it anew.
TEST_F(StockForm, TheFirstPaintIsTakenOnceAndAnewWhenThePanelIsShownAgain)
{
    auto f = MakeForm(CDrawRStockForm::kKindStock);
    plat::Rect own;
    f->GetRect(&own);
    QImage image(std::max(1, own.right), std::max(1, own.bottom), QImage::Format_RGB32);
    plat::Dc dc(image);
    StockRealTimeRecord r = Quote();
    f->ApplyQuote(r, QuoteOtherData{}, nullptr, 0);
    f->Draw(&dc, &own);
    const std::string first = f->FirstPaintVolume();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, Cell(*f, 14));
    r.totalVolume = 2600000;
    f->ApplyQuote(r, QuoteOtherData{}, nullptr, 0);
    f->Draw(&dc, &own);
    EXPECT_EQ(f->FirstPaintVolume(), first) << "a later paint is no first one";
    CDrawRStockForm::RetakeFirstPaints();
    EXPECT_EQ(f->FirstPaintVolume(), first) << "until the next paint";
    f->Draw(&dc, &own);
    EXPECT_NE(f->FirstPaintVolume(), first);
    EXPECT_EQ(f->FirstPaintVolume(), Cell(*f, 14));
}

TEST_F(StockForm, NoProviderWritesNothing)
{
    auto f = MakeForm(CDrawRStockForm::kKindStock);
    view.SetStockManager(nullptr);
    f->ApplyQuote(Quote(), QuoteOtherData{}, nullptr, 0);
    EXPECT_EQ(Cell(*f, 11), "");
}

TEST_F(StockForm, PushesFillFromTheFormsItem)
{
    auto f = MakeForm(CDrawRStockForm::kKindStock);
    plat::RecordWriter w;
    WriteHeader(w, 0x0A01, CodeInfo(), 2);
    for (int i = 1; i >= 0; --i) {
        std::uint8_t key[8];
        stocks[std::size_t(i)]->key.toBytes(key);
        w.bytes(key, 8);
        WriteOther(w, 10, 0);
        StockRealTimeRecord r = Quote();
        r.last = i == 0 ? 10500 : 9000;
        WriteQuote(w, r);
    }
    Feed(*f, w.data());
    std::string expected;
    FormatLongValue(10500, 10000, GetPriceUnit(&stocks[0]->key), std::int16_t(GetPriceDecimals(&stocks[0]->key)),
                    expected, 0);
    EXPECT_EQ(Cell(*f, 11), expected);
    EXPECT_EQ(view.invalidations.size(), 1u);
}

TEST_F(StockForm, StaleOtherOrShortAnswersChangeNothing)
{
    auto f = MakeForm(CDrawRStockForm::kKindStock);
    auto quoteList = [&](const CodeInfo& code, std::int8_t serialStep) {
        plat::RecordWriter w;
        WriteHeader(w, 0x0201, code, 1);
        std::uint8_t key[8];
        code.toBytes(key);
        w.bytes(key, 8);
        WriteOther(w, 1, 0);
        WriteQuote(w, Quote());
        std::vector<std::uint8_t> b = w.take();
        b[2] = std::uint8_t(b[2] + serialStep);
        return b;
    };
    Feed(*f, quoteList(stocks[0]->key, 1));
    Feed(*f, quoteList(stocks[1]->key, 0));
    Feed(*f, History(MarketDate(), 10000, 10200, 1));
    EXPECT_EQ(Cell(*f, 11), "");
    EXPECT_TRUE(view.invalidations.empty());
    Feed(*f, quoteList(stocks[0]->key, 0));
    EXPECT_NE(Cell(*f, 11), "");
}

TEST_F(StockForm, ItsOwnAnswerCountsAfterALaterRequestAStrangersDoesNot)
{
    // The form asks, another request goes out before the answer comes: the answer that echoes
    // the form's serial and owner still fills it; one of another owner stays stale.
    const struct {
        bool ownOwner;
        bool taken;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        auto f = MakeForm(CDrawRStockForm::kKindStock);
        int length = 0;
        const std::uint8_t* request = f->GetRequestData(nullptr, NextRequestSerial(1), &length, 0, 0, nullptr, nullptr);
        ASSERT_NE(request, nullptr);
        std::vector<std::uint8_t> head(request, request + 8);
        NextRequestSerial(1);
        plat::RecordWriter w;
        WriteHeader(w, 0x0201, stocks[0]->key, 1);
        std::uint8_t key[8];
        stocks[0]->key.toBytes(key);
        w.bytes(key, 8);
        WriteOther(w, 1, 0);
        WriteQuote(w, Quote());
        std::vector<std::uint8_t> answer = w.take();
        answer[2] = head[2];
        std::copy(head.begin() + 4, head.begin() + 8, answer.begin() + 4);
        if (!c.ownOwner)
            answer[4] ^= 0x5A;
        Feed(*f, answer);
        EXPECT_EQ(Cell(*f, 11) != "", c.taken) << "own owner " << c.ownOwner;
    }
}

TEST_F(StockForm, HistoryFormTakesHistoryAnswersOnly)
{
    auto f = MakeForm(CDrawRStockForm::kKindStock, kRTableHistory);
    plat::RecordWriter w;
    WriteHeader(w, 0x0201, stocks[0]->key, 1);
    std::uint8_t key[8];
    stocks[0]->key.toBytes(key);
    w.bytes(key, 8);
    WriteOther(w, 1, 0);
    WriteQuote(w, Quote());
    Feed(*f, w.data());
    EXPECT_EQ(Cell(*f, 11), "");

    // Another date than the market's is taken in history style.
    HistoryPreClose() = 0;
    Feed(*f, History(20200102, 9000, 9500));
    EXPECT_EQ(HistoryPreClose(), 9000);
    EXPECT_EQ(Cell(*f, 11).substr(0, 1), "+"); // against the answer's previous close

    // The linked intraday page shows another day: ignored.
    CCutStockTrend trend;
    trend.Head().date = 20200103;
    PageView main;
    main.page = &trend;
    view.linked = &main;
    Feed(*f, History(20200102, 9600, 9500));
    EXPECT_EQ(HistoryPreClose(), 9000);
    trend.Head().date = 20200102;
    Feed(*f, History(20200102, 9600, 9500));
    EXPECT_EQ(HistoryPreClose(), 9600);
    EXPECT_EQ(Cell(*f, 11).substr(0, 1), "-");
    view.linked = nullptr;
}

TEST_F(StockForm, LiveFormTakesHistoryOfTheMarketDateOnly)
{
    auto f = MakeForm(CDrawRStockForm::kKindStock);
    HistoryPreClose() = 0;
    Feed(*f, History(MarketDate() + 1, 9000, 9500));
    EXPECT_EQ(HistoryPreClose(), 0);
    Feed(*f, History(MarketDate(), 9000, 9500, 1)); // 137 bytes
    EXPECT_EQ(HistoryPreClose(), 0);
    Feed(*f, History(MarketDate(), 9000, 9500));
    EXPECT_EQ(HistoryPreClose(), 9000);
}

// Today's history answer (a multi-day page's current day) carries no other block: the held
// quote's deal and outside and inside volumes stand (they read "－" beside that page).
TEST_F(StockForm, TodaysHistoryAnswerKeepsTheHeldDealAndSides)
{
    ResetDataFoldersForTests();
    InitDataFolders();
    ASSERT_TRUE(PrepareTrendFile(FindBourseOfMarket(stocks[0]->key.market), false));
    plat::RecordWriter held;
    held.u16(12);
    held.u8(0);
    held.u8(0);
    held.u32(500);   // the latest deal
    held.u32(4200);  // outside
    held.u32(3100);  // inside
    held.i32(0);
    held.u32(0);
    WriteQuote(held, Quote());
    const std::vector<std::uint8_t> body = held.take();
    ASSERT_TRUE(WriteStockRecordPart(stocks[0]->key, body.data(), 0, int(body.size())));
    auto f = MakeForm(CDrawRStockForm::kKindStock);
    Feed(*f, History(MarketDate(), 9000, 9500));
    const int lines = f->LineCount();
    EXPECT_EQ(Cell(*f, 16), "+5");
    EXPECT_EQ(Cell(*f, 17), CDrawRStockForm::FormatVolume(4200, 100));
    EXPECT_EQ(Cell(*f, lines + 17), CDrawRStockForm::FormatVolume(3100, 100));
    // The answer's 30 minutes end at minute 29: 量比 as beside the one-day page.
    EXPECT_EQ(Cell(*f, lines + 15), CDrawRStockForm::VolumeRatioText(*stocks[0], Quote().totalVolume, 29));
    ResetDataFoldersForTests();
}

TEST_F(StockForm, PageStyleBitsShapeTheForm)
{
    CPublicData* data = paintertest::Settings();
    PageStyleInfo& style = data->GetPageStyle();
    const auto saved = style.nStyleId;
    style.nStyleId = 0x10 | 0x2;
    auto plain = MakeForm(CDrawRStockForm::kKindStock);
    EXPECT_TRUE(plain->HasStyle(0x10000000));
    EXPECT_TRUE(plain->HasStyle(kRTableFrameTop | kRTableFrameBottom));
    EXPECT_EQ(plain->GetRowList().GetAt(5)->pen.style, std::uint32_t(plat::PS_NULL)); // optional
    EXPECT_EQ(plain->GetRowList().GetAt(10)->pen.style, std::uint32_t(plat::PS_INSIDEFRAME));
    style.nStyleId = 0;
    auto framed = MakeForm(CDrawRStockForm::kKindStock);
    EXPECT_FALSE(framed->HasStyle(0x10000000));
    EXPECT_EQ(framed->HasStyle(kRTableFrameTop | kRTableFrameBottom), 0u);
    EXPECT_EQ(framed->GetRowList().GetAt(5)->pen.style, std::uint32_t(plat::PS_INSIDEFRAME));
    style.nStyleId = saved;
}

} // namespace RightStockFormTest_local
