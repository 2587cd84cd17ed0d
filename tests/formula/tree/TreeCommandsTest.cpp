// Tree commands: groups by name, moving a formula to a group, tri-state checks guarded by passwords.
#include "formula/tree/FormulaTreeFixture.h"
#include "formula/editor/EditorFixture.h"

#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"
#include "platform/ui/ModalHook.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTreeWidget>

using namespace formula;

namespace formulatest {
namespace {

class TreeCommandsTest : public FormulaTreeTest {
protected:
    void SetUp() override
    {
        FormulaTreeTest::SetUp();
        macd = AddFormula("MACD", 1);
        kdj = AddFormula("KDJ", 1);
        tree = MakeTree(kTreeTech, kTreeCheckBoxes);
        tree->AddItem(kTreeTech, 1, "常用", macd, 0, 0);
        tree->AddItem(kTreeTech, 1, "常用", kdj, 0, 0);
        tree->AddItem(kTreeRecycle, 16, "旧组", nullptr, 0, 0);
        root = tree->FindRoot(kTreeTech);
        group = tree->FindGroup("常用");
        ASSERT_NE(group, 0u);
    }
    void TearDown() override
    {
        plat::clearModalAnswers();
        tree.reset();
        FormulaTreeTest::TearDown();
    }
    plat::TreeItem ItemOf(CExpValue* entry) { return tree->FindRecord(entry->Formula(), 0)->item; }

    CExpValue* macd = nullptr;
    CExpValue* kdj = nullptr;
    std::unique_ptr<CTreeCtrlFormula> tree;
    plat::TreeItem root = 0, group = 0;
};

// Presses and releases the button at the tree's client point where the window system delivers
// them: the rows' viewport.
void ClickRows(CTreeCtrlFormula& tree, plat::Point at, Qt::MouseButton button)
{
    QTreeWidget* widget = tree.treeWidget();
    ASSERT_NE(widget, nullptr);
    const QPoint local = widget->viewport()->mapFrom(widget, QPoint(at.x, at.y));
    const QPoint global = widget->viewport()->mapToGlobal(local);
    QCursor::setPos(global);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(local), QPointF(global), button,
                          type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget->viewport(), &event);
    }
}

// A window that keeps the keys its children hand it.
class KeyHost : public plat::Window {
public:
    void onKeyDown(uint32_t vk, uint32_t, uint32_t) override { keys.push_back(vk); }
    std::vector<uint32_t> keys;
};

TEST_F(TreeCommandsTest, KeysTheTreeDoesNotMoveByAlsoReachItsParent)
{
    KeyHost parent;
    ASSERT_TRUE(parent.create(plat::CreateParams{}));
    CTreeCtrlFormula keyed(kTreeTech);
    keyed.setMode(kTreeCheckBoxes);
    ASSERT_TRUE(keyed.create(plat::WS_CHILD | plat::WS_VISIBLE, plat::Rect{0, 0, 200, 300}, parent, 1002));
    keyed.AddItem(kTreeTech, 1, "常用", macd, 0, 0);
    for (uint32_t vk : {uint32_t('A'), uint32_t(plat::VK_F5), uint32_t(plat::VK_DOWN), uint32_t(plat::VK_HOME),
                        uint32_t(plat::VK_DELETE), uint32_t(plat::VK_ESCAPE), uint32_t(plat::VK_PRIOR)})
        keyed.send(plat::WM_KEYDOWN, vk, 1);
    EXPECT_EQ(parent.keys, (std::vector<uint32_t>{'A', plat::VK_F5, plat::VK_ESCAPE}));
}

TEST_F(TreeCommandsTest, GroupNamesAreFoundOutsideTheBinAndATakenNameIsTold)
{
    EXPECT_EQ(tree->GroupNameExists("常用", false), group);
    EXPECT_EQ(tree->GroupNameExists("技术指标", false), root);
    EXPECT_EQ(tree->GroupNameExists("旧组", false), 0u); // in the bin only
    std::string told;
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        told = r.text;
        return plat::IDOK;
    });
    EXPECT_EQ(tree->AddGroup("常用", true), group);
    EXPECT_EQ(told, "\"常用\"组名已经存在...");
    const plat::TreeItem added = tree->AddGroup("新组", false);
    ASSERT_NE(added, 0u);
    EXPECT_EQ(tree->getParentItem(added), root);
    EXPECT_EQ(tree->RecordOf(added)->type, kItemGroup);
}

TEST_F(TreeCommandsTest, AFormulaMovesToAGroupWithItsRecord)
{
    const plat::TreeItem item = ItemOf(macd);
    CTreeGroup* record = tree->RecordOf(item);
    // Already there: nothing changes.
    EXPECT_EQ(tree->MoveFormulaToGroup(item, group, std::string(), 0), 1);
    EXPECT_EQ(tree->RecordOf(item), record);
    // A target that is no group, and no target without a name, are refused.
    EXPECT_EQ(tree->MoveFormulaToGroup(item, ItemOf(kdj), std::string(), 0), 0);
    EXPECT_EQ(tree->MoveFormulaToGroup(item, 0, std::string(), 0), 0);
    EXPECT_EQ(tree->MoveFormulaToGroup(group, 0, "别处", 0), 0);
    // By name: the group is made and the same record names the new item.
    EXPECT_EQ(tree->MoveFormulaToGroup(item, 0, "自选", 2), 1);
    const plat::TreeItem mine = tree->FindGroup("自选");
    ASSERT_NE(mine, 0u);
    const plat::TreeItem moved = tree->getChildItem(mine);
    EXPECT_EQ(tree->RecordOf(moved), record);
    EXPECT_EQ(record->item, moved);
    EXPECT_EQ(tree->getSelectedItem(), moved);
    EXPECT_EQ(tree->FindFormula("MACD", group), 0u);
}

TEST_F(TreeCommandsTest, CheckingAGroupChecksItsFormulasAndMarksTheRoot)
{
    tree->SetCheckTree(0, 1);
    tree->ToggleCheck(ItemOf(macd));
    EXPECT_EQ(tree->StateImageOf(ItemOf(macd)), 2);
    EXPECT_EQ(tree->StateImageOf(group), 3);
    EXPECT_EQ(tree->StateImageOf(root), 3);
    tree->ToggleCheck(group);
    EXPECT_EQ(tree->StateImageOf(ItemOf(kdj)), 2);
    EXPECT_EQ(tree->StateImageOf(group), 2);
    EXPECT_EQ(tree->StateImageOf(root), 2);
    tree->ToggleCheck(group);
    EXPECT_EQ(tree->StateImageOf(ItemOf(macd)), 1);
    EXPECT_EQ(tree->StateImageOf(root), 1);
}

TEST_F(TreeCommandsTest, AClickOnAGroupsOwnBoxChecksItsFormulasAsWell)
{
    // The import and export dialogs' tree draws its boxes itself.
    auto boxes = std::make_unique<CTreeCtrlFormula>(kTreeTech);
    boxes->setMode(kTreeCheckBoxes);
    ASSERT_TRUE(boxes->create(plat::WS_CHILD | plat::WS_VISIBLE | plat::TVS_HASBUTTONS | plat::TVS_CHECKBOXES,
                              plat::Rect{0, 0, 200, 300}, *host, 1002));
    host->show(plat::SW_SHOW);
    boxes->AddItem(kTreeTech, 1, "常用", macd, 0, 0);
    boxes->AddItem(kTreeTech, 1, "常用", kdj, 0, 0);
    boxes->SetCheckTree(0, 1);
    const plat::TreeItem common = boxes->FindGroup("常用");
    ASSERT_NE(common, 0u);
    boxes->expand(boxes->FindRoot(kTreeTech), plat::TVE_EXPAND);
    plat::Rect text;
    ASSERT_TRUE(boxes->getItemRect(common, &text, true));
    // The box, found by the tree's own hit test left of the text.
    plat::Point at{-1, (text.top + text.bottom) / 2};
    for (int x = text.left; x >= 0 && at.x < 0; --x) {
        uint32_t where = 0;
        if (boxes->hitTest(plat::Point{x, at.y}, &where) == common && (where & plat::TVHT_ONITEMSTATEICON))
            at.x = x;
    }
    ASSERT_GE(at.x, 0);
    ClickRows(*boxes, at, Qt::LeftButton);
    EXPECT_EQ(boxes->StateImageOf(common), 2);
    EXPECT_EQ(boxes->StateImageOf(boxes->FindRecord(macd->Formula(), 0)->item), 2);
    EXPECT_EQ(boxes->StateImageOf(boxes->FindRecord(kdj->Formula(), 0)->item), 2);
    EXPECT_EQ(boxes->StateImageOf(boxes->FindRoot(kTreeTech)), 2);
}

// A right press on a group of the left bar's tree, where the window system delivers it (the rows'
// viewport), selects the group and opens its menu once; the command chosen acts on the group.
TEST_F(TreeCommandsTest, ARightPressOnAGroupOpensItsMenuOnceAndItsCommandActs)
{
    auto bar = MakeTree(kTreeTech, kTreeReadOnly);
    bar->AddItem(kTreeTech, 1, "常用", macd, 0, 0);
    bar->AddItem(kTreeTech, 1, "均线", kdj, 0, 0);
    host->show(plat::SW_SHOW);
    const plat::TreeItem common = bar->FindGroup("常用");
    const plat::TreeItem other = bar->FindGroup("均线");
    ASSERT_NE(common, 0u);
    bar->expand(bar->FindRoot(kTreeTech), plat::TVE_EXPAND);
    bar->expand(common, plat::TVE_EXPAND);
    bar->selectItem(other);
    plat::Rect text;
    ASSERT_TRUE(bar->getItemRect(common, &text, true));
    std::vector<std::vector<int>> menus;
    plat::setMenuTrackHook([&](const plat::Menu& menu) {
        std::vector<int> ids;
        for (int i = 0; i < menu.getMenuItemCount(); ++i)
            ids.push_back(menu.getMenuItemId(i));
        menus.push_back(ids);
        return kCmdCollapseAll;
    });
    ClickRows(*bar, plat::Point{(text.left + text.right) / 2, (text.top + text.bottom) / 2}, Qt::RightButton);
    plat::setMenuTrackHook(nullptr);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0], (std::vector<int>{int(kCmdExpandAll), int(kCmdCollapseAll)}));
    EXPECT_EQ(bar->getSelectedItem(), common);
    EXPECT_FALSE(bar->isExpanded(common));
}

TEST_F(TreeCommandsTest, AProtectedFormulaIsCheckedOnlyWithItsPassword)
{
    kdj->Formula()->SetPassword("pw");
    tree->SetCheckTree(0, 1);
    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDCANCEL; });
    tree->ToggleCheck(group);
    EXPECT_EQ(tree->StateImageOf(ItemOf(macd)), 2);
    EXPECT_EQ(tree->StateImageOf(ItemOf(kdj)), 1); // refused: keeps its state
    EXPECT_EQ(tree->StateImageOf(group), 3);
    plat::pushModalAnswer([](const plat::ModalRequest& r) {
        plat::Window::fromId(r.window)->childById(1000)->setText("pw");
        return plat::IDOK;
    });
    EXPECT_EQ(tree->AskPassword(ItemOf(kdj)), 1);
    EXPECT_EQ(tree->AskPassword(ItemOf(macd)), 1); // nothing to ask
    EXPECT_EQ(tree->AskPassword(group), 1);
}

} // namespace
} // namespace formulatest

// The commands in a manager's tree: the menu, deletion into and out of the bin, renaming.

namespace formulatest {
namespace {

class ManagerTreeCommandsTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        macd = AddFormula("MACD", 1, 16, "平滑异同");
        kdj = AddFormula("KDJ", 1);
        manager = new CDlgFormulaMan(nullptr);
        ASSERT_TRUE(manager->Create(nullptr));
        tree = manager->FindTree(1);
        ASSERT_NE(tree, nullptr);
    }
    plat::TreeItem ItemOf(CExpValue* entry) { return tree->FindRecord(entry->Formula(), 0)->item; }
    void Yes() { AnswerBox(plat::IDYES); }

    CExpValue* macd = nullptr;
    CExpValue* kdj = nullptr;
    CTreeCtrlFormula* tree = nullptr;
};

TEST_F(ManagerTreeCommandsTest, TheMenuDependsOnTheItem)
{
    const plat::TreeItem root = tree->FindRoot(kTreeTech);
    const plat::TreeItem formula = ItemOf(macd);
    const plat::TreeItem plainGroup = tree->getParentItem(formula);
    const plat::TreeItem group = tree->AddGroup("我的", false);
    using V = std::vector<uint32_t>;
    EXPECT_EQ(tree->MenuCommands(root), (V{kCmdNewGroup, kCmdExpandAll, kCmdCollapseAll}));
    EXPECT_EQ(tree->MenuCommands(plainGroup), (V{kCmdNewGroup, kCmdExpandAll, kCmdCollapseAll})); // no record
    EXPECT_EQ(tree->MenuCommands(group), (V{kCmdExpandAll, kCmdCollapseAll, 0, kCmdNewFormula, kCmdDeleteGroup}));
    EXPECT_EQ(tree->MenuCommands(formula), (V{kCmdExpandAll, kCmdCollapseAll, 0, kCmdNewFormula, kCmdModifyFormula, 0,
                                              kCmdDeleteFormula, 0, kCmdCommonIndicator}));
    EXPECT_EQ(tree->MenuCommands(tree->FindRoot(kTreeRecycle)), (V{kCmdExpandAll, kCmdCollapseAll}));
    tree->setMode(kTreeReadOnly);
    EXPECT_TRUE(tree->MenuCommands(formula).empty());
    tree->setMode(kTreeCheckBoxes);
    EXPECT_TRUE(tree->MenuCommands(root).empty());
    tree->setMode(kTreeManager);
}

TEST_F(ManagerTreeCommandsTest, DeletingGoesIntoTheBinAndOutOfItForGood)
{
    tree->selectItem(ItemOf(macd));
    Yes();
    tree->RunCommand(kCmdDeleteFormula);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "您真的确定删除公式\"MACD-平滑异同\"？(将删除到公式回收站里)");
    const plat::TreeItem bin = tree->FindRoot(kTreeRecycle);
    CTreeGroup* record = tree->FindRecord(macd->Formula(), 0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(tree->RootOf(record->item), bin);
    CValue* found = nullptr;
    EXPECT_TRUE(formulas->LookupTyped("MACD", 1, found)); // still registered in the bin

    // The same formula shown under another root keeps its record when the bin's copy goes.
    tree->AddItem(kTreeTech, 1, "常用", macd, 0, 0);
    const size_t records = tree->recordCount();
    tree->selectItem(record->item);
    Yes();
    tree->RunCommand(kCmdDeleteFormula);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_NE(told[1].find(kBinDeleteForGood), std::string::npos);
    EXPECT_EQ(tree->getChildItem(bin), 0u);
    EXPECT_EQ(tree->recordCount(), records);
    EXPECT_TRUE(formulas->LookupTyped("MACD", 1, found));
    EXPECT_NE(tree->FindRecord(macd->Formula(), 0), nullptr);

    // No: nothing happens. A kind root is never deleted.
    tree->selectItem(ItemOf(kdj));
    AnswerBox(plat::IDNO);
    tree->RunCommand(kCmdDeleteFormula);
    EXPECT_NE(tree->RootOf(ItemOf(kdj)), bin);
    tree->DeleteItem(tree->FindRoot(kTreeTech), true);
    tree->DeleteItem(bin, false);
    EXPECT_NE(tree->FindRoot(kTreeTech), 0u);
    EXPECT_NE(tree->FindRoot(kTreeRecycle), 0u);
}

TEST_F(ManagerTreeCommandsTest, AProtectedFormulaGoesToTheBinOnlyWithItsPassword)
{
    kdj->Formula()->SetPassword("pw");
    const plat::TreeItem item = ItemOf(kdj);
    const plat::TreeItem parent = tree->getParentItem(item);
    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDCANCEL; });
    tree->DeleteItem(item, true);
    EXPECT_EQ(tree->getParentItem(ItemOf(kdj)), parent);
    plat::pushModalAnswer([](const plat::ModalRequest& r) {
        plat::Window::fromId(r.window)->childById(1000)->setText("pw");
        return plat::IDOK;
    });
    tree->DeleteItem(item, true);
    EXPECT_EQ(tree->RootOf(ItemOf(kdj)), tree->FindRoot(kTreeRecycle));
}

TEST_F(ManagerTreeCommandsTest, RenamingAFormulaGoesThroughTheMapAndAGroupTakesAnyName)
{
    const plat::TreeItem item = ItemOf(macd);
    ASSERT_TRUE(tree->editLabel(item));
    EXPECT_EQ(tree->labelEditText(), "MACD"); // the name without the description
    tree->setLabelEditText("kdj");
    tree->endLabelEdit();
    EXPECT_EQ(tree->getItemText(item), "MACD-平滑异同"); // a same-kind name: unchanged
    EXPECT_EQ(macd->Formula()->GetName(), "MACD");
    ASSERT_TRUE(tree->editLabel(item));
    tree->setLabelEditText(" newname ");
    tree->endLabelEdit();
    EXPECT_EQ(macd->Formula()->GetName(), "NEWNAME");
    EXPECT_EQ(tree->getItemText(item), "NEWNAME  平滑异同");
    CValue* found = nullptr;
    EXPECT_TRUE(formulas->LookupTyped("NEWNAME", 1, found));
    EXPECT_FALSE(formulas->LookupTyped("MACD", 1, found));

    EXPECT_FALSE(tree->editLabel(tree->getParentItem(item))); // a group without record stays
    const plat::TreeItem group = tree->AddGroup("甲组", false);
    const plat::TreeItem other = tree->AddGroup("别组", false);
    ASSERT_TRUE(tree->editLabel(group));
    tree->setLabelEditText(tree->getItemText(other));
    tree->endLabelEdit();
    EXPECT_EQ(tree->getItemText(group), "别组");
}

TEST_F(ManagerTreeCommandsTest, ShiftCtrlDeleteDeletesForGoodButNeverAKindRoot)
{
    tree->setFocus();
    plat::test::resetInjectedState();
    tree->selectItem(tree->FindRoot(kTreeTech));
    plat::test::injectKeyStroke(*tree, plat::VK_DELETE, plat::MK_CONTROL | plat::MK_SHIFT);
    EXPECT_TRUE(told.empty());
    EXPECT_NE(tree->FindRoot(kTreeTech), 0u);
    tree->selectItem(ItemOf(kdj));
    Yes();
    plat::test::injectKeyStroke(*tree, plat::VK_DELETE, plat::MK_CONTROL | plat::MK_SHIFT);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "您真的确定删除\"KDJ\"？(y/n)");
    CValue* found = nullptr;
    EXPECT_FALSE(formulas->LookupTyped("KDJ", 1, found)); // released for good
    EXPECT_EQ(tree->FindFormula("KDJ", tree->FindRoot(kTreeTech)), 0u);
}

TEST_F(ManagerTreeCommandsTest, TheCommonMarkTogglesBoldAndStyle)
{
    tree->selectItem(ItemOf(kdj));
    tree->RunCommand(kCmdCommonIndicator);
    EXPECT_TRUE(kdj->Formula()->HasStyle(kStyleCommon));
    EXPECT_TRUE(tree->isBold(ItemOf(kdj)));
    tree->RunCommand(kCmdCommonIndicator);
    EXPECT_FALSE(kdj->Formula()->HasStyle(kStyleCommon));
    EXPECT_FALSE(tree->isBold(ItemOf(kdj)));
}

} // namespace
} // namespace formulatest
