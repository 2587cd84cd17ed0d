#include "app/mainframe/MainFrame.h"

#include "app/AppTestSupport.h"
#include "app/HaldenApp.h"
#include "app/KtMultiDocTemplate.h"
#include "app/resources/AppResources.h"
#include "common/settings/FormulaLinks.h"
#include "platform/frame/DocTemplate.h"
#include "platform/ui/App.h"
#include "view/pagefile/KtDocManager.h"

#include "platform/base/ClassRegistry.h"
#include "platform/frame/MdiChild.h"
#include "platform/frame/View.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using apptest::ProgramDirTest;

namespace {

// Records the timers that fire.
class TimerFrame : public CMainFrame {
public:
    std::vector<std::uint32_t> timers;

protected:
    void onTimer(std::uint32_t timerId) override
    {
        timers.push_back(timerId);
        CMainFrame::onTimer(timerId);
    }
};

class MainFrameTest : public ProgramDirTest {};

} // namespace

TEST_F(MainFrameTest, FrameFromAnEmptyProgramFolder)
{
    TimerFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    EXPECT_EQ(GetMainFrame(), &frame);
    EXPECT_EQ(frame.className(), kMainFrameClass);
    EXPECT_EQ(frame.text(), "Orvex行情分析终端");
    EXPECT_EQ(frame.GetTitlePrefix(), "Orvex行情分析终端");
    EXPECT_EQ(frame.style() & plat::WS_CAPTION, 0u);
    EXPECT_EQ(frame.style() & 0x3u, 0x3u);
    EXPECT_EQ(frame.TestFrameMode(0xFFFF), kFrameModeCreated);
    EXPECT_EQ(TestMainFrameMode(4), 4);

    // The tray icon with its tip, the tool tip, the hidden tool bar and the menu bar.
    EXPECT_TRUE(frame.GetTrayIcon().isAdded());
    EXPECT_EQ(frame.GetTrayIcon().iconId(), kIdiProgramIcon);
    EXPECT_EQ(frame.GetTrayIcon().tip(), "Orvex行情分析终端");
    EXPECT_TRUE(frame.GetToolTip().exists());
    ASSERT_NE(frame.GetHiddenToolBar(), nullptr);
    EXPECT_FALSE(frame.isControlBarVisible(*frame.GetHiddenToolBar()));
    EXPECT_EQ(frame.GetHiddenToolBar()->buttonCount(),
              static_cast<int>(HiddenToolBarCommands().size()));
    ASSERT_NE(frame.menu(), nullptr);
    EXPECT_FALSE(frame.GetAccelerators().entries().empty());

    // Requests to the main window and the formula library's result data need the frame.
    EXPECT_EQ(GetRequestMainWindow(), frame.id());
    EXPECT_NE(GetResultAlloc(), nullptr);
    EXPECT_NE(GetResultFree(), nullptr);
    frame.destroy();
    EXPECT_EQ(GetMainFrame(), nullptr);
    EXPECT_EQ(GetRequestMainWindow(), 0u);
}

TEST_F(MainFrameTest, VersionNameOfAdvanceFileGivesTheTitle)
{
    apptest::WriteFile(dir / "Setting/AdvanceFile.cfg", "[主程序版本名称]\n版本名称=测试版\n");
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    EXPECT_EQ(frame.text(), "测试版");
    EXPECT_EQ(frame.GetTrayIcon().tip(), "Orvex行情分析终端");

    apptest::WriteFile(dir / "Setting/AdvanceFile.cfg", "[主程序版本名称]\n版本名称=\n");
    frame.UpdateMainTitle(true);
    EXPECT_EQ(frame.text(), "Orvex行情分析终端");
}

TEST_F(MainFrameTest, SecondFrameArmsNoSecondStartTimer)
{
    const bool armedBefore = IsStartTimerSet();
    TimerFrame first;
    ASSERT_TRUE(first.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    EXPECT_TRUE(IsStartTimerSet());
    TimerFrame second;
    ASSERT_TRUE(second.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    EXPECT_NE(first.GetFrameHandle(), second.GetFrameHandle());

    for (int i = 0; i < 30; ++i) plat::App::processEvents(50);
    const std::uint32_t firstStart = first.GetFrameHandle() + kStartTimerOffset;
    const auto fired = [](const TimerFrame& f, std::uint32_t id) {
        return std::count(f.timers.begin(), f.timers.end(), id);
    };
    EXPECT_EQ(fired(first, firstStart), armedBefore ? 0 : 1);
    EXPECT_TRUE(second.timers.empty());
}

// A template whose frame or view class the program does not know opens nothing (论坛资讯浏览 and
// the super-stock page did so): every row's classes can be made.
TEST_F(MainFrameTest, EveryTemplatesFrameAndViewClassCanBeMade)
{
    CHaldenApp app({});
    app.RegisterClasses();
    for (const DocTemplateRow& row : DocTemplateRows()) {
        EXPECT_TRUE(plat::ClassRegistry::contains<plat::MdiChild>(row.frameClass)) << row.viewType;
        // The finance analysis class is listed without any implementation, as its page says.
        if (std::string(row.viewClass) == "CViewFinanceAnalysis") continue;
        EXPECT_TRUE(plat::ClassRegistry::contains<plat::View>(row.viewClass)) << row.viewType << ' ' << row.viewClass;
    }
}

TEST_F(MainFrameTest, TwentyTemplatesInOrderWithTheQuoteTableAsDefault)
{
    CHaldenApp app({});
    EXPECT_EQ(app.CreateDocTemplates(), 20);
    CKtDocManager* manager = app.GetDocManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->templates().size(), 20u);
    const auto& types = manager->ViewTypes();
    ASSERT_EQ(types.size(), DocTemplateRows().size());
    const std::uint16_t expected[] = {26043, 28497, 28495, 65535, 29856, 26201, 30191,
                                      28491, 28691, 26040, 26023, 26024, 26025, 26041,
                                      28791, 28496, 30649, 29899, 30058, 29902};
    for (std::size_t i = 0; i < types.size(); ++i) {
        EXPECT_EQ(types[i].first, expected[i]) << i;
        EXPECT_EQ(types[i].second, manager->templates()[i]) << i;
        EXPECT_EQ(types[i].second->resourceId(), IDR_HALDENTYPE) << i;
    }
    EXPECT_EQ(manager->FindViewTemplate(65535), app.m_pDefaultTemplate);
    EXPECT_EQ(manager->templates()[3], app.m_pDefaultTemplate);
    EXPECT_EQ(manager->FindViewTemplate(12345), nullptr);  // OpenViewType then opens the split page
}
