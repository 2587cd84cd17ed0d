// The common indicators page: the marked left list, moving lines between the lists, the filter
// file, and OK rewriting the formulas' marks and the program's common list.
#include "dialogs/settings/CommonTechSetDlg.h"

#include "dialogs/settings/SettingsTestSupport.h"
#include "dialogs/settings/TechUnionDlg.h"
#include "frame/FrameTestSupport.h"
#include "platform/controls/ControlConstants.h"

#include <gtest/gtest.h>

namespace commontechtest_local {

using settingstest::FormulaTable;

class CommonTechSetDlgTest : public frametest::FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        for (const char* n : {"MACD", "MA", "KDJ", "EMA"}) formulas.Add(n);
        formulas.Add("XG", 2);  // not an indicator: never listed
        UpdateCommonIndicatorList(formulas.EntryOf("MA"), '+');
        UpdateCommonIndicatorList(formulas.EntryOf("KDJ"), '+');
    }
    static std::vector<std::string> Lines(const plat::ListBox& list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.getCount(); ++i) out.push_back(list.getText(i));
        return out;
    }
    static std::vector<std::string> CommonNames()
    {
        std::vector<std::string> names;
        formula::CMapVariabile* map = GetGlobalVariableMap();
        for (int i = 0; i < map->GetOrderCount(); ++i)
            names.push_back(map->GetAt(i)->GetExpression()->GetName());
        return names;
    }
    FormulaTable formulas;
};

} // namespace commontechtest_local
using namespace commontechtest_local;

TEST_F(CommonTechSetDlgTest, CommonFormulasAreMarkedAndAddedOnlyOnce)
{
    CCommonTechSetDlg page;
    ASSERT_TRUE(page.createModeless(nullptr));
    EXPECT_EQ(Lines(page.GetRightList()), (std::vector<std::string>{"MA", "KDJ"}));
    EXPECT_EQ(page.GetRightList().getCurSel(), 0);
    ASSERT_EQ(Lines(page.GetLeftList()), (std::vector<std::string>{"EMA", "KDJ*", "MA*", "MACD"}));
    EXPECT_EQ(page.GetLeftList().getCurSel(), -1);

    page.GetLeftList().setCurSel(2);
    page.UpdateAddButton();
    EXPECT_FALSE(page.childById(CCommonTechSetDlg::kAddId)->isEnabled());
    EXPECT_EQ(page.TransferIndicator(&page.GetLeftList(), ""), 1);  // as a double click does
    EXPECT_EQ(Lines(page.GetRightList()), (std::vector<std::string>{"MA", "KDJ"}));
    EXPECT_EQ(page.GetRightList().getCurSel(), 0);
    EXPECT_EQ(page.GetLeftList().getCurSel(), 3);

    page.UpdateAddButton();
    EXPECT_TRUE(page.childById(CCommonTechSetDlg::kAddId)->isEnabled());
    page.TransferIndicator(&page.GetLeftList(), "");
    EXPECT_EQ(Lines(page.GetLeftList()), (std::vector<std::string>{"EMA", "KDJ*", "MA*", "MACD*"}));
    EXPECT_EQ(Lines(page.GetRightList()), (std::vector<std::string>{"MA", "KDJ", "MACD"}));
    EXPECT_EQ(page.GetLeftList().getCurSel(), 3);  // the last line stays selected
    page.GetLeftList().setCurSel(-1);
    EXPECT_EQ(page.TransferIndicator(&page.GetLeftList(), ""), 0);
    page.destroy();
}

TEST_F(CommonTechSetDlgTest, RemovingALineUnmarksItsOwnFormulaAndSelectsTheNext)
{
    CCommonTechSetDlg page;
    ASSERT_TRUE(page.createModeless(nullptr));
    page.GetRightList().setCurSel(0);
    EXPECT_EQ(page.TransferIndicator(&page.GetRightList(), ""), 1);
    // EMA sorts first and contains MA, yet it is MA's line that loses its mark (mend).
    EXPECT_EQ(Lines(page.GetLeftList()), (std::vector<std::string>{"EMA", "KDJ*", "MA", "MACD"}));
    EXPECT_EQ(page.GetLeftList().getCurSel(), 2);
    EXPECT_EQ(Lines(page.GetRightList()), std::vector<std::string>{"KDJ"});
    EXPECT_EQ(page.GetRightList().getCurSel(), 0);
    page.TransferIndicator(&page.GetRightList(), "");
    EXPECT_EQ(page.GetRightList().getCount(), 0);
    EXPECT_EQ(page.TransferIndicator(&page.GetRightList(), ""), 0);
    page.RemoveAllIndicators();  // nothing to do
    EXPECT_EQ(Lines(page.GetLeftList()), (std::vector<std::string>{"EMA", "KDJ", "MA", "MACD"}));
    page.destroy();
}

TEST_F(CommonTechSetDlgTest, MovingAndRemovingAllKeepTheLinesData)
{
    CCommonTechSetDlg page;
    ASSERT_TRUE(page.createModeless(nullptr));
    plat::ListBox& right = page.GetRightList();
    right.setCurSel(0);
    page.MoveChosen(true);  // the first line stays
    page.MoveChosen(false);
    EXPECT_EQ(Lines(right), (std::vector<std::string>{"KDJ", "MA"}));
    EXPECT_EQ(right.getCurSel(), 1);
    page.UpdateChosenButtons();
    EXPECT_TRUE(page.childById(CCommonTechSetDlg::kUpId)->isEnabled());
    EXPECT_FALSE(page.childById(CCommonTechSetDlg::kDownId)->isEnabled());
    page.MoveChosen(false);
    EXPECT_EQ(Lines(right), (std::vector<std::string>{"KDJ", "MA"}));
    page.RemoveAllIndicators();
    EXPECT_EQ(right.getCount(), 0);
    EXPECT_EQ(Lines(page.GetLeftList()), (std::vector<std::string>{"EMA", "KDJ", "MA", "MACD"}));
    page.destroy();
}

TEST_F(CommonTechSetDlgTest, TheFilterHidesExactTextsOnly)
{
    frametest::WriteFile(dir / "Setting" / "FilterDefTech.cfg", "[常用指标]\nema=1\nMA=1\nKDJ*=1\n");
    CCommonTechSetDlg page;
    ASSERT_TRUE(page.createModeless(nullptr));
    EXPECT_EQ(Lines(page.GetRightList()), std::vector<std::string>{"KDJ"});
    EXPECT_EQ(Lines(page.GetLeftList()), (std::vector<std::string>{"MA*", "MACD"}));
    page.destroy();
}

// The next start: the library adds the common formulas in its own order, and they come back in
// the order chosen on the page; one the order does not name (made common elsewhere) goes last.
TEST_F(CommonTechSetDlgTest, TheChosenOrderComesBackWhenTheLibraryAddsThemAgain)
{
    CCommonTechSetDlg page;
    ASSERT_TRUE(page.createModeless(nullptr));
    page.RemoveAllIndicators();
    for (const char* name : {"MACD", "KDJ", "MA"})
        for (int i = 0; i < page.GetLeftList().getCount(); ++i)
            if (page.GetLeftList().getText(i) == FormulaDisplayText(formulas.EntryOf(name)->GetExpression())) {
                page.GetLeftList().setCurSel(i);
                page.TransferIndicator(&page.GetLeftList(), "");
            }
    page.OnOK();
    page.destroy();
    ASSERT_EQ(CommonNames(), (std::vector<std::string>{"MACD", "KDJ", "MA"}));

    UpdateCommonIndicatorList(nullptr, 'd');
    for (const char* name : {"EMA", "MA", "KDJ", "MACD"}) UpdateCommonIndicatorList(formulas.EntryOf(name), '+');
    EXPECT_EQ(CommonNames(), (std::vector<std::string>{"MACD", "KDJ", "MA", "EMA"}));
    UpdateCommonIndicatorList(formulas.EntryOf("KDJ"), '+');  // present already: stays where it is
    EXPECT_EQ(CommonNames(), (std::vector<std::string>{"MACD", "KDJ", "MA", "EMA"}));
}

#ifdef ORVEX_FAKE_QUILLON
TEST_F(CommonTechSetDlgTest, OkRewritesTheMarksAndTheListAndTellsTheLibrary)
{
    settingstest::FakeBinding binding;
    ASSERT_TRUE(binding.loaded);
    CCommonTechSetDlg page;
    ASSERT_TRUE(page.createModeless(nullptr));
    page.RemoveAllIndicators();
    page.OnOK();
    for (const char* n : {"MA", "KDJ"}) EXPECT_FALSE(formulas.EntryOf(n)->GetExpression()->GetStyle() & 1) << n;
    EXPECT_TRUE(CommonNames().empty());
    std::vector<std::intptr_t> notices;
    for (const auto& m : binding.Messages()) notices.push_back(m.wParam);
    EXPECT_EQ(notices, (std::vector<std::intptr_t>{0x100C, 0x100C}));
    EXPECT_EQ(binding.ExpressKinds(), std::vector<int>{0x2000});

    page.GetLeftList().setCurSel(3);
    page.TransferIndicator(&page.GetLeftList(), "");
    page.GetLeftList().setCurSel(1);
    page.TransferIndicator(&page.GetLeftList(), "");
    page.OnOK();
    EXPECT_EQ(CommonNames(), (std::vector<std::string>{"MACD", "KDJ"}));
    EXPECT_TRUE(formulas.EntryOf("MACD")->GetExpression()->GetStyle() & 1);
    EXPECT_EQ(binding.Messages().size(), 4u);
    page.destroy();
}
#endif
