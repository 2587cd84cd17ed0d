// The report list's in-place combo: Escape after a change, choosing by initial, typing
// characters that share key codes with the arrows, completion, and the drop list's height.
#include "EditorTestSupport.h"

namespace GfxInComboTest_local {

using namespace liststest;

class GfxInComboTest : public EditorTest {};

TEST_F(GfxInComboTest, AChangedEditableComboSendsANullTextOnEscape)
{
    CGfxInCombo* c = list.ComboSubItem(1, 3, true, false);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(plat::Window::focus(), c->GetEditField().id());
    const plat::WindowId id = c->id();
    c->GetEditField().setSel(0, -1);
    Type(c->GetEditField(), 'q');
    EXPECT_EQ(c->GetFieldText(), "q");
    plat::test::injectKeyStroke(c->GetEditField(), plat::VK_ESCAPE, 0, "\x1b");
    EXPECT_TRUE(Gone(id));
    ASSERT_EQ(list.commits.size(), 1u);
    EXPECT_FALSE(list.commits[0].text.has_value());
    EXPECT_EQ(list.getItemText(1, 3), "x");
}

TEST_F(GfxInComboTest, ANonEditableComboChoosesByInitialFromTheCurrentChoice)
{
    CGfxInCombo* c = list.ComboSubItem(0, 2, false, false);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetCurrent(), 1);
    EXPECT_EQ(plat::Window::focus(), c->id());
    Type(*c, 'b');
    EXPECT_EQ(c->GetFieldText(), "banana");
    EXPECT_EQ(c->GetCurrent(), 1);
    Type(*c, 'c');
    EXPECT_EQ(c->GetFieldText(), "banana");
    Type(*c, 'a');
    EXPECT_EQ(c->GetFieldText(), "apple");
    // The arrows move the choice; Return commits it.
    plat::test::injectKey(*c, plat::WM_KEYDOWN, plat::VK_DOWN);
    EXPECT_EQ(c->GetFieldText(), "banana");
    plat::test::injectKey(*c, plat::WM_KEYDOWN, plat::VK_DOWN);
    EXPECT_EQ(c->GetFieldText(), "berry");
    plat::test::injectKeyStroke(*c, plat::VK_RETURN, 0, "\r");
    ASSERT_EQ(list.commits.size(), 1u);
    EXPECT_EQ(list.commits[0].text, std::optional<std::string>("berry"));
    EXPECT_EQ(list.getItemText(0, 2), "berry");
}

TEST_F(GfxInComboTest, APercentSignIsTypedWhileTheLeftKeyNavigates)
{
    choices = {"apple"};
    CGfxInCombo* c = list.ComboSubItem(0, 3, true, false);
    ASSERT_NE(c, nullptr);
    c->GetEditField().setSel(0, -1);
    plat::test::injectKeyStroke(c->GetEditField(), '5', plat::MK_SHIFT, "%");
    EXPECT_EQ(c->GetFieldText(), "%");
    EXPECT_TRUE(list.navigations.empty());
    plat::test::injectKey(c->GetEditField(), plat::WM_KEYDOWN, plat::VK_LEFT);
    EXPECT_EQ(list.navigations, (std::vector<int>{kGfxNavLeft}));
    ASSERT_EQ(list.commits.size(), 1u);
    EXPECT_EQ(list.commits[0].text, std::optional<std::string>("%"));
}

TEST_F(GfxInComboTest, TypingCompletesFromTheChoicesAndBackspaceDoesNotCompleteAgain)
{
    choices = {"Apple", "Banana"};
    CGfxInCombo* c = list.ComboSubItem(0, 3, true, false);
    ASSERT_NE(c, nullptr);
    CGfxInComboEdit& field = c->GetEditField();
    field.setSel(0, -1);
    Type(field, 'b');
    Type(field, 'a');
    EXPECT_EQ(field.text(), "Banana");
    int start = -1, end = -1;
    field.getSel(&start, &end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 6);
    plat::test::injectKeyStroke(field, plat::VK_BACK, 0, "\b");
    EXPECT_EQ(field.text(), "Ba");
}

TEST_F(GfxInComboTest, ThirtyChoicesGiveADropList100PixelsHigh)
{
    choices.clear();
    for (int i = 0; i < 30; ++i)
        choices.push_back("choice " + std::to_string(i));
    CGfxInCombo* c = list.ComboSubItem(0, 2, false, false);
    ASSERT_NE(c, nullptr);
    const plat::Rect client = c->clientRect();
    c->OpenDropList(plat::Point{client.right - 2, client.height() / 2});
    ASSERT_TRUE(c->IsDropped());
    EXPECT_EQ(c->GetDropList().rectInParent().height(), 100);
    EXPECT_EQ(c->GetDropList().rectInParent().top, c->rectInParent().bottom);
    // Choosing an entry puts it into the field.
    CGfxInComboList& drop = c->GetDropList();
    drop.setCurSel(3);
    const std::string chosen = drop.getText(3);
    drop.Choose();
    EXPECT_EQ(c->GetFieldText(), chosen);
    EXPECT_EQ(c->GetCurrent(), c->FindChoiceExact(0, chosen));
}

TEST_F(GfxInComboTest, WithoutChoicesFromTheOwnerNoComboOpens)
{
    owner.answer = nullptr;
    EXPECT_EQ(list.ComboSubItem(0, 2, false, false), nullptr);
}

TEST_F(GfxInComboTest, SearchesCompareWholeCharacters)
{
    choices = {"", "工商银行", "浦发银行", "Abc"};
    CGfxInCombo* c = list.ComboSubItem(0, 2, false, false);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->FindChoicePrefix(0, "浦"), 2);
    EXPECT_EQ(c->FindChoicePrefix(0, "aB"), 3);
    EXPECT_EQ(c->FindChoicePrefix(3, "工"), -1);
    EXPECT_EQ(c->FindChoiceByInitial(U'工'), "工商银行");
    EXPECT_EQ(c->FindChoiceExact(0, ""), -1);
    c->SelectChoice(9);
    EXPECT_EQ(c->GetCurrent(), 1);
}

} // namespace GfxInComboTest_local
