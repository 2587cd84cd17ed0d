// The page attributes file: reading, saving, deleting and renaming user pages with their page
// files, the unit keys and the page for an instrument.
#include "view/pagefile/KtPageInfoSetting.h"

#include "view/core/PageInfo.h"
#include "view/ViewTestSupport.h"

#include "common/TempProgramDir.h"
#include "common/settings/PublicData.h"
#include "common/instruments/CodeInfo.h"
#include "platform/base/Profile.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace page_info_setting_test {

class PageInfoSettingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { viewtest::EnsureApp(); }
    void SetUp() override
    {
        std::filesystem::create_directories(m_dir / "SelfDir");
        m_file = m_dir / "SelfDir/页面设置.cfg";
        plat::setModalHook([this](const plat::ModalRequest& r) {
            m_messages.push_back(r.text);
            return plat::IDOK;
        });
    }
    void TearDown() override { plat::setModalHook(nullptr); }
    void WriteCfg(const std::string& text) { std::ofstream(m_file) << text; }
    void WritePage(const std::string& name) { std::ofstream(m_dir / ("SelfDir/" + name + ".qte")) << "page"; }
    bool PageFile(const std::string& name) const
    {
        return std::filesystem::exists(m_dir / ("SelfDir/" + name + ".qte"));
    }

    TempProgramDir m_dir;
    std::string m_file;
    std::vector<std::string> m_messages;
    CKtPageInfoSetting m_pages;
};

TEST_F(PageInfoSettingTest, ReadsUserAndSystemPages)
{
    WriteCfg("[甲]\n页面ID=26043\n快键=81\n打开类型=4352,4608\n所属组别=3\n最小宽度=700\n"
             "[乙]\n页面ID=26201\n[丙]\n描述=无号\n");
    WritePage("甲");
    PageInfo info;
    EXPECT_EQ(m_pages.ReadPageInfo("甲", &info), 1);
    EXPECT_EQ(info.m_strHotKey, "81");
    EXPECT_EQ(info.m_arOpenTypes, (std::vector<std::int32_t>{4352, 4608}));
    EXPECT_EQ(info.m_nGroup, 3);
    EXPECT_EQ(info.m_sizeMin, (PageSize{700, 400}));
    EXPECT_EQ(info.m_nStyleMask, 0xFFFF);
    EXPECT_EQ(m_pages.ReadPageInfo("乙", &info), 1);  // no page file needed
    EXPECT_EQ(m_pages.ReadPageInfo("丙", &info), 0);  // "页面ID" 0
    EXPECT_EQ(m_pages.ReadPageInfo("没有", &info), 0);
    EXPECT_EQ(m_pages.ReadPageInfo("甲", nullptr), 0);

    EXPECT_EQ(m_pages.ReadPageInfo("主菜单.qte", &info), -1);
    EXPECT_EQ(info.m_nViewType, 30191);
    EXPECT_EQ(info.m_bShowInMainMenu, 0);

    // A split page whose file went: no page, and nothing deleted.
    std::filesystem::remove(m_dir / "SelfDir/甲.qte");
    EXPECT_EQ(m_pages.ReadPageInfo("甲", &info), 0);
    EXPECT_TRUE(plat::profile::hasSection("甲", m_file));
}

TEST_F(PageInfoSettingTest, NamesThatCantBeFilesOrSectionsAreNoPages)
{
    WriteCfg("[a..b]\n页面ID=26201\n");
    PageInfo info;
    for (const char* name : {"../x", "a:b", "a=b", "[x]", "a\nb", ".."}) {
        EXPECT_FALSE(IsValidPageName(name)) << name;
        EXPECT_EQ(m_pages.ReadPageInfo(name, &info), 0) << name;
        info.m_strName = name;
        EXPECT_EQ(m_pages.SavePageInfo(&info, true), 0) << name;
    }
    EXPECT_TRUE(IsValidPageName("a..b"));
    EXPECT_EQ(m_pages.ReadPageInfo("a..b", &info), 1);
}

TEST_F(PageInfoSettingTest, SaveWritesItsKeysAndHonoursNoOverwrite)
{
    PageInfo info;
    info.m_strName = "甲";
    info.m_strHotKey = "81";
    info.m_nGroup = 7;  // only read, never written
    info.m_bNoOverwrite = 1;
    EXPECT_EQ(m_pages.SavePageInfo(&info, false), 0);
    EXPECT_FALSE(plat::profile::hasSection("甲", m_file));
    EXPECT_EQ(m_pages.SavePageInfo(&info, true), 1);
    EXPECT_EQ(plat::profile::keyNames("甲", m_file),
              (std::vector<std::string>{"快键", "描述", "页面ID", "不可覆盖", "固定分类页签名称",
                                        "不允许改变窗口大小"}));
    EXPECT_EQ(plat::profile::readString("甲", "页面ID", "", m_file), "26043");
    info.m_strName.clear();
    EXPECT_EQ(m_pages.SavePageInfo(&info, true), 0);
    EXPECT_EQ(m_pages.SavePageInfo(nullptr, true), 0);
}

TEST_F(PageInfoSettingTest, DeleteKeepsProtectedGroupsAndPagesWithoutFile)
{
    WriteCfg("[五组]\n页面ID=26043\n所属组别=5\n[用户]\n页面ID=26043\n所属组别=21\n[无文件]\n页面ID=26201\n");
    WritePage("五组");
    WritePage("用户");
    PageInfo info;
    ASSERT_EQ(m_pages.ReadPageInfo("五组", &info), 1);
    EXPECT_EQ(m_pages.DeletePageInfo(&info), 0);
    EXPECT_TRUE(PageFile("五组"));
    EXPECT_TRUE(plat::profile::hasSection("五组", m_file));
    EXPECT_EQ(m_pages.DeletePage("无文件"), 0);
    EXPECT_TRUE(plat::profile::hasSection("无文件", m_file));
    EXPECT_NE(m_pages.DeletePage("用户"), 0);
    EXPECT_FALSE(PageFile("用户"));
    EXPECT_FALSE(plat::profile::hasSection("用户", m_file));
    EXPECT_EQ(m_pages.DeletePage(""), 0);
}

TEST_F(PageInfoSettingTest, RenameMovesFileAndSection)
{
    WriteCfg("[X]\n页面ID=26043\n快键=12\n[Y2]\n页面ID=26201\n");
    WritePage("X");
    EXPECT_EQ(m_pages.RenamePage("X", "a:b"), 0);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], "页面名称不能包含下列任何字符之一:\n\\/:*\"<>|");
    EXPECT_EQ(m_pages.RenamePage("X", "a=b"), 0);  // the same message
    EXPECT_EQ(m_messages.back(), m_messages[0]);
    EXPECT_EQ(m_pages.RenamePage("X", "x"), 0);  // its own name in other letters
    EXPECT_EQ(m_pages.RenamePage("X", ""), 0);
    EXPECT_EQ(m_pages.RenamePage("X", "拆分页面"), 0);
    EXPECT_EQ(m_messages.back(), "页面 [拆分页面] 已经存在,请换个名称。");
    EXPECT_EQ(m_pages.RenamePage("X", "Y2"), 0);
    EXPECT_EQ(m_pages.RenamePage("没有", "Z"), 0);
    EXPECT_TRUE(PageFile("X"));

    EXPECT_EQ(m_pages.RenamePage("X", "Y"), 1);
    EXPECT_FALSE(PageFile("X"));
    EXPECT_TRUE(PageFile("Y"));
    EXPECT_EQ(plat::profile::readString("Y", "快键", "", m_file), "12");
    EXPECT_FALSE(plat::profile::hasSection("X", m_file));

    // A page of another view type: its old name no longer reads as a page either.
    WritePage("Y2");
    EXPECT_EQ(m_pages.RenamePage("Y2", "Y3"), 1);
    PageInfo info;
    EXPECT_EQ(m_pages.ReadPageInfo("Y2", &info), 0);
    EXPECT_EQ(m_pages.ReadPageInfo("Y3", &info), 1);
}

TEST_F(PageInfoSettingTest, NameUseUnitKeysAndPageForStock)
{
    WriteCfg("[甲]\n页面ID=26201\n所属组别=1\n打开类型=4608\n3=5,6,\n"
             "[乙]\n页面ID=26201\n所属组别=1\n打开代码=600000\n打开类型=8192\n"
             "[丙]\n页面ID=26201\n所属组别=2\n");
    PageInfo page;
    page.m_strName = "甲";
    EXPECT_EQ(m_pages.IsPageNameUsed(&page), 1);
    page.m_strName = "报表分析";
    EXPECT_EQ(m_pages.IsPageNameUsed(&page), -1);
    page.m_strName = "丁";
    EXPECT_EQ(m_pages.IsPageNameUsed(&page), 0);
    EXPECT_EQ(m_pages.IsPageNameUsed(nullptr), 0);

    page.m_strName = "甲";
    std::vector<std::string> parts;
    EXPECT_EQ(m_pages.ReadPageKeyList("3", &parts, &page), 3);
    EXPECT_EQ(parts, (std::vector<std::string>{"5", "6", ""}));
    EXPECT_EQ(m_pages.ReadPageKeyList("4", &parts, &page), 0);
    EXPECT_NE(m_pages.WritePageKey("4", "1,", &page), 0);
    EXPECT_EQ(m_pages.ReadPageKeyList("4", &parts, &page), 2);
    EXPECT_EQ(m_pages.ReadPageKeyList("4", &parts, nullptr), 0);  // no current frame

    GetPublicData()->GetPageStyle().nStyleId = 0xFFFF;
    PageInfo reference;
    reference.m_nGroup = 2;
    PageInfo found;
    EXPECT_EQ(m_pages.FindPageForStock(CodeInfo(0x1101, "600000"), &found, &reference), 1);
    EXPECT_EQ(found.m_strName, "乙");  // group 1 searched, by code
    EXPECT_EQ(m_pages.FindPageForStock(CodeInfo(0x1201, "000001"), &found, nullptr), 1);
    EXPECT_EQ(found.m_strName, "甲");
    EXPECT_EQ(m_pages.FindPageForStock(CodeInfo(0x1101, "000001"), &found, nullptr), 0);
}

TEST_F(PageInfoSettingTest, HotKeysNeedTheFormulaLibrary)
{
    PageHotKeyItem item;
    item.m_strKey = "81";
    EXPECT_EQ(SendPageHotKey(&item, 0), 0);  // no binding here
    EXPECT_EQ(SendPageHotKey(nullptr, 0), 0);
    EXPECT_EQ(m_pages.RegisterPageHotKeys(nullptr), 0);  // no file
    WriteCfg("[乙]\n页面ID=26201\n快键=9\n");
    EXPECT_EQ(m_pages.RegisterPageHotKeys(nullptr), 1);
    EXPECT_EQ(IsPageClosed("乙"), 1);
    EXPECT_EQ(GetDefaultPageName(), "");  // no application object
}

} // namespace page_info_setting_test
