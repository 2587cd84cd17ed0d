// The trading-system test wizard over a stand-in main window: its buttons and step strip, Enter,
// the engine's notices, runs with and without optimisation, and closing during a run.
#include "WizardFixture.h"

#include "formula/tradetest/DlgSingleExchCalcResult.h"
#include "formula/tradetest/SheetExchMain.h"
#include "formula/tradetest/WizPageExchBase.h"
#include "platform/controls/ControlConstants.h"
#include "platform/paint/Dc.h"
#include "platform/paint/StockObjects.h"
#include "platform/ui/Input.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"

#include <QImage>

#include <filesystem>

namespace formulatest {
namespace {

using namespace formula;

// Pixels of the rectangle whose colour is near the given one (anti-aliased text counts).
int PixelsNear(const QImage& image, const plat::Rect& r, plat::Color c)
{
    int n = 0;
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, image.height()); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, image.width()); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - int(plat::redOf(c))) < 60 && std::abs(qGreen(p) - int(plat::greenOf(c))) < 60 &&
                std::abs(qBlue(p) - int(plat::blueOf(c))) < 60)
                ++n;
        }
    return n;
}

TEST_F(SheetExchMainTest, ItOpensOnStepOneAndTheStripLaysOutAndPaintsItsSteps)
{
    Make(nullptr, {});
    // The page shown names itself in the caption.
    EXPECT_EQ(wizard->text(), "系统评测-选择方法");
    EXPECT_EQ(ActiveId(), kPageExchSelIndicator);
    EXPECT_EQ(Buttons(), "010");
    EXPECT_EQ(FinishText(), kExchTextRun);
    EXPECT_EQ(WizardTest, &wizard->Test());
    EXPECT_EQ(wizard->GetPageCount(), 5);
    for (int i = 0; i < wizard->GetPageCount(); ++i)
        EXPECT_EQ(wizard->GetPage(i)->m_pageId, kPageExchSelIndicator + i) << i;

    CTabCtrlExch& strip = wizard->Strip();
    EXPECT_TRUE(strip.isVisible());
    EXPECT_FALSE(wizard->Progress().isVisible());
    // The strip stands on the button row, left of "<上一步(&B)".
    const plat::Rect back = wizard->item(kIdWizardBack)->rectInParent();
    EXPECT_EQ(strip.rectInParent(), (plat::Rect{4, back.top + 1, back.left - 8, back.bottom - 1}));
    ASSERT_EQ(strip.GetItemCount(), 5);
    plat::Dc measure;
    measure.selectFont(plat::stockFont(plat::SYSTEM_FIXED_FONT));
    const char* steps[] = {"①", "②", "③", "④", "⑤"};
    int x = 0;
    for (int i = 0; i < 5; ++i) {
        const CTabCtrlExch::tabItem& item = *strip.GetItem(i);
        EXPECT_EQ(item.text, steps[i]);
        EXPECT_EQ(item.key, kPageExchSelIndicator + i);
        EXPECT_EQ(item.rect.left, x) << i;
        EXPECT_EQ(item.rect.width(), measure.getTextExtent(steps[i]).cx + 2) << i;
        EXPECT_EQ(item.rect.height(), strip.clientRect().height());
        x = item.rect.right + 2;
    }
    EXPECT_EQ(strip.GetItem(0)->state, kStepCurrent);

    // The current step is red; the hovered one turns blue, the others stay black.
    const plat::Rect hovered = strip.GetItem(2)->rect;
    plat::test::injectMouse(strip, plat::WM_MOUSEMOVE, {(hovered.left + hovered.right) / 2, hovered.top + 2});
    EXPECT_EQ(strip.GetItem(2)->state, kStepHot);
    const QImage image = plat::test::renderWindow(strip);
    EXPECT_GT(PixelsNear(image, strip.GetItem(0)->rect, plat::rgb(255, 0, 0)), 0);
    EXPECT_EQ(PixelsNear(image, strip.GetItem(0)->rect, plat::rgb(0, 0, 255)), 0);
    EXPECT_GT(PixelsNear(image, hovered, plat::rgb(0, 0, 255)), 0);
    EXPECT_EQ(PixelsNear(image, strip.GetItem(1)->rect, plat::rgb(255, 0, 0)), 0);
    EXPECT_EQ(PixelsNear(image, strip.GetItem(1)->rect, plat::rgb(0, 0, 255)), 0);
    // Leaving it makes it normal again and lets the mouse go.
    plat::test::injectMouse(strip, plat::WM_MOUSEMOVE, {strip.clientRect().right - 1, 1});
    EXPECT_EQ(strip.GetItem(2)->state, kStepNormal);
    EXPECT_NE(plat::Window::capture(), strip.id());
}

TEST_F(SheetExchMainTest, StepsClickedAndNextAndBackMoveThePagesAndTheButtons)
{
    Make(AddTestFormula("TS", 4), {Stock("600000")});
    ClickStep(0); // the current step
    EXPECT_EQ(ActiveId(), kPageExchSelIndicator);
    EXPECT_EQ(Buttons(), "010");
    EXPECT_EQ(wizard->Strip().GetItem(0)->state, kStepCurrent);
    struct Case {
        const char* what;
        int press; // a button id, or -(step index + 1) for a click on the strip
        int page;
        const char* buttons;
        int current;
    };
    const Case cases[] = {
        {"step ③", -3, kPageExchSell, "110", 2},
        {"step ⑤", -5, kPageExchResult, "101", 4},
        // Back leaves "执行" as it was, but for the first page.
        {"back", kIdWizardBack, kPageExchModel, "111", 3},
        {"step ①", -1, kPageExchSelIndicator, "010", 0},
        {"next", kIdWizardNext, kPageExchBuy, "110", 1},
    };
    for (const Case& c : cases) {
        if (c.press < 0)
            ClickStep(-c.press - 1);
        else
            Press(c.press);
        EXPECT_EQ(ActiveId(), c.page) << c.what;
        EXPECT_EQ(Buttons(), c.buttons) << c.what;
        EXPECT_EQ(wizard->Strip().GetItem(c.current)->state, kStepCurrent) << c.what;
    }
}

TEST_F(SheetExchMainTest, EnterActsAsNextAndOnTheLastStepAsRun)
{
    Make(AddTestFormula("TS", 4), {Stock("600000")});
    wizard->GetActivePage()->setFocus();
    plat::test::injectKeyStroke(*wizard, plat::VK_RETURN);
    EXPECT_EQ(ActiveId(), kPageExchBuy);
    for (int i = 0; i < 3; ++i)
        plat::test::injectKeyStroke(*wizard, plat::VK_RETURN);
    EXPECT_EQ(ActiveId(), kPageExchResult);
    // On the last step Enter runs the test, which shows its single result.
    const int boxes = plat::modalRequestCount();
    wizard->item(kIdWizardFinish)->setFocus();
    plat::test::injectKeyStroke(*wizard, plat::VK_RETURN);
    RunToEnd();
    EXPECT_EQ(plat::modalRequestCount(), boxes);
    ASSERT_NE(wizard->SingleResult(), nullptr);
    EXPECT_TRUE(wizard->SingleResult()->isVisible());
    EXPECT_EQ(FinishText(), kExchTextRun);
    EXPECT_EQ(wizard->Test().UpdateEnabled(), 1);
}

TEST_F(SheetExchMainTest, EscInAPageClosesTheWizard)
{
    Make(nullptr, {});
    COstNewWizPage* page = wizard->GetActivePage();
    page->setFocus();
    plat::test::injectKeyStroke(*wizard, plat::VK_ESCAPE);
    EXPECT_TRUE(wizard->hasEnded());
    EXPECT_EQ(wizard->result(), plat::IDCANCEL);
}

TEST_F(SheetExchMainTest, NoticesSwitchTheButtonStripAndProgressAndShowTheFailures)
{
    Make(nullptr, {});
    Notice(kExchStarted, 0);
    EXPECT_EQ(FinishText(), kExchTextStop);
    EXPECT_FALSE(wizard->Strip().isVisible());
    EXPECT_TRUE(wizard->Progress().isVisible());
    EXPECT_EQ(wizard->Test().UpdateEnabled(), 0);
    Notice(kExchProgress, 50);
    EXPECT_EQ(wizard->Progress().getPos(), 50);

    std::vector<std::string> shown;
    plat::setModalHook([&](const plat::ModalRequest& r) {
        shown.push_back(r.caption + "|" + r.text);
        return plat::IDOK;
    });
    Notice(kExchFailed, kExchStopped);
    EXPECT_TRUE(shown.empty()); // a stop shows nothing
    EXPECT_EQ(FinishText(), kExchTextRun);
    EXPECT_TRUE(wizard->Strip().isVisible());
    EXPECT_FALSE(wizard->Progress().isVisible());
    EXPECT_EQ(wizard->Progress().getPos(), 0);
    EXPECT_EQ(wizard->Test().UpdateEnabled(), 1);
    const struct {
        int code;
        const char* text;
    } codes[] = {{1, "计算失败:未知的原因!"},
                 {100, "计算失败:没有用于计算的数据!"},
                 {101, "计算失败:传入无效的参数!"},
                 {102, "计算失败:没有指定公式或公式不正确!"},
                 {103, "计算失败:单支股票的计算不成功!"},
                 {104, "计算失败:系统内存不足或其它内存错误!"},
                 {105, "计算失败:对各股票评测结果的统计不成功!"},
                 {107, nullptr}};
    for (const auto& c : codes) {
        shown.clear();
        Notice(kExchFailed, c.code);
        if (c.text)
            EXPECT_EQ(shown, (std::vector<std::string>{std::string("评测系统提示|") + c.text})) << c.code;
        else
            EXPECT_TRUE(shown.empty()) << c.code;
    }
    plat::setModalHook(nullptr);
}

TEST_F(SheetExchMainTest, AChosenFormulaResetsTheBuyRulesUnlessItIsTheCurrentOne)
{
    CExpression* ts = AddTestFormula("TS", 4);
    CExpression* other = AddTestFormula("MACD", 1);
    Make(ts, {});
    auto* buyPage = dynamic_cast<CWizPageExchBuy*>(wizard->FindPage(kPageExchBuy));
    ASSERT_NE(buyPage, nullptr);
    ASSERT_EQ(buyPage->Copy().lineName, "ENTER");
    EXPECT_EQ(Notice(kExchFormulaChosen, reinterpret_cast<plat::LParam>(ts)), 0);
    EXPECT_EQ(Notice(kExchFormulaChosen, 0), 0);
    EXPECT_EQ(wizard->Test().Buy().lineName, "ENTER");
    EXPECT_EQ(buyPage->Copy().lineName, "ENTER");
    Notice(kExchFormulaChosen, reinterpret_cast<plat::LParam>(other));
    EXPECT_EQ(wizard->Test().Buy().lineName, kFirstLineName);
    EXPECT_EQ(buyPage->Copy().lineName, kFirstLineName);
    EXPECT_EQ(wizard->Test().Buy().condition.value1, "5");
}

TEST_F(SheetExchMainTest, ARunShowsTheSingleResultWindowTitledByTheFormulaAndItsValues)
{
    CExpression* ts = AddTestFormula("TS", 4, {{"SHORT", 12, 1, 50, 1}, {"LONG", 26, 1, 100, 1}});
    Make(ts, {Stock("600000")});
    ClickStep(4);
    Press(kIdWizardFinish);
    RunToEnd();
    EXPECT_EQ(FinishText(), kExchTextRun);
    EXPECT_TRUE(wizard->Strip().isVisible());
    CDlgSingleExchCalcResult* result = wizard->SingleResult();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->isVisible());
    EXPECT_EQ(result->text(), "交易系统-TS(12,26)-评测结果");
    EXPECT_EQ(result->Tabs().getCurSel(), kTabSummary);
    // The summary row of the run is shown, for the one stock as for many.
    EXPECT_NE(result->Report().text().find("测试股票:共1支"), std::string::npos) << result->Report().text();

    // Closed with "关闭窗口" and shown again by the next run: the same window.
    result->send(plat::WM_COMMAND, kIdSingleResultClose, 0);
    EXPECT_FALSE(result->isVisible());
    EXPECT_TRUE(result->exists());
    // While the next run is active a tab change leaves the report as it is.
    const std::string before = result->Report().text();
    bool changed = false;
    main.onStock = [&](const std::string&) {
        result->Tabs().chooseTab(kTabDetail);
        changed = result->Report().text() != before;
    };
    Press(kIdWizardFinish);
    RunToEnd();
    EXPECT_FALSE(changed);
    EXPECT_EQ(wizard->SingleResult(), result);
    EXPECT_TRUE(result->isVisible());
}

TEST_F(SheetExchMainTest, APageHandsItsSettingsCopyToTheTestAndItsFormulasParameters)
{
    CExpression* ts = AddTestFormula("TS", 4, {{"N", 7, 1, 5, 2}, {"M", 9, 0, 20, 1}});
    Make(nullptr, {});
    auto* page = dynamic_cast<CWizPageExchSelIndicator*>(wizard->FindPage(kPageExchSelIndicator));
    ASSERT_NE(page, nullptr);
    TExchExp exp;
    exp.formula = ts;
    exp.periodCode = 5;
    ASSERT_EQ(page->LoadPageSettings(&exp), 1);
    EXPECT_EQ(page->LoadPageSettings(&wizard->Test().Buy()), 0); // another kind
    EXPECT_EQ(page->ApplyFormulaToTest(nullptr), 1);
    EXPECT_EQ(wizard->Test().Exp().formula, ts);
    EXPECT_EQ(wizard->Test().Exp().periodCode, 5);
    EXPECT_EQ(wizard->Test().Optimize().paramCount, 2);
    // While a run is active the copies wait.
    Notice(kExchStarted, 0);
    exp.periodCode = 1;
    page->LoadPageSettings(&exp);
    page->ApplyToTest(nullptr);
    EXPECT_EQ(wizard->Test().Exp().periodCode, 5);
    Notice(kExchFailed, kExchStopped);
    page->ApplyToTest(nullptr);
    EXPECT_EQ(wizard->Test().Exp().periodCode, 1);
}

TEST_F(SheetExchMainTest, AnOptimisationRunAddsItsRunListAndBackTakesItAway)
{
    CExpression* ts = AddTestFormula("TS", 4, {{"N", 7, 1, 5, 2}, {"M", 9, 0, 20, 1}});
    Make(ts, {Stock("600000")});
    TExchOptimize optimize;
    ASSERT_TRUE(optimize.LoadFromFormula(ts, false));
    optimize.marks[0] = kMarkOptimised;
    wizard->Test().ApplySettings(&optimize);
    ClickStep(4);
    Press(kIdWizardFinish);
    RunToEnd();
    ASSERT_EQ(wizard->GetPageCount(), 6);
    EXPECT_EQ(ActiveId(), kPageUnionExchResult);
    EXPECT_EQ(FinishText(), kExchTextDetail);
    EXPECT_EQ(Buttons(), "101");
    auto* list = dynamic_cast<CWizPageUnionExchCaclResult*>(wizard->GetActivePage());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->RunList().getItemCount(), 3);
    EXPECT_EQ(wizard->SingleResult(), nullptr);

    // "详情" shows the selected run alone.
    list->RunList().setItemState(1, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    Press(kIdWizardFinish);
    ASSERT_NE(wizard->SingleResult(), nullptr);
    EXPECT_EQ(wizard->SingleResult()->RunKey(), 1);
    EXPECT_EQ(wizard->SingleResult()->text(), "交易系统-TS(3,9)-评测结果");

    Press(kIdWizardBack);
    EXPECT_EQ(wizard->GetPageCount(), 5);
    EXPECT_EQ(ActiveId(), kPageExchResult);
    EXPECT_EQ(FinishText(), kExchTextRun);
    EXPECT_EQ(Buttons(), "101");

    // A click on the strip takes the list away too, even when the step is the current one.
    Press(kIdWizardFinish);
    RunToEnd();
    ASSERT_EQ(wizard->GetPageCount(), 6);
    ClickStep(1);
    EXPECT_EQ(wizard->GetPageCount(), 5);
    EXPECT_EQ(ActiveId(), kPageExchBuy);
    EXPECT_EQ(FinishText(), kExchTextRun);
}

TEST_F(SheetExchMainTest, StopOnlyAsksAndTheButtonChangesWithTheEndNotice)
{
    std::vector<StockUserInfo*> stocks;
    for (int i = 0; i < 40; ++i)
        stocks.push_back(Stock(std::to_string(600000 + i)));
    Make(AddTestFormula("TS", 4), stocks);
    bool stopped = false;
    main.onStock = [&](const std::string& code) {
        if (code != "600002" || stopped)
            return;
        stopped = true;
        // The button is pressed from the UI thread while the worker waits for this answer.
        EXPECT_EQ(FinishText(), kExchTextStop);
        Press(kIdWizardFinish);
        EXPECT_EQ(FinishText(), kExchTextStop);
    };
    const int boxes = plat::modalRequestCount();
    ClickStep(4);
    Press(kIdWizardFinish);
    RunToEnd();
    EXPECT_TRUE(stopped);
    EXPECT_EQ(FinishText(), kExchTextRun);
    EXPECT_EQ(plat::modalRequestCount(), boxes);
    EXPECT_EQ(wizard->SingleResult(), nullptr);
    EXPECT_LT(main.stockRequests, 40);
}

TEST_F(SheetExchMainTest, ClosingDuringARunReturnsOnlyAfterTheWorkerHasEnded)
{
    std::vector<StockUserInfo*> stocks;
    for (int i = 0; i < 300; ++i)
        stocks.push_back(Stock(std::to_string(600000 + i)));
    Make(AddTestFormula("TS", 4), stocks);
    bool asked = false;
    main.onStock = [&](const std::string& code) {
        // Posted: the close runs after this answer, while the worker goes on.
        if (code == "600002" && !asked) {
            asked = true;
            wizard->post(plat::WM_COMMAND, kIdExchClose, 0);
        }
    };
    const int boxes = plat::modalRequestCount();
    ClickStep(4);
    Press(kIdWizardFinish);
    for (int i = 0; i < 100000 && !wizard->hasEnded(); ++i)
        plat::App::processEvents(5);
    ASSERT_TRUE(wizard->hasEnded());
    EXPECT_EQ(wizard->result(), plat::IDCANCEL);
    // By the time the dialog ended the worker was gone and its end notice handled.
    EXPECT_TRUE(wizard->Test().IsWorkerDone());
    EXPECT_EQ(wizard->Test().RunState(), kRunStopped);
    EXPECT_EQ(FinishText(), kExchTextRun);
    EXPECT_EQ(wizard->SingleResult(), nullptr);
    EXPECT_EQ(plat::modalRequestCount(), boxes);
    EXPECT_LT(main.stockRequests, 300);
    const auto settings = dir / "Setting" / "exchsetting.cfg";
    EXPECT_FALSE(std::filesystem::exists(settings));
    wizard.reset();
    EXPECT_TRUE(std::filesystem::exists(settings));
    EXPECT_EQ(WizardTest, nullptr);
}

} // namespace
} // namespace formulatest
