// What a page does with confirmed typed input: the main menu, function-key numbers, the user's
// blocks, quick numbers, instruments by the active page's kind, and Ctrl.
#include "view/ViewCutPage.h"

#include "common/blocks/BlockFiles.h"
#include "common/settings/PublicData.h"
#include "host/KeyBindings.h"
#include "host/KeyInput.h"
#include "platform/ui/Input.h"
#include "platform/ui/TestSupport.h"
#include "view/core/PageWorkTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace typedcodecommandstest_local {

using pagework::PageWorkTest;
using frametest::WriteFile;

class TypedPage : public CViewCutPage {
public:
    ~TypedPage() override { destroy(); }
    int OpenTrendReport(const formula::FormulaParamInfo* record, int viewType, bool redraw) override
    {
        trendReports.push_back(*record);
        return 1;
    }
    int OpenLinkedMultiChart(void* target) override
    {
        multiCharts.push_back(*static_cast<formula::FormulaParamInfo*>(target));
        return 1;
    }
    int OnKeyMyBlock(plat::Window*) override { return ran("MyBlock"); }
    int OnKeyPrevPeriod(plat::Window*, std::uint32_t, std::uint32_t) override { return ran("PrevPeriod"); }
    int OnKeyNextPeriod(plat::Window*, std::uint32_t, std::uint32_t) override { return ran("NextPeriod"); }
    int OnKeyStockInfo(plat::Window*) override { return ran("StockInfo"); }
    KeyContext PageKeyContext() override { return context ? *context : CViewCutPage::PageKeyContext(); }
    int ran(const char* action)
    {
        actions.push_back(action);
        return 7;
    }
    std::vector<formula::FormulaParamInfo> trendReports;
    std::vector<formula::FormulaParamInfo> multiCharts;
    std::vector<std::string> actions;
    std::optional<KeyContext> context;
};

class TypedCodes : public PageWorkTest {
protected:
    void SetUp() override
    {
        PageWorkTest::SetUp();
        frame = Open("typed", plat::Rect{0, 0, 1000, 700});
        ASSERT_NE(frame, nullptr);
        page = std::make_unique<TypedPage>();
        ASSERT_TRUE(page->createView(*frame, plat::Rect{0, 0, 800, 600}, plat::AFX_IDW_PANE_FIRST, nullptr));
        frame->setActiveView(page.get());
        ClearKeyInput();
    }
    void TearDown() override
    {
        ClearKeyInput();
        page.reset();
        PageWorkTest::TearDown();
    }
    int Type(const std::string& text)
    {
        SetKeyInputBuffer(text);
        return page->RunTypedCommand();
    }
    void SetRecord(int kind, const char* code, std::int32_t period = 0)
    {
        formula::FormulaParamInfo r = Record(kind, code ? Stock(code) : nullptr, period);
        page->SetCurrentCode(&r);
    }
    formula::FormulaParamInfo& Code() { return *page->GetCurrentCode(); }
    CKtChildFrame* frame = nullptr;
    std::unique_ptr<TypedPage> page;
};

} // namespace typedcodecommandstest_local
using namespace typedcodecommandstest_local;

TEST_F(TypedCodes, ZeroOrALetterShowsTheMainMenuAndKeepsTheInput)
{
    SetRecord(105, "600000", 6);
    services.quoteFrame = frame;
    for (const char* text : {"0", "a"}) {
        services.opened.clear();
        EXPECT_EQ(Type(text), 30191) << text;
        EXPECT_EQ(GetKeyInputBuffer(), text);
        EXPECT_EQ(services.opened, (std::vector<std::pair<int, bool>>{{30191, true}}));
    }
    // Without the web page frame the command still counts as done.
    services.quoteFrame = nullptr;
    EXPECT_EQ(Type("0"), 1);
}

TEST_F(TypedCodes, TwoDigitNumbersStandForFunctionKeys)
{
    SetRecord(105, "600000", 6);
    EXPECT_EQ(Type("01"), 241);
    EXPECT_EQ(GetKeyInputLength(), 0);
    EXPECT_EQ(Type("02"), 242);
    EXPECT_EQ(Type("03"), 0);
    EXPECT_EQ(GetKeyInputBuffer(), "03");
    EXPECT_EQ(Type("04"), 0);
}

// The typed 06, 07, 08 and 10 run the page's key actions in every page context, an info page's
// too, where the keys themselves mean nothing.
TEST_F(TypedCodes, TypedFunctionNumbersRunTheKeyActionsOnEveryKindOfPage)
{
    const struct {
        const char* typed;
        const char* action;
    } cases[] = {{"06", "MyBlock"}, {"07", "PrevPeriod"}, {"08", "NextPeriod"}, {"10", "StockInfo"}};
    for (KeyContext context : {KeyContext::Intraday, KeyContext::KLine, KeyContext::Ranking, KeyContext::Info}) {
        page->context = context;
        for (const auto& c : cases) {
            SetRecord(105, "600000", 6);
            page->actions.clear();
            EXPECT_EQ(Type(c.typed), 7) << KeyContextName(context) << " " << c.typed;
            EXPECT_EQ(page->actions, std::vector<std::string>{c.action}) << KeyContextName(context) << " " << c.typed;
            EXPECT_EQ(GetKeyInputLength(), 0) << KeyContextName(context) << " " << c.typed;
        }
        page->actions.clear();
        EXPECT_EQ(Type("03"), 0) << KeyContextName(context);
        EXPECT_EQ(GetKeyInputBuffer(), "03") << KeyContextName(context);
        EXPECT_TRUE(page->actions.empty()) << KeyContextName(context);
    }
}

TEST_F(TypedCodes, BlockNumbersTakeTheUsersBlocksAndNothingPastThem)
{
    WriteFile(dir / "Block" / "UsrDefblock.def", "[自定义板块]\n银行=1\n券商=2\n");
    SetRecord(105, "600000", 6);
    const std::uint16_t market = Code().market;
    const auto blocks = [] {
        std::vector<std::string> names;
        EnumBlocks(1, &names);
        return names;
    }();
    ASSERT_GE(blocks.size(), 2u);
    EXPECT_EQ(Type("51"), 1);
    EXPECT_EQ(Code().first, 130);
    EXPECT_EQ(Code().GetName(), blocks[0]);
    EXPECT_EQ(Code().second, 0x8300);
    EXPECT_EQ(Code().market, market + 1);
    EXPECT_EQ(GetKeyInputBuffer(), "51");
    EXPECT_EQ(Type("52"), 1);
    EXPECT_EQ(Code().GetName(), blocks[1]);
    EXPECT_EQ(Code().market, market + 2);
    // 58 lies past the list: nothing is read and nothing changes.
    SetRecord(105, "600000", 6);
    EXPECT_EQ(Type("58"), 0);
    EXPECT_EQ(Code().first, 105);
}

TEST_F(TypedCodes, QuickNumbersOpenReportsAndTheLinkedMultiChart)
{
    SetRecord(105, "600000", 6);
    EXPECT_EQ(Type("8123"), 86);
    ASSERT_EQ(page->multiCharts.size(), 1u);
    EXPECT_EQ(page->multiCharts[0].market, 0x1101);
    EXPECT_EQ(GetKeyInputLength(), 0);
    EXPECT_EQ(Type("61"), 66);
    EXPECT_EQ(Type("1"), 6);
    EXPECT_EQ(page->trendReports.size(), 2u);
    // A number the frame does not know: 0 for a digit... there are none; 1 for two digits.
    EXPECT_EQ(Type("99"), 1);
    EXPECT_EQ(Type("8799"), 1);
    EXPECT_EQ(page->multiCharts.size(), 1u);
}

// A shortcut picked in the keyboard lookup arrives as a record for a page kind: the quote table
// and the multi-chart page show it, any other kind only keeps it as the page's record.
TEST_F(TypedCodes, ARecordOpenedInAPageKindGoesToTheTableOrTheMultiChart)
{
    SetRecord(105, "600000", 6);
    const struct {
        int viewType;
        std::size_t reports, charts;
    } cases[] = {{0, 1, 0}, {26201, 2, 0}, {29856, 2, 1}, {26024, 2, 1}};
    for (const auto& c : cases) {
        formula::FormulaParamInfo r;
        r.first = 272;
        r.second = 320;
        r.market = 0x1201;
        EXPECT_EQ(page->OpenCodeInPage(&r, c.viewType, 1), 1) << c.viewType;
        EXPECT_EQ(page->trendReports.size(), c.reports) << c.viewType;
        EXPECT_EQ(page->multiCharts.size(), c.charts) << c.viewType;
    }
    EXPECT_EQ(page->trendReports.back().market, 0x1201);
    EXPECT_EQ(page->multiCharts.back().second, 320);
    // The kind the page does not open: the record becomes the page's own.
    EXPECT_EQ(Code().first, 272);
    EXPECT_EQ(Code().market, 0x1201);
    EXPECT_EQ(page->OpenCodeInPage(nullptr, 0, 1), 0);
}

TEST_F(TypedCodes, WithCtrlHeldNothingHappens)
{
    SetRecord(105, "600000", 6);
    plat::test::injectKey(main, plat::WM_KEYDOWN, plat::VK_CONTROL, plat::MK_CONTROL);
    const int result = Type("01");
    plat::test::injectKey(main, plat::WM_KEYUP, plat::VK_CONTROL, 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(GetKeyInputBuffer(), "01");
}

TEST_F(TypedCodes, ACodeBecomesThePagesInstrumentByTheActiveKind)
{
    struct Case {
        int activeKind;
        std::int32_t activePeriod;
        const char* typed;
        int kind;
        std::int32_t period;
    };
    const Case cases[] = {
        {105, 6, "600015", 105, 6},        // a K-line page keeps its record
        {36, 0x30006, "600015", 105, 0x30006}, // an index K-line takes the stock K-line
        {36, 0x30006, "1A0001", 36, 0x30006},
        {40, 0, "600015", 96, 48},
        {1, 0, "600015", 96, 48},          // any other kind: the code's own page kind
    };
    for (const Case& c : cases) {
        SetRecord(c.activeKind, "600000", c.activePeriod);
        // The keyboard lookup leaves the picked instrument beside the typed text.
        SetKeyInputCode(Stock(c.typed)->key);
        EXPECT_EQ(Type(c.typed), 1) << c.activeKind << " " << c.typed;
        EXPECT_EQ(Code().first, c.kind) << c.activeKind << " " << c.typed;
        EXPECT_EQ(Code().second, c.period) << c.activeKind << " " << c.typed;
        EXPECT_EQ(std::string(Code().code, 6), c.typed);
        EXPECT_EQ(GetKeyInputLength(), 0);
    }
    // A picked code that is not a plain code names nothing, nor does a text of other signs.
    SetRecord(105, "600000", 6);
    SetKeyInputCode(CodeInfo(0x1101, "60-015"));
    EXPECT_EQ(Type("60-015"), 0);
    EXPECT_EQ(std::string(Code().code, 6), "600000");
    EXPECT_EQ(GetKeyInputLength(), 0);
}

TEST_F(TypedCodes, ACodeOnABlockTableShowsItsMarketGroupReport)
{
    SetRecord(130, "600000", 0x8300);
    SetKeyInputCode(Stock("600015")->key);
    EXPECT_EQ(Type("600015"), 6);
    ASSERT_EQ(page->trendReports.size(), 1u);
    EXPECT_EQ(page->trendReports[0].second, 0x8100);
    EXPECT_EQ(std::string(page->trendReports[0].code, 6), "600015");
}

TEST_F(TypedCodes, WithoutAnActivePageNothingHappens)
{
    frame->setActiveView(nullptr);
    EXPECT_EQ(Type("01"), 0);
    EXPECT_EQ(GetKeyInputBuffer(), "01");
}
