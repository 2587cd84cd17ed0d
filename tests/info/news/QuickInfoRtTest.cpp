// The real-time notices by the pop-up settings, and the pop-up settings dialog.
#include "common/AppServices.h"
#include "common/settings/IniFile.h"
#include "info/news/DlgNewsSet.h"
#include "info/news/QuickInfoLibApp.h"
#include "view/pages/ViewQuickInfoRt.h"
#include "platform/ui/TestSupport.h"

#include "NewsTestSupport.h"

#include <gtest/gtest.h>

namespace {

class TestApp : public AppServices {
public:
    plat::Window* GetMainWnd() const override { return nullptr; }
};

class QuickInfoRtTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        newstest::EnsureApp();
        plat::test::useSimulatedTimers(true);
        NewsPopupType = 0;
    }
    void TearDown() override
    {
        view.reset();
        plat::test::useSimulatedTimers(false);
    }
    void Open(const std::string& settings)
    {
        dir = std::make_unique<newstest::ProgramDir>(settings);
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = {0, 0, 100, 100};
        ASSERT_TRUE(parent.create(p));
        view = std::make_unique<CViewQuickInfoRt>();
        ASSERT_TRUE(view->createChild(parent, plat::Rect {}, 0, plat::WS_CHILD | plat::WS_VISIBLE));
    }
    // The library's latest record, then its level to the manager, as delivery does.
    void Deliver(const std::string& id, int level = 1, int action = 1)
    {
        FlashNewsItem item;
        item.action = action;
        item.newsId = id;
        item.level = level;
        item.title = "标题" + id;
        lib.SetLatestItem(item);
        view->send(kMsgQuickInfoLevel, 0, level);
    }
    std::vector<std::string> ActiveIds() const
    {
        std::vector<std::string> ids;
        for (CDlgRt* n : view->ActiveNotices()) ids.push_back(n->m_record.newsId);
        return ids;
    }

    std::unique_ptr<newstest::ProgramDir> dir;
    CQuickInfoLibApp lib;
    plat::Window parent;
    std::unique_ptr<CViewQuickInfoRt> view;
};

TEST_F(QuickInfoRtTest, ThePopupKindDecidesWhichLevelsPopUp)
{
    struct Case {
        std::string settings;
        std::size_t shownOfLevels1And3;
    };
    for (const Case& c : {Case {"NewsSet=2\n", 1}, Case {"NewsSet=3\n", 0}, Case {"", 2}, Case {"NewsSet=1\n", 2}}) {
        view.reset();
        parent.destroy();
        dir.reset();  // the folder's name is the process's: one at a time
        Open(c.settings);
        Deliver("a", 1);
        Deliver("b", 3);
        EXPECT_EQ(view->ActiveNotices().size(), c.shownOfLevels1And3) << c.settings;
    }
}

TEST_F(QuickInfoRtTest, AFourthItemReusesTheOldestNoticeAtTheTop)
{
    Open("");
    Deliver("1");
    Deliver("2");
    Deliver("3");
    CDlgRt* oldest = view->ActiveNotices().front();
    EXPECT_TRUE(view->FreeNotices().empty());
    Deliver("4");
    EXPECT_EQ(ActiveIds(), (std::vector<std::string> {"2", "3", "4"}));
    EXPECT_EQ(view->ActiveNotices().back(), oldest);
    EXPECT_EQ(oldest->m_nStackIndex, 2);
    EXPECT_EQ(oldest->m_record.title, "标题4");
    // Stacked upwards from the work area's bottom right.
    const plat::Rect a = view->ActiveNotices().front()->windowRect();
    const plat::Rect c = oldest->windowRect();
    EXPECT_EQ(a.right, c.right);
    EXPECT_EQ(c.bottom, a.bottom - 2 * a.height());
}

TEST_F(QuickInfoRtTest, NewTimeZeroStaysEightSecondsAndForeverStaysUntilClosed)
{
    Open("NewTime=0\n");
    Deliver("a");
    EXPECT_EQ(view->GetPopupTime(), 8000);
    EXPECT_EQ(plat::test::simulatedTimerInterval(view->id(), kRtNoticeTimerFirst), 8000u);
    plat::test::advanceSimulatedTime(8000);
    EXPECT_TRUE(view->ActiveNotices().empty());
    EXPECT_EQ(view->FreeNotices().size(), 3u);

    IniWriteString(kNewsSetSection, "NewTimeForever", "1", NewsSettingsFile());
    Deliver("b");
    EXPECT_FALSE(plat::test::hasSimulatedTimer(view->id(), view->ActiveNotices().front()->m_nTimerId));
    view->OnNewsPopupClosed(view->ActiveNotices().front());
    EXPECT_TRUE(view->ActiveNotices().empty());
}

TEST_F(QuickInfoRtTest, ARemovalAfterTheTimeoutChangesNothing)
{
    Open("");
    Deliver("a");
    Deliver("b");
    plat::test::advanceSimulatedTime(8000);
    const std::list<CDlgRt*> free = view->FreeNotices();
    Deliver("a", 1, 3);
    EXPECT_TRUE(view->ActiveNotices().empty());
    EXPECT_EQ(view->FreeNotices(), free);
    // While shown, a removal hides exactly its notice; an update re-reads the title.
    Deliver("c");
    Deliver("d");
    lib.SetLatestItem([] {
        FlashNewsItem i;
        i.action = 2;
        i.newsId = "d";
        i.title = "新";
        return i;
    }());
    view->send(kMsgQuickInfoLevel, 0, 1);
    EXPECT_EQ(view->ActiveNotices().back()->m_record.title, "新");
    Deliver("c", 1, 3);
    EXPECT_EQ(ActiveIds(), (std::vector<std::string> {"d"}));
    EXPECT_EQ(view->ActiveNotices().front()->m_nStackIndex, 0);
}

TEST_F(QuickInfoRtTest, TheInfoModuleMessageAnswersOnlyTheClear)
{
    Open("");
    EXPECT_EQ(view->send(InfoModuleOperateMessage(), 6, 0), 0);
    EXPECT_EQ(view->send(InfoModuleOperateMessage(), 1, 0), plat::LParam(-1));
}

class DlgNewsSetTest : public ::testing::Test {
protected:
    void Open(const std::string& settings)
    {
        newstest::EnsureApp();
        NewsPopupType = 0;
        dir = std::make_unique<newstest::ProgramDir>(settings);
        app.SetProfileFile(NewsSettingsFile());
        ASSERT_TRUE(dialog.createModeless(nullptr));
        dialog.InitControls();
        dialog.show(plat::SW_SHOW);
    }
    std::string Read(const char* key) const
    {
        return IniReadString(kNewsSetSection, key, "<none>", NewsSettingsFile());
    }
    std::unique_ptr<newstest::ProgramDir> dir;
    TestApp app;
    CDlgNewsSet dialog;
};

TEST_F(DlgNewsSetTest, AnEmptyProfileShowsAllNewsAndEightSeconds)
{
    Open("");
    EXPECT_EQ(dialog.isDlgButtonChecked(IDC_NEWS_ALL), 1);
    EXPECT_EQ(dialog.isDlgButtonChecked(IDC_NEWS_IMPORTANT), 0);
    EXPECT_EQ(dialog.isDlgButtonChecked(IDC_NEWS_MANUAL), 1);
    EXPECT_EQ(dialog.isDlgButtonChecked(IDC_NEWS_FOREVER), 0);
    EXPECT_EQ(dialog.getDlgItemText(IDC_NEWS_SECONDS), "8");
    EXPECT_EQ(dialog.isDlgButtonChecked(IDC_NEWS_POP), 0);
    EXPECT_EQ(NewsPopupType, 1);
    EXPECT_EQ(Read("NewsSet"), "<none>");
}

TEST_F(DlgNewsSetTest, ClosingWritesTheWholeSecondsBack)
{
    Open("NewTime=8500\n");
    EXPECT_EQ(dialog.getDlgItemText(IDC_NEWS_SECONDS), "8");
    dialog.OnCancel();
    EXPECT_EQ(Read("NewTime"), "8000");
    EXPECT_EQ(Read("NewTimeForever"), "0");
}

TEST_F(DlgNewsSetTest, ForeverKeepsNewTime)
{
    Open("NewTime=5000\n");
    dialog.pressButton(IDC_NEWS_FOREVER);
    EXPECT_EQ(dialog.ManualTime(), 0);
    dialog.OnCancel();
    EXPECT_EQ(Read("NewTimeForever"), "1");
    EXPECT_EQ(Read("NewTime"), "5000");
}

TEST_F(DlgNewsSetTest, ZeroSecondsWriteZeroWhichReadsAsEightSeconds)
{
    Open("");
    dialog.setDlgItemText(IDC_NEWS_SECONDS, "0");
    dialog.OnCancel();
    EXPECT_EQ(Read("NewTime"), "0");
    EXPECT_EQ(ReadNewsPopupTime(), 8000);
}

TEST_F(DlgNewsSetTest, NewsTypeAndPopAreSavedAtTheClick)
{
    Open("");
    dialog.pressButton(IDC_NEWS_IMPORTANT);
    EXPECT_EQ(NewsPopupType, 2);
    EXPECT_EQ(Read("NewsSet"), "2");
    dialog.pressButton(IDC_NEWS_POP);
    EXPECT_EQ(app.GetProfileString(kFloatPopSection, "POP", ""), dialog.isDlgButtonChecked(IDC_NEWS_POP) ? "1" : "0");
}

TEST_F(DlgNewsSetTest, AClickInTheCloseSquareSavesAndCloses)
{
    Open("");
    const plat::Rect r = dialog.clientRect();
    dialog.send(plat::WM_LBUTTONDOWN, 0, plat::makeLParam(r.right - 40, r.top + 10));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Read("NewTimeForever"), "<none>");
    dialog.send(plat::WM_LBUTTONDOWN, 0, plat::makeLParam(r.right - 10, r.top + 10));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Read("NewTimeForever"), "0");
    EXPECT_EQ(Read("NewTime"), "8000");
}

}  // namespace
