// The trading-system selection over three trading systems of the manager and a stand-in main
// window whose bars follow the parameter the engine tries.
#include "ExchFixture.h"

#include "common/instruments/StockUserInfo.h"
#include "formula/manager/DlgFormulaMan.h"
#include "formula/tradetest/DlgExchOptimize.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"

namespace formulatest {
namespace {

using namespace formula;

class DlgExchOptimizeTest : public ExchTest {
protected:
    void SetUp() override
    {
        ExchTest::SetUp();
        Library().manager = nullptr;
        for (const char* name : {"TS1", "TS2", "TS3"}) {
            CExpression* f = AddFormula(name, 4)->GetExpression();
            auto* n = new CNumericValue(10);
            n->SetMin(1);
            n->SetMax(100);
            n->SetStep(1);
            f->AddParam("N", n);
            params[f] = n;
        }
        manager = std::make_unique<CDlgFormulaMan>(nullptr);
        ASSERT_TRUE(manager->Create(nullptr));
        Library().manager = manager.get();
        // N = 7 wins twice a little, N = 12 once a lot and loses once, any other loses twice.
        ScriptedStock s;
        s.line = {1, 0, 1, 0};
        s.closes = {1000, 900, 1000, 900};
        stock = main.AddStock("600000", "浦发银行", s);
        main.onOther = [this](plat::WParam w, plat::LParam) -> plat::LParam {
            return w == 0x47 ? reinterpret_cast<plat::LParam>(stock) : 0;
        };
        main.onStock = [this](const std::string& code) {
            CExpression* f = dialog ? dialog->Test().Exp().formula : nullptr;
            if (!f)
                return;
            asked.push_back(f->GetName());
            const double n = params[f]->GetValue(nullptr);
            if (f->GetName() == failing) {
                main.scripts.erase(code); // no bars
                return;
            }
            ScriptedStock& s = main.scripts[code];
            s.line = {1, 0, 1, 0};
            s.closes = n == 7 ? std::vector<int32_t>{1000, 1050, 1000, 1050}
                     : n == 12 ? std::vector<int32_t>{1000, 2000, 1000, 900}
                               : std::vector<int32_t>{1000, 900, 1000, 900};
            if (onStock)
                onStock();
        };
    }
    void TearDown() override
    {
        dialog.reset();
        manager.reset();
        Library().manager = nullptr;
        plat::clearModalAnswers();
        ExchTest::TearDown();
    }

    CDlgExchOptimize& Make()
    {
        dialog = std::make_unique<CDlgExchOptimize>(host.get());
        EXPECT_TRUE(dialog->Create(host.get()));
        dialog->show(plat::SW_SHOW);
        // Each purchase is closed on the next bar.
        TExchSell sell;
        sell.closeAfterPeriods = 1;
        dialog->Test().ApplySettings(&sell);
        return *dialog;
    }
    std::string Status() const { return dialog->getDlgItemText(kIdSelectStatus); }
    std::string StartText() const { return dialog->getDlgItemText(kIdSelectStart); }
    void Press(int id) { dialog->itemAs<plat::Button>(id)->click(); }
    // Serves the UI thread until the selection has ended.
    void RunToEnd()
    {
        for (int i = 0; i < 100000 && (SelectionState == 1 || !dialog->Test().IsWorkerDone()); ++i)
            plat::App::processEvents(2);
        for (int i = 0; i < 20; ++i)
            plat::App::processEvents(0);
    }
    std::string Cell(int row, int column) { return dialog->List().getItemText(row, column); }
    int RowOf(const std::string& name)
    {
        for (int i = 0; i < dialog->List().getItemCount(); ++i)
            if (Cell(i, 0) == name)
                return i;
        return -1;
    }

    std::map<CExpression*, CNumericValue*> params;
    std::unique_ptr<CDlgFormulaMan> manager;
    std::unique_ptr<CDlgExchOptimize> dialog;
    StockUserInfo* stock = nullptr;
    std::vector<std::string> asked;
    std::string failing;
    std::function<void()> onStock;
};

TEST_F(DlgExchOptimizeTest, ItListsTheTradingSystemsAndEndsAtOnceWithNoneChecked)
{
    Make();
    EXPECT_EQ(dialog->text(), "交易优选");
    ASSERT_EQ(dialog->List().getItemCount(), 3);
    EXPECT_EQ(dialog->List().columnCount(), 7);
    EXPECT_EQ(Cell(0, 2), "0.00");
    EXPECT_EQ(Cell(0, 1), "");
    EXPECT_EQ(StartText(), kSelectStartText);
    EXPECT_FALSE(dialog->Progress().isVisible());
    EXPECT_TRUE(dialog->isDlgButtonChecked(kIdSelectAllData));
    EXPECT_FALSE(dialog->item(kIdSelectFrom)->isEnabled());
    Press(kIdSelectAllData);
    EXPECT_TRUE(dialog->item(kIdSelectFrom)->isEnabled());
    EXPECT_EQ(dialog->Test().singleStock, stock); // the default strategy: the active view's stock

    Press(kIdSelectStart);
    EXPECT_EQ(Status(), kSelectDoneText);
    EXPECT_TRUE(dialog->item(kIdSelectStatus)->isVisible());
    EXPECT_FALSE(dialog->Progress().isVisible());
    EXPECT_EQ(StartText(), kSelectStartText);
    EXPECT_TRUE(asked.empty());
}

TEST_F(DlgExchOptimizeTest, EachFormulaShowsItsBestRunByTheTargetAndKeepsItInTheNextSelection)
{
    Make();
    Press(kIdSelectAll);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(dialog->List().getCheck(i));
    dialog->itemAs<plat::ComboBox>(kIdSelectTarget)->setCurSel(2); // "胜率"
    std::vector<int> positions;
    onStock = [&] { positions.push_back(dialog->Progress().getPos()); };
    Press(kIdSelectStart);
    EXPECT_EQ(StartText(), kSelectStopText);
    RunToEnd();
    EXPECT_EQ(dialog->Test().rankColumn, 3);
    EXPECT_EQ(Status(), kSelectDoneText);
    EXPECT_EQ(StartText(), kSelectStartText);
    for (const char* name : {"TS1", "TS2", "TS3"}) {
        const int row = RowOf(name);
        ASSERT_GE(row, 0) << name;
        EXPECT_EQ(Cell(row, 1), "(7)") << name;
        EXPECT_EQ(Cell(row, 4), "100.00") << name;
        EXPECT_EQ(Cell(row, 5), "2.00") << name;
    }
    // Eleven runs around N = 10 for each of the three, one after the other.
    EXPECT_EQ(asked.size(), 33u);
    EXPECT_EQ(asked.front(), "TS1");
    EXPECT_EQ(asked.back(), "TS3");
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_EQ(dialog->Progress().getPos(), 100);
    EXPECT_EQ(dialog->Test().GetRunCount(), 0);

    // By profit the best run would be N = 12, but the first best runs stay.
    dialog->itemAs<plat::ComboBox>(kIdSelectTarget)->setCurSel(0);
    Press(kIdSelectStart);
    RunToEnd();
    EXPECT_EQ(asked.size(), 66u);
    EXPECT_EQ(Cell(RowOf("TS2"), 1), "(7)");
    EXPECT_EQ(Status(), kSelectDoneText);
}

TEST_F(DlgExchOptimizeTest, ARunThatFailsKeepsItsRowAndTheNextFormulaRuns)
{
    Make();
    TExchModel whole;
    whole.perStock = 0;
    dialog->Test().ApplySettings(&whole); // a whole-market run without bars fails
    failing = "TS2";
    dialog->itemAs<plat::ComboBox>(kIdSelectTarget)->setCurSel(0);
    Press(kIdSelectAll);
    Press(kIdSelectStart);
    RunToEnd();
    EXPECT_EQ(Status(), kSelectDoneText);
    EXPECT_EQ(Cell(RowOf("TS2"), 1), "");
    EXPECT_EQ(Cell(RowOf("TS2"), 2), "0.00");
    EXPECT_EQ(Cell(RowOf("TS3"), 1), "(12)");
    EXPECT_EQ(asked.back(), "TS3");
    EXPECT_EQ(dialog->Progress().getPos(), 100);
}

TEST_F(DlgExchOptimizeTest, StopEndsTheRunAndStartsNoFurtherFormula)
{
    Make();
    Press(kIdSelectAll);
    onStock = [&] {
        if (asked.size() == 2)
            Press(kIdSelectStart); // "停止"
    };
    Press(kIdSelectStart);
    RunToEnd();
    EXPECT_LT(asked.size(), 11u);
    for (const std::string& name : asked)
        EXPECT_EQ(name, "TS1");
    EXPECT_EQ(StartText(), kSelectStartText);
    EXPECT_NE(Status(), kSelectDoneText);
    EXPECT_EQ(SelectionState, -1);
    EXPECT_EQ(Cell(RowOf("TS1"), 1), "");
}

TEST_F(DlgExchOptimizeTest, ClosingDuringASelectionWaitsForTheWorker)
{
    Make();
    Press(kIdSelectAll);
    onStock = [&] {
        if (asked.size() == 2)
            dialog->post(plat::WM_COMMAND, kIdSelectQuit, 0);
    };
    Press(kIdSelectStart);
    for (int i = 0; i < 100000 && !dialog->hasEnded() && dialog->exists(); ++i)
        plat::App::processEvents(2);
    EXPECT_TRUE(dialog->Test().IsWorkerDone());
    EXPECT_NE(SelectionState, 1);
    EXPECT_LT(asked.size(), 11u);
    const auto settings = dir / "Setting" / "exchsetting.cfg";
    dialog.reset();
    EXPECT_TRUE(std::filesystem::exists(settings));
}

} // namespace
} // namespace formulatest
