// The technical-analysis page's construction (figures, panes, ratios, periods) and the requests
// its first round and its later history requests carry.
#include "chart/kline/CutTechAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "chart/figures/DrawTechKLine.h"
#include "chart/kline/TechPageTestSupport.h"
#include "chart/objects/KtRequest.h"
#include "common/InfoPaths.h"
#include "dialogs/TechUnionItem.h"
#include "chart/figures/TechAnalysisObj.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/LineProperty.h"
#include "formula/engine/MapVariabile.h"
#include "formula/functions/SystemFunctionTable.h"
#include "tests/host/FakeWorkspace.h"

namespace techpagerequeststest_local {

using namespace techpagetest;
using charttest::U16At;
using charttest::U32At;

class TechPage : public TechPageFixture {};

std::vector<std::string> NamesOf(const CCutTechAnalysis& page)
{
    std::vector<std::string> names;
    for (CDrawTechKLine* f : page.Figures())
        names.push_back(f->GetTechName() + (f->IsVisible() ? "" : "(hidden)"));
    return names;
}

TEST_F(TechPage, FigureCountsOutsideOneToThreeBuildThreeRowsAndOddPeriodsBecomeTheDay)
{
    StockUserInfo* stock = Stock(0x1101, "600000");
    struct Case {
        int figures, period, panes, wantPeriod;
    };
    for (const Case c : {Case{0, 0, 3, 6}, Case{7, 10, 3, 6}, Case{2, 7, 2, 7}, Case{1, 9, 1, 9}}) {
        auto page = MakePage(stock, c.figures, c.period);
        EXPECT_EQ(int(page->GetPanes().size()), c.panes) << c.figures;
        EXPECT_EQ(page->Period().code, c.wantPeriod) << c.period;
    }
    auto page = MakePage(stock, 3, 6);
    EXPECT_EQ(NamesOf(*page), (std::vector<std::string>{"KLINE", "VOL", "MACD", "MA", "净值(hidden)"}));
    EXPECT_EQ(page->GetMainFigure()->GetObjectId(), kMainKLineObjectId);
    EXPECT_EQ(page->GetHelpID(), "[技术分析]");
}

TEST_F(TechPage, AForexInstrumentHasNoVolumeButKdjAndAHiddenNetValue)
{
    auto page = MakePage(Stock(0x8101, "USDJPY"), 3, 6);
    EXPECT_EQ(NamesOf(*page), (std::vector<std::string>{"KLINE", "MACD", "KDJ", "MA", "净值(hidden)"}));
    EXPECT_EQ(page->GetPanes().size(), 3u) << "MA and 净值 stack on the K-line";
}

TEST_F(TechPage, DefaultRatiosGiveTheMainPaneTwoPointEightOrThreeUnits)
{
    auto two = MakePage(Stock(0x1101, "600000"), 2, 6);
    ASSERT_EQ(two->GetPanes().size(), 2u);
    EXPECT_FLOAT_EQ(two->PaneRatios().GetPaneRatios()[0], 0.7f);
    EXPECT_FLOAT_EQ(two->PaneRatios().GetPaneRatios()[1], 0.25f);

    std::vector<std::unique_ptr<TechUnionItem>> list;
    for (const char* name : {"KLINE", "VOL", "MACD", "KDJ"})
        list.push_back(std::make_unique<TechUnionItem>(TechUnionItem{name, {name}}));
    CCutTechAnalysis four(plat::Rect{0, 0, 800, 600}, &view, Stock(0x1101, "600000"), 3, 6, 0, 0, &list);
    EXPECT_TRUE(list.empty());
    ASSERT_EQ(four.GetPanes().size(), 4u);
    EXPECT_FLOAT_EQ(four.PaneRatios().GetPaneRatios()[0], 0.5f);
    for (int i = 1; i < 4; ++i)
        EXPECT_FLOAT_EQ(four.PaneRatios().GetPaneRatios()[i], 1.0f / 6) << i;
}

TEST_F(TechPage, OpeningTheSameInstrumentAgainSendsNothing)
{
    StockUserInfo* stock = Stock(0x1101, "600000");
    auto page = MakePage(stock);
    EXPECT_FALSE(KLinePart(Round()).empty()) << "the first open asks its bars";
    EXPECT_EQ(page->OpenStock(stock), 0);
    EXPECT_TRUE(Round().empty());
    page->OpenStock(Stock(0x1101, "600004"));
    const auto part = KLinePart(Round());
    ASSERT_FALSE(part.empty());
    EXPECT_EQ(CodeInfo::fromBytes(part.data() + 8), CodeInfo(0x1101, "600004"));
}

TEST_F(TechPage, AnotherInstrumentHidesTheReplayWindowUnlessTheViewKeepsIt)
{
    FakeWorkspace workspace;
    Workspace* const before = GetWorkspace();
    SetWorkspace(&workspace);
    StockUserInfo* stock = Stock(0x1101, "600000");
    auto page = MakePage(stock);
    const int hides = workspace.replayHides;
    page->OpenStock(stock);
    EXPECT_EQ(workspace.replayHides, hides) << "the same instrument keeps the replay";
    page->OpenStock(Stock(0x1101, "600004"));
    EXPECT_EQ(workspace.replayHides, hides + 1);
    // In view mode 2 the replay window belongs to the view.
    view.Modes().SetMode(2);
    page->OpenStock(stock);
    EXPECT_EQ(workspace.replayHides, hides + 1);
    view.Modes().SetMode(1);
    SetWorkspace(before);
}

TEST_F(TechPage, ADayPagesFirstRoundLeadsWithItsKLineRequestThenInfoQuotesAndSubscriptions)
{
    ResetInfoProviderForTests();
    std::filesystem::create_directories(box.dir() + "Setting");
    std::ofstream(box.dir() + "Setting/Communication.ini") << "[行情站点信息]\r\nSocket/Http/Https_Cur_Server=主站\r\n";
    std::ofstream(box.dir() + "Setting/infopath.ini") << "[A]\r\n上证盘后资讯路径=D:\\Lists\\%s.lst;D:\\Texts\\%s;txt\r\n";
    StockUserInfo* stock = Stock(0x1101, "600000");
    auto page = MakePage(stock);
    const auto parts = Round();
    const auto kline = KLinePart(parts);
    ASSERT_EQ(kline.size(), 44u);
    EXPECT_EQ(kline[2], NextRequestSerial(0));
    EXPECT_EQ(U32At(kline, 4), page->GetHandle());
    EXPECT_EQ(CodeInfo::fromBytes(kline.data() + 8), stock->key);
    EXPECT_EQ(CodeInfo::fromBytes(kline.data() + 32), stock->key);
    EXPECT_EQ(U16At(kline, 16), 3);
    EXPECT_EQ(U16At(kline, 18), 0x00C0);
    EXPECT_EQ(U16At(kline, 20), 1);
    EXPECT_EQ(U16At(kline, 28), 300);
    EXPECT_EQ(U16At(kline, 30), 0x10);
    std::vector<std::uint16_t> types;
    for (const auto& p : parts)
        types.push_back(U16At(p, 0));
    const auto at = [&](std::uint16_t t) { return std::find(types.begin(), types.end(), t) - types.begin(); };
    ASSERT_LT(at(0x0502), std::ptrdiff_t(types.size())) << "the kind-105 info request";
    EXPECT_LT(at(0x0E07), at(0x0502));
    EXPECT_LT(at(0x0502), at(0x0201));
    EXPECT_LT(at(0x0201), at(0x0A10));
    ResetInfoProviderForTests();
}

TEST_F(TechPage, HistoryRequestsAskAtLeastThreeHundredFirstAndEightyForAFewLater)
{
    auto page = MakePage(Stock(0x1101, "600000"));
    Round();
    PeriodRecord& record = page->Period().record;
    const CodeInfo code = page->GetStock()->key;
    struct Case {
        int offset, wanted, asked;
    };
    for (const Case c : {Case{0, 20, 300}, Case{5, 20, 80}, Case{5, 500, 500}, Case{5, 40000, 32000}}) {
        record.startOffset = c.offset;
        record.barsWanted = std::uint16_t(std::min(c.wanted, 0xFFFF));
        record.barsReceived = 0;
        const auto bytes = page->Requests().BuildKLineRequest(code, 7, true);
        ASSERT_EQ(bytes.size(), 44u) << c.wanted;
        EXPECT_EQ(U16At(bytes, 28), c.wanted > 0xFFFF ? 32000 : c.asked) << c.offset << " " << c.wanted;
    }
}

TEST_F(TechPage, AnIntradayWishBeyond4320SendsNothingAndAnExtendedOneStopsAt4319)
{
    auto page = MakePage(Stock(0x1101, "600000"), 3, 1);
    Round();
    PeriodRecord& record = page->Period().record;
    const CodeInfo code = page->GetStock()->key;
    record.startOffset = 10;
    record.barsWanted = 5000;
    EXPECT_TRUE(page->Requests().BuildKLineRequest(code, 1, true).empty());
    EXPECT_EQ(page->Search().HasMoreHistory(), 0);
    page->Search().SetExtendHistory(20240101);
    record.barsWanted = 3000;
    const auto bytes = page->Requests().BuildKLineRequest(code, 1, true);
    ASSERT_EQ(bytes.size(), 44u);
    EXPECT_EQ(U16At(bytes, 28), 4319);
    EXPECT_EQ(page->Search().HasMoreHistory(), 1);
    EXPECT_EQ(U16At(bytes, 30), 0xC0) << "one-minute bars";
}

// A figure's formula compiled against the system functions; the shared maps come back after.
class TechFormulaCodes : public TechPage {
protected:
    void SetUp() override
    {
        TechPage::SetUp();
        savedFormulas = formula::SharedFormulaMap();
        savedVariables = formula::SharedVariableMap();
        savedFunctions = formula::SharedFunctionMap();
        formula::CMapVariabile* table = &functions;
        formula::BuildSystemFunctions(table);
        formula::SetSharedMaps(&formulas, &variables, &functions);
        auto* value = new formula::CExpValue();
        auto* macd = new formula::CExpression();
        macd->SetName("MACD");
        macd->SetKind(1);
        value->SetFormula(macd);
        formulas.Add("1MACD", value);
        ASSERT_EQ(macd->Compile("DIF:CLOSE-OPEN;DEA:MA(DIF,9);"), 0);
    }
    void TearDown() override
    {
        formula::SetSharedMaps(savedFormulas, savedVariables, savedFunctions);
        formula::FreeVariableMap(&formulas, false);
        formula::FreeVariableMap(&functions, false);
        TechPage::TearDown();
    }
    formula::CExpression* Compile(const std::string& text)
    {
        auto e = std::make_unique<formula::CExpression>();
        e->SetName("TESTCODES");
        e->SetKind(1);
        EXPECT_EQ(e->Compile(text), 0) << text;
        expressions.push_back(std::move(e));
        return expressions.back().get();
    }
    formula::CMapVariabile formulas, variables, functions;
    formula::CMapVariabile *savedFormulas = nullptr, *savedVariables = nullptr, *savedFunctions = nullptr;
    std::vector<std::unique_ptr<formula::CExpression>> expressions;
};

TEST_F(TechFormulaCodes, ACodeSwitchTakesThePagesOwnMarketBeforeAnother)
{
    // 600004 stands in Shanghai and (here) in Shenzhen too; 00005 only in Hong Kong.
    using instrtest::WireMarket;
    ASSERT_NE(instrtest::Load(WireMarket("深圳", 0x1200, kDate, 1, {{"A股", 0x1201, 2, 1, 1000}},
                                         {{"深市同码", 0x1201, "600004", 900, 0}, {"深市股", 0x1201, "000002", 700, 0}})),
              nullptr);
    formula::CExpression* e = Compile("A:\"600004$CLOSE\";E:\"00005$CLOSE\";");
    const struct {
        CodeInfo page;
        CodeInfo want[2];
    } cases[] = {
        {CodeInfo(0x1101, "600000"), {CodeInfo(0x1101, "600004"), CodeInfo(0x2101, "00005")}},
        {CodeInfo(0x1201, "000002"), {CodeInfo(0x1201, "600004"), CodeInfo(0x2101, "00005")}},
    };
    for (const auto& c : cases) {
        auto page = MakePage(Stock(c.page.market, CodeInfo::GetCodeText(&c.page).c_str()));
        CDrawTechKLine* figure = page->GetSecondFigure();
        ASSERT_NE(figure, nullptr);
        ASSERT_NE(figure->GetTechAnalysisObj(), nullptr);
        figure->GetTechAnalysisObj()->SetExpression(e);
        std::vector<std::uint8_t> entries;
        ASSERT_EQ(page->Requests().GetFormulaCodes(&entries), 2) << c.page.market;
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(CodeInfo::fromBytes(entries.data() + 16 * i + 4), c.want[i]) << c.page.market << " " << i;
    }
}

TEST_F(TechFormulaCodes, CodeSwitchesOfTheFiguresFormulasAskForTheirDataAndPushes)
{
    StockUserInfo* stock = Stock(0x1101, "600000");
    auto page = MakePage(stock);
    Round();
    EXPECT_EQ(page->Requests().GetFormulaCodes(nullptr), 0) << "the initial indicators switch to no code";
    // Two switches to 600004, one to a period, one to 00005 through a referenced formula.
    formula::CExpression* e = Compile("A:\"600004$CLOSE\";B:\"FUN.600004$MA\"(CLOSE,5);"
                                      "D:\"MACD.DIF#WEEK\";E:\"00005$MACD.DEA\";");
    CDrawTechKLine* figure = page->GetSecondFigure();
    ASSERT_NE(figure, nullptr);
    ASSERT_NE(figure->GetTechAnalysisObj(), nullptr);
    figure->GetTechAnalysisObj()->SetExpression(e);

    std::vector<std::uint8_t> entries;
    ASSERT_EQ(page->Requests().GetFormulaCodes(&entries), 3);
    ASSERT_EQ(entries.size(), 48u);
    const CodeInfo expected[] = {CodeInfo(0x1101, "600004"), CodeInfo(0x1101, "600004"), CodeInfo(0x2101, "00005")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(U32At(entries, std::size_t(16 * i)), 0u) << i;
        EXPECT_EQ(CodeInfo::fromBytes(entries.data() + 16 * i + 4), expected[i]) << i;
    }

    page->Requests().SetRequestSent(0);
    page->Requests().SendPageRequests(stock->key, 0, -1);
    const auto parts = Round();
    std::vector<std::uint8_t> formulaRequest, codePush;
    for (const auto& p : parts) {
        if (U16At(p, 0) == 0x1401)
            formulaRequest = p;
        if (U16At(p, 0) == 0x0A10 && p.size() > 20 && U32At(p, 8) == 0x3F)
            codePush = p;
    }
    ASSERT_EQ(formulaRequest.size(), 12u * 3 + 36);
    EXPECT_EQ(U16At(formulaRequest, 20), 0x0E42);
    EXPECT_EQ(U16At(formulaRequest, 22), 3);
    EXPECT_EQ(CodeInfo::fromBytes(formulaRequest.data() + 8), stock->key);
    EXPECT_EQ(CodeInfo::fromBytes(formulaRequest.data() + 28 + 12), expected[0]);
    EXPECT_EQ(CodeInfo::fromBytes(formulaRequest.data() + 28 + 12 + 16), expected[2]);
    ASSERT_EQ(codePush.size(), 20u + 8 * 2) << "each code once";
    EXPECT_EQ(U16At(codePush, 16), 2);
    EXPECT_EQ(CodeInfo::fromBytes(codePush.data() + 20), expected[0]);
    EXPECT_EQ(CodeInfo::fromBytes(codePush.data() + 28), expected[2]);
}

} // namespace techpagerequeststest_local

namespace techpagerequeststest_local {

TEST_F(TechPage, TheFinancePageMakesAnEmptyBarOfEveryDatedValueOfItsFirstIndicatorWithValues)
{
    StockUserInfo* stock = Stock(0x1101, "600000");
    auto page = std::make_unique<CCutTechAnalysis>(plat::Rect{0, 0, 800, 600}, &view, stock, 3, 6, 0, 1, nullptr);
    ASSERT_EQ(page->Zoom().GetZoomStepCount(), 17) << "a finance-indicator page";
    // The page's only figure carries the finance indicator here.
    CDrawTechKLine* finance = page->GetMainFigure();
    ASSERT_NE(finance, nullptr);
    CTechAnalysisObj* object = finance->GetTechAnalysisObj();
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->GetExpression(), nullptr) << "no formula table: the lines stay as filled here";
    object->GetFormulaKey().wFlags &= std::uint16_t(~kKeyReload);  // the finance formula is loaded
    formula::CLineProperty* line = object->AddLine();
    ASSERT_TRUE(line->AllocSeries(4));
    const double dates[] = {20231231.0, 20240331.0, formula::kNoValue, 20240630.0};
    for (int i = 0; i < 4; ++i)
        line->series[i].value = dates[i];
    finance->SetOverlaid(false);

    page->Rebuild().BuildFinanceModeBars();
    const std::vector<StockDay>& bars = page->GetMainData()->Bars();
    ASSERT_EQ(bars.size(), 3u) << "a value without a date makes no bar";
    const std::uint32_t expected[] = {20231231, 20240331, 20240630};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(bars[i].date, expected[i]);
        EXPECT_EQ(bars[i].close, 0x7FFFFFFF);
        EXPECT_EQ(bars[i].open | bars[i].high | bars[i].low | bars[i].amount | std::int32_t(bars[i].volume), 0);
    }
    EXPECT_TRUE(page->GetMainFigure()->IsOverlaid()) << "the main K-line figure is marked overlaid last";
}

TEST(TechPageFormulaPushes, EachInstrumentIsSubscribedOnceAndOneCodeInTwoMarketsTwice)
{
    // Entries {0, code, count}: the index 000001 of Shanghai and the share 000001 of Shenzhen
    // are two instruments.
    const CodeInfo shIndex(0x1100, "000001"), szShare(0x1201, "000001"), pufa(0x1101, "600000");
    const CodeInfo listed[] = {shIndex, szShare, pufa, szShare, shIndex, pufa};
    std::vector<std::uint8_t> entries(16 * std::size(listed), 0);
    for (std::size_t i = 0; i < std::size(listed); ++i)
        listed[i].toBytes(entries.data() + 16 * i + 4);
    const struct {
        int n;
        std::vector<CodeInfo> want;
    } cases[] = {
        {6, {shIndex, szShare, pufa}},
        {2, {shIndex, szShare}},
        {1, {shIndex}},
        {0, {}},
        {9, {shIndex, szShare, pufa}}, // a count past the entries reads only what is there
    };
    for (const auto& c : cases)
        EXPECT_EQ(UniqueFormulaCodes(entries, c.n), c.want) << c.n;
}

} // namespace techpagerequeststest_local
