// Engine errors: the codes the parser records, their texts, the list and the error window.
#include "FormulaFixture.h"

#include <vector>

namespace formula::test {
namespace {

using ErrorsTest = FormulaTest;

TEST_F(ErrorsTest, ParserRecordsOneErrorPerFault)
{
    struct Case { const char* text; int code; };
    const Case cases[] = {
        {"", kErrNeedExpression},
        {"   ", kErrNeedExpression},
        {"A1:1;A1:2;", kErrNameExists},
        {"CLOSE:1;", kErrNameExists},
        {"CLOSE /* open", kErrComment},
        {"{ open", kErrComment},
        {"1:", kErrFunctionArguments},
        {"12 :X", kErrFunctionArguments},
        {"UNKNOWNNAME", kErrNoVariable},
        {"\"MACD.DIF", kErrMissingQuote},
        {"'open text", kErrMissingQuote},
        {"\"MACD.MA1#HOUR\"", kErrPeriod},
        {"1+", kErrAfterPlus},
        {"1-", kErrAfterMinus},
        {"1*", kErrAfterStar},
        {"1/", kErrAfterSlash},
        {"1^", kErrAfterPower},
        {"(1", kErrCloseParen},
        {"|1", kErrAbsRight},
        {"1,", kErrAfterComma},
        {"1 OR", kErrAfterOr},
        {"1 AND", kErrAfterAnd},
        {"1 >", kErrAfterRelation},
        {"A1:=", kErrAfterAssign},
        {"A1:", kErrAfterColon},
        {"!", kErrAfterNot},
        {"1 )", kErrUnknownCharacter},
        {"X Y", kErrUnknownCharacter},
        {"WHILE(X) N:=1;", kErrReference},
    };
    for (const Case& c : cases) {
        CExpression e;
        EXPECT_EQ(e.Compile(c.text), 1) << c.text;
        ASSERT_GE(GetErrorCount(), 1) << c.text;
        EXPECT_EQ(GetErrorAt(0)->code, c.code) << c.text;
        EXPECT_EQ(e.GetTree(), nullptr) << c.text;
    }
}

TEST_F(ErrorsTest, RecordsCarryPositionsAndTexts)
{
    CExpression e;
    e.Compile("A1:1;\nA1:2;");
    ASSERT_EQ(GetErrorCount(), 1);
    const nodErrorInfo* err = GetErrorAt(0);
    EXPECT_EQ(err->start, 6); // the start of the offending statement
    ASSERT_NE(err->name, nullptr);
    EXPECT_EQ(*err->name, "A1");
    EXPECT_EQ(err->detail, nullptr);

    e.Compile("1:");
    ASSERT_NE(GetErrorAt(0)->name, nullptr);
    EXPECT_EQ(*GetErrorAt(0)->name, "\" 1 \"为非法字符! (\" 1 \"前面必须有字母)");

    e.Compile("X+\n/* never closed");
    EXPECT_EQ(GetErrorAt(0)->code, kErrComment);
    EXPECT_EQ(GetErrorAt(0)->start, 3);
}

TEST_F(ErrorsTest, TextsOfTheCodes)
{
    struct Case { int code; const char* text; };
    const Case cases[] = {
        {-1001, "被 0 除"}, {-1010, "变量不存在"}, {-1014, "+加号右边错误"}, {-1015, "-减号右边错误"},
        {-1016, "*乘号右边错误"}, {-1017, "/除号右边错误"}, {-1033, "注释错误/**/ //"},
        {-1038, "不能识别的周期"}, {-1000, ""}, {-1020, ""}, {-1039, ""}, {0, ""},
    };
    for (const Case& c : cases) {
        std::string text = "stale";
        GetErrorText(c.code, text);
        EXPECT_EQ(text, c.text) << c.code;
    }
}

TEST_F(ErrorsTest, SecondCompileKeepsOnlyItsOwnRecords)
{
    CExpression e;
    e.Compile("1+");
    e.Compile("UNKNOWNNAME");
    ASSERT_EQ(GetErrorCount(), 1);
    EXPECT_EQ(GetErrorAt(0)->code, kErrNoVariable);
    e.Compile("CLOSE");
    EXPECT_EQ(GetErrorCount(), 0);
    EXPECT_EQ(GetErrorAt(0), nullptr);
}

class RecordingWindow : public ErrorWindow {
public:
    bool IsWindow() const override { return alive; }
    intptr_t SendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override
    {
        auto* record = reinterpret_cast<const nodErrorInfo*>(lParam);
        received.push_back({message, wParam, record->code, GetErrorCount()});
        return 0;
    }
    struct Message { uint32_t id; uintptr_t wParam; int code; int listCountWhenSent; };
    bool alive = true;
    std::vector<Message> received;
};

TEST_F(ErrorsTest, RegisteredWindowIsToldBeforeTheRecordIsAppended)
{
    RecordingWindow window;
    SetErrorWindow(&window);
    CExpression e;
    e.Compile("1*");
    ASSERT_EQ(window.received.size(), 1u);
    EXPECT_EQ(window.received[0].id, 1125u);
    EXPECT_EQ(window.received[0].wParam, 0u);
    EXPECT_EQ(window.received[0].code, kErrAfterStar);
    EXPECT_EQ(window.received[0].listCountWhenSent, 0);
    EXPECT_EQ(GetErrorCount(), 1);

    window.alive = false; // the pane was closed: the record is still kept
    e.Compile("1/");
    EXPECT_EQ(window.received.size(), 1u);
    EXPECT_EQ(GetErrorCount(), 1);
    EXPECT_EQ(GetErrorAt(0)->code, kErrAfterSlash);
}

TEST_F(ErrorsTest, RecordKeepsOnlyNonEmptyTexts)
{
    nodErrorInfo plain(kErrDivideByZero, -1, -1, "", "");
    EXPECT_EQ(plain.name, nullptr);
    EXPECT_EQ(plain.detail, nullptr);
    nodErrorInfo named(kErrNoVariable, 1, 2, "N", "D");
    ASSERT_NE(named.name, nullptr);
    EXPECT_EQ(*named.detail, "D");
}

} // namespace
} // namespace formula::test
