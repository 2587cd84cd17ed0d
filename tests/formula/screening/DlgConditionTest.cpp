// Condition screening: the criterion the tree's choice builds, the request handed to the main
// program, the run's progress and completion, the result blocks and the combined conditions
// kept in Union.exp.
#include "ScreeningFixture.h"

#include "common/instruments/StockUserInfo.h"
#include "formula/data/DragDataInfo.h"
#include "formula/functions/SystemFunctionTable.h"
#include "formula/manager/DlgFormulaMan.h"
#include "formula/manager/SharedObjects.h"
#include "formula/screening/ConditionChoice.h"
#include "formula/screening/DlgCondition.h"
#include "formula/screening/DlgSetStockAndTime.h"
#include "formula/screening/DlgUnionList.h"
#include "formula/tree/TreeCtrlFormula.h"
#include "platform/base/File.h"
#include "platform/base/Profile.h"
#include "platform/base/Time.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ProgressCtrl.h"
#include "common/comm/CommLibraryAbi.h"
#include "platform/ui/App.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

using namespace formula;

namespace formulatest {
namespace {

// A stand-in main window: it keeps the screening requests and their copies of the request, the
// drags and the field hand-over, and answers the run as told.
class ScreeningMainWindow : public StandInParent {
public:
    struct Seen {
        plat::WParam code = 0;
        SelStockRequest request; // copied during the call
        SelConditionInfo single;
        bool hasSingle = false;
        std::vector<StockArea> areas;
    };
    std::vector<Seen> runs;
    std::vector<std::pair<plat::WParam, std::string>> drags;
    std::vector<std::pair<plat::WParam, plat::LParam>> mains;
    plat::LParam runAnswer = 1;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage(kMsgCompileData) && (w == kRequestSelStock || w == kRequestSelStockC)) {
            Seen seen;
            seen.code = w;
            const auto* request = reinterpret_cast<const SelStockRequest*>(l);
            seen.request.options = request->options;
            seen.request.endDate = request->endDate;
            seen.request.startDate = request->startDate;
            seen.request.combined = request->combined;
            seen.request.extra = request->extra;
            if (request->single) {
                seen.single = request->single->info;
                seen.hasSingle = true;
            }
            if (request->areas)
                for (const StockArea* a : *request->areas)
                    seen.areas.push_back(*a);
            runs.push_back(seen);
            return runAnswer;
        }
        if (msg == plat::registerMessage(kMsgCompileDragData)) {
            const auto* drag = reinterpret_cast<const DragDataInfo*>(l);
            drags.emplace_back(w, drag->GetText());
            return 0;
        }
        if (msg == plat::registerMessage(kMsgGetOstMain)) {
            mains.emplace_back(w, l);
            return 1;
        }
        return StandInParent::onMessage(msg, w, l);
    }
};

class DlgConditionTest : public ScreeningTest {
protected:
    void SetUp() override
    {
        ScreeningTest::SetUp();
        Library() = LibraryState();
        macd = Compiled("MACD", 1, "DIF:1;DEA:2;MACD:DIF-DEA;");
        AddFormula("PICK", 2);
        manager = std::make_unique<CDlgFormulaMan>(nullptr);
        ASSERT_TRUE(manager->Create(nullptr));
        Library().manager = manager.get();
        ASSERT_TRUE(main.Make());
        Library().mainWindow = main.id();
        a.key = CodeInfo(0x1101, "600000");
        b.key = CodeInfo(0x1201, "000001");
        c.key = CodeInfo(0x1101, "600004");
    }
    void TearDown() override
    {
        CDlgUnionList::SavedConditions().clear();
        manager.reset();
        Library() = LibraryState();
        main.destroy();
        ScreeningTest::TearDown();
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
    // Runs the dialog (kind 0x900 or 0xA00 as the mode) with the script; the slot is the caller's.
    int Run(std::function<int(plat::Dialog&)> script, int mode = 0, const char* preselect = nullptr)
    {
        scripts[kDlgConditionId] = std::move(script);
        ExpressRequest request(mode ? 0xA00 : 0x900);
        request.text = preselect;
        request.data = &slot;
        CDlgCondition dialog(host.get(), &request, mode);
        const int answer = dialog.DoModal();
        slot = 0;
        return answer;
    }
    static CDlgCondition& Dialog(plat::Dialog& d) { return dynamic_cast<CDlgCondition&>(d); }
    static CTreeCtrlFormula* Tree(plat::Dialog& d) { return Dialog(d).Tabs().GetTree(); }
    static std::vector<std::string> Items(plat::Dialog& d, int id)
    {
        std::vector<std::string> out;
        auto* combo = d.itemAs<plat::ComboBox>(id);
        for (int i = 0; combo && i < combo->getCount(); ++i)
            out.push_back(combo->getLBText(i));
        return out;
    }
    static bool Shown(plat::Dialog& d, int id) { return d.item(id) && (d.item(id)->style() & plat::WS_VISIBLE); }
    static void Press(plat::Dialog& d, int id) { d.send(plat::WM_COMMAND, plat::WParam(id), 0); }
    static void Progress(plat::Dialog& d, int total, int done, StockUserInfo* passed)
    {
        SelStockResult result{passed};
        SelStockProgress record;
        record.total = total;
        record.done = done;
        record.result = passed ? &result : nullptr;
        d.send(plat::registerMessage(kMsgCompileData), 4, reinterpret_cast<plat::LParam>(&record));
    }
    static void Complete(plat::Dialog& d) { d.send(plat::registerMessage(kMsgCompileData), 5, 0); }
    // Chooses MACD and runs it as a plain condition above 0.
    static void RunMacd(plat::Dialog& d, CExpression* macd)
    {
        Tree(d)->SelectExpression(macd);
        d.setDlgItemText(kIdCondValue1, "0");
        Press(d, plat::IDOK);
    }
    std::string ResultFile(const std::string& name) const { return (dir / "Block" / (name + ".blk")).string(); }
    static std::string Bytes(const std::string& path)
    {
        std::string bytes;
        plat::readFile(path, bytes);
        return bytes;
    }
    static std::string Image(std::initializer_list<const StockUserInfo*> stocks)
    {
        std::string out("\x78\x03\x00\x00", 4);
        for (const StockUserInfo* s : stocks) {
            uint8_t buf[8];
            s->key.toBytes(buf);
            out.append(reinterpret_cast<const char*>(buf), 8);
        }
        return out;
    }
    void UseFieldDictionary()
    {
        static FieldDictionary dictionary;
        dictionary.groups["股本数据"] = {{11151, "总股本"}, {10047, "不列出"}, {10125, "也不列出"}};
        dictionary.groups["财务数据"] = {{11172, "每股收益"}, {10058, "不列出二"}};
        dictionary.groups["股票行情字段"] = {{10001, "现价"}, {10068, "不列出三"}};
        static std::vector<void*> entries;
        SharedObjectTable table;
        table.formulas = formulas;
        table.variables = &variables;
        table.functions = &functions;
        table.support = &dictionary;
        entries = table.ToEntries();
        SetSystemFunctionBuilder(nullptr);
        ForgetSharedObjects();
        InitSharedObjects([](uintptr_t code, void*) -> void* { return code == 0 ? &entries : nullptr; });
        restoreShared = true;
    }
    struct RestoreShared {
        bool* on;
        ~RestoreShared()
        {
            if (!*on)
                return;
            ForgetSharedObjects();
            SetCompileDataSender(nullptr);
            SetSystemFunctionBuilder(BuildSystemFunctions);
        }
    };

    CExpression* macd = nullptr;
    std::unique_ptr<CDlgFormulaMan> manager;
    ScreeningMainWindow main;
    plat::WindowId slot = 0;
    StockUserInfo a, b, c;
    bool restoreShared = false;
    RestoreShared restore{&restoreShared};
};

TEST_F(DlgConditionTest, AnIndicatorLineBuildsTheRequestAndTheAcceptedRunLocksTheDialog)
{
    const plat::test::TestClockScope clock;  // the date stands still for the code and the test
    plat::WindowId heldBy = 0, dialogId = 0;
    Run([&](plat::Dialog& d) {
        dialogId = d.id();
        heldBy = slot;
        EXPECT_EQ(d.text(), "综合选股");
        EXPECT_EQ(d.getDlgItemText(kIdConditionStatus), "选股在盘后下载的日线中进行，请确保数据完整!");
        Tree(d)->SelectExpression(macd);
        EXPECT_EQ(Items(d, kIdCondLine), (std::vector<std::string>{"DIF", "DEA", "MACD"}));
        EXPECT_EQ(d.getDlgItemText(kIdCondLine), "MACD");
        EXPECT_EQ(d.getDlgItemText(kIdConditionDescription), "选出技术指标数值满足下列条件的股票:");
        EXPECT_EQ(d.getDlgItemText(kIdCondPeriod), "日线");
        auto* operators = d.itemAs<plat::ComboBox>(kIdCondOperator);
        EXPECT_EQ(operators->getCount(), 6);
        operators->chooseItem(kCompareBetween);
        EXPECT_EQ(d.getDlgItemText(kIdCondAndLabel), "与");
        for (int id : {kIdCondAndLabel, kIdCondValue2, kIdCondBetweenLabel})
            EXPECT_TRUE(Shown(d, id)) << id;
        EXPECT_EQ(Items(d, kIdCondValue1), (std::vector<std::string>{"DIF", "DEA"}));
        EXPECT_EQ(Items(d, kIdCondValue2), (std::vector<std::string>{"DIF", "DEA"}));
        d.setDlgItemText(kIdCondValue1, "0");
        d.setDlgItemText(kIdCondValue2, "1");
        Press(d, plat::IDOK);
        EXPECT_EQ(d.getDlgItemText(plat::IDOK), "中止选股&Z");
        for (int id : {kIdConditionTab, kIdConditionRange, kIdConditionToBlock, int(plat::IDCANCEL), kIdConditionNotes})
            EXPECT_FALSE(d.item(id)->isEnabled()) << id;
        EXPECT_TRUE(Shown(d, kIdConditionProgress));
        return int(plat::IDCANCEL);
    });
    EXPECT_NE(dialogId, 0u);
    EXPECT_EQ(heldBy, dialogId);
    ASSERT_EQ(main.runs.size(), 1u);
    const ScreeningMainWindow::Seen& run = main.runs[0];
    EXPECT_EQ(run.code, kRequestSelStock);
    EXPECT_EQ(run.request.options, 0x0140); // "选项" 64 and the single condition
    EXPECT_EQ(run.request.endDate, plat::packDate(plat::marketTime(plat::nowUtc())));
    EXPECT_EQ(run.request.startDate, 0);
    ASSERT_TRUE(run.hasSingle);
    EXPECT_EQ(run.single.kind, kKindTech);
    EXPECT_EQ(run.single.name, "MACD");
    EXPECT_EQ(run.single.period, 6);
    EXPECT_EQ(run.single.lineName, "MACD");
    EXPECT_EQ(run.single.compare.op, kCompareBetween);
    EXPECT_EQ(run.single.compare.first, "0");
    EXPECT_EQ(run.single.compare.second, "1");
    // Two default ranges, as the range line shows them.
    ASSERT_EQ(run.areas.size(), 2u);
    EXPECT_EQ(run.areas[0].id, 4353);
    EXPECT_EQ(run.areas[1].id, 4609);
}

TEST_F(DlgConditionTest, AFormulaKeptAsItsSourceOffersItsLinesOnceCompiled)
{
    // The shipped formulas come as sources until something compiles them: choosing one offers
    // its own lines, and one whose source has an error only the first-line entry.
    const struct {
        const char* name;
        const char* source;
        std::vector<std::string> lines;
        const char* chosen;
    } cases[] = {
        {"SRCMA", "MA1:MA(CLOSE,5);MA2:MA(CLOSE,10);MA3:MA(CLOSE,20);", {"MA1", "MA2", "MA3"}, "MA3"},
        {"SRCBAD", "L1:CLOSE+;", {kFirstLineText}, kFirstLineText},
    };
    std::vector<CExpression*> kept;
    for (const auto& c : cases) {
        auto* formula = new CExpression(formulas, &variables, &functions);
        formula->SetName(c.name);
        formula->SetKind(1);
        formula->SetSourceBytes(std::string(c.source) + std::string(2, '\0'));
        auto* value = new CExpValue;
        value->SetFormula(formula);
        formulas->Add(TypedKey(c.name, 1), value);
        ASSERT_FALSE(formula->IsCompiled());
        kept.push_back(formula);
    }
    // An error another formula's compile left in the program-wide list is none of theirs.
    CExpression other(formulas, &variables, &functions);
    ASSERT_NE(other.Compile("X:CLOSE+;"), 0);
    // The tree lists the formulas the manager found when it was made.
    manager = std::make_unique<CDlgFormulaMan>(nullptr);
    ASSERT_TRUE(manager->Create(nullptr));
    Library().manager = manager.get();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        Run([&](plat::Dialog& d) {
            EXPECT_NE(Tree(d)->SelectExpression(kept[i]), nullptr);
            EXPECT_EQ(Items(d, kIdCondLine), c.lines);
            EXPECT_EQ(d.getDlgItemText(kIdCondLine), c.chosen);
            return int(plat::IDCANCEL);
        });
    }
}

TEST_F(DlgConditionTest, ARefusedRunStaysIdleAndNoCriterionAsksForOne)
{
    main.runAnswer = 0;
    Run([&](plat::Dialog& d) {
        // The tree starts on its deepest first item; a group chosen leaves nothing to run.
        Tree(d)->selectItem(Tree(d)->getRootItem());
        Press(d, plat::IDOK);
        RunMacd(d, macd);
        EXPECT_EQ(d.getDlgItemText(plat::IDOK), "执行选股&Z");
        EXPECT_FALSE(Shown(d, kIdConditionProgress));
        EXPECT_TRUE(d.item(kIdConditionRange)->isEnabled());
        return int(plat::IDCANCEL);
    });
    EXPECT_EQ(boxes, std::vector<std::string>{"请设置合理的条件!"});
    EXPECT_EQ(main.runs.size(), 1u);
}

// A value box left blank (the operator's choice empties both) named no line and no number, so
// the run selected nothing: SAR1 大于 with nothing typed gave "共选中0支股票". It is refused with
// one box and the dialog stays ready; a number or another line runs.
TEST_F(DlgConditionTest, ABlankValueTheOperatorNeedsIsRefusedWithOneBox)
{
    const struct {
        uint8_t op;
        const char* first;
        const char* second;
        bool refused;
    } cases[] = {
        {kCompareAbove, "", "", true},       {kCompareAbove, "  ", "", true},     {kCompareCrossUp, "", "", true},
        {kCompareBetween, "0", "", true},    {kCompareBetween, "", "1", true},    {kCompareAbove, "0", "", false},
        {kCompareBelow, "-1.5", "", false},  {kCompareAbove, "DEA", "", false},   {kCompareBetween, "0", "1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.op) + " '" + c.first + "' '" + c.second + "'");
        boxes.clear();
        main.runs.clear();
        Run([&](plat::Dialog& d) {
            Tree(d)->SelectExpression(macd);
            d.itemAs<plat::ComboBox>(kIdCondOperator)->chooseItem(c.op);
            d.setDlgItemText(kIdCondValue1, c.first);
            d.setDlgItemText(kIdCondValue2, c.second);
            Press(d, plat::IDOK);
            EXPECT_EQ(d.getDlgItemText(plat::IDOK), c.refused ? "执行选股&Z" : "中止选股&Z");
            EXPECT_EQ(d.item(kIdConditionRange)->isEnabled(), c.refused);
            return int(plat::IDCANCEL);
        });
        // A run that started asks whether to stop it when the dialog is cancelled.
        const auto refusals = std::count(boxes.begin(), boxes.end(), std::string("请设置合理的条件!"));
        EXPECT_EQ(refusals, c.refused ? 1 : 0);
        if (c.refused) {
            EXPECT_EQ(boxes.size(), 1u);
        }
        ASSERT_EQ(main.runs.size(), c.refused ? 0u : 1u);
        if (!c.refused) {
            EXPECT_EQ(main.runs[0].single.compare.first, c.first);
            EXPECT_EQ(main.runs[0].single.compare.op, c.op);
        }
    }
}

// Only a kind that compares a line (an indicator's, a field's) has values to miss.
TEST(ConditionValues, OnlyALineComparedWithABlankValueMissesOne)
{
    // Between and the crossings after a number of days take both boxes; the others the first.
    const struct {
        int32_t kind;
        uint8_t op;
        const char* first;
        const char* second;
        bool misses;
    } cases[] = {
        {kKindTech, kCompareAbove, "", "5", true},
        {kSelKindLineCompare, kCompareBelow, "\t", "", true},
        {kSelKindLineCompare, kCompareEqual, "3", "", false},
        {kKindTech, kCompareNone, "", "", false},
        {kKindTech, kCompareCrossUpAfter, "3", "", true},
        {kKindTech, kCompareCrossDownAfter, "3", "DEA", false},
        {kSelKindLineCompare, kCompareCrossDownAfter, "", "DEA", true},
        {kKindTech, kCompareBetween, "0", " ", true},
        {kKindTech, kCompareBetween, "0", "5", false},
        {kKindExplorer, kOperatorOfExplorer, "", "", false},
        {kKindSystem, kOperatorOfSystem, "", "", false},
        {kKindKColor, kOperatorOfKColor, "", "", false},
        {kKindCombined, kCompareAbove, "", "", false},
        {kSelKindUnset, kCompareAbove, "", "", false},
    };
    for (const auto& c : cases) {
        SelConditionInfo info;
        info.kind = c.kind;
        info.compare.op = c.op;
        info.compare.first = c.first;
        info.compare.second = c.second;
        EXPECT_EQ(MissesConditionValue(info), c.misses) << c.kind << " " << int(c.op) << " '" << c.second << "'";
    }
}

TEST_F(DlgConditionTest, SortModeOffersIndicatorsOnlyAndSendsTheSortFlagWithoutValues)
{
    Run(
        [&](plat::Dialog& d) {
            EXPECT_FALSE(Shown(d, kIdConditionToBlock));
            EXPECT_EQ(Tree(d)->FindRoot(kTreeCombined), 0u);
            EXPECT_EQ(Tree(d)->FindRoot(kTreeCurrentSel), 0u);
            Tree(d)->SelectExpression(macd);
            EXPECT_EQ(d.getDlgItemText(kIdConditionDescription), "按下面条件对指标进行排序:");
            EXPECT_FALSE(Shown(d, kIdCondOperator));
            d.setDlgItemText(kIdCondValue1, "5");
            Press(d, plat::IDOK);
            return int(plat::IDCANCEL);
        },
        1);
    ASSERT_EQ(main.runs.size(), 1u);
    EXPECT_EQ(main.runs[0].request.options, 0x0440);
    EXPECT_EQ(main.runs[0].single.compare.first, "");
    EXPECT_EQ(main.runs[0].single.compare.second, "");
}

TEST_F(DlgConditionTest, ProgressCountsAgainstAllStocksAndCompletionWritesTheBlockAndCloses)
{
    bool closed = false;
    std::string status;
    Run([&](plat::Dialog& d) {
        RunMacd(d, macd);
        Progress(d, 4, 1, &a);
        Progress(d, 4, 2, nullptr);
        Progress(d, 4, 3, &b);
        EXPECT_EQ(d.getDlgItemText(kIdConditionStatus), "选中数: 2,选中比例: 50.00%");
        Progress(d, 0, 0, nullptr);
        EXPECT_EQ(d.getDlgItemText(kIdConditionStatus), "");
        Progress(d, 4, 4, nullptr);
        Complete(d);
        status = d.getDlgItemText(kIdConditionStatus);
        plat::App::processEvents();
        closed = d.hasEnded();
        return int(plat::IDCANCEL);
    });
    EXPECT_EQ(status, "选股完成!选中数: 2,选中比例: 50.00%");
    EXPECT_TRUE(closed);
    const std::string bytes = Bytes(ResultFile("条件选股"));
    EXPECT_EQ(bytes, Image({&a, &b}));
    EXPECT_EQ(bytes.size(), 20u);
    EXPECT_EQ(main.drags, (std::vector<std::pair<plat::WParam, std::string>>{{0x1007, "条件选股"}}));
    EXPECT_TRUE(main.mains.empty()); // no field
}

TEST_F(DlgConditionTest, ARunWithoutStocksOrAStoppedRunKeepsTheOlderBlockAndTheDialog)
{
    std::filesystem::create_directories(dir / "Block");
    const std::string older = Image({&c});
    plat::writeFileAtomic(ResultFile("条件选股"), older);
    boxAnswer = plat::IDNO;
    std::vector<std::string> statuses;
    bool closed = true;
    Run([&](plat::Dialog& d) {
        RunMacd(d, macd);
        Progress(d, 2, 1, nullptr);
        Complete(d);
        statuses.push_back(d.getDlgItemText(kIdConditionStatus));
        EXPECT_TRUE(d.item(kIdConditionRange)->isEnabled());
        // No to the question keeps the run; Yes sends the stop, and the end then reads stopped.
        Press(d, plat::IDOK);
        Press(d, plat::IDOK);
        EXPECT_EQ(d.getDlgItemText(plat::IDOK), "中止选股&Z");
        boxAnswer = plat::IDYES;
        Press(d, plat::IDOK);
        EXPECT_EQ(d.getDlgItemText(plat::IDOK), "执行选股&Z");
        Complete(d);
        statuses.push_back(d.getDlgItemText(kIdConditionStatus));
        plat::App::processEvents();
        closed = d.hasEnded();
        return int(plat::IDCANCEL);
    });
    EXPECT_FALSE(closed);
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses[0].rfind("选股完成!", 0), 0u) << statuses[0];
    EXPECT_EQ(statuses[1].rfind("选股中止!", 0), 0u) << statuses[1];
    EXPECT_EQ(boxes, (std::vector<std::string>{"是否中止选股？", "是否中止选股？"}));
    const auto stops = std::count_if(main.compileData.begin(), main.compileData.end(),
                                     [](const auto& m) { return m.first == 9; });
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(Bytes(ResultFile("条件选股")), older);
    EXPECT_TRUE(main.drags.empty());
}

TEST_F(DlgConditionTest, TheChosenBlockGetsTheSameResultAndAnUnsafeNameOnlyTheResultBlock)
{
    const struct {
        std::string name;
        bool written;
    } cases[] = {{"我的结果", true}, {"../escape", false}, {"a/b", false}};
    for (const auto& k : cases) {
        std::filesystem::remove_all(dir / "Block");
        std::string name = k.name;
        Run([&](plat::Dialog& d) {
            Tree(d)->SelectExpression(macd);
            d.send(plat::registerMessage(kMsgCompileData), 2, reinterpret_cast<plat::LParam>(&name));
            Progress(d, 1, 1, &a);
            Complete(d);
            return int(plat::IDCANCEL);
        });
        EXPECT_EQ(Bytes(ResultFile("条件选股")), Image({&a})) << k.name;
        EXPECT_EQ(std::filesystem::exists(ResultFile(k.name)), k.written) << k.name;
        EXPECT_FALSE(std::filesystem::exists(dir / "escape.blk")) << k.name;
    }
}

TEST_F(DlgConditionTest, AResultBlockThatCannotBeWrittenIsShownAndKeepsTheDialog)
{
    // A read-only folder stops nobody who runs as root; a folder in the block's place stops all.
    const std::filesystem::path folder = dir / "Result";
    std::filesystem::create_directories(folder / "条件选股.blk");
    plat::profile::writeString(kScreeningSection, kScreeningResultKey, (folder.string() + "/"),
                               (dir / "Setting" / "Quillon.INI").string());
    bool closed = true;
    Run([&](plat::Dialog& d) {
        RunMacd(d, macd);
        Progress(d, 1, 1, &a);
        Complete(d);
        plat::App::processEvents();
        closed = d.hasEnded();
        return int(plat::IDCANCEL);
    });
    EXPECT_FALSE(closed);
    EXPECT_EQ(boxes, std::vector<std::string>{"板块条件选股写入失败!"});
    EXPECT_TRUE(std::filesystem::is_directory(folder / "条件选股.blk"));
    EXPECT_TRUE(main.drags.empty());
}

TEST_F(DlgConditionTest, TheFieldGroupOffersFourOperatorsAndTheFieldsSentByNumber)
{
    UseFieldDictionary();
    Run([&](plat::Dialog& d) {
        Tree(d)->selectItem(Tree(d)->FindRoot(kTreeCurrentSel));
        EXPECT_EQ(d.getDlgItemText(kIdConditionDescription), "选出财务指标满足条件的股票:");
        EXPECT_EQ(d.getDlgItemText(kIdCondLineLabel), "财务指标");
        EXPECT_FALSE(Shown(d, kIdCondPeriod));
        EXPECT_EQ(Items(d, kIdCondLine),
                  (std::vector<std::string>{"总股本", "每股收益", "---------------", "现价"}));
        EXPECT_EQ(d.getDlgItemText(kIdCondLine), "总股本");
        EXPECT_EQ(Items(d, kIdCondOperator), (std::vector<std::string>{"大于", "小于", "等于", "介于"}));
        d.setDlgItemText(kIdCondValue1, "100");
        Press(d, plat::IDOK);
        // The separator's number goes as it is.
        d.itemAs<plat::ComboBox>(kIdCondLine)->setCurSel(2);
        Complete(d);
        Press(d, plat::IDOK);
        Complete(d);
        Tree(d)->SelectExpression(macd);
        Tree(d)->selectItem(Tree(d)->FindRoot(kTreeCurrentSel));
        // The group chosen again emptied the value.
        d.setDlgItemText(kIdCondValue1, "100");
        Press(d, plat::IDOK);
        Progress(d, 1, 1, &a);
        Complete(d);
        return int(plat::IDCANCEL);
    });
    ASSERT_EQ(main.runs.size(), 3u);
    EXPECT_EQ(main.runs[0].single.kind, kKindCurrentSel);
    EXPECT_EQ(main.runs[0].single.name, "当前<基本面/行情>选股");
    EXPECT_EQ(main.runs[0].single.lineName, "11151");
    EXPECT_EQ(main.runs[0].single.compare.first, "100");
    EXPECT_EQ(main.runs[1].single.lineName, "-1");
    EXPECT_EQ(main.runs[2].single.lineName, "11151");
    // A passing run on a field also hands the field to the main program's grid.
    const plat::MsgId ostMain = plat::registerMessage(kMsgGetOstMain);
    EXPECT_EQ(main.mains, (std::vector<std::pair<plat::WParam, plat::LParam>>{{plat::WParam(ostMain) + 4, 11151}}));
}

TEST_F(DlgConditionTest, SettingsGiveTheDatesTheRangesAndTheOptions)
{
    const plat::test::TestClockScope clock;  // the date stands still for the code and the test
    const std::string profile = (dir / "Setting" / "Quillon.INI").string();
    const struct {
        const char* time;
        const char* ranges;
        int32_t start, end;
        std::vector<int32_t> ids;
    } cases[] = {
        {"20240102;20240301", "-1,自选股;4353,上证Ａ股;", 20240102, 20240301, {-1, 4353}},
        {"20240102", "", 0, 0, {4353, 4609}}, // one part only: no dates
        {"", "7;bad;", 0, 0, {4353, 4609}},    // no entry with two fields
    };
    for (const auto& k : cases) {
        plat::profile::writeString(kScreeningSection, kScreeningTimeKey, k.time, profile);
        plat::profile::writeString(kScreeningSection, kScreeningRangeKey, k.ranges, profile);
        plat::profile::writeString(kScreeningSection, kScreeningOptionKey, "96", profile);
        main.runs.clear();
        Run([&](plat::Dialog& d) {
            RunMacd(d, macd);
            return int(plat::IDCANCEL);
        });
        ASSERT_EQ(main.runs.size(), 1u) << k.time;
        EXPECT_EQ(main.runs[0].request.startDate, k.start) << k.time;
        EXPECT_EQ(main.runs[0].request.endDate, k.end ? k.end : plat::packDate(plat::marketTime(plat::nowUtc())))
            << k.time;
        EXPECT_EQ(main.runs[0].request.options, 96 | 0x100) << k.time;
        std::vector<int32_t> ids;
        for (const StockArea& area : main.runs[0].areas)
            ids.push_back(area.id);
        EXPECT_EQ(ids, k.ids) << k.time;
    }
}

TEST_F(DlgConditionTest, ACombinedConditionRunsAsOneAndClosingInSortModeLeavesUnionExp)
{
    UnionConditionList saved;
    auto combined = std::make_unique<UnionSelCondition>(Union({{Condition("MACD", kKindTech, "DIF")}}));
    combined->name = "金叉";
    saved.push_back(std::move(combined));
    ASSERT_TRUE(WriteUnionFile(UnionFilePath(), saved));
    const std::string before = Bytes(UnionFilePath());
    std::string description;
    Run([&](plat::Dialog& d) {
        CTreeCtrlFormula* tree = Tree(d);
        const plat::TreeItem group = tree->FindRoot(kTreeCombined);
        EXPECT_NE(group, 0u);
        const plat::TreeItem child = tree->getChildItem(group);
        EXPECT_EQ(tree->getItemText(child), "金叉");
        tree->selectItem(child);
        EXPECT_TRUE(Shown(d, kIdConditionUnionText));
        description = d.getDlgItemText(kIdConditionUnionText);
        Press(d, plat::IDOK);
        return int(plat::IDCANCEL);
    });
    ASSERT_EQ(main.runs.size(), 1u);
    EXPECT_EQ(main.runs[0].request.options, 0x0240);
    EXPECT_EQ(main.runs[0].hasSingle, true); // the single condition goes along, unused
    EXPECT_NE(main.runs[0].request.combined, nullptr);
    EXPECT_EQ(description.rfind("1.", 0), 0u) << description;
    EXPECT_NE(description.find("1.1[日线]技术指标:MACD"), std::string::npos) << description;
    EXPECT_EQ(Bytes(UnionFilePath()), before); // saved at closing as it was
    // Sort mode has no such group: closing it leaves the file alone.
    Run(
        [](plat::Dialog& d) {
            d.send(plat::WM_COMMAND, plat::IDCANCEL, 0);
            return int(plat::IDCANCEL);
        },
        1);
    EXPECT_EQ(Bytes(UnionFilePath()), before);
}

TEST_F(DlgConditionTest, AQuoteUpdateFollowsOnlyTheEventsOfItsOwnRequests)
{
    main.answer = [](plat::WParam w, plat::LParam) -> plat::LParam { return w == 0x74AB ? 1 : 0; };
    std::vector<std::pair<int, bool>> seen;
    std::string preselected;
    Run(
        [&](plat::Dialog& d) {
            preselected = Dialog(d).Single().info.name;
            Press(d, kIdConditionUpdate);
            auto* bar = d.itemAs<plat::ProgressCtrl>(kIdConditionProgress);
            const struct {
                int event;
                uint16_t type;
                uint32_t owner;
                int received, total;
            } events[] = {
                {kCommEventData, 0x8001, 0, 1, 4},          // shared: taken
                {kCommEventData, 0x0201, d.id(), 2, 4},     // its own: taken
                {kCommEventData, 0x0201, d.id() + 1, 3, 4}, // another window's: not
                {kCommEventConnected, 0x8001, 0, 3, 4},     // no data event: not
                {kCommEventData, 0x8001, 0, 4, 4},          // done: the bar goes
            };
            for (const auto& e : events) {
                uint8_t header[8] = {uint8_t(e.type), uint8_t(e.type >> 8), 0, 0,
                                     uint8_t(e.owner), uint8_t(e.owner >> 8), uint8_t(e.owner >> 16),
                                     uint8_t(e.owner >> 24)};
                CommEventRecord record;
                record.size = 36;
                record.event = e.event;
                record.total = e.total;
                record.received = e.received;
                record.data = header;
                d.send(plat::registerMessage(kCommDataMessageName), 0, reinterpret_cast<plat::LParam>(&record));
                seen.emplace_back(bar->getPos(), Shown(d, kIdConditionProgress));
            }
            return int(plat::IDCANCEL);
        },
        0, "PICK");
    EXPECT_EQ(preselected, "PICK"); // the request's formula is chosen at start
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{250, true}, {500, true}, {500, true}, {500, true}, {1000, false}}));
    const auto updates = std::count_if(main.compileData.begin(), main.compileData.end(),
                                       [](const auto& m) { return m.first == 0x74AB; });
    EXPECT_EQ(updates, 1);
}

} // namespace
} // namespace formulatest
