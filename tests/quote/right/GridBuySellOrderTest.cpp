// The order-book panel: its host, the snapshot request, answers, pushes and the cell painter.
#include "host/CommandIds.h"
#include "quote/right/GridBuySellOrder.h"

#include "tests/frame/GridChildFrameFixture.h"

#include "chart/objects/KtRequest.h"
#include "common/TextUtils.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/MarketTypes.h"
#include "controls/grid/GridItemInfo.h"
#include "platform/paint/Dc.h"
#include "host/TopWindows.h"
#include "quote/right/DefBuySellOrder.h"
#include "quote/right/MultiLineCell.h"
#include "tools/quoteserver/OrderBookAnswers.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <cstring>

namespace {

using gridtabletest::ChildFrameFixture;

void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}
std::uint16_t Get16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

struct Item {
    std::uint32_t cumulative;
    std::int32_t last;
    std::int32_t bid1;
};

class OrderBook : public ChildFrameFixture {
protected:
    void SetUp() override
    {
        ChildFrameFixture::SetUp();
        ASSERT_TRUE(panel.Create(&host, kRightTabOrderBook));
        panel.moveWindow(plat::Rect{0, 0, 300, 400});
        order = panel.GetOrderGrid();
        ASSERT_NE(order, nullptr);
    }
    void TearDown() override
    {
        panel.destroy();
        ChildFrameFixture::TearDown();
    }
    // The host's request for the stock, through "OST_PARENT_MSG".
    std::vector<std::uint8_t> Request(StockUserInfo* stock, std::int32_t panelId = 40031)
    {
        std::int32_t index = 7;
        std::int16_t length = -1;
        PanelRequestRecord record;
        record.panelId = panelId;
        record.index = &index;
        record.lengthOut = &length;
        record.stock = stock;
        std::unique_ptr<std::uint8_t[]> packet(reinterpret_cast<std::uint8_t*>(
            panel.send(RightPanelParentMessage(), kRightTabOrderBook, reinterpret_cast<plat::LParam>(&record))));
        if (!packet) {
            if (panelId == 40031) { EXPECT_EQ(length, 0); }
            return {};
        }
        return std::vector<std::uint8_t>(packet.get(), packet.get() + length);
    }
    void Deliver(const std::vector<std::uint8_t>& bytes)
    {
        CommEventRecord event;
        event.word4 = 4;
        event.data = bytes.data();
        event.received = std::int32_t(bytes.size());
        order->OnAnswerPacket(&event);
    }
    std::vector<std::uint8_t> StockAnswer(const std::vector<std::uint8_t>& request, const std::vector<Item>& items)
    {
        std::vector<std::uint8_t> b(28 + items.size() * 96, 0);
        Put16(b, 0, kRequestStockOrderBook);
        b[2] = NextRequestSerial(0);
        std::memcpy(b.data() + 4, request.data() + 4, 4);
        Put32(b, 24, std::uint32_t(items.size()));
        for (std::size_t i = 0; i < items.size(); ++i) {
            const std::size_t at = 28 + i * 96;
            Put16(b, at, std::uint16_t(i + 1));
            Put16(b, at + 2, 100);
            Put32(b, at + 4, items[i].cumulative);
            Put32(b, at + 8, std::uint32_t(items[i].last));
            Put32(b, at + 16, std::uint32_t(items[i].bid1));
            Put32(b, at + 56, std::uint32_t(items[i].bid1 + 10));
        }
        return b;
    }
    std::vector<std::uint8_t> Push(StockUserInfo* stock, int minute, std::uint32_t current, std::int32_t last,
                                   std::int32_t bid1)
    {
        std::vector<std::uint8_t> b(20 + 32 + 112, 0);
        Put16(b, 0, kReplyQuotePush);
        Put32(b, 16, 1);
        stock->key.toBytes(b.data() + 20);
        Put16(b, 28, std::uint16_t(minute));
        Put32(b, 32, current);
        Put32(b, 52 + 12, std::uint32_t(last));
        Put32(b, 52 + 24, std::uint32_t(bid1));
        return b;
    }

    CDefBuySellOrder panel;
    CGridBuySellOrder* order = nullptr;
};

TEST_F(OrderBook, AStockRequestIsTheThirtySixByteSnapshotRequest)
{
    StockUserInfo* share = Share(0);
    panel.SetStock(share);
    const std::vector<std::uint8_t> request = Request(share);
    ASSERT_EQ(request.size(), 36u);
    EXPECT_EQ(Get16(request.data()), 0x0602);
    EXPECT_EQ(request[2], 7);
    EXPECT_EQ(Get16(request.data() + 16), 2);
    EXPECT_EQ(CodeInfo::fromBytes(request.data() + 8), share->key);
    EXPECT_EQ(CodeInfo::fromBytes(request.data() + 20), share->key);
    plat::Rect rect;
    order->GetGridRect(&rect);
    EXPECT_EQ(Get16(request.data() + 30), std::max(5, rect.height() / 86 + 1));
    EXPECT_TRUE(order->IsOwnPacket(request.data(), request.size()));
    // The child frame's events reach the grid.
    const std::vector<plat::Window*> tops = GetTopWindows();
    EXPECT_NE(std::find(tops.begin(), tops.end(), static_cast<plat::Window*>(order)), tops.end());
    // Another panel id in the record asks for nothing.
    EXPECT_TRUE(Request(share, 40030).empty());
}

TEST_F(OrderBook, TheRequestTypeFollowsTheMarketCategory)
{
    const struct {
        std::uint16_t market;
        int type;
    } cases[] = {{0x2101, 0x0607}, {0x4101, 0x0608}, {0x5101, 0x0608}, {0x8101, 0}};
    for (const auto& c : cases) {
        StockUserInfo stock;
        stock.key = CodeInfo(c.market, "XYZ1");
        const std::vector<std::uint8_t> request = Request(&stock);
        if (c.type == 0) {
            EXPECT_TRUE(request.empty()) << std::hex << c.market;
        } else {
            ASSERT_EQ(request.size(), 36u) << std::hex << c.market;
            EXPECT_EQ(Get16(request.data()), c.type) << std::hex << c.market;
        }
    }
}

TEST_F(OrderBook, AnAnswerGivesOneRowPerSnapshotWithTheTradeVolumes)
{
    StockUserInfo* share = Share(1);
    panel.SetStock(share);
    const std::vector<std::uint8_t> request = Request(share);
    Deliver(StockAnswer(request, {{10000, 1005, 1000}, {15000, 1000, 1000}, {30000, 1010, 1000}}));
    ASSERT_EQ(order->GetRowCount(), 3);
    const int lot = GetHandUnitOfCode(&share->key, 100);
    const std::uint32_t volumes[] = {10000, 5000, 15000};
    for (int row = 0; row < 3; ++row) {
        std::vector<std::string> lines;
        SplitStringToArray(order->GetItemText(row, 0), "\r\n", lines);
        ASSERT_EQ(lines.size(), 4u) << row;
        EXPECT_EQ(lines[2], "?" + std::to_string(volumes[row] / std::uint32_t(lot))) << row;
        EXPECT_EQ(lines[3], row == 1 ? "-卖" : "+买") << row;
    }
    // The same stock again while rows exist: no request, the rows stay.
    EXPECT_TRUE(Request(share).empty());
    EXPECT_EQ(order->GetRowCount(), 3);
    // An answer that claims more items than it carries is cut to the whole ones.
    std::vector<std::uint8_t> cut = StockAnswer(request, {{100, 1000, 1000}, {200, 1000, 1000}});
    Put32(cut, 24, 50);
    Deliver(cut);
    EXPECT_EQ(order->GetRowCount(), 2);
}

TEST_F(OrderBook, PushesAddARowUnlessItRepeatsTheLastOrHasNoTrade)
{
    StockUserInfo* share = Share(2);
    panel.SetStock(share);
    const std::vector<std::uint8_t> request = Request(share);
    Deliver(StockAnswer(request, {{10000, 1005, 1000}}));
    ASSERT_EQ(order->GetRowCount(), 1);
    Deliver(Push(share, 3, 500, 1008, 1000));
    EXPECT_EQ(order->GetRowCount(), 2);
    Deliver(Push(share, 3, 500, 1008, 1000));
    EXPECT_EQ(order->GetRowCount(), 2);
    Deliver(Push(share, 4, 0, 1009, 1000));
    EXPECT_EQ(order->GetRowCount(), 2);
    // Another instrument's push is not this panel's.
    Deliver(Push(Share(3), 5, 700, 1009, 1000));
    EXPECT_EQ(order->GetRowCount(), 2);
}

// Level n's price (the numbers of a level cell's first and third lines).
double LinePrice(const std::string& cell, int line)
{
    std::vector<std::string> lines;
    SplitStringToArray(cell, "\r\n", lines);
    return std::size_t(line) < lines.size() ? std::atof(lines[std::size_t(line)].c_str() + 1) : -1.0;
}

TEST_F(OrderBook, HongKongLevelsStepFromTheBestPricesByTheTick)
{
    instrtest::WireType type{"主板", 0x2101, 1, 0};
    type.unit = 1000;
    type.decimals = 3;
    ASSERT_NE(instrtest::Load(instrtest::WireMarket("香港", 0x2100, 20051215, 1, {type},
                                                    {{"腾讯", 0x2101, "00700", 20000, 0}})),
              nullptr);
    StockUserInfo* hk = Stock("00700", 0x2101);
    ASSERT_NE(hk, nullptr);
    ASSERT_EQ(GetPriceUnit(&hk->key), 1000);
    panel.SetStock(hk);
    const std::vector<std::uint8_t> request = Request(hk);
    ASSERT_EQ(Get16(request.data()), 0x0607);
    std::vector<std::uint8_t> b(28 + 84, 0);
    Put16(b, 0, kRequestHKOrderBook);
    b[2] = NextRequestSerial(0);
    std::memcpy(b.data() + 4, request.data() + 4, 4);
    Put16(b, 24, 1);
    Put32(b, 28 + 4, 500);
    Put32(b, 28 + 8, 20000);
    Put32(b, 28 + 16, 19950);
    Put32(b, 28 + 20, 20000);
    Deliver(b);
    ASSERT_EQ(order->GetRowCount(), 1);
    for (int n = 0; n < 5; ++n) {
        const std::string cell = order->GetItemText(0, n + 1);
        EXPECT_NEAR(LinePrice(cell, 0), 20.0 + 0.05 * n, 1e-9) << n;
        EXPECT_NEAR(LinePrice(cell, 2), 19.95 - 0.05 * n, 1e-9) << n;
    }
}

// The stand-in's snapshots, asked with the panel's own request, fill the panel.
TEST_F(OrderBook, TheStandInsSnapshotsFillThePanel)
{
    StockUserInfo* share = Share(0);
    panel.SetStock(share);
    const std::vector<std::uint8_t> request = Request(share);
    std::vector<std::uint8_t> answer = quoteserver::OrderBookAnswer(request, 5);
    ASSERT_GT(answer.size(), 28u);
    answer[2] = NextRequestSerial(0);
    Deliver(answer);
    const int wanted = Get16(request.data() + 30);
    EXPECT_EQ(order->GetRowCount(), std::min<int>(wanted, int(Get16(answer.data() + 24))));
    EXPECT_GT(order->GetRowCount(), 0);
    EXPECT_EQ(quoteserver::OrderBookAnswer(std::vector<std::uint8_t>(request.begin(), request.begin() + 20), 5).size(), 0u);
}

TEST_F(OrderBook, TheHostKeepsItsStockAndATwoPixelStripAboveTheGrid)
{
    StockUserInfo* share = Share(0);
    panel.SetStock(share);
    CKtGridCtrl* grid = panel.GetGrid();
    panel.SetStock(share);
    EXPECT_EQ(panel.GetGrid(), grid);
    panel.moveWindow(plat::Rect{0, 0, 200, 300});
    const plat::Rect at = grid->rectInParent();
    EXPECT_EQ(at.top, 2);
    EXPECT_EQ(at.bottom, 300);
    EXPECT_EQ(at.right, 200);
}

// A parent that records the keys it gets.
class KeyParent : public plat::Window {
public:
    std::vector<std::uint32_t> keys;

protected:
    void onKeyDown(std::uint32_t vk, std::uint32_t, std::uint32_t) override { keys.push_back(vk); }
};

TEST_F(OrderBook, PadPlusReachesTheViewAndArrowsStayWithTheGrid)
{
    KeyParent view;
    ASSERT_TRUE(view.createChild(host, plat::Rect{0, 0, 300, 300}, 5, plat::WS_CHILD | plat::WS_VISIBLE));
    CDefBuySellOrder inner;
    ASSERT_TRUE(inner.Create(&view, kRightTabOrderBook));
    auto* grid = dynamic_cast<CGridBuySellOrder*>(inner.GetGrid());
    ASSERT_NE(grid, nullptr);
    grid->send(plat::WM_KEYDOWN, plat::VK_ADD, 0);
    EXPECT_EQ(view.keys, (std::vector<std::uint32_t>{plat::VK_ADD}));
    plat::Msg arrow;
    arrow.message = plat::WM_KEYDOWN;
    arrow.wParam = plat::VK_UP;
    EXPECT_EQ(inner.OnParentMsg(reinterpret_cast<plat::WParam>(static_cast<plat::Window*>(grid)),
                                reinterpret_cast<plat::LParam>(&arrow)),
              0);
    // A key record of another window is not the host's business.
    arrow.wParam = 'A';
    EXPECT_EQ(inner.OnParentMsg(reinterpret_cast<plat::WParam>(&view), reinterpret_cast<plat::LParam>(&arrow)), 0);
    inner.destroy();
    view.destroy();
}

// The pixels of one colour in the band of line i of a cell painted from the top.
int LineInk(const QImage& img, int line, int height, plat::Color colour)
{
    return gridtest::CountColour(img, {0, 2 + line * height, img.width(), 2 + (line + 1) * height}, colour);
}

TEST_F(OrderBook, ACellPaintsEachLineInItsMarkersColourWithoutTheMarker)
{
    order->SetItemText(0, 0, "", 0);
    qzTableColume* column = order->GetColumn(0);
    ASSERT_NE(column, nullptr);
    EXPECT_NE(column->GetStyle() & 0x100, 0);
    QImage img(120, 90, QImage::Format_RGB32);
    img.fill(Qt::black);
    int height = 0;
    {
        plat::Dc dc(img);
        GridDrawRequest request;
        request.dc = &dc;
        request.rect = plat::Rect{0, 0, 120, 90};
        request.column = column;
        GridItemInfo item;
        item.text = "09:31\r\n+12.34\r\n?150\r\n-卖";
        DrawMultiLineCell(*order, request, item, &height);
    }
    const int line = (height - 4) / 4;
    ASSERT_GT(line, 0);
    EXPECT_GT(LineInk(img, 0, line, plat::rgb(255, 255, 255)), 0);
    EXPECT_GT(LineInk(img, 1, line, plat::rgb(255, 60, 60)), 0);
    EXPECT_GT(LineInk(img, 2, line, plat::rgb(196, 196, 0)), 0);
    EXPECT_GT(LineInk(img, 3, line, plat::rgb(0, 230, 0)), 0);
    // The markers are stripped: nothing of the up colour outside its own line.
    EXPECT_EQ(LineInk(img, 0, line, plat::rgb(255, 60, 60)), 0);
}

TEST_F(OrderBook, SixLinesMakeTheRowSixLinesTallOnceAndTheNextRowsTakeIt)
{
    StockUserInfo* share = Share(0);
    panel.SetStock(share);
    Deliver(StockAnswer(Request(share), {{100, 1000, 999}}));
    ASSERT_EQ(order->GetRowCount(), 1);
    QImage img(120, 200, QImage::Format_RGB32);
    plat::Dc dc(img);
    GridDrawRequest request;
    request.dc = &dc;
    request.rect = plat::Rect{0, 0, 120, 200};
    request.column = order->GetColumn(0);
    GridItemInfo item;
    item.text = "a\r\nb\r\nc\r\nd\r\ne\r\nf";
    order->DrawCellText(request, item);
    const int height = order->sizes.GetRowHeight(0);
    int needed = 0;
    DrawMultiLineCell(*order, request, item, &needed);
    EXPECT_EQ(height, needed);
    EXPECT_EQ((height - 4) % 6, 0);
    EXPECT_EQ(order->GetDefRowHeight(0), height);
    order->DrawCellText(request, item);
    EXPECT_EQ(order->sizes.GetRowHeight(0), height);
}

// A row fits its tallest cell whatever the order its cells are drawn in: a cell of three lines
// drawn after one of four cut the fourth line off.
TEST_F(OrderBook, ARowFitsItsTallestCellWhicheverIsDrawnLast)
{
    StockUserInfo* share = Share(0);
    panel.SetStock(share);
    Deliver(StockAnswer(Request(share), {{100, 1000, 999}}));
    ASSERT_EQ(order->GetRowCount(), 1);
    ASSERT_GE(order->GetColumnCount(), 2);
    QImage img(120, 200, QImage::Format_RGB32);
    plat::Dc dc(img);
    const std::string four = "a\r\nb\r\nc\r\nd", three = "a\r\nb\r\nc";
    order->SetItemText(0, 0, four);
    order->SetItemText(0, 1, three);
    GridDrawRequest request;
    request.dc = &dc;
    request.rect = plat::Rect{0, 0, 120, 200};
    request.column = order->GetColumn(0);
    request.row = 0;
    GridItemInfo item;
    int fourHigh = 0;
    item.text = four;
    DrawMultiLineCell(*order, request, item, &fourHigh);
    for (int col : {0, 1}) {
        request.col = col;
        item.text = col == 0 ? four : three;
        order->DrawCellText(request, item);
    }
    EXPECT_EQ(order->sizes.GetRowHeight(0), fourHigh);
}

TEST(MultiLineCell, LinesTakeTheirMarkerColoursAndTheRowGrowsOnce)
{
    EXPECT_EQ(MultiLineColour('+'), plat::rgb(255, 60, 60));
    EXPECT_EQ(MultiLineColour('-'), plat::rgb(0, 230, 0));
    EXPECT_EQ(MultiLineColour('?'), plat::rgb(196, 196, 0));
    EXPECT_EQ(MultiLineColour('0'), plat::rgb(255, 255, 255));
    EXPECT_TRUE(StripsLineMarkers(0x100));
    EXPECT_TRUE(StripsLineMarkers(0x200));
    EXPECT_TRUE(StripsLineMarkers(0x400));
    EXPECT_FALSE(StripsLineMarkers(0xC00));
    EXPECT_FALSE(StripsLineMarkers(0));
}

} // namespace
