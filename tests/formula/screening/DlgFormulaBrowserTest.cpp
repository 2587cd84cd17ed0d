// The formula browser: a condition made on an indicator, a screening formula or a field, and a
// formula returned to the main program in the request or through its codes.
#include "ScreeningFixture.h"

#include "formula/data/ExchangeRecords.h"
#include "formula/editor/DlgNotesAndEidolon.h"
#include "formula/functions/SystemFunctionTable.h"
#include "formula/manager/DlgFormulaMan.h"
#include "formula/manager/SharedObjects.h"
#include "formula/screening/DlgFormulaBrowser.h"
#include "formula/tree/TreeCtrlFormula.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"

using namespace formula;

namespace formulatest {
namespace {

class DlgFormulaBrowserTest : public ScreeningTest {
protected:
    void SetUp() override
    {
        ScreeningTest::SetUp();
        Library() = LibraryState();
        macd = Compiled("MACD", 1, "DIF:1;DEA:2;MACD:DIF-DEA;");
        macd->SetStyleWord(16 | 8); // one of the formulas the tree without groups (0x711) offers
        one = Compiled("ONE", 1, "1;");
        AddFormula("PICK", 2);
        pick = static_cast<CExpValue*>(Lookup("PICK", 2))->Formula();
        manager = std::make_unique<CDlgFormulaMan>(nullptr);
        ASSERT_TRUE(manager->Create(nullptr));
        Library().manager = manager.get();
        ASSERT_TRUE(target.Make());
        Library().mainWindow = target.id();
    }
    void TearDown() override
    {
        manager.reset();
        Library() = LibraryState();
        target.destroy();
        ScreeningTest::TearDown();
    }
    CValue* Lookup(const std::string& name, int kind)
    {
        CValue* found = nullptr;
        formulas->LookupTyped(name, kind, found);
        return found;
    }
    CExpression* Compiled(const std::string& name, int kind, const std::string& source)
    {
        auto* formula = new CExpression(formulas, &variables, &functions);
        formula->SetName(name);
        formula->SetKind(uint8_t(kind));
        EXPECT_EQ(formula->Compile(source), 0) << name;
        auto* value = new CExpValue;
        value->SetFormula(formula);
        formulas->Add(TypedKey(name, kind), value);
        return formula;
    }
    static CDlgFormulaBrowser& Browser(plat::Dialog& d) { return dynamic_cast<CDlgFormulaBrowser&>(d); }
    static std::vector<std::string> Items(plat::Dialog& d, int id)
    {
        std::vector<std::string> out;
        auto* combo = d.itemAs<plat::ComboBox>(id);
        for (int i = 0; combo && i < combo->getCount(); ++i)
            out.push_back(combo->getLBText(i));
        return out;
    }
    // The control's own visibility (the dialog itself is not shown while the hook runs).
    static bool Shown(plat::Dialog& d, int id) { return d.item(id) && (d.item(id)->style() & plat::WS_VISIBLE); }
    static void Pick(plat::Dialog& d, CExpression* formula) { Browser(d).Tabs().GetTree()->SelectExpression(formula); }
    // Runs a condition-mode browser on the condition with the script; its end code.
    int RunCondition(SingleSelCondition& condition, std::function<int(plat::Dialog&)> script)
    {
        scripts[kDlgFormulaBrowserId] = std::move(script);
        CDlgFormulaBrowser browser(host.get(), nullptr);
        browser.SetConditionMode(true);
        browser.m_condition.Copy(condition.info);
        const int answer = browser.DoModal();
        if (answer == plat::IDOK)
            condition.Copy(browser.m_condition.info);
        return answer;
    }
    static int PressOk(plat::Dialog& d)
    {
        d.send(plat::WM_COMMAND, plat::IDOK, 0);
        return d.hasEnded() ? int(plat::IDOK) : -1;
    }

    CExpression* macd = nullptr;
    CExpression* one = nullptr;
    CExpression* pick = nullptr;
    std::unique_ptr<CDlgFormulaMan> manager;
    StandInParent target;
};

TEST_F(DlgFormulaBrowserTest, AnOnlyUnnamedLineIsOfferedAsTheFirstLineAndStoredEmpty)
{
    SingleSelCondition condition;
    std::vector<std::string> lines;
    std::string title;
    EXPECT_EQ(RunCondition(condition,
                           [&](plat::Dialog& d) {
                               title = d.text();
                               Pick(d, one);
                               lines = Items(d, kIdBrowserLine);
                               return PressOk(d);
                           }),
              plat::IDOK);
    EXPECT_EQ(title, "选择条件");
    EXPECT_EQ(lines, std::vector<std::string>{"第1条指标线"});
    EXPECT_EQ(condition.info.name, "ONE");
    EXPECT_EQ(condition.info.kind, kKindTech);
    EXPECT_EQ(condition.info.lineName, "");
    EXPECT_EQ(condition.info.compare.op, kCompareAbove);
    EXPECT_EQ(condition.info.period, 6); // the period list had no choice: 日线
}

TEST_F(DlgFormulaBrowserTest, BetweenShowsTheSecondValueAndTheValuesOfferTheOtherLines)
{
    SingleSelCondition condition;
    RunCondition(condition, [&](plat::Dialog& d) {
        Pick(d, macd);
        EXPECT_EQ(Items(d, kIdBrowserLine), (std::vector<std::string>{"DIF", "DEA", "MACD"}));
        EXPECT_EQ(d.getDlgItemText(kIdBrowserLine), "MACD"); // the last line
        EXPECT_EQ(Items(d, kIdBrowserOperator).size(), 6u);
        for (int id : {kIdBrowserPeriod, kIdBrowserLine, kIdBrowserOperator, kIdBrowserValue1, kIdBrowserParams})
            EXPECT_TRUE(Shown(d, id)) << id;
        auto* operators = d.itemAs<plat::ComboBox>(kIdBrowserOperator);
        operators->chooseItem(kCompareBetween);
        EXPECT_EQ(d.getDlgItemText(kIdBrowserAndLabel), "与");
        for (int id : {kIdBrowserAndLabel, kIdBrowserValue2, kIdBrowserBetweenLabel})
            EXPECT_TRUE(Shown(d, id)) << id;
        EXPECT_EQ(Items(d, kIdBrowserValue1), (std::vector<std::string>{"DIF", "DEA"}));
        EXPECT_EQ(Items(d, kIdBrowserValue2), (std::vector<std::string>{"DIF", "DEA"}));
        d.itemAs<plat::ComboBox>(kIdBrowserLine)->chooseItem(0);
        EXPECT_EQ(Items(d, kIdBrowserValue1), (std::vector<std::string>{"DEA", "MACD"}));
        d.setDlgItemText(kIdBrowserValue1, "1");
        d.setDlgItemText(kIdBrowserValue2, "2");
        d.itemAs<plat::ComboBox>(kIdBrowserPeriod)->chooseItem(7);
        EXPECT_EQ(PressOk(d), plat::IDOK);
        return int(plat::IDOK);
    });
    EXPECT_EQ(condition.info.lineName, "DIF");
    EXPECT_EQ(condition.info.compare.op, kCompareBetween);
    EXPECT_EQ(condition.info.compare.first, "1");
    EXPECT_EQ(condition.info.compare.second, "2");
    EXPECT_EQ(condition.info.period, 8);
    // Any other operator hides the second value again.
    RunCondition(condition, [&](plat::Dialog& d) {
        EXPECT_EQ(d.getDlgItemText(kIdBrowserLine), "DIF"); // the condition's own choices come back
        EXPECT_EQ(d.getDlgItemText(kIdBrowserValue2), "2");
        EXPECT_EQ(d.getDlgItemText(kIdBrowserPeriod), "月线");
        EXPECT_TRUE(Shown(d, kIdBrowserValue2));
        d.itemAs<plat::ComboBox>(kIdBrowserOperator)->chooseItem(kCompareCrossUp);
        for (int id : {kIdBrowserAndLabel, kIdBrowserValue2, kIdBrowserBetweenLabel})
            EXPECT_FALSE(Shown(d, id)) << id;
        return int(plat::IDCANCEL);
    });
}

TEST_F(DlgFormulaBrowserTest, AScreeningFormulaStoresItsOperatorCodeWithoutLineOrValues)
{
    SingleSelCondition condition;
    condition.Copy(Condition("MACD", kKindTech, "DIF"));
    condition.info.compare.second = "5";
    EXPECT_EQ(RunCondition(condition,
                           [&](plat::Dialog& d) {
                               Pick(d, pick);
                               EXPECT_TRUE(Shown(d, kIdBrowserPeriod));
                               EXPECT_FALSE(Shown(d, kIdBrowserLine));
                               EXPECT_FALSE(Shown(d, kIdBrowserOperator));
                               return PressOk(d);
                           }),
              plat::IDOK);
    EXPECT_EQ(condition.info.name, "PICK");
    EXPECT_EQ(condition.info.kind, kKindExplorer);
    EXPECT_EQ(condition.info.compare.op, 8);
    EXPECT_EQ(condition.info.lineName, "");
    EXPECT_EQ(condition.info.compare.first, "");
    EXPECT_EQ(condition.info.compare.second, "");
}

TEST_F(DlgFormulaBrowserTest, OkWithoutAFormulaAsksForOneAndStays)
{
    SingleSelCondition condition;
    bool ended = true;
    RunCondition(condition, [&](plat::Dialog& d) {
        d.send(plat::WM_COMMAND, plat::IDOK, 0);
        ended = d.hasEnded();
        // A group node is no formula either.
        auto* tree = Browser(d).Tabs().GetTree();
        tree->selectItem(tree->getRootItem());
        d.send(plat::WM_COMMAND, plat::IDOK, 0);
        return int(plat::IDCANCEL);
    });
    EXPECT_FALSE(ended);
    EXPECT_EQ(boxes, (std::vector<std::string>{" 请选择一个公式! ", " 请选择一个公式! "}));
    // In request mode likewise.
    boxes.clear();
    formula::ExpressRequest request(0x701);
    scripts[kDlgFormulaBrowserId] = [&](plat::Dialog& d) {
        auto* tree = Browser(d).Tabs().GetTree();
        tree->selectItem(tree->getRootItem());
        d.send(plat::WM_COMMAND, plat::IDOK, 0);
        ended = d.hasEnded();
        return int(plat::IDCANCEL);
    };
    CDlgFormulaBrowser browser(manager.get(), &request);
    browser.DoModal();
    EXPECT_FALSE(ended);
    EXPECT_EQ(boxes, std::vector<std::string>{" 请选择一个公式! "});
}

TEST_F(DlgFormulaBrowserTest, AFormulaFoundElsewhereIsSelectedAndTheNotesNeedAFormula)
{
    SingleSelCondition condition;
    RunCondition(condition, [&](plat::Dialog& d) {
        const plat::MsgId drag = plat::registerMessage(kMsgCompileDragData);
        EXPECT_EQ(d.send(drag, 0x1003, reinterpret_cast<plat::LParam>(macd)), 0);
        EXPECT_EQ(Browser(d).ChosenFormula(), nullptr);
        EXPECT_EQ(d.send(drag, kDragSelect, reinterpret_cast<plat::LParam>(macd)), 1);
        EXPECT_EQ(Browser(d).ChosenFormula(), macd);
        EXPECT_EQ(Items(d, kIdBrowserLine), (std::vector<std::string>{"DIF", "DEA", "MACD"}));
        d.send(plat::WM_COMMAND, kIdBrowserNotes, 0);
        EXPECT_TRUE(boxes.empty());
        CDlgNotesAndEidolon* notes = manager->GetNotesDlg(manager.get());
        EXPECT_TRUE(notes && (notes->style() & plat::WS_VISIBLE));
        auto* tree = Browser(d).Tabs().GetTree();
        tree->selectItem(tree->getRootItem());
        d.send(plat::WM_COMMAND, kIdBrowserNotes, 0);
        EXPECT_EQ(boxes, std::vector<std::string>{" 请选择一个公式! "});
        return int(plat::IDCANCEL);
    });
}

TEST_F(DlgFormulaBrowserTest, RequestsGetTheFormulaByTheirClassAndSubMode)
{
    const plat::MsgId compileDrag = plat::registerMessage(kMsgCompileDragData);
    std::vector<std::pair<plat::WParam, plat::LParam>> drags;
    struct DragTarget : StandInParent {
        std::vector<std::pair<plat::WParam, plat::LParam>>* out = nullptr;
        plat::MsgId drag = 0;
        plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
        {
            if (msg == drag)
                out->emplace_back(w, l);
            return StandInParent::onMessage(msg, w, l);
        }
    } window;
    window.out = &drags;
    window.drag = compileDrag;
    ASSERT_TRUE(window.Make());
    const auto formula = reinterpret_cast<plat::LParam>(macd);
    const struct {
        int32_t kind;
        bool ok;
        std::vector<std::pair<plat::WParam, plat::LParam>> compileData, drags;
        bool inRequest;
    } cases[] = {
        {0x721, true, {{0x74AE, formula}}, {}, false},
        {0x731, true, {{0x74AF, formula}}, {}, false},
        {0x711, true, {}, {{0x1004, formula}}, false},
        {0x701, true, {}, {{0x1003, formula}}, false},
        {0x801, true, {}, {}, true},
        {0x80F, true, {}, {}, false}, // kind bits above 8: nothing comes back
        {0x721, false, {{0x74AE, kBrowserCancelled}}, {}, false},
        {0x731, false, {{0x74AF, kBrowserCancelled}}, {}, false},
        {0x701, false, {}, {}, false},
    };
    for (const auto& c : cases) {
        window.compileData.clear();
        drags.clear();
        formula::ExpressRequest request(c.kind);
        request.data = c.kind & 0xF ? macd : nullptr;
        std::string title = "标题";
        request.text = title.c_str();
        CExpression* selected = nullptr;
        scripts[kDlgFormulaBrowserId] = [&](plat::Dialog& d) {
            EXPECT_EQ(d.text(), "标题");
            Pick(d, macd);
            selected = Browser(d).Tabs().GetTree()->FormulaOf(Browser(d).Tabs().GetTree()->getSelectedItem());
            // No condition controls in request mode; the parameters and notes are offered.
            EXPECT_FALSE(Shown(d, kIdBrowserLine));
            EXPECT_TRUE(Shown(d, kIdBrowserNotes));
            d.send(plat::WM_COMMAND, c.ok ? plat::IDOK : plat::IDCANCEL, 0);
            return c.ok ? int(plat::IDOK) : int(plat::IDCANCEL);
        };
        CDlgFormulaBrowser browser(manager.get(), &request);
        browser.SetTargetWindow(window.id());
        request.data = nullptr;
        browser.DoModal();
        EXPECT_EQ(selected, macd) << std::hex << c.kind;
        EXPECT_EQ(window.compileData, c.compileData) << std::hex << c.kind;
        EXPECT_EQ(drags, c.drags) << std::hex << c.kind;
        EXPECT_EQ(request.data, c.inRequest ? static_cast<void*>(macd) : nullptr) << std::hex << c.kind;
        EXPECT_TRUE(target.compileData.empty()) << std::hex << c.kind;
    }
    window.destroy();
}

TEST_F(DlgFormulaBrowserTest, TheFieldRootOffersTheDictionarysFieldsAndStoresTheirIds)
{
    static FieldDictionary dictionary;
    dictionary.groups["股本数据"] = {{11151, "总股本"}, {11152, "流通股"}, {10047, "不列出"}};
    dictionary.groups["财务数据"] = {{11172, "每股收益"}};
    dictionary.groups["股票行情字段"] = {{10001, "现价"}};
    static std::vector<void*> entries;
    SharedObjectTable table;
    table.formulas = formulas;
    table.variables = &variables;
    table.functions = &functions;
    table.support = &dictionary;
    entries = table.ToEntries();
    SetSystemFunctionBuilder(nullptr);
    ForgetSharedObjects(); // taken anew, with this table
    InitSharedObjects([](uintptr_t code, void*) -> void* { return code == 0 ? &entries : nullptr; });
    struct Restore {
        ~Restore()
        {
            ForgetSharedObjects();
            SetCompileDataSender(nullptr);
            SetSystemFunctionBuilder(BuildSystemFunctions);
        }
    } restore;

    SingleSelCondition condition;
    RunCondition(condition, [&](plat::Dialog& d) {
        auto* tree = Browser(d).Tabs().GetTree();
        const plat::TreeItem root = tree->FindRoot(kTreeCurrentSel);
        EXPECT_NE(root, 0u);
        tree->selectItem(root);
        EXPECT_EQ(Items(d, kIdBrowserLine), (std::vector<std::string>{"总股本", "流通股", "每股收益"}));
        EXPECT_EQ(d.getDlgItemText(kIdBrowserLine), "总股本");
        EXPECT_EQ(d.getDlgItemText(kIdBrowserLineLabel), "财务指标");
        EXPECT_FALSE(Shown(d, kIdBrowserPeriod));
        EXPECT_EQ(Items(d, kIdBrowserOperator), (std::vector<std::string>{"大于", "小于", "等于", "介于"}));
        d.itemAs<plat::ComboBox>(kIdBrowserLine)->chooseItem(1);
        d.setDlgItemText(kIdBrowserValue1, "100");
        return PressOk(d);
    });
    EXPECT_EQ(condition.info.kind, kSelKindLineCompare);
    EXPECT_EQ(condition.info.name, kTreeCurrentSel);
    EXPECT_EQ(condition.info.lineName, "11152");
    EXPECT_EQ(condition.info.compare.first, "100");
    // Opened again on it, the field is chosen by its id.
    RunCondition(condition, [&](plat::Dialog& d) {
        EXPECT_EQ(d.getDlgItemText(kIdBrowserLine), "流通股");
        EXPECT_EQ(d.getDlgItemText(kIdBrowserValue1), "100");
        return int(plat::IDCANCEL);
    });
}

} // namespace
} // namespace formulatest
