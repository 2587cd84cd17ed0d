// The post-login work: the server's configuration text into settings files, server entries and
// rights, installed on the UI thread when the frame finishes the login.
#include "frame/session/LoginDeal.h"

#include "../FrameTestSupport.h"
#include "host/Messages.h"
#include "common/MarketFilter.h"
#include "common/settings/IniFile.h"
#include "common/settings/KtConfigBase.h"
#include "common/comm/DataAnswer.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

namespace logindealtest_local {

using namespace frametest;

LoginAnswer StockAnswer(const std::string& utf8Text, std::uint16_t type = kLoginKindStock)
{
    LoginAnswer a;
    a.type = type;
    a.loginKind = kLoginKindStock;
    a.text = plat::toGbk(utf8Text);
    a.textLength = std::int32_t(a.text.size());
    return a;
}

class LoginDealTest : public FrameTest {
protected:
    void TearDown() override
    {
        ClearRestrictedMarkets();
        GetPostLoginState() = PostLoginState{};
        FrameTest::TearDown();
    }
    std::string Setting(const std::string& name) { return (dir / "Setting" / name).string(); }
    std::string Read(const std::string& path)
    {
        std::string s;
        plat::readFile(path, s);
        return s;
    }
    void WriteSiteRecord()
    {
        CKtConfigBase config;
        CommSiteInfo site;
        ASSERT_TRUE(config.WriteSiteInfo(site, Setting("Communication.ini")));
    }
};

TEST_F(LoginDealTest, AStockLoginsLiveCommentSectionGoesToServerSettingsAlone)
{
    PostLoginConfig out;
    SetInfoProvider("旧资讯商", false);
    LoginAnswer a = StockAnswer("[实时解盘]\r\na=1\r\n");
    EXPECT_EQ(CLoginDeal::ApplyServerConfiguration(&a, out), 1);
    EXPECT_NE(ReadServerSettings(), "旧资讯商");  // the stock login clears the chosen provider
    EXPECT_EQ(plat::profile::readString("实时解盘-258", "a", "", Setting("serversetting.ini")), "1");
    EXPECT_TRUE(plat::profile::sectionNames(Setting("InfoTree.ini")).empty());
    // Sections of other names go to the tree; another server's login to the base tree.
    LoginAnswer b = StockAnswer("[行情资讯]\r\nx=1\r\ny=\r\n");
    CLoginDeal::ApplyServerConfiguration(&b, out);
    EXPECT_EQ(plat::profile::readString("行情资讯", "x", "", Setting("InfoTree.ini")), "1");
    EXPECT_FALSE(plat::profile::hasKey("行情资讯", "y", Setting("InfoTree.ini")));
    LoginAnswer c = StockAnswer("[其他]\r\nz=2\r\n", 0x0107);
    CLoginDeal::ApplyServerConfiguration(&c, out);
    EXPECT_EQ(plat::profile::readString("其他", "z", "", Setting("baseinfotree.ini")), "2");
    EXPECT_EQ(plat::profile::readString("行情资讯", "x", "", Setting("InfoTree.ini")), "1");
}

TEST_F(LoginDealTest, ServerEntriesBecomeProtectedServerRecordsAndTheCurrentServer)
{
    WriteSiteRecord();
    PostLoginConfig out;
    LoginAnswer a = StockAnswer("[行情服务器地址]\r\n行情-X=10.0.0.5:7709,1,u,p\r\n行情-Y=10.0.0.6\r\n未知-Z=1.2.3.4:1\r\n");
    CLoginDeal::ApplyServerConfiguration(&a, out);
    CKtConfigBase config;
    const std::string comm = Setting("Communication.ini");
    CommConnectInfo server;
    ASSERT_TRUE(config.ReadServerInfo("行情-X", server, 1, comm));
    EXPECT_EQ(server.Port(), 7709);
    EXPECT_EQ(server.Address(), "10.0.0.5");
    EXPECT_EQ(server.RawText(CommConnectInfo::kUser, CommConnectInfo::kUserWidth), "u");
    EXPECT_EQ(server.RawText(CommConnectInfo::kPassword, CommConnectInfo::kPasswordWidth), "p");
    // The stored field holds the protected form, never the password itself.
    CommConnectInfo stored;
    ASSERT_GT(IniReadHexBlock("行情-X", "行情-X", stored.data(), stored.size(), comm), 0);
    EXPECT_NE(stored.RawText(CommConnectInfo::kPassword, CommConnectInfo::kPasswordWidth), "p");
    CommSiteInfo site;
    ASSERT_NE(config.ReadSiteInfo(site, comm), 0);
    EXPECT_EQ(CKtConfigBase::GetCurrentServerName(site, 1), "行情-X");
    EXPECT_FALSE(config.ReadServerInfo("行情-Y", server, 20, comm));
    EXPECT_FALSE(plat::profile::hasSection("未知-Z", comm));
}

TEST_F(LoginDealTest, SynchronisingTheServersKeepsOnlyTheSiteRecordBeforeTheNewEntries)
{
    WriteSiteRecord();
    const std::string comm = Setting("Communication.ini");
    ASSERT_TRUE(plat::profile::writeString("行情-Old", "行情-Old", "AAAA", comm));
    PostLoginConfig out;
    LoginAnswer a = StockAnswer("[行情服务器地址]\r\n行情-客户端所有地址和服务器同步=1\r\n期货-F=10.0.0.7:7710\r\n");
    CLoginDeal::ApplyServerConfiguration(&a, out);
    EXPECT_FALSE(plat::profile::hasSection("行情-Old", comm));
    EXPECT_TRUE(plat::profile::hasSection("站点公共信息", comm));
    CommConnectInfo server;
    EXPECT_TRUE(CKtConfigBase().ReadServerInfo("期货-F", server, 2, comm));
}

TEST_F(LoginDealTest, RightsRestrictMarketsAndSetTheClassOnceInstalled)
{
    AddRestrictedMarket(0x1300);
    PostLoginConfig out;
    LoginAnswer a = StockAnswer(
        "[用户权限]\r\n限制查看=market=1100;1200;0|class=3|express=e1; e2|FunList=5;7|Yw=88|JiaoYiParam=t;a,,b|x\r\n");
    CLoginDeal::ApplyServerConfiguration(&a, out);
    EXPECT_EQ(out.restrictedMarkets, (std::vector<std::uint16_t>{0x1100, 0x1200}));
    EXPECT_EQ(out.classValue, 3);
    // Nothing changes before the UI thread installs it.
    EXPECT_TRUE(IsMarketViewRestricted(0x1300));
    InstallPostLoginConfig(out);
    EXPECT_FALSE(IsMarketViewRestricted(0x1300));
    EXPECT_TRUE(IsMarketViewRestricted(0x1100));
    EXPECT_TRUE(IsMarketViewRestricted(0x1200));
    const PostLoginState& state = GetPostLoginState();
    EXPECT_EQ(state.classValue, 3);
    EXPECT_EQ(state.expressList, (std::vector<std::string>{"e1", "e2"}));
    EXPECT_EQ(state.service.functions, (std::set<int>{5, 7}));
    EXPECT_EQ(state.service.chatNumber, 88);
    EXPECT_EQ(state.service.jiaoYiParam, "t");
    EXPECT_EQ(state.service.tradeParams, (std::vector<std::string>{"a", "b"}));
}

TEST_F(LoginDealTest, InformationPathsAuthenticationAndProfileSections)
{
    PostLoginConfig out;
    LoginAnswer a = StockAnswer(
        "[资讯路径-A]\r\nk1=v1\r\n[认证服务器地址]\r\nAddress2=auth.example:8000,1\r\nAddress3=nohost\r\n"
        "[首页超文本]\r\n首页超文本=home.htm\r\n[用户分组]\r\n用户分组=g1\r\n");
    CLoginDeal::ApplyServerConfiguration(&a, out);
    EXPECT_EQ(plat::profile::readString("A", "k1", "", Setting("infopath.ini")), "v1");
    const std::string auth = Setting("userCheckAddr.cfg");
    EXPECT_EQ(plat::profile::readString("TCP/IP", "Address2", "", auth), "auth.example");
    EXPECT_EQ(plat::profile::readString("TCP/IP", "Port2", "", auth), "8000");
    EXPECT_EQ(plat::profile::readString("TCP/IP", "默认项", "", auth), "2");
    EXPECT_FALSE(plat::profile::hasKey("TCP/IP", "Address3", auth));
    EXPECT_EQ(plat::profile::readString("首页超文本", "首页超文本", "", Setting("Brannock.ini")), "home.htm");
    InstallPostLoginConfig(out);
    EXPECT_EQ(GetPostLoginState().homePageText, "home.htm");
    EXPECT_EQ(GetPostLoginState().userGroup, "g1");
}

TEST_F(LoginDealTest, WithoutATemporaryFileTheTreeFilesStayAsTheyWere)
{
    const std::string tree = Setting("InfoTree.ini");
    WriteFile(tree, "[旧]\r\nold=1\r\n");
    const std::string before = Read(tree);
    // A file where the temporary folder should be: no temporary file can be made.
    std::filesystem::remove_all(dir / "TempData");
    WriteFile(dir / "TempData", "not a folder");
    PostLoginConfig out;
    LoginAnswer a = StockAnswer("[新]\r\nnew=1\r\n");
    EXPECT_EQ(CLoginDeal::ApplyServerConfiguration(&a, out), 1);
    EXPECT_EQ(Read(tree), before);
    EXPECT_FALSE(out.applied);
    // Refused and empty answers.
    LoginAnswer refused = a;
    refused.status = -1;
    EXPECT_EQ(CLoginDeal::ApplyServerConfiguration(&refused, out), 0);
    EXPECT_EQ(CLoginDeal::ApplyServerConfiguration(nullptr, out), 0);
}

TEST_F(LoginDealTest, AnAcceptedLoginThroughTheFrameInstallsItsRightsWhenTheWorkerReports)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    const std::string text = plat::toGbk("[用户权限]\r\n限制查看=market=1400|class=9\r\n[实时解盘]\r\nb=2\r\n");
    std::vector<std::uint8_t> answer(24 + text.size() + 1, 0);
    const std::uint16_t type = kLoginKindStock;
    std::memcpy(answer.data(), &type, 2);
    std::memcpy(answer.data() + 8, &type, 2);
    const std::int32_t n = std::int32_t(text.size());
    std::memcpy(answer.data() + 20, &n, 4);
    std::memcpy(answer.data() + 24, text.data(), text.size());
    CommEventRecord r;
    r.size = sizeof r;
    r.event = kCommEventData;
    r.kind = 0x0102;
    r.word4 = kEventSubKindWhole;
    r.total = r.received = int(answer.size());
    r.data = answer.data();
    frame->Session().OnDataEvent(r);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (GetPostLoginState().classValue != 9 && std::chrono::steady_clock::now() < end) plat::App::processEvents(10);
    EXPECT_EQ(GetPostLoginState().classValue, 9);
    EXPECT_TRUE(IsMarketViewRestricted(0x1400));
    EXPECT_EQ(plat::profile::readString("实时解盘-258", "b", "", Setting("serversetting.ini")), "2");
}

} // namespace logindealtest_local
