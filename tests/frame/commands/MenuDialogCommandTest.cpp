// The main menu's commands that open other parts' dialogs and windows (stand-ins here), the
// settings sheet at its page, and the formula library's windows with their requests (the
// screenings' with the open dialog's slot).
#include "frame/commands/MenuCommandTestSupport.h"

#include "common/bindings/ApiCompile.h"
#include "common/bindings/ExpressRequest.h"
#include "frame/requests/FormulaRequests.h"
#include "host/Messages.h"
#include "host/TopWindows.h"
#include "platform/system/Library.h"
#include "quote/pages/GridSelStockResult.h"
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

// "财务/除权数据" is the modal dialog with the instrument list ("1"), "高级复权" the modeless window
// of that caption.
TEST_F(MenuDialogTest, TheFinanceDataItemRunsTheListAndAdvancedExRightsTheModelessWindow)
{
    ShowPage(4);
    Command(30019);
    Command(29927);
    EXPECT_EQ(menuServices.calls,
              (std::vector<std::string>{"dialog OpenFinanceDataDialog 1", "dialog OpenFinanceDataDialog"}));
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
        EXPECT_EQ(r.data, nullptr) << c.id;
    }
}

// 预警系统 opens the alarm manager and nothing before it: the main window hears no "Compile Data"
// code 1, which is the screenings' block picker and would show that first.
TEST_F(MenuDialogTest, TheAlarmManagerOpensWithoutTheBlockPickerBeforeIt)
{
    struct Main : plat::MdiFrame {
        plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
        {
            if (msg == plat::registerMessage(kMsgCompileData)) asked.push_back(w);
            return plat::MdiFrame::onMessage(msg, w, l);
        }
        std::vector<plat::WParam> asked;
    } recorder;
    ASSERT_TRUE(recorder.createMain("recorder", plat::Rect{0, 0, 400, 300}));
    SetMainFrameWindow(&recorder);
    Command(29869);
    SetMainFrameWindow(&main);
    recorder.destroy();
    ASSERT_EQ(Calls(), 1);
    EXPECT_EQ(Last(nullptr).kind, 0xE00);
    EXPECT_TRUE(recorder.asked.empty()) << "first asked " << recorder.asked.front();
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

TEST_F(MenuDialogTest, TheScreeningCommandsAndTheReportsOpenTheScreeningsWithTheDialogSlot)
{
    auto kindAt = [this](int i) { return fake.resolveFunction<int(int)>("FakeQuillonExpressKindAt")(i); };
    auto recordAt = [this](int i) { return fake.resolveFunction<std::intptr_t(int)>("FakeQuillonRecordAt")(i); };
    auto textAt = [this](int i) { return std::string(fake.resolveFunction<const char*(int)>("FakeQuillonTextAt")(i)); };
    const auto slot = reinterpret_cast<std::intptr_t>(&GetCompileWindows().selDialog);
    ShowPage(4);
    // The menu's screening commands: condition, custom, indicator and intelligent screening.
    for (std::uint32_t id : {29864u, 29865u, 29866u, 29867u}) Command(id);
    ASSERT_EQ(Calls(), 4);
    const std::int32_t kinds[] = {0x900, 0x910, 0x920, 0x930};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(kindAt(i), kinds[i]) << i;
        EXPECT_EQ(recordAt(i), slot) << i;
    }
    EXPECT_TRUE(page.received.empty());

    // The analysis report's title commands reach the same windows, and its indicator choosers
    // carry their prompts and no slot.
    CGridSelStockResult grid;
    ASSERT_TRUE(grid.Create(plat::Rect{0, 0, 200, 100}, frame, 1001, plat::WS_CHILD));
    fake.resolveFunction<void()>("FakeQuillonReset")();
    for (plat::WParam command : {10237, 29866, 10224, 10228, 29999})
        grid.send(plat::WM_USER + 10, command, 0);
    ASSERT_EQ(Calls(), 4);
    EXPECT_EQ(kindAt(0), 0x900);
    EXPECT_EQ(recordAt(0), slot);
    EXPECT_EQ(kindAt(1), 0x920);
    EXPECT_EQ(recordAt(1), slot);
    EXPECT_EQ(kindAt(2), 0x731);
    EXPECT_EQ(textAt(2), "请选择添加技术指标");
    EXPECT_EQ(recordAt(2), 0);
    EXPECT_EQ(kindAt(3), 0x721);
    EXPECT_EQ(textAt(3), "请选择技术指标");
    grid.destroy();
}
