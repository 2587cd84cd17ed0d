#include "formula/tradetest/RichEditCtrlResult.h"

#include "common/FolderBuilder.h"
#include "common/TextFormat.h"
#include "common/instruments/StockUserInfo.h"
#include "controls/KtDataTip.h"
#include "formula/data/SingleSelCondition.h"
#include "formula/editor/DlgFormulaEdit.h"
#include "formula/engine/Expression.h"
#include "formula/tradetest/ExchCalcMain.h"
#include "formula/tradetest/ExchStatistics.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/ui/Input.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

namespace formula {

namespace {

inline constexpr size_t kLabelWidth = 18;
inline constexpr size_t kRuleWidth = 30;
inline constexpr size_t kTipLineChars = 1024;
inline constexpr const char* kSummaryRule = "------------------------------系统测试摘要-----------------------------------";
inline constexpr const char* kDetailRule = "------------------------------系统测试详细结果-----------------------------------";
inline constexpr const char* kSignalRule = "------------------------------买入信号统计-----------------------------------";

// "%*s" and "%-*s" as the report's columns need them: a Chinese character takes two places.
std::string PadLeft(const std::string& text, size_t width)
{
    const size_t n = plat::gbkLength(text);
    return n >= width ? text : std::string(width - n, ' ') + text;
}

std::string PadRight(const std::string& text, size_t width)
{
    const size_t n = plat::gbkLength(text);
    return n >= width ? text : text + std::string(width - n, ' ');
}

double NonZero(double v) { return v == 0.0 ? 1.0 : v; }

std::string Yuan(double v) { return FormatText("%.2f元", v); }
std::string Percent(double v) { return FormatText("%.2f%%", v); }
std::string Times(int v) { return FormatText("%d次", v); }
std::string TimesF(double v) { return FormatText("%.2f次", v); }
std::string Ratio(double v) { return FormatText("%.2f", v); }

std::string FormulaHead(const CExchCalcMain& test)
{
    const CExpression* formula = test.Exp().formula;
    if (!formula)
        return {};
    return std::string(formula::KindName(static_cast<int>(formula->GetKind()))) + "-" + formula->GetName();
}

bool IsWordChar(char32_t c) { return c >= 0x80 || std::isalnum(static_cast<int>(c)) != 0; }

std::string CloseRuleText(const TExchSell& sell, int rule)
{
    switch (rule) {
    case 0: return FormatText("买入%.f周期平仓", double(sell.closeAfterPeriods));
    case 1: return FormatText("利润达到%.f%%止赢", double(sell.takeProfitPercent));
    case 2: return FormatText("亏损达到%.f%%止损", double(sell.stopLossPercent));
    case 3: return FormatText("%d周期内回落亏损达到%d%%平仓", int(sell.drawdownPeriods), int(sell.drawdownPercent));
    default: return FormatText("%d周期内横盘，振幅低于%d%%平仓", int(sell.sidewaysPeriods), int(sell.sidewaysPercent));
    }
}

} // namespace

std::string BuyConditionText(const CExchCalcMain& test)
{
    const CExpression* formula = test.Exp().formula;
    const TExchBuy& buy = test.Buy();
    const std::string prefix = FormulaHead(test) + (formula ? FormatFormulaParams(test) : std::string());
    if (formula && formula->GetKind() == 4)
        return prefix + " 公式定义的买入条件";
    const LineCondition& c = buy.condition;
    if (c.kind >= kBuyKindConditionFormula && c.kind <= kBuyKindColourKLine)
        return "公式中定义的买入条件";
    const std::string line = prefix + "指标线:" + buy.lineName;
    static const char* const kWords[] = {"大于", "小于", "等于"};
    switch (c.kind) {
    case 0:
    case 1:
    case 2: return line + kWords[c.kind] + c.value1;
    case 3: return line + "介于";
    case 4: return line + "上穿" + c.value1;
    case 5: return line + "下破" + c.value1;
    case 6: return line + "维持" + c.value1 + "周期后上穿" + c.value2;
    case 7: return line + "保持" + c.value1 + "周期后下破" + c.value2;
    default: return line;
    }
}

CRichEditCtrlResult::CRichEditCtrlResult() = default;

CRichEditCtrlResult::~CRichEditCtrlResult()
{
    if (m_pTip)
        m_pTip->destroy();
    destroy();
}

void CRichEditCtrlResult::AppendRow(const std::string& label, const std::string& value, plat::Color labelColour,
                                    plat::Color valueColour, bool endLine)
{
    AppendText(PadLeft(label, kLabelWidth), labelColour);
    const std::string v = PadRight(value, kLabelWidth);
    if (endLine)
        AppendLine(v, valueColour);
    else
        AppendText(v, valueColour);
}

void CRichEditCtrlResult::AppendRow2(const std::string& label1, const std::string& value1, const std::string& label2,
                                     const std::string& value2, plat::Color labelColour, plat::Color valueColour,
                                     bool endLine)
{
    AppendRow(label1, value1, labelColour, valueColour, false);
    AppendText("    ", kReportBlank);
    AppendRow(label2, value2, labelColour, valueColour, endLine);
}

int CRichEditCtrlResult::ShowSettings(const CExchCalcMain* test, int flagA, int flagB, const TExchOptimize* optimize)
{
    if (!test)
        return -1;
    const TExchOptimize& opt = optimize ? *optimize : test->Optimize();
    const TExchBuy& buy = test->Buy();
    const TExchSell& sell = test->Sell();
    const TExchModel& model = test->Model();
    const CExpression* formula = test->Exp().formula;
    Clear();
    AppendLine(std::string(27, ' ') + "系统测试设定", kReportLabel);
    AppendText("测试方法：", kReportLabel);
    AppendLine(FormulaHead(*test) + (formula ? FormatTestParams(*test, flagA != 0, flagB) : std::string()),
               kReportValue);
    AppendText("测试时间：", kReportLabel);
    AppendLine(FormatText("%d-%d\t\t", int(TestStartDate), int(TestEndDate)) + (buy.excludeForced ? "不计强制平仓" : "计强制平仓"),
               kReportValue);
    AppendText("测试周期：", kReportLabel);
    AppendLine(PeriodName(test->Exp().periodCode), kReportValue);
    AppendText("测试股票：", kReportLabel);
    if (model.stocks.size() == 1 && model.stocks[0])
        AppendText(model.stocks[0]->GetName() + "\t\t", kReportValue);
    else
        AppendText(FormatText("共%d支\t\t", int(model.stocks.size())), kReportValue);
    AppendText("初始投入：", kReportLabel);
    AppendLine(Yuan(model.initialCapital), kReportValue);
    AppendText("买入条件：", kReportLabel);
    AppendLine(BuyConditionText(*test), kReportValue);
    AppendText("\t", kReportBlank);
    AppendText("  当条件满足时：", kReportLabel);
    std::string how;
    switch (buy.buyMode) {
    case 1: how = FormatText("使用%.f%%资金买入", double(buy.buyAmount)); break;
    case 2: how = FormatText("投入%.2f元购买", double(buy.buyAmount)); break;
    case 3: how = FormatText("买入%.f股", double(buy.buyAmount)); break;
    default: how = "使用全部资金买入"; break;
    }
    AppendLine("在本周期按照收盘价" + how, kReportValue);
    AppendText("\t", kReportBlank);
    AppendText("出现连续信号时：", kReportLabel);
    std::string repeat;
    switch (buy.repeatMode) {
    case 0: repeat = "不再买入"; break;
    case 1: repeat = "与上一信号等同买入"; break;
    case 2: repeat = FormatText("较前一信号减少%.2f%%买入", double(buy.repeatPercent)); break;
    case 3: repeat = FormatText("较前一信号增加%.2f%%买入", double(buy.repeatPercent)); break;
    default: break;
    }
    if (buy.repeatMode != 0 && buy.ignoreRepeat == 1)
        repeat += "," + FormatText("忽略%d周期内的连续信号", int(buy.ignoreCount));
    AppendLine(repeat, kReportValue);
    AppendText("卖出条件：", kReportLabel);
    AppendLine(formula && formula->GetKind() == 4 ? "公式中定义的卖出条件" : "无卖出条件", kReportValue);
    AppendLine("平仓条件：(按照收盘价平仓)", kReportLabel);
    std::vector<std::string> rules;
    const int32_t enabled[] = {sell.closeAfterOn, sell.takeProfitOn, sell.stopLossOn, sell.drawdownOn, sell.sidewaysOn};
    for (int i = 0; i < 5; ++i)
        if (enabled[i])
            rules.push_back(CloseRuleText(sell, i));
    for (size_t i = 0; i < rules.size(); i += 2) {
        AppendText("\t", kReportBlank);
        AppendLine(PadRight(rules[i], kRuleWidth) + (i + 1 < rules.size() ? rules[i + 1] : std::string()), kReportValue);
    }
    if (model.perStock == 0) {
        AppendText("\r\n", kReportBlank);
        AppendLine("采用全市场模型测试", kReportRule);
        AppendText("\t", kReportBlank);
        AppendText("最大持有股票数：", kReportLabel);
        AppendLine(FormatText("%d支", int(model.maxHeld)), kReportValue);
        AppendText("\t", kReportBlank);
        AppendText("最大单次买入股票数：", kReportLabel);
        AppendLine(model.buyAll == 0 ? FormatText("%d支", int(model.maxBuyPerBar)) : std::string("全部买入"), kReportValue);
    }
    if (opt.MarkedCount() > 0) {
        AppendText("\r\n", kReportBlank);
        AppendText("系统将对以下参数进行优化:( 优化次数", kReportRule);
        AppendText(FormatText("%lld", static_cast<long long>(opt.CombinationCount())), kReportValue);
        AppendLine(")", kReportRule);
        for (int k = 0; k < opt.MarkedCount(); ++k) {
            const int i = opt.MarkedIndex(k);
            if (i < 0 || i >= static_cast<int>(opt.ranges.size()))
                continue;
            const TExchParamRange& range = opt.ranges[size_t(i)];
            const std::string name = plat::fromGbk(std::string(range.name, strnlen(range.name, sizeof range.name)));
            AppendText("\t", kReportBlank);
            AppendLine(FormatText(" %s：范围( %.2f--%.2f )，步长：%.2f", name.c_str(), range.minValue, range.maxValue, range.step),
                       kReportValue);
        }
    }
    return 1;
}

int CRichEditCtrlResult::ShowResult(const CExchCalcMain* test, int subIndex, int key, int summary)
{
    if (!test)
        return -1;
    Clear();
    const TExchCaclResult* run = test->GetRun(key);
    if (!run)
        return -1;
    const TCaclOneStockResult* r = &run->summary;
    if (subIndex >= 0 && subIndex < static_cast<int>(run->stockResults.size()) && run->stockResults[size_t(subIndex)])
        r = run->stockResults[size_t(subIndex)].get();
    if (summary) {
        SummaryReport(*r);
        lineScroll(0);
    } else {
        DetailReport(*r);
        setSel(0, 0);
        scrollCaret();
    }
    return 1;
}

void CRichEditCtrlResult::StockRow(const TCaclOneStockResult& r)
{
    const std::string value = r.IsSummary() ? FormatText("共%d支", int(r.stockCount)) : r.code.codeText();
    AppendRow("测试股票:", value, kReportLabel, kReportValue, true);
}

void CRichEditCtrlResult::SummaryReport(const TCaclOneStockResult& r)
{
    AppendLine(kSummaryRule, kReportRule);
    StockRow(r);
    const int years = r.endDate / 10000 - r.startDate / 10000;
    auto row = [&](const char* l1, const std::string& v1, const char* l2, const std::string& v2, bool end) {
        AppendRow2(std::string(l1) + ":", v1, std::string(l2) + ":", v2, kReportLabel, kReportValue, end);
    };
    row("年回报率", Percent(r.annualReturn), "年均交易次数", TimesF(r.tradesPerYear), true);
    row("胜率", Percent(r.winRate), "成功率", Percent(r.successRate), true);
    row("平均利润", Yuan(r.netProfit / (r.tradeCount == 0 ? 1 : r.tradeCount)), "年均信号数量",
        TimesF(r.signalCount / (years == 0 ? 1 : years)), true);
    row("最大单次盈利", Yuan(r.maxWin), "最大单次亏损", Yuan(r.maxLoss), true);
    row("交易次数", Times(r.tradeCount), "盈利交易次数", Times(r.winCount), false);
    AppendLine(FormatText("  (占%.2f%%)", r.winCount * 100.0 / (r.tradeCount == 0 ? 1 : r.tradeCount)), kReportRule);
}

void CRichEditCtrlResult::DetailReport(const TCaclOneStockResult& r)
{
    auto one = [&](const char* l, const std::string& v) { AppendRow(l, v, kReportLabel, kReportValue, true); };
    auto two = [&](const char* l1, const std::string& v1, const char* l2, const std::string& v2) {
        AppendRow2(l1, v1, l2, v2, kReportLabel, kReportValue, true);
    };
    auto blank = [&] { AppendText("\r\n", kReportBlank); };
    AppendLine(kDetailRule, kReportRule);
    StockRow(r);
    two("净利润:", Yuan(r.netProfit), "净利润率:", Percent(r.profitRate));
    two("总盈利:", Yuan(r.grossProfit), "总亏损:", Yuan(r.grossLoss));
    blank();
    two("交易次数:", Times(r.tradeCount), "胜率:", Percent(r.winRate));
    two("年均交易次数:", TimesF(r.tradesPerYear), "盈利/亏损交易次数:", FormatText("%d/%d", r.winCount, r.lossCount));
    blank();
    two("最大单次盈利:", Yuan(r.maxWin), "最大单次亏损:", Yuan(r.maxLoss));
    const double avgWin = r.grossProfit / (r.winCount == 0 ? 1 : r.winCount);
    const double avgLoss = r.grossLoss / (r.lossCount == 0 ? 1 : r.lossCount);
    two("平均盈利:", Yuan(avgWin), "平均亏损:", Yuan(avgLoss));
    const double avgProfit = r.netProfit / (r.tradeCount == 0 ? 1 : r.tradeCount);
    two("平均利润:", Yuan(avgProfit), "平均盈利/平均亏损:", Ratio(std::fabs(avgWin / NonZero(avgLoss))));
    blank();
    two("最大连续盈利次数:", Times(r.maxWinStreak), "最大连续亏损次数:", Times(r.maxLossStreak));
    one("交易平均周期数:", Ratio(r.avgPeriods));
    two("盈利交易平均周期:", Ratio(r.avgWinPeriods), "亏损交易平均周期:", Ratio(r.avgLossPeriods));
    const double p = r.grossProfit, l = r.grossLoss;
    // (P - |L|) / (P + |L|) for either sign of the loss.
    const double factor = l > 0 ? (p - l) / NonZero(p + l) : (p + l) / NonZero(p - l);
    one("盈利系数:", Ratio(factor));
    blank();
    two("最大浮动盈利:", Yuan(r.maxFloatProfit), "最大浮动亏损:", Yuan(r.maxFloatLoss));
    one("最大浮动盈亏差:", Ratio(r.maxFloatProfit - r.maxFloatLoss));
    blank();
    // The effective investment holds its commission already: shown as the profit rate takes it.
    two("总投入:", Yuan(r.totalInvested), "有效投入:", Yuan(r.effectiveInvested));
    two("年回报率:", Percent(r.annualReturn), "年有效回报率:", Percent(r.annualEffectiveReturn));
    two("简单买入持有回报:", Percent(r.holdReturn), "买入持有年回报率:", Percent(r.holdAnnualReturn));
    blank();
    two("总交易额:", Yuan(r.turnover), "交易费:", Yuan(r.fees));
    one("交易费/利润:", Ratio(r.fees / NonZero(r.netProfit)));
    blank();
    two("测试时间:", FormatText("%d-%d", r.startDate, r.endDate), "测试周期数:", FormatText("%d", r.periodCount));
    two("平均仓位:", Percent(r.avgPosition), "最大仓位:", Percent(r.maxPosition));
    two("平均持仓量:", FormatText("%.2f股", r.avgVolume), "最大持仓量:", FormatText("%.2f股", r.maxVolume));
    blank();
    AppendLine(kSignalRule, kReportRule);
    AppendLine("(统计所有买入信号点情况，不考虑交易测试中资金及策略造成的信号删除问题)", kReportLabel);
    one("成功率:", Percent(r.successRate));
    double perYear = r.periodCount / 250.0;
    if (std::fabs(perYear) < 0.001)
        perYear = 1.0;
    two("信号数量:", FormatText("%.0f", r.signalCount), "年均信号数量:", FormatText("%.2f次/年", r.signalCount / perYear));
    two("五日获利概率:", Percent(r.up5Rate), "十日获利概率:", Percent(r.up10Rate));
    two("二十日获利概率:", Percent(r.up20Rate), "目标周期获利概率:", Percent(r.upNRate));
}

void CRichEditCtrlResult::ShowNotice()
{
    Clear();
    AppendLine("------------------友情提示----------------------", kReportValue);
    AppendText("\t", kReportBlank);
    AppendLine("本测试结果仅供参考，风险自担！", kReportRule);
}

void CRichEditCtrlResult::EnableTips()
{
    if (m_pTip)
        return;
    auto tip = std::make_unique<CKtDataTip>();
    if (!tip->Create(this, 0))
        return;
    // Its own quick delay: the other data tips of the program keep theirs.
    tip->SetShowDelay(kExchTipDelayMs);
    m_pTip = std::move(tip);
}

std::string CRichEditCtrlResult::WordAt(const std::string& line, int offset)
{
    const std::u32string chars = plat::utf8ToCodePoints(line);
    const int n = static_cast<int>(chars.size());
    if (offset < 0 || offset > n)
        return {};
    int begin = offset;
    while (begin > 0 && IsWordChar(chars[size_t(begin - 1)]))
        --begin;
    int end = offset;
    while (end < n && (IsWordChar(chars[size_t(end)]) || chars[size_t(end)] == U'/'))
        ++end;
    std::string word;
    for (int i = begin; i < end; ++i)
        word += plat::utf8OfCodePoint(chars[size_t(i)]);
    return word;
}

std::string CRichEditCtrlResult::TipFor(const std::string& word)
{
    if (word.empty())
        return {};
    return plat::profile::readString(kExchTipSection, word, "", GetUserDataPath(kFolderSetting) + kExchTipFile);
}

std::string CRichEditCtrlResult::WordAtPoint(plat::Point client) const
{
    const int ch = charFromPos(client);
    if (ch < 0)
        return {};
    const int line = lineFromChar(ch);
    const int start = lineIndex(line);
    const int offset = ch - start;
    if (start < 0 || offset >= lineLength(ch))
        return {}; // past the line's end
    const plat::Point top = posFromChar(ch);
    const plat::Point next = posFromChar(ch + 1);
    const int right = next.y == top.y && next.x > top.x ? next.x : top.x + lineHeight() / 2;
    if (client.y < top.y || client.y >= top.y + lineHeight() || client.x < top.x || client.x >= right)
        return {};
    std::string text = lineText(line);
    text = std::string(plat::utf8Cut(text, kTipLineChars));
    return WordAt(text, offset);
}

void CRichEditCtrlResult::onMouseMove(uint32_t flags, plat::Point p)
{
    if (m_pTip && flags == 0) {
        const std::string word = WordAtPoint(p);
        const std::string tip = TipFor(word);
        if (!tip.empty())
            m_pTip->Show(clientToScreen(p), word, tip, id(), 0);
    }
    CRichEditCtrlEx::onMouseMove(flags, p);
}

} // namespace formula
