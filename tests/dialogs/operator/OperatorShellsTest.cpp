// The per-user indicator assignment's checks, the one server management panel, the openers'
// names, and the feed browser's small operations.
#include "dialogs/operator/FeedUpdateHooks.h"
#include "dialogs/operator/OperatorOpeners.h"
#include "dialogs/operator/OperatorShells.h"

#include "host/DialogOpeners.h"
#include "frame/info/InfoTreePage.h"
#include "platform/controls/ControlConstants.h"
#include "tests/dialogs/operator/OperatorTestSupport.h"

#include <gtest/gtest.h>

namespace operatorshellstest {

class ShellsTest : public operatortest::OperatorTest {
protected:
    void TearDown() override
    {
        ReleaseServerManager();
        SetInfoSendTransport(nullptr);
        OperatorTest::TearDown();
    }
};

TEST_F(ShellsTest, TheAssignmentAsksForTheAccountThenTheGroupThenEnds)
{
    RegisterOperatorOpeners();
    std::vector<std::string> statuses;
    int endedWith = -1;
    script.dialogs[CUserTechDistribute::kDialogId] = [&](plat::Dialog& d, int) {
        auto& w = static_cast<CUserTechDistribute&>(d);
        const auto ok = [&] { w.send(plat::WM_COMMAND, plat::makeWParam(plat::IDOK, plat::BN_CLICKED), 0); };
        ok();
        statuses.push_back(w.GetStatusText());
        w.setDlgItemText(CUserTechDistribute::kAccountId, "demo");
        ok();
        statuses.push_back(w.GetStatusText());
        EXPECT_EQ(w.getDlgItemText(CUserTechDistribute::kStatusId), "请选择指标组名称");
        w.setDlgItemText(CUserTechDistribute::kGroupId, "组一");
        ok();
        endedWith = w.result();
        return w.result();
    };
    EXPECT_EQ(OpenDialog("CUserTechDistribute", frame, true), plat::IDOK);
    EXPECT_EQ(statuses, (std::vector<std::string>{"请输入分配的行情帐号", "请选择指标组名称"}));
    EXPECT_EQ(endedWith, plat::IDOK);

    // Cancel closes it with nothing typed.
    script.dialogs[CUserTechDistribute::kDialogId] = [&](plat::Dialog& d, int) {
        d.send(plat::WM_COMMAND, plat::makeWParam(plat::IDCANCEL, plat::BN_CLICKED), 0);
        endedWith = d.result();
        return d.result();
    };
    EXPECT_EQ(OpenDialog("CUserTechDistribute", frame, true), plat::IDCANCEL);
    EXPECT_EQ(endedWith, plat::IDCANCEL);
}

TEST_F(ShellsTest, TheServerPanelIsMadeOnceAndShowsNoWindow)
{
    RegisterOperatorOpeners();
    ReleaseServerManager();
    EXPECT_EQ(GetServerManager(), nullptr);
    EXPECT_EQ(OpenDialog("CSrvManager", frame, false), plat::IDOK);
    CSrvManager* first = GetServerManager();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->exists() && first->isVisible());
    EXPECT_FALSE(first->exists()) << "the panel makes no window at all";
    OpenDialog("CSrvManager", frame, false);
    EXPECT_EQ(GetServerManager(), first);
    EXPECT_EQ(CreateServerManager(), first);
    first->OnLoginAnswer();
    OnOperatorCommand27200();
    const std::uint8_t packet[4] = {0x0D, 0x08, 0, 0};
    OnOperatorAnswer080D(packet, 4);
    ReleaseServerManager();
    EXPECT_EQ(GetServerManager(), nullptr);
}

TEST(FeedUpdateHooksTest, TheMapKeepsItsFirstValueAndTheCountResetsOnlyWithAHolder)
{
    std::unordered_map<const void*, void*> map;
    int key = 0, a = 1, b = 2;
    EXPECT_EQ(MapSetIfAbsent(map, &key, &a), &a);
    EXPECT_EQ(MapSetIfAbsent(map, &key, &b), &a);
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(map[&key], &a);

    FeedCountHolder holder;
    holder.newItems = 7;
    EXPECT_EQ(ResetFeedCount(&holder), 1);
    EXPECT_EQ(holder.newItems, 0);
    EXPECT_EQ(ResetFeedCount(nullptr), 0);
    EXPECT_EQ(StartNewsSearch(nullptr), nullptr);
}

}  // namespace operatorshellstest
