// The colouring editor: keywords with case correction, comments, strings and numbers coloured on
// the right characters after Chinese text; what a change recolours; the completion list's keys.
#include "EditorFixture.h"

#include "formula/keyboard/OnlineList.h"
#include "platform/ui/TestSupport.h"

using namespace formula;

namespace formulatest {
namespace {

class ScriptEditViewTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        dialog = OpenEditor(1);
        ASSERT_NE(dialog, nullptr);
        dialog->show(plat::SW_SHOW);
        view = dialog->Editor();
        ASSERT_NE(view, nullptr);
        view->setFocus();
        plat::test::resetInjectedState();
    }
    // Types characters through the editor's character handler.
    void Type(const std::u32string& text)
    {
        for (char32_t c : text)
            view->send(plat::WM_CHAR, static_cast<plat::WParam>(c), 1);
    }
    plat::Color At(int pos) { return view->colorAt(pos); }

    CDlgFormulaEdit* dialog = nullptr;
    CScriptEditViewFormula* view = nullptr;
};

constexpr plat::Color kBlue = plat::rgb(0, 0, 255);
constexpr plat::Color kGreen = plat::rgb(0, 128, 0);
constexpr plat::Color kMagenta = plat::rgb(255, 0, 255);
constexpr plat::Color kBlack = plat::rgb(0, 0, 0);

TEST_F(ScriptEditViewTest, EachKindOfTokenTakesItsColourAfterChineseText)
{
    view->ClearKeywords();
    view->AddKeywords(" MA ");
    view->setText("中文 MA(C,5) // x\n\"s\" 1.5e3 ma\n{a}");
    EXPECT_EQ(view->text(), "中文 MA(C,5) // x\n\"s\" 1.5e3 MA\n{a}"); // the keyword's own case
    const struct {
        int from, to;
        plat::Color colour;
    } expected[] = {
        {0, 3, kBlack},     // 中文 and the blank
        {3, 5, kBlue},      // MA
        {5, 8, kBlack},     // (C,
        {8, 9, kMagenta},   // 5
        {9, 11, kBlack},    // ) and the blank
        {11, 15, kGreen},   // // x
        {16, 19, kMagenta}, // "s"
        {20, 25, kMagenta}, // 1.5e3
        {26, 28, kBlue},    // MA, rewritten
        {29, 32, kGreen},   // {a}
    };
    for (const auto& e : expected)
        for (int pos = e.from; pos < e.to; ++pos)
            EXPECT_EQ(At(pos), e.colour) << pos;
    EXPECT_TRUE(view->rangeHasFormat(3, 5, kBlue, false));

    // A longer name that begins with the keyword stays as written and plain; so does a name
    // ending in digits.
    view->setText("max ma2 ma");
    EXPECT_EQ(view->text(), "max ma2 MA");
    EXPECT_EQ(At(0), kBlack);
    EXPECT_EQ(At(4), kBlack);
    EXPECT_EQ(At(8), kBlue);
    // An unclosed string ends with its line.
    view->setText("\"open\nMA");
    EXPECT_EQ(At(3), kMagenta);
    EXPECT_EQ(At(6), kBlue);
}

TEST_F(ScriptEditViewTest, TypingRecoloursTheLinesItTouchesAndABlockCommentTheRest)
{
    view->ClearKeywords();
    view->AddKeywords(" MA ");
    view->setText("q\nw\nz");
    EXPECT_EQ(At(4), kBlack);
    view->setSel(0, 0);
    Type(U"{");
    EXPECT_EQ(view->text(), "{q\nw\nz");
    EXPECT_EQ(At(5), kGreen); // the lines below, up to the missing "}"
    view->setSel(2, 2);
    Type(U"}");
    EXPECT_EQ(At(6), kBlack);

    view->ClearKeywords();
    view->AddKeywords(" MA ");
    view->setText("x\ny */ MA");
    view->setSel(0, 0);
    Type(U"/*");
    EXPECT_EQ(view->text(), "/*x\ny */ MA");
    EXPECT_EQ(At(9), kGreen); // past the "*/"
    EXPECT_EQ(At(10), kGreen);

    // A "//" comment ends with its line.
    view->setText("x\nMA");
    view->setSel(0, 0);
    Type(U"//");
    EXPECT_EQ(At(2), kGreen);
    EXPECT_EQ(At(4), kBlue);
    // Typed after Chinese text, a keyword is coloured on its own characters.
    view->setText("中文");
    view->setSel(2, 2);
    Type(U" ma");
    EXPECT_EQ(view->text(), "中文 MA");
    EXPECT_EQ(At(1), kBlack);
    EXPECT_EQ(At(3), kBlue);
    EXPECT_EQ(At(4), kBlue);
}

TEST_F(ScriptEditViewTest, APasteAfterACutRecoloursBothPlaces)
{
    view->AddKeywords(" MA ");
    view->ClearKeywords();
    view->AddKeywords(" MA ");
    view->setText("MA\nq\nq");
    view->setSel(0, 1);
    view->cut();
    EXPECT_EQ(At(0), kBlack); // "A" alone is no keyword
    view->setSel(5, 5);
    view->paste();
    EXPECT_EQ(view->text(), "A\nq\nqM");
    EXPECT_EQ(At(0), kBlack);
    EXPECT_EQ(At(5), kBlack);
    view->setSel(0, 0);
    view->paste(); // after a paste: the lines of this paste
    EXPECT_EQ(view->text(), "MA\nq\nqM");
    EXPECT_EQ(At(0), kBlue);
    EXPECT_EQ(At(1), kBlue);
    EXPECT_EQ(view->PendingKind(), 0);
}

TEST_F(ScriptEditViewTest, TheCompletionListTakesTheArrowsWhileItShows)
{
    view->setText("X:=\nY:=1;");
    view->setSel(3, 3);
    Type(U"M");
    COnlineList* list = view->Completion();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(view->CompletionVisible());
    ASSERT_GT(list->Count(), 1);
    EXPECT_EQ(list->Selected(), 0);
    plat::test::injectKeyStroke(*view, plat::VK_DOWN);
    EXPECT_EQ(list->Selected(), 1);
    plat::test::injectKeyStroke(*view, plat::VK_UP);
    EXPECT_EQ(list->Selected(), 0);
    int start = 0, end = 0;
    view->getSel(&start, &end);
    EXPECT_EQ(end, 4); // the caret stayed
    // Enter picks: the word gives way to the call.
    const std::string name = list->SelectedName();
    plat::test::injectKeyStroke(*view, plat::VK_RETURN, 0, "\r");
    EXPECT_FALSE(view->CompletionVisible());
    EXPECT_EQ(view->text().rfind("X:=" + name, 0), 0u) << view->text();
    EXPECT_EQ(view->text().find('\n'), view->text().find("\nY")); // no line break typed

    // Hidden, the arrows move the caret; Backspace opens nothing.
    view->setSel(1, 1);
    plat::test::injectKeyStroke(*view, plat::VK_DOWN);
    view->getSel(&start, &end);
    EXPECT_GT(end, 3);
    plat::test::injectKeyStroke(*view, plat::VK_BACK, 0, "\b");
    EXPECT_FALSE(view->CompletionVisible());
    EXPECT_FALSE(view->TypedFlag());
}

TEST_F(ScriptEditViewTest, F7CompilesAndF2F3F5DoNothing)
{
    view->setText("MA(CLOSE,5);");
    view->setSel(0, 0);
    for (uint32_t key : {plat::VK_F2, plat::VK_F3, plat::VK_F5})
        plat::test::injectKeyStroke(*view, key);
    EXPECT_EQ(view->text(), "MA(CLOSE,5);");
    EXPECT_TRUE(told.empty());
    AnswerBox();
    plat::test::injectKeyStroke(*view, plat::VK_F7);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "请输入名称！"); // the compile ran and asked for the name
}

} // namespace
} // namespace formulatest

namespace formulatest {
namespace {

TEST_F(ScriptEditViewTest, TheWordUnderTheMouseGivesItsHelpAndItsRange)
{
    view->setText("X:=MA(CLOSE,5);");
    const plat::Point onMa = view->posFromChar(4);
    const plat::Point at{onMa.x + 1, onMa.y + 2};
    int start = -1, end = -1;
    EXPECT_EQ(view->GetTextAtPoint(2, at, &start, &end), "MA");
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 5);
    EXPECT_EQ(view->GetTextAtPoint(0, at, nullptr, nullptr), view->GetHelpText("MA"));
    // Below the last line there is no word.
    EXPECT_EQ(view->GetTextAtPoint(2, plat::Point{at.x, at.y + 200}, &start, &end), "");
    // A mouse move over a function asks the help tip.
    view->send(plat::WM_MOUSEMOVE, 0, plat::makeLParam(at.x, at.y));
    if (!view->GetHelpText("MA").empty()) {
        EXPECT_NE(view->HelpTip(), nullptr);
    }
}

} // namespace
} // namespace formulatest
