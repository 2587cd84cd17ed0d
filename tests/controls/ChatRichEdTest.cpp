// The chat log: time stamps, colours, the size limit, the focus, queued messages and links.
#include "controls/ChatRichEd.h"

#include "ControlTestHost.h"
#include "platform/controls/Edit.h"
#include "platform/ui/App.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/TestSupport.h"

#include <regex>
#include <string>
#include <vector>

namespace chatrichedtest_local {

using namespace ctltest;
using plat::rgb;

class ChatLogTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        ASSERT_TRUE(host.Make({0, 0, 500, 300}));
        ASSERT_TRUE(log.create(plat::WS_VISIBLE, {0, 0, 480, 200}, host, 1200));
        plat::setOpenUrlHookForTests([this](const std::string& url) { opened.push_back(url); });
        plat::test::resetInjectedState();
    }
    void TearDown() override
    {
        plat::setOpenUrlHookForTests(nullptr);
        log.destroy();
        host.destroy();
        ControlTest::TearDown();
    }
    // A point inside character ch.
    plat::Point Inside(int ch)
    {
        const plat::Point a = log.posFromChar(ch);
        const plat::Point b = log.posFromChar(ch + 1);
        return {(a.x + b.x) / 2, a.y + 4};
    }
    void Click(int ch)
    {
        ASSERT_TRUE(plat::test::injectMouse(log, plat::WM_LBUTTONDOWN, Inside(ch)));
        ASSERT_TRUE(plat::test::injectMouse(log, plat::WM_LBUTTONUP, Inside(ch)));
    }
    CommandHost host;
    CChatRichEd log;
    std::vector<std::string> opened;
};

std::string Lines(char c, int count)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += std::string(99, c) + "\n";
    return s;
}

TEST_F(ChatLogTest, PastTheLimitTheFirstFiftyThousandGoAfterTheInsertion)
{
    log.SetTimeStamps(false);
    log.setText(Lines('a', 500) + Lines('b', 800)); // 130000 characters
    ASSERT_EQ(log.textLength(), 130000);
    log.AddLine("尾\n", rgb(0, 0, 255));
    EXPECT_EQ(log.textLength(), 80002);
    const std::string text = log.text();
    EXPECT_EQ(text.substr(0, 3), "bbb");
    EXPECT_EQ(text.find('a'), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 4), "尾\n");
}

TEST_F(ChatLogTest, AtTheLimitNothingIsDropped)
{
    log.SetTimeStamps(false);
    log.setText(Lines('a', 1250)); // 125000: not more than the limit
    log.AddLine("x", 0);
    EXPECT_EQ(log.textLength(), 125001);
    EXPECT_EQ(log.text().front(), 'a');
}

TEST_F(ChatLogTest, LinesStartWithTheTimeUnlessTheFlagIsOff)
{
    log.AddLine("行情已连接\n", rgb(255, 0, 0));
    EXPECT_TRUE(std::regex_match(log.text(), std::regex("[0-2][0-9]:[0-5][0-9]:[0-5][0-9] 行情已连接\n")))
        << log.text();
    log.Clear();
    EXPECT_EQ(log.textLength(), 0);
    log.SetTimeStamps(false);
    log.AddLine("原样 %s %d", 0);
    EXPECT_EQ(log.text(), "原样 %s %d");
}

TEST_F(ChatLogTest, ColourZeroIsBlackOverAnotherDefaultColour)
{
    log.SetTimeStamps(false);
    plat::CharFormat red;
    red.mask = plat::CFM_COLOR;
    red.color = rgb(255, 0, 0);
    log.setDefaultCharFormat(red);
    log.AddLine("黑", 0);
    log.AddLine("蓝", rgb(0, 0, 255));
    EXPECT_EQ(log.colorAt(0), rgb(0, 0, 0));
    EXPECT_EQ(log.colorAt(1), rgb(0, 0, 255));
    EXPECT_EQ(log.DefaultCharFormat().faceName, "宋体");
    EXPECT_EQ(log.DefaultCharFormat().heightTwips, 200);
}

TEST_F(ChatLogTest, AppendingLeavesTheFocusWhereItWas)
{
    plat::Edit other;
    ASSERT_TRUE(other.create(plat::WS_VISIBLE, {0, 210, 200, 230}, host, 1201));
    other.setFocus();
    plat::App::processEvents(10);
    ASSERT_EQ(plat::Window::focus(), other.id());
    log.AddLine("提示\n", 0);
    log.AppendMessage("又一条\n", 0);
    plat::App::processEvents(10);
    EXPECT_EQ(plat::Window::focus(), other.id());
    EXPECT_NE(log.text().find("又一条"), std::string::npos);
}

TEST_F(ChatLogTest, FrozenMessagesWaitWithoutTheirColour)
{
    log.Freeze(true);
    log.AppendMessage("排队\n", rgb(0, 255, 0));
    EXPECT_EQ(log.textLength(), 0);
    ASSERT_EQ(log.QueuedMessages().size(), 1u);
    EXPECT_EQ(log.QueuedMessages().front(), "排队\n");
}

TEST_F(ChatLogTest, OnlyWebLinksReachTheOpener)
{
    log.SetTimeStamps(false);
    log.AddLine("见 https://example.com/news 与 file:/etc/hosts 完\n", 0);
    plat::App::processEvents(10);
    Click(8);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://example.com/news");
    // The click on the link keeps the selection that was there.
    int s = -1, e = -1;
    log.getSel(&s, &e);
    EXPECT_FALSE(s > 2 && s < 26);
    Click(34); // file:
    Click(0);  // plain text
    EXPECT_EQ(opened.size(), 1u);
}

}  // namespace chatrichedtest_local
using namespace chatrichedtest_local;
