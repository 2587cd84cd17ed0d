// The provider settings dialog: the providers of infopath.ini ticked from the profile, the
// current one chosen, and what OK stores.
#include "info/items/KtDlgZiXunSetting.h"

#include "common/TestAppServices.h"
#include "common/InfoPaths.h"
#include "frame/FrameTestSupport.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ListView.h"

#include "tests/info/news/NewsTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace ktdlgzixunsettingtest_local {

class ProviderDialogTest : public frametest::FrameTest {
protected:
    static void SetUpTestSuite()
    {
        newstest::EnsureApp();
        frametest::FrameTest::SetUpTestSuite();
    }
    void SetUp() override
    {
        frametest::FrameTest::SetUp();
        ResetInfoProviderForTests();
    }
    void TearDown() override
    {
        ResetInfoProviderForTests();
        frametest::FrameTest::TearDown();
    }
    std::string Profile()
    {
        std::ifstream in(dir / "Setting" / "Brannock.ini", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    commontest::TestAppServices app;
};

TEST_F(ProviderDialogTest, TicksComeFromTheProfileAndOkWithoutAChoiceKeepsTheProvider)
{
    frametest::WriteFile(dir / "Setting" / "infopath.ini", "[甲]\na=1\n[乙]\nb=2\n");
    frametest::WriteFile(dir / "Setting" / "Brannock.ini", "[资讯商配置]\n乙=0\n");
    SetInfoProvider("乙", false);
    CKtDlgZiXunSetting dialog(&main);
    ASSERT_TRUE(dialog.Create(&main));
    plat::ListView* ticks = dialog.GetCheckList();
    plat::ComboBox* providers = dialog.GetProviderList();
    ASSERT_NE(ticks, nullptr);
    ASSERT_NE(providers, nullptr);
    ASSERT_EQ(ticks->getItemCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(ticks->getCheck(i), ticks->getItemText(i, 0) == "甲") << i;  // a provider without a key is ticked
    ASSERT_GE(providers->getCurSel(), 0);
    EXPECT_EQ(providers->getLBText(providers->getCurSel()), "乙");

    providers->setCurSel(-1);
    const int first = ticks->getItemText(0, 0) == "甲" ? 0 : 1;
    ticks->setCheck(first, false);
    dialog.send(plat::WM_COMMAND, plat::IDOK, 0);
    EXPECT_EQ(ReadServerSettings(), "乙");
    const std::string profile = Profile();
    EXPECT_NE(profile.find("甲=0"), std::string::npos) << profile;
    EXPECT_NE(profile.find("乙=0"), std::string::npos) << profile;
}

TEST_F(ProviderDialogTest, AChoiceBecomesTheProviderAndAMissingFileGivesEmptyLists)
{
    {
        CKtDlgZiXunSetting dialog(&main);
        ASSERT_TRUE(dialog.Create(&main));
        EXPECT_EQ(dialog.GetCheckList()->getItemCount(), 0);
        EXPECT_EQ(dialog.GetProviderList()->getCount(), 0);
        dialog.send(plat::WM_COMMAND, plat::IDOK, 0);
        EXPECT_EQ(Profile().find("资讯商配置"), std::string::npos);
    }
    frametest::WriteFile(dir / "Setting" / "infopath.ini", "[甲]\na=1\n[乙]\nb=2\n");
    SetInfoProvider("甲", false);
    CKtDlgZiXunSetting dialog(&main);
    ASSERT_TRUE(dialog.Create(&main));
    plat::ComboBox* providers = dialog.GetProviderList();
    providers->setCurSel(providers->findStringExact(-1, "乙"));
    dialog.send(plat::WM_COMMAND, plat::IDOK, 0);
    EXPECT_EQ(ReadServerSettings(), "乙");
}

}  // namespace ktdlgzixunsettingtest_local
