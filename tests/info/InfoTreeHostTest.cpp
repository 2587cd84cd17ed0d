// The info windows reach the main frame's info-tree bar through the host the program installs.
#include "info/InfoTreeHost.h"

#include "frame/info/InfoModuleOperate.h"
#include "info/InfoBrowser.h"
#include "info/InfoOperateRequest.h"

#include <gtest/gtest.h>

#include <vector>

namespace infotreehosttest_local {

class RecordingTree final : public InfoTreeHost {
public:
    plat::LParam Operate(const InfoTreeItem& item) override
    {
        seen.push_back(item);
        return 1;
    }
    std::vector<InfoTreeItem> seen;
};

// Puts the host in for one test and gives back what was there.
class HostScope {
public:
    explicit HostScope(InfoTreeHost* host) : m_before(GetInfoTreeHost()) { SetInfoTreeHost(host); }
    ~HostScope() { SetInfoTreeHost(m_before); }

private:
    InfoTreeHost* m_before;
};

TEST(InfoTreeHost, TheProgramInstallsTheMainFramesBar)
{
    EXPECT_EQ(GetInfoTreeHost(), &MainFrameInfoTree());
    // Without a main frame there is no bar to change.
    EXPECT_EQ(OperateOnInfoTree({"我的收藏", "最近收藏", kInfoTreeItemFile, "/nowhere/最近收藏.fav", 1, 0}), 0);
}

TEST(InfoTreeHost, WithoutAHostNothingIsDone)
{
    HostScope none(nullptr);
    EXPECT_EQ(OperateOnInfoTree({"我的收藏", "最近收藏", kInfoTreeItemRemove, {}, 0, 0}), 0);
}

TEST(InfoTreeHost, AnAnnouncedFileReachesTheHostTitledByItsName)
{
    RecordingTree tree;
    HostScope scope(&tree);
    AnnounceInfoTreeFile(0, "我的收藏", "/data/Favorites/最近收藏.fav", 1);
    ASSERT_EQ(tree.seen.size(), 1u);
    EXPECT_EQ(tree.seen[0].group, "我的收藏");
    EXPECT_EQ(tree.seen[0].title, "最近收藏");
    EXPECT_EQ(tree.seen[0].kind, kInfoTreeItemFile);
    EXPECT_EQ(tree.seen[0].path, "/data/Favorites/最近收藏.fav");
}

} // namespace infotreehosttest_local
