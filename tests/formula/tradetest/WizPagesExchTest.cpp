// The pages of the trading-system test wizard over a stand-in main window: the method and buy
// rules, the close rules and market model, the settings report and the optimisation runs.
#include "WizardFixture.h"

#include "common/instruments/StockUserInfo.h"
#include "formula/data/DragDataInfo.h"
#include "formula/engine/Value.h"
#include "formula/manager/DlgFormulaMan.h"
#include "formula/manager/LibraryState.h"
#include "formula/tree/TreeCtrlFormula.h"
#include "formula/tradetest/DlgExchParamSet.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/DateTimeCtrl.h"
#include "platform/controls/ListView.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace formulatest {
namespace {

class WizPagesExchTest : public SheetExchMainTest {
protected:
    template <class T>
    T* Page(int id)
    {
        return dynamic_cast<T*>(wizard->FindPage(id));
    }
    bool Shown(plat::Dialog& page, int id) { return page.item(id) && page.item(id)->isVisible(); }
    bool Enabled(plat::Dialog& page, int id) { return page.item(id) && page.item(id)->isEnabled(); }
    // Answers every box and dialog with the answer and keeps their texts.
    void Record(int answer = plat::IDOK)
    {
        shown.clear();
        plat::setModalHook([this, answer](const plat::ModalRequest& r) {
            shown.push_back(r.kind == plat::ModalRequest::Kind::MessageBox ? r.caption + "|" + r.text : r.caption);
            return answer;
        });
    }
    void SetDate(plat::Dialog& page, int id, int y, int m, int d)
    {
        plat::DateTime t{};
        t.year = y;
        t.month = m;
        t.day = d;
        page.itemAs<plat::DateTimeCtrl>(id)->setTime(t);
    }
    void Choose(plat::Dialog& page, int id, int index) { page.itemAs<plat::ComboBox>(id)->chooseItem(index); }
    void Click(plat::Dialog& page, int id) { page.itemAs<plat::Button>(id)->click(); }
    std::vector<std::string> ListCodes(plat::ListView& list)
    {
        std::vector<std::string> codes;
        for (int i = 0; i < list.getItemCount(); ++i)
            codes.push_back(list.getItemText(i, 0));
        return codes;
    }
    plat::LParam Drag(uint16_t market, const char* code)
    {
        DragDataInfo chosen;
        const CodeInfo c(market, code);
        std::memcpy(chosen.code, &c.market, 2);
        std::memcpy(chosen.code + 2, c.code, CodeInfo::kCodeLength);
        // Through the wizard, as the keyboard lookup answers it.
        return wizard->send(plat::registerMessage("Compile Drag Data"), 0x1000, reinterpret_cast<plat::LParam>(&chosen));
    }

    std::vector<std::string> shown;
};

TEST_F(WizPagesExchTest, StepOneRefusesToGoOnWithoutAFormulaButNeverAsksGoingBack)
{
    CExpression* ts = AddTestFormula("TS", 4, {{"N", 5, 1, 20, 1}});
    Make(nullptr, {Stock("600000")});
    auto* page = Page<CWizPageExchSelIndicator>(kPageExchSelIndicator);
    ASSERT_NE(page, nullptr);
    const int boxes = plat::modalRequestCount();
    COstNewWizPage* asPage = page;
    EXPECT_TRUE(asPage->OnKillActive(kWizardBack));
    EXPECT_TRUE(asPage->OnKillActive(kWizardLeave));
    EXPECT_EQ(plat::modalRequestCount(), boxes);
    Record();
    Press(kIdWizardNext);
    EXPECT_EQ(shown, (std::vector<std::string>{"评测系统提示|请选择指标!"}));
    EXPECT_EQ(ActiveId(), kPageExchSelIndicator);

    // The tree's choice reaches the test with the formula's parameters, and the buy rules start
    // afresh for it.
    page->send(kMsgSelectFormula, kValueFormula, reinterpret_cast<plat::LParam>(ts));
    EXPECT_EQ(wizard->Test().Exp().formula, ts);
    EXPECT_EQ(wizard->Test().Optimize().paramCount, 1);
    EXPECT_EQ(wizard->Test().Buy().condition.kind, 0);
    EXPECT_EQ(wizard->Test().Buy().condition.value1, "5");
    EXPECT_EQ(wizard->text(), "系统评测-选择方法"); // the caption follows on the next activation
    page->itemAs<plat::ComboBox>(kIdSelPeriod)->setCurSel(4);
    page->checkDlgButton(kIdSelExRights, 0);
    shown.clear();
    Press(kIdWizardNext);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(ActiveId(), kPageExchBuy);
    EXPECT_EQ(wizard->Test().Exp().periodCode, 5);
    EXPECT_EQ(wizard->Test().Exp().exRights, 0);
    EXPECT_EQ(wizard->text(), "系统评测-TS-买入设置");

    // The find window's formula is taken as a choice in the tree; other drags are not.
    CExpression* other = AddTestFormula("KD", 1);
    const plat::MsgId drag = plat::registerMessage("Compile Drag Data");
    EXPECT_EQ(page->send(drag, 0x1000, reinterpret_cast<plat::LParam>(other)), 0);
    EXPECT_EQ(wizard->Test().Exp().formula, ts);
    EXPECT_EQ(page->send(drag, 0x1002, reinterpret_cast<plat::LParam>(other)), 1);
    EXPECT_EQ(wizard->Test().Exp().formula, other);
    EXPECT_EQ(wizard->Test().Optimize().paramCount, 0);
}

TEST_F(WizPagesExchTest, StepOnesTreeHoldsTheManagersIndicatorsTradingSystemsAndConditions)
{
    AddTestFormula("MACD", 1);
    CExpression* ts = AddTestFormula("TS", 4);
    AddTestFormula("PICK", 2);
    AddTestFormula("COLOUR", 8);
    auto manager = std::make_unique<CDlgFormulaMan>(nullptr);
    ASSERT_TRUE(manager->Create(nullptr));
    Library().manager = manager.get();
    Make(nullptr, {Stock("600000")});
    auto* page = Page<CWizPageExchSelIndicator>(kPageExchSelIndicator);
    ASSERT_NE(page, nullptr);
    CTreeCtrlFormula* tree = page->Tabs().GetTree();
    ASSERT_NE(tree, nullptr);
    std::vector<std::string> names;
    plat::TreeItem found = 0;
    std::function<void(plat::TreeItem)> walk = [&](plat::TreeItem item) {
        for (; item; item = tree->getNextSiblingItem(item)) {
            if (CExpression* f = tree->FormulaOf(item)) {
                names.push_back(f->GetName());
                if (f == ts)
                    found = item;
            }
            walk(tree->getChildItem(item));
        }
    };
    walk(tree->getRootItem());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"MACD", "PICK", "TS"}));
    // Choosing it in the tree makes it the test's formula.
    ASSERT_NE(found, 0u);
    tree->selectItem(found);
    EXPECT_EQ(wizard->Test().Exp().formula, ts);
    wizard.reset();
    manager.reset();
    Library().manager = nullptr;
}

TEST_F(WizPagesExchTest, StepTwoOfATradingSystemHidesTheConditionAndTestsItsOwnLines)
{
    Make(AddTestFormula("TS", 4), {Stock("600000")});
    ClickStep(1);
    auto* page = Page<CWizPageExchBuy>(kPageExchBuy);
    ASSERT_NE(page, nullptr);
    for (int id : {kIdBuyLine, kIdBuyOperator, kIdBuyValue1, kIdBuyValue2, kIdBuyAndLabel, kIdBuyBetween})
        EXPECT_FALSE(Shown(*page, id)) << id;
    Press(kIdWizardNext);
    EXPECT_EQ(ActiveId(), kPageExchSell);
    const TExchBuy& buy = wizard->Test().Buy();
    EXPECT_EQ(buy.condition.kind, kBuyKindTradingSystem);
    EXPECT_EQ(buy.lineName, "ENTERLONG");
    EXPECT_EQ(buy.condition.value1, "EXITLONG");
    EXPECT_EQ(buy.condition.value2, "");
    EXPECT_EQ(buy.testDays, 364); // the fixture's 20240102 to 20241231
}

TEST_F(WizPagesExchTest, StepTwoOfAnIndicatorOffersItsLinesAndChecksTheDatesAndTheIgnoredPeriods)
{
    Make(AddTestFormula("MACD", 1), {Stock("600000")});
    ClickStep(1);
    auto* page = Page<CWizPageExchBuy>(kPageExchBuy);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(wizard->text(), "系统评测-MACD-买入设置");
    auto* lines = page->itemAs<plat::ComboBox>(kIdBuyLine);
    ASSERT_EQ(lines->getCount(), 1);
    EXPECT_EQ(lines->getLBText(0), "第1条指标线");
    EXPECT_TRUE(Shown(*page, kIdBuyLine));
    EXPECT_TRUE(Shown(*page, kIdBuyOperator));

    // "介于" shows the second value between "与" and "之间"; "维持" its period words.
    Choose(*page, kIdBuyOperator, 3);
    EXPECT_TRUE(Shown(*page, kIdBuyValue2));
    EXPECT_TRUE(Shown(*page, kIdBuyBetween));
    EXPECT_EQ(page->getDlgItemText(kIdBuyAndLabel), "与");
    Choose(*page, kIdBuyOperator, 6);
    EXPECT_FALSE(Shown(*page, kIdBuyBetween));
    EXPECT_EQ(page->getDlgItemText(kIdBuyAndLabel), "周期后上穿");
    EXPECT_EQ(page->getDlgItemText(kIdBuyValue1), "5");
    Choose(*page, kIdBuyOperator, 0);
    EXPECT_FALSE(Shown(*page, kIdBuyValue2));

    // With all the cash at once no repeated-signal control can be used.
    struct Case {
        int mode, repeat;
        bool combo, ignore, percent; // percent: shown in the decreasing and increasing modes
        const char* amountLabel;
        const char* unit;
    };
    const Case cases[] = {{0, 2, false, false, true, nullptr, nullptr},
                          {1, 0, true, false, false, "每次投入", "%的可用资金"},
                          {2, 2, true, true, true, "每次投入", "元资金"},
                          {3, 1, true, true, false, "每次买入", "股"}};
    for (const Case& c : cases) {
        Choose(*page, kIdBuyRepeat, c.repeat);
        Choose(*page, kIdBuyMode, c.mode);
        EXPECT_EQ(Enabled(*page, kIdBuyRepeat), c.combo) << c.mode;
        EXPECT_EQ(Enabled(*page, kIdBuyIgnore), c.ignore) << c.mode;
        EXPECT_EQ(Enabled(*page, kIdBuyIgnoreCount), c.ignore) << c.mode;
        EXPECT_EQ(Shown(*page, kIdBuyRepeatPercent), c.percent) << c.mode;
        EXPECT_EQ(Enabled(*page, kIdBuyRepeatPercent), c.combo) << c.mode;
        EXPECT_EQ(Shown(*page, kIdBuyAmount), c.amountLabel != nullptr) << c.mode;
        if (c.amountLabel) {
            EXPECT_EQ(page->getDlgItemText(kIdBuyAmountLabel), c.amountLabel);
            EXPECT_EQ(page->getDlgItemText(kIdBuyAmountUnit), c.unit);
            EXPECT_EQ(page->getDlgItemText(kIdBuyAmount), "30");
        }
    }

    // The same day at both ends has no length, going on as going back.
    SetDate(*page, kIdBuyStart, 2024, 3, 1);
    SetDate(*page, kIdBuyEnd, 2024, 3, 1);
    Record();
    Press(kIdWizardNext);
    Press(kIdWizardBack);
    EXPECT_EQ(shown, (std::vector<std::string>(2, "评测系统提示|测试时间长度不能为0!")));
    EXPECT_EQ(ActiveId(), kPageExchBuy);

    SetDate(*page, kIdBuyEnd, 2024, 3, 11);
    page->checkDlgButton(kIdBuyIgnore, 1);
    for (const auto& [count, text] : {std::pair<const char*, const char*>{"0", "评测系统提示|忽略周期必须大于0"},
                                      {"", "评测系统提示|请填写忽略周期"}}) {
        shown.clear();
        page->setDlgItemText(kIdBuyIgnoreCount, count);
        Press(kIdWizardNext);
        EXPECT_EQ(shown, (std::vector<std::string>{text})) << count;
        EXPECT_EQ(ActiveId(), kPageExchBuy);
    }
    shown.clear();
    page->setDlgItemText(kIdBuyIgnoreCount, "3");
    page->setDlgItemText(kIdBuyAmount, "2500");
    Press(kIdWizardBack);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(ActiveId(), kPageExchSelIndicator);
    // Going back stored the page too.
    const TExchBuy& buy = wizard->Test().Buy();
    EXPECT_EQ(buy.testDays, 10);
    EXPECT_EQ(TestStartDate, 20240301);
    EXPECT_EQ(TestEndDate, 20240311);
    EXPECT_EQ(buy.ignoreRepeat, 1);
    EXPECT_EQ(buy.ignoreCount, 3);
    EXPECT_EQ(buy.buyMode, 3);
    EXPECT_FLOAT_EQ(buy.buyAmount, 2500.0f);
    EXPECT_EQ(buy.repeatMode, 1);
    EXPECT_EQ(buy.lineName, "第1条指标线");
    EXPECT_EQ(buy.condition.kind, 0);
}

TEST_F(WizPagesExchTest, StepThreeNeedsARuleAndWholePeriods)
{
    Make(AddTestFormula("TS", 4), {Stock("600000")});
    ClickStep(2);
    auto* page = Page<CWizPageExchSell>(kPageExchSell);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(wizard->text(), "系统评测-TS-平仓设置");
    EXPECT_EQ(page->getDlgItemText(kIdSellCloseAfterPeriods), "20");
    EXPECT_EQ(page->getDlgItemText(kIdSellStopLossPercent), "4");
    EXPECT_EQ(page->isDlgButtonChecked(kIdSellDrawdown), 1);
    page->checkDlgButton(kIdSellDrawdown, 0);
    struct Case {
        int check;
        int edit;
        const char* value;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, nullptr, "平仓条件不能为空"},
        {kIdSellCloseAfter, kIdSellCloseAfterPeriods, "", "平仓周期不能为空"},
        {kIdSellCloseAfter, kIdSellCloseAfterPeriods, "0", "平仓周期必须大于0"},
        {kIdSellTakeProfit, kIdSellTakeProfitPercent, "", "目标利润止赢不能为空"},
        {kIdSellTakeProfit, kIdSellTakeProfitPercent, "-1", "目标利润止赢必须大于0"},
        {kIdSellStopLoss, kIdSellStopLossPercent, "0", "最大损失止损必须大于0"},
    };
    Record();
    for (const Case& c : cases) {
        for (int id : {kIdSellCloseAfter, kIdSellTakeProfit, kIdSellStopLoss})
            page->checkDlgButton(id, 0);
        if (c.check) {
            page->checkDlgButton(c.check, 1);
            page->setDlgItemText(c.edit, c.value);
        }
        shown.clear();
        Press(kIdWizardNext);
        EXPECT_EQ(shown, (std::vector<std::string>{std::string("评测系统提示|") + c.text})) << c.text;
        EXPECT_EQ(ActiveId(), kPageExchSell);
    }
    for (int id : {kIdSellCloseAfter, kIdSellTakeProfit, kIdSellStopLoss})
        page->checkDlgButton(id, 0);
    page->checkDlgButton(kIdSellCloseAfter, 1);
    page->setDlgItemText(kIdSellCloseAfterPeriods, "5.7");
    page->checkDlgButton(kIdSellSideways, 1);
    page->setDlgItemText(kIdSellSidewaysPercent, "3.9");
    shown.clear();
    Press(kIdWizardNext);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(ActiveId(), kPageExchModel);
    const TExchSell& sell = wizard->Test().Sell();
    EXPECT_EQ(sell.closeAfterOn, 1);
    EXPECT_FLOAT_EQ(sell.closeAfterPeriods, 5.0f);
    EXPECT_EQ(sell.sidewaysOn, 1);
    EXPECT_EQ(sell.sidewaysPercent, 3);
    EXPECT_EQ(sell.drawdownOn, 0);
}

TEST_F(WizPagesExchTest, StepFourStartsWithTheShenzhenStockAndTellsStocksApartByTheWholeCode)
{
    auto shenzhen = std::make_unique<StockUserInfo>();
    shenzhen->key = CodeInfo(0x1201, "000001");
    shenzhen->setName("平安银行");
    StockUserInfo* first = shenzhen.get();
    main.table.push_back(std::move(shenzhen));
    Make(AddTestFormula("TS", 4), {});
    ClickStep(3);
    auto* page = Page<CWizPageExchModel>(kPageExchModel);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(wizard->text(), "系统评测-TS-市场模型设置");
    EXPECT_EQ(ListCodes(page->List()), (std::vector<std::string>{"000001"}));
    EXPECT_EQ(page->Stocks(), (std::vector<StockUserInfo*>{first}));
    EXPECT_EQ(page->getDlgItemText(kIdModelFee), "0.0035");
    EXPECT_EQ(page->getDlgItemText(kIdModelCapital), "100000");
    EXPECT_EQ(page->getDlgItemText(kIdModelCapitalLabel), kCapitalPerStock);
    EXPECT_FALSE(Shown(*page, kIdModelMaxHeld));
    EXPECT_FALSE(Enabled(*page, kIdModelDelete));

    // The Shanghai index of the same six characters is another stock; added twice it is refused.
    Record();
    EXPECT_EQ(Drag(0x1101, "000001"), 0);
    EXPECT_EQ(ListCodes(page->List()), (std::vector<std::string>{"000001", "000001"}));
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(Enabled(*page, kIdModelDelete));
    EXPECT_EQ(page->List().getSelectionMark(), 1);
    EXPECT_EQ(Drag(0x1101, "000001"), 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"提示...|已包含股票000001."}));
    EXPECT_EQ(page->List().getItemCount(), 2);
    EXPECT_EQ(wizard->send(plat::registerMessage("Compile Drag Data"), 0x1000, 0), 0); // nothing chosen

    // The whole-market model shows its rows and the capital of all stocks.
    Click(*page, kIdModelWholeMarket);
    EXPECT_TRUE(Shown(*page, kIdModelMaxHeld));
    EXPECT_TRUE(Shown(*page, kIdModelBuyAll));
    EXPECT_FALSE(Shown(*page, kIdModelRandom));
    EXPECT_EQ(page->getDlgItemText(kIdModelCapitalLabel), kCapitalAllStocks);
    page->setDlgItemText(kIdModelMaxHeld, "12");
    page->setDlgItemText(kIdModelFee, "0.002");

    // Back keeps the controls and writes nothing; forward writes them.
    Press(kIdWizardBack);
    EXPECT_EQ(ActiveId(), kPageExchSell);
    EXPECT_EQ(wizard->Test().Model().perStock, 1);
    EXPECT_TRUE(wizard->Test().Model().stocks.empty());
    EXPECT_DOUBLE_EQ(CommissionRate, 0.0035);
    ClickStep(3);
    EXPECT_EQ(page->getDlgItemText(kIdModelMaxHeld), "12");
    EXPECT_EQ(page->List().getItemCount(), 2);
    Press(kIdWizardNext);
    EXPECT_EQ(ActiveId(), kPageExchResult);
    const TExchModel& model = wizard->Test().Model();
    EXPECT_EQ(model.perStock, 0);
    EXPECT_EQ(model.maxHeld, 12);
    ASSERT_EQ(model.stocks.size(), 2u);
    EXPECT_EQ(model.stocks[0], first);
    EXPECT_EQ(model.stocks[1], &main.defaultRecord);
    EXPECT_DOUBLE_EQ(CommissionRate, 0.002);
    // The report of step ⑤ shows what the steps applied.
    auto* result = Page<CWizPageExchResult>(kPageExchResult);
    ASSERT_NE(result, nullptr);
    EXPECT_NE(result->Report().text().find("共2支"), std::string::npos) << result->Report().text();
    EXPECT_EQ(wizard->text(), "系统评测-TS-测试设置");
}

TEST_F(WizPagesExchTest, StepFourWithoutAKnownFirstStockNeedsOneAndDeletesAndForwardsKeys)
{
    std::vector<std::pair<plat::WParam, std::pair<plat::MsgId, plat::WParam>>> forwarded;
    plat::Window* asker = nullptr;
    main.onOther = [&](plat::WParam w, plat::LParam l) -> plat::LParam {
        if (w != 0x17)
            return 0;
        const auto* record = reinterpret_cast<const KeyForwardRecord*>(l);
        asker = record->dialog;
        forwarded.push_back({w, {record->msg->message, record->msg->wParam}});
        return 1;
    };
    Make(AddTestFormula("TS", 4), {});
    ClickStep(3);
    auto* page = Page<CWizPageExchModel>(kPageExchModel);
    ASSERT_NE(page, nullptr);
    // The main program's stand-in record for an unknown code is not taken.
    EXPECT_EQ(page->List().getItemCount(), 0);
    Record();
    Press(kIdWizardNext);
    EXPECT_EQ(shown, (std::vector<std::string>{"评测系统提示|股票不能为空"}));
    EXPECT_EQ(ActiveId(), kPageExchModel);

    // "加入股票" opens the lookup with an empty character.
    Click(*page, kIdModelAdd);
    ASSERT_EQ(forwarded.size(), 1u);
    EXPECT_EQ(forwarded[0].second, (std::pair<plat::MsgId, plat::WParam>{plat::WM_CHAR, 0}));
    EXPECT_EQ(asker, wizard.get());
    // A key typed in the list goes to the lookup; in the capital edit it stays there.
    forwarded.clear();
    page->List().setFocus();
    plat::test::injectKeyStroke(*wizard, '6', 0, "6");
    EXPECT_FALSE(forwarded.empty());
    forwarded.clear();
    page->item(kIdModelCapital)->setFocus();
    plat::test::injectKeyStroke(*wizard, '6', 0, "6");
    EXPECT_TRUE(forwarded.empty());

    Stock("600000");
    Stock("600001");
    Drag(0x1101, "600000");
    Drag(0x1101, "600001");
    // A click remembers the row; "删除股票" takes it away and selects the row now there.
    page->List().setItemState(0, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    plat::NmListView click;
    click.hdr.idFrom = kIdModelStocks;
    click.hdr.code = plat::NM_CLICK;
    click.iItem = 0;
    page->send(plat::WM_NOTIFY, kIdModelStocks, reinterpret_cast<plat::LParam>(&click));
    EXPECT_TRUE(Enabled(*page, kIdModelDelete));
    Click(*page, kIdModelDelete);
    EXPECT_EQ(ListCodes(page->List()), (std::vector<std::string>{"600001"}));
    EXPECT_FALSE(Enabled(*page, kIdModelDelete));
    EXPECT_EQ(page->List().getSelectionMark(), 0);
}

TEST_F(WizPagesExchTest, WhileARunIsActiveThePagesLeaveTheLibraryWideDatesAndFeeAlone)
{
    Make(AddTestFormula("TS", 4), {Stock("600000")});
    ClickStep(1);
    auto* buy = Page<CWizPageExchBuy>(kPageExchBuy);
    ClickStep(3);
    auto* model = Page<CWizPageExchModel>(kPageExchModel);
    ASSERT_TRUE(buy && model);
    SetDate(*buy, kIdBuyStart, 2023, 5, 1);
    model->setDlgItemText(kIdModelFee, "0.01");
    Notice(kExchStarted, 0);
    buy->SaveControls();
    model->SaveControls();
    EXPECT_EQ(TestStartDate, 20240102);
    EXPECT_DOUBLE_EQ(CommissionRate, 0.0035);
    Notice(kExchFailed, kExchStopped);
    buy->SaveControls();
    model->SaveControls();
    EXPECT_EQ(TestStartDate, 20230501);
    EXPECT_DOUBLE_EQ(CommissionRate, 0.01);
}

TEST_F(WizPagesExchTest, TheTestGroupsAreTheRangePickersAndTheirStocksJoinTheTest)
{
    std::vector<StockUserInfo*> groupStocks;
    plat::LParam pickerAsked = 0;
    main.onOther = [&](plat::WParam w, plat::LParam l) -> plat::LParam {
        if (w == 2)
            pickerAsked = l;
        if (w == 0x43)
            return reinterpret_cast<plat::LParam>(&groupStocks);
        return 0;
    };
    StockUserInfo* a = Stock("600000");
    Make(AddTestFormula("TS", 4), {a});
    ClickStep(3);
    auto* page = Page<CWizPageExchModel>(kPageExchModel);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(Shown(*page, kIdModelGroups));
    Click(*page, kIdModelGroups);
    EXPECT_EQ(pickerAsked, reinterpret_cast<plat::LParam>(static_cast<plat::Window*>(wizard.get())));
    // The picker asks through the wizard for the ranges and hands the chosen ones over.
    const plat::MsgId data = plat::registerMessage("Compile Data");
    EXPECT_EQ(wizard->send(data, 3, 0), reinterpret_cast<plat::LParam>(&page->Groups()));
    StockArea block{"自选板块", -1}, market{"上证Ａ股", 4353};
    std::vector<StockArea*> chosen{&block, &market};
    wizard->send(data, 1, reinterpret_cast<plat::LParam>(&chosen));
    ASSERT_EQ(page->Groups().size(), 2u);
    EXPECT_NE(page->Groups()[0], &block);
    EXPECT_EQ(page->Groups()[1]->id, 4353);
    EXPECT_EQ(page->getDlgItemText(kIdModelGroupNames), "自选板块,上证Ａ股");
    groupStocks = {a, Stock("600001")};
    Press(kIdWizardNext);
    EXPECT_EQ(ActiveId(), kPageExchResult);
    ASSERT_EQ(wizard->Test().Model().stocks.size(), 2u);
    EXPECT_EQ(wizard->Test().Model().stocks[1], groupStocks[1]);
}

TEST_F(WizPagesExchTest, TheRangeDialogShowsTheRangesCountsTheCombinationsAndCapsThem)
{
    CExpression* ts = AddTestFormula("TS", 4, {{"N", 12, 0, 100, 0}, {"M", 3, 1, 100, 1}});
    TExchOptimize settings;
    ASSERT_TRUE(settings.LoadFromFormula(ts, false));
    settings.ranges[0].step = 0;
    // A step of 0 shows a twentieth of the range.
    std::map<int, std::string> texts;
    std::string count;
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        auto* dialog = dynamic_cast<CDlgExchParamSet*>(plat::Window::fromId(r.window));
        for (int id : {7082, 40011, 40012, 40013, 7083, 40021, 40022, 40023})
            texts[id] = dialog->getDlgItemText(id);
        texts[-1] = dialog->item(7084)->isVisible() ? "shown" : "hidden";
        texts[-2] = dialog->item(40011)->isEnabled() ? "enabled" : "disabled";
        count = dialog->getDlgItemText(kIdParamSetCount);
        return plat::IDCANCEL;
    });
    {
        CDlgExchParamSet dialog(host.get(), &settings);
        EXPECT_EQ(dialog.DoModal(), plat::IDCANCEL);
    }
    EXPECT_EQ(texts[7082], "N");
    EXPECT_EQ(texts[40011], "0.00");
    EXPECT_EQ(texts[40012], "100.00");
    EXPECT_EQ(texts[40013], "5.00");
    EXPECT_EQ(texts[7083], "M");
    EXPECT_EQ(texts[40023], "1.00");
    EXPECT_EQ(texts[-1], "hidden");
    EXPECT_EQ(texts[-2], "disabled");
    EXPECT_EQ(count, "总共要进行0次计算");
    EXPECT_DOUBLE_EQ(settings.ranges[0].step, 0.0); // the settings keep their own step

    // Exactly 10000 combinations are taken, 10001 are refused.
    struct Case {
        const char* max1;
        const char* max2;
        bool taken;
    };
    for (const Case& c : {Case{"99", "100", true}, Case{"100", "100", false}}) {
        TExchOptimize mine = settings;
        std::vector<std::string> boxes;
        std::string shownCount;
        bool first = true;
        plat::setModalHook([&](const plat::ModalRequest& r) {
            if (r.kind == plat::ModalRequest::Kind::MessageBox) {
                boxes.push_back(r.caption + "|" + r.text);
                return plat::IDOK;
            }
            if (first) {
                first = false;
                auto* dialog = dynamic_cast<CDlgExchParamSet*>(plat::Window::fromId(r.window));
                for (int box : {7082, 7083})
                    dialog->itemAs<plat::Button>(box)->click();
                dialog->setDlgItemText(40013, "1");
                dialog->setDlgItemText(40012, c.max1);
                dialog->setDlgItemText(40022, c.max2);
                shownCount = dialog->getDlgItemText(kIdParamSetCount);
                EXPECT_EQ(dialog->Dirty(), 1);
            }
            return kIdParamSetAccept;
        });
        int result = 0;
        {
            CDlgExchParamSet dialog(host.get(), &mine);
            result = dialog.DoModal();
        }
        plat::setModalHook(nullptr);
        if (c.taken) {
            EXPECT_EQ(shownCount, "总共要进行10000次计算");
            EXPECT_EQ(result, plat::IDOK);
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(mine.CombinationCount(), 10000);
            EXPECT_EQ(mine.marks[0], kMarkOptimised);
        } else {
            EXPECT_EQ(shownCount, "总共要进行10100次计算");
            EXPECT_EQ(result, plat::IDCANCEL);
            ASSERT_FALSE(boxes.empty());
            EXPECT_EQ(boxes[0], "评测系统提示|优化计算次数不能大于10000次!\n请您重新设置!");
            EXPECT_EQ(mine.MarkedCount(), 0); // untouched
        }
    }

    // Without parameters nothing can be set.
    TExchOptimize none;
    std::string noneText;
    bool rowShown = true;
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        auto* dialog = dynamic_cast<CDlgExchParamSet*>(plat::Window::fromId(r.window));
        noneText = dialog->getDlgItemText(kIdParamSetCount);
        rowShown = dialog->item(7082)->isVisible();
        return plat::IDCANCEL;
    });
    CDlgExchParamSet dialog(host.get(), &none);
    dialog.DoModal();
    EXPECT_EQ(noneText, "无参数，无法进行优化设置!");
    EXPECT_FALSE(rowShown);
}

TEST_F(WizPagesExchTest, StepFiveSetsTheRangesAndTheRunListSortsOpensAndReoptimises)
{
    CExpression* ts = AddTestFormula("TS", 4, {{"N", 7, 1, 5, 2}, {"M", 9, 0, 20, 1}});
    ScriptedStock s;
    s.closes = {1000, 1100, 1000, 1200, 1000, 900, 1300, 1000};
    s.line = {1, 0, 1, 0, 1, 0, 1, 0};
    main.AddStock("600000", "浦发银行", s);
    Make(ts, {main.table.back().get()});
    TExchOptimize loaded;
    loaded.LoadFromFormula(ts, false);
    wizard->Test().ApplySettings(&loaded);
    ClickStep(4);
    auto* page = Page<CWizPageExchResult>(kPageExchResult);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Copy().paramCount, 2);
    EXPECT_EQ(page->Copy().MarkedCount(), 0);
    // "优化参数" marks the first parameter; the report then lists it.
    plat::pushModalAnswer([](const plat::ModalRequest& r) {
        auto* dialog = dynamic_cast<CDlgExchParamSet*>(plat::Window::fromId(r.window));
        dialog->itemAs<plat::Button>(7082)->click();
        return kIdParamSetAccept;
    });
    Click(*page, kIdResultOptimize);
    EXPECT_EQ(page->Copy().MarkedCount(), 1);
    EXPECT_EQ(wizard->Test().Optimize().MarkedCount(), 0); // until the page is left or the run starts
    Press(kIdWizardFinish);
    RunToEnd();
    EXPECT_EQ(wizard->Test().Optimize().MarkedCount(), 1);
    auto* runs = Page<CWizPageUnionExchCaclResult>(kPageUnionExchResult);
    ASSERT_NE(runs, nullptr);
    EXPECT_EQ(ActiveId(), kPageUnionExchResult);
    EXPECT_EQ(wizard->text(), "系统评测-TS-参数优化");
    CBaseListCtrl& list = runs->RunList();
    ASSERT_EQ(list.getItemCount(), 3);

    // A column sorts its largest first, also when clicked again.
    auto order = [&](int column) {
        std::vector<double> values;
        for (int i = 0; i < list.getItemCount(); ++i)
            values.push_back(wizard->Test().GetRunValue(wizard->Test().GetRun(int(list.getItemData(i))), column));
        return values;
    };
    plat::NmListView click;
    click.hdr.idFrom = kIdExchRunList;
    click.hdr.code = plat::LVN_COLUMNCLICK;
    click.iSubItem = 0;
    for (int twice = 0; twice < 2; ++twice) {
        runs->send(plat::WM_NOTIFY, kIdExchRunList, reinterpret_cast<plat::LParam>(&click));
        EXPECT_EQ(order(0), (std::vector<double>{2, 1, 0})) << twice;
    }
    // A double click shows that run alone.
    list.setItemState(2, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    click.hdr.code = plat::NM_DBLCLK;
    runs->send(plat::WM_NOTIFY, kIdExchRunList, reinterpret_cast<plat::LParam>(&click));
    ASSERT_NE(wizard->SingleResult(), nullptr);
    EXPECT_EQ(wizard->SingleResult()->RunKey(), 0);

    // "重新优化" cancelled changes nothing; accepted it runs again with the new ranges.
    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDCANCEL; });
    Click(*runs, kIdExchReoptimize);
    EXPECT_EQ(list.getItemCount(), 3);
    EXPECT_EQ(wizard->Test().Optimize().MarkedCount(), 1);
    EXPECT_EQ(FinishText(), kExchTextDetail);
    plat::pushModalAnswer([](const plat::ModalRequest& r) {
        auto* dialog = dynamic_cast<CDlgExchParamSet*>(plat::Window::fromId(r.window));
        dialog->itemAs<plat::Button>(7083)->click();
        dialog->setDlgItemText(40022, "1");
        return kIdParamSetAccept;
    });
    Click(*runs, kIdExchReoptimize);
    RunToEnd();
    EXPECT_EQ(wizard->Test().Optimize().MarkedCount(), 2);
    EXPECT_EQ(list.getItemCount(), 6);
    EXPECT_EQ(FinishText(), kExchTextDetail);
}

} // namespace
} // namespace formulatest
