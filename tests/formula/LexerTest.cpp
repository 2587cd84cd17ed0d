// Character tests, folding, comment skipping and the formula text utilities.
#include "formula/engine/EngineErrors.h"
#include "formula/engine/FormulaText.h"
#include "formula/engine/GbkText.h"
#include "formula/engine/Lexer.h"

#include <gtest/gtest.h>

#include <utility>

namespace formula {
namespace {

// Formula text as the parser holds it: GBK with two NULs appended.
std::string Src(const std::string& utf8)
{
    std::string s = ToGbk(utf8);
    s.push_back('\0');
    s.push_back('\0');
    return s;
}

TEST(LexerTest, CharacterTestsAcceptAsciiAndFullWidth)
{
    struct Case { int (*test)(const std::string&, int&); const char* text; int result; };
    const Case cases[] = {
        {IsPlus, "+", 1},    {IsPlus, "＋", 2},  {IsMinus, "－", 2},  {IsGreater, "》", 2},
        {IsGreater, "〉", 2}, {IsLess, "《", 2},  {IsLess, "＜", 2},   {IsPeriod, "。", 2},
        {IsDoubleQuote, "“", 2}, {IsSingleQuote, "‘", 2}, {IsBlank, "　", 2}, {IsColon, "：", 2},
        {IsPlus, "-", 0},    {IsGreater, "中", 0}, {IsComma, "，", 2}, {IsHash, "＃", 2},
    };
    for (const Case& c : cases) {
        const std::string s = Src(c.text);
        int pos = 0;
        EXPECT_EQ(c.test(s, pos), c.result) << c.text;
        EXPECT_EQ(pos, c.result == 2 ? 1 : 0) << c.text;
    }
}

TEST(LexerTest, UnaryMinusContext)
{
    struct Case { const char* text; int pos; int sign; };
    const Case cases[] = {{"A-1", 1, 0}, {"(-1)", 1, 1}, {"A>-1", 2, 1}, {"  -1", 2, 1},
                          {"-1", 0, 1},  {"A, -1", 3, 1}, {"A（－1", 3, 2}, {"A -1", 2, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(IsUnaryMinusContext(Src(c.text), c.pos), c.sign) << c.text;
}

// The key a name is looked up by: ASCII letters upper, wide letters and digits folded, other
// characters kept; an ASCII name and its wide or mixed forms meet at one key.
TEST(LexerTest, NameKeysFoldCaseAndWidth)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"close", "CLOSE"},
        {"Dif_2", "DIF_2"},
        {"MA5", "MA5"},
        {"ＣＬＯＳＥ", "CLOSE"},
        {"ｃlose", "ｃLOSE"}, // full-width small letters are kept
        {"ma１２", "MA12"},
        {"中文ab1", "中文AB1"},
        {"#x.y$", "#X.Y$"},
    };
    for (const auto& [name, key] : cases)
        EXPECT_EQ(NameKey(name), key) << name;
}

TEST(LexerTest, NamesNumbersAndFolding)
{
    const std::string s = Src("ＣＬＯＳＥ中文1_X");
    const int end = ScanNameEnd(s, 0);
    EXPECT_EQ(FromGbk(FoldNameText(s.substr(0, end))), "CLOSE中文1");
    const std::string n = Src("１２．５0+");
    EXPECT_EQ(FromGbk(FoldNumberText(n.substr(0, ScanNumberEnd(n, 0)))), "12.50");
    EXPECT_EQ(FromGbk(NormalizeItem(ToGbk(" ｍacd　"))), "ｍACD"); // full-width small letters are kept
    EXPECT_TRUE(IsPeriodName("week"));
    EXPECT_FALSE(IsPeriodName("HOUR"));
    EXPECT_TRUE(IsNameStart(Src("中"), 0));
    EXPECT_FALSE(IsNameStart(Src("（"), 0));
    const std::string paren = Src("AB（");
    int pos = 3; // the trail byte of the parenthesis
    EXPECT_TRUE(IsNameBreak(paren, pos));
    EXPECT_EQ(pos, 2);
}

TEST(LexerTest, KeywordsStandAlone)
{
    struct Case { const char* text; int orMatch; int andMatch; };
    const Case cases[] = {{"OR B", 2, 0}, {"or", 2, 0}, {"ORDER", 0, 0}, {"|| B", 1, 0}, {"| B", 0, 0},
                          {"AND", 0, 2},  {"&&", 0, 1}, {"&B", 0, 0},    {"或", 2, 0},   {"并且", 0, 2}};
    for (const Case& c : cases) {
        const std::string s = Src(c.text);
        int p = 0;
        EXPECT_EQ(ScanOr(s, p), c.orMatch) << c.text;
        if (!c.orMatch) {
            EXPECT_EQ(p, 0) << c.text;
        }
        p = 0;
        EXPECT_EQ(ScanAnd(s, p), c.andMatch) << c.text;
    }
}

TEST(LexerTest, CommentsAndBlanks)
{
    struct Case { const char* text; bool ok; const char* rest; };
    const Case cases[] = {
        {"  \t\r\nX", true, "X"},    {"/* a */X", true, "X"},  {"{ a }X", true, "X"},
        {"{ a */X", true, "X"},      {"// a\nX", true, "X"},   {"// a\r\nX", true, "X"},
        {"// last line", true, ""},  {"/* open", false, ""},   {"{ open", false, ""},
        {"　X", true, "X"},
    };
    for (const Case& c : cases) {
        ClearErrors();
        const std::string s = Src(c.text);
        int pos = 0;
        EXPECT_EQ(SkipBlanks(s, pos), c.ok) << c.text;
        EXPECT_EQ(GetErrorCount(), c.ok ? 0 : 1) << c.text;
        std::string rest = s.substr(pos);
        while (!rest.empty() && rest.back() == '\0')
            rest.pop_back();
        EXPECT_EQ(FromGbk(rest), c.rest) << c.text;
    }
    ClearErrors();
}

TEST(FormulaTextTest, TrimNumberText)
{
    struct Case { const char* in; const char* out; };
    const Case cases[] = {{"12.500", "12.5"}, {"3.000", "3"}, {"0.50", "0.5"}, {"05", "5"},
                          {"0.0", "0"},       {"10.0", "10"}, {"7", "7"},     {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(TrimNumberText(c.in), c.out) << c.in;
}

TEST(FormulaTextTest, TokensAndSemicolons)
{
    std::vector<std::string> parts{"stale"};
    EXPECT_EQ(TokenizeToArray(",a,,b;c,", ",;", parts), 3);
    EXPECT_EQ(parts, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(JoinTokens("a,b", ",", ";"), "a;b;");
    EXPECT_EQ(JoinTokens("a,b", ",", nullptr), "ab");
    struct Case { const char* in; const char* out; };
    const Case cases[] = {{"A", "A"}, {"AB", "AB;"}, {"AB;", "AB;"}, {"AB；", "AB；"}, {"中", "中;"}};
    for (const Case& c : cases) {
        std::string t = c.in;
        EnsureTrailingSemicolon(t);
        EXPECT_EQ(t, c.out) << c.in;
    }
    EXPECT_EQ(AppendChar("ab", '\0').size(), 3u);
}

TEST(FormulaTextTest, PeriodAndOperatorNames)
{
    std::vector<std::string> combo;
    FillPeriodCombo([&](const std::string& s) { combo.push_back(s); });
    ASSERT_EQ(combo.size(), 9u);
    EXPECT_EQ(combo.front(), "1分钟线");
    EXPECT_EQ(combo.back(), "多日线");
    FillPeriodCombo(nullptr);
    EXPECT_EQ(PeriodIndexFromName("周线"), 7);
    EXPECT_EQ(PeriodIndexFromName("1分钟线"), 1);
    EXPECT_EQ(PeriodIndexFromName("年线"), 6);
    int count = 0;
    const auto& ops = GetConditionOperatorNames(count);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(ops[5], "下破");
}

TEST(FormulaTextTest, StatementStart)
{
    const std::string s = Src("A:=1;\nB:C+;");
    EXPECT_EQ(StatementStart(s, 10), 6);
    EXPECT_EQ(StatementStart(s, 3), 0);
}

} // namespace
} // namespace formula
