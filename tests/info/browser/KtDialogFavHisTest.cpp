// The favourites and history side dialog: the shortcut tree, folders' expand buttons, the
// address a shortcut opens, the stored window rectangle and the history view's order.
#include "info/browser/KtDialogFavHis.h"

#include "../web/WebTestSupport.h"
#include "formula/data/DragDataInfo.h"
#include "host/FakeWorkspace.h"
#include "host/Messages.h"
#include "info/browser/KtIEView.h"
#include "platform/base/Profile.h"
#include "platform/web/VisitedPages.h"

#include <filesystem>
#include <fstream>

namespace favhis_local {

// The current frame as the dialog's drag-data messages reach it.
class DropFrame : public plat::Window {
public:
    std::vector<std::string> texts;
    bool Create()
    {
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = plat::Rect {0, 0, 300, 200};
        return create(p);
    }

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage(kMsgCompileDragData) && w == 0x100B) {
            const auto* info = reinterpret_cast<const formula::DragDataInfo*>(l);
            if (info && info->request == -1) texts.push_back(info->GetText());
            return 1;
        }
        return plat::Window::onMessage(msg, w, l);
    }
};

class FavHisTest : public webtest::WebTest {
protected:
    // The test folder is made in SetUp, so the favourites folder is named only then.
    void SetUp() override
    {
        webtest::WebTest::SetUp();
        fav = dir / "fav";
    }
    void TearDown() override
    {
        dialog.reset();
        plat::VisitedPageStore::setFile({});
        webtest::WebTest::TearDown();
    }
    void Write(const std::filesystem::path& path, const std::string& text)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    CKtDialogFavHis* OpenDialog()
    {
        dialog = std::make_unique<CKtDialogFavHis>(&main, nullptr);
        dialog->m_strFavoritesFolder = fav.string();
        EXPECT_TRUE(dialog->Create(&main));
        return dialog.get();
    }
    std::vector<std::string> TopTexts()
    {
        std::vector<std::string> out;
        CKtDirTreeCtrl& tree = dialog->Tree();
        for (plat::TreeItem i = tree.getRootItem(); i; i = tree.getNextSiblingItem(i)) out.push_back(tree.getItemText(i));
        return out;
    }
    plat::TreeItem Top(const std::string& text)
    {
        CKtDirTreeCtrl& tree = dialog->Tree();
        for (plat::TreeItem i = tree.getRootItem(); i; i = tree.getNextSiblingItem(i))
            if (tree.getItemText(i) == text) return i;
        return 0;
    }
    std::string Profile() const { return (dir / "Setting" / "Brannock.ini").string(); }
    std::filesystem::path fav;
    std::unique_ptr<CKtDialogFavHis> dialog;
};

} // namespace favhis_local
using namespace favhis_local;

TEST_F(FavHisTest, ShortcutsAreListedWithoutExtensionAndFoldersShowWhetherTheyHoldAnything)
{
    Write(fav / "b.url", "[InternetShortcut]\nURL=http://b.cn/\n");
    Write(fav / "a.URL", "[InternetShortcut]\nURL=http://a.cn/\n");
    Write(fav / "c.lnk", "x");
    Write(fav / "full" / "a.txt", "x");
    Write(fav / "hidden" / ".secret", "x");
    OpenDialog();
    EXPECT_EQ(TopTexts(), (std::vector<std::string> {"full", "hidden", "a", "b"}));
    CKtDirTreeCtrl& tree = dialog->Tree();
    EXPECT_TRUE(tree.itemHasChildren(Top("full")));     // any file that is not hidden counts
    EXPECT_FALSE(tree.itemHasChildren(Top("hidden")));  // only a hidden file
    EXPECT_EQ(tree.GetFullPath(Top("a")), fav.string() + "/a.url");
    EXPECT_EQ(tree.GetFullPath(Top("full")), fav.string() + "/full/");

    // The drive view is the root alone.
    ASSERT_TRUE(tree.DisplayTree("", true));
    EXPECT_EQ(TopTexts(), std::vector<std::string> {"/"});
    EXPECT_EQ(tree.m_strRoot, "");
}

TEST_F(FavHisTest, AShortcutOpensItsBaseAddressOrSaysItCannot)
{
    DropFrame frame;
    ASSERT_TRUE(frame.Create());
    FakeWorkspaceScope workspace;
    workspace.fake.frame = &frame;
    Write(fav / "based.url", "[DEFAULT]\nBASEURL=http://base.cn/\n[InternetShortcut]\nURL=http://other.cn/\n");
    Write(fav / "plain.url", "[InternetShortcut]\nURL=http://plain.cn/\n");
    Write(fav / "empty.url", "[InternetShortcut]\n");
    OpenDialog();
    CKtDirTreeCtrl& tree = dialog->Tree();
    const struct {
        const char* item;
        const char* opened;
    } cases[] = {{"based", "http://base.cn/"}, {"plain", "http://plain.cn/"}, {"empty", nullptr}};
    for (const auto& c : cases) {
        frame.texts.clear();
        boxes.clear();
        tree.selectItem(Top(c.item));
        dialog->OnSelectionChanged();
        if (c.opened) {
            ASSERT_FALSE(frame.texts.empty()) << c.item;
            EXPECT_EQ(frame.texts.back(), c.opened);
        } else {
            EXPECT_TRUE(frame.texts.empty());
            ASSERT_FALSE(boxes.empty());
            EXPECT_EQ(boxes.back(), "不能打开！");
        }
    }
}

TEST_F(FavHisTest, TheWindowRectangleIsKeptUnderFavorite)
{
    plat::profile::writeInt(kFavoriteSection, "NormalLeft", 10, Profile());
    plat::profile::writeInt(kFavoriteSection, "NormalTop", 20, Profile());
    plat::profile::writeInt(kFavoriteSection, "NormalRight", 310, Profile());
    plat::profile::writeInt(kFavoriteSection, "NormalBottom", 420, Profile());
    OpenDialog();
    EXPECT_EQ(dialog->windowRect().width(), 300);
    dialog->moveWindow(plat::Rect {30, 40, 280, 400});
    const plat::Rect now = dialog->windowRect();
    dialog->destroy();
    EXPECT_EQ(plat::profile::readInt(kFavoriteSection, "NormalLeft", 0, Profile()), now.left);
    EXPECT_EQ(plat::profile::readInt(kFavoriteSection, "NormalRight", 0, Profile()), now.right);
    EXPECT_EQ(plat::profile::readInt(kFavoriteSection, "NormalBottom", 0, Profile()), now.bottom);
}

TEST_F(FavHisTest, HistoryListsNewestFirstByTitleOrAddress)
{
    DropFrame frame;
    ASSERT_TRUE(frame.Create());
    FakeWorkspaceScope workspace;
    workspace.fake.frame = &frame;
    const std::string store = (dir / "visited.txt").string();
    plat::VisitedPageStore::setFile(store);
    ASSERT_TRUE(plat::writeFileAtomic(store, "http://old.cn/\tOld\t1\t20090101000000\t1\n"
                                             "http://new.cn/\t\t1\t20100101000000\t1\n"
                                             "http://mid.cn/\tMid\t1\t20091231000000\t1\n"));
    OpenDialog();
    dialog->OnHistory();
    EXPECT_EQ(TopTexts(), (std::vector<std::string> {"http://new.cn/", "Mid", "Old"}));
    dialog->Tree().selectItem(Top("Mid"));
    dialog->OnSelectionChanged();
    ASSERT_FALSE(frame.texts.empty());
    EXPECT_EQ(frame.texts.back(), "http://mid.cn/");
    // Back to the favourites: the history entries stay until the next load.
    dialog->OnFavorites();
    EXPECT_EQ(dialog->Tree().History().size(), 3u);
}
