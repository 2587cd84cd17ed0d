// Import and export through the manager and its dialog: own files (plain or compressed) with
// clashes, temporary imports, renaming, foreign files, and export to a chosen file.
#include "formula/tree/FormulaTreeFixture.h"
#include "formula/manager/DornFixture.h"

#include "formula/editor/DlgFormulaImportExport.h"
#include "formula/manager/DlgFormulaMan.h"
#include "formula/manager/LibraryState.h"
#include "formula/manager/PasswordDialogs.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/FileDialog.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"

#include <fstream>
#include <functional>

using namespace formula;

namespace formulatest {
namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FormulaImportExportTest : public FormulaTreeTest {
protected:
    void SetUp() override
    {
        FormulaTreeTest::SetUp();
        Library() = LibraryState();
    }
    void TearDown() override
    {
        plat::clearModalAnswers();
        delete manager;
        Library() = LibraryState();
        FormulaTreeTest::TearDown();
    }
    CDlgFormulaMan* Open()
    {
        manager = new CDlgFormulaMan(nullptr);
        EXPECT_TRUE(manager->Create(nullptr));
        Library().manager = manager;
        plat::App::processEvents(5);
        return manager;
    }
    CExpression* Stored(const std::string& name, int kind)
    {
        CValue* found = nullptr;
        if (!formulas->LookupTyped(name, kind, found))
            return nullptr;
        return static_cast<CExpValue*>(found)->Formula();
    }
    // An own-format file of indicators, written by a tree of its own (compressed when that is
    // smaller, which the long sources make sure of).
    std::string OwnFile(const std::vector<std::pair<std::string, std::string>>& named, const std::string& file)
    {
        CMapVariabile* saved = formulas;
        formulas = new CMapVariabile;
        SetSharedMaps(formulas, &variables, &functions);
        std::string path;
        {
            auto tree = MakeTree(kTreeTech, kTreeManager);
            tree->setName(kTreeTech);
            for (const auto& [name, description] : named) {
                CExpValue* v = AddFormula(name, 1, 16, description);
                v->Formula()->SetSourceBytes(std::string(400, 'A') + ";");
                tree->AddItem(kTreeTech, 1, kGroupUser, v, 0, 0);
            }
            path = (dir / file).string();
            EXPECT_EQ(tree->LoadOrSave(0, path, nullptr, 0), 1);
        }
        FreeVariableMap(formulas, true);
        formulas = saved;
        SetSharedMaps(formulas, &variables, &functions);
        return path;
    }
    // The next import dialog: the test's look at it, then a button.
    void OnImportDialog(std::function<void(CDlgFormulaImportExport&)> look, int answer = plat::IDOK)
    {
        plat::pushModalAnswer([look, answer](const plat::ModalRequest& r) {
            auto* dialog = dynamic_cast<CDlgFormulaImportExport*>(plat::Window::fromId(r.window));
            if (!dialog)
                return plat::IDCANCEL;
            look(*dialog);
            return answer;
        });
    }
    static void TickAll(CDlgFormulaImportExport& dialog)
    {
        CTreeCtrlFormula& tree = dialog.Tree();
        for (plat::TreeItem root = tree.getRootItem(); root; root = tree.getNextSiblingItem(root))
            tree.ToggleCheck(root);
    }
    // The clash prompt: the choice it opened with, then the choice made.
    void OnPrompt(int choice, int* preset = nullptr, std::string* selected = nullptr,
                  CDlgFormulaImportExport** owner = nullptr)
    {
        plat::pushModalAnswer([=](const plat::ModalRequest& r) {
            auto* prompt = dynamic_cast<CInportPromptDlg*>(plat::Window::fromId(r.window));
            if (!prompt)
                return plat::IDCANCEL;
            if (preset)
                *preset = prompt->getCheckedRadioButton(kIdImportOverwrite, kIdImportBack);
            if (selected && owner && *owner)
                if (CExpression* f = (*owner)->Tree().FormulaOf((*owner)->Tree().getSelectedItem()))
                    *selected = f->GetName();
            prompt->checkRadioButton(kIdImportOverwrite, kIdImportBack, kIdImportOverwrite + choice);
            return plat::IDOK;
        });
    }

    CDlgFormulaMan* manager = nullptr;
};

TEST_F(FormulaImportExportTest, ACompressedOwnFileIsListedAndAClashAsksWithRenamePreset)
{
    const std::string path = OwnFile({{"MACD", "新的"}, {"FRESH", "新指标"}}, "own.EXP");
    ASSERT_EQ(ReadAll(path).compare(0, kFormulaMarkerLength, kFormulaFileMarker), 0); // compressed
    AddFormula("MACD", 1, 16, "旧的");
    Open();

    CDlgFormulaImportExport* seen = nullptr;
    std::vector<std::string> listed;
    OnImportDialog([&](CDlgFormulaImportExport& d) {
        seen = &d;
        EXPECT_EQ(d.text(), "引入公式");
        CTreeCtrlFormula& tree = d.Tree();
        EXPECT_EQ(tree.mode(), kTreeCheckBoxes);
        const plat::TreeItem group = tree.FindGroup(kGroupUser);
        for (plat::TreeItem c = tree.getChildItem(group); c; c = tree.getNextSiblingItem(c))
            listed.push_back(tree.FormulaOf(c)->GetName());
        // The clashing one is shown bold, with the hint and the stored formula's box.
        EXPECT_TRUE(tree.isBold(tree.FindFormula("MACD", group)));
        tree.selectItem(tree.FindFormula("MACD", group));
        EXPECT_EQ(d.getDlgItemText(kIdImportHint), kHintClash);
        EXPECT_TRUE(d.item(kIdImportShowStored)->style() & plat::WS_VISIBLE);
        EXPECT_EQ(d.getDlgItemText(kIdImportDescription), "新的");
        d.checkDlgButton(kIdImportShowStored, 1);
        d.send(plat::WM_COMMAND, kIdImportShowStored, 0);
        EXPECT_EQ(d.getDlgItemText(kIdImportDescription), "旧的");
        EXPECT_FALSE(d.Tree().isEnabled());
        d.checkDlgButton(kIdImportShowStored, 0);
        d.send(plat::WM_COMMAND, kIdImportShowStored, 0);
        EXPECT_TRUE(d.Tree().isEnabled());
        tree.selectItem(tree.FindFormula("FRESH", group));
        EXPECT_TRUE(d.getDlgItemText(kIdImportHint).empty());
        EXPECT_FALSE(d.item(kIdImportShowStored)->style() & plat::WS_VISIBLE);
        TickAll(d);
    });
    int preset = 0;
    std::string selected;
    OnPrompt(1, &preset, &selected, &seen);
    ASSERT_EQ(manager->ImportFormulas(false, path), 1);
    EXPECT_EQ(listed, (std::vector<std::string>{"FRESH", "MACD"}));
    EXPECT_EQ(preset, kIdImportRename);
    EXPECT_EQ(selected, "MACD"); // the clash selects itself
    ASSERT_NE(Stored("MACD(1)", 1), nullptr);
    EXPECT_EQ(Stored("MACD(1)", 1)->GetDescription(), "新的");
    EXPECT_EQ(Stored("MACD", 1)->GetDescription(), "旧的");
    ASSERT_NE(Stored("FRESH", 1), nullptr);
    EXPECT_NE(manager->FindTree(1)->FindFormula("FRESH", manager->FindTree(1)->FindGroup(kGroupUser)), 0u);
}

TEST_F(FormulaImportExportTest, OverwriteReplacesAndGoingBackKeepsTheDialogWithItsTicks)
{
    const std::string path = OwnFile({{"MACD", "新的"}}, "own.exp");
    CExpValue* old = AddFormula("MACD", 1, 16, "旧的");
    Open();
    int ticked = 0;
    OnImportDialog([](CDlgFormulaImportExport& d) { TickAll(d); });
    OnPrompt(2); // back
    OnImportDialog([&](CDlgFormulaImportExport& d) {
        ticked = d.Tree().StateImageOf(d.Tree().getRootItem());
    }, plat::IDCANCEL);
    EXPECT_EQ(manager->ImportFormulas(false, path), 0);
    EXPECT_EQ(ticked, 2);
    EXPECT_EQ(Stored("MACD", 1)->GetDescription(), "旧的");

    OnImportDialog([](CDlgFormulaImportExport& d) { TickAll(d); });
    OnPrompt(0); // overwrite
    ASSERT_EQ(manager->ImportFormulas(false, path), 1);
    CValue* found = nullptr;
    ASSERT_TRUE(formulas->LookupTyped("MACD", 1, found));
    EXPECT_EQ(found, old); // the same entry
    EXPECT_EQ(Stored("MACD", 1)->GetDescription(), "新的");
    EXPECT_FALSE(formulas->LookupTyped("MACD(1)", 1, found));
}

TEST_F(FormulaImportExportTest, ATemporaryImportMarksItsFormulasAndTheNextPlainImportDoesNot)
{
    const std::string first = OwnFile({{"TEMPA", ""}}, "a.exp");
    const std::string second = OwnFile({{"KEPTB", ""}}, "b.exp");
    Open();
    OnImportDialog([](CDlgFormulaImportExport& d) {
        EXPECT_TRUE(d.ImportFlags() & kStyleTemporary);
        TickAll(d);
    });
    ASSERT_EQ(manager->ImportFormulas(true, first), 1);
    ASSERT_NE(Stored("TEMPA", 1), nullptr);
    EXPECT_TRUE(Stored("TEMPA", 1)->HasStyle(kStyleTemporary));
    EXPECT_FALSE(manager->ImportFlags() & kStyleTemporary);
    EXPECT_EQ(manager->GetFormulaEditor(Stored("TEMPA", 1)), nullptr); // never edited or saved

    OnImportDialog([](CDlgFormulaImportExport& d) { TickAll(d); });
    ASSERT_EQ(manager->ImportFormulas(false, second), 1);
    ASSERT_NE(Stored("KEPTB", 1), nullptr);
    EXPECT_FALSE(Stored("KEPTB", 1)->HasStyle(kStyleTemporary));
}

// What an import tells the host: each new indicator for the K-line's tabs, and nothing that
// empties the host's common-indicator list.
std::vector<char>& HostEvents()
{
    static std::vector<char> events;
    return events;
}
int RecordHostEvent(void*, intptr_t, intptr_t, char event)
{
    HostEvents().push_back(event);
    return 1;
}

TEST_F(FormulaImportExportTest, AnImportAddsTabsAndLeavesTheCommonListAlone)
{
    const std::string path = OwnFile({{"FRESH", ""}, {"OTHER", ""}}, "tabs.exp");
    Open();
    HostEvents().clear();
    Library().notify = &RecordHostEvent;
    OnImportDialog([](CDlgFormulaImportExport& d) { TickAll(d); });
    ASSERT_EQ(manager->ImportFormulas(false, path), 1);
    Library().notify = nullptr;
    EXPECT_EQ(HostEvents(), (std::vector<char>{'&', '&'}));
}

TEST_F(FormulaImportExportTest, F2RenamesAnImportedFormulaBeforeItIsStored)
{
    const std::string path = OwnFile({{"MACD", "新的"}}, "own.exp");
    AddFormula("MACD", 1, 16, "旧的");
    Open();
    bool editing = false;
    OnImportDialog([&](CDlgFormulaImportExport& d) {
        CTreeCtrlFormula& tree = d.Tree();
        const plat::TreeItem item = tree.FindFormula("MACD", tree.FindGroup(kGroupUser));
        tree.selectItem(item);
        tree.setFocus();
        plat::test::injectKeyStroke(tree, plat::VK_F2);
        editing = tree.isEditingLabel();
        tree.setLabelEditText("MACD2");
        tree.endLabelEdit(false);
        TickAll(d);
    });
    ASSERT_EQ(manager->ImportFormulas(false, path), 1); // no clash left: no prompt
    EXPECT_TRUE(editing);
    ASSERT_NE(Stored("MACD2", 1), nullptr);
    EXPECT_EQ(Stored("MACD2", 1)->GetDescription(), "新的");
    EXPECT_EQ(Stored("MACD", 1)->GetDescription(), "旧的");
}

TEST_F(FormulaImportExportTest, AForeignFileGivesAnIndicatorUnderItsGroupAndAConditionUnderOther)
{
    DornRecordSpec tech;
    tech.type = 3;
    tech.name = "双线";
    tech.params = {{"N", 12, 2, 100}, {"M", 26, 5, 200}};
    tech.description = "两条均线";
    tech.source = "MA(CLOSE,N);";
    tech.notes = "用法";
    tech.wizard = "周期Param#1";
    tech.group = "我的指标";
    DornRecordSpec pick;
    pick.type = 0;
    pick.name = "放量";
    pick.description = "成交放大";
    pick.source = "VOL>MA(VOL,5);";
    const std::vector<uint8_t> bytes = DornFileOf({DornRecord(tech), DornRecord(pick)});
    const std::string path = (dir / "other.FNC").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    Open();
    std::string shown;
    OnImportDialog([&](CDlgFormulaImportExport& d) {
        CTreeCtrlFormula& tree = d.Tree();
        const plat::TreeItem group = tree.FindGroup("我的指标", tree.FindRoot(kTreeTech));
        ASSERT_NE(group, 0u);
        EXPECT_NE(tree.FindFormula("双线", group), 0u);
        const plat::TreeItem other = tree.FindGroup(kGroupOther, tree.FindRoot(kTreeExplorer));
        ASSERT_NE(other, 0u);
        EXPECT_NE(tree.FindFormula("放量", other), 0u);
        tree.selectItem(tree.FindFormula("双线", group));
        shown = d.getDlgItemText(kIdImportNotes);
        TickAll(d);
    });
    ASSERT_EQ(manager->ImportFormulas(false, path), 1);
    EXPECT_EQ(shown, "用法");
    CExpression* line = Stored("双线", 1);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->HasStyle(8));
    EXPECT_EQ(line->GetDescription(), "两条均线");
    EXPECT_EQ(line->GetNotes(), "用法");
    EXPECT_EQ(line->GetWizard(), "周期Param#1");
    EXPECT_NE(line->GetSource().find("MA(CLOSE,N)"), std::string::npos);
    EXPECT_EQ(line->GetParamCount(), 2);
    CExpression* condition = Stored("放量", 2);
    ASSERT_NE(condition, nullptr);
    EXPECT_EQ(condition->GetDescription(), "成交放大");
    CTreeCtrlFormula* explorer = manager->FindTree(2);
    EXPECT_NE(explorer->FindFormula("放量", explorer->FindGroup(kGroupOther)), 0u);
}

TEST_F(FormulaImportExportTest, AnUnknownOrDamagedFileSaysSoAndKeepsTheStore)
{
    AddFormula("MACD", 1, 16, "旧的");
    Open();
    const std::string good = OwnFile({{"MACD", "新的"}, {"FRESH", ""}}, "good.exp");
    std::string bytes = ReadAll(good);
    struct Case {
        const char* what;
        std::string content;
    } cases[] = {
        {"count 0", std::string(24, '\0')},
        {"text", "这不是公式文件，只是一些文字而已。"},
        {"truncated compressed file", bytes.substr(0, bytes.size() - 40)},
    };
    for (const Case& c : cases) {
        const std::string path = (dir / "bad.exp").string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.content;
        std::string told;
        plat::pushModalAnswer([&](const plat::ModalRequest& r) {
            told = r.text;
            return plat::IDOK;
        });
        EXPECT_EQ(manager->ImportFormulas(false, path), 0) << c.what;
        EXPECT_EQ(told, kUnknownFileFormat) << c.what;
        EXPECT_EQ(Stored("MACD", 1)->GetDescription(), "旧的") << c.what;
        plat::clearModalAnswers();
    }
    // An empty file ends the import silently.
    const std::string empty = (dir / "empty.exp").string();
    std::ofstream(empty, std::ios::binary | std::ios::trunc);
    const int before = plat::modalRequestCount();
    EXPECT_EQ(manager->ImportFormulas(false, empty), 0);
    EXPECT_EQ(plat::modalRequestCount(), before);
}

TEST_F(FormulaImportExportTest, ExportWritesTheTickedGroupsToTheChosenFileOnly)
{
    CExpValue* mine = AddFormula("MINE", 1, 16, "我的");
    CExpValue* common = AddFormula("OFTEN", 1, 1, "常用的");
    AddFormula("SKIP", 4, 16);
    Open();
    CTreeCtrlFormula* tech = manager->FindTree(1);
    tech->AddItem(kTreeTech, 1, kGroupUser, mine, 0, 0);
    tech->AddItem(kTreeTech, 1, kGroupCommon, common, 0, 0);
    const auto listing = [&] {
        std::vector<std::string> names;
        if (std::filesystem::exists(Indicators()))
            for (const auto& e : std::filesystem::directory_iterator(Indicators()))
                names.push_back(e.path().filename().string() + ":" + std::to_string(std::filesystem::file_size(e)));
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = listing();
    const std::string chosen = (dir / "out.exp").string();

    // Cancelled: nothing at all.
    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDCANCEL; });
    manager->ExportFormulas();
    EXPECT_FALSE(std::filesystem::exists(chosen));

    std::string title;
    plat::pushModalAnswer([&](const plat::ModalRequest&) {
        auto* d = dynamic_cast<plat::FileDialog*>(plat::CommonDialog::running());
        if (!d)
            return plat::IDCANCEL;
        EXPECT_FALSE(d->isOpen());
        EXPECT_EQ(d->title(), "输出公式");
        d->setAnswer(chosen);
        return plat::IDOK;
    });
    OnImportDialog([&](CDlgFormulaImportExport& d) {
        title = d.text();
        EXPECT_EQ(d.getDlgItemText(kIdImportHint), kHintExport);
        CTreeCtrlFormula& tree = d.Tree();
        const plat::TreeItem root = tree.FindRoot(kTreeTech);
        tree.ToggleCheck(tree.FindGroup(kGroupUser, root));
        tree.ToggleCheck(tree.FindGroup(kGroupCommon, root));
    });
    manager->ExportFormulas();
    EXPECT_EQ(title, " 输出公式 - \" " + chosen + " \"");
    ASSERT_TRUE(std::filesystem::exists(chosen));
    EXPECT_EQ(listing(), before);

    // The file holds both groups and their formulas.
    auto reader = MakeTree(kTreeTech, kTreeCheckBoxes);
    CMapVariabile imported;
    reader->setImportMap(&imported);
    ASSERT_EQ(reader->LoadOrSave(1, chosen, nullptr, 0), 1);
    EXPECT_NE(reader->FindFormula("MINE", reader->FindGroup(kGroupUser)), 0u);
    EXPECT_NE(reader->FindFormula("OFTEN", reader->FindGroup(kGroupCommon)), 0u);
    CValue* found = nullptr;
    EXPECT_FALSE(imported.LookupTyped("SKIP", 4, found));
    reader.reset();
    FreeVariableMap(&imported, false);
}

} // namespace
} // namespace formulatest
