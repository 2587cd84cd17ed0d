// The coin spending detail: the pushed record read with bounds, the single window titled by
// the account, rows appended by every record, and a fresh window after it was closed.
#include "dialogs/tools/JibBiDetail.h"

#include "tests/dialogs/blocks/BlockTestSupport.h"
#include "platform/base/BinaryRecord.h"
#include "platform/ui/Messages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace coin_detail_test {

using Bytes = std::vector<std::uint8_t>;

CoinSpendItem Item(int coins, const std::string& name, int date, int time)
{
    CoinSpendItem item;
    item.coins = coins;
    item.validDays = coins / 2;
    item.name = name;
    item.description = name + "说明";
    item.date = date;
    item.time = time;
    item.ip = "10.0.0.1";
    item.mac = "00-AA";
    return item;
}

// The record: type, kind, account and the announced count, then the items' images.
Bytes Record(int kind, const std::string& account, int count, const std::vector<CoinSpendItem>& items)
{
    plat::RecordWriter out;
    out.u16(kCoinSpendPacketType);
    out.fill(2);
    out.i32(kind);
    out.fill(8);
    out.gbkText(account, 131);
    out.u8(0);
    out.i32(count);
    Bytes b = out.take();
    for (const CoinSpendItem& item : items) {
        const Bytes image = WriteCoinSpendItem(item);
        b.insert(b.end(), image.begin(), image.end());
    }
    return b;
}

class CoinDetailTest : public frametest::FrameTest {
protected:
    void TearDown() override
    {
        if (CJibBiDetail* open = FindCoinSpendDetail()) open->destroy();
        FrameTest::TearDown();
    }
    static std::vector<std::string> Row(CJibBiDetail& w, int row)
    {
        std::vector<std::string> cells;
        for (int c = 0; c < 9; ++c) cells.push_back(w.List().getItemText(row, c));
        return cells;
    }
};

TEST(CoinSpendRecord, WholeItemsOnlyWithinTheBytesAndTheCount)
{
    const std::vector<CoinSpendItem> two{Item(50, "深度行情", 20261201, 93015), Item(20, "资金流向", 20261215, 140502)};
    EXPECT_EQ(WriteCoinSpendItem(two[0]).size(), kCoinSpendItemSize);
    Bytes full = Record(3, "demo", 2, two);
    EXPECT_EQ(full.size(), kCoinSpendHeadSize + 2 * kCoinSpendItemSize);

    struct Case {
        const char* what;
        Bytes bytes;
        bool ok;
        std::size_t items;
    };
    Bytes half = full;
    half.resize(half.size() - kCoinSpendItemSize / 2);
    Bytes otherType = full;
    otherType[0] = 0x0D;
    const Case cases[] = {
        {"two whole items", full, true, 2},
        {"a count past the packet", Record(3, "demo", 1000, two), true, 2},
        {"half a second item", half, true, 1},
        {"fewer announced than sent", Record(3, "demo", 1, two), true, 1},
        {"a negative count", Record(3, "demo", -4, two), true, 0},
        {"the head only", Record(3, "demo", 0, {}), true, 0},
        {"shorter than the head", Bytes(full.begin(), full.begin() + 151), false, 0},
        {"another packet type", otherType, false, 0},
    };
    for (const Case& c : cases) {
        CoinSpendInfo info;
        EXPECT_EQ(ReadCoinSpendInfo(c.bytes.data(), c.bytes.size(), info), c.ok) << c.what;
        EXPECT_EQ(info.items.size(), c.items) << c.what;
    }

    CoinSpendInfo info;
    ASSERT_TRUE(ReadCoinSpendInfo(full.data(), full.size(), info));
    EXPECT_EQ(info.kind, 3);
    EXPECT_EQ(info.account, "demo");
    EXPECT_EQ(info.items[1].name, "资金流向");
    EXPECT_EQ(info.items[1].description, "资金流向说明");
    EXPECT_EQ(info.items[1].time, 140502);
    EXPECT_EQ(info.items[1].mac, "00-AA");

    // A text that fills its field is read within the field, not into the next one.
    Bytes unterminated = full;
    std::memset(unterminated.data() + 16, 'a', 132);
    std::memset(unterminated.data() + kCoinSpendHeadSize + 8, 'n', 64);
    ASSERT_TRUE(ReadCoinSpendInfo(unterminated.data(), unterminated.size(), info));
    EXPECT_EQ(info.account, std::string(132, 'a'));
    EXPECT_EQ(info.count, 2);
    EXPECT_EQ(info.items[0].name, std::string(64, 'n'));
    EXPECT_EQ(info.items[0].description, "深度行情说明");
}

TEST_F(CoinDetailTest, TheSingleWindowListsEveryRecordAndStartsAfreshOnceClosed)
{
    // Another kind opens nothing.
    const Bytes other = Record(2, "demo", 1, {Item(1, "x", 1, 2)});
    EXPECT_FALSE(ShowCoinSpendRecord(&main, other.data(), other.size()));
    EXPECT_EQ(FindCoinSpendDetail(), nullptr);

    const Bytes first = Record(3, "demo", 2, {Item(50, "深度行情", 20261201, 93015), Item(20, "资金流向", 20261215, 5)});
    ASSERT_TRUE(ShowCoinSpendRecord(&main, first.data(), first.size()));
    CJibBiDetail* w = FindCoinSpendDetail();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->text(), "账号 \"demo\" 金币消费明细");
    ASSERT_EQ(w->List().getItemCount(), 2);
    // The list's own column 0 stays empty; dates and times are the stored numbers.
    EXPECT_EQ(Row(*w, 0), (std::vector<std::string>{"", "深度行情", "50", "25", "深度行情说明", "20261201", "93015",
                                                     "10.0.0.1", "00-AA"}));
    EXPECT_EQ(w->List().getItemText(1, 6), "5");
    EXPECT_EQ(w->List().GetColumnCount(), 9);
    EXPECT_EQ(w->List().getItemData(0), 0u);
    // Centred on the main frame.
    const plat::Rect m = main.windowRect(), r = w->windowRect();
    EXPECT_LE(std::abs((r.left + r.right) - (m.left + m.right)), 2);
    EXPECT_LE(std::abs((r.top + r.bottom) - (m.top + m.bottom)), 2);

    // A second record adds below and names its account; an empty one only retitles.
    const Bytes second = Record(3, "second", 1, {Item(7, "第三项", 20261216, 101010)});
    ASSERT_TRUE(ShowCoinSpendRecord(&main, second.data(), second.size()));
    EXPECT_EQ(FindCoinSpendDetail(), w);
    EXPECT_EQ(w->text(), "账号 \"second\" 金币消费明细");
    ASSERT_EQ(w->List().getItemCount(), 3);
    EXPECT_EQ(w->List().getItemText(2, 1), "第三项");
    const Bytes empty = Record(3, "third", 0, {});
    ASSERT_TRUE(ShowCoinSpendRecord(&main, empty.data(), empty.size()));
    EXPECT_EQ(w->text(), "账号 \"third\" 金币消费明细");
    EXPECT_EQ(w->List().getItemCount(), 3);

    // Esc closes and frees it; the next record opens an empty one.
    w->send(plat::WM_COMMAND, plat::IDCANCEL, 0);
    plat::App::processEvents(0);
    EXPECT_EQ(FindCoinSpendDetail(), nullptr);
    ASSERT_TRUE(ShowCoinSpendRecord(&main, empty.data(), empty.size()));
    ASSERT_NE(FindCoinSpendDetail(), nullptr);
    EXPECT_EQ(FindCoinSpendDetail()->List().getItemCount(), 0);
}

} // namespace coin_detail_test
