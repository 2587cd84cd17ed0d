// The list colour scheme: where its file is, how colours read and write, and the defaults.
#include "ListsTestSupport.h"

#include "controls/lists/ColorManager.h"
#include "platform/base/Profile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ColorManagerTest_local {

using namespace liststest;
namespace fs = std::filesystem;

class ColorManagerTest : public ListTest {
protected:
    void WriteJiaoYi(const std::string& scheme)
    {
        fs::create_directories(dir / "Exchange" / "JySetting");
        ASSERT_TRUE(plat::profile::writeString("界面", "当前方案", scheme, path("Exchange/JySetting/JiaoYi.ini")));
    }
    std::string DefaultScheme()
    {
        fs::create_directories(dir / "Exchange" / "FaceDir" / "默认");
        return path("Exchange/FaceDir/默认/默认.ini");
    }
    CColorManager manager;
};

TEST_F(ColorManagerTest, WithoutJiaoYiTheFirstLoadWritesAllKeysIntoTheUnnamedFile)
{
    EXPECT_EQ(manager.GetColorFile(), path("Exchange/FaceDir/.ini"));
    manager.LoadColors();
    const std::vector<std::string> keys = plat::profile::keyNames(kColorSection, path("Exchange/FaceDir/.ini"));
    EXPECT_EQ(keys.size(), 41u);
    EXPECT_EQ(manager.GetParams().size(), 41u);
    // The shadow state is read but never written.
    EXPECT_FALSE(plat::profile::hasKey(kColorSection, "按钮阴影状态", path("Exchange/FaceDir/.ini")));
    EXPECT_EQ(manager.m_nBtnShadowState, 6);
    EXPECT_EQ(manager.m_crListLine, plat::rgb(192, 192, 192));
    EXPECT_EQ(manager.m_crListTextBk, ctltest::kTestWindow);
    EXPECT_EQ(manager.m_crWndBk, ctltest::kTestFace);
    EXPECT_EQ(plat::profile::readString(kColorSection, "窗口-背景颜色", "", path("Exchange/FaceDir/.ini")), "200,190,180");
    EXPECT_EQ(plat::profile::readString(kColorSection, "账号-选中开始颜色", "", path("Exchange/FaceDir/.ini")), "240,199,73");
}

TEST_F(ColorManagerTest, AShortColourCountsMissingPartsAsZeroAndAnEmptyOneTakesTheDefault)
{
    WriteJiaoYi("默认");
    const std::string file = DefaultScheme();
    ASSERT_TRUE(plat::profile::writeString(kColorSection, "列表-线颜色", "128,128", file));
    ASSERT_TRUE(plat::profile::writeString(kColorSection, "列表-交叉背景颜色", "", file));
    ASSERT_TRUE(plat::profile::writeString(kColorSection, "按钮阴影状态", "3", file));
    ASSERT_TRUE(plat::profile::writeString(kColorSection, "别的键", "keep", file));
    manager.LoadColors();
    EXPECT_EQ(manager.GetColorFile(), file);
    EXPECT_EQ(manager.m_crListLine, plat::rgb(128, 128, 0));
    EXPECT_EQ(manager.m_crListCrossBk, plat::rgb(240, 240, 240));
    EXPECT_EQ(manager.m_nBtnShadowState, 3);
    // Written back normalised, in one section with the keys it had besides.
    EXPECT_EQ(plat::profile::readString(kColorSection, "列表-线颜色", "", file), "128,128,0");
    EXPECT_EQ(plat::profile::readString(kColorSection, "列表-交叉背景颜色", "", file), "240,240,240");
    EXPECT_EQ(plat::profile::readString(kColorSection, "按钮阴影状态", "", file), "3");
    EXPECT_EQ(plat::profile::readString(kColorSection, "别的键", "", file), "keep");
    EXPECT_EQ(plat::profile::keyNames(kColorSection, file).size(), 43u);
}

TEST_F(ColorManagerTest, ASchemeNameThatIsNoPlainFileNameLoadsTheDefaultScheme)
{
    const std::string file = DefaultScheme();
    ASSERT_TRUE(plat::profile::writeString(kColorSection, "列表-文本颜色", "1,2,3", file));
    for (const char* name : {"../x", "a/b", ".."}) {
        WriteJiaoYi(name);
        EXPECT_EQ(manager.GetColorFile(), file) << name;
        manager.LoadColors();
        EXPECT_EQ(manager.m_crListText, plat::rgb(1, 2, 3)) << name;
    }
    EXPECT_FALSE(fs::exists(dir / "Exchange" / "x"));
}

TEST_F(ColorManagerTest, AMissingJiaoYiKeepsTheNameReadBefore)
{
    WriteJiaoYi("蓝色");
    EXPECT_EQ(manager.GetColorFile(), path("Exchange/FaceDir/蓝色/蓝色.ini"));
    fs::remove(dir / "Exchange" / "JySetting" / "JiaoYi.ini");
    EXPECT_EQ(manager.GetColorFile(), path("Exchange/FaceDir/蓝色/蓝色.ini"));
    // A scheme folder that does not exist: every default, nothing written, no failure.
    manager.LoadColors();
    EXPECT_EQ(manager.m_crListHintText, plat::rgb(200, 0, 0));
    EXPECT_FALSE(fs::exists(dir / "Exchange" / "FaceDir" / "蓝色"));
}

TEST_F(ColorManagerTest, ResetToDefaultsGivesBackTheSystemColourAndWritesTheFileAgain)
{
    WriteJiaoYi("默认");
    const std::string file = DefaultScheme();
    manager.LoadColors();
    ASSERT_TRUE(plat::profile::writeString(kColorSection, "列表-背景颜色", "9,9,9", file));
    manager.LoadColors();
    EXPECT_EQ(manager.m_crListBk, plat::rgb(9, 9, 9));
    manager.ResetToDefaults();
    EXPECT_EQ(manager.m_crListBk, ctltest::kTestWindow);
    EXPECT_EQ(plat::profile::readString(kColorSection, "列表-背景颜色", "", file), "255,250,245");
    EXPECT_EQ(plat::profile::keyNames(kColorSection, file).size(), 41u);
}

TEST_F(ColorManagerTest, SetSchemeStoresTheNameAndLoadsThatScheme)
{
    WriteJiaoYi("默认");
    fs::create_directories(dir / "Exchange" / "FaceDir" / "红");
    ASSERT_TRUE(plat::profile::writeString(kColorSection, "列表-线颜色", "1,1,1", path("Exchange/FaceDir/红/红.ini")));
    manager.SetScheme("红");
    EXPECT_EQ(plat::profile::readString("界面", "当前方案", "", path("Exchange/JySetting/JiaoYi.ini")), "红");
    EXPECT_EQ(CColorManager::GetSchemeName(), "红");
    EXPECT_EQ(manager.m_crListLine, plat::rgb(1, 1, 1));
    EXPECT_EQ(manager.GetParams().size(), 41u);
}

TEST_F(ColorManagerTest, CopyFromTakesEveryColourAndTheShadowState)
{
    manager.LoadColors();
    CColorManager other;
    other.m_crListSelBk = plat::rgb(1, 2, 3);
    other.m_crTenLevelCode = plat::rgb(4, 5, 6);
    other.m_crWndBk = plat::rgb(7, 8, 9);
    other.m_nBtnShadowState = 2;
    manager.CopyFrom(other);
    EXPECT_EQ(manager.m_crListSelBk, plat::rgb(1, 2, 3));
    EXPECT_EQ(manager.m_crTenLevelCode, plat::rgb(4, 5, 6));
    EXPECT_EQ(manager.m_nBtnShadowState, 2);
    EXPECT_EQ(manager.m_crListLine, other.m_crListLine);
    EXPECT_EQ(manager.m_brBk.color(), plat::rgb(7, 8, 9));
}

TEST(ColorText, ReadsAndWritesTheThreeNumbers)
{
    struct Case {
        const char* text;
        plat::Color expected;
    };
    const Case cases[] = {
        {"", 0},
        {"12", plat::rgb(12, 0, 0)},
        {"1,2,3", plat::rgb(1, 2, 3)},
        {" 4, 5, 6", plat::rgb(4, 5, 6)},
        {"a,b,c", 0},
        {",,7", plat::rgb(0, 0, 7)},
        {"1,2,3,4", plat::rgb(1, 2, 3)},
        {"256,0,0", 0x100},  // no range check: the parts add up as they stand
    };
    for (const Case& c : cases)
        EXPECT_EQ(CColorManager::ParseColor(c.text), c.expected) << c.text;
    EXPECT_EQ(CColorManager::FormatColor(plat::rgb(220, 0, 255)), "220,0,255");
}

} // namespace ColorManagerTest_local
