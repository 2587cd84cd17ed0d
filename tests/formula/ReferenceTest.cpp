// Quoted references to other formulas, their lines, codes and periods, and to system functions.
#include "FormulaFixture.h"

namespace formula::test {
namespace {

class ReferenceTest : public FormulaTest {
protected:
    void SetUp() override
    {
        FormulaTest::SetUp();
        AddFormula("MACD", kKindTech, "DIF:CLOSE-OPEN;DEA:MA(DIF,9);");
        ClearErrors();
    }

    // Compiles a text that must give one reference node at its root.
    const nodElement* Compile(CExpression& e, const std::string& text)
    {
        EXPECT_EQ(e.Compile(text), 0) << text << " " << (GetErrorCount() ? GetErrorAt(0)->code : 0);
        return e.GetTree();
    }
};

TEST_F(ReferenceTest, CodeBeforeDollarNamesTheInstrument)
{
    CExpression e;
    const nodElement* node = Compile(e, "\"600000$MACD.DIF\"");
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->code, kNodeReference);
    EXPECT_EQ(node->NameText(), "MACD");
    FormulaReference* ref = node->Reference();
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->lineName, "DIF");
    ASSERT_NE(ref->value, nullptr);
    ASSERT_NE(ref->value->GetExpression(), nullptr);
    EXPECT_TRUE(ref->value->GetExpression()->IsCompiled());
    EXPECT_EQ(ref->arguments, nullptr);
    ASSERT_NE(node->right, nullptr);
    EXPECT_EQ(node->right->code, kNodeDataSource);
    DataSourceHolder* holder = node->right->Holder();
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->source, nullptr);
    EXPECT_EQ(holder->source->CodeText(), "600000");
    EXPECT_EQ(holder->source->CreateFlags(), 0x120000u);
    EXPECT_EQ(holder->source->CodeBlock()[0], 0);
}

TEST_F(ReferenceTest, HashNamesThePeriod)
{
    CExpression e;
    const nodElement* node = Compile(e, "\"MACD.DIF#WEEK\"");
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->code, kNodeReference);
    EXPECT_EQ(node->Reference()->lineName, "DIF");
    ASSERT_NE(node->right, nullptr);
    EXPECT_EQ(node->right->NameText(), "WEEK");
    EXPECT_EQ(node->right->Holder()->source->CodeText(), "WEEK");
}

TEST_F(ReferenceTest, KindWordNamesTheFormulaAndItsLastLine)
{
    CExpression e;
    const nodElement* node = Compile(e, "\"TECH.MACD\"");
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->code, kNodeReference);
    EXPECT_EQ(node->Reference()->lineName, "");
    EXPECT_EQ(node->right, nullptr);
    // Full-width quote and period fold like their ASCII forms.
    CExpression wide;
    const nodElement* w = Compile(wide, "“TECH．MACD”");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Dump(w), Dump(node));
    EXPECT_EQ(FirstError("\"SYSTEM.MACD\""), kErrNoVariable);
}

TEST_F(ReferenceTest, FunWithCodeCallsTheSystemFunctionOnThatCode)
{
    CExpression e;
    const nodElement* node = Compile(e, "\"FUN.600000$MA\"(CLOSE,5)");
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->code, kNodeDataSource);
    EXPECT_EQ(node->NameText(), "600000");
    const DataSourceCodeBlock& block = node->Holder()->source->CodeBlock();
    EXPECT_EQ(block[0] | (block[1] << 8), 0x0412);
    EXPECT_EQ(node->Holder()->source->CodeText(), "600000");
    ASSERT_NE(node->right, nullptr);
    EXPECT_EQ(node->right->code, kNodeCall);
    EXPECT_EQ(node->right->NameText(), "MA");
    EXPECT_EQ(node->right->Param()->arguments.Count(), 2);
    EXPECT_EQ(Dump(node->left), Dump(node->right->left));
    EXPECT_NE(node->left, node->right->left);
}

TEST_F(ReferenceTest, BrokenReferencesAreReported)
{
    EXPECT_EQ(FirstError("\"MACD.NOLINE\""), kErrReference);
    ASSERT_NE(GetErrorAt(0)->detail, nullptr);
    EXPECT_EQ(*GetErrorAt(0)->detail, "公式\" MACD \"里无\" NOLINE \"变量! ");
    EXPECT_EQ(FirstError("\"NOSUCH.DIF\""), kErrNoVariable);
    EXPECT_EQ(FirstError("\"MACD#DAY2\""), kErrPeriod);
}

TEST_F(ReferenceTest, ArgumentsBecomeParametersOfThePrivateCopy)
{
    auto* value = new CExpValue();
    auto* avg = new CExpression();
    avg->SetName("AVG");
    avg->SetKind(kKindTech);
    avg->AddParam("N", new CNumericValue(5.0));
    value->SetFormula(avg);
    formulas.Add(TypedKey("AVG", kKindTech), value);
    ASSERT_EQ(avg->Compile("MA(CLOSE,N)"), 0);
    CExpression e;
    const nodElement* node = Compile(e, "\"AVG\"(10)");
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->code, kNodeReference);
    CExpression* copy = node->Reference()->value->GetExpression();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetParamCount(), 1);
    CValue* n = copy->GetParamMap()->GetAt(0);
    EXPECT_TRUE(n->HasFlags(kValueReferencePart));
    ASSERT_NE(n->GetExpression(), nullptr);
    EXPECT_EQ(Dump(n->GetExpression()->GetTree()), "64:10");
    // Without arguments the copy takes the formula's own parameters.
    CExpression plain;
    const nodElement* p = Compile(plain, "\"AVG\"");
    ASSERT_NE(p, nullptr);
    CValue* own = p->Reference()->value->GetExpression()->GetParamMap()->GetAt(0);
    EXPECT_TRUE(own->HasFlags(kValueNumeric));
    EXPECT_EQ(own->GetValue(nullptr), 5.0);
}

TEST_F(ReferenceTest, FormulaReferencingItselfFailsInsteadOfRecursing)
{
    auto* value = new CExpValue();
    auto* self = new CExpression();
    self->SetName("SELF");
    self->SetKind(kKindTech);
    value->SetFormula(self);
    formulas.Add(TypedKey("SELF", kKindTech), value);
    EXPECT_GT(self->Compile("\"SELF\"+1"), 0);
    EXPECT_EQ(GetErrorAt(GetErrorCount() - 1)->code, kErrReference);
}

} // namespace
} // namespace formula::test
