// The single result window: its layout with one and with several stocks, the deal list of the
// whole run and of one stock, closing without destroying, and saving the result file.
#include "ExchFixture.h"

#include "formula/tradetest/DlgSingleExchCalcResult.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/FileDialog.h"
#include "platform/ui/ModalHook.h"

#include <filesystem>

namespace formulatest {
namespace {

using namespace formula;

class DlgSingleExchCalcResultTest : public ExchTest {
protected:
    void TearDown() override
    {
        if (window)
            window->destroy();
        plat::clearModalAnswers();
        ExchTest::TearDown();
    }
    // A test of two stocks with one run: deals on interleaved dates.
    std::unique_ptr<CExchCalcMain> TwoStockTest(int stocks)
    {
        std::vector<StockUserInfo*> list;
        for (int i = 0; i < stocks; ++i)
            list.push_back(main.AddStock("60000" + std::to_string(i), "股票", {}));
        auto test = MakeTest(AddTestFormula("TS", 4, {{"N", 12, 1, 50, 1}}), list);
        auto run = std::make_unique<TExchCaclResult>();
        run->values = {12};
        run->summary.summary = true;
        run->summary.stockCount = 2;
        const int32_t dates[2][2] = {{20240105, 20240301}, {20240102, 20240210}};
        for (int s = 0; s < 2; ++s) {
            auto result = std::make_unique<TCaclOneStockResult>();
            result->code = CodeInfo(0x1101, "60000" + std::to_string(s));
            run->stockResults.push_back(std::move(result));
            auto flow = std::make_unique<TDealFlowStock>();
            flow->code = CodeInfo(0x1101, "60000" + std::to_string(s));
            flow->name = "股票" + std::to_string(s);
            for (int32_t date : dates[s]) {
                TDealFlowItem deal;
                deal.type = kDealBuy;
                deal.date = date;
                flow->deals.push_back(deal);
            }
            run->flows.push_back(std::move(flow));
        }
        test->AddRun(std::move(run));
        return test;
    }
    CDlgSingleExchCalcResult& Open(CExchCalcMain& test)
    {
        new CDlgSingleExchCalcResult(host.get(), &window);
        EXPECT_NE(window, nullptr);
        Window().Init(&test, 0);
        Window().ShowRun(0);
        return Window();
    }
    CDlgSingleExchCalcResult& Window() { return *static_cast<CDlgSingleExchCalcResult*>(window); }
    std::vector<std::string> DealDates()
    {
        std::vector<std::string> out;
        for (int i = 0; i < Window().Deals().getItemCount(); ++i)
            out.push_back(Window().Deals().getItemText(i, 0));
        return out;
    }
    void ChooseTab(int tab)
    {
        Window().Tabs().setCurSel(tab);
        Window().ShowTab(-1);
    }

    COstBaseDialog* window = nullptr;
};

TEST_F(DlgSingleExchCalcResultTest, WithOneStockTheListIsHiddenAndTheReportFillsTheWindow)
{
    auto test = TwoStockTest(1);
    CDlgSingleExchCalcResult& w = Open(*test);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.text(), "交易系统-TS(12)-评测结果");
    EXPECT_EQ(w.Tabs().getItemCount(), 5);
    EXPECT_EQ(w.Tabs().getItemText(2), "明细");
    EXPECT_FALSE(w.Stocks().isVisible());
    EXPECT_EQ(w.Content(), &w.Report());
    EXPECT_FALSE(w.Deals().isVisible());
    const plat::Rect report = w.Report().rectInParent();
    EXPECT_EQ(report.bottom, w.clientRect().bottom - 5);
    EXPECT_EQ(report.right, w.clientRect().right - 6);
    // A tab the user picks.
    ASSERT_TRUE(w.Tabs().chooseTab(kTabDeals));
    EXPECT_EQ(w.Content(), &w.Deals());
    EXPECT_TRUE(w.Deals().isVisible());
    EXPECT_FALSE(w.Report().isVisible());
    EXPECT_EQ(w.Deals().rectInParent(), report);
}

TEST_F(DlgSingleExchCalcResultTest, TheSummaryRowListsEveryDealByDateAndAStockRowOnlyItsOwn)
{
    auto test = TwoStockTest(2);
    CDlgSingleExchCalcResult& w = Open(*test);
    ASSERT_TRUE(w.Stocks().isVisible());
    EXPECT_EQ(w.Stocks().getItemCount(), 3);
    const plat::Rect list = w.Stocks().rectInParent();
    EXPECT_EQ(list.bottom, w.clientRect().bottom - 5);
    EXPECT_EQ(w.Report().rectInParent().bottom, list.top - 10);
    ChooseTab(kTabDeals);
    EXPECT_EQ(DealDates(), (std::vector<std::string>{"20240102", "20240105", "20240210", "20240301"}));
    w.Stocks().setItemState(2, plat::LVIS_FOCUSED | plat::LVIS_SELECTED, plat::LVIS_FOCUSED | plat::LVIS_SELECTED);
    w.ShowTab(-1);
    EXPECT_EQ(DealDates(), (std::vector<std::string>{"20240102", "20240210"}));
    // The report of a stock row names the stock.
    ChooseTab(kTabDetail);
    EXPECT_NE(w.Report().text().find("测试股票:600001"), std::string::npos);
    ChooseTab(kTabNotice);
    EXPECT_NE(w.Report().text().find("本测试结果仅供参考"), std::string::npos);
    ChooseTab(kTabSettings);
    EXPECT_EQ(w.Report().text().rfind(std::string(27, ' ') + "系统测试设定", 0), 0u);
}

TEST_F(DlgSingleExchCalcResultTest, CloseHidesTheWindowAndDestructionClearsTheOwnersPointer)
{
    auto test = TwoStockTest(2);
    CDlgSingleExchCalcResult& w = Open(*test);
    w.send(plat::WM_COMMAND, kIdSingleResultClose, 0);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.exists());
    w.ShowRun(0);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(&Window(), &w);
    w.destroy();
    EXPECT_EQ(window, nullptr);
}

TEST_F(DlgSingleExchCalcResultTest, SaveWritesTheResultFile)
{
    auto test = TwoStockTest(2);
    CDlgSingleExchCalcResult& w = Open(*test);
    const auto path = dir / "run.exh";
    plat::pushModalAnswer([&](const plat::ModalRequest&) {
        auto* d = dynamic_cast<plat::FileDialog*>(plat::CommonDialog::running());
        if (!d)
            return plat::IDCANCEL;
        d->setAnswer(path.string());
        return plat::IDOK;
    });
    w.send(plat::WM_COMMAND, kIdSingleResultSave, 0);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_GT(std::filesystem::file_size(path), 288u);
}

} // namespace
} // namespace formulatest
