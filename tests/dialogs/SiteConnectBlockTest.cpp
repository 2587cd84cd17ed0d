// The site a dialog with connections of its own reaches: the current server of a kind in
// Communication.ini, kind -1 the kind the settings switch on, and nothing changed without one.
#include "dialogs/SiteConnectBlock.h"

#include "common/settings/CommSettingsRecords.h"
#include "common/settings/KtConfigBase.h"
#include "data/comm/CommDataManager.h"
#include "platform/base/Text.h"
#include "platform/system/Protect.h"
#include "tests/common/TempProgramDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(SiteConnectBlock, TheCurrentServerOfTheKindFillsTheBlockAndNoneLeavesItAsItWas)
{
    TempProgramDir dir;
    plat::setProtectKeyDir(dir / "key");
    // The settings file the program reads (its path is kept from the first use).
    const std::string ini = CommIniPath();
    std::filesystem::remove(ini);
    std::filesystem::create_directories(std::filesystem::path(ini).parent_path());
    // No settings file and no server in the block: nothing to reach.
    CommConnectInfo empty;
    EXPECT_FALSE(LoadSiteConnectBlock(empty, 1));
    EXPECT_TRUE(empty.TextEmpty(CommConnectInfo::kAddress));

    CKtConfigBase config;
    CommSiteInfo site;
    site.SetU8(CommSiteInfo::kUseSiteLogin, 1);
    site.SetRawText(CommSiteInfo::kUser, 64, "siteuser");
    ASSERT_TRUE(config.WriteSiteInfo(site, ini));
    ASSERT_TRUE(config.SetCurrentServer("行情一", 9, ini));
    CommConnectInfo server;
    server.SetRawText(CommConnectInfo::kName, 128, plat::toGbk("行情一"));
    server.SetRawText(CommConnectInfo::kAddress, 128, "127.0.0.1");
    server.SetU16(CommConnectInfo::kPort, 7001);
    ASSERT_TRUE(config.WriteServerInfo("行情一", server, ini));

    for (const int kind : {1, -1}) {
        CommConnectInfo loaded;
        ASSERT_TRUE(LoadSiteConnectBlock(loaded, kind)) << kind;
        EXPECT_EQ(loaded.Address(), "127.0.0.1") << kind;
        EXPECT_EQ(loaded.Port(), 7001) << kind;
        EXPECT_EQ(loaded.RawText(CommConnectInfo::kUser, 64), "siteuser") << kind;
    }
    // A kind without a current server leaves the block untouched.
    CommConnectInfo kept;
    kept.SetRawText(CommConnectInfo::kAddress, 128, "10.0.0.9");
    kept.SetU16(CommConnectInfo::kPort, 9);
    EXPECT_FALSE(LoadSiteConnectBlock(kept, 2));
    EXPECT_EQ(kept.Address(), "10.0.0.9");
    EXPECT_EQ(kept.Port(), 9);
    std::filesystem::remove(ini);
    plat::setProtectKeyDir("");
}

}  // namespace
