// The formula manager window offscreen: tabs, layout, tab keys, selection by drag data, transfer.
#include "formula/tree/FormulaTreeFixture.h"

#include "formula/data/ExchangeRecords.h"
#include "formula/manager/DlgFormulaMan.h"
#include "formula/manager/LibraryState.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Resources.h"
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
