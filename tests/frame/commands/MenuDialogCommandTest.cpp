// The main menu's commands that open other parts' dialogs and windows (stand-ins here), the
// settings sheet at its page, and the formula library's windows with their requests.
#include "frame/commands/MenuCommandTestSupport.h"

#include "common/bindings/ApiCompile.h"
#include "common/bindings/ExpressRequest.h"
#include "platform/system/Library.h"
#include "view/ViewUserDefIndex.h"

#include <gtest/gtest.h>

namespace menudialogcommandtest_local {

using namespace menutest;

class MenuDialogTest : public MenuCommandTest {
protected:
    void SetUp() override
    {
        MenuCommandTest::SetUp();
        CApiCompile::SetLibraryName(ORVEX_FAKE_QUILLON);
        ASSERT_TRUE(fake.load(ORVEX_FAKE_QUILLON));
        fake.resolveFunction<void()>("FakeQuillonReset")();
    }
    void TearDown() override
    {
        MenuCommandTest::TearDown();
        CApiCompile::SetLibraryName("");
    }
    int Calls() { return fake.resolveFunction<int()>("FakeQuillonExpressCount")(); }
    ExpressRequest Last(int* code)
    {
        ExpressRequest request;
        using Fn = bool(int*, ExpressRequest*, KeyboardLookupRecord*);
        fake.resolveFunction<Fn>("FakeQuillonLastExpress")(code, &request, nullptr);
        return request;
    }
    plat::Library fake;
};

} // namespace menudialogcommandtest_local
using namespace menudialogcommandtest_local;

TEST_F(MenuDialogTest, DialogsThatNeedAPageWaitForOne)
{
    Command(30070);
    Command(30019);
    EXPECT_TRUE(menuServices.calls.empty());
    ShowPage(4);
    Command(30070);
    Command(29810);
    Command(29804);
    EXPECT_EQ(menuServices.calls, (std::vector<std::string>{"dialog CReplayDlg", "dialog CBlockCalDlg",
                                                            "window CMemoInfoDataBrowseDlg"}));
}

TEST_F(MenuDialogTest, TheReplayPanelLeavesTheFloatingQuoteViewAlone)
{
    // The floating quote view has nothing to replay.
    CViewUserDefIndex floating;
    ASSERT_TRUE(floating.createChild(*frame, plat::Rect{0, 0, 400, 300}, 2, plat::WS_CHILD | plat::WS_VISIBLE));
    floating.SetViewKind(4);
    frame->setActiveView(&floating, false);
    Command(30070);
    EXPECT_TRUE(menuServices.calls.empty());
    frame->setActiveView(nullptr, false);
}

TEST_F(MenuDialogTest, TheSettingsSheetOpensAtTheCommandsPage)
{
    Command(29885);
    Command(29993);
    EXPECT_EQ(menuServices.calls, (std::vector<std::string>{"dialog OpenSystemSettings 10021",
                                                            "dialog OpenSystemSettings 30853"}));
}

TEST_F(MenuDialogTest, FormulaWindowsGetTheirKindTitleFlagsAndOwner)
{
    struct Case {
        std::uint32_t id;
        std::int32_t kind;
        const char* title;
        std::int32_t flags;
        bool owner;
    };
    const Case cases[] = {{29862, 0x701, "请选择技术指标", 0, true},
                          {29898, 0x711, "请选择财务指标", 0x10000000, true},
                          {29901, 0x708, "五彩K线指示", 0, true},
                          {29886, 0xD00, nullptr, 0, false}};
    int expected = 0;
    for (const Case& c : cases) {
        Command(c.id);
        ASSERT_EQ(Calls(), ++expected) << c.id;
        int code = -1;
        const ExpressRequest r = Last(&code);
        EXPECT_EQ(code, 0) << c.id;
        EXPECT_EQ(r.kind, c.kind) << c.id;
        EXPECT_EQ(r.value, c.flags) << c.id;
        if (c.title) {
            ASSERT_NE(r.text, nullptr) << c.id;
            EXPECT_STREQ(r.text, c.title) << c.id;
        } else {
            EXPECT_EQ(r.text, nullptr) << c.id;
        }
        EXPECT_EQ(r.reserved[0], c.owner ? std::intptr_t(frame->id()) : 0) << c.id;
        EXPECT_EQ(r.record, nullptr) << c.id;
    }
}

TEST_F(MenuDialogTest, TheTestWindowsGoWithoutTitleOrOwner)
{
    Command(29876);
    ASSERT_EQ(Calls(), 1);
    const ExpressRequest r = Last(nullptr);
    EXPECT_EQ(r.kind, 0x950);
    EXPECT_EQ(r.text, nullptr);
    EXPECT_EQ(r.reserved[0], 0);
}
