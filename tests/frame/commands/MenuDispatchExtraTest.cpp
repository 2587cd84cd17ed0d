// The ex-rights commands on a page and on a multi-chart page in its special state.
#include "frame/commands/MenuCommandTestSupport.h"

#include "frame/commands/MenuCommandState.h"
#include "platform/ui/ModalHook.h"

#include <gtest/gtest.h>

namespace menudispatchextratest_local {

using namespace menutest;

class SpecialPage : public ProbePage {
public:
    bool IsSpecialState() override { return special; }
    bool special = false;
};

class ExRightsTest : public MenuCommandTest {
protected:
    void TearDown() override
    {
        if (special.exists()) special.destroy();
        SetMenuOption(0x40000 | 0x80000, false);
        MenuCommandTest::TearDown();
    }
    void Show(bool isSpecial)
    {
        ASSERT_TRUE(special.createChild(*frame, plat::Rect{0, 0, 300, 200}, 3, plat::WS_CHILD | plat::WS_VISIBLE));
        special.special = isSpecial;
        special.SetViewKind(4);
        frame->setActiveView(&special, false);
    }
    std::pair<bool, bool> Options() const { return {HasMenuOption(0x40000), HasMenuOption(0x80000)}; }
    SpecialPage special;
};

} // namespace menudispatchextratest_local
using namespace menudispatchextratest_local;

TEST_F(ExRightsTest, WithoutAPageNothingChanges)
{
    Command(29925);
    Command(29926);
    EXPECT_EQ(Options(), std::make_pair(false, false));
}

TEST_F(ExRightsTest, OnAPageEachCommandSetsItsAdjustmentAndTheChartReads)
{
    Show(false);
    Command(29926);
    EXPECT_EQ(Options(), std::make_pair(true, true));
    Command(29925);
    EXPECT_EQ(Options(), std::make_pair(true, false));
    Command(29925);
    EXPECT_EQ(Options(), std::make_pair(true, false));
    Command(29928);
    EXPECT_EQ(Options(), std::make_pair(false, false));
    EXPECT_EQ(special.steps.size(), 4u);
}

TEST_F(ExRightsTest, InTheSpecialStateForwardTogglesWithNone)
{
    Show(true);
    Command(29925);
    EXPECT_EQ(Options(), std::make_pair(true, false));
    Command(29925);
    EXPECT_EQ(Options(), std::make_pair(false, false));
    Command(29926);
    Command(29925);
    EXPECT_EQ(Options(), std::make_pair(true, false));
}

// The text-menu items ask what they show in their pickers: the block and category items the
// market picker "选择板块", the chart items the instrument picker.
TEST_F(MenuCommandTest, TheTextMenuItemsOpenTheirPickers)
{
    std::vector<std::uint32_t> shown;
    plat::setModalHook([&](const plat::ModalRequest& request) {
        shown.push_back(request.templateId);
        return plat::IDCANCEL;
    });
    struct Case {
        std::uint32_t id;
        std::uint32_t dialog;
    } cases[] = {{29887, 1168}, {29888, 1168}, {29889, 1168}, {29891, 1099}, {29892, 1099}, {29893, 1099}};
    for (const Case& c : cases) {
        shown.clear();
        Command(c.id);
        EXPECT_EQ(shown, std::vector<std::uint32_t>{c.dialog}) << c.id;
    }
    plat::setModalHook(nullptr);
}
