// The skin folder beside the program: made at selection, with its settings file's name.
#include "info/web/SkinFolder.h"

#include "platform/base/Path.h"

#include <gtest/gtest.h>

namespace {

TEST(SkinFolder, TheDefaultAndASecondSkinGetTheirFolders)
{
    const std::string dir = std::string(::testing::TempDir()) + "orvex-skins-" + std::to_string(::getpid()) + "/";
    plat::makeDirs(dir);
    plat::setProgramDirForTests(dir);
    EXPECT_EQ(GetModuleFolder(), dir);
    EXPECT_EQ(SetCurrentSkin(kDefaultSkinName), dir + "Skins/3.14经典皮肤/");
    EXPECT_TRUE(plat::dirExists(dir + "Skins/3.14经典皮肤"));
    EXPECT_EQ(GetSkinSettingsFile(), dir + "Skins/3.14经典皮肤/3.14经典皮肤.ini");
    EXPECT_EQ(GetSkinName(), kDefaultSkinName);
    SetCurrentSkin("蓝色");
    EXPECT_TRUE(plat::dirExists(dir + "Skins/蓝色"));
    EXPECT_TRUE(plat::dirExists(dir + "Skins/3.14经典皮肤"));
    EXPECT_EQ(GetCurrentSkinFolder(), dir + "Skins/蓝色/");
    // A name that is no file name selects the default skin; nothing is made outside Skins/.
    SetCurrentSkin("../x");
    EXPECT_EQ(GetSkinName(), kDefaultSkinName);
    EXPECT_FALSE(plat::dirExists(dir + "x"));
    EXPECT_EQ(GetSkinFolder(""), dir + "Skins/");
    EXPECT_EQ(MakeFolders(dir + "a/b/c.ini", true), 1);
    EXPECT_TRUE(plat::dirExists(dir + "a/b"));
    EXPECT_EQ(MakeFolders(dir + "p/q", false), 0);
    plat::setProgramDirForTests("");
    plat::removeTree(dir);
}

TEST(SkinFolder, AFolderThatCannotBeMadeLeavesThePathComputed)
{
    plat::setProgramDirForTests("/proc/orvex-no-such/");
    EXPECT_EQ(SetCurrentSkin(kDefaultSkinName), "/proc/orvex-no-such/Skins/3.14经典皮肤/");
    EXPECT_EQ(GetSkinSettingsFile(), "/proc/orvex-no-such/Skins/3.14经典皮肤/3.14经典皮肤.ini");
    EXPECT_FALSE(plat::dirExists("/proc/orvex-no-such"));
    plat::setProgramDirForTests("");
}

} // namespace
