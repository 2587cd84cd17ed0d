#include "app/OstDayTip.h"

#include "AppTestSupport.h"
#include "app/CommandLineInfo.h"
#include "app/KtControlApp.h"
#include "app/resources/DayTipResources.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/paint/Screen.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

namespace day_tip_test_local {

class DayTipTest : public apptest::ProgramDirTest {
protected:
    void TearDown() override
    {
        plat::clearModalAnswers();
        apptest::ProgramDirTest::TearDown();
    }
    // Setting/tips.txt, read-only as an install may leave it.
    void WriteTips(const std::string& bytes)
    {
        const std::filesystem::path tips = dir / "Setting" / kTipFileName;
        apptest::WriteFile(tips, bytes);
        std::filesystem::permissions(tips, std::filesystem::perms::owner_read |
                                               std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
    }
    int FilePos() { return app.GetProfileInt(kTipSection, kTipFilePosKey, -1); }

    CKtControlApp app;
};

// Runs fn on the dialog of the next modal request and ends it with the given result.
void AnswerDayTip(std::function<void(COstDayTip&)> fn, int result = plat::IDOK)
{
    plat::pushModalAnswer([fn, result](const plat::ModalRequest& req) {
        if (auto* dlg = dynamic_cast<COstDayTip*>(plat::Window::fromId(req.window))) fn(*dlg);
        return result;
    });
}

} // namespace day_tip_test_local

using day_tip_test_local::DayTipTest;

TEST_F(DayTipTest, TipsRunInOrderAndWrapAtTheEnd)
{
    WriteTips("t1\th1\tf1  \nt2\th2\n");
    COstDayTip tip;
    ASSERT_TRUE(tip.IsFileOpen());

    tip.GetNextTip();
    EXPECT_EQ(tip.m_strTip, "t1");
    EXPECT_EQ(tip.m_strHeader, "h1");
    EXPECT_EQ(tip.m_strFooter, "f1");
    EXPECT_EQ(FilePos(), 11);

    tip.GetNextTip();
    EXPECT_EQ(tip.m_strTip, "t2");
    EXPECT_EQ(tip.m_strHeader, "h2");
    EXPECT_EQ(tip.m_strFooter, "");
    EXPECT_EQ(FilePos(), 17);

    tip.GetNextTip();
    EXPECT_EQ(tip.m_strTip, "t1");
    EXPECT_EQ(tip.m_strHeader, "h1");
    EXPECT_EQ(FilePos(), 11);
    EXPECT_EQ(tip.m_nHelpId, 0);
}

TEST_F(DayTipTest, LinesSplitIntoTipHeaderAndFooter)
{
    struct Case {
        const char* line;
        const char* tip;
        const char* header;
        const char* footer;
    };
    const Case cases[] = {
        {"plain tip", "plain tip", "您是否知道...", ""},
        {"tip\thead", "tip", "head", ""},
        {"tip\thead\tfoot", "tip", "head", "foot"},
        {"tip\t\tfoot", "tip", "您是否知道...", "foot"},
        {"tip\thead\t x\ty  \t ", "tip", "head", " xy"},
        {"\t\t", "", "您是否知道...", ""},
        {"crlf\thead\r", "crlf", "head", ""},
    };
    for (const Case& c : cases) {
        WriteTips(std::string(c.line) + "\n");
        COstDayTip tip;
        tip.GetNextTip();
        EXPECT_EQ(tip.m_strTip, c.tip) << c.line;
        EXPECT_EQ(tip.m_strHeader, c.header) << c.line;
        EXPECT_EQ(tip.m_strFooter, c.footer) << c.line;
        std::filesystem::remove(dir / "Setting" / kTipFileName);
    }
}

TEST_F(DayTipTest, LinesReadAsUtf8OrGbk)
{
    WriteTips("\xEF\xBB\xBF" "第一条\n" + plat::toGbk("第二条\t标题") + "\n");
    COstDayTip tip;
    tip.GetNextTip();
    EXPECT_EQ(tip.m_strTip, "第一条");
    tip.GetNextTip();
    EXPECT_EQ(tip.m_strTip, "第二条");
    EXPECT_EQ(tip.m_strHeader, "标题");
}

TEST_F(DayTipTest, AnEmptyFileReadsNothing)
{
    WriteTips("");
    COstDayTip tip;
    tip.GetNextTip();
    EXPECT_EQ(tip.m_strTip, "");
    EXPECT_EQ(tip.m_strHeader, "");
    EXPECT_EQ(FilePos(), -1);
}

TEST_F(DayTipTest, AMissingFileSaysSoAndDisablesNext)
{
    bool seen = false;
    day_tip_test_local::AnswerDayTip([&](COstDayTip& dlg) {
        seen = true;
        EXPECT_EQ(dlg.getDlgItemText(IDC_TIP_HEADER), "Oops!");
        EXPECT_EQ(dlg.getDlgItemText(IDC_TIP_TEXT), "文件不存在！");
        ASSERT_NE(dlg.item(IDC_TIP_NEXT), nullptr);
        EXPECT_FALSE(dlg.item(IDC_TIP_NEXT)->isEnabled());
        EXPECT_FALSE(dlg.item(IDC_TIP_MORE)->isVisible());
        EXPECT_EQ(dlg.isDlgButtonChecked(IDC_TIP_STARTUP), 1);
    });
    app.ShowTipOfTheDay();
    EXPECT_TRUE(seen);
    // OK keeps the start-up setting as the check box shows it.
    EXPECT_EQ(app.GetProfileInt(kTipSection, kTipStartupKey, -1), 0);
}

TEST_F(DayTipTest, StartUpOneShowsNoTipAtStartButTheCommandDoes)
{
    WriteTips("t1\nt2\n");
    std::vector<std::uint32_t> shown;
    plat::setModalHook([&](const plat::ModalRequest& req) {
        shown.push_back(req.templateId);
        return plat::IDOK;
    });
    CCommandLineInfo info;
    info.m_bShowSplash = true;

    app.WriteProfileInt(kTipSection, kTipStartupKey, 1);
    app.ShowTipAtStartup(info);
    EXPECT_TRUE(shown.empty());
    app.ShowTipOfTheDay();
    EXPECT_EQ(shown, std::vector<std::uint32_t>{IDD_DAY_TIP});
    // The menu command's OK keeps it switched off (the box was shown unchecked).
    EXPECT_EQ(app.GetProfileInt(kTipSection, kTipStartupKey, -1), 1);

    shown.clear();
    app.WriteProfileInt(kTipSection, kTipStartupKey, 0);
    app.ShowTipAtStartup(info);
    EXPECT_EQ(shown, std::vector<std::uint32_t>{IDD_DAY_TIP});

    // Not when started for embedding or automation.
    shown.clear();
    info.m_bShowSplash = false;
    app.ShowTipAtStartup(info);
    EXPECT_TRUE(shown.empty());
}

TEST_F(DayTipTest, OkWritesWhetherToShowAtStartUp)
{
    WriteTips("t1\n");
    day_tip_test_local::AnswerDayTip([](COstDayTip& dlg) { dlg.checkDlgButton(IDC_TIP_STARTUP, 0); });
    app.ShowTipOfTheDay();
    EXPECT_EQ(app.GetProfileInt(kTipSection, kTipStartupKey, -1), 1);

    // Cancel writes nothing.
    app.WriteProfileInt(kTipSection, kTipStartupKey, 7);
    day_tip_test_local::AnswerDayTip([](COstDayTip&) {}, plat::IDCANCEL);
    app.ShowTipOfTheDay();
    EXPECT_EQ(app.GetProfileInt(kTipSection, kTipStartupKey, -1), 7);
}

TEST_F(DayTipTest, NextShowsTheFollowingTipAndThePageIsPainted)
{
    WriteTips("t1\th1\nt2\th2\n");
    std::string before, after;
    day_tip_test_local::AnswerDayTip([&](COstDayTip& dlg) { before = dlg.getDlgItemText(IDC_TIP_HEADER); },
                                     IDC_TIP_NEXT);
    day_tip_test_local::AnswerDayTip([&](COstDayTip& dlg) {
        after = dlg.getDlgItemText(IDC_TIP_HEADER);
        const QImage img = plat::test::renderWindow(dlg);
        const plat::Rect frame = dlg.screenToClient(dlg.item(IDC_TIP_FRAME)->windowRect());
        const plat::Rect bulb = dlg.screenToClient(dlg.item(IDC_TIP_BULB)->windowRect());
        // The strip left of the bulb's right edge in the shadow colour, the rest white.
        const plat::Color shadow = plat::getSysColor(plat::COLOR_BTNSHADOW);
        const QRgb strip = img.pixel(frame.left + 7, frame.bottom - 8);
        EXPECT_EQ(plat::rgb(qRed(strip), qGreen(strip), qBlue(strip)), shadow);
        const QRgb page = img.pixel(frame.right - 8, frame.bottom - 8);
        EXPECT_EQ(plat::rgb(qRed(page), qGreen(page), qBlue(page)), plat::rgb(255, 255, 255));
        // The bulb's white corner took the shadow colour too.
        const QRgb corner = img.pixel(bulb.left, bulb.top);
        EXPECT_EQ(plat::rgb(qRed(corner), qGreen(corner), qBlue(corner)), shadow);
    });
    app.ShowTipOfTheDay();
    EXPECT_TRUE(before == "h1" || before == "h2") << before;
    EXPECT_NE(after, before);
    EXPECT_TRUE(after == "h1" || after == "h2") << after;
}

// The tips that ship with the program (the build copies them into the program folder): the first
// start shows one of them, and 下一个 walks every line, each a tip with its own title, and wraps.
TEST_F(DayTipTest, TheShippedTipsShowARealTipAndNextWalksThemAll)
{
    const std::filesystem::path shipped = std::filesystem::path(ORVEX_BINARY_DIR) / "bin" / "Setting" / kTipFileName;
    ASSERT_TRUE(std::filesystem::exists(shipped)) << shipped;
    const std::string bytes = apptest::ReadFile(shipped);
    WriteTips(bytes);
    const auto lines = std::count(bytes.begin(), bytes.end(), '\n');
    ASSERT_GE(lines, 15);  // the first tip is a random one of the first 15 lines

    bool seen = false;
    std::set<std::string> tips;
    day_tip_test_local::AnswerDayTip([&](COstDayTip& dlg) {
        seen = true;
        EXPECT_NE(dlg.getDlgItemText(IDC_TIP_HEADER), "Oops!");
        EXPECT_FALSE(dlg.getDlgItemText(IDC_TIP_TEXT).empty());
        ASSERT_NE(dlg.item(IDC_TIP_NEXT), nullptr);
        EXPECT_TRUE(dlg.item(IDC_TIP_NEXT)->isEnabled());
        for (long i = 0; i < lines; ++i) {
            dlg.send(plat::WM_COMMAND, plat::WParam(IDC_TIP_NEXT), 0);
            const std::string tip = dlg.getDlgItemText(IDC_TIP_TEXT);
            EXPECT_FALSE(tip.empty());
            EXPECT_NE(dlg.getDlgItemText(IDC_TIP_HEADER), "您是否知道...") << tip;
            tips.insert(tip);
        }
    });
    ShowDayTip(true);
    EXPECT_TRUE(seen);
    EXPECT_EQ(long(tips.size()), lines);
}
