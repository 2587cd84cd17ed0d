// The skinned login page: placement from LoginPos.cfg and the hover skin (rendered offscreen),
// the visitor prefix, account, visitor and verified logins, line profiles and the network check.
#include "comm/settings/ConnectLoginPage.h"
#include "SettingsTestSupport.h"
#include "platform/controls/ComboBox.h"
#include "platform/system/LoopbackHttpServer.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/TestSupport.h"

#include <QColor>
#include <QImage>

#include <filesystem>
#include <fstream>

namespace {

using settingstest::SettingsFixture;

constexpr QRgb kSkinColour = 0xFF2040A0;
constexpr QRgb kHoverColour = 0xFFC02020;

class LoginPageTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        plat::setNetworkAvailableForTests(true);
        pos = folder->Setting() + "LoginPos.cfg";
    }
    void TearDown() override
    {
        plat::setNetworkAvailableForTests(std::nullopt);
        SettingsFixture::TearDown();
    }
    void Skin()
    {
        QImage skin(300, 200, QImage::Format_RGB32);
        skin.fill(kSkinColour);
        ASSERT_TRUE(skin.save(QString::fromStdString(folder->Setting() + "login.bmp"), "BMP"));
        skin.fill(kHoverColour);
        ASSERT_TRUE(skin.save(QString::fromStdString(folder->Setting() + "login_Adv.bmp"), "BMP"));
    }
    void Entry(const std::string& key, const std::string& value)
    {
        plat::profile::writeString("LoginPostionSetting", key, value, pos);
    }
    void Site(const std::string& user, const std::string& password, int mode, int saveAccount = 1)
    {
        CommSiteInfo site;
        site.SetU8(CommSiteInfo::kKindSwitches, 1);
        site.SetRawText(CommSiteInfo::kUser, 64, user);
        site.SetRawText(CommSiteInfo::kPassword, 64, password);
        site.SetU8(CommSiteInfo::kLoginDialogMarker, std::uint8_t(mode));
        site.SetU8(CommSiteInfo::kSaveAccount, std::uint8_t(saveAccount));
        site.SetRawText(0, 128, plat::toGbk("行情-二号"));
        WriteSite(site);
    }
    // Runs the page; `act` sees it while it is open and answers it.
    int Run(const std::function<int(CConnectLoginPage&)>& act)
    {
        Script({[act](plat::Dialog& d) { return act(static_cast<CConnectLoginPage&>(d)); }});
        CConnectLoginPage page(kIddLoginPage, 0);
        return page.DoModal();
    }
    bool Shown(plat::Dialog& d, int id) { return (d.item(id)->style() & plat::WS_VISIBLE) != 0; }
    std::string StoredUser() { return StoredSite().RawText(CommSiteInfo::kUser, 64); }
    std::string StoredPassword() { return StoredSite().RawText(CommSiteInfo::kPassword, 64); }

    std::string pos;
};

TEST_F(LoginPageTest, WithoutPositionEntriesOnlyTheSkinShowsAndEveryKeyIsListed)
{
    Skin();
    Site("me", "pw", 1);
    Start();
    bool anyShown = true;
    std::size_t items = 0;
    Run([&](CConnectLoginPage& p) {
        anyShown = Shown(p, kIdcLoginUser) || Shown(p, kIdcLoginPassword) || Shown(p, kIdcSaveAccount) ||
                   Shown(p, kIdcLoginAddress);
        items = p.Items().size();
        return plat::IDCANCEL;
    });
    EXPECT_FALSE(anyShown);
    EXPECT_EQ(items, 1u);  // the empty entry alone
    for (std::size_t i = 0; i < kLoginPosKeyCount; ++i) {
        EXPECT_TRUE(plat::profile::hasKey("LoginPostionSetting", kLoginPosKeys[i].key, pos)) << kLoginPosKeys[i].key;
        EXPECT_EQ(plat::profile::readString("LoginPostionSetting", kLoginPosKeys[i].key, "x", pos), "");
    }
    EXPECT_EQ(kLoginPosKeyCount, 18u);
}

TEST_F(LoginPageTest, SkinControlsAndHoverRenderOffscreen)
{
    Skin();
    Entry("User", "20,20,120,24");
    Entry("PWD", "20,50,120,24");
    Entry("Address", "20,80,120,24");
    Entry("CLOSE", "260,0,40,30");
    Entry("Connect", "200,150,80,30");
    AddServer("行情-一号", "10.0.0.1", 7001);
    AddServer("行情-二号", "10.0.0.2", 7002);
    Site("me", "pw", 1);
    Start();
    QRgb plain = 0, hovered = 0, outside = 0;
    plat::Rect userRect;
    std::string chosen;
    int hover = -1;
    int width = 0, height = 0;
    Run([&](CConnectLoginPage& p) {
        p.show();
        width = p.clientRect().width();
        height = p.clientRect().height();
        userRect = p.item(kIdcLoginUser)->rectInParent();
        auto* combo = p.itemAs<plat::ComboBox>(kIdcLoginAddress);
        chosen = combo->getLBText(combo->getCurSel());
        QImage before = plat::test::renderWindow(p);
        plain = before.pixel(280, 10);
        plat::test::injectMouse(p, plat::WM_MOUSEMOVE, {280, 10});
        hover = p.HoverIndex();
        QImage after = plat::test::renderWindow(p);
        after.save(QString::fromStdString(std::string(ORVEX_BINARY_DIR) + "/tests/screenshots/comm_login_page.png"));
        hovered = after.pixel(280, 10);
        outside = after.pixel(250, 190);
        return plat::IDCANCEL;
    });
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 200);
    EXPECT_EQ(userRect, (plat::Rect{20, 20, 140, 44}));
    EXPECT_EQ(chosen, "二号");
    EXPECT_GT(hover, 0);
    EXPECT_EQ(plain & 0xFFFFFF, kSkinColour & 0xFFFFFF);
    EXPECT_EQ(hovered & 0xFFFFFF, kHoverColour & 0xFFFFFF);
    EXPECT_EQ(outside & 0xFFFFFF, kSkinColour & 0xFFFFFF);
}

TEST_F(LoginPageTest, VisitorPrefixLeavesTheEditsEmpty)
{
    struct Case {
        const char* user;
        bool filled;
    };
    for (const Case c : {Case{"guest_01", false}, Case{"guest01", true}}) {
        TearDown();
        SetUp();
        Site(c.user, "pw", 1);
        Start();
        std::string user;
        Run([&](CConnectLoginPage& p) {
            user = p.getDlgItemText(kIdcLoginUser);
            return plat::IDCANCEL;
        });
        EXPECT_EQ(user, c.filled ? c.user : "") << c.user;
    }
}

TEST_F(LoginPageTest, AccountLoginStoresTheTypedAccountAndClearsTheDataFolder)
{
    Skin();
    Site("old", "oldpw", 1);
    std::filesystem::create_directories(folder->Path() + "data/sub");
    std::ofstream(folder->Path() + "data/sub/x.dat") << "x";
    Start();
    EXPECT_EQ(Run([&](CConnectLoginPage& p) {
                  p.setDlgItemText(kIdcLoginUser, "新用户");
                  p.setDlgItemText(kIdcLoginPassword, "secret");
                  return plat::IDOK;
              }),
              plat::IDOK);
    EXPECT_EQ(StoredUser(), plat::toGbk("新用户"));
    EXPECT_EQ(StoredPassword(), "secret");
    EXPECT_EQ(StoredSite().U8(CommSiteInfo::kUseSiteLogin), 1);
    EXPECT_FALSE(std::filesystem::exists(folder->Path() + "data"));
}

TEST_F(LoginPageTest, VisitorLoginTakesTheVisitorAccount)
{
    plat::profile::writeString("用户页面", "游客身份", "guest_visitor", brannock);
    Site("me", "pw", 0);
    Start();
    EXPECT_EQ(Run([](CConnectLoginPage&) { return plat::IDOK; }), plat::IDOK);
    EXPECT_EQ(StoredUser(), "guest_visitor");
    EXPECT_EQ(StoredPassword(), "guest_visitor8888");
}

TEST_F(LoginPageTest, NoNetworkKeepsThePageOpen)
{
    plat::setNetworkAvailableForTests(false);
    Site("me", "pw", 1);
    Start();
    EXPECT_EQ(Run([](CConnectLoginPage& p) {
                  p.setDlgItemText(kIdcLoginUser, "changed");
                  return plat::IDOK;
              }),
              plat::IDCANCEL);
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"网络异常：请检查网络连接"}));
    EXPECT_EQ(StoredUser(), "me");
}

TEST_F(LoginPageTest, LineProfileCopiesBothFilesAndKeepsTheAccount)
{
    Site("me", "mypw", 1);
    Start();
    // Profile 2: its own server list and site record, with another account.
    const std::string profiles = folder->Path() + "SelfIpAddr/";
    std::filesystem::create_directories(profiles);
    std::ofstream(profiles + "userCheckAddr2.cfg") << "[登录框]\n是否隐藏主窗口=0\n";
    {
        CommSiteInfo other;
        other.SetU8(CommSiteInfo::kKindSwitches, 1);
        other.SetRawText(CommSiteInfo::kUser, 64, "theirs");
        other.SetU8(CommSiteInfo::kLoginFlag, 1);
        other.SetU8(CommSiteInfo::kUseProxy, 1);
        CKtConfigBase().WriteSiteInfo(other, profiles + "Communication2.ini");
        CommConnectInfo server;
        server.SetRawText(CommConnectInfo::kName, 128, plat::toGbk("行情-线路二"));
        server.SetRawText(CommConnectInfo::kAddress, 128, "10.2.0.1");
        server.SetU16(CommConnectInfo::kPort, 7201);
        CKtConfigBase().WriteServerInfo("行情-线路二", server, profiles + "Communication2.ini");
    }
    const std::vector<std::uint8_t> kept(app->m_siteInfo.data() + 1068, app->m_siteInfo.data() + 1068 + 129);
    EXPECT_EQ(Run([](CConnectLoginPage& p) {
                  p.OnLineProfile(2);
                  return plat::IDCANCEL;
              }),
              plat::IDOK);
    std::ifstream copied(folder->Setting() + "userCheckAddr.cfg");
    std::string first;
    std::getline(copied, first);
    EXPECT_EQ(first, "[登录框]");
    const CommSiteInfo site = StoredSite();
    EXPECT_EQ(std::vector<std::uint8_t>(site.data() + 1068, site.data() + 1068 + 129), kept);
    EXPECT_EQ(site.RawText(CommSiteInfo::kUser, 64), "me");
    EXPECT_EQ(site.U8(CommSiteInfo::kUseProxy), 1);  // the profile's own setting
    CommConnectInfo server;
    EXPECT_TRUE(app->ReadServerInfo("行情-线路二", server, 1));
    EXPECT_EQ(CKtConfigBase::GetCurrentServerName(site, 1), "行情-线路二");
}

TEST_F(LoginPageTest, MissingProfileStillEndsWithOk)
{
    Site("me", "mypw", 1);
    AddServer("行情-一号", "10.0.0.1", 7001);
    Start();
    EXPECT_EQ(Run([](CConnectLoginPage& p) {
                  p.OnLineProfile(3);
                  return plat::IDCANCEL;
              }),
              plat::IDOK);
    EXPECT_TRUE(plat::profile::hasSection("行情-一号", ini));
}

TEST_F(LoginPageTest, VerifiedLoginTakesTheAnswersAccount)
{
    plat_test::LoopbackHttpServer server;
    server.setVerifyAnswer("1|u|p|q");
    Skin();
    plat::profile::writeString("用户页面", "验证接口", server.url("/verify"), brannock);
    Site("me", "pw", 1);
    Start();
    const std::string user = "a&b" + std::string(37, 'x');  // 40 characters
    EXPECT_EQ(Run([&](CConnectLoginPage& p) {
                  p.setDlgItemText(kIdcLoginUser, user);
                  p.setDlgItemText(kIdcLoginPassword, "typed pw");
                  return plat::IDOK;
              }),
              plat::IDOK);
    EXPECT_EQ(StoredUser(), "u");
    EXPECT_EQ(StoredPassword(), "p|q");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/verify?m=a%26b" + std::string(28, 'x') + "&p=typed%20pw");
    // Neither settings file holds the typed password readable.
    for (const std::string& file : {brannock, ini}) {
        std::ifstream in(file);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find("typed"), std::string::npos) << file;
    }
    EXPECT_EQ(plat::profile::readString("用户页面", "验证地址", "", brannock),
              server.url("/verify") + "?m=a%26b" + std::string(28, 'x') + "&p=");
    // The next opening shows the verification account.
    std::string shownUser, shownPassword;
    Run([&](CConnectLoginPage& p) {
        shownUser = p.getDlgItemText(kIdcLoginUser);
        shownPassword = p.getDlgItemText(kIdcLoginPassword);
        return plat::IDCANCEL;
    });
    EXPECT_EQ(shownUser, "a&b" + std::string(28, 'x'));
    EXPECT_EQ(shownPassword, "typed pw");
}

TEST_F(LoginPageTest, RefusedVerificationKeepsThePageOpen)
{
    plat_test::LoopbackHttpServer server;
    server.setVerifyAnswer("0|");
    plat::profile::writeString("用户页面", "验证接口", server.url("/verify"), brannock);
    Site("me", "pw", 1);
    Start();
    EXPECT_EQ(Run([](CConnectLoginPage& p) {
                  p.setDlgItemText(kIdcLoginUser, "x");
                  return plat::IDOK;
              }),
              plat::IDCANCEL);
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"账号验证失败：未注册的账号"}));
    EXPECT_EQ(StoredUser(), "me");
}

}  // namespace
