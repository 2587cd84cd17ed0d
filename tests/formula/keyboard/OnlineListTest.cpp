// The formula editor's completion list.
#include "../tree/FormulaTreeFixture.h"

#include "formula/engine/FunExpresion.h"
#include "formula/keyboard/OnlineList.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ControlMessages.h"

namespace formulatest {
namespace {

using namespace formula;

// The editor's side: the insertions and selections it was sent.
class EditorWindow : public plat::Window {
public:
    std::vector<std::pair<int, std::string>> inserted;
    std::vector<std::pair<int, int>> selections;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == kMsgInsertText && l) {
            const auto* info = reinterpret_cast<const InsertTextInfo*>(l);
            inserted.emplace_back(info->caretOffset, *static_cast<const std::string*>(info->data));
            return 0;
        }
        if (msg == plat::EM_SETSEL) {
            selections.emplace_back(static_cast<int>(w), static_cast<int>(l));
            return 0;
        }
        return plat::Window::onMessage(msg, w, l);
    }
};

std::string Brief(const std::string& section, const std::string&)
{
    if (section == "MA")
        return "简单移动平均";
    if (section == "HHV")
        return "最高-值";
    return {};
}

class OnlineListTest : public FormulaTreeTest {
protected:
    void SetUp() override
    {
        FormulaTreeTest::SetUp();
        SetHelpTextReader(Brief);
        for (const auto& [id, name] : std::vector<std::pair<uint16_t, const char*>>{{1, "MA"}, {2, "HHV"}, {3, "MAX"}})
            functions.Add(name, new CFunExpresion(id, name, 2, nullptr));
        functions.Add("HIDDEN", new CFunExpresion(0x8001, "HIDDEN", 1, nullptr));
        ASSERT_TRUE(editor.create(plat::CreateParams{}));
        ASSERT_TRUE(list.Create(editor, 200, 170));
        list.SetFunctions(&functions);
    }
    void TearDown() override
    {
        SetHelpTextReader(nullptr);
        FormulaTreeTest::TearDown();
    }
    std::vector<std::string> Items()
    {
        std::vector<std::string> items;
        for (int i = 0; i < list.Count(); ++i) {
            list.OnKey(plat::VK_HOME);
            for (int k = 0; k < i; ++k)
                list.OnKey(plat::VK_DOWN);
            items.push_back(list.SelectedName());
        }
        return items;
    }

    EditorWindow editor;
    COnlineList list;
};

TEST_F(OnlineListTest, AnEmptyWordListsEveryFunctionWithItsDescriptionUnlessTold)
{
    EXPECT_EQ(list.Fill("", 0, 0, 0), 3);
    EXPECT_EQ(Items(), (std::vector<std::string>{"HHV-最高-值", "MA-简单移动平均", "MAX"}));
    EXPECT_EQ(list.Fill("", 0, 0, 1), 0);
}

TEST_F(OnlineListTest, AWordListsTheFunctionsThatFitItAndAPickReplacesTheWord)
{
    EXPECT_EQ(list.Fill("ma", 4, 6, 1), 2);
    EXPECT_EQ(Items(), (std::vector<std::string>{"MA", "MAX"}));
    list.OnKey(plat::VK_END);
    ASSERT_TRUE(list.OnKey(plat::VK_RETURN));
    ASSERT_EQ(editor.selections.size(), 1u);
    EXPECT_EQ(editor.selections[0], std::make_pair(4, 6));
    ASSERT_EQ(editor.inserted.size(), 1u);
    EXPECT_EQ(editor.inserted[0], std::make_pair(3, std::string("MAX")));
}

TEST_F(OnlineListTest, ADescriptionHoldingADashInsertsTheNameOnly)
{
    list.Fill("", 0, 0, 0);
    list.OnKey(plat::VK_HOME); // HHV-最高-值
    ASSERT_TRUE(list.Pick());
    ASSERT_EQ(editor.inserted.size(), 1u);
    EXPECT_EQ(editor.inserted[0].second, "HHV");
}

TEST_F(OnlineListTest, AnIndicatorsNameAndAPointListItsLinesAndAPickKeepsTheWord)
{
    auto* formula = new CExpression(formulas, &variables, &functions);
    formula->SetName("MACD");
    formula->SetKind(1);
    ASSERT_EQ(formula->Compile("DIF:1;DEA:2;MACD:DIF-DEA;"), 0);
    auto* value = new CExpValue;
    value->SetFormula(formula);
    formulas->Add(TypedKey("MACD", 1), value);
    EXPECT_EQ(list.Fill("macd.", 0, 5, 1), 3);
    EXPECT_EQ(Items(), (std::vector<std::string>{"DIF-绘图", "DEA-绘图", "MACD-绘图"}));
    list.OnKey(plat::VK_HOME);
    ASSERT_TRUE(list.Pick());
    EXPECT_TRUE(editor.selections.empty()); // the typed word stays
    ASSERT_EQ(editor.inserted.size(), 1u);
    EXPECT_EQ(editor.inserted[0], std::make_pair(3, std::string("DIF")));
}

TEST_F(OnlineListTest, MultiByteCharactersCountOnce)
{
    EXPECT_EQ(CountMbcsChars(nullptr), 0);
    EXPECT_EQ(CountMbcsChars("ab\xC6\xBD"), 3);
    EXPECT_EQ(CountMbcsChars("\xC6"), 1); // a lone lead byte at the end
}

} // namespace
} // namespace formulatest
