// The formula manager window offscreen: tabs, layout, tab keys, selection by drag data, transfer.
#include "formula/tree/FormulaTreeFixture.h"

#include "formula/data/ExchangeRecords.h"
#include "formula/editor/DlgFormulaEdit.h"
#include "formula/editor/DlgNotesAndEidolon.h"
#include "formula/manager/DlgFormulaMan.h"
#include "formula/manager/LibraryState.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Resources.h"
#include "platform/controls/Button.h"
#include "platform/ui/ModalHook.h"
#include "formula/engine/MapVariabile.h"
#include "platform/ui/TestSupport.h"

#include <QImage>
#include <QString>

#include <cstdlib>

using namespace formula;

namespace formulatest {
namespace {

class FormulaManagerTest : public FormulaTreeTest {
protected:
    void SetUp() override
    {
        FormulaTreeTest::SetUp();
        Library() = LibraryState();
    }
    void TearDown() override
    {
        delete manager;
        Library() = LibraryState();
        FormulaTreeTest::TearDown();
    }
    CDlgFormulaMan* Open()
    {
        manager = new CDlgFormulaMan(nullptr);
        EXPECT_TRUE(manager->Create(nullptr));
        manager->moveWindow(0, 0, 640, 480);
        manager->show(plat::SW_SHOW);
        plat::App::processEvents(5);
        return manager;
    }
    plat::Rect RectOf(int id) const { return manager->screenToClient(manager->item(id)->windowRect()); }

    CDlgFormulaMan* manager = nullptr;
};

TEST_F(FormulaManagerTest, FourTabsWithATreeEachAndTheButtonsPlacedByTheLayout)
{
    AddFormula("MACD", 1);
    AddFormula("PICK", 2);
    Open();
    ASSERT_EQ(manager->Tabs().getItemCount(), 4);
    EXPECT_EQ(manager->Tabs().getItemText(0), kTreeTech);
    EXPECT_EQ(manager->Tabs().getItemText(1), kTreeSystem);
    EXPECT_EQ(manager->Tabs().getItemText(2), kTreeExplorer);
    EXPECT_EQ(manager->Tabs().getItemText(3), kTreeKColor);
    EXPECT_EQ(manager->text(), "公式管理");
    for (int tab = 0; tab < 4; ++tab) {
        CTreeCtrlFormula* tree = manager->GetCurrentTree(tab);
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->mode(), kTreeManager);
        EXPECT_EQ(tree->controlId(), static_cast<uint32_t>(kIdFirstTree + tab));
        EXPECT_NE(tree->FindRoot(ManagerTabs()[tab].name), 0u);
        EXPECT_NE(tree->FindRoot(kTreeRecycle), 0u);
    }
    EXPECT_NE(manager->GetCurrentTree(0)->FindFormula("MACD", manager->GetCurrentTree(0)->FindRoot(kTreeTech)), 0u);
    EXPECT_EQ(manager->FindTree(2), manager->GetCurrentTree(2));
    EXPECT_EQ(manager->FindTreeByName("条件选股"), manager->GetCurrentTree(2));

    const plat::Rect tab = manager->screenToClient(manager->Tabs().windowRect());
    const plat::Rect client = manager->clientRect();
    const plat::Rect find = RectOf(kIdFind), params = RectOf(kIdParams), close = RectOf(kIdClose);
    const plat::Rect exportButton = RectOf(kIdExport), import = RectOf(kIdImport);
    EXPECT_EQ(tab.left, 10);
    EXPECT_EQ(tab.top, 10);
    EXPECT_EQ(tab.right, client.right - (find.right - find.left) - 20);
    EXPECT_EQ(tab.bottom, client.bottom - (exportButton.bottom - exportButton.top) - 20);
    EXPECT_EQ(find.left, tab.right + 10);
    EXPECT_EQ(params.bottom, tab.bottom);
    EXPECT_EQ(RectOf(kIdNew).top - find.top, (find.bottom - find.top) + 5);
    EXPECT_EQ(exportButton.top, tab.bottom + 10);
    EXPECT_EQ(close.right, tab.right);
    EXPECT_EQ(import.left - exportButton.left, (exportButton.right - exportButton.left) + 5);

    const QImage shot = plat::test::renderWindow(*manager);
    EXPECT_FALSE(shot.isNull());
    EXPECT_GE(shot.width(), 600);
    if (const char* shots = std::getenv("ORVEX_SHOTS"))
        shot.save(QString::fromStdString(std::string(shots) + "/formula-manager.png"));
}

TEST_F(FormulaManagerTest, ThePicturesAreTheLibrarysOwnWithoutAHostList)
{
    Open();
    // The library's bitmaps are under its module, not the program's.
    for (const uint32_t id : {311u, 264u, 28601u})
        EXPECT_TRUE(plat::resources::contains(plat::ResourceKind::Bitmap, id, {}, "Quillon")) << id;
    EXPECT_EQ(CDlgFormulaMan::StateImages().count(), 4);
    EXPECT_EQ(CDlgFormulaMan::TabImages().count(), 4);
    ASSERT_NE(CDlgFormulaMan::TreeImages(), nullptr);
    // Every picture index the trees use, the bin's 27 included, is in the list.
    EXPECT_GT(CDlgFormulaMan::TreeImages()->count(), GetExpressImageIndex(16));
    for (int tab = 0; tab < 4; ++tab)
        EXPECT_EQ(manager->GetCurrentTree(tab)->images(), CDlgFormulaMan::TreeImages()) << tab;
}

TEST_F(FormulaManagerTest, TabStepsWrapAtBothEnds)
{
    Open();
    manager->SelectTab(0);
    manager->StepTab(-1);
    EXPECT_EQ(manager->CurrentTab(), 3);
    manager->StepTab(1);
    EXPECT_EQ(manager->CurrentTab(), 0);
    // The tree reports Ctrl+Left itself.
    CTreeCtrlFormula* tree = manager->GetCurrentTree(0);
    tree->setFocus();
    plat::test::injectKey(*tree, plat::WM_KEYDOWN, plat::VK_LEFT, plat::MK_CONTROL);
    plat::test::injectKey(*tree, plat::WM_KEYUP, plat::VK_LEFT, plat::MK_CONTROL);
    plat::test::resetInjectedState();
    EXPECT_EQ(manager->CurrentTab(), 3);
}

TEST_F(FormulaManagerTest, DragDataSelectsTheFormulasTabAndItem)
{
    CExpValue* pick = AddFormula("PICK", 2);
    CExpValue* odd = AddFormula("ODD", 16);
    Open();
    const plat::MsgId drag = plat::registerMessage(kMsgCompileDragData);
    EXPECT_EQ(manager->send(drag, kDragSelect, reinterpret_cast<plat::LParam>(pick->Formula())), 1);
    EXPECT_EQ(manager->CurrentTab(), 2);
    CTreeCtrlFormula* tree = manager->GetCurrentTree(2);
    EXPECT_EQ(tree->FormulaOf(tree->getSelectedItem()), pick->Formula());
    EXPECT_EQ(manager->send(drag, kDragSelect, reinterpret_cast<plat::LParam>(odd->Formula())), 0);
    // 0x100C follows the common-indicator bit.
    pick->Formula()->SetStyle(kStyleCommon);
    EXPECT_EQ(manager->send(drag, kDragBold, reinterpret_cast<plat::LParam>(pick->Formula())), 1);
    EXPECT_TRUE(tree->isBold(tree->getSelectedItem()));
}

TEST_F(FormulaManagerTest, AddFormulaStoresAUniqueNameOrReplacesAndPlacesByKind)
{
    CExpValue* taken = AddFormula("MA", 1);
    Open();
    CTreeCtrlFormula* tech = manager->FindTree(1);
    const int before = formulas->GetCount();

    // A taken name: a new entry under a unique name, in the group asked for.
    CExpValue* source = new CExpValue;
    auto* formula = new CExpression;
    formula->SetName("MA");
    formula->SetKind(1);
    formula->SetDescription("copy");
    source->SetFormula(formula);
    TreeItemRecord record;
    record.value = source;
    record.text = "导入";
    record.kind = 1;
    EXPECT_EQ(manager->AddFormula(record, 0), 1);
    EXPECT_EQ(formulas->GetCount(), before + 1);
    const plat::TreeItem group = tech->FindGroup("导入");
    ASSERT_NE(group, 0u);
    const CExpression* stored = tech->FormulaOf(tech->getChildItem(group));
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored->GetName(), "MA");
    EXPECT_EQ(stored->GetName().rfind("MA", 0), 0u);

    // Replace: the entry is reused and no item is added.
    const size_t records = tech->recordCount();
    EXPECT_EQ(manager->AddFormula(record, 1), 1);
    EXPECT_EQ(formulas->GetCount(), before + 1);
    EXPECT_EQ(tech->recordCount(), records);
    EXPECT_EQ(taken->Formula()->GetDescription(), "copy");

    // Another kind lands in the indicator tree; an empty group text in "其它".
    formula->SetName("BIN");
    formula->SetKind(16);
    record.kind = 16;
    record.text.clear();
    EXPECT_EQ(manager->AddFormula(record, 0), 1);
    const plat::TreeItem other = tech->FindGroup(kGroupOther);
    ASSERT_NE(other, 0u);
    EXPECT_EQ(tech->getItemText(tech->RootOf(other)), kTreeTech);
    delete source;
}

TEST_F(FormulaManagerTest, OutsideTreesAreReadOnlyCopiesInTheCallersWindow)
{
    AddFormula("MA", 1);
    AddFormula("PICK", 2);
    Open();
    plat::Window holder;
    plat::CreateParams params;
    params.style = plat::WS_CHILD | plat::WS_VISIBLE;
    params.parent = host.get();
    params.rect = {0, 0, 150, 200};
    ASSERT_TRUE(holder.create(params));
    formula::ExpressRequest request(0x400 | 2);
    CTreeCtrlFormula* tree = manager->CreateOutsideTree(request, &holder);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->mode(), kTreeReadOnly);
    EXPECT_EQ(tree->parent(), &holder);
    EXPECT_NE(tree->FindRoot(kTreeExplorer), 0u);
    EXPECT_EQ(tree->FindRoot(kTreeTech), 0u);
    EXPECT_EQ(manager->OutsideTreeCount(), 1u);
    EXPECT_EQ(manager->CreateOutsideTree(request, nullptr), nullptr);
    // Every kind when the request names none.
    CTreeCtrlFormula* all = manager->CreateOutsideTree(formula::ExpressRequest(0x400), &holder);
    ASSERT_NE(all, nullptr);
    EXPECT_NE(all->FindRoot(kTreeTech), 0u);
    EXPECT_NE(all->FindRoot(kTreeKColor), 0u);
    EXPECT_EQ(all->FindRoot(kTreeRecycle), 0u);
    delete manager; // the outside trees go with the manager, before their window
    manager = nullptr;
}

TEST_F(FormulaManagerTest, SaveAllWritesEveryTreesFiles)
{
    AddFormula("MA", 1);
    Open();
    manager->SaveAll();
    for (const auto& tab : ManagerTabs())
        EXPECT_TRUE(std::filesystem::exists(Indicators() + tab.name + ".exp")) << tab.name;
}

} // namespace
} // namespace formulatest

namespace formulatest {
namespace {

plat::Button* itemAsButton(plat::Window* dialog, int id) { return dynamic_cast<plat::Button*>(dialog->childById(id)); }

// The manager with the formula selected in its first tab.
class FormulaWindowsTest : public FormulaManagerTest {
protected:
    void SelectInTab(CExpValue* entry, int tab)
    {
        CTreeCtrlFormula* tree = manager->GetCurrentTree(tab);
        ASSERT_NE(tree, nullptr);
        manager->SelectTab(tab);
        CTreeGroup* record = tree->SelectExpression(entry->Formula());
        ASSERT_NE(record, nullptr);
    }
};

TEST_F(FormulaWindowsTest, NotesShowTheFormulasNotesAndSaveThemBack)
{
    CExpValue* macd = AddFormula("MACD", 1);
    macd->Formula()->SetNotes("用法");
    Open();
    SelectInTab(macd, 0);
    manager->send(plat::WM_COMMAND, kIdNotes, 0);
    CDlgNotesAndEidolon* notes = manager->GetNotesDlg(manager);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->Mode(), kNotesMode);
    EXPECT_EQ(notes->text(), "MACD指标用法");
    EXPECT_EQ(notes->GetText(), "用法");
    EXPECT_EQ(notes->Formula(), macd->Formula());
    notes->item(kIdNotesEdit)->setText("新的用法");
    notes->send(plat::WM_COMMAND, 1, 0);
    EXPECT_EQ(macd->Formula()->GetNotes(), "新的用法");
    EXPECT_EQ(notes->Formula(), nullptr);
    // Saving without a formula only hides the dialog.
    notes->SetNotes("别的", "X");
    notes->send(plat::WM_COMMAND, 1, 0);
    EXPECT_EQ(macd->Formula()->GetNotes(), "新的用法");
    // The same dialog on every request; kind 0x200 without a formula answers 0.
    EXPECT_EQ(manager->GetNotesDlg(manager), notes);
    EXPECT_EQ(manager->ShowNotesOf(nullptr), 0);
}

TEST_F(FormulaWindowsTest, ParametersShowTheWizardTextOrThePromptLinesAndCloseEmptiesThem)
{
    CExpValue* macd = AddFormula("MACD", 1);
    macd->Formula()->SetWizard("周期 Param#1");
    Open();
    SelectInTab(macd, 0);
    manager->send(plat::WM_COMMAND, kIdParams, 0);
    CDlgNotesAndEidolon* wizard = manager->GetEidolonDlg(manager);
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->Mode(), kWizardMode);
    EXPECT_NE(wizard, manager->GetNotesDlg(manager));
    EXPECT_EQ(wizard->text(), "MACD参数修改");
    EXPECT_EQ(wizard->WizardWindowText(), "周期 Param#1");
    EXPECT_EQ(wizard->GetText(), "");
    wizard->send(plat::WM_COMMAND, 2, 0);
    EXPECT_EQ(wizard->WizardWindowText(), "");
    EXPECT_EQ(wizard->Formula(), nullptr);
    // Without a wizard text the prompt lines show; a heading alone shows nothing.
    macd->Formula()->SetWizard("");
    manager->ShowParamsOf(macd->Formula());
    const std::vector<std::string>& lines = macd->Formula()->GetParamPrompts();
    EXPECT_EQ(wizard->Wizard().Runs().empty(), lines.size() <= 1);
}

TEST_F(FormulaWindowsTest, ThePickedParameterChangeReachesTheMainWindow)
{
    CExpValue* macd = AddFormula("MACD", 1);
    class Main : public plat::Window {
    public:
        std::vector<plat::LParam> updates;

    protected:
        plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
        {
            if (msg == plat::registerMessage("Compile Update Data"))
                updates.push_back(l);
            return plat::Window::onMessage(msg, w, l);
        }
    } main;
    ASSERT_TRUE(main.create(plat::CreateParams{}));
    Open();
    Library().mainWindow = main.id();
    manager->ShowParamsOf(macd->Formula());
    manager->GetEidolonDlg(manager)->send(plat::registerMessage("Compile Update Data"), 0, 0);
    ASSERT_EQ(main.updates.size(), 1u);
    EXPECT_EQ(main.updates[0], reinterpret_cast<plat::LParam>(macd->Formula()));
    Library().mainWindow = 0;
}

TEST_F(FormulaWindowsTest, NewAndModifyOpenTheEditorWithTheGroupList)
{
    CExpValue* macd = AddFormula("MACD", 1);
    CExpValue* kline = AddFormula("KL", 8);
    Open();
    manager->send(plat::WM_COMMAND, kIdNew, 0);
    CDlgFormulaEdit* editor = manager->FormulaEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "技术指标-新建");
    EXPECT_EQ(editor->Kind(), 1);
    EXPECT_EQ(editor->OptionWord(), kEditNew);
    EXPECT_FALSE(manager->item(kIdNew)->isEnabled());
    // The group list holds the root's children, "自定义" made and selected.
    plat::ComboBox* groups = editor->GroupCombo();
    ASSERT_NE(groups, nullptr);
    ASSERT_GE(groups->getCurSel(), 0);
    EXPECT_EQ(groups->getLBText(groups->getCurSel()), "自定义");
    EXPECT_NE(manager->GetCurrentTree(0)->FindGroup("自定义"), 0u);
    editor->send(plat::WM_COMMAND, 2, 0);
    EXPECT_TRUE(manager->item(kIdNew)->isEnabled());

    // Modify loads the selected formula; the fetch resets the option word to 1 first.
    SelectInTab(macd, 0);
    manager->send(plat::WM_COMMAND, kIdModify, 0);
    EXPECT_EQ(editor->OptionWord(), kEditModify);
    EXPECT_EQ(editor->LoadedName(), "MACD");
    EXPECT_EQ(editor->text(), "技术指标-MACD");
    EXPECT_FALSE(editor->item(kIdEditName)->isEnabled());
    EXPECT_EQ(editor->Source(), macd->Formula()->GetSource());
    EXPECT_EQ(editor->BackupKey(), TypedKey("MACD", 1));
    EXPECT_TRUE(editor->item(kIdEditSubChart)->isEnabled());
    // A coloured K-line formula disables both placement buttons.
    EXPECT_EQ(editor->send(kMsgSelectFormula, 1, reinterpret_cast<plat::LParam>(kline->Formula())), 1);
    EXPECT_FALSE(editor->item(kIdEditSubChart)->isEnabled());
    EXPECT_FALSE(editor->item(kIdEditOverlay)->isEnabled());
    EXPECT_EQ(manager->CurrentTab(), 3);
    // A protected formula asks its password: cancelled, it is not loaded and the name comes back.
    macd->Formula()->SetPassword("secret");
    std::string asked;
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        asked = plat::Window::fromId(r.window)->childById(1002)->text();
        return plat::IDCANCEL;
    });
    EXPECT_EQ(editor->send(kMsgSelectFormula, 1, reinterpret_cast<plat::LParam>(macd->Formula())), 0);
    EXPECT_EQ(asked, "请输入公式密码");
    EXPECT_EQ(editor->item(kIdEditName)->text(), "KL");
    // Passed, the field shows the fixed mask, never the password.
    plat::pushModalAnswer([](const plat::ModalRequest& r) {
        plat::Window::fromId(r.window)->childById(1000)->setText("secret");
        return plat::IDOK;
    });
    EXPECT_EQ(editor->send(kMsgSelectFormula, 1, reinterpret_cast<plat::LParam>(macd->Formula())), 1);
    EXPECT_EQ(editor->item(kIdEditPassword)->text(), kStoredPasswordMask);
    EXPECT_TRUE(editor->item(kIdEditPassword)->isEnabled());
    // Unchecking the box empties and disables the field.
    itemAsButton(editor, kIdEditPasswordBox)->setCheck(plat::BST_UNCHECKED);
    editor->send(plat::WM_COMMAND, kIdEditPasswordBox, 0);
    EXPECT_EQ(editor->item(kIdEditPassword)->text(), "");
    EXPECT_FALSE(editor->item(kIdEditPassword)->isEnabled());
    // Request kind 0xF00: a new indicator with option word 12.
    EXPECT_EQ(manager->OpenNewFormula(1, 12), editor);
    EXPECT_EQ(editor->OptionWord(), 12);
    EXPECT_EQ(editor->Source(), "");
    // A temporarily imported formula gets no editor.
    macd->Formula()->SetStyle(kStyleTemporary);
    EXPECT_EQ(manager->GetFormulaEditor(macd->Formula()), nullptr);
}

} // namespace
} // namespace formulatest
