// Indicator screening: the one request it hands over (ranges, flags, single or combined
// condition), the range line after the range dialog, and a refused run.
#include "ScreeningFixture.h"

#include "formula/manager/DlgFormulaMan.h"
#include "formula/screening/ConditionChoice.h"
#include "formula/screening/DlgIndicatorSelStock.h"
#include "formula/screening/DlgSetStockAndTime.h"
#include "formula/tree/TreeCtrlFormula.h"
#include "platform/base/Time.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DateTimeCtrl.h"

using namespace formula;

namespace formulatest {
namespace {

class DlgIndicatorSelStockTest : public ScreeningTest {
protected:
    struct Seen {
        uint16_t options = 0;
        std::vector<int32_t> ids;
        bool single = false;
        bool combined = false;
        SelConditionInfo condition;
        int32_t endDate = 0;
    };
    void SetUp() override
    {
        ScreeningTest::SetUp();
        Library() = LibraryState();
        auto* formula = new CExpression(formulas, &variables, &functions);
        formula->SetName("MACD");
        formula->SetKind(1);
        EXPECT_EQ(formula->Compile("DIF:1;DEA:2;MACD:DIF-DEA;"), 0);
        auto* value = new CExpValue;
        value->SetFormula(formula);
        formulas->Add(TypedKey("MACD", 1), value);
        macd = formula;
        manager = std::make_unique<CDlgFormulaMan>(nullptr);
        ASSERT_TRUE(manager->Create(nullptr));
        Library().manager = manager.get();
        ASSERT_TRUE(main.Make());
        Library().mainWindow = main.id();
        main.answer = [this](plat::WParam w, plat::LParam l) -> plat::LParam {
            if (w != kRequestSelStockC)
                return 0;
            const auto* r = reinterpret_cast<const SelStockRequest*>(l);
            Seen seen;
            seen.options = r->options;
            seen.endDate = r->endDate;
            for (const StockArea* a : *r->areas)
                seen.ids.push_back(a->id);
            seen.single = r->single != nullptr;
            seen.combined = r->combined != nullptr;
            if (r->single)
                seen.condition = r->single->info;
            runs.push_back(seen);
            return runAnswer;
        };
    }
    void TearDown() override
    {
        CDlgUnionList::SavedConditions().clear();
        manager.reset();
        Library() = LibraryState();
        main.destroy();
        ScreeningTest::TearDown();
    }
    int Run(std::function<int(plat::Dialog&)> script)
    {
        scripts[kDlgIndicatorSelStockId] = std::move(script);
        ExpressRequest request(0x920);
        CDlgIndicatorSelStock dialog(host.get(), &request);
        return dialog.DoModal();
    }
    static CDlgIndicatorSelStock& Dialog(plat::Dialog& d) { return dynamic_cast<CDlgIndicatorSelStock&>(d); }
    static void Press(plat::Dialog& d, int id) { d.send(plat::WM_COMMAND, plat::WParam(id), 0); }

    CExpression* macd = nullptr;
    std::unique_ptr<CDlgFormulaMan> manager;
    StandInParent main;
    std::vector<Seen> runs;
    plat::LParam runAnswer = 1;
};

TEST_F(DlgIndicatorSelStockTest, ARunRightAfterOpeningScreensTheTwoDefaultMarkets)
{
    const plat::test::TestClockScope clock;  // the date stands still for the code and the test
    std::string rangeText;
    bool ended = false;
    Run([&](plat::Dialog& d) {
        rangeText = d.getDlgItemText(kIdIndicatorRangeText);
        Press(d, plat::IDOK); // nothing chosen yet
        Dialog(d).Tabs().GetTree()->SelectExpression(macd);
        d.itemAs<plat::ComboBox>(kIdCondOperator)->chooseItem(kCompareAbove);
        Press(d, plat::IDOK);
        ended = d.hasEnded();
        return int(plat::IDOK);
    });
    EXPECT_EQ(rangeText, "不使用历史时段选股!\r\n上海Ａ股,深圳Ａ股");
    EXPECT_EQ(boxes, std::vector<std::string>{kIndicatorNoCriterionText});
    EXPECT_TRUE(ended);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].ids, (std::vector<int32_t>{4353, 4609}));
    EXPECT_EQ(runs[0].options, 0x0300);
    EXPECT_TRUE(runs[0].single);
    EXPECT_FALSE(runs[0].combined);
    EXPECT_EQ(runs[0].condition.name, "MACD");
    EXPECT_EQ(runs[0].condition.lineName, "MACD");
    EXPECT_EQ(runs[0].condition.compare.first, "0"); // the values start at "0"
    EXPECT_EQ(runs[0].endDate, plat::packDate(plat::marketTime(plat::nowUtc())));
}

TEST_F(DlgIndicatorSelStockTest, ThePanelsConditionWinsAndExactExRightsAddsItsBit)
{
    Run([&](plat::Dialog& d) {
        Dialog(d).Tabs().GetTree()->SelectExpression(macd);
        UnionSelCondition combined = Union({{Condition("MACD", kKindTech, "DIF")}});
        Dialog(d).Panel().LoadUnion(combined);
        d.checkDlgButton(kIdIndicatorExactExRights, 1);
        Press(d, plat::IDOK);
        return int(plat::IDOK);
    });
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].options, 0x0220);
    EXPECT_TRUE(runs[0].combined);
    EXPECT_FALSE(runs[0].single);
}

TEST_F(DlgIndicatorSelStockTest, TheConditionPanelIsAChildOverItsPlaceholder)
{
    bool childOfDialog = false;
    plat::Rect panel, place, client;
    bool shown = false;
    Run([&](plat::Dialog& d) {
        CDlgUnionList& p = Dialog(d).Panel();
        childOfDialog = p.parent() == &d && (p.style() & plat::WS_CHILD) != 0;
        shown = (p.style() & plat::WS_VISIBLE) != 0;  // the dialog itself is not on the screen here
        panel = d.screenToClient(p.windowRect());
        place = d.screenToClient(d.item(kIdIndicatorPanelPlace)->windowRect());
        client = d.clientRect();
        return int(plat::IDCANCEL);
    });
    EXPECT_TRUE(childOfDialog);
    EXPECT_TRUE(shown);
    EXPECT_EQ(panel, place);
    EXPECT_GE(panel.left, client.left);
    EXPECT_GE(panel.top, client.top);
    EXPECT_LE(panel.right, client.right);
    EXPECT_LE(panel.bottom, client.bottom);
}

TEST_F(DlgIndicatorSelStockTest, TheRangeLineTellsTheHistoricalPeriodAndARefusedRunStays)
{
    // Three visits to the range dialog: a period to 2024-3-1, none, then the box ticked again
    // and left with "确认&Q", which keeps the dates: all days up to the end.
    int visit = 0;
    scripts[kDlgSetStockAndTimeId] = [&](plat::Dialog& d) {
        ++visit;
        const bool tick = visit != 2;
        d.checkDlgButton(kIdRangeHistory, tick ? 1 : 0);
        d.send(plat::WM_COMMAND, plat::WParam(kIdRangeHistory), 0);
        if (visit == 1) {
            plat::DateTime day;
            day.year = 2024;
            day.month = 3;
            day.day = 1;
            d.itemAs<plat::DateTimeCtrl>(kIdRangeEnd)->setTime(day);
            d.itemAs<plat::DateTimeCtrl>(kIdRangeStart)->setTime(day);
        }
        d.send(plat::WM_COMMAND, visit == 3 ? plat::IDCANCEL : plat::IDOK, 0);
        return int(plat::IDOK);
    };
    runAnswer = 0;
    std::string text;
    bool ended = true;
    Run([&](plat::Dialog& d) {
        for (int i = 0; i < 3; ++i)
            Press(d, kIdIndicatorRange);
        text = d.getDlgItemText(kIdIndicatorRangeText);
        Dialog(d).Tabs().GetTree()->SelectExpression(macd);
        Press(d, plat::IDOK);
        ended = d.hasEnded();
        return int(plat::IDCANCEL);
    });
    EXPECT_EQ(visit, 3);
    EXPECT_EQ(text.rfind("使用历史时段选股!\r\n选股时段为：所有 交易日 至 2024-3-1 止", 0), 0u) << text;
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].endDate, 20240301);
    EXPECT_EQ(runs[0].options & 0x1000, 0x1000);
    EXPECT_FALSE(ended);
}

} // namespace
} // namespace formulatest
