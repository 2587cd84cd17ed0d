// Start-up of the library's application object: the site record, its old proxy block and
// main login kind, the forwarding flag, and the profile file.
#include "comm/settings/CommunicationDllApp.h"
#include "comm/CommLibraryTestSupport.h"
#include "common/settings/KtConfigBase.h"
#include "platform/base/Profile.h"

#include <gtest/gtest.h>

namespace {

using namespace tesseltest;

// An old site record as an older version wrote it: plain letters, no protection.
void WriteOldSite(const std::string& ini, const CommSiteInfo& site)
{
    ASSERT_TRUE(IniWriteHexBlock(kCommSiteSection, kCommSiteSection, site.data(), site.size(), ini));
}

TEST(CommunicationDllAppTest, FirstRunWithoutFiles)
{
    ProgramFolder folder("first");
    CCommunicationDllApp app;
    ASSERT_TRUE(app.InitInstance());
    CommSiteInfo zero;
    zero.Zero();
    EXPECT_EQ(app.m_siteInfo.bytes, zero.bytes);
    EXPECT_EQ(app.m_forwarding, 0);
    EXPECT_EQ(app.m_commIniPath, folder.Path() + "Setting/Communication.ini");
    EXPECT_EQ(app.m_brannockPath, folder.Path() + "Setting/Brannock.ini");
    EXPECT_EQ(app.GetFileName(), app.m_commIniPath);
    EXPECT_FALSE(app.IsDialupBound());
    std::vector<std::string> servers;
    EXPECT_EQ(app.ListSections(servers, kServerKindAny), 0);
    EXPECT_EQ(GetCommApp(), &app);
    app.ExitInstance();
}

TEST(CommunicationDllAppTest, OldProxyBlockMovesAndKindOneBecomesMain)
{
    ProgramFolder folder("old");
    const std::string ini = folder.Setting() + "Communication.ini";
    CommSiteInfo old;
    old.Zero();  // 1210 = 0: the proxy still lives in the old block
    old.SetRawText(CommSiteInfo::kOldProxy, 64, "proxyuser");
    old.SetRawText(CommSiteInfo::kOldProxyPassword, 64, "proxypw");
    old.SetRawText(CommSiteInfo::kOldProxyAddress, 17, "10.1.2.3");
    old.SetI32(CommSiteInfo::kOldProxyPort, 1080);
    old.SetI32(CommSiteInfo::kOldProxyType, 2);
    WriteOldSite(ini, old);
    plat::profile::writeString(kForwardingSection, kForwardingSection, "1", folder.Setting() + "Brannock.ini");

    CCommunicationDllApp app;
    ASSERT_TRUE(app.InitInstance());
    const CommSiteInfo& site = app.m_siteInfo;
    EXPECT_EQ(site.I32(CommSiteInfo::kMigrated), 1);
    EXPECT_EQ(site.RawText(CommSiteInfo::kProxy + ProxyInfo::kUser, 64), "proxyuser");
    EXPECT_EQ(site.RawText(CommSiteInfo::kProxy + ProxyInfo::kPassword, 64), "proxypw");
    EXPECT_EQ(site.RawText(CommSiteInfo::kProxy + ProxyInfo::kAddress, 128), "10.1.2.3");
    EXPECT_EQ(site.I32(CommSiteInfo::kProxy + ProxyInfo::kPort), 1080);
    EXPECT_EQ(site.I32(CommSiteInfo::kProxy + ProxyInfo::kType), 2);
    EXPECT_EQ(site.U8(CommSiteInfo::kKindSwitches), 1);
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(site.U8(CommSiteInfo::kKindSwitches + i), 0);
    EXPECT_EQ(app.m_forwarding, 1);
    app.ExitInstance();
}

TEST(CommunicationDllAppTest, OldAddressIsCutAtSeventeenBytes)
{
    ProgramFolder folder("cut");
    const std::string ini = folder.Setting() + "Communication.ini";
    CommSiteInfo old;
    old.Zero();
    // 17 bytes without a terminator, then the port's bytes.
    old.SetRawText(CommSiteInfo::kOldProxyAddress, 17, "proxy.example.com");
    old.SetI32(CommSiteInfo::kOldProxyPort, 0x38);  // '8' right behind the address
    WriteOldSite(ini, old);
    CCommunicationDllApp app;
    app.InitInstance();
    EXPECT_EQ(app.m_siteInfo.RawText(CommSiteInfo::kProxy + ProxyInfo::kAddress, 128), "proxy.example.com");
    app.ExitInstance();
}

TEST(CommunicationDllAppTest, CurrentRecordIsKept)
{
    ProgramFolder folder("current");
    const std::string ini = folder.Setting() + "Communication.ini";
    CommSiteInfo site;  // 1210 = 1
    site.SetU8(CommSiteInfo::kKindSwitches + 3, 4);
    site.SetRawText(CommSiteInfo::kOldProxy, 64, "stale");
    site.SetRawText(CommSiteInfo::kProxy + ProxyInfo::kUser, 64, "inuse");
    CKtConfigBase().WriteSiteInfo(site, ini);
    CCommunicationDllApp app;
    app.InitInstance();
    EXPECT_EQ(app.m_siteInfo.RawText(CommSiteInfo::kProxy + ProxyInfo::kUser, 64), "inuse");
    EXPECT_EQ(app.m_siteInfo.U8(CommSiteInfo::kKindSwitches), 0);
    EXPECT_EQ(app.m_siteInfo.U8(CommSiteInfo::kKindSwitches + 3), 4);
    app.ExitInstance();
}

TEST(CommunicationDllAppTest, ProfileFileChangesOnlyForANewName)
{
    ProgramFolder folder("profile");
    CCommunicationDllApp app;
    app.InitInstance();
    const std::string first = app.GetFileName();
    app.SetProfileFile("");
    EXPECT_EQ(app.GetFileName(), first);
    app.SetProfileFile(folder.Path() + "Other.ini");
    EXPECT_EQ(app.GetFileName(), folder.Path() + "Other.ini");
    // The settings reads that name no file go to the profile file.
    plat::profile::writeString("s", "k", "7", folder.Path() + "Other.ini");
    EXPECT_EQ(app.GetInt("s", "k", 0), 7);
    app.ExitInstance();
}

}  // namespace
