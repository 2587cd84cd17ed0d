// The Gann parameter dialogs: the records shown and read back, the number check and its
// warnings, which keep the dialog open.
#include "dialogs/DlgGannParams.h"

#include "tests/controls/ControlsTestApp.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/ModalHook.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace dlggannparamstest_local {

// Runs a dialog modally; each round of the script works the open dialog and answers OK, until
// the dialog ends. Message boxes are answered OK and recorded.
struct Script {
    std::vector<std::string> warnings;
    std::vector<std::string> captions;
    std::vector<std::uint32_t> types;
    int rounds = 0;
    template <class Dialog>
    int Run(Dialog& dialog, const std::function<void(Dialog&, int)>& round)
    {
        plat::setModalHook([&](const plat::ModalRequest& r) {
            if (r.kind == plat::ModalRequest::Kind::MessageBox) {
                warnings.push_back(r.text);
                captions.push_back(r.caption);
                types.push_back(r.type);
                return plat::IDOK;
            }
            round(dialog, rounds++);
            return plat::IDOK;
        });
        const int result = dialog.DoModal();
        plat::setModalHook(nullptr);
        return result;
    }
};

TEST(GannNumberText, OnlyDigitsSignsAndWhereAllowedThePointPass)
{
    struct Case {
        const char* text;
        bool decimals;
        bool ok;
    } cases[] = {{"1e3", true, false}, {"-0.5", true, true}, {" 12.5 ", true, true}, {"", true, true},
                 {"7", false, true},   {"7.5", false, false}, {"1,5", true, false}, {"+3", false, true}};
    for (const Case& c : cases)
        EXPECT_EQ(IsGannNumberText(c.text, c.decimals), c.ok) << '"' << c.text << '"';
}

TEST(DlgGannSquareParam, TwentyFiveCellsShowStarredAndSevenStarredStoresSeven)
{
    ctltest::EnsureApp();
    GannSquareParams record;
    record.startPrice = 12.34;
    record.step = 0.1;
    record.cells = 25;
    record.algorithm = 1;
    record.arrangement = 0;
    record.showNumbers = 1;
    CDlgGannSquareParam dialog(&record, nullptr);
    Script script;
    const int result = script.Run<CDlgGannSquareParam>(dialog, [](CDlgGannSquareParam& d, int round) {
        if (round > 0)
            return;
        EXPECT_EQ(d.m_comboCells.getLBText(d.m_comboCells.getCurSel()), "25 *");
        EXPECT_EQ(d.m_comboStep.text(), "0.100");
        EXPECT_EQ(d.m_editStartPrice.text(), "12.340");
        EXPECT_EQ(d.m_comboAlgorithm.getCurSel(), 1);
        EXPECT_EQ(d.m_comboArrangement.getCurSel(), 0);
        EXPECT_EQ(d.isDlgButtonChecked(CDlgGannSquareParam::kShowNumbersId), plat::BST_CHECKED);
        d.m_comboCells.setCurSel(0);
        d.m_comboArrangement.setCurSel(1);
    });
    EXPECT_EQ(result, plat::IDOK);
    EXPECT_EQ(record.cells, 7);
    EXPECT_EQ(record.arrangement, 1);
    EXPECT_DOUBLE_EQ(record.step, 0.1);
    EXPECT_TRUE(script.warnings.empty());
}

TEST(DlgGannSquareParam, AStepOf1e3IsRefusedAndTheDialogStaysOpenWhileMinusHalfPasses)
{
    ctltest::EnsureApp();
    GannSquareParams record;
    record.cells = 9;
    record.step = 1;
    CDlgGannSquareParam dialog(&record, nullptr);
    Script script;
    const int result = script.Run<CDlgGannSquareParam>(dialog, [](CDlgGannSquareParam& d, int round) {
        if (round == 0)
            d.m_comboStep.setText("1e3");
        if (round == 1) {
            EXPECT_FALSE(d.hasEnded()) << "still open after the warning";
            d.m_comboStep.setText("-0.5");
        }
    });
    EXPECT_EQ(result, plat::IDOK);
    EXPECT_EQ(script.warnings, std::vector<std::string>{"步长输入不合法!"});
    ASSERT_EQ(script.captions.size(), 1u);
    EXPECT_EQ(script.captions[0], "提示");
    EXPECT_EQ(script.types[0] & 0xF0u, plat::MB_ICONWARNING);
    EXPECT_DOUBLE_EQ(record.step, -0.5);
    EXPECT_EQ(record.cells, 9);
}

TEST(DlgGannSquareParam, WithoutARecordOkDoesNothing)
{
    ctltest::EnsureApp();
    CDlgGannSquareParam dialog(nullptr, nullptr);
    Script script;
    EXPECT_EQ(script.Run<CDlgGannSquareParam>(dialog, [](CDlgGannSquareParam&, int) {}), plat::IDCANCEL);
    EXPECT_TRUE(script.warnings.empty());
}

TEST(DlgGannHexagon, TheStartDateShowsInThePickerAndABadFactorIsRefused)
{
    ctltest::EnsureApp();
    GannHexagonParams record;
    record.startPrice = 8.5;
    record.factor = 0.01;
    record.startDate = 20240104;
    CDlgGannHexagon dialog(&record, nullptr);
    Script script;
    const int result = script.Run<CDlgGannHexagon>(dialog, [](CDlgGannHexagon& d, int round) {
        if (round == 0) {
            const plat::DateTime t = d.m_date.getTime();
            EXPECT_EQ(t.year, 2024);
            EXPECT_EQ(t.month, 1);
            EXPECT_EQ(t.day, 4);
            EXPECT_EQ(d.m_editStartPrice.text(), "8.500");
            EXPECT_EQ(d.m_comboFactor.text(), "0.010");
            d.m_comboFactor.setText("1e3");
        } else {
            d.m_comboFactor.setText("10");
            d.m_editStartPrice.setText("9.25");
        }
    });
    EXPECT_EQ(result, plat::IDOK);
    EXPECT_EQ(script.warnings, std::vector<std::string>{"变换系数输入不合法!"});
    EXPECT_DOUBLE_EQ(record.factor, 10.0);
    EXPECT_DOUBLE_EQ(record.startPrice, 9.25);
    EXPECT_EQ(record.startDate, 20240104);
}

}  // namespace dlggannparamstest_local
