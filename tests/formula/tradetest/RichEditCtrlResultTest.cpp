// The report control of the trading-system test: the settings report, the summary and detailed
// result reports, their colours, and the tips of the labels from EXCHTIP.INI.
#include "ExchFixture.h"

#include "controls/KtDataTip.h"
#include "formula/tradetest/RichEditCtrlResult.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/ui/Input.h"
#include "platform/ui/TestSupport.h"

#include <QImage>

#include <cstdio>
#include <sstream>

namespace formulatest {
namespace {

using namespace formula;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The first line holding the text, or an empty one.
std::string LineWith(const std::string& text, const std::string& part)
{
    for (const std::string& line : Lines(text))
        if (line.find(part) != std::string::npos)
            return line;
    return {};
}

// What follows the label on its line, up to the next run of blanks.
std::string ValueAfter(const std::string& text, const std::string& label)
{
    const std::string line = LineWith(text, label);
    const size_t at = line.find(label);
    if (at == std::string::npos)
        return "(missing)";
    std::string rest = line.substr(at + label.size());
    const size_t end = rest.find("  ");
    return end == std::string::npos ? rest : rest.substr(0, end);
}

class RichEditCtrlResultTest : public ExchTest {
protected:
    void SetUp() override
    {
        ExchTest::SetUp();
        host->moveWindow(0, 0, 900, 700);
        ASSERT_TRUE(report.Create(*host, 50004));
        report.moveWindow(0, 0, 880, 680);
        host->show(plat::SW_SHOW); // the text is laid out for the mouse
    }
    void TearDown() override
    {
        CKtDataTip::SetTimerPeriod(kTipShowDelayMs);
        report.destroy();
        ExchTest::TearDown();
    }
    // A test with one run whose summary is the record given.
    std::unique_ptr<CExchCalcMain> TestWithRun(const TCaclOneStockResult& summary)
    {
        auto test = MakeTest(AddTestFormula("TS", 4), {});
        auto run = std::make_unique<TExchCaclResult>();
        run->summary = summary;
        run->summary.summary = true;
        test->AddRun(std::move(run));
        return test;
    }
    // The character index of the nth appearance of the text.
    int CharOf(const std::string& part, int nth = 0) const
    {
        const std::u32string all = plat::utf8ToCodePoints(report.text());
        const std::u32string p = plat::utf8ToCodePoints(part);
        size_t at = all.find(p);
        for (int i = 0; i < nth && at != std::u32string::npos; ++i)
            at = all.find(p, at + 1);
        return at == std::u32string::npos ? -1 : static_cast<int>(at);
    }

    CRichEditCtrlResult report;
};

TEST_F(RichEditCtrlResultTest, TheSettingsReportDescribesTheTestLineByLine)
{
    CExpression* ts = AddTestFormula("TS", 4, {{"SHORT", 12, 1, 50, 1}, {"LONG", 26, 1, 100, 1}});
    StockUserInfo* one = main.AddStock("600000", "浦发银行", {});
    auto test = MakeTest(ts, {one});
    formula::TestStartDate = 20240102;
    formula::TestEndDate = 20241231;
    TExchSell sell;
    sell.closeAfterOn = sell.takeProfitOn = sell.stopLossOn = sell.drawdownOn = sell.sidewaysOn = 1;
    test->ApplySettings(&sell);
    TExchBuy buy = test->Buy();
    buy.buyMode = 1;
    buy.buyAmount = 30;
    buy.repeatMode = 2;
    buy.repeatPercent = 50;
    buy.ignoreRepeat = 1;
    buy.ignoreCount = 10;
    test->ApplySettings(&buy);

    EXPECT_EQ(report.ShowSettings(nullptr, 1, 0, nullptr), -1);
    ASSERT_EQ(report.ShowSettings(test.get(), 1, 0, nullptr), 1);
    const std::vector<std::string> lines = Lines(report.text());
    ASSERT_GE(lines.size(), 13u) << report.text();
    EXPECT_EQ(lines[0], std::string(27, ' ') + "系统测试设定");
    EXPECT_EQ(lines[1], "测试方法：交易系统-TS(12,26)");
    EXPECT_EQ(lines[2], "测试时间：20240102-20241231\t\t计强制平仓");
    EXPECT_EQ(lines[4], "测试股票：浦发银行\t\t初始投入：100000.00元");
    EXPECT_EQ(lines[5], "买入条件：交易系统-TS(12,26) 公式定义的买入条件");
    EXPECT_EQ(lines[6], "\t  当条件满足时：在本周期按照收盘价使用30%资金买入");
    EXPECT_EQ(lines[7], "\t出现连续信号时：较前一信号减少50.00%买入,忽略10周期内的连续信号");
    EXPECT_EQ(lines[8], "卖出条件：公式中定义的卖出条件");
    EXPECT_EQ(lines[9], "平仓条件：(按照收盘价平仓)");
    // Five rules in three lines, the first of each pair padded to 30 places (a Chinese
    // character takes two).
    EXPECT_EQ(lines[10], "\t买入20周期平仓" + std::string(16, ' ') + "利润达到10%止赢");
    EXPECT_EQ(lines[11], "\t亏损达到4%止损" + std::string(16, ' ') + "10周期内回落亏损达到4%平仓");
    EXPECT_EQ(lines[12], "\t20周期内横盘，振幅低于4%平仓  ");

    // Colours: labels black, values blue.
    EXPECT_EQ(report.colorAt(CharOf("测试方法")), kReportLabel);
    EXPECT_EQ(report.colorAt(CharOf("浦发银行")), kReportValue);
    EXPECT_EQ(report.colorAt(CharOf("买入20周期")), kReportValue);

    // Three stocks, the whole-market model and a parameter to optimise.
    TExchModel model = test->Model();
    model.stocks = {one, main.AddStock("600001", "甲", {}), main.AddStock("600002", "乙", {})};
    model.perStock = 0;
    model.buyAll = 0;
    model.maxBuyPerBar = 5;
    test->ApplySettings(&model);
    TExchOptimize optimize;
    ASSERT_TRUE(optimize.LoadFromFormula(ts, false));
    optimize.marks[0] = kMarkOptimised;
    test->ApplySettings(&optimize);
    ASSERT_EQ(report.ShowSettings(test.get(), 1, 0, nullptr), 1);
    const std::string text = report.text();
    EXPECT_EQ(Lines(text)[1], "测试方法：交易系统-TS(-,26)");
    EXPECT_NE(text.find("测试股票：共3支\t\t"), std::string::npos);
    EXPECT_NE(text.find("\n采用全市场模型测试\n\t最大持有股票数：30支\n\t最大单次买入股票数：5支\n"), std::string::npos) << text;
    EXPECT_NE(text.find("系统将对以下参数进行优化:( 优化次数50)\n\t SHORT：范围( 1.00--50.00 )，步长：1.00"),
              std::string::npos)
        << text;
    EXPECT_EQ(report.colorAt(CharOf("采用全市场模型测试")), kReportRule);
    EXPECT_EQ(report.colorAt(CharOf("50)")), kReportValue);
}

TEST_F(RichEditCtrlResultTest, TheBuyConditionTextFollowsTheConditionKind)
{
    CExpression* macd = AddTestFormula("MACD", 1, {{"N", 5.5, 1, 10, 1}, {"M", 5, 1, 10, 1}});
    auto test = MakeTest(macd, {});
    const struct {
        uint8_t kind;
        const char* expected;
    } cases[] = {
        {0, "技术指标-MACD(5.5,5)指标线:ENTER大于1"},
        {1, "技术指标-MACD(5.5,5)指标线:ENTER小于1"},
        {2, "技术指标-MACD(5.5,5)指标线:ENTER等于1"},
        {3, "技术指标-MACD(5.5,5)指标线:ENTER介于"},
        {4, "技术指标-MACD(5.5,5)指标线:ENTER上穿1"},
        {5, "技术指标-MACD(5.5,5)指标线:ENTER下破1"},
        {6, "技术指标-MACD(5.5,5)指标线:ENTER维持1周期后上穿2"},
        {7, "技术指标-MACD(5.5,5)指标线:ENTER保持1周期后下破2"},
        {8, "公式中定义的买入条件"},
        {10, "公式中定义的买入条件"},
        {11, "技术指标-MACD(5.5,5)指标线:ENTER"},
    };
    for (const auto& c : cases) {
        TExchBuy buy = test->Buy();
        buy.condition.kind = c.kind;
        buy.condition.value1 = "1";
        buy.condition.value2 = "2";
        test->ApplySettings(&buy);
        EXPECT_EQ(BuyConditionText(*test), c.expected) << int(c.kind);
    }
}

TEST_F(RichEditCtrlResultTest, TheSummaryOfARunWithoutTradesDividesByOne)
{
    TCaclOneStockResult r;
    r.stockCount = 3;
    r.netProfit = 123.45;
    r.signalCount = 8;
    r.startDate = 20220101;
    r.endDate = 20240101;
    auto test = TestWithRun(r);
    EXPECT_EQ(report.ShowResult(nullptr, -1, 0, 1), -1);
    EXPECT_EQ(report.ShowResult(test.get(), -1, 99, 1), -1);
    EXPECT_TRUE(report.text().empty());
    ASSERT_EQ(report.ShowResult(test.get(), -1, 0, 1), 1);
    const std::string text = report.text();
    EXPECT_EQ(Lines(text)[0], "------------------------------系统测试摘要-----------------------------------");
    EXPECT_EQ(Lines(text)[1], std::string(9, ' ') + "测试股票:共3支" + std::string(13, ' '));
    EXPECT_EQ(ValueAfter(text, "平均利润:"), "123.45元");
    EXPECT_EQ(ValueAfter(text, "年均信号数量:"), "4.00次");
    EXPECT_EQ(ValueAfter(text, "盈利交易次数:"), "0次");
    EXPECT_NE(text.find("0次" + std::string(17, ' ') + "(占0.00%)"), std::string::npos) << text;
    EXPECT_EQ(report.colorAt(CharOf("系统测试摘要")), kReportRule);
    EXPECT_EQ(report.colorAt(CharOf("平均利润")), kReportLabel);
    EXPECT_EQ(report.colorAt(CharOf("123.45")), kReportValue);
    EXPECT_EQ(report.colorAt(CharOf("(占")), kReportRule);

    // Labels black, values blue and rules red on the screen too.
    const QImage image = plat::test::renderWindow(report);
    bool red = false, blue = false, black = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            red = red || (qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60);
            blue = blue || (qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60);
            black = black || (qRed(p) < 40 && qGreen(p) < 40 && qBlue(p) < 40);
        }
    EXPECT_TRUE(red);
    EXPECT_TRUE(blue);
    EXPECT_TRUE(black);
}

TEST_F(RichEditCtrlResultTest, TheDetailedReportComputesItsRatiosForEitherSignOfTheLoss)
{
    const struct {
        double profit, loss;
        const char* factor;
    } cases[] = {{300, -100, "0.50"}, {300, 100, "0.50"}, {0, 0, "0.00"}, {0, -100, "-1.00"}};
    for (const auto& c : cases) {
        TCaclOneStockResult r;
        r.grossProfit = c.profit;
        r.grossLoss = c.loss;
        r.winCount = 2;
        r.lossCount = 0;
        auto test = TestWithRun(r);
        ASSERT_EQ(report.ShowResult(test.get(), -1, 0, 0), 1);
        const std::string text = report.text();
        EXPECT_EQ(ValueAfter(text, "盈利系数:"), c.factor) << c.profit << " " << c.loss;
        char loss[32];
        std::snprintf(loss, sizeof loss, "%.2f元", c.loss);
        EXPECT_EQ(ValueAfter(text, "平均亏损:"), loss) << c.loss;
    }
    TCaclOneStockResult r;
    r.netProfit = 0;
    r.fees = 12;
    r.periodCount = 500;
    r.signalCount = 10;
    auto test = TestWithRun(r);
    auto stock = std::make_unique<TCaclOneStockResult>();
    stock->code = CodeInfo(0x1101, "600036");
    test->RunAt(0)->stockResults.push_back(std::move(stock));
    ASSERT_EQ(report.ShowResult(test.get(), -1, 0, 0), 1);
    std::string text = report.text();
    EXPECT_EQ(Lines(text)[0], "------------------------------系统测试详细结果-----------------------------------");
    EXPECT_EQ(ValueAfter(text, "测试股票:"), "共0支");
    EXPECT_EQ(ValueAfter(text, "交易费/利润:"), "12.00");
    EXPECT_EQ(ValueAfter(text, "年均信号数量:"), "5.00次/年");
    EXPECT_NE(text.find("(统计所有买入信号点情况，不考虑交易测试中资金及策略造成的信号删除问题)"), std::string::npos);
    int start = -1, end = -1;
    report.getSel(&start, &end);
    EXPECT_EQ(start, 0);
    // A per-stock result by its number.
    ASSERT_EQ(report.ShowResult(test.get(), 0, 0, 0), 1);
    EXPECT_EQ(ValueAfter(report.text(), "测试股票:"), "600036");
    ASSERT_EQ(report.ShowResult(test.get(), 1, 0, 0), 1);
    EXPECT_EQ(ValueAfter(report.text(), "测试股票:"), "共0支");
}

// The net profit rate is the net profit over the effective investment, and the report shows
// that investment as the rate takes it: the commission is in it once. One losing trade of
// 100,000 (the default commission 0.35 %) gives -4.03 %, and so do the shown figures.
TEST_F(RichEditCtrlResultTest, TheShownEffectiveInvestmentGivesTheShownNetProfitRate)
{
    formula::TDealFlowStock flow;
    flow.barCount = 250;
    for (const auto& [type, profit] : {std::pair{formula::kDealBuy, 0.0}, std::pair{formula::kDealCloseAfter, -4045.0}}) {
        formula::TDealFlowItem d;
        d.type = type;
        d.date = 20240102;
        d.price = 10;
        d.volume = 10000;
        d.profit = profit;
        flow.deals.push_back(d);
    }
    auto r = formula::ComputeStockResult(flow);
    auto test = TestWithRun(*r);
    ASSERT_EQ(report.ShowResult(test.get(), -1, 0, 0), 1);
    const std::string text = report.text();
    EXPECT_EQ(ValueAfter(text, "净利润率:"), "-4.03%");
    EXPECT_EQ(ValueAfter(text, "有效投入:"), "100350.00元");
    const double shownNet = std::atof(ValueAfter(text, "净利润:").c_str());
    const double shownInvested = std::atof(ValueAfter(text, "有效投入:").c_str());
    char fromShown[32];
    std::snprintf(fromShown, sizeof fromShown, "%.2f%%", shownNet * 100 / shownInvested);
    EXPECT_EQ(ValueAfter(text, "净利润率:"), fromShown);
}

TEST_F(RichEditCtrlResultTest, TheNoticeIsTwoColouredLines)
{
    report.ShowNotice();
    EXPECT_EQ(report.text(), "------------------友情提示----------------------\n\t本测试结果仅供参考，风险自担！\n");
    EXPECT_EQ(report.colorAt(0), kReportValue);
    EXPECT_EQ(report.colorAt(CharOf("本测试")), kReportRule);
}

TEST_F(RichEditCtrlResultTest, AWordRunsBackToTheLastBreakAndOnThroughASlash)
{
    const struct {
        const char* line;
        int offset;
        const char* word;
    } cases[] = {
        {"盈利/亏损交易次数:5/3", 0, "盈利/亏损交易次数"},
        {"盈利/亏损交易次数:5/3", 1, "盈利/亏损交易次数"},
        {"盈利/亏损交易次数:5/3", 3, "亏损交易次数"},
        {"盈利/亏损交易次数:5/3", 5, "亏损交易次数"},
        {"  Max2 x", 3, "Max2"},
        {"  Max2 x", 1, ""},
        {"a:b", 1, "a"},
        {"abc", 3, "abc"},
        {"abc", 4, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CRichEditCtrlResult::WordAt(c.line, c.offset), c.word) << c.line << " @" << c.offset;
}

TEST_F(RichEditCtrlResultTest, TheTipOfTheLabelUnderTheMouseComesFromExchTipIni)
{
    const std::string ini = (dir / "Setting" / "EXCHTIP.INI").string();
    ASSERT_TRUE(plat::profile::writeString("设置", "盈利/亏损交易次数", std::string("盈利和亏损的次数"), ini));
    ASSERT_TRUE(plat::profile::writeString("设置", "亏损交易次数", std::string("亏损的次数"), ini));
    EXPECT_EQ(CRichEditCtrlResult::TipFor("净利润"), "");
    TCaclOneStockResult r;
    auto test = TestWithRun(r);
    ASSERT_EQ(report.ShowResult(test.get(), -1, 0, 0), 1);
    const std::uint32_t programWide = CKtDataTip::GetTimerPeriod();
    report.EnableTips();
    ASSERT_NE(report.Tip(), nullptr);
    EXPECT_EQ(report.Tip()->ShowDelay(), kExchTipDelayMs);
    EXPECT_EQ(CKtDataTip::GetTimerPeriod(), programWide) << "the other data tips keep their delay";
    EXPECT_NE(programWide, kExchTipDelayMs);
    auto hover = [&](int ch, int dx) {
        const plat::Point at = report.posFromChar(ch);
        const plat::Point p{at.x + dx, at.y + 2};
        plat::setCursorPos(report.clientToScreen(p));
        report.send(plat::WM_MOUSEMOVE, 0, plat::makeLParam(p.x, p.y));
    };
    const int label = CharOf("盈利/亏损交易次数:");
    ASSERT_GE(label, 0);
    hover(label, 1);
    EXPECT_EQ(report.Tip()->Title(), "盈利/亏损交易次数");
    EXPECT_EQ(report.Tip()->Text(), "盈利和亏损的次数");
    EXPECT_TRUE(report.Tip()->IsShowPending());
    hover(label + 3, 1);
    EXPECT_EQ(report.Tip()->Title(), "亏损交易次数");
    EXPECT_EQ(report.Tip()->Text(), "亏损的次数");
    // A label without a tip leaves the last one as it was.
    hover(CharOf("净利润:"), 1);
    EXPECT_EQ(report.Tip()->Title(), "亏损交易次数");
}

} // namespace
} // namespace formulatest
