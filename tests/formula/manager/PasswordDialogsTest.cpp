// The import prompt and the password / name entry: their checks and choice bits.
#include "formula/tree/FormulaTreeFixture.h"

#include "formula/manager/PasswordDialogs.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"

using namespace formula;

namespace formulatest {
namespace {

class PasswordDialogsTest : public FormulaTreeTest {};

TEST_F(PasswordDialogsTest, TheEntryIsCheckedByItsMode)
{
    CExpression formula;
    formula.SetName("F");
    formula.SetPassword("Secret");
    const char* wrong = " 密码输入不对，请重新输入... ";
    const char* mismatch = " 确认密码输入错误，请重新输入... ";
    const char* noName = " 名称不能为空，请重新输入... ";
    struct Case {
        uint8_t mode;
        const char* confirm;
        const CExpression* formula;
        const char* entry;
        const char* refusal;
    } cases[] = {
        {kInputName, "", nullptr, "新组", ""},
        {kInputName, "", nullptr, "", noName},
        {kInputPassword, "Secret", nullptr, "Secret", ""},
        {kInputPassword, "Secret", nullptr, "secret", mismatch}, // letter case counts
        {kInputPassword, "", &formula, "Secret", ""},
        {kInputPassword, "", &formula, "secret", wrong},
        {kInputPassword, "", nullptr, "Secret", wrong}, // without a formula every entry is refused
        {kInputPassword, "", nullptr, "", wrong},
    };
    for (const Case& c : cases) {
        CInputPassPwD dialog(nullptr, "确认密码", "请将密码重新输入一遍:", c.mode);
        dialog.SetConfirmation(c.confirm);
        dialog.SetFormula(c.formula);
        EXPECT_EQ(dialog.Refusal(c.entry), c.refusal) << c.entry;
    }
}

TEST_F(PasswordDialogsTest, ARefusedEntryKeepsTheDialogOpenAndAPassedOneEndsIt)
{
    CExpression formula;
    formula.SetPassword("pw");
    CInputPassPwD dialog(host.get(), "公式密码", "请输入公式密码", kInputPassword);
    dialog.SetFormula(&formula);
    ASSERT_TRUE(dialog.Create(host.get()));
    EXPECT_EQ(dialog.text(), "公式密码");
    EXPECT_EQ(dialog.getDlgItemText(kIdInputPrompt), "请输入公式密码");
    std::string box;
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        box = r.text;
        return plat::IDOK;
    });
    dialog.setDlgItemText(kIdInputEntry, "bad");
    dialog.send(plat::WM_COMMAND, plat::IDOK, 0);
    EXPECT_EQ(box, " 密码输入不对，请重新输入... ");
    EXPECT_TRUE(dialog.Entry().empty());
    dialog.setDlgItemText(kIdInputEntry, "pw");
    dialog.send(plat::WM_COMMAND, plat::IDOK, 0);
    EXPECT_EQ(dialog.Entry(), "pw");
    dialog.destroy();
}

TEST_F(PasswordDialogsTest, TheImportPromptOpensOnRenameAndReplacesOnlyTheChoiceBits)
{
    uint16_t flags = 0x8000 | 4;
    CInportPromptDlg prompt(host.get(), &flags);
    ASSERT_TRUE(prompt.Create(host.get()));
    EXPECT_EQ(prompt.getCheckedRadioButton(kIdImportOverwrite, kIdImportBack), kIdImportRename);
    EXPECT_EQ(prompt.text(), "操作提示：");
    for (const auto& [choice, bit] : {std::pair{0, 1}, {1, 2}, {2, 4}}) {
        EXPECT_TRUE(prompt.StoreChoice(choice));
        EXPECT_EQ(flags, 0x8000 | bit) << choice;
    }
    EXPECT_FALSE(prompt.StoreChoice(3));
    EXPECT_EQ(flags, 0x8000 | 4);
    prompt.checkRadioButton(kIdImportOverwrite, kIdImportBack, kIdImportOverwrite);
    prompt.send(plat::WM_COMMAND, plat::IDOK, 0);
    EXPECT_EQ(flags, 0x8000 | 1);
    prompt.destroy();
}

} // namespace
} // namespace formulatest
