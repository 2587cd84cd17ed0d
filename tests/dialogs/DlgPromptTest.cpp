// The notice window: refused while empty, hidden for an empty text, shown by its timer; text
// kinds, web notices with size and title, the HTML notice file, plain notices sized to their
// text, the hover tip that goes with the mouse, and page titles that are no titles.
#include "dialogs/DlgPrompt.h"

#include "app/AppTestSupport.h"
#include "common/settings/PublicData.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TestSupport.h"

#include <gtest/gtest.h>

namespace DlgPromptTest_local {

class DlgPromptTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        apptest::ProgramDirTest::SetUp();
        plat::test::useSimulatedTimers(true);
    }
    void TearDown() override
    {
        plat::test::useSimulatedTimers(false);
        apptest::ProgramDirTest::TearDown();
    }
};

} // namespace DlgPromptTest_local
using namespace DlgPromptTest_local;

TEST_F(DlgPromptTest, RefusesToShowEmptyAndHidesForAnEmptyText)
{
    CDlgPrompt* cell = nullptr;
    {
        CDlgPrompt prompt(nullptr, &cell, "");
        EXPECT_EQ(cell, &prompt);
        EXPECT_TRUE(prompt.exists());
        EXPECT_FALSE(prompt.isVisible());
        prompt.setText("");
        EXPECT_FALSE(prompt.ShowPrompt(plat::SW_SHOW));
        prompt.SetNotice("有新消息", false);
        EXPECT_TRUE(prompt.ShowPrompt(plat::SW_SHOW));
        EXPECT_TRUE(prompt.isVisible());
        EXPECT_EQ(prompt.getDlgItemText(CDlgPrompt::kTextId), "有新消息");
        EXPECT_EQ(prompt.text(), "信息提示");
        prompt.SetNotice("", false);
        EXPECT_FALSE(prompt.isVisible());
        prompt.destroy();
        EXPECT_EQ(cell, nullptr);
    }
    EXPECT_EQ(cell, nullptr);
}

TEST_F(DlgPromptTest, ShowTimerBringsItUpOnce)
{
    CDlgPrompt* cell = nullptr;
    CDlgPrompt prompt(nullptr, &cell, "服务器消息");
    prompt.StartShowTimer(1000);
    plat::test::advanceSimulatedTime(999);
    EXPECT_FALSE(prompt.isVisible());
    plat::test::advanceSimulatedTime(1);
    EXPECT_TRUE(prompt.isVisible());
    EXPECT_FALSE(plat::test::hasSimulatedTimer(prompt.id(), CDlgPrompt::kShowTimerId));
    prompt.send(plat::WM_CLOSE);
    EXPECT_FALSE(prompt.exists());
    EXPECT_EQ(cell, nullptr);
}

TEST_F(DlgPromptTest, NoticeTextsAreClassifiedByTheirStart)
{
    const struct {
        const char* text;
        int kind;
    } cases[] = {
        {"  HTTP://a.cn/x", kNoticeUrl},    {"www.x.cn <html>", kNoticeUrl}, {"<html><b>x</b></html>", kNoticeHtml},
        {"a <HTML> b", kNoticeHtml},        {"html without marks", kNoticePlain}, {"ftp://a.cn/x", kNoticePlain},
        {"第一行\r\n第二行", kNoticePlain},
    };
    for (const auto& c : cases) EXPECT_EQ(ClassifyNoticeText(c.text), c.kind) << c.text;
    EXPECT_EQ(NoticeWebAddress("www.x.cn"), "http://www.x.cn");
    EXPECT_EQ(NoticeWebAddress("HTTP://a.cn/x"), "HTTP://a.cn/x");
    EXPECT_EQ(NoticeWebAddress("http:nohost"), "");
}

TEST_F(DlgPromptTest, AnAddressWithSizeAndTitleOpensInAWindowOfThatSize)
{
    CDlgPrompt* cell = nullptr;
    CDlgPrompt prompt(nullptr, &cell, "  HTTP://a.cn/x;400;300;公告");
    EXPECT_TRUE(prompt.IsWebMode());
    EXPECT_EQ(prompt.GetText(), "HTTP://a.cn/x");
    EXPECT_EQ(prompt.text(), "公告");
    EXPECT_EQ(prompt.windowRect().width(), 400);
    EXPECT_EQ(prompt.windowRect().height(), 300);
    EXPECT_FALSE(prompt.RichEdit().isVisible());

    // Fewer than three parts: the size stays, the title is the page's or "提示".
    prompt.SetNotice("http://a.cn/y;500", false);
    EXPECT_EQ(prompt.windowRect().width(), 400);
    EXPECT_EQ(prompt.text(), "提示");
    EXPECT_EQ(prompt.GetText(), "http://a.cn/y");

    prompt.SetNotice("www.x.cn <html>", false);
    EXPECT_TRUE(prompt.IsWebMode());
    EXPECT_EQ(prompt.GetText().rfind("http://www.x.cn", 0), 0u);
    // Another scheme is only text.
    prompt.SetNotice("http:nohost", false);
    EXPECT_FALSE(prompt.IsWebMode());
    EXPECT_EQ(prompt.getDlgItemText(CDlgPrompt::kTextId), "http:nohost");
}

TEST_F(DlgPromptTest, AnHtmlNoticeIsWrittenToTheNoticeFileAndOpenedFromIt)
{
    CDlgPrompt prompt(nullptr, nullptr, "<html><b>x</b></html>");
    EXPECT_TRUE(prompt.IsWebMode());
    EXPECT_EQ(prompt.GetText(), Path("Setting/Notice.cfg"));
    const std::string file = apptest::ReadFile(dir / "Setting" / "Notice.cfg");
    EXPECT_EQ(file.find("charset=utf-8"), file.find("charset"));
    EXPECT_NE(file.find("\r\n<html><b>x</b></html>"), std::string::npos);

    // Page titles that only name the notice file or the blank page leave the window text.
    prompt.setText("提示");
    const plat::MsgId titleMsg = plat::registerMessage("OnTitleChange");
    for (const std::string& title : {Path("Setting/notice.CFG"), std::string("Notice.cfg")}) {
        prompt.send(titleMsg, 0, reinterpret_cast<plat::LParam>(&title));
        EXPECT_EQ(prompt.text(), "提示") << title;
    }
    const std::string real = "今日公告";
    prompt.send(titleMsg, 0, reinterpret_cast<plat::LParam>(&real));
    EXPECT_EQ(prompt.text(), "今日公告");
}

TEST_F(DlgPromptTest, APlainNoticeOfTwoShortLinesIsTwoHundredWide)
{
    const std::string text = "第一行\r\n第二行";
    CDlgPrompt prompt(nullptr, nullptr, text);
    EXPECT_FALSE(prompt.IsWebMode());
    int h = 0;
    {
        auto client = prompt.RichEdit().getDc();
        ASSERT_TRUE(client);
        if (const plat::Font* font = GetPublicData()->GetStandardTextFont()) client->dc().selectFont(*font);
        h = client->dc().getTextExtent(text).cy;
    }
    EXPECT_EQ(prompt.windowRect().width(), 200);
    EXPECT_EQ(prompt.windowRect().height(), std::max(100, (h + 7) * 3 + 40));
    EXPECT_EQ(prompt.text(), "信息提示");
    EXPECT_EQ(prompt.getDlgItemText(CDlgPrompt::kTextId), "第一行\n第二行");
}

TEST_F(DlgPromptTest, AHoverTipClosesOnceTheMouseLeavesButNotJustAboveIt)
{
    CDlgPrompt* cell = nullptr;
    auto tip = std::make_unique<CDlgPrompt>(nullptr, &cell, "http://a.cn/tip;200;100", CDlgPrompt::kDialogId, 1);
    tip->setWindowPos(0, 300, 300, 200, 100, plat::SWP_NOZORDER);
    const plat::Rect r = tip->windowRect();
    plat::setCursorPos(plat::Point{r.left + 10, r.top + 10});
    if (plat::getCursorPos() != plat::Point{r.left + 10, r.top + 10}) GTEST_SKIP() << "no pointer to place here";
    plat::test::advanceSimulatedTime(CDlgPrompt::kHoverTimerMs);
    EXPECT_NE(cell, nullptr);
    plat::setCursorPos(plat::Point{r.left + 10, r.top - 20});
    plat::test::advanceSimulatedTime(CDlgPrompt::kHoverTimerMs);
    EXPECT_NE(cell, nullptr);
    plat::setCursorPos(plat::Point{r.left + 10, r.top - 30});
    plat::test::advanceSimulatedTime(CDlgPrompt::kHoverTimerMs);
    EXPECT_EQ(cell, nullptr);
    EXPECT_FALSE(tip->exists());
}
