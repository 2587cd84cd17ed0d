// What a connection takes from the site record when its block does not say: the stored login
// and the proxy (the system's, the stored one, or none).
#include "comm/core/KtCommunication.h"
#include "comm/settings/CommunicationDllApp.h"
#include "comm/CommLibraryTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace tesseltest;

class ConnectSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::make_unique<ProgramFolder>("connect");
        app = std::make_unique<CCommunicationDllApp>();
        app->InitInstance();
        CommSiteInfo& site = app->m_siteInfo;
        site.SetRawText(CommSiteInfo::kUser, 64, "siteuser");
        site.SetRawText(CommSiteInfo::kPassword, 64, "sitepw");
        site.SetRawText(CommSiteInfo::kProxy + ProxyInfo::kUser, 64, "pu");
        site.SetRawText(CommSiteInfo::kProxy + ProxyInfo::kPassword, 64, "pp");
        site.SetRawText(CommSiteInfo::kProxy + ProxyInfo::kAddress, 128, "stored.lan");
        site.SetI32(CommSiteInfo::kProxy + ProxyInfo::kPort, 1080);
        site.SetI32(CommSiteInfo::kProxy + ProxyInfo::kType, 2);
        for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
            unsetenv(name);
    }
    void TearDown() override
    {
        unsetenv("http_proxy");
        app->ExitInstance();
        app.reset();
        folder.reset();
    }
    const SessionOpenParams& ConnectOnce()
    {
        CKtCommunication* here = CKtCommunication::GetThreadObject();
        CommConnectInfo block = MakeBlock();
        EXPECT_EQ(here->Connect(&block, 0, nullptr, nullptr, 0), 1);
        here->ReleaseSession(CommHandleWord(block));
        return sessions.script.lastOpen;
    }

    std::unique_ptr<ProgramFolder> folder;
    std::unique_ptr<CCommunicationDllApp> app;
    ScriptedSessions sessions;
};

TEST_F(ConnectSettingsTest, StoredLoginWithoutTheOwnLoginFlag)
{
    const SessionOpenParams& p = ConnectOnce();
    EXPECT_EQ(p.user, "siteuser");
    EXPECT_EQ(p.password, "sitepw");
    EXPECT_FALSE(p.proxy.has_value());
}

TEST_F(ConnectSettingsTest, StoredProxyWhenSwitchedOn)
{
    app->m_siteInfo.SetU8(CommSiteInfo::kUseProxy, 1);
    const SessionOpenParams& p = ConnectOnce();
    ASSERT_TRUE(p.proxy.has_value());
    EXPECT_EQ(p.proxy->address, "stored.lan");
    EXPECT_EQ(p.proxy->user, "pu");
    EXPECT_EQ(p.proxy->password, "pp");
    EXPECT_EQ(p.proxy->port, 1080);
    EXPECT_EQ(p.proxy->type, 2);
}

TEST_F(ConnectSettingsTest, SystemSettingsComeFirst)
{
    app->m_siteInfo.SetU8(CommSiteInfo::kUseProxy, 1);
    app->m_siteInfo.SetU8(CommSiteInfo::kUseSystemSettings, 1);
    EXPECT_FALSE(ConnectOnce().proxy.has_value());  // the system has none
    setenv("http_proxy", "http://system.lan:3128", 1);
    const SessionOpenParams& p = ConnectOnce();
    ASSERT_TRUE(p.proxy.has_value());
    EXPECT_EQ(p.proxy->address, "system.lan");
    EXPECT_EQ(p.proxy->port, 3128);
    EXPECT_EQ(p.proxy->type, 1);
}

TEST_F(ConnectSettingsTest, ExtraDataChoosesTheCallersProxy)
{
    CKtCommunication* here = CKtCommunication::GetThreadObject();
    CommConnectInfo block = MakeBlock();
    CommProxyRecord mine{"u", "p", "mine.lan", 8080, 1, ""};
    const char extra[] = "first";
    ASSERT_EQ(here->Connect(&block, 0, &mine, extra, 5), 1);
    const std::uint32_t handle = CommHandleWord(block);
    ASSERT_TRUE(sessions.script.lastOpen.proxy.has_value());
    EXPECT_EQ(sessions.script.lastOpen.proxy->address, "mine.lan");
    EXPECT_EQ(here->FindSession(handle)->Extra(), (std::vector<std::uint8_t>{'f', 'i', 'r', 's', 't'}));
    here->ReleaseSession(handle);
}

}  // namespace
