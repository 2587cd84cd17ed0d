// The disabled-period dialog: its mask, its default period and the list of usable periods.
#include "formula/editor/EditorFixture.h"

#include "formula/editor/DlgEstopPeriod.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"

namespace formulatest {
namespace {

using formula::CDlgEstopPeriod;

class EstopPeriod : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        dialog = std::make_unique<CDlgEstopPeriod>(host.get());
        ASSERT_TRUE(dialog->Create(host.get()));
        dialog->ResetPeriods();
        dialog->ShowDialog(plat::SW_SHOW);
    }
    void TearDown() override
    {
        dialog.reset();
        EditorTest::TearDown();
    }
    // A click on a period's box, as the user makes it.
    void Click(const char* period)
    {
        for (const auto& p : formula::DisabledPeriods())
            if (std::string(p.name) == period) {
                dialog->checkDlgButton(p.box, dialog->isDlgButtonChecked(p.box) ? 0 : 1);
                dialog->send(plat::WM_COMMAND, plat::makeWParam(uint32_t(p.box), plat::BN_CLICKED), 0);
            }
    }
    plat::ComboBox& List() { return *dynamic_cast<plat::ComboBox*>(dialog->item(formula::kIdDefaultPeriodList)); }
    std::unique_ptr<CDlgEstopPeriod> dialog;
};

TEST_F(EstopPeriod, TheMaskAndTheDefaultAreTheBitsOfTheTable)
{
    EXPECT_EQ(dialog->GetDisabledMask(), 0);
    EXPECT_EQ(dialog->GetDefaultPeriod(), 0x040) << "日线 at first";
    EXPECT_EQ(List().getCount(), formula::kPeriodCount);
    Click("1分钟线");
    Click("周线");
    EXPECT_EQ(dialog->GetDisabledMask(), 0x082);
    EXPECT_EQ(List().getCount(), formula::kPeriodCount - 2);
    List().selectString(-1, "60分钟线");
    EXPECT_EQ(dialog->GetDefaultPeriod(), 0x020);
    Click("月线");
    EXPECT_EQ(dialog->GetDefaultPeriod(), 0x020) << "the default stays while it is usable";
    EXPECT_EQ(formula::PeriodBit(" 多日线 "), 0x200);
    EXPECT_EQ(formula::PeriodBit("年线"), 0);
    dialog->ResetPeriods();
    EXPECT_EQ(dialog->GetDisabledMask(), 0);
    EXPECT_EQ(dialog->GetDefaultPeriod(), 0x040);
}

TEST_F(EstopPeriod, DisablingTheDefaultLeavesNoneAndOkAsksForOne)
{
    Click("日线");
    EXPECT_EQ(List().findStringExact(-1, "日线"), plat::CB_ERR);
    EXPECT_EQ(dialog->GetDefaultPeriod(), 0);
    AnswerBox();
    dialog->send(plat::WM_COMMAND, plat::IDOK, 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], formula::kAskDefaultPeriod);
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays";
    List().setCurSel(0);
    dialog->send(plat::WM_COMMAND, plat::IDOK, 0);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(told.size(), 1u);
}

TEST_F(EstopPeriod, EveryPeriodDisabledLeavesTheListEmpty)
{
    for (const auto& p : formula::DisabledPeriods())
        Click(p.name);
    EXPECT_EQ(dialog->GetDisabledMask(), 0x3FF);
    EXPECT_EQ(List().getCount(), 0);
    AnswerBox();
    dialog->send(plat::WM_COMMAND, plat::IDOK, 0);
    EXPECT_TRUE(dialog->isVisible());
    dialog->send(plat::WM_COMMAND, plat::IDCANCEL, 0);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->GetDisabledMask(), 0x3FF) << "cancel keeps the boxes";
}

TEST_F(EstopPeriod, TheEditorResetsItOnOpeningAndStoresItsChoiceInTheFormula)
{
    formula::CDlgFormulaEdit* edit = OpenEditor();
    ASSERT_NE(edit, nullptr);
    formula::CScriptEditViewFormula* editor = edit->Editor();
    editor->send(plat::WM_COMMAND, formula::kCmdDisabledPeriods, 0);
    CDlgEstopPeriod* periods = editor->PeriodsDlg();
    ASSERT_NE(periods, nullptr);
    periods->checkDlgButton(1453, 1);
    periods->checkDlgButton(1459, 1);
    SetField(edit, formula::kIdEditName, "PERIODS");
    editor->setText("MA(CLOSE,5);");
    formula::CExpression* stored = nullptr;
    ASSERT_EQ(editor->CompileAndStore(edit, &stored), 1);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetDisabledPeriods(), 0x082);
    EXPECT_EQ(stored->GetDefaultPeriod(), 0x040);
    editor->send(plat::WM_COMMAND, formula::kCmdDisabledPeriods, 0);
    EXPECT_EQ(editor->PeriodsDlg(), periods) << "made once";
    EXPECT_EQ(periods->GetDisabledMask(), 0) << "every opening resets it";
}

} // namespace
} // namespace formulatest
