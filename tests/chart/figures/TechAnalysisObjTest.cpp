// The indicator objects: MIKE, the index code helper, the style-command slots, the lines' value
// range, the export texts and the clipboard copies.
#include "chart/figures/TechAnalysisObj.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "chart/CutTechAnalysis.h"
#include "chart/KLineData.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/objects/ChartObjectsTestSupport.h"
#include "chart/painter/KtLinear.h"
#include "common/ValueFormat.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "formula/data/KtDataSource.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/MapVariabile.h"
#include "formula/engine/NumericValue.h"
#include "formula/functions/SystemFunctionTable.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/MarketTypes.h"
#include "host/CommandIds.h"
#include "platform/paint/Clipboard.h"
#include "platform/ui/ModalHook.h"
#include "tests/chart/PainterTestSupport.h"

namespace TechAnalysisObjTest_local {

std::vector<StockDay> Bars(int n)
{
    std::vector<StockDay> bars;
    for (int i = 0; i < n; ++i) {
        StockDay b;
        b.date = std::uint32_t(20150601 + i);
        b.open = 10000 + 10 * i;
        b.close = b.open + 30;
        b.high = b.close + 20;
        b.low = b.open - 20;
        b.volume = 100u + std::uint32_t(i);
        b.amount = 5000 + i;
        bars.push_back(b);
    }
    return bars;
}

class TechObjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        charttest::EnsureApp();
        plat::setModalHook([this](const plat::ModalRequest& r) {
            boxes.push_back(r.text);
            return 1;
        });
    }
    void TearDown() override { plat::setModalHook(nullptr); }
    std::unique_ptr<CDrawTechKLine> Figure(const std::string& name, int n)
    {
        auto f = std::make_unique<CDrawTechKLine>(plat::Rect{0, 0, 600, 300}, plat::Rect{}, name, 9, nullptr, nullptr);
        f->SetKLineDataBlock(&block);
        bars = Bars(n);
        KLineDataNotice notice;
        notice.count = n;
        notice.bars = bars.data();
        f->SetKLineData(notice, &view, false, -1);
        return f;
    }
    // A line over the object's bars with the values given (the rest no value).
    static formula::CLineProperty* AddLine(CTechAnalysisObj* object, const std::string& name,
                                           const std::vector<double>& values, std::uint32_t flags = 0x200000)
    {
        formula::CLineProperty* line = object->AddLine();
        line->name = name;
        line->lineFlags = flags;
        line->AllocSeries(object->GetValueLength());
        for (int i = 0; i < int(values.size()) && i < line->count; ++i)
            line->series[i] = formula::DoubleValue(values[std::size_t(i)]);
        return line;
    }
    CCutTechAnalysis page;
    CodeInfo code{std::uint16_t(paintertest::kTestMarket), "A00001"};
    AnalisysObjData block{&page, 0, &code};
    charttest::RecordingView view;
    std::vector<StockDay> bars;
    std::vector<std::string> boxes;
};

TEST_F(TechObjects, MikeIsZeroUntilItHasNBarsAndItsSeventhValueIsTheClose)
{
    auto f = Figure("KLINE", 40);
    CTechAnalysisMIKE mike;
    EXPECT_EQ(mike.GetPreferredRows(), 5);
    EXPECT_EQ(mike.GetMaxParam(), 25);
    mike.SetValueLength(40);
    EXPECT_EQ(mike.Compute(f.get(), 0, 40, 0), 0);
    for (int i = 0; i < 25; ++i)
        for (int k = 0; k < CTechAnalysisMIKE::kLines; ++k)
            ASSERT_EQ(mike.GetArrayValue(k, i), 0) << "bar " << i << " value " << k;
    EXPECT_EQ(mike.GetArrayValue(6, 30), bars[30].close);
    // Bar 25 over bars 0..24: H = 10290, L = 9980, S = sum of (h + l + c) / 3.
    long long s = 0;
    for (int j = 0; j < 25; ++j)
        s += (bars[j].high + bars[j].low + bars[j].close) / 3;
    const long long n = 25, h = 10240 + 50, l = 9980;
    EXPECT_EQ(mike.GetArrayValue(0, 25), (2 * s - n * l) / n);
    EXPECT_EQ(mike.GetArrayValue(2, 25), (2 * n * h - n * l) / n);
    EXPECT_EQ(mike.GetArrayValue(5, 25), (2 * n * l - n * h) / n);
    // Nothing for a range past the values or a parameter that is not positive.
    EXPECT_EQ(mike.Compute(f.get(), 0, 41, 0), 0 + 0) << "answers first";
    mike.Params()[0] = 0;
    EXPECT_EQ(mike.Compute(f.get(), 3, 10, 0), 3);
}

TEST(IndexCodes, MarketIndicesTakeTheirExchangeCodes)
{
    struct Case {
        std::uint16_t market;
        const char* code;
        int result;
        const char* expected;
    } cases[] = {
        {0x1200, "2A01", 1, "399001"}, {0x1100, "1A0001", 1, "000001"}, {0x110E, "1A0001", 1, "000001"},
        {0x1100, "600000", 0, "600000"}, {0x1101, "1A0001", 0, "1A0001"}, {0x2100, "2A01", 0, "2A01"},
        {0x1000, "2A01", 0, "2A01"},
    };
    for (const Case& c : cases) {
        const CodeInfo in(c.market, c.code);
        CodeInfo out;
        EXPECT_EQ(ToExchangeIndexCode(&in, &out), c.result) << c.code << " " << c.market;
        EXPECT_EQ(CodeInfo::GetCodeText(&out), c.expected);
        EXPECT_EQ(out.market, c.market);
    }
    EXPECT_EQ(CodeInfoTestType(0x1234, 0x00F0), 0x0030);
}

TEST_F(TechObjects, TheMainChartObjectSharesOneStyleCommand)
{
    auto a = CTechAnalysisObj::Create("kline", false);
    auto b = CTechAnalysisObj::Create("CLOSE", false);
    EXPECT_EQ(a->GetStyleCommand(), kFormClose) << "the newest decides";
    a->SetStyleCommand(kCmdXO);
    EXPECT_EQ(b->GetStyleCommand(), kCmdXO);
    EXPECT_EQ(b->IsStyleCommand(-1), 1);
    EXPECT_EQ(b->IsStyleCommand(kCmdXO), 1);
    EXPECT_EQ(b->IsStyleCommand(kStyleCommandBar), 0);
    a->SetMainStyle(3);
    EXPECT_EQ(a->GetMainStyle(), 3);
    EXPECT_NE(a->GetLowMark(), nullptr);
    auto formula = CTechAnalysisObj::Create("MACD", false);
    formula->SetStyleCommand(kStyleCommandBar);
    EXPECT_EQ(formula->GetStyleCommand(), -1);
    EXPECT_EQ(formula->IsStyleCommand(-1), 0);
    EXPECT_EQ(formula->GetLowMark(), nullptr);
    EXPECT_EQ(formula->GetMainStyle(), 0);
    EXPECT_EQ(formula->GetTitleFlags(), 0);
    formula->SetTitleMode(1);
    EXPECT_EQ(formula->GetTitleFlags(), 2048);
    a->SetTitleMode(1);
    EXPECT_EQ(a->GetTitleFlags(), 0) << "the price scale keeps its title";
    CTechAnalysisObj::SharedStyleCommand() = kCmdKLine;
}

TEST_F(TechObjects, TheLinesRangeSkipsNoValuesAndExcludedLines)
{
    auto f = Figure("TESTFORMULA", 5);
    CTechAnalysisObj* object = f->GetTechAnalysisObj();
    ASSERT_EQ(object->GetValueLength(), 5);
    AddLine(object, "A", {formula::kNoValue, formula::kNoValue, formula::kNoValue, formula::kNoValue, formula::kNoValue});
    object->CalcVisibleRange(f.get(), 0, 5, 1);
    EXPECT_DOUBLE_EQ(object->GetMax().value, kEmptyRangeMax) << "no value leaves the range empty";
    EXPECT_DOUBLE_EQ(object->GetMin().value, kEmptyRangeMin);
    EXPECT_EQ(object->GetLinesInRange(), 1);

    AddLine(object, "B", {1, 2, 3, 4, 5});
    AddLine(object, "C", {-100, 100, 0, 0, 0}, 0x200000 | 0x40000000);
    AddLine(object, "D", {-50, 50, 0, 0, 0}, 0);  // computed, not drawn
    object->CalcVisibleRange(f.get(), 1, 4, 1);
    EXPECT_DOUBLE_EQ(object->GetMin().value, 2.0);
    EXPECT_DOUBLE_EQ(object->GetMax().value, 4.0);
    EXPECT_EQ(object->GetLinesInRange(), 2);

    // Reference values restart the range.
    f->GetLinear()->AddReferenceValue(20.0);
    f->GetLinear()->AddReferenceValue(-20.0);
    object->CalcVisibleRange(f.get(), 0, 5, 0);
    EXPECT_DOUBLE_EQ(object->GetMax().value, 20.0);
    EXPECT_DOUBLE_EQ(object->GetMin().value, -20.0);
    f->GetLinear()->ClearReferenceValues();

    // A flat zero line over the first bar only gets -1 .. 1.
    auto g = Figure("TESTFORMULA", 5);
    AddLine(g->GetTechAnalysisObj(), "Z", {0, 0, 0, 0, 0});
    g->GetTechAnalysisObj()->CalcVisibleRange(g.get(), 0, 1, 1);
    EXPECT_DOUBLE_EQ(g->GetTechAnalysisObj()->GetMin().value, -1.0);
    EXPECT_DOUBLE_EQ(g->GetTechAnalysisObj()->GetMax().value, 1.0);

    // Invalid ranges change nothing.
    const double before = object->GetMax().value;
    object->CalcVisibleRange(f.get(), 3, 3, 1);
    object->CalcVisibleRange(f.get(), 0, 6, 1);
    EXPECT_DOUBLE_EQ(object->GetMax().value, before);
}

TEST_F(TechObjects, ExportTextsNameAndFormatTheLines)
{
    auto f = Figure("TESTFORMULA", 3);
    CTechAnalysisObj* object = f->GetTechAnalysisObj();
    object->GetFormulaKey().strName = "MA";
    AddLine(object, "MA5", {1.5, 2.25, 3});
    AddLine(object, "", {7, formula::kNoValue, 9});
    object->SetRange(1.0, 8.0);
    EXPECT_EQ(object->GetLineNames("|"), "MA.MA5|MA|");
    EXPECT_EQ(object->GetValuesAt(1, "|"), "2.250||") << "no value is at or above the maximum";
    EXPECT_EQ(object->GetValuesAt(0, "|"), "1.500|7.000|");
    EXPECT_EQ(object->GetValuesAt(2, "|"), "3.000||") << "9 is above the maximum";
    EXPECT_EQ(object->GetValuesAt(3, "|"), "") << "outside the values";
}

TEST_F(TechObjects, ASelectionEndingAtTheLastBarCopiesItsRows)
{
    auto f = Figure("TESTFORMULA", 5);
    CTechAnalysisObj* object = f->GetTechAnalysisObj();
    object->GetFormulaKey().strName = "MA";
    AddLine(object, "MA5", {1, 2, 3, 4, 5});
    AddLine(object, "BIG", {100, 100, 100, 100, 100});
    object->SetRange(0.0, 50.0);
    // Three bars ending at the last: the end position plus 2 reaches past it and is clamped.
    f->SetSelectionRecord(3.0, 3.0);
    ASSERT_EQ(object->CopyRangeToClipboard(f.get()), 1);
    const std::string text = plat::getClipboardText();
    const std::string header = std::string(" 时  间  \t开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\t") + "MA5\tBIG\t\r\n";
    ASSERT_EQ(text.substr(0, header.size()), header);
    std::vector<std::string> rows;
    for (std::size_t at = header.size(); at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        rows.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].substr(0, 9), "20150603\t");
    EXPECT_NE(rows[2].find("\t5.000000\t\t"), std::string::npos) << rows[2];
    EXPECT_EQ(rows[2].substr(0, 9), "20150605\t");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "已复制20150603至20150605数据到剪贴板上!");
    // The prices go through the instrument's price unit.
    std::string price;
    FormatLongValue(bars[4].open, 0, GetPriceUnit(&code), std::int16_t(GetPriceDecimals(&code)), price, 0);
    EXPECT_NE(rows[2].find("\t" + price + "\t"), std::string::npos) << rows[2] << "|" << price;

    f->SetSelectionRecord(0.0, 2.0);
    EXPECT_EQ(object->CopyRangeToClipboard(f.get()), 0) << "no bars selected";
}

TEST_F(TechObjects, TheMainChartObjectCopiesSevenIntegerColumns)
{
    auto f = Figure("KLINE", 2);
    ASSERT_EQ(f->GetTechAnalysisObj()->CopyAllToClipboard(), 1);
    const std::string expected = std::string(" 时  间  \t开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\t\r\n") +
                                 "20150601\t10000\t10050\t9980\t10030\t100\t5000\t\r\n" +
                                 "20150602\t10010\t10060\t9990\t10040\t101\t5001\t\r\n";
    EXPECT_EQ(plat::getClipboardText(), expected);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "数据已复制到剪贴板上！");
}

TEST_F(TechObjects, DrawnLinesReachTheFigureWithTheirColours)
{
    auto f = Figure("TESTFORMULA", 20);
    CTechAnalysisObj* object = f->GetTechAnalysisObj();
    formula::CLineProperty* line = AddLine(object, "FIVE", std::vector<double>(20, 5.0));
    line->colour = plat::rgb(250, 10, 10);
    formula::CLineProperty* hidden = AddLine(object, "OFF", std::vector<double>(20, 8.0), 0);
    hidden->colour = plat::rgb(10, 250, 10);
    object->SetRange(0.0, 10.0);
    paintertest::LayOut(*f, 0, {0, 0, 0, 0}, 600, 300);
    CKtLinear& painter = *f->GetLinear();
    painter.SetValueRange(0, 10, 0, 0, 1, 0, 0);
    QImage image = paintertest::BlackImage(600, 300);
    plat::Dc dc(image);
    painter.BeginDraw(&dc);
    EXPECT_EQ(object->Draw(&dc, 0, f.get(), f->GetStartIndex(), 20 - f->GetStartIndex()), 1) << "only the drawn line";
    painter.EndDraw();
    const auto red = [](plat::Color c) { return c == plat::rgb(250, 10, 10); };
    const auto green = [](plat::Color c) { return c == plat::rgb(10, 250, 10); };
    EXPECT_TRUE(paintertest::AnyPixel(image, {0, 140, 600, 160}, red)) << "half way up";
    EXPECT_FALSE(paintertest::AnyPixel(image, {0, 0, 600, 140}, red));
    EXPECT_FALSE(paintertest::AnyPixel(image, {0, 0, 600, 300}, green));

    // The drawn line is hit half way up, and reported with flag 0x4000.
    const int x = f->GetBarXAbs(f->GetStartIndex() + 3);
    formula::CLineProperty* hit = nullptr;
    EXPECT_NE(object->HitTest(f.get(), {x, 150}, 0x4000, &hit), -1);
    EXPECT_EQ(hit, line);
    EXPECT_EQ(object->HitTest(f.get(), {x, 20}, 0x4000, &hit), -1);
    CDrawTechKLine none;
    EXPECT_EQ(none.HitTestBars({x, 150}, 0), -1) << "no bars";

    // A screening formula and a formula unfit for the period draw nothing.
    object->AddStyle(2);
    EXPECT_EQ(object->Draw(&dc, 0, f.get(), 0, 20), 0);
    object->RemoveStyle(2);
    object->GetFormulaKey().wFlags |= kKeyWrongPeriod;
    EXPECT_EQ(object->Draw(&dc, 0, f.get(), 0, 20), 0);
}

// A formula compiled against the system functions, the shared maps restored afterwards.
class FormulaObjects : public TechObjects {
protected:
    void SetUp() override
    {
        TechObjects::SetUp();
        savedFormulas = formula::SharedFormulaMap();
        savedVariables = formula::SharedVariableMap();
        savedFunctions = formula::SharedFunctionMap();
        formula::CMapVariabile* table = &functions;
        formula::BuildSystemFunctions(table);
        formula::SetSharedMaps(&formulas, &variables, &functions);
    }
    void TearDown() override
    {
        formula::SetSharedMaps(savedFormulas, savedVariables, savedFunctions);
        formula::FreeVariableMap(&functions, false);
        TechObjects::TearDown();
    }
    formula::CExpression* Compile(const std::string& name, int kind, const std::string& text)
    {
        auto e = std::make_unique<formula::CExpression>();
        e->SetName(name);
        e->SetKind(std::uint8_t(kind));
        EXPECT_EQ(e->Compile(text), 0) << text;
        expressions.push_back(std::move(e));
        return expressions.back().get();
    }
    // A fresh formula object shown by the figure, its arrays sized to the bars.
    std::unique_ptr<CTechAnalysisObj> Object(CDrawTechKLine* figure)
    {
        auto object = CTechAnalysisObj::Create("", false);
        object->SetOwner(figure);
        object->SetValueLength(figure->GetDataCount());
        return object;
    }
    void LoadSource(CDrawTechKLine* figure)
    {
        source.LoadBars(bars.data(), int(bars.size()), 1, 1, 0, 1, 2, formula::kFieldAll, 0, int(sizeof(StockDay)));
        figure->SetDataSource(&source);
    }
    formula::CMapVariabile formulas, variables, functions;
    formula::CMapVariabile *savedFormulas = nullptr, *savedVariables = nullptr, *savedFunctions = nullptr;
    std::vector<std::unique_ptr<formula::CExpression>> expressions;
    formula::CKtDataSource source;
};

TEST_F(FormulaObjects, OutputsWithoutColoursTakeTheSharedColoursInOrder)
{
    auto f = Figure("KLINE", 5);
    paintertest::Settings();
    auto object = Object(f.get());
    formula::CExpression* e = Compile("TESTLINES", 1, "A:C;B:C+1;D:C+2;");
    ASSERT_EQ(object->SetExpression(e), 1);
    ASSERT_EQ(object->GetLineCount(), 3);
    CPublicData* data = paintertest::Settings();
    ASSERT_GE(data->GetIndicatorLineCount(), 3);
    const char* names[] = {"A", "B", "D"};
    for (int i = 0; i < 3; ++i) {
        const formula::CLineProperty* line = object->GetLine(i);
        EXPECT_EQ(line->name, names[i]);
        EXPECT_TRUE(line->lineFlags & 0x200000) << i;
        EXPECT_EQ(line->colour, std::uint32_t(data->GetIndicatorLineColor(i)->crColor)) << i;
        EXPECT_EQ(line->drawShort, i);
        EXPECT_EQ(line->count, 5) << "sized to the bars";
    }
    EXPECT_EQ(object->GetFormulaKey().strName, "TESTLINES");
    EXPECT_TRUE(object->GetFormulaKey().wFlags & kKeyCompiled);
    EXPECT_FALSE(object->GetFormulaKey().wFlags & kKeyReload);
    EXPECT_EQ(object->LoadFormula("OTHER", 1), 0) << "bound to its formula";
    EXPECT_EQ(object->LoadFormula("testlines", 1), 1) << "the same name in any case";
    EXPECT_EQ(object->LoadFormula("TESTLINES", 3), 0) << "not a formula type";

    LoadSource(f.get());
    EXPECT_EQ(object->Compute(f.get(), 0, 5, 0), 0);
    const formula::CLineProperty* b = object->GetLine(1);
    const double step = object->GetLine(0)->series[1].value - object->GetLine(0)->series[0].value;
    EXPECT_GT(step, 0.0) << "the closes rise";
    EXPECT_DOUBLE_EQ(b->series[4].value - object->GetLine(0)->series[4].value, 1.0);
    EXPECT_EQ(object->Compute(f.get(), 0, 5, 1), 0) << "a push computes no ordinary lines";
    EXPECT_EQ(object->Compute(f.get(), 4, 2, 0), 4) << "an invalid range answers first";
    object->CalcVisibleRange(f.get(), 0, 5, 1);
    EXPECT_DOUBLE_EQ(object->GetMax().value, object->GetLine(2)->series[4].value);
    EXPECT_DOUBLE_EQ(object->GetMin().value, object->GetLine(0)->series[0].value);
}

// A longer period, or a formula saved again under its name, leaves bars without value that had one:
// a new computation shows them so, not the old values.
TEST_F(FormulaObjects, ARecomputationClearsTheBarsThatNoLongerHaveAValue)
{
    auto f = Figure("KLINE", 6);
    auto object = Object(f.get());
    LoadSource(f.get());
    auto owned = std::make_unique<formula::CExpression>();
    formula::CExpression* e = owned.get();
    e->SetName("TESTPERIOD");
    e->SetKind(1);
    auto* n = new formula::CNumericValue(2.0);
    e->AddParam("N", n);
    ASSERT_EQ(e->Compile("A:MA(C,N);B:C>O;"), 0);
    expressions.push_back(std::move(owned));
    ASSERT_EQ(object->SetExpression(e), 1);
    ASSERT_EQ(object->Compute(f.get(), 0, 6, 0), 0);
    ASSERT_FALSE(object->GetLine(0)->series[1].IsNoValue()) << "a 2-bar average from bar 1";

    n->SetValue(4.0);
    ASSERT_EQ(object->Compute(f.get(), 0, 6, 0), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(object->GetLine(0)->series[i].IsNoValue()) << "bar " << i << " of a 4-bar average";
    EXPECT_FALSE(object->GetLine(0)->series[3].IsNoValue());

    // Saved again with its second line looking a bar ahead: the newest bar has nothing to show.
    ASSERT_EQ(e->Compile("A:MA(C,N);B:REF(C,-1);"), 0);
    ASSERT_EQ(object->SetExpression(e), 1);
    ASSERT_EQ(object->Compute(f.get(), 0, 6, 0), 0);
    EXPECT_TRUE(object->GetLine(1)->series[5].IsNoValue()) << "not the 1 of C>O before";
    EXPECT_DOUBLE_EQ(double(object->GetLine(1)->series[4].value), double(bars[5].close));
}

// A drawing statement without a name keeps the engine's name for it, by which the title leaves it
// out (it showed a bare price there); exports name it by the formula.
TEST_F(FormulaObjects, AStatementWithoutANameStaysOutOfTheTitleAndExportsAsTheFormula)
{
    auto f = Figure("KLINE", 5);
    auto object = Object(f.get());
    ASSERT_EQ(object->SetExpression(Compile("TESTDRAW", 1, "A:C;DRAWTEXT(C>O,L,'X');")), 1);
    ASSERT_EQ(object->GetLineCount(), 2);
    EXPECT_EQ(object->GetLine(0)->name, "A");
    EXPECT_EQ(object->GetLine(1)->name.rfind("DEFAULTDRAWLINE", 0), 0u) << object->GetLine(1)->name;
    EXPECT_EQ(object->GetLineNames("|"), "TESTDRAW.A|TESTDRAW|");
}

// DRAWTEXT(C>O,...) marks every rising bar of the chart, not only those before the first bar that
// fell (the bars between carry a price but no mark).
TEST_F(FormulaObjects, AConditionalDrawTextMarksEveryBarWhereItsConditionHolds)
{
    auto f = Figure("KLINE", 20);
    for (int i = 0; i < 20; ++i)
        if (i % 3 == 1)
            bars[std::size_t(i)].close = bars[std::size_t(i)].open - 30;  // a falling bar
    LoadSource(f.get());
    auto object = Object(f.get());
    ASSERT_EQ(object->SetExpression(Compile("TESTMARKS", 1, "DRAWTEXT(C>O,C,'X');")), 1);
    ASSERT_EQ(object->Compute(f.get(), 0, 20, 0), 0);
    paintertest::LayOut(*f, 0, {0, 0, 0, 0}, 600, 300);
    CKtLinear& painter = *f->GetLinear();
    painter.SetValueRange(9000, 11000, 0, 0, 1, 0, 0);
    object->SetRange(9000.0, 11000.0);
    int marks = 0;
    painter.SetTextProbe([&marks](int, int, const std::string& text, plat::Color) { marks += text == "X"; });
    QImage image = paintertest::BlackImage(600, 300);
    plat::Dc dc(image);
    painter.BeginDraw(&dc);
    object->Draw(&dc, 0, f.get(), f->GetStartIndex(), 20 - f->GetStartIndex());
    painter.EndDraw();
    painter.SetTextProbe(nullptr);
    int rising = 0;
    for (int i = f->GetStartIndex(); i < 20; ++i)
        rising += bars[std::size_t(i)].close > bars[std::size_t(i)].open;
    ASSERT_GT(rising, 3);
    EXPECT_EQ(marks, rising);
}

TEST_F(FormulaObjects, ReferenceLinesAreNotDrawnButMarkThePainter)
{
    auto f = Figure("KLINE", 5);
    auto object = Object(f.get());
    ASSERT_EQ(object->SetExpression(Compile("TESTREF", 1, "A:C;REFLINE:20;")), 1);
    ASSERT_EQ(object->GetLineCount(), 2);
    EXPECT_FALSE(object->GetLine(1)->lineFlags & 0x200000);
    EXPECT_EQ(f->GetLinear()->GetReferenceValues(), std::vector<double>{20.0});

    auto colouring = Object(f.get());
    ASSERT_EQ(colouring->SetExpression(Compile("TESTCOLOURREF", 8, "A:C;REFLINE:20;")), 1);
    EXPECT_TRUE(f->GetLinear()->GetReferenceValues().empty()) << "not in a colour K-line formula";
}

TEST_F(FormulaObjects, UnknownFormulasWaitForAReloadAndPeriodsCanExcludeOne)
{
    auto f = Figure("KLINE", 5);
    auto object = Object(f.get());
    EXPECT_EQ(object->LoadFormula("TESTNOSUCH", 1), 1);
    EXPECT_TRUE(object->GetFormulaKey().wFlags & kKeyReload);
    EXPECT_EQ(object->GetLineCount(), 0);
    EXPECT_EQ(object->LoadFormula("", 1), 0);

    auto day = Object(f.get());
    formula::CExpression* e = Compile("TESTDAYLESS", 1, "A:C;");
    e->SetDisabledPeriods(1 << 6);
    ASSERT_EQ(day->SetExpression(e), 1);
    ASSERT_EQ(page.Period().code, 6) << "a day page";
    EXPECT_EQ(day->IsPeriodExcluded(&page), 1);
    EXPECT_TRUE(day->GetFormulaKey().wFlags & kKeyWrongPeriod);
    e->SetDisabledPeriods(1 << 5);
    EXPECT_EQ(day->IsPeriodExcluded(&page), 0);
    EXPECT_FALSE(day->GetFormulaKey().wFlags & kKeyWrongPeriod);
    EXPECT_EQ(day->IsPeriodExcluded(nullptr), 0);
}

// A keyword that reports the attribute kind K for the value V.
template <int K, int V>
formula::DoubleValue* KindKeyword(formula::DoubleValue* result, formula::CExpression*, formula::FunctionParam*,
                                  formula::ExpCalcContext*, int* kind)
{
    result->value = V;
    result->handle = 0;
    if (kind)
        *kind = K;
    return result;
}

TEST_F(FormulaObjects, AttributesApplyByTheKindTheyReport)
{
    paintertest::Settings();  // the shared colour table
    functions.Add("TESTOUTKIND", new formula::CFunExpresion(9001, "TESTOUTKIND", 0, KindKeyword<4, 17>, -1));
    functions.Add("TESTTHIN", new formula::CFunExpresion(9002, "TESTTHIN", 0, KindKeyword<0x80000, 0>, -1));
    functions.Add("TESTODDKIND", new formula::CFunExpresion(9003, "TESTODDKIND", 0, KindKeyword<7, 1>, -1));
    functions.Add("TESTWIDEKIND", new formula::CFunExpresion(9004, "TESTWIDEKIND", 0, KindKeyword<40, 1>, -1));
    auto f = Figure("KLINE", 5);
    auto object = Object(f.get());
    formula::CExpression* e = Compile("TESTKINDS", 1,
                                      "A:C,COLORRED,DOT;"          // a colour and a style wherever they stand
                                      "B:C,0,-1,7;"                // by place: flags, shared colour, style 7
                                      "D:C,TESTOUTKIND,TESTTHIN;"  // output kind 17, a zero width
                                      "G:C,TESTWIDEKIND,TESTODDKIND,COLORBLUE;");
    ASSERT_EQ(object->SetExpression(e), 1);
    ASSERT_EQ(object->GetLineCount(), 4);
    const formula::CLineProperty* a = object->GetLine(0);
    EXPECT_EQ(a->colour, 0x0000FFu);
    EXPECT_EQ(a->drawByte, 0) << "its own colour";
    EXPECT_EQ(a->style, 2);
    EXPECT_FALSE(a->lineFlags & 0xFF) << "the colour did not become flags";

    const formula::CLineProperty* b = object->GetLine(1);
    EXPECT_EQ(b->style, 0) << "a style above 5";
    EXPECT_EQ(b->drawByte, 1) << "-1: the next shared colour";

    const formula::CLineProperty* d = object->GetLine(2);
    EXPECT_EQ(d->outputKind, 17);
    EXPECT_EQ(object->GetDrawFlags(), 17) << "the output kinds join the object's draw flags";
    EXPECT_EQ(d->drawWord1, 0);
    EXPECT_TRUE(d->lineFlags & 0x10000) << "a zero width";

    const formula::CLineProperty* g = object->GetLine(3);
    EXPECT_EQ(g->drawByte, 1) << "kind 40 is accepted, kind 7 ends the list before the colour";

    // Kind 1 (drawn by the figure) asks for a whole redraw; a push computes only such lines.
    LoadSource(f.get());
    EXPECT_EQ(object->Compute(f.get(), 0, 5, 0), -1);
    EXPECT_EQ(object->Compute(f.get(), 0, 5, 1), -1);
}

TEST_F(FormulaObjects, AColourFormulaJoinsTheMainFiguresColouringList)
{
    auto main = Figure("KLINE", 5);
    ASSERT_TRUE(main->SetFixedId(0x20000));
    auto f = Figure("KLINE", 5);
    const std::vector<CKtBase*> linked{main.get(), f.get()};
    f->GetLinear()->SetLinkedFigures(&linked, nullptr);

    formula::CExpression* hiding = Compile("TESTCOLOURHIDE", 8, "A:C;");
    hiding->SetStyle(128);
    auto object = Object(f.get());
    ASSERT_EQ(object->SetExpression(hiding), 1);
    EXPECT_EQ(main->ColourFormulas(), std::vector<formula::CExpression*>{hiding});
    EXPECT_FALSE(main->GetTechAnalysisObj()->IsLinesVisible()) << "style 128 hides the bars";

    formula::CExpression* showing = Compile("TESTCOLOURSHOW", 8, "A:C;");
    auto second = Object(f.get());
    ASSERT_EQ(second->SetExpression(showing), 1);
    EXPECT_EQ(main->ColourFormulas().size(), 2u);
    EXPECT_TRUE(main->GetTechAnalysisObj()->IsLinesVisible());
    EXPECT_EQ(second->RegisterColourFormula(&page), 1);
    EXPECT_EQ(main->ColourFormulas().size(), 2u) << "listed once";

    auto indicator = Object(f.get());
    ASSERT_EQ(indicator->SetExpression(Compile("TESTPLAIN", 1, "A:C;")), 1);
    EXPECT_EQ(indicator->RegisterColourFormula(&page), 0) << "not a colour formula";
    EXPECT_EQ(main->ColourFormulas().size(), 2u);
}

TEST_F(TechObjects, TheMainChartObjectHitsItsBarsFirst)
{
    auto f = Figure("KLINE", 200);  // a full window
    paintertest::LayOut(*f, 0, {0, 0, 0, 0}, 600, 300);
    CTechAnalysisObj* object = f->GetTechAnalysisObj();
    object->CalcVisibleRange(f.get(), f->GetStartIndex(), f->GetEndIndex(), 1);
    f->TakeObjectRange();
    CKtLinear& painter = *f->GetLinear();
    painter.SetValueRange(f->GetMinValue().value, f->GetMaxValue().value, 0, 0, 1, 0, 0);
    const int bar = f->GetStartIndex() + 10;
    const StockDay& b = bars[std::size_t(bar)];
    const int y = painter.GetPlot().bottom - painter.ValueToY((b.open + b.close) / 2.0);
    const int hit = object->HitTest(f.get(), {f->GetBarXAbs(bar), y}, 0, nullptr);
    EXPECT_EQ(hit, bar - f->GetStartIndex()) << "the bar under the point, counted from the window";
    EXPECT_EQ(object->HitTest(f.get(), {f->GetBarXAbs(bar), painter.GetPlot().top + 2}, 0, nullptr), -1)
        << "above the bars and without lines";
}


// A caller keeps hit-test answers while the figure's digest stands: a change that moves an answer
// must move the digest, and laying the same figure out again must not.
TEST_F(TechObjects, TheHitTestDigestMovesWithEveryChangeThatMovesAnAnswer)
{
    const struct {
        const char* change;
        bool moves;
        std::function<void(CDrawTechKLine&, formula::CLineProperty&)> make;
    } cases[] = {
        {"laid out again as it was", false, [](CDrawTechKLine& f, formula::CLineProperty&) {
             paintertest::LayOut(f, 0, {0, 0, 0, 0}, 600, 300);
         }},
        {"a line's values", true, [](CDrawTechKLine& f, formula::CLineProperty& line) {
             for (int i = f.GetStartIndex(); i < line.count; ++i) line.series[i] = formula::DoubleValue(10300.0);
         }},
        {"the line no longer drawn", true, [](CDrawTechKLine&, formula::CLineProperty& line) { line.lineFlags = 0; }},
        {"a bar's open and close", true, [this](CDrawTechKLine& f, formula::CLineProperty&) {
             StockDay& b = bars[std::size_t(f.GetStartIndex() + 10)];
             b.open -= 60;
             b.close -= 60;
         }},
        {"the painter's range", true, [](CDrawTechKLine& f, formula::CLineProperty&) {
             f.GetLinear()->SetValueRange(9000.0, 13000.0, 0, 0, 1, 0, 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        auto f = Figure("KLINE", 200);
        paintertest::LayOut(*f, 0, {0, 0, 0, 0}, 600, 300);
        CTechAnalysisObj* object = f->GetTechAnalysisObj();
        formula::CLineProperty* line = AddLine(object, "MID", std::vector<double>(200, 11000.0));
        object->CalcVisibleRange(f.get(), f->GetStartIndex(), f->GetEndIndex(), 1);
        f->TakeObjectRange();
        f->GetLinear()->SetValueRange(f->GetMinValue().value, f->GetMaxValue().value, 0, 0, 1, 0, 0);
        // The answers down the columns of a few bars, every other row.
        const auto answers = [&] {
            std::vector<int> hits;
            for (const int bar : {5, 10, 20})
                for (int y = 0; y < 300; y += 2)
                    hits.push_back(object->HitTest(f.get(), {f->GetBarXAbs(f->GetStartIndex() + bar), y}, kHitNoSelect, nullptr));
            return hits;
        };
        const std::vector<int> before = answers();
        const std::uint64_t digest = f->HitTestDigest();
        c.make(*f, *line);
        EXPECT_EQ(answers() != before, c.moves) << "the case changes what is hit, or not";
        EXPECT_EQ(f->HitTestDigest() != digest, c.moves);
    }
}

} // namespace TechAnalysisObjTest_local
