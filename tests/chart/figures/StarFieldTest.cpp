// The star-field figure's ranges, mapping, hit search, tips and choice, and its request and
// answer bytes.
#include "chart/figures/DrawTStarField.h"

#include <cstring>

#include <gtest/gtest.h>

#include "chart/PainterTestSupport.h"
#include "chart/figures/StarFieldRequest.h"
#include "common/instruments/StockUserInfo.h"

namespace starfieldtest_local {

using namespace paintertest;

// The page side the figure reads: items, columns and the chosen star.
class FakeStarSource : public StarFieldSource {
public:
    StarFieldItem* GetItems(int* count) override
    {
        *count = int(items.size());
        return items.empty() ? nullptr : items.data();
    }
    void GetAxisColumns(int* x, int* y) const override
    {
        *x = xColumn;
        *y = yColumn;
    }
    void SelectStock(StockUserInfo* stock, StarFieldItem* item) override { chosen = item; }

    std::vector<StarFieldItem> items;
    int xColumn = kStarColumnFloatA;
    int yColumn = kStarColumnPrice;
    StarFieldItem* chosen = nullptr;
};

StarFieldItem Star(double x, double y, StockUserInfo* stock = nullptr)
{
    StarFieldItem item;
    item.x = formula::DoubleValue(x);
    item.y = formula::DoubleValue(y);
    item.stock = stock;
    return item;
}

// A figure whose star area is (8, 8, 208, 108): 200 by 100 pixels.
struct StarFigure {
    StarFigure() : figure(&source)
    {
        Settings();
        LayOut(figure, 0, {0, 0, 0, 0}, 216, 116);
    }
    FakeStarSource source;
    CDrawTStarField figure;
};

TEST(StarField, NoItemsGiveZeroExtremesAndACountOfNone)
{
    StarFigure f;
    f.figure.CalcValueRange(-1, -1);
    EXPECT_EQ(f.figure.GetMaxX(), 0.0);
    EXPECT_EQ(f.figure.GetMinX(), 0.0);
    EXPECT_EQ(f.figure.GetMaxY(), 0.0);
    EXPECT_EQ(f.figure.GetMinY(), 0.0);
    EXPECT_EQ(f.figure.CountText(), "星星数： 0 个");
    std::vector<StarFieldItem*> found;
    EXPECT_EQ(f.figure.FindItemsNear(&found, {0, 0}), 0);
    TipTextInfo tip;
    plat::Point pt{50, 50};
    EXPECT_TRUE(f.figure.FillTipText(&tip, &pt));
    EXPECT_TRUE(tip.text.empty());
    EXPECT_FALSE(f.figure.FillTipText(nullptr, &pt));
}

TEST(StarField, OneInstrumentSpansItsValueToOneMore)
{
    StarFigure f;
    f.source.items = {Star(5.0, 12.5)};
    f.figure.CalcValueRange(-1, -1);
    EXPECT_DOUBLE_EQ(f.figure.GetMinX(), 5.0);
    EXPECT_DOUBLE_EQ(f.figure.GetMaxX(), 6.0);
    EXPECT_DOUBLE_EQ(f.figure.GetMinY(), 12.5);
    EXPECT_DOUBLE_EQ(f.figure.GetMaxY(), 13.5);
    const plat::Point p = f.figure.ValueToPoint({5.0, 12.5});
    EXPECT_EQ(p.x, 8);
    EXPECT_EQ(p.y, 108);
}

TEST(StarField, RangeTracksExtremesAndTheirIndexes)
{
    StarFigure f;
    f.source.items = {Star(1, 3), Star(2, 9), Star(7, 1), Star(4, 5)};
    f.figure.CalcValueRange(-1, -1);
    EXPECT_DOUBLE_EQ(f.figure.GetMinX(), 1);
    EXPECT_DOUBLE_EQ(f.figure.GetMaxX(), 7);
    EXPECT_EQ(f.figure.GetMaxXIndex(), 2);
    EXPECT_EQ(f.figure.GetMinXIndex(), 0);
    EXPECT_DOUBLE_EQ(f.figure.GetMinY(), 1);
    EXPECT_DOUBLE_EQ(f.figure.GetMaxY(), 9);
}

TEST(StarField, RiseColumnClampsAndTheBorderStarIsInTheTip)
{
    StarFigure f;
    StockUserInfo stock;
    stock.key = CodeInfo(0x1101, "600000");
    stock.setName("浦发银行");
    f.source.xColumn = kStarColumnRise;
    f.source.items = {Star(-3.0, 10.0), Star(1.0, 20.0), Star(15.0, 15.0, &stock)};
    f.figure.CalcValueRange(-1, -1);
    EXPECT_DOUBLE_EQ(f.figure.GetMaxX(), kStarRiseLimit);
    // y 15 of 10..20 lies at 58; the border at 208.
    TipTextInfo tip;
    plat::Point pt{203, 58};
    ASSERT_TRUE(f.figure.FillTipText(&tip, &pt));
    EXPECT_NE(tip.text.find("代码:600000\r\n名称:浦发银行\r\n X    :15.00\r\n Y    :15.00\r\n"), std::string::npos)
        << tip.text;
    EXPECT_EQ(tip.yText, "15.00");
}

TEST(StarField, DoubleClickTakesTheEarlierOfTwoStarsOnOnePoint)
{
    StarFigure f;
    f.source.items = {Star(0, 0), Star(5, 5), Star(5, 5), Star(10, 10)};
    f.figure.CalcValueRange(-1, -1);
    const plat::Point p = f.figure.ValueToPoint({5, 5});
    EXPECT_TRUE(f.figure.OnLButtonDblClk(0, p.x, p.y, nullptr));
    EXPECT_EQ(f.source.chosen, &f.source.items[1]);
    f.source.chosen = nullptr;
    EXPECT_FALSE(f.figure.OnLButtonDblClk(0, 400, 400, nullptr));
    EXPECT_EQ(f.source.chosen, nullptr);
}

TEST(StarField, TinyPlotFindsNothing)
{
    FakeStarSource source;
    CDrawTStarField figure(&source);
    Settings();
    LayOut(figure, 0, {0, 0, 0, 0}, 16, 40);
    source.items = {Star(1, 1), Star(2, 2)};
    figure.CalcValueRange(-1, -1);
    std::vector<StarFieldItem*> found;
    EXPECT_EQ(figure.FindItemsNear(&found, {1, 1}), 0);
}

TEST(StarField, VolumeAndShareColumnsShowNoDecimals)
{
    StarFigure f;
    for (int column : {kStarColumnVolume, kStarColumnLastVolume, kStarColumnBidAskDiff, kStarColumnTotalShares})
        EXPECT_EQ(f.figure.AxisDecimals(column), 0) << column;
    EXPECT_EQ(f.figure.AxisDecimals(kStarColumnPrice), 2);
}

TEST(StarField, ImageIndexByStateAndSelection)
{
    const struct {
        std::uint8_t state;
        std::uint16_t flags;
        int image;
    } cases[] = {{0, 0, 91}, {1, 0, 92}, {2, 0, 93}, {0, 0x100, 94}, {1, 0x100, 95}, {2, 0x100, 96}, {7, 0, 91}};
    for (const auto& c : cases) {
        StarFieldItem item;
        item.state = c.state;
        item.flags = c.flags;
        EXPECT_EQ(item.GetImageIndex(), c.image) << int(c.state) << " " << c.flags;
    }
}

std::uint16_t U16(const std::vector<std::uint8_t>& b, int at) { return std::uint16_t(b[at] | b[at + 1] << 8); }
std::uint32_t U32(const std::vector<std::uint8_t>& b, int at)
{
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

TEST(StarFieldRequest, ListBlockAndMarketForms)
{
    StarFieldRequestArgs args;
    args.xColumn = kStarColumnFloatA;
    args.yColumn = kStarColumnPrice;
    args.owner = 0x1234;
    args.categoryKind = kStarCategoryList;
    args.codes = {CodeInfo(0x1101, "600000"), CodeInfo(0x1101, "600001"), CodeInfo(0x1201, "000001")};
    std::vector<std::uint8_t> list = BuildStarFieldRequest(args);
    ASSERT_EQ(list.size(), 68u);
    EXPECT_EQ(U16(list, 0), 0x0202);
    EXPECT_EQ(U32(list, 4), 0x1234u);
    EXPECT_EQ(U16(list, 16), 1);
    EXPECT_TRUE(U32(list, 20) & 0x8);
    EXPECT_EQ(U16(list, 28), 0x0800);
    EXPECT_EQ(U16(list, 30), 3);
    EXPECT_EQ(std::memcmp(&list[32 + 16 + 2], "000001", 6), 0);

    args.categoryKind = kStarCategoryBlock;
    args.blockNameUtf8 = std::string(40, 'B');
    std::vector<std::uint8_t> block = BuildStarFieldRequest(args);
    ASSERT_EQ(block.size(), 468u);
    EXPECT_EQ(U16(block, 16), 56);
    EXPECT_EQ(U16(block, 28), 0x0400);
    EXPECT_EQ(U16(block, 30), 44);
    EXPECT_EQ(U32(block, 32), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&block[36]), 32), std::string(32, 'B'));
    EXPECT_EQ(block[68], 0);

    args.categoryKind = 0;
    args.market = CodeInfo(0x1141, "");
    std::vector<std::uint8_t> market = BuildStarFieldRequest(args);
    ASSERT_EQ(market.size(), 44u);
    EXPECT_EQ(U16(market, 16), 3);
    EXPECT_EQ(U16(market, 28), 0x1301);

    args.categoryKind = kStarCategoryList;
    args.codes.clear();
    EXPECT_TRUE(BuildStarFieldRequest(args).empty());
}

// An answer of records with mask 1 = 0x8 (one value each) and no mask 2.
std::vector<std::uint8_t> Answer(const std::vector<CodeInfo>& codes, int cutBytes)
{
    std::vector<std::uint8_t> b(28, 0);
    b[0] = 0x02;
    b[1] = 0x02;
    b[16] = 0x8;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        std::uint8_t rec[12] = {};
        codes[i].toBytes(rec);
        rec[8] = std::uint8_t(100 + i);
        b.insert(b.end(), rec, rec + 12);
    }
    const std::uint32_t area = std::uint32_t(b.size() - 28 - cutBytes);
    std::memcpy(&b[24], &area, 4);
    b.resize(b.size() - cutBytes);
    return b;
}

TEST(StarFieldRequest, AnswerYieldsOnlyWholeRecordsInsideTheLength)
{
    const std::vector<CodeInfo> codes = {CodeInfo(0x1101, "600000"), CodeInfo(0x1101, "600001"),
                                         CodeInfo(0x1101, "600002")};
    std::vector<std::uint8_t> whole = Answer(codes, 0);
    std::uint32_t m1 = 0;
    EXPECT_EQ(ReadStarFieldAnswer(whole.data(), int(whole.size()), &m1).size(), 3u);
    EXPECT_EQ(m1, 0x8u);
    std::vector<std::uint8_t> cut = Answer(codes, 5);
    const std::vector<StarFieldRecord> read = ReadStarFieldAnswer(cut.data(), int(cut.size()));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].quote[3], 101u);
    // An area length beyond the answer reads nothing.
    std::vector<std::uint8_t> lying = whole;
    const std::uint32_t big = 1000;
    std::memcpy(&lying[24], &big, 4);
    EXPECT_TRUE(ReadStarFieldAnswer(lying.data(), int(lying.size())).empty());
}

TEST(StarFieldRequest, IndexRecordsAreNotStars)
{
    EXPECT_FALSE(IsStarFieldStock(0x1100));  // an exchange index
    EXPECT_TRUE(IsStarFieldStock(0x1101));
    EXPECT_FALSE(IsStarFieldStock(0x2101));
}

}  // namespace starfieldtest_local
