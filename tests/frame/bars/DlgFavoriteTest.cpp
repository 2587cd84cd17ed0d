// The favourites bar offscreen: its trees, the close box, the folder bar's rename requests, the
// user-block branches and the title strip.
#include "frame/bars/DlgFavorite.h"

#include "controls/PvlCoolOutBarCtrl.h"
#include "frame/download/DownloadTestSupport.h"
#include "info/NewsTreeCtrl.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Input.h"
#include "platform/ui/TestSupport.h"
#include "frame/ChildFrameProbe.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTreeWidget>

namespace dlgfavoritetest_local {

using downloadtest::FrameFixture;
using downloadtest::WriteText;

struct Node {
    std::string text;
    std::uintptr_t data;
    std::vector<Node> children;
    bool operator==(const Node&) const = default;
};

std::vector<Node> TreeNodes(const plat::TreeView& tree, plat::TreeItem parent)
{
    std::vector<Node> out;
    for (plat::TreeItem item = parent == plat::TVI_ROOT ? tree.getRootItem() : tree.getChildItem(parent); item;
         item = tree.getNextSiblingItem(item))
        out.push_back({tree.getItemText(item), tree.getItemData(item), TreeNodes(tree, item)});
    return out;
}

class DlgFavoriteTest : public FrameFixture {
protected:
    void TearDown() override
    {
        ReleaseFavoritesBar();
        FrameFixture::TearDown();
    }
};

TEST_F(DlgFavoriteTest, TheFunctionTreeFollowsTheMenuAndEndsWithTrading)
{
    CDlgFavorite* bar = ShowFavoritesBar(5);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->GetFunctionTree(), nullptr);
    const std::vector<Node> nodes = TreeNodes(*bar->GetFunctionTree(), plat::TVI_ROOT);
    const std::uintptr_t sub = kFavoriteSubMenu;
    const std::vector<Node> expected = {
        {"分析", sub, {{"技术分析", 30012, {}}, {"信息地雷", 29875, {}}, {"刷新数据", 30009, {}}}},
        {"系统", sub, {{"在线升级", 30021, {}}, {"每日提示", 30020, {}}}},
        {"交易委托", 28912, {}},
    };
    EXPECT_EQ(nodes, expected);
    int image = 0, selected = 0;
    const plat::TreeItem trade = bar->GetFunctionTree()->findItemByData(28912);
    ASSERT_TRUE(bar->GetFunctionTree()->getItemImage(trade, &image, &selected));
    EXPECT_EQ(image, 42);
    EXPECT_EQ(selected, 65);
    // The three folders, once.
    EXPECT_EQ(bar->GetFolderBar()->GetFolderCount(), 3);
    EXPECT_EQ(bar->FindFolder(kFavoriteFunctions), bar->GetFunctionTree());
    EXPECT_EQ(bar->FindFolder(kFavoriteFormulas), bar->GetFolderBar());  // no formula library here
    EXPECT_EQ(bar->FindFolder(kFavoriteStocks), bar->GetStockTree());
    EXPECT_EQ(bar->FindFolder(9), nullptr);
    ShowFavoritesBar(5);
    EXPECT_EQ(bar->GetFolderBar()->GetFolderCount(), 3);
}

TEST_F(DlgFavoriteTest, TheStockTreeHoldsCategoriesSystemAndOwnBlocks)
{
    WriteText(dir / "Block" / "block.def", "[行业板块]\n银行=1\n钢铁=1\n[空组]\n");
    WriteText(dir / "Block" / "UsrDefblock.def", "[自定义板块]\n我的票=1\n");
    CDlgFavorite* bar = ShowFavoritesBar(5);
    ASSERT_NE(bar, nullptr);
    const std::vector<Node> nodes = TreeNodes(*bar->GetStockTree(), plat::TVI_ROOT);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0].text, "系统分类");
    EXPECT_EQ(nodes[0].data, 0u);
    EXPECT_EQ(nodes[1].text, "系统板块");
    EXPECT_EQ(nodes[1].children,
              (std::vector<Node>{{"行业板块", kFavoriteSubMenu, {{"银行", 26265, {}}, {"钢铁", 26266, {}}}}}));
    EXPECT_EQ(nodes[2].text, "自定义板块");
    EXPECT_EQ(nodes[2].data, 241u);
    ASSERT_FALSE(nodes[2].children.empty());
    EXPECT_EQ(nodes[2].children[0].data, 26237u);
}

TEST_F(DlgFavoriteTest, AUserBlockSectionWithoutKeysAddsNoNode)
{
    WriteText(dir / "Block" / "UsrDefblock.def", "[空的]\n[两只]\nA=1\nB=2\n");
    CDlgFavorite* bar = ShowFavoritesBar(5);
    ASSERT_NE(bar, nullptr);
    CNewsTreeCtrl* tree = bar->GetStockTree();
    const plat::TreeItem root = tree->insertItem("root");
    tree->insertItem("stale", root);
    EXPECT_EQ(bar->FillBlockBranch(tree, kFavoriteUserBlockFile, root), 2);
    EXPECT_EQ(TreeNodes(*tree, root), (std::vector<Node>{{"两只", 0, {{"A", 26265, {}}, {"B", 26266, {}}}}}));
    EXPECT_EQ(bar->FillBlockBranch(nullptr, kFavoriteUserBlockFile, root), 0);
    EXPECT_EQ(bar->FillBlockBranch(tree, kFavoriteUserBlockFile, 0), 0);
}

TEST_F(DlgFavoriteTest, TheCloseBoxTogglesTheBar)
{
    CDlgFavorite* bar = ShowFavoritesBar(5);
    ASSERT_NE(bar, nullptr);
    main.show(plat::SW_SHOW);
    plat::App::processEvents(20);
    ASSERT_TRUE(bar->isVisible());
    const plat::Rect client = bar->clientRect();
    EXPECT_TRUE(bar->IsInCloseBox({client.right - 21, 5}));
    EXPECT_TRUE(bar->IsInCloseBox({client.right - 8, 20}));
    EXPECT_FALSE(bar->IsInCloseBox({client.right - 7, 5}));
    EXPECT_FALSE(bar->IsInCloseBox({client.right - 21, 21}));
    EXPECT_FALSE(bar->IsInCloseBox({client.right - 22, 5}));

    bar->send(plat::WM_LBUTTONDOWN, 0, plat::makeLParam(client.right - 7, 5));
    plat::test::resetInjectedState();
    plat::App::processEvents(20);
    EXPECT_TRUE(bar->isVisible());
    bar->send(plat::WM_LBUTTONDOWN, 0, plat::makeLParam(client.right - 21, 5));
    plat::App::processEvents(20);
    EXPECT_FALSE(bar->isVisible());
}

// Asking for the bar makes it only when told to; a folder page outside the bar's folders is none.
TEST_F(DlgFavoriteTest, TheBarIsMadeOnlyWhenAskedToBe)
{
    EXPECT_EQ(GetMainToolDialogBar(false), nullptr);
    EXPECT_EQ(GetMainToolBarPage(0), nullptr);
    CDlgFavorite* bar = GetMainToolDialogBar(true);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(GetMainToolDialogBar(false), bar);
    EXPECT_EQ(GetMainToolBarPage(-1), nullptr);
    EXPECT_EQ(GetMainToolBarPage(bar->GetFolderBar()->GetFolderCount()), nullptr);
}

TEST_F(DlgFavoriteTest, TheFolderBarMayRenameItemsAndFoldersOnly)
{
    CDlgFavorite* bar = ShowFavoritesBar(0);
    ASSERT_NE(bar, nullptr);
    const plat::MsgId ask = CPvlCoolOutBarCtrl::kNotifyMessage;
    EXPECT_EQ(bar->send(ask, 2, 0), 1);
    EXPECT_EQ(bar->send(ask, 3, 0), 1);
    EXPECT_EQ(bar->send(ask, 1, 0), 0);
    EXPECT_EQ(bar->send(ask, 5, 0), 0);
}

TEST_F(DlgFavoriteTest, ActivatedItemsAreCommandsOfTheCurrentFrame)
{
    WriteText(dir / "Block" / "UsrDefblock.def", "[自定义板块]\n甲=1\n");
    CDlgFavorite* bar = ShowFavoritesBar(5);
    ASSERT_NE(bar, nullptr);
    ChildFrameProbe::ClearReceivedCommands(*child);
    CNewsTreeCtrl* functions = bar->GetFunctionTree();
    bar->OnTreeItemActivated(functions, functions->findItemByData(28912));
    const plat::TreeItem one = functions->insertItem("one");
    functions->setItemData(one, 1);
    bar->OnTreeItemActivated(functions, one);  // data 1 is not a command here
    CNewsTreeCtrl* stocks = bar->GetStockTree();
    const plat::TreeItem own = stocks->findItemByData(241);
    WriteText(dir / "Block" / "UsrDefblock.def", "[自定义板块]\n甲=1\n乙=1\n");
    bar->OnTreeItemActivated(stocks, own);
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*child), (std::vector<std::uint32_t>{28912, 241}));
    EXPECT_EQ(TreeNodes(*stocks, own).size(), 3u);  // 自选板块, 甲, 乙: refilled

    // The user's double click on a tree item is the same.
    ChildFrameProbe::ClearReceivedCommands(*child);
    emit functions->treeWidget()->itemDoubleClicked(functions->qitem(functions->findItemByData(30012)), 0);
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*child), (std::vector<std::uint32_t>{30012}));
}

TEST(FavoriteTitleStrip, WithoutTheBitmapAWhiteCrossIsDrawn)
{
    downloadtest::EnsureApp();
    QImage image(120, 40, QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
        plat::Dc dc(image);
        DrawFavoriteTitleStrip(dc, plat::Rect{0, 0, 120, 40}, std::nullopt);
    }
    const int left = 120 - 15;
    // Below the grip rows the two strokes of the cross.
    EXPECT_EQ(image.pixel(left + 9, 1 + 9) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(left + 5, 1 + 9) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(left + 11, 1 + 11) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_NE(image.pixel(left + 7, 1 + 9) & 0xFFFFFF, 0xFFFFFFu);
    // The grip dots at x = 4, 6, ... rows 4 to 7.
    EXPECT_EQ(image.pixel(4, 5) & 0xFFFFFF, 0x808080u);
    EXPECT_NE(image.pixel(5, 5) & 0xFFFFFF, 0x808080u);

    QImage withBitmap(120, 40, QImage::Format_ARGB32);
    withBitmap.fill(Qt::black);
    {
        plat::Dc dc(withBitmap);
        plat::Bitmap b(15, 15);
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 15; ++x)
                b.setPixel(x, y, x == 0 ? plat::rgb(10, 20, 30) : plat::rgb(214, 211, 206));
        DrawFavoriteTitleStrip(dc, plat::Rect{0, 0, 120, 40}, plat::Image(b));
    }
    EXPECT_EQ(withBitmap.pixel(left, 2) & 0xFFFFFF, 0x0A141Eu);
    EXPECT_NE(withBitmap.pixel(left + 5, 2) & 0xFFFFFF, 0xD6D3CEu);  // the mask colour shows through
    EXPECT_NE(withBitmap.pixel(left + 9, 10) & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace dlgfavoritetest_local
