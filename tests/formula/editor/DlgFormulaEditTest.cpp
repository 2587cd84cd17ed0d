// The formula edit dialog: the backup of the previous source, restoring it, placement buttons by
// kind, the least size, Enter in the editor and the password box.
#include "EditorFixture.h"

#include "common/FolderBuilder.h"
#include "formula/editor/GridCtrl.h"
#include "formula/engine/NumericValue.h"
#include "formula/manager/QuillonResources.h"
#include "platform/controls/Resources.h"
#include "platform/base/Profile.h"
#include "platform/controls/Button.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/TestSupport.h"

#include <filesystem>

using namespace formula;

namespace formulatest {
namespace {

class DlgFormulaEditTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        dialog = OpenEditor(1);
        ASSERT_NE(dialog, nullptr);
    }
    std::string Stored(const std::string& key)
    {
        return plat::profile::readString(kBackupSection, key, "<none>", BackupFilePath());
    }
    CDlgFormulaEdit* dialog = nullptr;
};

TEST_F(DlgFormulaEditTest, TheBackupValueKeepsLinesBetweenMarks)
{
    EXPECT_EQ(BackupValueOf("A:=1;\r\n\r\nB:A;\n"), "A:=1;?????B:A;?????");
    EXPECT_EQ(SourceOfBackupValue("  A:=1;?????B:A;?????  "), "A:=1;\r\nB:A;\r\n");
    EXPECT_EQ(BackupValueOf(""), "");
    EXPECT_EQ(SourceOfBackupValue(""), "");
}

TEST_F(DlgFormulaEditTest, SavingChangedSourceKeepsThePreviousOneAndRestoreReadsItBack)
{
    CExpValue* entry = AddFormula("MACD", 1);
    entry->Formula()->SetSourceBytes("A:=1;\r\n\r\nB:A;");
    ASSERT_EQ(dialog->LoadFormula(entry->Formula()), 1);
    EXPECT_EQ(dialog->BackupKey(), "1MACD");
    // Unchanged: nothing is written.
    ASSERT_EQ(dialog->Save(), 1);
    EXPECT_EQ(Stored("1MACD"), "<none>");
    EXPECT_TRUE(dialog->Saved());

    ASSERT_EQ(dialog->LoadFormula(entry->Formula()), 1);
    dialog->Editor()->setText("A:=2;");
    ASSERT_EQ(dialog->Save(), 1);
    EXPECT_EQ(Stored("1MACD"), "A:=1;?????B:A;?????");
    EXPECT_TRUE(std::filesystem::exists(GetUserDataPath(kFolderSetting) + kBackupFile));
    ASSERT_EQ(dialog->LoadFormula(entry->Formula()), 1);
    EXPECT_EQ(dialog->Source(), "A:=2;");
    dialog->RestoreBackup();
    EXPECT_EQ(dialog->Source(), "A:=1;\nB:A;\n");
    // With no backup stored, restore gives the source as loaded.
    plat::profile::deleteKey(kBackupSection, "1MACD", BackupFilePath());
    dialog->Editor()->setText("changed");
    dialog->RestoreBackup();
    EXPECT_EQ(dialog->Source(), "A:=2;");
    // An empty editor stores nothing and says why.
    dialog->Editor()->setText("");
    AnswerBox();
    EXPECT_EQ(dialog->Save(), 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], kNeedExpression);
}

TEST_F(DlgFormulaEditTest, OnlyTechnicalIndicatorsChooseTheirPlacement)
{
    CExpValue* kline = AddFormula("RED", 8, 8);
    ASSERT_EQ(dialog->LoadFormula(kline->Formula()), 1);
    EXPECT_FALSE(dialog->item(kIdEditOverlay)->isEnabled());
    EXPECT_FALSE(dialog->item(kIdEditSubChart)->isEnabled());
    EXPECT_EQ(dialog->Placement(), 0);
    EXPECT_EQ(dialog->text(), "五彩Ｋ线-RED");
    CExpValue* tech = AddFormula("KDJ", 1, 16);
    ASSERT_EQ(dialog->LoadFormula(tech->Formula()), 1);
    EXPECT_TRUE(dialog->item(kIdEditOverlay)->isEnabled());
    EXPECT_EQ(dialog->Placement(), 1);
}

TEST_F(DlgFormulaEditTest, TheWindowKeepsItsLeastSizeAndEnterBreaksTheLine)
{
    dialog->show(plat::SW_SHOW);
    dialog->moveWindow(0, 0, 200, 100);
    EXPECT_GE(dialog->windowRect().width(), kEditMinWidth);
    EXPECT_GE(dialog->windowRect().height(), kEditMinHeight);
    dialog->moveWindow(0, 0, 700, 500);
    EXPECT_EQ(dialog->windowRect().width(), 700);
    // The editor fills down to the strip 40 pixels above the bottom.
    const plat::Rect editor = dialog->Editor()->rectInParent();
    EXPECT_EQ(editor.bottom, dialog->clientRect().height() - 40);

    dialog->Editor()->setText("A:=1;");
    dialog->Editor()->setSel(5, 5);
    dialog->Editor()->setFocus();
    plat::test::resetInjectedState();
    plat::test::injectKeyStroke(*dialog->Editor(), plat::VK_RETURN, 0, "\r");
    EXPECT_EQ(dialog->Source(), "A:=1;\n");
    EXPECT_TRUE(dialog->isVisible()); // no button pressed
}

TEST_F(DlgFormulaEditTest, TheKeysOfTheLibrarysTableReachTheDialogAndTheEditor)
{
    // The menu and the keys are the library's resources.
    const std::optional<plat::Menu> menu = plat::resources::menu(kIdrEditMenu, kQuillonModule);
    ASSERT_TRUE(menu.has_value());
    EXPECT_EQ(menu->getMenuItemCount(), 3);
    EXPECT_EQ(menu->getMenuString(10071, plat::MF_BYCOMMAND), "设置公式为保护");
    ASSERT_TRUE(plat::resources::accelerators(kIdrEditAccelerators, kQuillonModule).has_value());
    EXPECT_FALSE(plat::resources::accelerators(kIdrEditAccelerators).has_value());

    dialog->show(plat::SW_SHOW);
    plat::test::resetInjectedState();
    plat::Window* name = dialog->item(kIdEditName);
    ASSERT_NE(name, nullptr);
    name->setFocus();
    plat::test::injectKeyStroke(*name, plat::VK_F6);
    EXPECT_EQ(plat::Window::focus(), dialog->Editor()->id());
    dialog->Editor()->setText("MA");
    dialog->Editor()->setSel(2, 2);
    plat::test::injectKeyStroke(*dialog->Editor(), plat::VK_SPACE, plat::MK_CONTROL);
    EXPECT_TRUE(dialog->Editor()->CompletionVisible());
    EXPECT_EQ(dialog->Source(), "MA"); // Ctrl+Space types no blank
}

TEST_F(DlgFormulaEditTest, ANewFormulaAfterAProtectedOneStartsWithoutPassword)
{
    CExpValue* entry = AddFormula("SAFE", 1);
    entry->Formula()->SetPassword("pw");
    plat::pushModalAnswer([](const plat::ModalRequest& r) {
        plat::Window::fromId(r.window)->childById(1000)->setText("pw");
        return plat::IDOK;
    });
    ASSERT_EQ(dialog->LoadFormula(entry->Formula()), 1);
    EXPECT_EQ(dialog->item(kIdEditPassword)->text(), kStoredPasswordMask);
    dialog->ResetForNewFormula();
    EXPECT_EQ(dialog->item(kIdEditPassword)->text(), "");
    EXPECT_FALSE(dialog->item(kIdEditPassword)->isEnabled());
    EXPECT_EQ(dialog->itemAs<plat::Button>(kIdEditPasswordBox)->getCheck(), plat::BST_UNCHECKED);
    // The menu's style bits toggle.
    dialog->send(plat::WM_COMMAND, 10071, 0);
    EXPECT_EQ(dialog->StyleWord() & 0x20000000, 0x20000000);
    dialog->send(plat::WM_COMMAND, 10071, 0);
    EXPECT_EQ(dialog->StyleWord() & 0x20000000, 0);
}

} // namespace
} // namespace formulatest

namespace formulatest {
namespace {

TEST_F(DlgFormulaEditTest, TheInsertionTreeInsertsACallOrAFormulaBody)
{
    dialog->show(plat::SW_SHOW);
    dialog->send(plat::WM_COMMAND, 7000, 0);
    CTreeCtrlFormula* tree = dialog->InsertTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->mode(), kTreePickText);
    EXPECT_TRUE(tree->style() & plat::WS_VISIBLE);
    const plat::TreeItem all = tree->getRootItem();
    ASSERT_NE(all, 0u);
    // Over the editor's right half.
    const plat::Rect editor = dialog->Editor()->rectInParent();
    EXPECT_EQ(tree->rectInParent().left, (editor.left + editor.right) / 2);
    plat::TreeItem ma = 0;
    const plat::TreeItem every = tree->FindRoot("所有");
    ASSERT_NE(every, 0u);
    for (plat::TreeItem c = tree->getChildItem(every); c && !ma; c = tree->getNextSiblingItem(c))
        if (tree->getItemText(c).rfind("MA-", 0) == 0 || tree->getItemText(c) == "MA")
            ma = c;
    ASSERT_NE(ma, 0u);
    dialog->Editor()->setText("X:=");
    dialog->Editor()->setSel(3, 3);
    tree->selectItem(ma);
    tree->send(plat::WM_KEYDOWN, plat::VK_RETURN, 0);
    EXPECT_EQ(dialog->Source().rfind("X:=MA", 0), 0u) << dialog->Source();
    EXPECT_FALSE(tree->style() & plat::WS_VISIBLE);

    // Formula mode: the manager's formulas; a pick inserts the body.
    CExpValue* body = AddFormula("BODY", 1);
    manager->FindTree(1)->AddItem(kTreeTech, 1, "常用", body, 0, 0);
    dialog->send(plat::WM_COMMAND, 7001, 0);
    EXPECT_EQ(tree->mode(), kTreePickFormula);
    CTreeGroup* record = tree->FindRecord(body->Formula(), 0);
    ASSERT_NE(record, nullptr);
    dialog->Editor()->setText("");
    tree->selectItem(record->item);
    tree->send(plat::WM_KEYDOWN, plat::VK_RETURN, 0);
    EXPECT_NE(dialog->Source().find("{ 插入BODY公式体开始 }"), std::string::npos);
}

} // namespace
} // namespace formulatest

namespace formulatest {
namespace {

TEST_F(DlgFormulaEditTest, TheParameterGridCarriesTheParametersThroughARecompile)
{
    CExpValue* entry = AddFormula("MYMA", 1);
    auto* period = new CNumericValue(12);
    period->SetMin(2);
    period->SetMax(200);
    period->SetStep(1);
    entry->Formula()->AddParam("N", period);
    entry->Formula()->SetSourceBytes("A:MA(CLOSE,N);");
    ASSERT_EQ(dialog->LoadFormula(entry->Formula()), 1);
    CGridCtrl* grid = dialog->ParamGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->CellText(0, 1), "参数名");
    EXPECT_EQ(grid->CellText(0, 5), "步长");
    EXPECT_EQ(grid->CellText(1, 0), "1");
    EXPECT_EQ(grid->CellText(1, 1), "N");
    EXPECT_EQ(grid->CellText(1, 2), "2");
    EXPECT_EQ(grid->CellText(1, 3), "200");
    EXPECT_EQ(grid->CellText(1, 4), "12");
    EXPECT_EQ(grid->CellText(1, 5), "1");
    EXPECT_EQ(grid->CellText(2, 1), "");

    // Edited in place, then stored with the formula.
    dialog->show(plat::SW_SHOW);
    ASSERT_TRUE(grid->BeginEdit(1, 4));
    grid->EditBox().setText("26");
    grid->EndEdit(true);
    EXPECT_EQ(grid->CellText(1, 4), "26");
    grid->SetCellText(2, 1, "M");
    grid->SetCellText(2, 4, "not a number");
    dialog->Editor()->setText("A:MA(CLOSE,N)+M;");
    ASSERT_EQ(dialog->Save(), 1);
    CValue* found = nullptr;
    ASSERT_TRUE(formulas->LookupTyped("MYMA", 1, found));
    CExpression* stored = static_cast<CExpValue*>(found)->Formula();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetParamCount(), 2);
    CValue* n = stored->FindVariable("N");
    if (!n && stored->GetParamMap())
        stored->GetParamMap()->Lookup("N", n);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->GetValue(nullptr), 26.0);
    // A new formula starts with an empty grid.
    dialog->ResetForNewFormula();
    EXPECT_EQ(grid->CellText(1, 1), "");
}

} // namespace
} // namespace formulatest
