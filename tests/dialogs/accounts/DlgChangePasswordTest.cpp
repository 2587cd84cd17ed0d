// The password change dialog: the record's fields decoded by a decoder of the test's own, the
// refusals with their messages, and the record left alone until every check passed.
#include "dialogs/accounts/DlgChangePassword.h"

#include "app/AppTestSupport.h"
#include "platform/base/Text.h"
#include "platform/ui/ModalHook.h"

#include <gtest/gtest.h>

#include <cstring>

namespace dlgchangepasswordtest_local {

// Undoes one pass of the login scramble: letter pairs back to bytes, then each byte XOR-ed
// with the one before it (from the second on), and the random first byte dropped.
std::string UndoOnce(const std::string& letters)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < letters.size(); i += 2)
        bytes.push_back(char((letters[i] - 'A') + 16 * (letters[i + 1] - 'A')));
    for (std::size_t i = 1; i < bytes.size(); ++i)
        bytes[i] = char(bytes[i] ^ bytes[i - 1]);
    return bytes.empty() ? std::string() : bytes.substr(1);
}

std::string Field(const CDlgChangePassword& d, std::size_t at)
{
    const auto* text = reinterpret_cast<const char*>(d.Record().data() + at);
    return std::string(text, strnlen(text, CDlgChangePassword::kFieldSize));
}

class Probe : public CDlgChangePassword {
public:
    void Ok() { OnOK(); }
};

class DlgChangePasswordTest : public apptest::ProgramDirTest {
protected:
    void TearDown() override
    {
        plat::clearModalAnswers();
        apptest::ProgramDirTest::TearDown();
    }
    // Answers the next message box, keeping its text.
    void ExpectBox()
    {
        plat::pushModalAnswer([this](const plat::ModalRequest& r) {
            boxes.push_back(r.text);
            return plat::IDOK;
        });
    }
    std::vector<std::string> boxes;
};

}  // namespace dlgchangepasswordtest_local
using namespace dlgchangepasswordtest_local;

TEST_F(DlgChangePasswordTest, TheRecordCarriesTheNameAndBothPasswordsScrambled)
{
    Probe dialog;
    dialog.SetUserName("u");
    ASSERT_TRUE(dialog.createModeless(nullptr));
    EXPECT_EQ(dialog.getDlgItemText(CDlgChangePassword::kIdcUserName), "u");
    dialog.setDlgItemText(CDlgChangePassword::kIdcNewPassword, "abc");
    dialog.setDlgItemText(CDlgChangePassword::kIdcRepeatPassword, "abc");
    dialog.Ok();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Field(dialog, 0), "u");
    const std::string fresh = Field(dialog, CDlgChangePassword::kNewPasswordAt);
    const std::string old = Field(dialog, CDlgChangePassword::kOldPasswordAt);
    EXPECT_EQ(fresh.size(), 18u);
    EXPECT_EQ(old.size(), 6u);
    EXPECT_EQ(UndoOnce(UndoOnce(fresh)), "abc");
    EXPECT_EQ(UndoOnce(UndoOnce(old)), "");

    // 14 bytes fill the field whole; a Chinese user name goes as GBK.
    Probe full;
    ASSERT_TRUE(full.createModeless(nullptr));
    full.setDlgItemText(CDlgChangePassword::kIdcUserName, "用户");
    full.setDlgItemText(CDlgChangePassword::kIdcOldPassword, std::string(14, 'o'));
    full.setDlgItemText(CDlgChangePassword::kIdcNewPassword, std::string(14, 'n'));
    full.setDlgItemText(CDlgChangePassword::kIdcRepeatPassword, std::string(14, 'n'));
    full.Ok();
    EXPECT_EQ(Field(full, 0), plat::toGbk("用户"));
    EXPECT_EQ(UndoOnce(UndoOnce(Field(full, CDlgChangePassword::kNewPasswordAt))), std::string(14, 'n'));
    EXPECT_EQ(UndoOnce(UndoOnce(Field(full, CDlgChangePassword::kOldPasswordAt))), std::string(14, 'o'));
}

TEST_F(DlgChangePasswordTest, EachRefusalNamesItsFaultAndLeavesThePasswordsAlone)
{
    const struct {
        const char* user;
        std::string old, fresh, repeat;
        const char* message;
    } cases[] = {
        {"", "", "abc", "abc", "用户名不能为空或者长度超过最大长度!"},
        {"u", "", "", "", "密码不能为空或者长度超过最大长度!"},
        {"u", "", std::string(15, 'x'), std::string(15, 'x'), "密码不能为空或者长度超过最大长度!"},
        {"u", std::string(15, 'x'), "abc", "abc", "密码不能为空或者长度超过最大长度!"},
        {"u", "", "abc", "abd", "您输入的新密码不匹配,请重新输入!"},
    };
    for (const auto& c : cases) {
        Probe dialog;
        ASSERT_TRUE(dialog.createModeless(nullptr));
        dialog.setDlgItemText(CDlgChangePassword::kIdcUserName, c.user);
        dialog.setDlgItemText(CDlgChangePassword::kIdcOldPassword, c.old);
        dialog.setDlgItemText(CDlgChangePassword::kIdcNewPassword, c.fresh);
        dialog.setDlgItemText(CDlgChangePassword::kIdcRepeatPassword, c.repeat);
        boxes.clear();
        ExpectBox();
        dialog.Ok();
        ASSERT_EQ(boxes.size(), 1u) << c.message;
        EXPECT_EQ(boxes[0], c.message);
        EXPECT_TRUE(dialog.exists());
        EXPECT_EQ(Field(dialog, CDlgChangePassword::kNewPasswordAt), "") << c.message;
        EXPECT_EQ(Field(dialog, CDlgChangePassword::kOldPasswordAt), "") << c.message;
    }
}
