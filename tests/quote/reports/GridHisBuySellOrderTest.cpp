#include "host/CommandIds.h"
#include "tests/frame/GridChildFrameFixture.h"
#include "tests/quote/detail/DetailTestSupport.h"

#include "data/comm/RequestHeader.h"
#include "dialogs/DlgHisBuySellSetDate.h"
#include "platform/controls/Dialog.h"
#include "platform/ui/ModalHook.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"
#include "quote/reports/GridHisBuySellOrder.h"
#include "tools/quoteserver/OrderBookAnswers.h"
#include "tools/quoteserver/QuoteServer.h"

using namespace detailtest;
using namespace hisorder;

namespace {

constexpr std::int32_t kToday = 20051215;

class GridHisBuySellOrderTest : public gridtabletest::ChildFrameFixture {
protected:
    void SetUp() override
    {
        gridtabletest::ChildFrameFixture::SetUp();
        Prepare(table, Record(104, 0x1101, "600000"), 1104);
    }
    // A grid of the instrument's day in the host, with its columns.
    void Prepare(CGridHisBuySellOrder& grid, const RequestInfo& record, int id)
    {
        grid.SetRequestInfo(&record);
        grid.Create(plat::Rect{0, 0, 600, 400}, &host, id);
        GridTableInfo info;
        info.flags = kTableColumns;
        grid.SetupTable(&info);
    }
    void TearDown() override
    {
        table.destroy();
        gridtabletest::ChildFrameFixture::TearDown();
    }
    CodeInfo Code() const { return CodeInfo(0x1101, "600000"); }
    std::vector<std::uint8_t> Request()
    {
        std::uint16_t length = 0;
        auto bytes = table.BuildRequest(&length, 7, 0);
        return bytes ? std::vector<std::uint8_t>(bytes.get(), bytes.get() + length) : std::vector<std::uint8_t>{};
    }
    // An answer of count items (minute i, cumulative volume 100 × (i + 1) unless given), dated date.
    Event Answer(int count, std::int32_t date, std::size_t cutBytes = 0, std::vector<std::uint32_t> volumes = {})
    {
        auto b = Header(kStockRequest, table.GetOwnerWord(), Code(), 8 + std::size_t(count) * kItemSize);
        pkt::Put<std::int32_t>(b.data(), kAnswerDateAt, date);
        pkt::Put<std::int32_t>(b.data(), kAnswerCountAt, count);
        for (int i = 0; i < count; ++i) {
            std::uint8_t* item = b.data() + kAnswerItemsAt + std::size_t(i) * kItemSize;
            pkt::Put<std::int16_t>(item, kItemMinuteAt, std::int16_t(i));
            const std::uint32_t volume = std::size_t(i) < volumes.size() ? volumes[std::size_t(i)] : 100u * (i + 1);
            pkt::Put<std::uint32_t>(item, kItemVolumeAt, volume);
            pkt::Put<std::int32_t>(item, kItemLastAt, 1000);
            pkt::Put<std::int32_t>(item, kItemBidsAt, i == 0 ? 1000 : 999);
        }
        b.resize(b.size() - cutBytes);
        return Event(std::move(b));
    }
    void Push(std::int32_t price, std::uint32_t volume, std::int32_t current = 10)
    {
        Event e(StockQuotePush(Code(), price, volume, price - 1, price + 1, current));
        table.OnAnswerPacket(e.get());
    }
    std::string Cell(int row, std::uint16_t id) { return table.GetItemText(row, table.GetColumnIndexById(id)); }

    CGridHisBuySellOrder table;
};

TEST_F(GridHisBuySellOrderTest, TheRequestAsksTheWholeDayWithDateZeroForToday)
{
    ASSERT_EQ(table.GetShownDate(), kToday);
    std::vector<std::uint8_t> today = Request();
    ASSERT_EQ(today.size(), kRequestSize);
    EXPECT_EQ(pkt::U16(today.data(), 0), kStockRequest);
    EXPECT_EQ(today[2], 7);
    EXPECT_EQ(pkt::Get<std::uint32_t>(today.data(), 4), table.GetOwnerWord());
    EXPECT_EQ(CodeInfo::fromBytes(today.data() + 8), Code());
    EXPECT_EQ(CodeInfo::fromBytes(today.data() + 20), Code());
    EXPECT_EQ(pkt::U16(today.data(), 16), 0xFFF0);
    EXPECT_EQ(pkt::U16(today.data(), 28), 0xFFFF);
    EXPECT_EQ(pkt::U16(today.data(), 30), 0);
    EXPECT_EQ(pkt::I32(today.data(), 32), 0);
    table.SetShownDate(20051213);
    EXPECT_EQ(pkt::I32(Request().data(), 32), 20051213);
}

TEST_F(GridHisBuySellOrderTest, DayCommandsStepCalendarDaysUpToTheMarketsDate)
{
    table.SetShownDate(20051213);
    EXPECT_TRUE(table.OnPageCommand(kNextDay));
    EXPECT_TRUE(table.OnPageCommand(kNextDay));
    EXPECT_EQ(table.GetShownDate(), kToday);
    EXPECT_FALSE(table.OnPageCommand(kNextDay));
    EXPECT_EQ(table.GetShownDate(), kToday);
    // 2005-12-12 is a Monday: the day before is the Sunday.
    table.SetShownDate(20051212);
    EXPECT_TRUE(table.OnPageCommand(kPreviousDay));
    EXPECT_EQ(table.GetShownDate(), 20051211);
    EXPECT_EQ(pkt::I32(table.GetSavedRequest().data(), kRequestDateAt), 20051211);
    // Month ends are crossed by the calendar.
    table.SetShownDate(20050301);
    EXPECT_TRUE(table.OnPageCommand(kPreviousDay));
    EXPECT_EQ(table.GetShownDate(), 20050228);
    EXPECT_FALSE(table.OnPageCommand(26236));
}

TEST_F(GridHisBuySellOrderTest, TheDateDialogSetsTheDayUnlessCancelled)
{
    RegisterHisBuySellDateOpener();
    plat::setModalHook([](const plat::ModalRequest&) { return plat::IDCANCEL; });
    EXPECT_FALSE(table.OnPageCommand(kChooseDate));
    EXPECT_EQ(table.GetShownDate(), kToday);
    // OK takes the day the dialog opened with back to the page, which asks for it.
    table.SetShownDate(20051212);
    plat::setModalHook([](const plat::ModalRequest& r) {
        if (auto* dialog = dynamic_cast<plat::Dialog*>(plat::Window::fromId(r.window)))
            dialog->send(plat::WM_COMMAND, plat::IDOK, 0);
        return plat::IDCANCEL;
    });
    EXPECT_TRUE(table.OnPageCommand(kChooseDate));
    EXPECT_EQ(table.GetShownDate(), 20051212);
    EXPECT_EQ(pkt::I32(table.GetSavedRequest().data(), kRequestDateAt), 20051212);
    // The day picked in the dialog, not the one it opened with, is the page's next day.
    plat::setModalHook([](const plat::ModalRequest& r) {
        if (auto* dialog = dynamic_cast<plat::Dialog*>(plat::Window::fromId(r.window))) {
            if (auto* date = dialog->itemAs<plat::DateTimeCtrl>(kDlgHisSetDateControl)) {
                plat::DateTime picked;
                picked.year = 2005;
                picked.month = 12;
                picked.day = 9;
                date->setTime(picked);
            }
            dialog->send(plat::WM_COMMAND, plat::IDOK, 0);
        }
        return plat::IDCANCEL;
    });
    EXPECT_TRUE(table.OnPageCommand(kChooseDate));
    EXPECT_EQ(table.GetShownDate(), 20051209);
    EXPECT_EQ(pkt::I32(table.GetSavedRequest().data(), kRequestDateAt), 20051209);
    plat::setModalHook({});
}

TEST_F(GridHisBuySellOrderTest, TitlesNameThePastDayOrToday)
{
    EXPECT_EQ(table.GetDayTitle(), "今日买卖盘明细");
    table.SetShownDate(20240305);
    EXPECT_EQ(table.GetDayTitle(), "2024年3月5日买卖盘明细");
}

TEST_F(GridHisBuySellOrderTest, TheAnswerTakesWholeItemsAndItsDate)
{
    Event answer = Answer(3, 20051214);
    table.OnAnswerPacket(answer.get());
    EXPECT_EQ(table.GetItems().size(), 3u);
    EXPECT_EQ(table.GetShownDate(), 20051214);
    // A count beyond the bytes received reads only the whole items.
    Event cut = Answer(3, 0, 5);
    table.OnAnswerPacket(cut.get());
    EXPECT_EQ(table.GetItems().size(), 2u);
    EXPECT_EQ(table.GetShownDate(), 20051214);
    // An empty answer leaves the list as it was.
    Event empty = Answer(0, 0);
    table.OnAnswerPacket(empty.get());
    EXPECT_EQ(table.GetItems().size(), 2u);
}

TEST_F(GridHisBuySellOrderTest, TheStandInsWholeDayOfAPastDayFillsTheGrid)
{
    ASSERT_TRUE(table.OnPageCommand(kPreviousDay));
    const std::vector<std::uint8_t> request = table.GetSavedRequest();
    ASSERT_EQ(pkt::I32(request.data(), kRequestDateAt), kToday - 1);
    std::vector<std::uint8_t> answer = quoteserver::OrderBookAnswer(request, 1);
    ASSERT_GT(answer.size(), kAnswerItemsAt);
    EXPECT_EQ(pkt::I32(answer.data(), kAnswerDateAt), kToday - 1);
    // Four trades a minute over the seeded 240 minutes, all of them for a past day.
    const std::int32_t count = pkt::I32(answer.data(), kAnswerCountAt);
    EXPECT_EQ(count, 960);
    EXPECT_EQ(answer.size(), kAnswerItemsAt + std::size_t(count) * kItemSize);
    table.SetShownDate(kToday);
    Event e(std::move(answer));
    table.OnAnswerPacket(e.get());
    EXPECT_EQ(table.GetItems().size(), 960u);
    EXPECT_EQ(table.GetShownDate(), kToday - 1);
    EXPECT_GT(table.GetRowCount(), 0);
}

TEST_F(GridHisBuySellOrderTest, PushesExtendOnlyTodayAndSkipAnIdenticalSnapshot)
{
    Push(1000, 500);
    Push(1001, 600);
    Push(1001, 600);
    EXPECT_EQ(table.GetItems().size(), 2u);
    // No current volume: nothing.
    Push(1002, 700, 0);
    EXPECT_EQ(table.GetItems().size(), 2u);
    table.SetShownDate(20051214);
    Push(1003, 800);
    EXPECT_EQ(table.GetItems().size(), 2u);
}

TEST_F(GridHisBuySellOrderTest, TheTradeCellShowsTheVolumeSinceTheItemBefore)
{
    CKtChildFrame* frame = GetCurrentChildFrame();
    ASSERT_NE(frame, nullptr);
    const int first = table.GetFixedRowCount();
    // In time order the second row shows 200 - 100 shares; after a sort that puts the larger
    // volume first, the row shows its own cumulative volume.
    const struct {
        std::vector<std::uint32_t> volumes;
        const char* trade;
    } cases[] = {{{100, 200}, "?1\r\n+买"}, {{300, 200}, "?2\r\n+买"}};
    for (const auto& c : cases) {
        Event answer = Answer(2, 0, 0, c.volumes);
        table.OnAnswerPacket(answer.get());
        table.SetRowCount(first + 2);
        ASSERT_TRUE(table.FillDetailRow(first + 1, first + 1, 100, 2, 1000));
        const std::string cell = Cell(first + 1, kTradeColumn);
        EXPECT_NE(cell.find(c.trade), std::string::npos) << cell;
    }
    // The first item's last price is its bid: a sale.
    ASSERT_TRUE(table.FillDetailRow(first, first, 100, 2, 1000));
    EXPECT_NE(Cell(first, kTradeColumn).find("-卖"), std::string::npos);
    EXPECT_FALSE(table.FillDetailRow(first, first + 5, 100, 2, 1000));
}

TEST_F(GridHisBuySellOrderTest, OnlyStockAndHongKongMarketsAskTheStockSnapshots)
{
    EXPECT_EQ(pkt::U16(Request().data(), 0), kStockRequest);
    CGridHisBuySellOrder none;
    std::uint16_t length = 5;
    EXPECT_EQ(none.BuildRequest(&length, 1, 0), nullptr);
    EXPECT_EQ(length, 0);
}

// Futures (and foreign indices) ask the futures snapshots of the day; their answer fills the
// grid with one level a side; a Hong Kong snapshot answer for the stock changes nothing.
TEST_F(GridHisBuySellOrderTest, AFuturesDayFillsTheGridFromItsOwnSnapshots)
{
    // The stand-in's copper contract: it lists the months after the market's date.
    std::string copper;
    for (const std::vector<std::uint8_t>& image : quoteserver::ListedExchangeCodes(0x4201))
        if (pkt::U16(image.data(), 0) == 0x4201 && copper.empty()) copper.assign(image.begin() + 2, image.begin() + 8);
    ASSERT_FALSE(copper.empty());
    ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海期货", 0x4200, kToday, 1, {{"铜", 0x4201, 1, 0}},
                                                    {{"沪铜" + copper.substr(2), 0x4201, copper, 70000, 0}})),
              nullptr);
    CGridHisBuySellOrder futures;
    Prepare(futures, Record(104, 0x4201, copper.c_str()), 1105);
    ASSERT_TRUE(futures.OnPageCommand(kPreviousDay));
    const std::vector<std::uint8_t> request = futures.GetSavedRequest();
    ASSERT_EQ(request.size(), kRequestSize);
    EXPECT_EQ(pkt::U16(request.data(), 0), kFuturesRequest);
    EXPECT_EQ(pkt::I32(request.data(), kRequestDateAt), kToday - 1);

    std::vector<std::uint8_t> answer = quoteserver::OrderBookAnswer(request, 1);
    ASSERT_GT(answer.size(), kAnswerItemsAt);
    const int count = pkt::I16(answer.data(), kAnswerCountAt);
    ASSERT_GT(count, 1);
    ASSERT_EQ(answer.size(), kAnswerItemsAt + std::size_t(count) * kFuturesItemSize) << "a whole day";
    const std::uint8_t* last = answer.data() + kAnswerItemsAt + std::size_t(count - 1) * kFuturesItemSize;
    Event e(answer);
    futures.SetShownDate(kToday);
    futures.OnAnswerPacket(e.get());
    ASSERT_EQ(futures.GetItems().size(), std::size_t(count));
    EXPECT_EQ(futures.GetShownDate(), kToday - 1);
    const CGridHisBuySellOrder::Item& item = *futures.GetItems().back();
    EXPECT_EQ(pkt::I16(item.data(), kItemMinuteAt), pkt::I16(last, kFuturesMinuteAt));
    EXPECT_EQ(pkt::Get<std::uint32_t>(item.data(), kItemVolumeAt), pkt::Get<std::uint32_t>(last, kFuturesVolumeAt));
    EXPECT_EQ(pkt::I32(item.data(), kItemLastAt), pkt::I32(last, kFuturesLastAt));
    EXPECT_EQ(pkt::U16(item.data(), kItemLotAt), 1) << "volumes in contracts";
    EXPECT_EQ(pkt::I32(item.data(), kItemReferenceAt), 70000);
    EXPECT_EQ(pkt::I32(item.data(), kItemBidsAt), pkt::I32(last, kFuturesBidAt));
    EXPECT_EQ(pkt::I32(item.data(), kItemAsksAt), pkt::I32(last, kFuturesAskAt));
    EXPECT_EQ(pkt::I32(item.data(), kItemBidsAt + 8), 0) << "one level a side";
    EXPECT_GT(futures.GetRowCount(), futures.GetFixedRowCount());

    // The order-book panel's Hong Kong form is not this grid's day.
    std::vector<std::uint8_t> other = answer;
    pkt::Put<std::uint16_t>(other.data(), 0, 0x0607);
    Event hongKong(other);
    futures.OnAnswerPacket(hongKong.get());
    EXPECT_EQ(futures.GetItems().size(), std::size_t(count));
    futures.destroy();
}

// Counts the body-cell paints.
class CountingOrders : public CGridHisBuySellOrder {
public:
    int bodyCells = 0;
    bool DrawCell(plat::Dc* dc, int row, int col, plat::Rect rect, float scaleMax, float scaleMin, bool erase,
                  int mode, qzTableColume* column, std::int32_t* format, const plat::Font* font,
                  const plat::Font* linkFont, const GridFrameColours* frame) override
    {
        ++bodyCells;
        return true;
    }
};

TEST_F(GridHisBuySellOrderTest, TheTradeColumnsBodyCellsArePaintedAsBodyCells)
{
    CountingOrders grid;
    const RequestInfo record = Record(104, 0x1101, "600000");
    grid.SetRequestInfo(&record);
    grid.Create(plat::Rect{0, 0, 600, 400}, &host, 1105);
    GridTableInfo info;
    info.rows = 2;
    grid.SetupTable(&info);
    plat::Bitmap bitmap = plat::Bitmap::create(100, 100);
    plat::Dc dc;
    dc.selectBitmap(bitmap);
    const int column = grid.GetColumnIndexById(kTradeColumn);
    ASSERT_GE(column, 0);
    grid.DrawFixedCell(&dc, 0, column, plat::Rect{0, 0, 60, 20});
    EXPECT_EQ(grid.bodyCells, 0);
    grid.DrawFixedCell(&dc, grid.GetFixedRowCount(), column, plat::Rect{0, 20, 60, 90});
    EXPECT_EQ(grid.bodyCells, 1);
    grid.destroy();
}

} // namespace
