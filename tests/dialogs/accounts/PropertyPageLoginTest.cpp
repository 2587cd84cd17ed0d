// The login window against the stand-in services: the first start, the remembered account and
// its protected password, the automatic login of the first start only, the account handed to
// the trading client (and emptied for a visitor), refusals that write nothing, and the
// registration and reset dialogs run from it.
#include "dialogs/accounts/PropertyPageLogin.h"

#include "AccountWindowsTestSupport.h"
#include "common/TextScramble.h"
#include "dialogs/accounts/AccountDialogOpeners.h"
#include "dialogs/accounts/DlgForgetPwd.h"
#include "dialogs/accounts/DlgRegister.h"
#include "host/DialogOpeners.h"
#include "platform/controls/ControlConstants.h"
#include "platform/base/DamagedFiles.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/controls/Dialog.h"
#include "platform/system/Protect.h"
#include "platform/web/Browser.h"
#include "controls/LoginPos.h"

#include <filesystem>
#include <sys/stat.h>

namespace propertypagelogintest_local {

using accountwindowstest::AccountWindowsTest;

class PropertyPageLoginTest : public AccountWindowsTest {
protected:
    void SetUp() override
    {
        AccountWindowsTest::SetUp();
        plat::makeFileDirs(TradingConfigPath());
    }
    void Open(CPropertyPageLogin& login)
    {
        ASSERT_TRUE(login.createModeless(nullptr));
        login.ShowWindowEx(plat::SW_SHOW);
        ASSERT_EQ(login.Items().size(), 10u);
    }
    void Type(CPropertyPageLogin& login, const std::string& account, const std::string& password)
    {
        login.setDlgItemText(CPropertyPageLogin::kIdcAccount, account);
        login.setDlgItemText(CPropertyPageLogin::kIdcPassword, password);
    }
    static void ClickControl(CPropertyPageLogin& login, int id)
    {
        Click(*login.item(id), {4, 8});
    }
    std::string UserKey(const char* key, const char* def = "<none>") const
    {
        return plat::profile::readString(kLoginSettingSection, key, def, GetUserSettingIniPath());
    }
    std::string TradingKey(const char* key, const char* def = "<none>") const
    {
        return plat::profile::readString(kTradingLoginSection, key, def, TradingConfigPath());
    }
    static unsigned Mode(const std::string& file)
    {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? unsigned(st.st_mode & 0777) : 0u;
    }
};

}  // namespace propertypagelogintest_local
using namespace propertypagelogintest_local;

TEST_F(PropertyPageLoginTest, AFirstStartShowsEmptyEditsAndEmptiesTheTradingKeys)
{
    plat::profile::writeString(kTradingLoginSection, "Mobile", "13900000000", TradingConfigPath());
    plat::profile::writeString(kTradingLoginSection, "AddrType", "0", TradingConfigPath());
    CPropertyPageLogin login(CPropertyPageLogin::kModeFirstLogin);
    Open(login);
    EXPECT_EQ(login.clientRect().width(), 400);
    EXPECT_EQ(login.getDlgItemText(CPropertyPageLogin::kIdcAccount), "");
    EXPECT_EQ(login.getDlgItemText(CPropertyPageLogin::kIdcPassword), "");
    EXPECT_EQ(login.isDlgButtonChecked(CPropertyPageLogin::kIdcAutoLogin), 0);
    EXPECT_EQ(login.isDlgButtonChecked(CPropertyPageLogin::kIdcSaveAccount), 0);
    EXPECT_EQ(plat::Window::focus(), login.item(CPropertyPageLogin::kIdcAccount)->id());
    for (const char* key : {"PellamAccount", "Mobile", "NickName"})
        EXPECT_EQ(TradingKey(key), "") << key;
    EXPECT_EQ(TradingKey("AddrType"), "0");
    EXPECT_FALSE(plat::test::hasSimulatedTimer(login.id(), CPropertyPageLogin::kAutoLoginTimer));
    EXPECT_FALSE(std::filesystem::exists(GetUserSettingIniPath()));
}

TEST_F(PropertyPageLoginTest, AFirstStartAfterADamagedSettingsFileKeepsTheTradingKeys)
{
    // A damaged Communication.ini loses the connection at start and brings this window up: the
    // trading client's saved account is no part of that file and stays.
    plat::resetDamagedFilesForTests();
    const std::string comm = GetUserDataPath(kFolderSetting) + "Communication.ini";
    ASSERT_TRUE(plat::writeFileAtomic(comm, "[站点公共信息]\r\n站点公共信息=AB\xFF\xFE\r\n"));
    EXPECT_EQ(plat::profile::readString("站点公共信息", "站点公共信息", "", comm), "");
    ASSERT_EQ(plat::damagedFiles().size(), 1u);
    plat::profile::writeString(kTradingLoginSection, "Mobile", "13900000000", TradingConfigPath());
    plat::profile::writeString(kTradingLoginSection, "PellamAccount", "sealed", TradingConfigPath());
    CPropertyPageLogin login(CPropertyPageLogin::kModeFirstLogin);
    Open(login);
    EXPECT_EQ(TradingKey("Mobile"), "13900000000");
    EXPECT_EQ(TradingKey("PellamAccount"), "sealed");
    plat::resetDamagedFilesForTests();
}

TEST_F(PropertyPageLoginTest, AVerifiedLoginRemembersTheAccountProtectedAndTheNextStartLogsInAlone)
{
    {
        CPropertyPageLogin login(CPropertyPageLogin::kModeFirstLogin);
        Open(login);
        Type(login, "13900000000", "demo123");
        ClickControl(login, CPropertyPageLogin::kIdcAutoLogin);  // "启动时自动登录" also turns "保存账号" on
        ASSERT_EQ(login.isDlgButtonChecked(CPropertyPageLogin::kIdcAutoLogin), 1);
        EXPECT_EQ(login.isDlgButtonChecked(CPropertyPageLogin::kIdcSaveAccount), 1);
        Click(login, ItemCentre(login, CPropertyPageLogin::kIdLogin));
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(login.m_nModalResult, plat::IDOK);
    }
    EXPECT_EQ(UserKey("USER"), "13900000000");
    EXPECT_EQ(UserKey("SAVE"), "1");
    EXPECT_EQ(UserKey("AUTO"), "1");
    EXPECT_EQ(plat::unprotectText(UserKey("PASS")).value_or(""), "demo123");
    EXPECT_EQ(TradingKey("Mobile"), "13900000000");
    EXPECT_EQ(TradingKey("NickName"), "13900000000");
    EXPECT_EQ(plat::unprotectText(TradingKey("PellamAccount")).value_or(""), "demo123");
    for (const std::string& file : {TradingConfigPath(), GetUserSettingIniPath()}) {
        EXPECT_EQ(Mode(file), 0600u) << file;
        EXPECT_EQ(ReadFile(file).find("demo123"), std::string::npos) << file;
        EXPECT_EQ(ReadFile(file).find(ScrambleText("demo123")), std::string::npos) << file;
    }

    // The next start fills both edits and logs in two seconds after opening.
    CPropertyPageLogin next(CPropertyPageLogin::kModeFirstLogin);
    Open(next);
    EXPECT_EQ(next.getDlgItemText(CPropertyPageLogin::kIdcAccount), "13900000000");
    EXPECT_EQ(next.getDlgItemText(CPropertyPageLogin::kIdcPassword), "demo123");
    EXPECT_EQ(TradingKey("Mobile"), "");
    const std::size_t logins = RequestsTo(accountweb::kLoginPath);
    plat::test::advanceSimulatedTime(1999);
    EXPECT_EQ(next.m_nModalResult, -1);
    plat::test::advanceSimulatedTime(1);
    EXPECT_EQ(next.m_nModalResult, plat::IDOK);
    EXPECT_EQ(RequestsTo(accountweb::kLoginPath), logins + 1);
    EXPECT_EQ(TradingKey("Mobile"), "13900000000");

    // From the menu: no automatic login, and the keys stay until something is entered.
    CPropertyPageLogin again(CPropertyPageLogin::kModeLoginAgain);
    Open(again);
    EXPECT_FALSE(plat::test::hasSimulatedTimer(again.id(), CPropertyPageLogin::kAutoLoginTimer));
    plat::test::advanceSimulatedTime(5000);
    EXPECT_EQ(again.m_nModalResult, -1);
    EXPECT_EQ(TradingKey("Mobile"), "13900000000");
    // A visitor entry empties them.
    Click(again, ItemCentre(again, CPropertyPageLogin::kIdVisitor));
    EXPECT_EQ(again.m_nModalResult, plat::IDOK);
    for (const char* key : {"PellamAccount", "Mobile", "NickName"})
        EXPECT_EQ(TradingKey(key), "") << key;
}

TEST_F(PropertyPageLoginTest, SaveAccountOffKeepsNoPasswordAndAnOldScrambledOneReadsBack)
{
    plat::makeFileDirs(GetUserSettingIniPath());
    plat::profile::writeString(kLoginSettingSection, "PASS", ScrambleText("demo123"), GetUserSettingIniPath());
    plat::profile::writeString(kLoginSettingSection, "SAVE", "1", GetUserSettingIniPath());
    plat::profile::writeString(kLoginSettingSection, "USER", "13900000000", GetUserSettingIniPath());
    plat::profile::writeString(kLoginSettingSection, "AUTO", "1", GetUserSettingIniPath());
    CPropertyPageLogin login(CPropertyPageLogin::kModeLoginAgain);
    Open(login);
    EXPECT_EQ(login.getDlgItemText(CPropertyPageLogin::kIdcPassword), "demo123");
    EXPECT_EQ(login.isDlgButtonChecked(CPropertyPageLogin::kIdcAutoLogin), 1);
    // "保存账号" off turns the automatic login off as well.
    ClickControl(login, CPropertyPageLogin::kIdcSaveAccount);
    EXPECT_EQ(login.isDlgButtonChecked(CPropertyPageLogin::kIdcSaveAccount), 0);
    EXPECT_EQ(login.isDlgButtonChecked(CPropertyPageLogin::kIdcAutoLogin), 0);
    Click(login, ItemCentre(login, CPropertyPageLogin::kIdLogin));
    EXPECT_EQ(login.m_nModalResult, plat::IDOK);
    EXPECT_EQ(UserKey("SAVE"), "0");
    EXPECT_EQ(UserKey("AUTO"), "0");
    EXPECT_EQ(UserKey("PASS"), "<none>");
    EXPECT_EQ(ReadFile(GetUserSettingIniPath()).find(ScrambleText("demo123")), std::string::npos);
}

TEST_F(PropertyPageLoginTest, OfflineAndAWrongPasswordAreRefusedAndWriteNothing)
{
    CPropertyPageLogin login(CPropertyPageLogin::kModeLoginAgain);
    Open(login);
    Type(login, "13900000000", "wrong12");
    plat::setNetworkAvailableForTests(false);
    Click(login, ItemCentre(login, CPropertyPageLogin::kIdLogin));
    plat::setNetworkAvailableForTests(true);
    Click(login, ItemCentre(login, CPropertyPageLogin::kIdLogin));
    Type(login, "", "demo123");
    plat::test::injectKeyStroke(*login.item(CPropertyPageLogin::kIdcPassword), plat::VK_RETURN);
    plat::App::processEvents(0);
    EXPECT_EQ(boxes, (std::vector<std::string>{"网络异常：请检查网络连接", "账号验证失败：账号密码错误",
                                               "账号验证失败：账号密码错误"}));
    EXPECT_EQ(login.m_nModalResult, -1);
    EXPECT_EQ(login.GetWebLoginFlag(), 1);
    EXPECT_EQ(RequestsTo(accountweb::kLoginPath), 1u);
    EXPECT_FALSE(std::filesystem::exists(GetUserSettingIniPath()));
    EXPECT_FALSE(std::filesystem::exists(TradingConfigPath()));

    // The close area of the menu's window cancels; the first start's enters as a visitor.
    Click(login, ItemCentre(login, CPropertyPageLogin::kIdClose));
    EXPECT_EQ(login.m_nModalResult, plat::IDCANCEL);
    CPropertyPageLogin first(CPropertyPageLogin::kModeFirstLogin);
    Open(first);
    Click(first, ItemCentre(first, CPropertyPageLogin::kIdClose));
    EXPECT_EQ(first.m_nModalResult, plat::IDOK);
    EXPECT_EQ(first.GetWebLoginFlag(), 0);
}

TEST_F(PropertyPageLoginTest, ARegistrationLogsInAtOnceAndAResetEmptiesThePassword)
{
    answers[CDlgRegister::kDialogId] = [](plat::WindowId window) {
        auto* reg = dynamic_cast<plat::Dialog*>(plat::Window::fromId(window));
        reg->setDlgItemText(CDlgRegister::kIdcMobile, "13912345678");
        reg->setDlgItemText(CDlgRegister::kIdcCode, accountweb::Options{}.code);
        reg->setDlgItemText(CDlgRegister::kIdcPassword, "fresh12");
        return plat::IDOK;
    };
    CPropertyPageLogin login(CPropertyPageLogin::kModeLoginAgain);
    Open(login);
    Click(login, ItemCentre(login, CPropertyPageLogin::kIdRegister));
    EXPECT_EQ(dialogsRun[CDlgRegister::kDialogId], 1);
    EXPECT_EQ(login.m_nModalResult, plat::IDOK);
    EXPECT_EQ(UserKey("USER"), "13912345678");
    EXPECT_EQ(UserKey("SAVE"), "1");
    EXPECT_EQ(TradingKey("Mobile"), "13912345678");
    std::string stored;
    EXPECT_TRUE(server.TradingPassword("13912345678", &stored));

    answers[CDlgForgetPwd::kDialogId] = [](plat::WindowId window) {
        auto* reset = dynamic_cast<plat::Dialog*>(plat::Window::fromId(window));
        reset->setDlgItemText(CDlgForgetPwd::kIdcMobile, "13912345678");
        reset->setDlgItemText(CDlgForgetPwd::kIdcCode, accountweb::Options{}.code);
        reset->setDlgItemText(CDlgForgetPwd::kIdcPassword, "fresh34");
        reset->setDlgItemText(CDlgForgetPwd::kIdcRepeat, "fresh34");
        return plat::IDOK;
    };
    CPropertyPageLogin again(CPropertyPageLogin::kModeLoginAgain);
    Open(again);
    EXPECT_EQ(again.getDlgItemText(CPropertyPageLogin::kIdcPassword), "fresh12");
    Click(again, ItemCentre(again, CPropertyPageLogin::kIdResetPwd));
    EXPECT_EQ(dialogsRun[CDlgForgetPwd::kDialogId], 1);
    EXPECT_EQ(again.getDlgItemText(CPropertyPageLogin::kIdcPassword), "");
    EXPECT_EQ(again.m_nModalResult, -1);
    EXPECT_TRUE(server.WebPassword("13912345678", &stored));
    EXPECT_EQ(stored, "fresh34");
}

TEST_F(PropertyPageLoginTest, TheMenuOpenerRunsTheLoginAgainWindow)
{
    RegisterAccountDialogOpeners();
    int mode = -1;
    answers[CPropertyPageLogin::kDialogId] = [&mode](plat::WindowId window) {
        mode = dynamic_cast<CPropertyPageLogin*>(plat::Window::fromId(window))->GetMode();
        return plat::IDCANCEL;
    };
    EXPECT_EQ(OpenDialog("CPropertyPageLogin", nullptr, true), plat::IDCANCEL);
    EXPECT_EQ(mode, CPropertyPageLogin::kModeLoginAgain);
}

TEST_F(PropertyPageLoginTest, OnlyAWebAddressOfPosHtmlIsLoaded)
{
    const struct {
        const char* value;
        bool page;
    } cases[] = {
        {"0,0,400,96,1,file:///etc/passwd", false},
        {"0,0,400,96,1,Setting/adv.html", false},
        {"0,0,400,96,1,", false},
        {"0,0,400,96,1,http://127.0.0.1:9/", true},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(plat::profile::writeString("UserLoginPostionSetting", "Pos_HTML", std::string_view(c.value),
                                               GetLoginPosPath()));
        CPropertyPageLogin login(CPropertyPageLogin::kModeLoginAgain);
        Open(login);
        // The place's static never shows; a page comes only for a web address (and a browser engine).
        EXPECT_FALSE(login.item(CPropertyPageLogin::kIdcHtml)->isVisible()) << c.value;
        EXPECT_EQ(login.HtmlPage() != nullptr, c.page && plat::Browser::engineReady()) << c.value;
    }
}
