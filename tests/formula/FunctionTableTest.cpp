// The system-function table: rows, ids, categories and order; the help texts of Setting/FunctionHelp.cfg.
#include "FormulaFixture.h"

#include "formula/functions/FunctionHelp.h"
#include "platform/base/Path.h"

#include <filesystem>
#include <unistd.h>

namespace formula::test {
namespace {

class FunctionTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CMapVariabile* map = &functions;
        BuildSystemFunctions(map);
    }
    void TearDown() override { FreeVariableMap(&functions, false); }

    CFunExpresion* Row(int index) { return static_cast<CFunExpresion*>(functions.GetAt(index)); }
    CFunExpresion* Named(const std::string& name)
    {
        CValue* v = nullptr;
        return functions.Lookup(name, v) ? static_cast<CFunExpresion*>(v) : nullptr;
    }

    CMapVariabile functions;
};

TEST_F(FunctionTableTest, EveryRowIsComputed)
{
    for (int i = 0; i < functions.GetOrderCount(); ++i)
        EXPECT_NE(Row(i)->GetImpl(), nullptr) << Row(i)->GetNameText();
}

TEST_F(FunctionTableTest, RowsInTableOrder)
{
    ASSERT_EQ(functions.GetOrderCount(), kSystemFunctionCount);
    EXPECT_EQ(functions.GetCount(), kSystemFunctionCount);
    EXPECT_EQ(Row(0)->GetNameText(), "NETVALUE");
    EXPECT_EQ(Row(0)->GetId(), 219);
    EXPECT_EQ(Row(110)->GetNameText(), "WHILE");
    EXPECT_EQ(Row(111)->GetNameText(), "STROUT");
    EXPECT_EQ(Row(110)->GetId(), 345);
    EXPECT_EQ(Row(111)->GetId(), 342);
    EXPECT_EQ(Row(189)->GetNameText(), "PLAYSOUND");
    for (int i = 0; i < kSystemFunctionCount; ++i) {
        EXPECT_EQ(Row(i)->GetFlags(), kValueFunction) << i;
        EXPECT_EQ(Row(i)->GetName(), Row(i)->GetNameText()) << i;
    }
    // The rows after TDLINE (37 of them, QIANGDU to PLAYSOUND) are told apart by name alone.
    for (int i = 153; i < kSystemFunctionCount; ++i) {
        EXPECT_EQ(Row(i)->GetId(), 0xFFFF) << Row(i)->GetNameText();
        EXPECT_EQ(Row(i)->GetCategory(), 0) << Row(i)->GetNameText();
    }
    EXPECT_EQ(Row(152)->GetNameText(), "TDLINE");
    EXPECT_EQ(Row(152)->GetId(), 401);
    EXPECT_EQ(Row(153)->GetNameText(), "QIANGDU");
}

TEST_F(FunctionTableTest, AliasesShareIdParametersAndImplementation)
{
    const std::vector<std::vector<std::string>> groups = {
        {"CLOSE", "C", "收盘价"}, {"OPEN", "O", "开盘价"}, {"HIGH", "H", "最高价"}, {"LOW", "L", "最低价"},
        {"VOL", "V", "成交量"}, {"AMOUNT", "成交额"}};
    for (const auto& group : groups) {
        CFunExpresion* first = Named(group[0]);
        ASSERT_NE(first, nullptr) << group[0];
        for (const std::string& name : group) {
            CFunExpresion* f = Named(name);
            ASSERT_NE(f, nullptr) << name;
            EXPECT_EQ(f->GetId(), first->GetId()) << name;
            EXPECT_EQ(f->GetParamCount(), 0) << name;
            EXPECT_EQ(f->GetImpl(), first->GetImpl()) << name;
            EXPECT_NE(f->GetImpl(), nullptr) << name;
        }
    }
    EXPECT_EQ(Named("C")->GetId(), 210);
    EXPECT_EQ(Named("O")->GetId(), 216);
    EXPECT_EQ(Named("MOD")->GetId(), 271);
    EXPECT_EQ(Named("NOT")->GetId(), 272);
    struct Case { const char* name; int params; int category; };
    const Case cases[] = {{"MA", 2, 5}, {"SMA", 3, 5}, {"IF", 3, 6}, {"ABS", 1, 8}, {"COS", 1, 7}, {"STD", 2, 9},
                          {"ZIG", 2, 11}, {"INDEXC", 0, 12}, {"FINANCE", 1, 13}, {"COLORRED", 0, 25},
                          {"DRAWLINE", 5, 17}, {"CM", 6, 0}, {"WEEKDAY", 0, 4}};
    for (const Case& c : cases) {
        ASSERT_NE(Named(c.name), nullptr) << c.name;
        EXPECT_EQ(Named(c.name)->GetParamCount(), c.params) << c.name;
        EXPECT_EQ(Named(c.name)->GetCategory(), c.category) << c.name;
    }
}

TEST_F(FunctionTableTest, CategoryNames)
{
    int count = 0;
    const CategoryName* names = CategoryNames(count);
    ASSERT_EQ(count, 19);
    const int order[] = {0, 1, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 17, 19, 20, 21, 23, 25, 26};
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(names[i].number, order[i]);
    EXPECT_EQ(CategoryNameOf(8), "算术\t");
    EXPECT_EQ(CategoryNameOf(21), "控制语句\t");
    EXPECT_EQ(CategoryNameOf(Named("CLOSE")->GetCategory()), "行情");
    EXPECT_EQ(CategoryNameOf(27), "");
}

class HelpFileTest : public FunctionTableTest {
protected:
    void SetUp() override
    {
        FunctionTableTest::SetUp();
        dir = std::filesystem::temp_directory_path() / ("orvex-formula-help-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "Setting");
        plat::setProgramDirForTests(dir.string() + "/");
    }
    void TearDown() override
    {
        plat::setProgramDirForTests("");
        std::filesystem::remove_all(dir);
        SetHelpTextReader(nullptr);
        FunctionTableTest::TearDown();
    }
    void WriteHelp(const std::string& text)
    {
        ASSERT_TRUE(plat::writeFileAtomic((dir / "Setting" / "FunctionHelp.cfg").string(), text));
    }
    std::filesystem::path dir;
};

TEST_F(HelpFileTest, TextsComeFromTheFunctionsSection)
{
    CFunExpresion* ma = Named("MA");
    EXPECT_EQ(ma->GetExplain(), ""); // no file yet
    WriteHelp("[MA]\nMA=简单移动平均\nMA0=MA(X,N) 求X的N日移动平均\nMA1=MA(CLOSE,5)\n[COS]\nCOS=余弦\n");
    ma->LoadBrief();
    EXPECT_EQ(ma->GetBrief(), "简单移动平均");
    EXPECT_EQ(ma->GetExplain(), "MA(X,N) 求X的N日移动平均"); // read again while empty
    EXPECT_EQ(ma->ReadTemplate(), "MA(CLOSE,5)");
    std::string insert;
    EXPECT_EQ(ma->GetInsertText(insert), 3);
    EXPECT_EQ(insert, "MA(CLOSE,5)");
    CFunExpresion* ema = Named("EMA");
    ema->LoadBrief();
    EXPECT_EQ(ema->GetBrief(), "");
}

TEST_F(HelpFileTest, LongValuesAreCutTo1022Bytes)
{
    WriteHelp("[COS]\nCOS0=" + std::string(2000, 'x') + "\n");
    const std::string text = Named("COS")->GetExplain();
    EXPECT_EQ(text.size(), 1022u);
    // Cut on a character boundary: a character that would pass 1022 bytes is left out.
    WriteHelp("[SIN]\nSIN0=" + std::string(1021, 'a') + "余弦\n");
    EXPECT_EQ(ReadFunctionHelp("SIN", "SIN0"), std::string(1021, 'a'));
}

} // namespace
} // namespace formula::test
