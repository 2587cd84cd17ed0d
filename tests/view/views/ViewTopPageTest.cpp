// The money-flow page: the chart's scale and zero line, the flow values, the notification's
// record lookup and what is painted per kind.
#include "tests/view/core/PageWorkTestSupport.h"

#include "chart/NotifyDataObject.h"
#include "platform/base/BinaryRecord.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"
#include "view/views/ViewTopPage.h"

#include <cstring>

namespace top_page_local {

using pagework::PageWorkTest;

constexpr plat::Rect kArea{0, 20, 630, 320};
constexpr int kH = 12;

// A 120-byte flow record: the stamp and both sides.
std::vector<std::uint8_t> FlowRecord(std::int32_t stamp, std::array<float, 4> first, std::array<float, 4> second)
{
    plat::RecordWriter out;
    out.i32(stamp);
    out.fill(20);
    for (float f : first) out.f32(f);
    out.fill(40);
    for (float f : second) out.f32(f);
    out.fill(24);
    return out.take();
}

std::vector<std::uint8_t> FlowKey(std::int32_t key, std::int32_t amountScale, std::uint32_t volumeScale)
{
    plat::RecordWriter out;
    out.i32(key);
    out.fill(16);
    out.i32(amountScale);
    out.u32(volumeScale);
    out.fill(12);
    return out.take();
}

// A data object with one block of kind 0x67.
struct FlowBlocks : NotifyDataObject {
    std::vector<std::uint8_t> bytes;
    NotifyDataBlock block;
    const NotifyDataBlock* FindBlock(int kind) const override
    {
        if (kind != kMoneyFlowBlockKind) return nullptr;
        auto* self = const_cast<FlowBlocks*>(this);
        self->block = NotifyDataBlock{kind, bytes.data(), bytes.size()};
        return &block;
    }
};

TEST(MoneyFlowChartTest, MixedValuesPutTheZeroLineTwoThirdsDownAndLabelTheGrid)
{
    const MoneyFlowChartLayout l = LayoutMoneyFlowChart(kArea, kH, {100, -50, 0, 0});
    EXPECT_EQ(l.max, 100.0f);
    EXPECT_EQ(l.min, -50.0f);
    EXPECT_EQ(l.gridLabels, (std::array<std::string, 4>{"1.00", "0.50", "0.00", "-0.50"}));
    EXPECT_EQ(l.zeroY, l.plotTop + l.plotH * 2 / 3);
    EXPECT_EQ(l.axisX, 630 * 12 / 63);
    EXPECT_EQ(l.plotTop, kArea.top + 3 * kH);
    EXPECT_EQ(l.plotH, 300 - 6 * kH);
    // The negative bar hangs below the zero line, its label just above it.
    EXPECT_TRUE(l.bars[1].negative);
    EXPECT_EQ(l.bars[1].image.top, l.zeroY + 1);
    EXPECT_EQ(l.bars[1].label.bottom, l.zeroY);
    EXPECT_EQ(l.bars[0].image.bottom, l.zeroY);
    EXPECT_EQ(l.bars[0].image.top, l.zeroY - l.plotH * 2 / 3);
    EXPECT_EQ(l.bars[0].text, "1.00");
    EXPECT_EQ(l.bars[1].text, "-0.50");
}

TEST(MoneyFlowChartTest, PositiveValuesPutTheZeroLineOnTheBandBottomAndZerosDrawNoBars)
{
    const MoneyFlowChartLayout positive = LayoutMoneyFlowChart(kArea, kH, {10, 20, 30, 60});
    EXPECT_EQ(positive.min, 0.0f);
    EXPECT_EQ(positive.zeroY, positive.plotTop + positive.plotH);
    EXPECT_FALSE(positive.flat);

    const MoneyFlowChartLayout zeros = LayoutMoneyFlowChart(kArea, kH, {0, 0, 0, 0});
    EXPECT_TRUE(zeros.flat);
    EXPECT_EQ(zeros.zeroY, zeros.plotTop + zeros.plotH);
    EXPECT_EQ(zeros.gridLabels, (std::array<std::string, 4>{"0.00", "0.00", "0.00", "0.00"}));
    for (const auto& bar : zeros.bars) {
        EXPECT_EQ(bar.image.width(), 0);
        EXPECT_EQ(bar.text, "0.00");
    }
}

TEST(MoneyFlowChartTest, ValuesAreShareDifferencesScaledByTheKindsScale)
{
    const auto record = FlowRecord(0, {10, 30, 60, 0}, {25, 25, 25, 25});
    const auto key = FlowKey(1, -3, 7);
    const MoneyFlowValues amounts = ComputeMoneyFlowValues(kTopPageAmounts, record.data(), key.data());
    EXPECT_FLOAT_EQ(amounts[0], float((0.1 - 0.25) * 10 * -3));
    EXPECT_FLOAT_EQ(amounts[2], float((0.6 - 0.25) * 10 * -3));
    const MoneyFlowValues volumes = ComputeMoneyFlowValues(kTopPageVolumes, record.data(), key.data());
    EXPECT_FLOAT_EQ(volumes[1], float((0.3 - 0.25) * 10 * 7));
    // A first side of zeros is divided by 1.
    const auto empty = FlowRecord(0, {0, 0, 0, 0}, {1, 3, 0, 0});
    const MoneyFlowValues d = ComputeMoneyFlowValues(kTopPageVolumes, empty.data(), FlowKey(1, 0, 1).data());
    EXPECT_FLOAT_EQ(d[0], -0.25f * 10);
    EXPECT_FLOAT_EQ(d[1], -0.75f * 10);
    EXPECT_EQ(ComputeMoneyFlowValues(kTopPageIndicators, record.data(), key.data()), (MoneyFlowValues{}));
    EXPECT_EQ(MoneyFlowTimeText(1234567890), "时间: 34567890");
}

class ViewTopPageTest : public PageWorkTest {
protected:
    void SetUp() override
    {
        PageWorkTest::SetUp();
        frame = Open("flow", plat::Rect{0, 0, 800, 600});
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(page.createView(*frame, plat::Rect{0, 0, 630, 340}, plat::AFX_IDW_PANE_FIRST, nullptr));
    }
    void TearDown() override
    {
        page.destroy();
        PageWorkTest::TearDown();
    }
    void ShowKind(int kind)
    {
        formula::FormulaParamInfo r = Record(kind, Stock("600000"));
        page.CreateViewObjects(&r, 1, 1, 0, 0);
    }
    // Pixels of one colour inside the chart area of a painted page.
    int CountColour(plat::Color colour)
    {
        plat::Bitmap bitmap = plat::Bitmap::create(630, 340);
        plat::Dc dc;
        dc.selectBitmap(bitmap);
        page.onDraw(dc);
        int n = 0;
        for (int y = 21; y < 340; ++y)
            for (int x = 0; x < 628; ++x)
                if (bitmap.pixel(x, y) == colour) ++n;
        return n;
    }
    CKtChildFrame* frame = nullptr;
    CViewTopPage page;
};

TEST_F(ViewTopPageTest, TheKindSetsTheCaptionAndANewInstrumentStartsFromZeros)
{
    ShowKind(kTopPageAmounts);
    EXPECT_EQ(page.GetCaption(), "Vantor实时监控");
    ASSERT_NE(page.GetOwnedStock(), nullptr);
    EXPECT_EQ(page.GetOwnedStock()->key.codeText(), "600000");
    ShowKind(kTopPageVolumes);
    EXPECT_EQ(page.GetCaption(), "Vantor分类统计");
    ShowKind(kTopPageIndicators);
    EXPECT_EQ(page.GetCaption(), "指标实时解盘");
    // An unknown code leaves the page as it was.
    formula::FormulaParamInfo unknown = Record(kTopPageAmounts, nullptr);
    unknown.market = 0x1101;
    std::memcpy(unknown.code, "999999", 6);
    EXPECT_EQ(page.CreateViewObjects(&unknown, 1, 1, 0, 0), 0);
    EXPECT_EQ(page.GetOwnedStock()->key.codeText(), "600000");
    int length = -1;
    EXPECT_EQ(page.BuildRequest(nullptr, 0, &length, 0, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(length, 0);
}

TEST_F(ViewTopPageTest, TheNotificationsRecordIsFoundByItsKeyAndBadBlocksAreIgnored)
{
    ShowKind(kTopPageAmounts);
    FlowBlocks blocks;
    const auto a = FlowRecord(100, {1, 2, 3, 4}, {4, 3, 2, 1});
    const auto b = FlowRecord(200, {5, 5, 5, 5}, {1, 1, 1, 1});
    blocks.bytes = a;
    blocks.bytes.insert(blocks.bytes.end(), b.begin(), b.end());
    const auto key = FlowKey(200, 1, 1);
    PageNotification note{key.data(), key.size(), &blocks};
    EXPECT_EQ(page.OnNotifyData(1, &note), 0);
    EXPECT_EQ(page.OnNotifyData(0, &note), 1);
    EXPECT_TRUE(std::equal(b.begin(), b.end(), page.GetFlowRecord().begin()));
    EXPECT_TRUE(std::equal(key.begin(), key.end(), page.GetFlowKey().begin()));

    struct Case {
        const char* name;
        std::size_t length;
        std::int32_t key;
    } cases[] = {{"a block of 130 bytes", 130, 100}, {"a block shorter than a record", 100, 100},
        {"a key not in the table", 240, 150}};
    for (const Case& c : cases) {
        FlowBlocks bad;
        bad.bytes = blocks.bytes;
        bad.bytes.resize(c.length);
        const auto k = FlowKey(c.key, 1, 1);
        PageNotification n{k.data(), k.size(), &bad};
        EXPECT_EQ(page.OnNotifyData(0, &n), 0) << c.name;
        EXPECT_TRUE(std::equal(b.begin(), b.end(), page.GetFlowRecord().begin())) << c.name;
    }
    // The system's own data object holds no blocks.
    NotifyDataObject none;
    PageNotification plain{key.data(), key.size(), &none};
    EXPECT_EQ(page.OnNotifyData(0, &plain), 0);
}

TEST_F(ViewTopPageTest, TheIndicatorKindPaintsOnlyItsTitleBandWhileTheFlowKindsDrawTheirFrame)
{
    constexpr plat::Color kRed = plat::rgb(255, 0, 0);
    ShowKind(kTopPageIndicators);
    EXPECT_EQ(CountColour(kRed), 0);
    EXPECT_EQ(page.GetTitleBand().height(), 20);
    ShowKind(kTopPageAmounts);
    // All zeros: grid, axis and zero line in red, without bars.
    EXPECT_GT(CountColour(kRed), 0);
}

} // namespace top_page_local
