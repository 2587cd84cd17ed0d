// The tree definition files: folders from section paths, leaves from "target;kind" values,
// the skipped sections and keys, the user's folder kept on reload, and the rights data.
#include "app/bars/InfoTreeFile.h"

#include "app/AppTestSupport.h"
#include "frame/InfoItems.h"
#include "info/NewsTreeCtrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace InfoTreeFileTest_local {

using apptest::ProgramDirTest;

class InfoTreeFileTest : public ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        ClearInfoRights();
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = {0, 0, 300, 400};
        ASSERT_TRUE(host.create(p));
        ASSERT_TRUE(tree.Create(0x50000823, plat::Rect{0, 0, 300, 400}, host, 1001));
    }
    void TearDown() override
    {
        ClearInfoRights();
        ProgramDirTest::TearDown();
    }
    void Write(const std::string& name, const std::string& text)
    {
        apptest::WriteFile(dir / "Setting" / name, text);
    }
    // The item at a path of texts from the top, 0 when any part is missing.
    plat::TreeItem At(const std::vector<std::string>& path)
    {
        plat::TreeItem item = 0;
        for (const std::string& part : path) {
            item = tree.FindChildItem(part, item);
            if (!item) return 0;
        }
        return item;
    }
    int TopCount()
    {
        int n = 0;
        for (plat::TreeItem i = tree.getRootItem(); i; i = tree.getNextSiblingItem(i)) ++n;
        return n;
    }
    plat::Window host;
    CNewsTreeCtrl tree;
};

TEST_F(InfoTreeFileTest, LeavesTakeTheirKindFromTheSecondField)
{
    Write("InfoTree.ini", "[A-B]\nC=page.htm;url\nD=x;\nE=x\nF=cmd;info\n");
    plat::TreeItem last = 0;
    EXPECT_EQ(LoadInfoTreeFile(&tree, "InfoTree.ini", &last), 3);
    const plat::TreeItem c = At({"A", "B", "C"});
    ASSERT_NE(c, 0u);
    const InfoTreeItemData* data = tree.GetItemRecord(c);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_cKind, kInfoItemWebAddress);
    EXPECT_EQ(data->m_strTarget, "page.htm");
    EXPECT_EQ(data->m_strPath, "A-B");
    EXPECT_EQ(data->m_strCaption, "C");
    ASSERT_NE(At({"A", "B", "D"}), 0u);
    EXPECT_EQ(tree.GetItemRecord(At({"A", "B", "D"}))->m_cKind, kInfoItemNoKind);
    EXPECT_EQ(At({"A", "B", "E"}), 0u);
    EXPECT_EQ(tree.GetItemRecord(At({"A", "B", "F"}))->m_cKind, kInfoItemInformation);
    EXPECT_EQ(last, At({"A", "B", "F"}));
    // The first leaf down from the top is selected.
    EXPECT_EQ(tree.getSelectedItem(), c);
}

TEST_F(InfoTreeFileTest, SeparatorsAndMenuSectionsAddNothing)
{
    Write("InfoTree.ini",
          "[添加主菜单-x]\nK=a;b\n[_系统信息_y]\nK=a;b\n[$$$$$$z]\nK=a;b\n[添加资料子菜单q]\nK=a;b\n"
          "[新闻]\n菜单分割条1=a;b\n要闻=news.htm;url\n");
    EXPECT_EQ(LoadInfoTreeFile(&tree, "InfoTree.ini", nullptr), 1);
    EXPECT_EQ(TopCount(), 1);
    EXPECT_NE(At({"新闻", "要闻"}), 0u);
    EXPECT_EQ(At({"新闻", "菜单分割条1"}), 0u);
}

TEST_F(InfoTreeFileTest, AReloadKeepsMyInfoAndReplacesTheRest)
{
    Write("InfoTree.ini", "[我的资讯]\n自选=a;url\n[旧]\nX=a;b\n");
    ASSERT_EQ(LoadInfoTreeFile(&tree, "InfoTree.ini", nullptr), 2);
    const plat::TreeItem mine = At({"我的资讯"});
    tree.AddFolderItem("我的资讯", "收藏", 5, "fav.htm", "");
    Write("InfoTree.ini", "[新]\nY=b;url\n");
    LoadInfoTreeFile(&tree, "InfoTree.ini", nullptr);
    EXPECT_EQ(At({"我的资讯"}), mine);
    EXPECT_NE(At({"我的资讯", "自选"}), 0u);
    ASSERT_NE(At({"我的资讯", "收藏"}), 0u);
    EXPECT_EQ(tree.GetItemRecord(At({"我的资讯", "收藏"}))->m_strTarget, "fav.htm");
    EXPECT_EQ(At({"旧"}), 0u);
    EXPECT_NE(At({"新", "Y"}), 0u);
}

TEST_F(InfoTreeFileTest, TheStockSelectionFileInAnyCaseGivesKindSeven)
{
    Write("selectstocktree.ini", "[选股]\n放量=f1;cond\n网页=p.htm;URL\n");
    LoadInfoTreeFile(&tree, "selectstocktree.ini", nullptr);
    EXPECT_EQ(tree.GetItemRecord(At({"选股", "放量"}))->m_cKind, kInfoItemStockSelection);
    EXPECT_EQ(tree.GetItemRecord(At({"选股", "网页"}))->m_cKind, kInfoItemWebAddress);
}

TEST_F(InfoTreeFileTest, TheRightsDataLeaveOutSectionsAndItems)
{
    Write("InfoTree.ini", "[禁]\nA=a;b\n[开]\nB=b;c\nC=c;d\n");
    SetInfoSectionAccess("禁", 0);
    SetInfoItemAccess("开", "C", 0);
    LoadInfoTreeFile(&tree, "InfoTree.ini", nullptr);
    EXPECT_EQ(At({"禁"}), 0u);
    EXPECT_NE(At({"开", "B"}), 0u);
    EXPECT_EQ(At({"开", "C"}), 0u);
}

TEST_F(InfoTreeFileTest, MissingFileUnsafeNameOrNoTree)
{
    tree.AddFolderItem("我的资讯", "收藏", 0, "fav.htm", "");
    tree.insertItem("其他");
    EXPECT_EQ(LoadInfoTreeFile(&tree, "InfoTree.ini", nullptr), 0);
    EXPECT_EQ(TopCount(), 1);  // only the user's folder stays
    EXPECT_EQ(LoadInfoTreeFile(&tree, "../InfoTree.ini", nullptr), -1);
    EXPECT_EQ(LoadInfoTreeFile(&tree, "a/b.ini", nullptr), -1);
    EXPECT_EQ(LoadInfoTreeFile(nullptr, "InfoTree.ini", nullptr), -1);
    EXPECT_EQ(TopCount(), 1);
}

} // namespace InfoTreeFileTest_local
