// The tool bar base: clicks sent to the main window, tips from the commands' prompts, the
// customisation answers and the arrangement kept between begin-adjust and reset.
#include "tests/common/TestAppServices.h"
#include "common/settings/PublicData.h"
#include "controls/OstToolBarBase.h"
#include "ControlTestHost.h"
#include "platform/controls/Resources.h"
#include "platform/controls/ToolTip.h"
#include "platform/paint/Bitmap.h"

#include <gtest/gtest.h>

namespace osttoolbarbasetest_local {

constexpr std::uint32_t kCmdA = 42001;
constexpr std::uint32_t kCmdB = 42002;
constexpr std::uint32_t kCmdC = 42003;
constexpr std::uint32_t kCmdLong = 42004;
constexpr std::uint32_t kStrip = 42100;

std::string LongText()
{
    std::string s;
    for (int i = 0; i < 100; ++i) s += (i % 2) ? "行" : "a";
    return s;
}

void RegisterBaseResources()
{
    static bool done = false;
    if (done) return;
    done = true;
    plat::resources::addString(kCmdA, "打开\n打开文件");
    plat::resources::addString(kCmdB, "保存");
    plat::resources::addString(kCmdLong, LongText());
    plat::resources::addBitmap(kStrip, [] {
        plat::Bitmap b(16 * 3, 15);
        b.fill(plat::rgb(0, 0, 255));
        return plat::Image(b);
    });
}

class TestBase : public COstToolBarBase {
public:
    std::vector<int> added;
    plat::LParam Ask(plat::NotifyHeader& h) { return notify(h); }
    int OnButtonAdded(std::uint32_t, int index) override
    {
        added.push_back(index);
        return 0;
    }
};

class OstToolBarBaseTest : public ctltest::ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        RegisterBaseResources();
        SetFontZoomStorePathForTests((dir / "UserSettings.ini").string());
        ASSERT_TRUE(host.Make(plat::Rect{0, 0, 500, 200}));
        bar.GetCommandList() = {kCmdA, kCmdB, kCmdC};
        ASSERT_TRUE(bar.Create(plat::TBSTYLE_FLAT, plat::Rect{0, 0, 400, 30}, &host, 300, kStrip, 16, 15, 24, 22));
    }
    void TearDown() override
    {
        bar.destroy();
        host.destroy();
        SetFontZoomStorePathForTests("");
        ControlTest::TearDown();
    }
    ctltest::CommandHost host;
    TestBase bar;
};

}  // namespace osttoolbarbasetest_local
using namespace osttoolbarbasetest_local;

TEST_F(OstToolBarBaseTest, ButtonsFollowTheCommandListAndTheStrip)
{
    ASSERT_EQ(bar.buttonCount(), 3);
    EXPECT_EQ(bar.added, (std::vector<int>{0, 1, 2}));
    plat::TbButton b;
    ASSERT_TRUE(bar.getButton(2, &b));
    EXPECT_EQ(b.bitmap, 2);
    EXPECT_EQ(b.command, kCmdC);
    EXPECT_EQ(b.state, plat::TBSTATE_ENABLED);
    EXPECT_EQ(bar.imageList().count(), 3);
    EXPECT_EQ(bar.HitTest(bar.itemRect(1).left + 2, 5), int(kCmdB));
    EXPECT_EQ(bar.HitTest(399, 5), -1);
}

TEST_F(OstToolBarBaseTest, ClicksReachTheMainWindowAndNotBetweenButtons)
{
    commontest::TestAppServices app;
    EXPECT_EQ(bar.SendCommand(kCmdA, 0), 0);  // no main window yet
    EXPECT_TRUE(host.commands.empty());
    app.SetMainWnd(&host);
    const plat::Rect r = bar.itemRect(0);
    bar.send(plat::WM_LBUTTONDOWN, 0, plat::makeLParam(r.left + 3, r.top + 3));
    bar.send(plat::WM_LBUTTONUP, 0, plat::makeLParam(r.left + 3, r.top + 3));
    EXPECT_GE(host.Count(kCmdA), 1);
    const std::size_t before = host.commands.size();
    bar.send(plat::WM_LBUTTONDOWN, 0, plat::makeLParam(390, 10));  // past the last button
    bar.send(plat::WM_LBUTTONUP, 0, plat::makeLParam(390, 10));
    EXPECT_EQ(host.commands.size(), before);
    app.SetMainWnd(nullptr);
}

TEST_F(OstToolBarBaseTest, TipsAreThePromptsCutTo79Characters)
{
    EXPECT_EQ(COstToolBarBase::TipText(kCmdA), "打开");
    EXPECT_EQ(COstToolBarBase::TipText(kCmdB), "保存");
    EXPECT_EQ(COstToolBarBase::TipText(kCmdC), "");
    const std::string cut = COstToolBarBase::TipText(kCmdLong);
    std::string want;
    for (int i = 0; i < 79; ++i) want += (i % 2) ? "行" : "a";
    EXPECT_EQ(cut, want);
    // Through the bar's own tip, which asks for the text when it shows.
    EXPECT_EQ(bar.tipText(kCmdA), "打开");
    plat::NmTtDispInfo narrow;
    narrow.hdr.idFrom = kCmdLong;
    bar.OnNeedTextA(kCmdLong, &narrow.hdr, nullptr);
    EXPECT_LT(std::strlen(narrow.szText), plat::kTipTextBuffer);
    EXPECT_EQ(want.compare(0, std::strlen(narrow.szText), narrow.szText), 0);
}

TEST_F(OstToolBarBaseTest, ButtonInfoEndsAtTheCountAndResetBringsTheSavedArrangementBack)
{
    char text[64] = {};
    plat::NmToolBar info;
    info.hdr.code = plat::TBN_GETBUTTONINFO;
    info.text = text;
    info.textMax = sizeof text;
    info.item = 0;
    EXPECT_EQ(bar.Ask(info.hdr), 1);
    EXPECT_STREQ(text, "打开\n打开文件");
    EXPECT_EQ(info.tbButton.command, kCmdA);
    info.item = 3;
    EXPECT_EQ(bar.Ask(info.hdr), 0);

    plat::NmToolBar begin;
    begin.hdr.code = plat::TBN_BEGINADJUST;
    bar.Ask(begin.hdr);
    bar.deleteButton(0);
    bar.deleteButton(0);
    ASSERT_EQ(bar.buttonCount(), 1);
    plat::NmToolBar reset;
    reset.hdr.code = plat::TBN_RESET;
    EXPECT_EQ(bar.Ask(reset.hdr), 1);
    ASSERT_EQ(bar.buttonCount(), 3);
    EXPECT_EQ(bar.commandToIndex(kCmdA), 0);

    plat::NmToolBar q;
    q.hdr.code = plat::TBN_QUERYDELETE;
    EXPECT_EQ(bar.Ask(q.hdr), 1);
    q.hdr.code = plat::TBN_QUERYINSERT;
    EXPECT_EQ(bar.Ask(q.hdr), 1);
}

TEST_F(OstToolBarBaseTest, FreeButtonsEmptiesTheCommandList)
{
    bar.FreeButtons();
    EXPECT_TRUE(bar.GetCommandList().empty());
}
