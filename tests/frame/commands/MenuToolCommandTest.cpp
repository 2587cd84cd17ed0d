// The main menu's tool, settings and session commands: style templates, restoring the defaults,
// full screen, the password change request, the session commands, the alarm switch, the
// double-chart refusal, the update notes' address and the interval report's dates.
#include "frame/commands/MenuCommandTestSupport.h"

#include "common/settings/FilterMenuPath.h"
#include "host/Messages.h"
#include "chart/objects/KtRequest.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "frame/commands/MenuCommandState.h"
#include "platform/base/Path.h"
#include "platform/ui/App.h"
#include "frame/ChildFrameProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace menutoolcommandtest_local {

using namespace menutest;

std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) { return std::uint16_t(b[at] | (b[at + 1] << 8)); }
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

class AlarmFrame : public SessionFrame {
public:
    std::intptr_t OnCompileData(std::uintptr_t w, std::intptr_t l) override
    {
        compiled.emplace_back(int(w), int(l));
        return 0;
    }
    std::vector<std::pair<int, int>> compiled;
};

// A price-alert list that answers "Compile Data" 5 with 1.
class AlarmList : public plat::Window {
protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage(kMsgCompileData) && w == 5) return 1;
        return plat::Window::onMessage(msg, w, l);
    }
};

class MenuToolTest : public MenuCommandTest {
protected:
    std::string Setting(const std::string& name) { return plat::programDir() + "Setting/" + name; }
    void TearDown() override
    {
        SetMenuOption(0x100, false);
        MenuCommandTest::TearDown();
    }
};

} // namespace menutoolcommandtest_local
using namespace menutoolcommandtest_local;

TEST_F(MenuToolTest, ATemplateMissingFromTheFileChangesNoColourButIsStoredAndRefreshes)
{
    frametest::WriteFile(Setting("ColorTempl.cfg"), "[白色经典]\nx=1;1;0;1;255\n");
    CPublicData* data = GetPublicData();
    ColorProperty* colour = data->GetColorProperty(1);
    const plat::Color before = colour ? colour->crColor : 0;
    const int refreshes = GetFrameRefreshCount();
    Command(30075);
    if (colour) { EXPECT_EQ(colour->crColor, before); }
    EXPECT_EQ(IniGetStringDef("页面风格", "配色模板", "", Setting("windowstyle.ini")), "黑色经典");
    EXPECT_GT(GetFrameRefreshCount(), refreshes);
}

TEST_F(MenuToolTest, OptionEntriesClearBitsOrSetTexts)
{
    CPublicData* data = GetPublicData();
    // Two option entries of the settings object's list: a flag bit and a value text.
    OstSettingProperty flagEntry, valueEntry;
    flagEntry.nId = 9101;
    flagEntry.nKind = OstSettingProperty::kFlag;
    flagEntry.nKey = 0x4000000;
    valueEntry.nId = 9102;
    valueEntry.nKind = OstSettingProperty::kValue;
    valueEntry.strValue = "2*2";
    data->GetSettingList().push_back(&flagEntry);
    data->GetSettingList().push_back(&valueEntry);
    OstSettingProperty* flag = data->GetSettingProperty(9101);
    OstSettingProperty* value = data->GetSettingProperty(9102);
    ASSERT_EQ(flag, &flagEntry);
    ASSERT_EQ(value, &valueEntry);
    data->SetOptions(std::uint32_t(flag->nKey), 0);
    frametest::WriteFile(Setting("ColorTempl.cfg"), "[黑色经典]\na=8;" + std::to_string(flag->nId) + ";1;0\nb=8;" +
                                                        std::to_string(value->nId) + ";2;7*7\nc=8;1\n");
    Command(30075);
    EXPECT_FALSE(data->HasOptions(std::uint32_t(flag->nKey), 0));
    EXPECT_EQ(value->strValue, "7*7");
    auto& list = data->GetSettingList();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](OstSettingProperty* p) { return p == &flagEntry || p == &valueEntry; }),
               list.end());
}

TEST_F(MenuToolTest, ColourEntriesTakeTheirThreeValues)
{
    CPublicData* data = GetPublicData();
    ColorProperty entry;
    entry.nId = 9201;
    data->GetColorList().push_back(&entry);
    ASSERT_EQ(data->GetColorProperty(9201), &entry);
    frametest::WriteFile(Setting("ColorTempl.cfg"), "[黑色经典]\nx=1;9201;2;3;255\nshort=1;9201;7;7\n");
    Command(30075);
    data->GetColorList().pop_back();
    // Fields 3, 4 and 5 are the entry's third, fourth and second value; a short entry is skipped.
    EXPECT_EQ(entry.nPenStyle, 2);
    EXPECT_EQ(entry.nPenWidth, 3);
    EXPECT_EQ(entry.crColor, plat::Color(255));
}

TEST_F(MenuToolTest, RestoringDefaultsCopiesTheBackupsOrSaysItFailed)
{
    frametest::WriteFile(Setting("ColorTempl.cfg"), "current");
    Command(30063);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "恢复默认设置失败.");
    std::string bytes;
    ASSERT_TRUE(plat::readFile(Setting("ColorTempl.cfg"), bytes));
    EXPECT_EQ(bytes, "current");

    frametest::WriteFile(Setting("ColorTempl.cfg.bak"), "colour defaults");
    frametest::WriteFile(Setting("FontTempl.cfg.bak"), "font defaults");
    Command(30063);
    EXPECT_EQ(boxes.back(), "恢复默认设置成功,重新运行软件.");
    ASSERT_TRUE(plat::readFile(Setting("ColorTempl.cfg"), bytes));
    EXPECT_EQ(bytes, "colour defaults");
    ASSERT_TRUE(plat::readFile(Setting("FontTempl.cfg"), bytes));
    EXPECT_EQ(bytes, "font defaults");
}

TEST_F(MenuToolTest, FullScreenTwiceReturnsTheNormalStyleMaximised)
{
    main.show(plat::SW_SHOW);
    Command(29996);
    plat::App::processEvents(0);
    EXPECT_TRUE(HasMenuOption(0x100));
    EXPECT_EQ(main.style() & ~plat::WS_VISIBLE, plat::FrameWindow::kFullScreenStyle);
    Command(29996);
    plat::App::processEvents(0);
    EXPECT_FALSE(HasMenuOption(0x100));
    EXPECT_EQ(main.style() & ~plat::WS_VISIBLE, plat::FrameWindow::kNormalFrameStyle);
    EXPECT_TRUE(main.isZoomed());
}

TEST_F(MenuToolTest, PasswordChangePostsTheRequestWithTheFrameHandle)
{
    menuServices.dialogAnswer = plat::IDOK;
    for (std::size_t i = 64; i < kPasswordBlockSize; ++i) menuServices.passwordFill[i] = std::uint8_t(i);
    Command(30057);
    ASSERT_EQ(frame->posted.size(), 1u);
    const auto& [bytes, flags, kind] = frame->posted[0];
    ASSERT_EQ(bytes.size(), 228u);
    EXPECT_EQ(U16(bytes, 0), 0x010C);
    EXPECT_EQ(bytes[2], NextRequestSerial(0));
    EXPECT_EQ(U32(bytes, 4), frame->GetFrameTimerId());
    EXPECT_EQ(U16(bytes, 16), 25);
    for (std::size_t i = 64; i < kPasswordBlockSize; ++i) ASSERT_EQ(bytes[20 + i], std::uint8_t(i)) << i;
    EXPECT_EQ(bytes[20 + kPasswordBlockSize], 0);
    EXPECT_EQ(flags, 2);
    EXPECT_EQ(kind, 1);
}

TEST_F(MenuToolTest, ACancelledPasswordChangePostsNothing)
{
    Command(30057);
    EXPECT_TRUE(frame->posted.empty());
}

TEST_F(MenuToolTest, StockBatchReportsADeadSessionAndRunsOnALiveOne)
{
    Command(29933);
    EXPECT_TRUE(boxes.empty());
    menuServices.sessionState = 0;
    Command(29933);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "与服务器的连接已断开");
    menuServices.sessionState = 1;
    Command(29933);
    EXPECT_EQ(menuServices.calls, (std::vector<std::string>{"batch"}));
}

TEST_F(MenuToolTest, DisconnectEndsEveryKind)
{
    Command(30005);
    EXPECT_EQ(frame->calls, (std::vector<std::string>{"logout -1"}));
}

TEST_F(MenuToolTest, ReinitialiseRunsTheDownloadBetweenTheConnectingMessagesThenAsksAfterConnect)
{
    Command(29894);
    EXPECT_EQ(menuServices.calls, (std::vector<std::string>{"thread 3018", "clear markets", "download 1", "thread 3021"}));
    EXPECT_EQ(frame->calls, (std::vector<std::string>{"reload"}));
    EXPECT_EQ(frame->trendReleases, 1);
    plat::App::processEvents(0);
    const plat::WParam base = plat::registerMessage(kMsgGetMain);
    EXPECT_EQ(std::count(frame->mainRequests.begin(), frame->mainRequests.end(), base + 102), 1);
}

TEST_F(MenuToolTest, ReinitialiseDeletesTheIntradayFilesOnlyBelowTheProgramFolder)
{
    frametest::WriteFile(plat::programDir() + "FenshiDat/600000.dat", "x");
    Command(29894);
    EXPECT_FALSE(plat::fileExists(plat::programDir() + "FenshiDat/600000.dat"));
}

TEST_F(MenuToolTest, ALinkedIntradayFolderIsNotFollowedOutOfTheProgramFolder)
{
    const std::filesystem::path outside = dir.string() + "-outside";
    frametest::WriteFile(outside / "keep.dat", "x");
    std::filesystem::remove_all(std::filesystem::path(plat::programDir()) / "FenshiDat");
    std::filesystem::create_symlink(outside, std::filesystem::path(plat::programDir()) / "FenshiDat");
    Command(30004);
    EXPECT_TRUE(plat::fileExists((outside / "keep.dat").string()));
    std::filesystem::remove(std::filesystem::path(plat::programDir()) / "FenshiDat");
    std::filesystem::remove_all(outside);
    EXPECT_EQ(frame->calls, (std::vector<std::string>{"login"}));
}

TEST_F(MenuToolTest, DoubleChartOnATwoHourChartIsRefused)
{
    ShowPage(4);
    page.SetPeriod(11);
    Command(30078);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "2小时，4小时，任意分钟线暂时不能进行双K线对比");
    EXPECT_TRUE(menuServices.calls.empty());
    page.SetPeriod(6);
    Command(30078);
    EXPECT_EQ(menuServices.calls, (std::vector<std::string>{"dialog CDoubleKLine"}));
}

// The notes open with the desktop's opener, never in the program's own information page (which
// F10 reuses); an address that is not a bare host says so, and so does an opener that refuses.
TEST_F(MenuToolTest, UpdateNotesOpenOnlyABareHostWithTheDesktopsOpener)
{
    struct Case {
        const char* ip;
        bool opens;
    };
    const Case cases[] = {{"update.example.com", true}, {"10.0.0.1:8080", true}, {"", false},
                          {"evil.example/x", false},   {"user@host", false},    {"a b", false},
                          {"host:99999", false},        {"host:", false},        {":80", false}};
    for (const Case& c : cases) {
        menuServices.calls.clear();
        frame->dragged.clear();
        boxes.clear();
        frametest::WriteFile(Setting("F10.cfg"), std::string("[IP]\nip=") + c.ip + "\n");
        Command(29824);
        EXPECT_TRUE(frame->dragged.empty()) << c.ip;
        if (c.opens) {
            EXPECT_EQ(menuServices.calls,
                      (std::vector<std::string>{"url http://" + std::string(c.ip) + "/Update_Explain.html"}));
            EXPECT_TRUE(boxes.empty()) << c.ip;
        } else {
            EXPECT_TRUE(menuServices.calls.empty()) << c.ip;
            ASSERT_EQ(boxes.size(), 1u) << c.ip;
            EXPECT_NE(boxes[0].find("F10.cfg"), std::string::npos) << c.ip;
        }
    }
    menuServices.calls.clear();
    boxes.clear();
    menuServices.urlOpens = false;
    frametest::WriteFile(Setting("F10.cfg"), "[IP]\nip=update.example.com\n");
    Command(29824);
    EXPECT_EQ(menuServices.calls.size(), 1u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("升级说明无法打开"), std::string::npos);
    EXPECT_TRUE(frame->dragged.empty());
}

// The calculator is looked for first (program folder, then PATH): the one the settings name, else
// the desktops' usual ones in turn; a missing one (every name tried) or one that can't start is
// told in the user's words, without the system's error text.
TEST_F(MenuToolTest, AMissingCalculatorIsReported)
{
    const std::string all = "gnome-calculator kcalc qalculate-gtk galculator mate-calc xcalc";
    const struct {
        const char* setting;
        const char* folder;
        bool starts;
        std::vector<std::string> calls;
        const char* box;
    } cases[] = {
        {"", "", false, {"find " + all},
         "没有找到计算器程序“gnome-calculator、kcalc、qalculate-gtk、galculator、mate-calc、xcalc”，请先安装计算器。"},
        {"", "/opt/tools/", false, {"find " + all, "start /opt/tools/gnome-calculator"},
         "计算器程序“/opt/tools/gnome-calculator”无法启动。"},
        {"", "/opt/tools/", true, {"find " + all, "start /opt/tools/gnome-calculator"}, nullptr},
        {"speedcrunch", "", false, {"find speedcrunch"}, "没有找到计算器程序“speedcrunch”，请先安装计算器。"},
        {"speedcrunch", "/opt/tools/", true, {"find speedcrunch", "start /opt/tools/speedcrunch"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " in " + c.folder);
        menuServices.calls.clear();
        boxes.clear();
        menuServices.programFolder = c.folder;
        menuServices.programStarts = c.starts;
        IniWriteString("选项", "计算器程序", c.setting, GetFilterMenuCfgPath());
        Command(29815);
        EXPECT_EQ(menuServices.calls, c.calls);
        if (c.box) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0], c.box);
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
}

TEST_F(MenuToolTest, AlarmSwitchFollowsTheListsOwnAnswer)
{
    auto* alarms = Open<AlarmFrame>("alarms");
    ASSERT_NE(alarms, nullptr);
    alarms->send(plat::WM_COMMAND, 29812, 0);
    AlarmList list;
    ASSERT_TRUE(list.createPopup(0, plat::Rect{0, 0, 10, 10}));
    SetAlarmListWindow(list.id());
    alarms->send(plat::WM_COMMAND, 29812, 0);
    SetAlarmListWindow(0);
    list.destroy();
    EXPECT_EQ(alarms->compiled, (std::vector<std::pair<int, int>>{{40, 1}, {40, 0}}));
}

TEST(IntervalReportDates, EndOnTheWeekdayBeforeStartThirtyDaysEarlier)
{
    struct Case {
        int today, end, start;
    };
    const Case cases[] = {{20261216, 20261215, 20261115}, {20261214, 20261211, 20261111}, {20260302, 20260227, 20260128}};
    for (const Case& c : cases) {
        const IntervalDates d = GetIntervalReportDates(c.today);
        EXPECT_EQ(d.end, c.end) << c.today;
        EXPECT_EQ(d.start, c.start) << c.today;
    }
}

TEST_F(MenuToolTest, CommSettingsWithoutAChangedSiteReconnectNothing)
{
    ChildFrameProbe::ClearReceivedCommands(*frame);
    Command(30022);
    menuServices.commSettingsAnswer = 1;  // a change reported, but the site record reads the same
    Command(30022);
    EXPECT_EQ(menuServices.calls, (std::vector<std::string>{"comm settings", "comm settings"}));
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*frame), (std::vector<std::uint32_t>{30022, 30022}));
}

TEST_F(MenuToolTest, OpenMainWindowRestoresAMinimisedOne)
{
    main.show(plat::SW_MINIMIZE);
    plat::App::processEvents(0);
    Command(30081);
    plat::App::processEvents(0);
    EXPECT_FALSE(main.isIconic());
    EXPECT_TRUE(main.isVisible());
}
