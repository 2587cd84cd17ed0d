// The password reset dialog against the stand-in services: the form's checks in their order,
// a number left to the service, both password changes, the countdown after any code request,
// and the trace with the password and code masked.
#include "dialogs/accounts/DlgForgetPwd.h"

#include "AccountWindowsTestSupport.h"
#include "controls/SkinBitmaps.h"
#include "dialogs/accounts/AccountWindowPictures.h"

#include <filesystem>

namespace dlgforgetpwdtest_local {

using accountwindowstest::AccountWindowsTest;

class DlgForgetPwdTest : public AccountWindowsTest {
protected:
    void Open(CDlgForgetPwd& dialog)
    {
        ASSERT_TRUE(dialog.createModeless(nullptr));
        dialog.ShowWindowEx(plat::SW_SHOW);
        ASSERT_EQ(dialog.Items().size(), 9u);
    }
    void Fill(CDlgForgetPwd& dialog, const std::string& mobile, const std::string& code, const std::string& password,
              const std::string& repeat)
    {
        dialog.setDlgItemText(CDlgForgetPwd::kIdcMobile, mobile);
        dialog.setDlgItemText(CDlgForgetPwd::kIdcCode, code);
        dialog.setDlgItemText(CDlgForgetPwd::kIdcPassword, password);
        dialog.setDlgItemText(CDlgForgetPwd::kIdcRepeat, repeat);
    }
};

}  // namespace dlgforgetpwdtest_local
using namespace dlgforgetpwdtest_local;

TEST_F(DlgForgetPwdTest, TheFormIsCheckedInOrderBeforeAnyRequest)
{
    EXPECT_TRUE(std::filesystem::exists(GetSkinImagePath(kForgetPwdImage, kSkinnedWindowFace)));
    CDlgForgetPwd dialog;
    Open(dialog);
    EXPECT_EQ(dialog.clientRect().width(), kForgetPwdImageWidth);
    EXPECT_EQ(dialog.getDlgItemText(CDlgForgetPwd::kIdcPrompt), "请输入验证码");
    const struct {
        const char *mobile, *code, *password, *repeat, *notice;
    } cases[] = {
        {"", "246810", "secret1", "secret1", "请检测输入的手机号码"},
        {"13900000000", "", "abc", "abd", "验证码输入错误"},
        {"13900000000", "246810", "", "secret1", "输入的密码有误"},
        {"13900000000", "246810", "secret1", "secret2", "输入密码不一致"},
        {"13900000000", "246810", "abcde", "abcde", "输入密码不符合要求"},
    };
    for (const auto& c : cases) {
        Fill(dialog, c.mobile, c.code, c.password, c.repeat);
        Click(dialog, ItemCentre(dialog, CDlgForgetPwd::kIdConfirm));
        EXPECT_EQ(dialog.getDlgItemText(CDlgForgetPwd::kIdcNotice), c.notice) << c.notice;
    }
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(dialog.m_nModalResult, -1);

    // Ten digits are the service's to refuse.
    Fill(dialog, "1390000000", "246810", "secret1", "secret1");
    Click(dialog, ItemCentre(dialog, CDlgForgetPwd::kIdConfirm));
    EXPECT_EQ(RequestsTo(accountweb::kUpdatePwdPath), 1u);
    EXPECT_EQ(dialog.getDlgItemText(CDlgForgetPwd::kIdcNotice), "该手机号未注册");
    EXPECT_EQ(dialog.m_nModalResult, -1);
}

TEST_F(DlgForgetPwdTest, BothPasswordsChangeAndAReplyWithAZeroIsSuccess)
{
    CDlgForgetPwd dialog;
    Open(dialog);
    server.SetReply(accountweb::kTradingResetPath, "1");
    Fill(dialog, "13900000000", accountweb::Options{}.code, "n3wpass", "n3wpass");
    Click(dialog, ItemCentre(dialog, CDlgForgetPwd::kIdConfirm));
    // The web password is changed; the trading reset failed without a word.
    std::string stored;
    ASSERT_TRUE(server.WebPassword("13900000000", &stored));
    EXPECT_EQ(stored, "n3wpass");
    EXPECT_EQ(dialog.getDlgItemText(CDlgForgetPwd::kIdcNotice), "");
    EXPECT_EQ(dialog.m_nModalResult, -1);

    server.SetReply(accountweb::kTradingResetPath, "10");
    Click(dialog, ItemCentre(dialog, CDlgForgetPwd::kIdConfirm));
    EXPECT_EQ(dialog.m_nModalResult, plat::IDOK);

    CDlgForgetPwd wrongCode;
    Open(wrongCode);
    Fill(wrongCode, "13900000000", "000000", "other12", "other12");
    Click(wrongCode, ItemCentre(wrongCode, CDlgForgetPwd::kIdConfirm));
    EXPECT_EQ(wrongCode.getDlgItemText(CDlgForgetPwd::kIdcNotice), "验证码错误");
    EXPECT_EQ(wrongCode.m_nModalResult, -1);
    server.SetDown(true);
    Click(wrongCode, ItemCentre(wrongCode, CDlgForgetPwd::kIdConfirm));
    EXPECT_EQ(wrongCode.getDlgItemText(CDlgForgetPwd::kIdcNotice), "网络请求失败！");
}

TEST_F(DlgForgetPwdTest, SendCodeChecksTheNumberAndCountsDownAfterAnyReply)
{
    CDlgForgetPwd dialog;
    Open(dialog);
    const plat::Point send = ItemCentre(dialog, CDlgForgetPwd::kIdSendCode);
    Click(dialog, send);
    EXPECT_EQ(dialog.getDlgItemText(CDlgForgetPwd::kIdcNotice), "手机号码错误");
    EXPECT_EQ(dialog.GetCountdown(), 0);
    EXPECT_TRUE(server.Requests().empty());

    // A number without an account: the service's words, and the countdown runs all the same.
    dialog.setDlgItemText(CDlgForgetPwd::kIdcMobile, "13912345670");
    Click(dialog, send);
    EXPECT_EQ(RequestsTo(accountweb::kSmsPath), 1u);
    EXPECT_EQ(dialog.getDlgItemText(CDlgForgetPwd::kIdcNotice), "该手机号未注册");
    EXPECT_EQ(dialog.GetCountdown(), 120);
    plat::test::advanceSimulatedTime(2000);
    EXPECT_EQ(dialog.getDlgItemText(CDlgForgetPwd::kIdcPrompt), "请(118)秒后再发送");
    Click(dialog, send);
    EXPECT_EQ(RequestsTo(accountweb::kSmsPath), 1u);
    // The send area still lights while counting.
    plat::test::injectMouse(dialog, plat::WM_MOUSEMOVE, {1, 1});
    plat::test::injectMouse(dialog, plat::WM_MOUSEMOVE, send);
    EXPECT_NE(dialog.HoverIndex(), 0);
    plat::test::advanceSimulatedTime(118 * 1000);
    EXPECT_EQ(dialog.getDlgItemText(CDlgForgetPwd::kIdcPrompt), "请输入验证码");
    EXPECT_FALSE(plat::test::hasSimulatedTimer(dialog.id(), CDlgForgetPwd::kCountdownTimer));
}

TEST_F(DlgForgetPwdTest, TheTraceHoldsItsStepsAndNeitherPasswordNorCode)
{
    plat::profile::writeString(kLoginTraceSection, kLoginTraceKey, "1", Brannock());
    CDlgForgetPwd dialog;
    Open(dialog);
    dialog.setDlgItemText(CDlgForgetPwd::kIdcMobile, "13900000000");
    Click(dialog, ItemCentre(dialog, CDlgForgetPwd::kIdSendCode));
    std::vector<std::string> lines;
    {
        std::istringstream in(ReadFile(TraceFile()));
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line.substr(line.find('\t') + 1));
        }
    }
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "开始发送验证码");
    EXPECT_EQ(lines[1], "计时器 0");
    EXPECT_TRUE(lines[2].rfind("验证码发送完毕 耗时 ", 0) == 0 && lines[2].find(" (ms)") != std::string::npos) << lines[2];

    Fill(dialog, "13900000000", accountweb::Options{}.code, "n3wpass", "n3wpass");
    Click(dialog, ItemCentre(dialog, CDlgForgetPwd::kIdConfirm));
    EXPECT_EQ(dialog.m_nModalResult, plat::IDOK);
    const std::string log = ReadFile(TraceFile());
    EXPECT_EQ(log.find(accountweb::Options{}.code), std::string::npos);
    EXPECT_EQ(log.find("n3wpass"), std::string::npos);
    EXPECT_NE(log.find("账户：13900000000,密码：*******,校验码：******"), std::string::npos);
    EXPECT_NE(log.find("模拟交易修改密码完毕，修改密码完成"), std::string::npos);
}
