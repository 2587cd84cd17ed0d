// The registration dialog against the stand-in services: the mobile number refused before any
// request, the 120-second countdown (also after a failed request) with its prompt and an inert
// send area, the checks of confirm and both registrations.
#include "dialogs/accounts/DlgRegister.h"

#include "AccountWindowsTestSupport.h"
#include "platform/controls/ControlConstants.h"

#include <QImage>

#include <cstdlib>

namespace dlgregistertest_local {

using accountwindowstest::AccountWindowsTest;

class DlgRegisterTest : public AccountWindowsTest {
protected:
    void Open(CDlgRegister& dialog)
    {
        ASSERT_TRUE(dialog.createModeless(nullptr));
        dialog.ShowWindowEx(plat::SW_SHOW);
        ASSERT_EQ(dialog.Items().size(), 8u);
    }
    void Fill(CDlgRegister& dialog, const std::string& mobile, const std::string& code, const std::string& password)
    {
        dialog.setDlgItemText(CDlgRegister::kIdcMobile, mobile);
        dialog.setDlgItemText(CDlgRegister::kIdcCode, code);
        dialog.setDlgItemText(CDlgRegister::kIdcPassword, password);
    }
};

}  // namespace dlgregistertest_local
using namespace dlgregistertest_local;

TEST_F(DlgRegisterTest, ANumberOfTenDigitsIsRefusedBeforeAnyRequest)
{
    CDlgRegister dialog;
    Open(dialog);
    EXPECT_EQ(dialog.getDlgItemText(CDlgRegister::kIdcPrompt), "请输入手机号码");
    EXPECT_FALSE(dialog.item(CDlgRegister::kIdcSpare)->isVisible());
    dialog.setDlgItemText(CDlgRegister::kIdcMobile, "1391234567");
    Click(dialog, ItemCentre(dialog, CDlgRegister::kIdSendCode));
    EXPECT_EQ(dialog.getDlgItemText(CDlgRegister::kIdcNotice), "手机号码格式不正确!");
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(dialog.GetCountdown(), 0);
    EXPECT_FALSE(plat::test::hasSimulatedTimer(dialog.id(), CDlgRegister::kCountdownTimer));
}

TEST_F(DlgRegisterTest, AFailedCodeRequestStillStartsTheCountdownAndTheSendAreaRests)
{
    CDlgRegister dialog;
    Open(dialog);
    server.SetDown(true);
    dialog.setDlgItemText(CDlgRegister::kIdcMobile, "13912345678");
    const plat::Point send = ItemCentre(dialog, CDlgRegister::kIdSendCode);
    Click(dialog, send);
    const std::size_t sent = RequestsTo(accountweb::kSmsPath);
    EXPECT_EQ(dialog.getDlgItemText(CDlgRegister::kIdcNotice), "");
    EXPECT_EQ(dialog.GetCountdown(), 120);
    plat::test::advanceSimulatedTime(1000);
    EXPECT_EQ(dialog.getDlgItemText(CDlgRegister::kIdcPrompt), "请(119)秒后再发送");

    // While it runs the send area neither lights up nor sends.
    server.SetDown(false);
    plat::test::injectMouse(dialog, plat::WM_MOUSEMOVE, send);
    EXPECT_EQ(dialog.HoverIndex(), 0);
    Click(dialog, send);
    EXPECT_EQ(RequestsTo(accountweb::kSmsPath), sent);
    plat::test::advanceSimulatedTime(118 * 1000);
    EXPECT_EQ(dialog.getDlgItemText(CDlgRegister::kIdcPrompt), "请(1)秒后再发送");
    plat::test::advanceSimulatedTime(1000);
    EXPECT_EQ(dialog.getDlgItemText(CDlgRegister::kIdcPrompt), "请输入手机号码");
    EXPECT_FALSE(plat::test::hasSimulatedTimer(dialog.id(), CDlgRegister::kCountdownTimer));

    // Then it lights and sends again; a number already registered gets the service's words.
    plat::test::injectMouse(dialog, plat::WM_MOUSEMOVE, {1, 1});
    plat::test::injectMouse(dialog, plat::WM_MOUSEMOVE, send);
    EXPECT_NE(dialog.HoverIndex(), 0);
    dialog.setDlgItemText(CDlgRegister::kIdcMobile, "13900000000");
    Click(dialog, send);
    EXPECT_EQ(RequestsTo(accountweb::kSmsPath), sent + 1);
    EXPECT_EQ(dialog.getDlgItemText(CDlgRegister::kIdcNotice), "该手机号已注册");
    EXPECT_EQ(dialog.GetCountdown(), 120);
}

TEST_F(DlgRegisterTest, ConfirmChecksTheNumberAndPasswordAndLeavesTheCodeToTheService)
{
    CDlgRegister dialog;
    Open(dialog);
    const plat::Point ok = ItemCentre(dialog, CDlgRegister::kIdConfirm);
    const struct {
        const char* mobile;
        const char* password;
        const char* notice;
    } refusals[] = {
        {"1391234567", "secret1", "您输入的手机号码格式不正确!"},
        {"13912345678", "abcde", "您输入密码格式不正确!"},
        {"13912345678", "", "您输入密码格式不正确!"},
    };
    for (const auto& c : refusals) {
        Fill(dialog, c.mobile, "246810", c.password);
        Click(dialog, ok);
        EXPECT_EQ(dialog.getDlgItemText(CDlgRegister::kIdcNotice), c.notice) << c.mobile << " " << c.password;
    }
    EXPECT_TRUE(server.Requests().empty());

    // An empty code goes to the service, which refuses it with its own words.
    Fill(dialog, "13912345678", "", "secret1");
    Click(dialog, ok);
    const auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, accountweb::kRegisterPath);
    EXPECT_EQ(accountweb::FormValue(seen[0].body, "ActivationCode"), "");
    EXPECT_NE(seen[0].body.find("ActivationCode=&"), std::string::npos) << seen[0].body;
    EXPECT_EQ(dialog.getDlgItemText(CDlgRegister::kIdcNotice), "验证码错误");
    EXPECT_EQ(dialog.m_nModalResult, -1);

    // A web service that says nothing: "错误原因未知!".
    server.SetReply(accountweb::kRegisterPath, "{\"code\":\"1\"}");
    Click(dialog, ok);
    EXPECT_EQ(dialog.getDlgItemText(CDlgRegister::kIdcNotice), "错误原因未知!");
    EXPECT_EQ(dialog.getDlgItemText(CDlgRegister::kIdcMobile), "13912345678");
}

TEST_F(DlgRegisterTest, BothRegistrationsCloseWithTheNumberAndPasswordAndAFailedTradingOneStays)
{
    CDlgRegister first;
    Open(first);
    Fill(first, "13912345678", accountweb::Options{}.code, "secret1");
    server.SetReply(accountweb::kTradingRegisterPath, "1");
    Click(first, ItemCentre(first, CDlgRegister::kIdConfirm));
    EXPECT_EQ(first.getDlgItemText(CDlgRegister::kIdcNotice), "模拟交易账户注册失败");
    EXPECT_EQ(first.m_nModalResult, -1);
    EXPECT_EQ(first.getDlgItemText(CDlgRegister::kIdcPassword), "secret1");
    first.destroy();

    CDlgRegister dialog;
    Open(dialog);
    Fill(dialog, "13912345679", accountweb::Options{}.code, "secret2");
    server.SetReply(accountweb::kTradingRegisterPath, "0");
    plat::test::injectKeyStroke(*dialog.item(CDlgRegister::kIdcPassword), plat::VK_RETURN);
    plat::App::processEvents(0);
    EXPECT_EQ(dialog.getDlgItemText(CDlgRegister::kIdcNotice), "");
    EXPECT_EQ(dialog.m_nModalResult, plat::IDOK);
    EXPECT_EQ(dialog.GetMobile(), "13912345679");
    EXPECT_EQ(dialog.GetPassword(), "secret2");
    std::string stored;
    EXPECT_TRUE(server.WebPassword("13912345679", &stored));
    EXPECT_EQ(stored, "secret2");
    EXPECT_EQ(RequestsTo(accountweb::kTradingRegisterPath), 2u);  // the first dialog's too
}

TEST_F(DlgRegisterTest, TheCancelAreaEndsWithCancel)
{
    CDlgRegister dialog;
    Open(dialog);
    Click(dialog, ItemCentre(dialog, CDlgRegister::kIdCancel));
    EXPECT_EQ(dialog.m_nModalResult, plat::IDCANCEL);
    EXPECT_TRUE(server.Requests().empty());
}

namespace dlgregistertest_local {

// Red and grey text pixels inside a rectangle of the rendered dialog.
struct TextPixels {
    int red = 0, grey = 0;
};
TextPixels CountText(const QImage& shot, const plat::Rect& r)
{
    TextPixels n;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const QRgb c = shot.pixel(x, y);
            if (qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90)
                ++n.red;
            else if (std::abs(qRed(c) - 153) < 30 && std::abs(qGreen(c) - 153) < 30 && std::abs(qBlue(c) - 153) < 30)
                ++n.grey;
        }
    return n;
}

plat::Rect ItemRect(const CDlgRegister& dialog, int id)
{
    for (const ControlItem& item : dialog.Items())
        if (item.id == id)
            return item.rect;
    return {};
}

}  // namespace dlgregistertest_local

TEST_F(DlgRegisterTest, TheNoticeIsRedAndThePromptRedOnlyWhileCounting)
{
    CDlgRegister dialog;
    Open(dialog);
    const plat::Rect notice = ItemRect(dialog, CDlgRegister::kIdcNotice);
    const plat::Rect prompt = ItemRect(dialog, CDlgRegister::kIdcPrompt);
    dialog.setDlgItemText(CDlgRegister::kIdcMobile, "1391234567");
    Click(dialog, ItemCentre(dialog, CDlgRegister::kIdSendCode));
    QImage shot = plat::test::renderWindow(dialog);
    EXPECT_GT(CountText(shot, notice).red, 10);
    EXPECT_EQ(CountText(shot, prompt).red, 0);
    EXPECT_GT(CountText(shot, prompt).grey, 10);

    dialog.setDlgItemText(CDlgRegister::kIdcMobile, "13912345678");
    Click(dialog, ItemCentre(dialog, CDlgRegister::kIdSendCode));
    shot = plat::test::renderWindow(dialog);
    EXPECT_EQ(CountText(shot, notice).red, 0);
    EXPECT_GT(CountText(shot, prompt).red, 10);
    plat::test::advanceSimulatedTime(120 * 1000);
    shot = plat::test::renderWindow(dialog);
    EXPECT_EQ(CountText(shot, prompt).red, 0);
}
