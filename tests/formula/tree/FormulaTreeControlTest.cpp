// The formula tree: filling from files and the map, copies between trees, clearing, lookups.
#include "formula/tree/FormulaTreeFixture.h"

#include "platform/controls/ControlConstants.h"

using namespace formula;

namespace formulatest {
namespace {

std::vector<plat::TreeItem> ItemsShowing(const CTreeCtrlFormula& tree, const CExpValue* entry,
                                         plat::TreeItem parent = plat::TVI_ROOT)
{
    std::vector<plat::TreeItem> out;
    for (plat::TreeItem c = tree.getChildItem(parent); c; c = tree.getNextSiblingItem(c)) {
        if (const CTreeGroup* r = tree.RecordOf(c); r && r->value == entry)
            out.push_back(c);
        auto deeper = ItemsShowing(tree, entry, c);
        out.insert(out.end(), deeper.begin(), deeper.end());
    }
    return out;
}

TEST_F(FormulaTreeTest, AMissingMainFileShowsTheKindFromTheMapAndAnEmptyBin)
{
    AddFormula("MACD", 1, 16, "平滑异同平均");
    AddFormula("KDJ", 1);
    AddFormula("SELL", 2);
    auto tree = MakeTree(kTreeTech, kTreeManager);
    tree->Fill(formulas, kTreeTech, 1, 0);
    const plat::TreeItem root = tree->FindRoot(kTreeTech);
    ASSERT_NE(root, 0u);
    EXPECT_EQ(tree->getItemText(tree->getChildItem(root)), "KDJ");
    EXPECT_EQ(tree->getItemText(tree->getNextSiblingItem(tree->getChildItem(root))), "MACD-平滑异同平均");
    EXPECT_EQ(tree->getNextSiblingItem(tree->getNextSiblingItem(tree->getChildItem(root))), 0u);
    const plat::TreeItem bin = tree->getNextSiblingItem(root);
    EXPECT_EQ(tree->getItemText(bin), kTreeRecycle);
    EXPECT_EQ(tree->getChildItem(bin), 0u);
    EXPECT_EQ(tree->getSelectedItem(), root);
}

TEST_F(FormulaTreeTest, AUserFileFormulaReplacesTheMainFileOneOfTheSameKindAndName)
{
    {
        CExpValue* entry = AddFormula("RSI", 1, 16, "main");
        auto tree = MakeTree(kTreeTech, kTreeManager);
        tree->setName(kTreeTech);
        tree->AddItem(kTreeTech, 1, kGroupCommon, entry, 0, 0);
        tree->AddItem(kTreeTech, 1, kGroupUser, entry, 0, 0);
        ASSERT_EQ(tree->Save(), 1);
    }
    FreeVariableMap(formulas, true);
    formulas = new CMapVariabile;
    SetSharedMaps(formulas, &variables, &functions);
    auto tree = MakeTree(kTreeTech, kTreeManager);
    tree->Fill(formulas, kTreeTech, 1, 0);
    EXPECT_EQ(formulas->GetCount(), 1);
    CValue* found = nullptr;
    ASSERT_TRUE(formulas->LookupTyped("RSI", 1, found));
    const auto items = ItemsShowing(*tree, static_cast<CExpValue*>(found));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(tree->getItemText(tree->getParentItem(items[0])), kGroupCommon);
    EXPECT_EQ(tree->getItemText(tree->getParentItem(items[1])), kGroupUser);
}

TEST_F(FormulaTreeTest, AddItemMakesRootsAndGroupsBoldAndCommonIndicatorsBold)
{
    auto tree = MakeTree(kTreeTech, kTreeManager);
    CExpValue* common = AddFormula("BOLL", 1, 1, "布林线");
    CExpValue* plain = AddFormula("DMI", 1);
    const plat::TreeItem a = tree->AddItem(kTreeTech, 1, kGroupCommon, common, 0, 0);
    const plat::TreeItem b = tree->AddItem(kTreeTech, 1, kGroupCommon, plain, 0, 0);
    EXPECT_EQ(tree->getItemText(a), "BOLL  布林线");
    EXPECT_TRUE(tree->isBold(a));
    EXPECT_FALSE(tree->isBold(b));
    const plat::TreeItem group = tree->getParentItem(a);
    EXPECT_EQ(group, tree->getParentItem(b)); // one group, found again
    EXPECT_TRUE(tree->isBold(group));
    EXPECT_TRUE(tree->isBold(tree->getParentItem(group)));
    int image = 0, selected = 0;
    tree->getItemImage(group, &image, &selected);
    EXPECT_EQ(image, 28);
    EXPECT_EQ(tree->FindGroup(kGroupCommon), group);
    EXPECT_EQ(tree->FindFormula("dmi", group), b);
    EXPECT_EQ(tree->FindRecord(plain->Formula(), 0)->item, b);
}

TEST_F(FormulaTreeTest, RefreshCopiesAManagerTreeWithoutItsBinAndCanDropTheGroups)
{
    auto source = MakeTree(kTreeTech, kTreeManager);
    source->AddItem(kTreeTech, 1, kGroupCommon, AddFormula("MA", 1), 0, 0);
    source->AddItem(kTreeTech, 1, kGroupUser, AddFormula("MINE", 1, 1), 0, 0);
    source->AddItem(kTreeRecycle, 16, std::string(), AddFormula("OLD", 16), 0, 0);
    const struct {
        int flags;
        int styleFilter;
        const char* expected;
    } cases[] = {
        {kRefreshFromManager, 0, "技术指标{常用{MA;};自定义{MINE;};};"},
        {kRefreshFromManager | kRefreshNoGroups, 0, "技术指标{MA;MINE;};"},
        {kRefreshFromManager | kRefreshNoGroups | 1, 0, "技术指标{MINE;};"},
        {kRefreshFromManager, 1, "技术指标{常用;自定义{MINE;};};"},
    };
    for (const auto& c : cases) {
        auto target = MakeTree(std::string(), kTreeReadOnly);
        target->Refresh(source.get(), c.flags, c.styleFilter);
        std::function<std::string(plat::TreeItem)> dump = [&](plat::TreeItem parent) {
            std::string out;
            for (plat::TreeItem i = target->getChildItem(parent); i; i = target->getNextSiblingItem(i)) {
                out += target->getItemText(i);
                if (target->getChildItem(i))
                    out += "{" + dump(i) + "}";
                out += ";";
            }
            return out;
        };
        EXPECT_EQ(dump(plat::TVI_ROOT), c.expected) << c.flags;
    }
    // A source that is no manager tree gives nothing to copy from the manager.
    source->setMode(kTreePlain);
    auto target = MakeTree(std::string(), kTreeReadOnly);
    target->Refresh(source.get(), kRefreshFromManager, 0);
    EXPECT_EQ(target->getRootItem(), 0u);
}

TEST_F(FormulaTreeTest, ClearingAReadOnlyTreeKeepsItsOtherRoots)
{
    auto tree = MakeTree(std::string(), kTreeReadOnly);
    tree->AddItem(kTreeTech, 1, kGroupCommon, AddFormula("MA", 1), 0, 0);
    tree->AddItem(kTreeCurrentSel, 0, kGroupCommon, AddFormula("PICK", 2), 0, 0);
    tree->Clear();
    EXPECT_EQ(tree->FindRoot(kTreeTech), 0u);
    const plat::TreeItem kept = tree->FindRoot(kTreeCurrentSel);
    ASSERT_NE(kept, 0u);
    EXPECT_EQ(tree->getItemText(tree->getChildItem(tree->getChildItem(kept))), "PICK");
    EXPECT_EQ(tree->recordCount(), 2u); // the group and the formula under the kept root
    tree->setMode(kTreePlain);
    tree->Clear();
    EXPECT_EQ(tree->getRootItem(), 0u);
    EXPECT_EQ(tree->recordCount(), 0u);
}

TEST_F(FormulaTreeTest, RemoveEmptySiblingsDropsRootsWithoutChildren)
{
    auto tree = MakeTree(std::string(), kTreeReadOnly);
    tree->insertItem("空", plat::TVI_ROOT);
    tree->AddItem(kTreeTech, 1, std::string(), AddFormula("MA", 1), 0, 0);
    tree->insertItem("也空", plat::TVI_ROOT);
    tree->RemoveEmptySiblings();
    EXPECT_EQ(tree->getItemText(tree->getRootItem()), kTreeTech);
    EXPECT_EQ(tree->getNextSiblingItem(tree->getRootItem()), 0u);
    EXPECT_EQ(tree->GetKindRoots(), 1);
}

// The special roots have bits of their own: a tree without kind roots reports none of them.
TEST_F(FormulaTreeTest, SpecialRootsSetNoKindBits)
{
    auto tree = MakeTree(std::string(), kTreeReadOnly);
    tree->AddSpecialRoot(kTreeCurrentSel, 3, kKindCurrentSel);
    tree->insertItem(kTreeCombined, plat::TVI_ROOT);
    EXPECT_EQ(tree->GetKindRoots(false), 0);
    EXPECT_EQ(tree->GetKindRoots(true), CTreeCtrlFormula::kRootBitCombined | CTreeCtrlFormula::kRootBitCurrentSel);
    tree->AddItem(kTreeTech, 1, std::string(), AddFormula("MA", 1), 0, 0);
    EXPECT_EQ(tree->GetKindRoots(true), 1 | CTreeCtrlFormula::kRootBitCombined | CTreeCtrlFormula::kRootBitCurrentSel);
}

TEST_F(FormulaTreeTest, EditorAdditionsGoUnderTheSelectedGroup)
{
    auto tree = MakeTree(kTreeTech, kTreeManager);
    CExpValue* ma = AddFormula("MA", 1);
    const plat::TreeItem first = tree->AddItem(kTreeTech, 1, kGroupUser, ma, 0, 0);
    tree->selectItem(first); // a formula: its group takes the new one
    CExpValue* mine = AddFormula("MINE", 1, 16, "我的");
    ASSERT_EQ(tree->AddFormulaUnderSelection("MINE", mine), 1);
    const plat::TreeItem added = tree->getSelectedItem();
    EXPECT_EQ(tree->getItemText(added), "MINE-我的");
    EXPECT_EQ(tree->getParentItem(added), tree->getParentItem(first));
    int image = 0, selected = 0;
    tree->getItemImage(added, &image, &selected);
    EXPECT_EQ(image, 1);
    // Updating refreshes the item that exists and adds none.
    mine->Formula()->SetDescription("改过");
    EXPECT_EQ(tree->AddOrUpdateFormula("MINE", 1, first, formulas), added);
    EXPECT_EQ(tree->getItemText(added), "MINE-改过");
    EXPECT_EQ(tree->AddOrUpdateFormula("NONE", 1, first, formulas), 0u);
}

TEST_F(FormulaTreeTest, ARecordIsReferencedOutsideTheBinOnlyByAnotherItemBeforeIt)
{
    auto tree = MakeTree(kTreeTech, kTreeManager);
    CExpValue* ma = AddFormula("MA", 1);
    const plat::TreeItem inBin = tree->AddItem(kTreeRecycle, 16, std::string(), ma, 0, 0);
    EXPECT_FALSE(tree->IsReferencedOutsideBin(tree->RecordOf(inBin)));
    tree->AddItem(kTreeTech, 1, kGroupCommon, ma, 0, 0);
    // The indicator root was made after the bin: it lies after it.
    EXPECT_FALSE(tree->IsReferencedOutsideBin(tree->RecordOf(inBin)));
    auto ordered = MakeTree(kTreeTech, kTreeManager);
    ordered->AddItem(kTreeTech, 1, kGroupCommon, ma, 0, 0);
    const plat::TreeItem later = ordered->AddItem(kTreeRecycle, 16, std::string(), ma, 0, 0);
    EXPECT_TRUE(ordered->IsReferencedOutsideBin(ordered->RecordOf(later)));
}

TEST_F(FormulaTreeTest, FunctionItemsSitUnderTheirRootAndGroup)
{
    auto tree = MakeTree(std::string(), kTreeFunctions);
    CValue function;
    function.SetName("CLOSE");
    const plat::TreeItem item = tree->AddFunctionItem("行情函数", 0, "价格", &function, 0);
    EXPECT_EQ(tree->getItemText(item), "CLOSE");
    const plat::TreeItem group = tree->getParentItem(item);
    EXPECT_EQ(tree->getItemText(group), "价格");
    EXPECT_TRUE(tree->isBold(group));
    EXPECT_EQ(tree->AddFunctionItem("行情函数", 0, "价格", nullptr, 0), group);
}

TEST(FormulaKinds, RootNamesGiveTheirKinds)
{
    EXPECT_EQ(KindOfRootName(kTreeTech), 1);
    EXPECT_EQ(KindOfRootName(kTreeExplorer), 2);
    EXPECT_EQ(KindOfRootName(kTreeSystem), 4);
    EXPECT_EQ(KindOfRootName(kTreeKColor), 8);
    EXPECT_EQ(KindOfRootName(kTreeRecycle), 16);
    EXPECT_EQ(KindOfRootName(kTreeCombined), 17);
    EXPECT_EQ(KindOfRootName("我的"), 0);
}

} // namespace
} // namespace formulatest
