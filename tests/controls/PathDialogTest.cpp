// The folder picker: the home folder and "/" as roots, folders only, levels read once,
// the chosen path shown and handed over on OK, Cancel leaving the caller's string.
#include "controls/PathDialog.h"

#include "ControlTestHost.h"
#include "controls/resources/AboutResources.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"

#include <QTreeWidgetItem>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace pathdialogtest_local {

using namespace ctltest;
namespace fs = std::filesystem;

class PathDialogTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        tree = dir / "home";
        fs::create_directories(tree / "行情" / "日线");
        fs::create_directories(tree / "行情" / "分时");
        fs::create_directories(tree / "空");
        fs::create_directories(tree / ".隐藏");
        std::ofstream(tree / "说明.txt") << "a file";
        const char* home = std::getenv("HOME");
        savedHome = home ? home : "";
        hadHome = home != nullptr;
        ::setenv("HOME", tree.c_str(), 1);
    }
    void TearDown() override
    {
        plat::clearModalAnswers();
        if (hadHome)
            ::setenv("HOME", savedHome.c_str(), 1);
        else
            ::unsetenv("HOME");
        ControlTest::TearDown();
    }
    // The texts of an item's children, in tree order.
    static std::vector<std::string> Children(plat::TreeView& t, plat::TreeItem item)
    {
        std::vector<std::string> out;
        for (plat::TreeItem c = t.getChildItem(item); c; c = t.getNextSiblingItem(c))
            out.push_back(t.getItemText(c));
        return out;
    }
    static bool ShowsButton(plat::TreeView& t, plat::TreeItem item)
    {
        return t.qitem(item)->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
    }
    fs::path tree;
    std::string savedHome;
    bool hadHome = false;
};

TEST_F(PathDialogTest, SelectingAFolderShowsItsPathAndOkHandsItOver)
{
    std::string chosen = "unchanged";
    CPathDialog dlg(nullptr, &chosen);
    EXPECT_EQ(dlg.dialogTemplate().id, IDD_PATH_DIALOG);
    EXPECT_EQ(dlg.dialogTemplate().caption, "浏览文件夹");
    std::vector<std::string> roots, level, again, market;
    std::string shown, marketShown;
    bool homeButton = false, emptyButton = true, newFolderVisible = true;
    plat::pushModalAnswer([&](const plat::ModalRequest&) {
        plat::TreeView& t = *dlg.Tree();
        roots = Children(t, plat::TVI_ROOT);
        const plat::TreeItem home = dlg.FindItem(tree.string());
        EXPECT_NE(home, 0u);
        homeButton = ShowsButton(t, home);
        newFolderVisible = dlg.item(IDC_PATH_NEW_FOLDER)->isVisible();
        // Selecting reads the level at once; expanding afterwards reads nothing more.
        t.selectItem(home);
        shown = dlg.getDlgItemText(IDC_PATH_EDIT);
        level = Children(t, home);
        t.expandByUser(home, plat::TVE_EXPAND);
        again = Children(t, home);
        emptyButton = ShowsButton(t, dlg.FindItem((tree / "空").string()));
        // Expanding first, then selecting: still one copy of each child.
        const plat::TreeItem quotes = dlg.FindItem((tree / "行情").string());
        t.expandByUser(quotes, plat::TVE_EXPAND);
        t.selectItem(quotes);
        market = Children(t, quotes);
        marketShown = dlg.getDlgItemText(IDC_PATH_EDIT);
        return plat::IDOK;
    });
    EXPECT_EQ(dlg.doModal(), plat::IDOK);
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0], "home");
    EXPECT_EQ(roots[1], "/");
    EXPECT_TRUE(homeButton);
    EXPECT_FALSE(newFolderVisible);
    EXPECT_EQ(shown, tree.string());
    // Folders only, hidden ones left out, sorted.
    EXPECT_EQ(level, (std::vector<std::string>{"空", "行情"}));
    EXPECT_EQ(again, level);
    EXPECT_FALSE(emptyButton);
    EXPECT_EQ(market, (std::vector<std::string>{"分时", "日线"}));
    EXPECT_EQ(marketShown, (tree / "行情").string());
    EXPECT_EQ(chosen, (tree / "行情").string());
    EXPECT_EQ(dlg.GetPath(), (tree / "行情").string());
}

TEST_F(PathDialogTest, CancelLeavesTheCallersString)
{
    std::string chosen = "D:/老数据";
    CPathDialog dlg(nullptr, &chosen);
    plat::pushModalAnswer([&](const plat::ModalRequest&) {
        dlg.Tree()->selectItem(dlg.FindItem(tree.string()));
        return plat::IDCANCEL;
    });
    EXPECT_EQ(dlg.doModal(), plat::IDCANCEL);
    EXPECT_EQ(chosen, "D:/老数据");
    EXPECT_EQ(dlg.GetPath(), tree.string());
}

TEST_F(PathDialogTest, TheFirstRootOpensSelectedAndOkNeedsNoResultString)
{
    CPathDialog dlg(nullptr, nullptr);
    std::vector<std::string> level;
    bool open = false;
    plat::pushModalAnswer([&](const plat::ModalRequest&) {
        const plat::TreeItem home = dlg.FindItem(tree.string());
        level = Children(*dlg.Tree(), home);
        open = dlg.Tree()->isExpanded(home);
        EXPECT_EQ(dlg.Tree()->getSelectedItem(), home);
        return plat::IDOK;
    });
    EXPECT_EQ(dlg.doModal(), plat::IDOK);
    EXPECT_EQ(dlg.GetPath(), tree.string());
    EXPECT_TRUE(open);
    EXPECT_EQ(level, (std::vector<std::string>{"空", "行情"}));
}

TEST_F(PathDialogTest, AnUnreadableFolderShowsNoChildren)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every folder";
    fs::create_directories(tree / "锁" / "内");
    fs::permissions(tree / "锁", fs::perms::none);
    CPathDialog dlg(nullptr, nullptr);
    std::vector<std::string> inside;
    bool button = true;
    plat::pushModalAnswer([&](const plat::ModalRequest&) {
        plat::TreeView& t = *dlg.Tree();
        t.selectItem(dlg.FindItem(tree.string()));
        const plat::TreeItem locked = dlg.FindItem((tree / "锁").string());
        button = ShowsButton(t, locked);
        t.selectItem(locked);
        inside = Children(t, locked);
        return plat::IDCANCEL;
    });
    dlg.doModal();
    fs::permissions(tree / "锁", fs::perms::owner_all);
    EXPECT_FALSE(button);
    EXPECT_TRUE(inside.empty());
}

}  // namespace pathdialogtest_local
using namespace pathdialogtest_local;
