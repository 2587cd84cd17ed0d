// Expression trees: copying, freeing, searching and argument collection.
#include "FormulaFixture.h"

#include "formula/engine/ExprTree.h"

namespace formula::test {
namespace {

using TreeTest = FormulaTest;

nodElement* Leaf(const char* name)
{
    auto* n = new nodElement;
    n->code = kNodeName;
    n->SetNameText(name);
    return n;
}

nodElement* Pair(uint8_t code, nodElement* l, nodElement* r)
{
    auto* n = new nodElement;
    n->code = code;
    n->left = l;
    n->right = r;
    return n;
}

TEST_F(TreeTest, FreeingACopyLeavesTheSourceIntact)
{
    AddFormula("MACD", kKindTech, "DIF:CLOSE-OPEN;");
    CExpression e;
    ASSERT_EQ(e.Compile("MA(CLOSE,5)+\"600000$MACD.DIF\"+\"FUN.600000$MA\"(OPEN,2)"), 0);
    const std::string before = Dump(e.GetTree());
    nodElement* copy = CopyTree(e.GetTree());
    EXPECT_EQ(Dump(copy), before);
    EXPECT_EQ(copy->left->left->data, e.GetTree()->left->left->data); // records are shared
    EXPECT_EQ(copy->left->left->flags & kNodeOwnedData, 0);
    FreeNodeTree(copy);
    // The source's call, reference and data source are still alive (AddressSanitizer checks).
    EXPECT_EQ(Dump(e.GetTree()), before);
    const nodElement* call = e.GetTree()->left->left;
    ASSERT_EQ(call->code, kNodeCall);
    EXPECT_EQ(call->Param()->arguments.Count(), 2);
    EXPECT_EQ(call->Param()->function->GetNameText(), "MA");
    const nodElement* ref = e.GetTree()->left->right;
    ASSERT_EQ(ref->code, kNodeReference);
    EXPECT_EQ(ref->Reference()->lineName, "DIF");
    EXPECT_EQ(ref->right->Holder()->source->CodeText(), "600000");
    const nodElement* switched = e.GetTree()->right;
    ASSERT_EQ(switched->code, kNodeDataSource);
    EXPECT_EQ(switched->Holder()->source->CodeText(), "600000");
}

TEST_F(TreeTest, CallWithoutOwnershipFlagKeepsItsParam)
{
    FunctionParam param;
    param.function = static_cast<CFunExpresion*>(functions.GetAt(0));
    auto* node = new nodElement;
    node->code = kNodeCall;
    node->data = &param; // flag 0x04 clear: not the node's to free
    FreeNodeTree(node);
    EXPECT_EQ(param.function->GetNameText(), "NETVALUE"); // the table's first row
    FreeNodeTree(nullptr);
}

TEST_F(TreeTest, FlattenArgumentsFollowsTheCommaChain)
{
    // F((a, b), c)
    nodElement* tree = Pair(kNodeList, Pair(kNodeList, Leaf("a"), Leaf("b")), Leaf("c"));
    NodeList list;
    FlattenArguments(tree, list);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetAt(0)->NameText(), "a");
    EXPECT_EQ(list.GetAt(1)->NameText(), "b");
    EXPECT_EQ(list.GetAt(2)->NameText(), "c");
    NodeList single;
    FlattenArguments(tree->right, single);
    ASSERT_EQ(single.Count(), 1);
    EXPECT_EQ(single.GetAt(0), tree->right);
    FreeNodeTree(tree);
}

TEST_F(TreeTest, SearchesByCodeAndName)
{
    CExpression e;
    ASSERT_EQ(e.Compile("A+MA(CLOSE,5)"), 0);
    const uint8_t call[] = {kNodeCall};
    const uint8_t defs[] = {kNodeAssign, kNodeDefineLine};
    EXPECT_TRUE(ContainsCode(e.GetTree(), call, 1));
    EXPECT_FALSE(ContainsCode(e.GetTree(), defs, 2));
    uint8_t tooMany[128] = {};
    tooMany[0] = kNodeCall;
    EXPECT_FALSE(ContainsCode(e.GetTree(), tooMany, 128));
    nodElement* chain = Pair(kNodeAdd, Pair(kNodeSub, Leaf("deep"), nullptr), nullptr);
    chain->SetNameText("top");
    EXPECT_EQ(FindNamedNode(chain, "DEEP"), chain->left->left);
    EXPECT_EQ(FindNamedNode(chain, "TOP"), chain);
    EXPECT_EQ(FindNamedNode(chain, "none"), nullptr);
    FreeNodeTree(chain);
}

TEST_F(TreeTest, ArgumentCountMustMatch)
{
    CFunExpresion exact(240, "MA", 2, nullptr);
    CFunExpresion atLeast(240, "MAX", 2, nullptr);
    atLeast.AddFlags(kValueAtLeastParams);
    NodeList three;
    nodElement* a = Leaf("a");
    three.Add(a);
    three.Add(a);
    three.Add(a);
    three.Add(nullptr); // ignored
    EXPECT_EQ(three.Count(), 3);
    EXPECT_FALSE(CheckArgumentCount(&exact, nullptr, &three));
    EXPECT_TRUE(CheckArgumentCount(&atLeast, nullptr, &three));
    EXPECT_FALSE(CheckArgumentCount(nullptr, nullptr, &three));
    EXPECT_FALSE(CheckArgumentCount(&exact, nullptr, nullptr));
    FreeNodeTree(a);
}

TEST_F(TreeTest, UnaryMinusIsMultiplicationByMinusOne)
{
    CExpression e;
    ASSERT_EQ(e.Compile("-X"), 0);
    const nodElement* root = e.GetTree();
    ASSERT_EQ(root->code, kNodeMul);
    EXPECT_EQ(root->left->code, kNodeConst);
    EXPECT_EQ(root->left->number, -1.0);
    EXPECT_EQ(root->right->NameText(), "X");
}

TEST_F(TreeTest, DeepNestingIsRefusedNotOverflowed)
{
    CExpression e;
    EXPECT_EQ(e.Compile(std::string(5000, '(') + "1" + std::string(5000, ')')), 1);
    EXPECT_EQ(GetErrorAt(0)->code, kErrUnknown);
    std::string chain = "1";
    for (int i = 0; i < 30000; ++i)
        chain += "+1";
    EXPECT_EQ(e.Compile(chain), 1);
    EXPECT_EQ(e.Compile("((1))"), 0);
}

} // namespace
} // namespace formula::test
