// The interval statistics: the K-line form's texts over fixture bars (also past 32 bits), its
// spins and blanks; the tick form's request, the stand-in's answer and a damaged one, the
// classing of trades, the time range, the unit formatter, the keys that don't close it and the
// labels of the pie.
#include "dialogs/datamaint/AreaStatisticsDlg.h"

#include "chart/KLineData.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/FinanceData.h"
#include "platform/controls/SpinButton.h"
#include "tests/dialogs/datamaint/DataMaintTestSupport.h"
#include "tools/quoteserver/TickAnswers.h"

#include <gtest/gtest.h>

#include <QImage>

namespace areastattest {

using datamainttest::Put32;
using D = CAreaStatisticsDlg;

class AreaStatTest : public datamainttest::DataMaintTest {
protected:
    void SetUp() override
    {
        DataMaintTest::SetUp();
        LoadCurFinance({});  // an empty folder: no finance record
    }
    static StockDay Bar(std::uint32_t date, int open, int high, int low, int close, std::uint32_t volume, int amount)
    {
        StockDay b;
        b.date = date;
        b.open = open;
        b.high = high;
        b.low = low;
        b.close = close;
        b.volume = volume;
        b.amount = amount;
        return b;
    }
    static AreaStatRange Range(int first, int past)
    {
        AreaStatRange r;
        r.start = 20240102;
        r.end = 20240104;
        r.startIndex = first;
        r.endIndex = past;
        return r;
    }
    static int Spin(D& d, int id, int delta)
    {
        plat::NmUpDown nm;
        nm.hdr.idFrom = std::uintptr_t(id);
        nm.hdr.code = plat::UDN_DELTAPOS;
        nm.iDelta = delta;
        return int(d.send(plat::WM_NOTIFY, plat::WParam(id), reinterpret_cast<plat::LParam>(&nm)));
    }
    // A tick answer of the dialog: the records (minute, price, running volume, bid) after the
    // 20-byte head; count, when given, is written in place of the records' number.
    static std::vector<std::uint8_t> Answer(const D& d, const std::vector<std::array<std::int32_t, 4>>& ticks,
                                            int count = -1)
    {
        std::vector<std::uint8_t> b(20 + 24 * ticks.size(), 0);
        b[0] = 0x01;
        b[1] = 0x06;
        Put32(b, 4, d.GetOwnerWord());
        Put32(b, 16, std::uint32_t(count >= 0 ? count : int(ticks.size())));
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            const std::size_t at = 20 + 24 * i;
            b[at] = std::uint8_t(ticks[i][0]);
            b[at + 1] = std::uint8_t(ticks[i][0] >> 8);
            Put32(b, at + 4, std::uint32_t(ticks[i][1]));
            Put32(b, at + 8, std::uint32_t(ticks[i][2]));
            Put32(b, at + 12, std::uint32_t(ticks[i][3]));
        }
        return b;
    }
    static bool Deliver(D& d, const std::vector<std::uint8_t>& packet, int received = -1)
    {
        CommEventRecord event;
        event.word4 = 4;
        event.data = packet.data();
        event.received = event.total = received >= 0 ? received : int(packet.size());
        return d.send(plat::registerMessage(kCommDataMessageName), 0, reinterpret_cast<plat::LParam>(&event)) != 0;
    }
};

TEST_F(AreaStatTest, TheKLineFormShowsTheTenTextsOfTheRange)
{
    AnalisysObjData bars;
    bars.SetCode(&Share(0)->key);
    // The bars hold money in yuan, as the day files do.
    bars.Bars() = {Bar(20240102, 1000, 1100, 950, 1050, 1000, 1050000),
                   Bar(20240103, 1050, 1200, 1000, 1150, 2000, 2200000),
                   Bar(20240104, 1150, 1180, 1100, 1120, 3000, 3400000)};
    D dialog(Share(0), &bars, 1);
    dialog.SetRange(Range(0, 3));
    EXPECT_EQ(dialog.m_strStart, "24-01-02");
    EXPECT_EQ(dialog.m_strEnd, "24-01-04");
    EXPECT_EQ(dialog.ComputeTexts(), (std::vector<std::string>{"10.00", "12.00", "9.50", "11.20", "6000", "665.00万",
                                                               "11.08", "1.20(12.00%)", "2.50(26.32%)", "0"}));
    EXPECT_EQ(dialog.m_strBarCount, "3个");

    // Three bars of 2^30 hands pass 32 bits: thousands-based volume; 3×2^30 yuan is 32.21亿 (it
    // read a thousand times that, and the average a thousand times the price).
    bars.Bars() = {Bar(20240102, 1000, 1000, 1000, 1000, 1u << 30, 1 << 30),
                   Bar(20240103, 1000, 1000, 1000, 1000, 1u << 30, 1 << 30),
                   Bar(20240104, 1000, 1000, 1000, 1000, 1u << 30, 1 << 30)};
    const std::vector<std::string> big = dialog.ComputeTexts();
    ASSERT_EQ(big.size(), 10u);
    EXPECT_EQ(big[4], "32.21亿");
    EXPECT_EQ(big[5], "32.21亿");
    EXPECT_EQ(big[6], "0.01");
    // A day of 600000 as the stand-in stores it: 57775 hands for 208411509 yuan, 36.07 a share.
    bars.Bars() = {Bar(20261229, 35850, 36690, 35740, 36560, 57775, 208411509)};
    dialog.SetRange(Range(0, 1));
    const std::vector<std::string> day = dialog.ComputeTexts();
    ASSERT_EQ(day.size(), 10u);
    EXPECT_EQ(day[5], "2.08亿");
    EXPECT_EQ(day[6], "36.07");

    // A range outside the bars draws nothing.
    for (const auto& [first, past] : std::vector<std::pair<int, int>>{{-1, 2}, {0, 0}, {0, 4}, {2, 2}}) {
        dialog.SetRange(Range(first, past));
        EXPECT_TRUE(dialog.ComputeTexts().empty()) << first << "," << past;
    }
}

TEST_F(AreaStatTest, AnIndexLeavesTheAverageAndTheTurnoverBlank)
{
    StockUserInfo index;
    index.key = CodeInfo(0x1100, "000001");
    index.setName("上证指数");
    AnalisysObjData bars;
    bars.Bars() = {Bar(20240102, 1000, 1100, 950, 1050, 1000, 1050)};
    D dialog(&index, &bars, 1);
    dialog.SetRange(Range(0, 1));
    const std::vector<std::string> texts = dialog.ComputeTexts();
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_TRUE(texts[6].empty());
    EXPECT_TRUE(texts[9].empty());
    EXPECT_FALSE(texts[0].empty());
}

TEST_F(AreaStatTest, TheSpinsMoveTheRangeWithinTheBars)
{
    AnalisysObjData bars;
    bars.SetCode(&Share(0)->key);
    for (int i = 0; i < 5; ++i) bars.Bars().push_back(Bar(20240102 + std::uint32_t(i), 1000, 1000, 1000, 1000, 10, 10));
    D dialog(Share(0), &bars, 1);
    dialog.SetRange(Range(0, 4));
    ASSERT_TRUE(dialog.createModeless(nullptr));
    EXPECT_EQ(dialog.text(), "股票0 区间统计");
    Spin(dialog, D::kStartSpinId, 1);  // one bar earlier: not below 0
    EXPECT_EQ(dialog.m_range.startIndex, 0);
    Spin(dialog, D::kStartSpinId, -1);
    EXPECT_EQ(dialog.m_range.startIndex, 1);
    EXPECT_EQ(dialog.getDlgItemText(D::kStartEditId), "24-01-03");
    Spin(dialog, D::kEndSpinId, -1);  // one bar later: at most the count - 1
    Spin(dialog, D::kEndSpinId, -1);
    EXPECT_EQ(dialog.m_range.endIndex, 4);
    Spin(dialog, D::kEndSpinId, 1);
    Spin(dialog, D::kEndSpinId, 1);
    Spin(dialog, D::kEndSpinId, 1);
    EXPECT_EQ(dialog.m_range.endIndex, 2) << "at least the start + 1";
    Spin(dialog, D::kStartSpinId, -1);
    EXPECT_EQ(dialog.m_range.startIndex, 1) << "at most the end - 1";
    Spin(dialog, D::kStartSpinId, 5);  // another step changes nothing
    EXPECT_EQ(dialog.m_range.startIndex, 1);
    dialog.destroy();
}

TEST_F(AreaStatTest, TheTickFormAsksTheStandInAndDropsADamagedAnswer)
{
    D dialog(Share(0), static_cast<COstBaseDialog**>(nullptr));
    const std::vector<std::uint8_t> request = dialog.BuildTickRequest();
    ASSERT_EQ(request.size(), 36u);
    EXPECT_EQ(request[0] | (request[1] << 8), 0x0601);
    EXPECT_EQ(datamainttest::U32(request, 4), dialog.GetOwnerWord());
    EXPECT_EQ(CodeInfo::fromBytes(request.data() + 8).codeText(), "600000");
    EXPECT_EQ(std::int16_t(request[16] | (request[17] << 8)), -16);
    EXPECT_EQ(CodeInfo::fromBytes(request.data() + 20).market, 0x1101);
    EXPECT_EQ(std::int16_t(request[28] | (request[29] << 8)), -1);
    EXPECT_EQ(datamainttest::U32(request, 32), 0u);

    // Opening sends it once through the current frame, to the stock server.
    ASSERT_TRUE(dialog.createModeless(nullptr));
    ASSERT_EQ(tasks->sent.size(), 1u);
    EXPECT_EQ(tasks->sent[0].size(), 36u);
    EXPECT_EQ(tasks->kinds[0], 1);
    EXPECT_EQ(dialog.m_tab.getItemCount(), 2);

    const std::vector<std::uint8_t> answer = quoteserver::DayTradesAnswer(tasks->sent[0], 7);
    ASSERT_GT(answer.size(), 20u);
    const std::uint32_t count = datamainttest::U32(answer, 16);
    ASSERT_GT(count, 0u);
    EXPECT_TRUE(Deliver(dialog, answer));
    EXPECT_EQ(dialog.m_ticks.size(), count);
    EXPECT_EQ(dialog.ComputeTexts().size(), 18u);

    // A count past the bytes received, or none, is dropped; the ticks stay.
    const std::vector<std::uint8_t> cut = Answer(dialog, {{0, 1000, 100, 1000}}, 2);
    EXPECT_FALSE(Deliver(dialog, cut));
    EXPECT_FALSE(Deliver(dialog, Answer(dialog, {}, 0)));
    std::vector<std::uint8_t> foreign = Answer(dialog, {{0, 1000, 100, 1000}});
    Put32(foreign, 4, dialog.GetOwnerWord() + 1);
    EXPECT_FALSE(Deliver(dialog, foreign));
    EXPECT_EQ(dialog.m_ticks.size(), count);
    dialog.destroy();
}

TEST_F(AreaStatTest, TradesAreClassedByTheBidAndTheThreshold)
{
    D dialog(Share(0), static_cast<COstBaseDialog**>(nullptr));
    ASSERT_TRUE(dialog.createModeless(nullptr));
    dialog.m_nThreshold = 500;
    // Running volumes in shares (100 a hand): 500 hands bought, 499 sold, 1000 bought.
    ASSERT_TRUE(Deliver(dialog, Answer(dialog, {{0, 1000, 50000, 1000}, {0, 1010, 99900, 1000}, {30, 990, 199900, 990}})));
    const std::vector<std::string> texts = dialog.ComputeTexts();
    ASSERT_EQ(texts.size(), 18u);
    EXPECT_EQ(texts[2], "241个") << "the whole day: the trading minutes + 1";
    EXPECT_EQ(texts[3], "10.00");
    EXPECT_EQ(texts[4], "10.10");
    EXPECT_EQ(texts[5], "9.90");
    EXPECT_EQ(texts[6], "9.90");
    EXPECT_EQ(texts[8], "666");
    EXPECT_EQ(texts[11], "1500");
    EXPECT_EQ(texts[12], "499");
    EXPECT_EQ(texts[13], "3");
    EXPECT_EQ(texts[14], "1999");
    EXPECT_EQ(texts[15], "1500[2个]");
    EXPECT_EQ(texts[16], "1500[2个]");
    EXPECT_EQ(texts[17], "0[0个]");
    ASSERT_EQ(dialog.m_bigTicks.size(), 2u) << "exactly the threshold is large, one hand less small";
    EXPECT_STREQ(dialog.m_bigTicks[0]->direction, "主买");
    EXPECT_EQ(dialog.m_bigTicks[0]->volume, 500);
    EXPECT_STREQ(dialog.m_bigTicks[0]->time, "09:30");
    EXPECT_STREQ(dialog.m_bigTicks[1]->time, "10:00");
    EXPECT_EQ(dialog.m_shares, (std::array<int, 5>{75, 0, 0, 24, 1}));

    // A time range from 10:00: its first trade counts with its whole running volume.
    AreaStatRange range;
    range.startMinuteTime = 1000;
    range.endMinuteTime = 1500;
    dialog.SetRange(range);
    const std::vector<std::string> ranged = dialog.ComputeTexts();
    EXPECT_EQ(ranged[2], "1个");
    EXPECT_EQ(ranged[13], "1");
    EXPECT_EQ(ranged[11], "1999");
    EXPECT_EQ(ranged[0].substr(5), " 10:00");

    // Nothing traded in the range: every share 0.
    ASSERT_TRUE(Deliver(dialog, Answer(dialog, {{30, 990, 0, 990}})));
    dialog.ComputeTexts();
    EXPECT_EQ(dialog.m_shares, (std::array<int, 5>{}));
}

TEST_F(AreaStatTest, TheUnitFormatterKeepsItsTexts)
{
    struct Case {
        int value, scale;
        bool amount;
        const char* text;
        double shown;
    } cases[] = {
        {9999, 1, false, "9999", 9999},         {10000, 1, false, "1.00万", 10000},
        {123456789, 1, false, "1.23亿", 1.23e8}, {12, 1000, false, "1.20万", 12000},
        {5, 1000, false, "5000", 5000},         {123456, 1, true, "1.23亿", 1.23e8},
        {12345, 1, true, "1234.50万", 12345000}, {5, 1, true, "5000.00", 5000},
        {100000, 1000, true, "1.00千亿", 1e11},
    };
    for (const Case& c : cases) {
        std::string text;
        const double shown = D::FormatUnitValue(text, c.value, c.scale, c.amount);
        EXPECT_EQ(text, c.text) << c.value;
        EXPECT_NEAR(shown, c.shown, c.shown * 1e-6) << c.value;
    }
}

TEST_F(AreaStatTest, EnterAndEscDoNotCloseIt)
{
    D dialog(Share(0), static_cast<COstBaseDialog**>(nullptr));
    ASSERT_TRUE(dialog.createModeless(nullptr));
    for (std::uint32_t key : {plat::VK_RETURN, plat::VK_ESCAPE}) {
        plat::Msg msg;
        msg.window = dialog.m_thresholdEdit.id();
        msg.message = plat::WM_KEYDOWN;
        msg.wParam = key;
        EXPECT_TRUE(dialog.m_thresholdEdit.preTranslateChain(msg)) << key;
        EXPECT_TRUE(dialog.exists()) << key;
    }
    dialog.destroy();
}

TEST_F(AreaStatTest, ANarrowSliceHasNoLabelAndAHalfHasOne)
{
    QImage image(240, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    plat::Dc dc(image);
    const std::vector<PieLabel> labels = D::DrawClassPie(dc, plat::Rect{0, 0, 240, 200}, {3, 47, 50, 0, 0});
    std::vector<int> slices;
    for (const PieLabel& label : labels) slices.push_back(label.slice);
    EXPECT_EQ(slices, (std::vector<int>{1, 2}));
    // The half's label is drawn where it says: dark text pixels on the slice's colour.
    const plat::Rect box = labels.back().rect;
    int dark = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (qRed(image.pixel(x, y)) < 80 && qGreen(image.pixel(x, y)) < 80 && qBlue(image.pixel(x, y)) < 80) ++dark;
    EXPECT_GT(dark, 0);
    // The pie's right half is the first slice's colour next to the 3 o'clock point.
    const QRgb east = image.pixel(240 - 10, 100 - 1);
    EXPECT_EQ(qRed(east), 0xFF) << "red slice at 3 o'clock";
    // Nothing to share: no pie.
    QImage blank(240, 200, QImage::Format_RGB32);
    blank.fill(Qt::white);
    plat::Dc blankDc(blank);
    EXPECT_TRUE(D::DrawClassPie(blankDc, plat::Rect{0, 0, 240, 200}, {0, 0, 0, 0, 0}).empty());
    EXPECT_EQ(blank.pixel(200, 100), QColor(Qt::white).rgb());
}

} // namespace areastattest
