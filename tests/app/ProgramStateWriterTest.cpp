#include "app/ProgramState.h"

#include "app/AppTestSupport.h"
#include "app/ProgramStateLine.h"
#include "tests/controls/grid/GridTestSupport.h"
#include "common/FolderBuilder.h"
#include "controls/grid/TableColume.h"
#include "common/settings/PublicData.h"
#include "frame/download/UpgradeCheck.h"
#include "frame/requests/FormulaRequests.h"
#include "info/news/ScollNewsCtrl.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ListView.h"
#include "platform/ui/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

// The formula editor lives in the formula library, which this program does not link: a window
// of its class name with its parameter grid stands in for it.
namespace formula {
class CDlgFormulaEdit : public plat::Window {};
} // namespace formula

namespace ProgramStateWriterTest_local {

class ProgramStateWriterTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        plat::test::useSimulatedTimers(true);
    }
    void TearDown() override
    {
        plat::test::useSimulatedTimers(false);
        ProgramDirTest::TearDown();
    }
    // Starts the writer at a measurement's period (ORVEX_STATE_MS, read at the start only).
    static bool StartAtPeriod(CProgramStateWriter& writer, const char* ms)
    {
        setenv("ORVEX_STATE_MS", ms, 1);
        const bool started = writer.Start();
        unsetenv("ORVEX_STATE_MS");
        return started;
    }
    // The status bar's news ticker, 620x20 on the host and shown, as the writer finds it.
    static CScollNewsCtrl* ShowTicker(plat::Window& host)
    {
        CScollNewsCtrl* ticker = CScollNewsCtrl::CreateNewsTicker(&host, 0, "", nullptr);
        if (!ticker) return nullptr;
        GetCompileWindows().newsTicker = ticker->id();
        ticker->moveWindow(0, 0, 620, 20);
        ticker->show(plat::SW_SHOW);
        plat::App::processEvents(20);
        return ticker;
    }
    static void ForgetTickers()
    {
        CScollNewsCtrl::DestroyTickers(nullptr);
        GetCompileWindows().newsTicker = 0;
    }
};

// A measurement reads what it waited for, removes the file and then measures the program alone.
TEST_F(ProgramStateWriterTest, TheWriterStopsOnceItsFileWasRemoved)
{
    const std::filesystem::path file = dir / "state";
    CProgramStateWriter writer(file.string());
    ASSERT_TRUE(writer.Start());
    plat::test::advanceSimulatedTime(100);
    ASSERT_TRUE(std::filesystem::exists(file)) << "the first picture";
    std::filesystem::remove(file);
    plat::test::advanceSimulatedTime(100);
    EXPECT_FALSE(std::filesystem::exists(file)) << "no picture after the reader removed it";
    EXPECT_FALSE(plat::test::hasSimulatedTimer(writer.id(), 1)) << "and no timer left to wake the program";
}

// At a measurement's short period too: a picture that changes at every period (a key at each)
// is not written again, and one that stands still stops the writer within the usual period.
TEST_F(ProgramStateWriterTest, AShortPeriodsWriterStopsOnceItsFileWasRemoved)
{
    plat::Window target;
    ASSERT_TRUE(target.create(plat::CreateParams {"", "target", plat::WS_VISIBLE, 0, plat::Rect {0, 0, 100, 100}}));
    plat::App::processEvents(20);
    for (const bool keys : {true, false}) {
        SCOPED_TRACE(keys ? "a key at every period" : "a picture standing still");
        const std::filesystem::path file = dir / (keys ? "state-keys" : "state-still");
        CProgramStateWriter writer(file.string());
        ASSERT_TRUE(StartAtPeriod(writer, "10"));
        plat::test::advanceSimulatedTime(100);
        ASSERT_TRUE(std::filesystem::exists(file));
        std::filesystem::remove(file);
        for (int period = 1; period <= 10; ++period) {
            if (keys) {
                ASSERT_TRUE(plat::test::injectKey(target, plat::WM_KEYDOWN, 'A'));
            }
            plat::test::advanceSimulatedTime(10);
            EXPECT_FALSE(std::filesystem::exists(file)) << "period " << period;
        }
        EXPECT_FALSE(plat::test::hasSimulatedTimer(writer.id(), 1));
    }
}

// Before its first picture a missing file is only not written yet.
TEST_F(ProgramStateWriterTest, AFileNotYetWrittenKeepsTheWriterGoing)
{
    const std::filesystem::path file = dir / "sub" / "state";
    CProgramStateWriter writer(file.string());
    ASSERT_TRUE(writer.Start());
    plat::test::advanceSimulatedTime(100);
    EXPECT_FALSE(std::filesystem::exists(file)) << "its folder is missing";
    std::filesystem::create_directories(file.parent_path());
    plat::test::advanceSimulatedTime(100);
    EXPECT_TRUE(std::filesystem::exists(file)) << "written once it can be";
}

// A measurement times a page switch from the key to the picture that shows the page: the
// picture is taken once what waited was painted and carries its own time and the key's.
class CountingPaints : public plat::Window {
public:
    int paints = 0;

protected:
    void onPaint(plat::Dc&) override { ++paints; }
};

std::string PictureValue(const std::string& picture, const std::string& key)
{
    const std::string start = key + '=';
    for (std::size_t at = 0; at < picture.size();) {
        const std::size_t end = std::min(picture.find('\n', at), picture.size());
        if (picture.compare(at, start.size(), start) == 0) return picture.substr(at + start.size(), end - at - start.size());
        at = end + 1;
    }
    return "absent";
}

TEST_F(ProgramStateWriterTest, APictureFollowsThePaintsWaitingAndCarriesItsTimeAndTheKeys)
{
    plat::test::setTestWallClock(1'800'000'000);
    const std::filesystem::path file = dir / "state";
    CountingPaints window;
    ASSERT_TRUE(window.create(plat::CreateParams {"", "", plat::WS_VISIBLE, 0, plat::Rect {0, 0, 100, 80}}));
    plat::App::processEvents(20);
    CProgramStateWriter writer(file.string());
    ASSERT_TRUE(writer.Start());
    plat::test::advanceSimulatedTime(100);
    const std::string first = apptest::ReadFile(file);
    EXPECT_EQ(PictureValue(first, "keyat"), "0") << "no key taken yet";
    EXPECT_EQ(PictureValue(first, "pictureat"), "1800000000100");

    window.invalidate();
    const int paintsBefore = window.paints;
    ASSERT_TRUE(plat::test::injectKey(window, plat::WM_KEYDOWN, 'A'));
    plat::test::advanceSimulatedTime(100);
    EXPECT_EQ(window.paints, paintsBefore + 1) << "painted before the picture was taken";
    const std::string second = apptest::ReadFile(file);
    EXPECT_EQ(PictureValue(second, "keys"), "1");
    EXPECT_EQ(PictureValue(second, "keyat"), "1800000000100");
    EXPECT_EQ(PictureValue(second, "pictureat"), "1800000000200");

    // The picture's own time is no change: an unchanged picture is not written again.
    plat::test::advanceSimulatedTime(100);
    EXPECT_EQ(apptest::ReadFile(file), second);
}

// The editor is hidden, not destroyed, when it closes: a picture must not draw its grid again
// and again for the rest of the run (it kept a core 5 % busy while the program stood idle).
TEST_F(ProgramStateWriterTest, AClosedFormulaEditorsGridIsNotDrawnForEveryPicture)
{
    formula::CDlgFormulaEdit editor;
    ASSERT_TRUE(editor.create(plat::CreateParams {"", "技术指标-MA", 0, 0, plat::Rect {0, 0, 400, 300}}));
    plat::ListView grid;
    ASSERT_TRUE(grid.create(plat::WS_CHILD | plat::WS_VISIBLE | plat::LVS_REPORT, plat::Rect {0, 0, 300, 120}, editor, 1025));
    grid.insertColumn(0, "", plat::LVCFMT_LEFT, 30);
    grid.insertColumn(1, "参数名", plat::LVCFMT_LEFT, 60);
    for (int row = 0; row < 3; ++row) {
        grid.insertItem(row, std::to_string(row + 1));
        grid.setItemText(row, 1, "M" + std::to_string(row + 1));
    }
    editor.show(plat::SW_SHOW);
    plat::App::processEvents(20);
    const std::string shown = DescribeProgramState();
    EXPECT_NE(PictureValue(shown, "gridcell"), "absent") << "an open editor's cells are described";

    editor.show(plat::SW_HIDE);
    plat::App::processEvents(20);
    const std::string closed = DescribeProgramState();
    EXPECT_EQ(PictureValue(closed, "editor").substr(0, 1), "0");
    EXPECT_EQ(PictureValue(closed, "gridcell"), "absent") << "a closed editor's cells are not drawn";
}

// A dialog's list names the texts of its rows too wide for their columns, and none once the
// columns fit them; a list without rows names nothing.
TEST_F(ProgramStateWriterTest, ADialogsListNamesTheTextsItShowsCut)
{
    plat::Window dialog;
    ASSERT_TRUE(dialog.create(plat::CreateParams {"", "除权列表", 0, 0, plat::Rect {0, 0, 400, 300}}));
    plat::ListView list;
    ASSERT_TRUE(list.create(plat::WS_CHILD | plat::WS_VISIBLE | plat::LVS_REPORT, plat::Rect {0, 0, 300, 120}, dialog, 1205));
    list.insertColumn(0, "除权日", plat::LVCFMT_RIGHT, 20);
    list.insertColumn(1, "红利", plat::LVCFMT_RIGHT, 200);
    dialog.show(plat::SW_SHOW);
    plat::App::processEvents(20);
    EXPECT_EQ(PictureValue(DescribeProgramState(), "listcut"), "absent");
    list.insertItem(0, "2026/06/05");
    list.setItemText(0, 1, "10.7");
    plat::App::processEvents(20);
    EXPECT_EQ(PictureValue(DescribeProgramState(), "listcut"), "除权列表|1205|2026/06/05");
    list.fitColumnToText(0, "2026/06/05");
    EXPECT_EQ(PictureValue(DescribeProgramState(), "listcut"), "除权列表|1205|");
}

// At a measurement's short period the parts no measurement times (here the formula editor's)
// are described at the usual period, or at once after a key; a picture between keeps them.
TEST_F(ProgramStateWriterTest, AShortPeriodDescribesTheUntimedPartsAtTheUsualPeriodOrAfterAKey)
{
    const std::filesystem::path file = dir / "state";
    formula::CDlgFormulaEdit editor;
    ASSERT_TRUE(editor.create(plat::CreateParams {"", "技术指标-MA", plat::WS_VISIBLE, 0, plat::Rect {0, 0, 400, 300}}));
    plat::App::processEvents(20);
    CProgramStateWriter writer(file.string());
    ASSERT_TRUE(StartAtPeriod(writer, "10"));
    const auto editorTitle = [&] {
        const std::string value = PictureValue(apptest::ReadFile(file), "editor");
        return value.substr(0, value.find('|', 2));
    };
    plat::test::advanceSimulatedTime(10);
    EXPECT_EQ(editorTitle(), "1|技术指标-MA") << "the first picture is whole";

    editor.setText("技术指标-KDJ");
    plat::test::advanceSimulatedTime(10);
    EXPECT_EQ(editorTitle(), "1|技术指标-MA") << "a picture between keeps the last whole one's";
    plat::test::advanceSimulatedTime(80);
    EXPECT_EQ(editorTitle(), "1|技术指标-MA");
    plat::test::advanceSimulatedTime(10);
    EXPECT_EQ(editorTitle(), "1|技术指标-KDJ") << "described again 100 ms after the last whole picture";

    editor.setText("技术指标-RSI");
    ASSERT_TRUE(plat::test::injectKey(editor, plat::WM_KEYDOWN, 'A'));
    plat::test::advanceSimulatedTime(10);
    EXPECT_EQ(editorTitle(), "1|技术指标-RSI") << "and at once after a key";
}

// A fact no window shows (here whether the upgrade list is there) reaches the picture: with the
// next picture at the usual period, at a measurement's short period within a second while no
// window changes, and at once after a key.
TEST_F(ProgramStateWriterTest, AFactNoWindowShowsReachesThePicture)
{
    const struct {
        const char* period;
        bool key;
        int withinMs;
    } cases[] = {{"100", false, 100}, {"10", false, 1000}, {"10", true, 10}};
    plat::Window target;
    ASSERT_TRUE(target.create(plat::CreateParams {"", "target", plat::WS_VISIBLE, 0, plat::Rect {0, 0, 100, 100}}));
    plat::App::processEvents(20);
    const std::filesystem::path list = std::filesystem::path(GetUserDataPath(4)) / kClientVersionFile;
    std::filesystem::create_directories(list.parent_path());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("period ") + c.period + (c.key ? ", a key" : ""));
        std::filesystem::remove(list);
        const std::filesystem::path file = dir / (std::string("state") + c.period + (c.key ? "k" : ""));
        CProgramStateWriter writer(file.string());
        ASSERT_TRUE(StartAtPeriod(writer, c.period));
        plat::test::advanceSimulatedTime(100);
        ASSERT_EQ(PictureValue(apptest::ReadFile(file), "upgradelist"), "0");
        apptest::WriteFile(list, "[Version]\n");
        if (c.key) {
            ASSERT_TRUE(plat::test::injectKey(target, plat::WM_KEYDOWN, 'A'));
        }
        plat::test::advanceSimulatedTime(c.withinMs);
        EXPECT_EQ(PictureValue(apptest::ReadFile(file), "upgradelist"), "1");
    }
}

// The news ticker repaints itself as it scrolls, many times a second. Its paints alone leave
// the untimed parts as described (here a fact no window shows stays till the second's whole
// picture), while what the picture tells of the ticker itself is told at the usual period.
TEST_F(ProgramStateWriterTest, AScrollingTickerKeepsTheUntimedPartsAndItsOwnChangesAreTold)
{
    plat::Window host;
    ASSERT_TRUE(host.create(plat::CreateParams {"", "host", plat::WS_VISIBLE, 0, plat::Rect {0, 0, 700, 40}}));
    CScollNewsCtrl* ticker = ShowTicker(host);
    ASSERT_NE(ticker, nullptr);
    const std::filesystem::path list = std::filesystem::path(GetUserDataPath(4)) / kClientVersionFile;
    std::filesystem::create_directories(list.parent_path());
    std::filesystem::remove(list);
    const std::filesystem::path file = dir / "state";
    CProgramStateWriter writer(file.string());
    ASSERT_TRUE(StartAtPeriod(writer, "10"));
    plat::test::advanceSimulatedTime(100);
    const auto value = [&](const char* key) { return PictureValue(apptest::ReadFile(file), key); };
    ASSERT_EQ(value("upgradelist"), "0");
    EXPECT_EQ(value("ticker").substr(0, 14), "1|other|620x20");

    apptest::WriteFile(list, "[Version]\n");
    const auto scroll = [&](int ms) {
        for (int at = 0; at < ms; at += 10) {
            // Painted by the writer's picture, which paints what waits first.
            ticker->invalidate();
            plat::test::advanceSimulatedTime(10);
        }
    };
    scroll(300);
    EXPECT_EQ(value("upgradelist"), "0") << "the ticker's scrolling changed nothing else";

    const struct {
        const char* change;
        std::function<void()> make;
        const char* told;
    } cases[] = {
        {"hidden", [&] { ticker->show(plat::SW_HIDE); }, "0|other|620x20"},
        {"shown again", [&] { ticker->show(plat::SW_SHOW); }, "1|other|620x20"},
        {"sized", [&] { ticker->moveWindow(0, 0, 500, 20); }, "1|other|500x20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        c.make();
        scroll(100);
        EXPECT_EQ(value("ticker").substr(0, 14), c.told);
    }
    scroll(1000);
    EXPECT_EQ(value("upgradelist"), "1") << "and a fact no window shows comes within a second";
    ForgetTickers();
}

// A measurement's short period takes no picture for a scrolling ticker's paints alone: they
// change nothing the picture tells but the ticker's own facts, which stay as they were. A
// paint of another window is still taken at once.
TEST_F(ProgramStateWriterTest, AScrollingTickersPaintsAloneTakeNoPicture)
{
    plat::Window host;
    ASSERT_TRUE(host.create(plat::CreateParams {"", "host", plat::WS_VISIBLE, 0, plat::Rect {0, 0, 700, 60}}));
    plat::Window other;
    ASSERT_TRUE(other.create(plat::CreateParams {"", "", plat::WS_CHILD | plat::WS_VISIBLE, 0, plat::Rect {0, 30, 100, 60}, &host}));
    CScollNewsCtrl* ticker = ShowTicker(host);
    ASSERT_NE(ticker, nullptr);
    const std::filesystem::path file = dir / "state";
    CProgramStateWriter writer(file.string());
    ASSERT_TRUE(StartAtPeriod(writer, "10"));
    plat::test::advanceSimulatedTime(100);
    const std::string before = apptest::ReadFile(file);
    const long taken = writer.PicturesTaken();
    for (int at = 0; at < 500; at += 10) {
        ticker->invalidate();
        plat::test::advanceSimulatedTime(10);
    }
    EXPECT_EQ(writer.PicturesTaken(), taken) << "no picture for the ticker's paints";
    EXPECT_EQ(apptest::ReadFile(file), before);
    other.invalidate();
    plat::test::advanceSimulatedTime(10);
    EXPECT_EQ(writer.PicturesTaken(), taken + 1) << "another window's paint is taken";
    ForgetTickers();
}

// The picture without the lines the writer adds of its own (its input counts and times).
std::string WithoutWritersLines(const std::string& picture)
{
    std::string kept;
    for (std::size_t at = 0; at < picture.size();) {
        const std::size_t end = std::min(picture.find('\n', at), picture.size());
        const std::string line = picture.substr(at, end - at);
        bool own = false;
        for (const char* key : {"presses=", "keys=", "keyat=", "pictureat="}) own = own || line.rfind(key, 0) == 0;
        if (!own) kept += line + '\n';
        at = end + 1;
    }
    return kept;
}

// At a measurement's short period the parts kept from an earlier picture must not go stale:
// once the usual period has passed after a change a window shows, the picture is the one
// described from scratch. A line break in a shown text stays on its line.
TEST_F(ProgramStateWriterTest, AShortPeriodsPictureAfterAChangeIsTheOneDescribedAnew)
{
    plat::Window dialog, other;
    ASSERT_TRUE(dialog.create(plat::CreateParams {"", "条件选股", plat::WS_VISIBLE, 0, plat::Rect {0, 0, 200, 100}}));
    ASSERT_TRUE(other.create(plat::CreateParams {"", "", plat::WS_VISIBLE, 0, plat::Rect {0, 120, 100, 100}}));
    plat::App::processEvents(20);
    const std::filesystem::path file = dir / "state";
    CProgramStateWriter writer(file.string());
    ASSERT_TRUE(StartAtPeriod(writer, "10"));
    plat::test::advanceSimulatedTime(100);
    const struct {
        const char* change;
        std::function<void()> make;
        const char* dialogs;
    } cases[] = {
        {"its title", [&] { dialog.setText("指标排序"); }, "指标排序"},
        {"a title over two lines", [&] { dialog.setText("指标\r\n排序"); }, "指标  排序"},
        {"hidden", [&] { dialog.show(plat::SW_HIDE); }, ""},
        {"shown again", [&] { dialog.show(plat::SW_SHOW); }, "指标  排序"},
        {"another window painted first", [&] {
             other.invalidate();
             plat::App::processEvents(20);
             dialog.setText("条件选股");
         }, "条件选股"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        c.make();
        plat::test::advanceSimulatedTime(100);
        const std::string picture = apptest::ReadFile(file);
        EXPECT_EQ(PictureValue(picture, "dialogs"), c.dialogs);
        EXPECT_EQ(WithoutWritersLines(picture), DescribeProgramState());
    }
}

// The sign colours are looked up once for a picture, never kept past it: a colour set anew in
// the settings is named in the next picture, and the one it replaced no longer is.
TEST_F(ProgramStateWriterTest, ASignColourSetAnewIsNamedInTheNextPicture)
{
    CPublicData* data = GetPublicData();
    if (!data->FindColorEntry("上涨")) data->LoadSettings();
    ColorProperty* up = data->FindColorEntry("上涨");
    ASSERT_NE(up, nullptr);
    const plat::Color before = up->crColor;
    const plat::Color after = before ^ 0x010203;
    {
        const StatePictureScope picture;
        EXPECT_EQ(StateColourName(before), "上涨");
        EXPECT_NE(StateColourName(after), "上涨");
    }
    up->crColor = after;
    {
        const StatePictureScope picture;
        EXPECT_EQ(StateColourName(after), "上涨");
        EXPECT_NE(StateColourName(before), "上涨");
    }
    up->crColor = before;
}

class StateCellCutTest : public gridtest::GridFixture {};

// "cellcut" names the cells whose measured text is wider than the column; the texts known to fit
// without measuring must be exactly those the measure lets fit.
TEST_F(StateCellCutTest, ACellIsCutExactlyWhenItsMeasuredTextIsWiderThanItsColumn)
{
    gridtest::HostWindow host;
    CKtGridCtrl grid;
    ASSERT_NE(grid.Create({0, 0, 380, 200}, &host, 0), 0u);
    ASSERT_TRUE(grid.SetColumnCount(1));
    ASSERT_TRUE(grid.SetRowCount(2));
    int cut = 0, fit = 0;
    for (const char* text : {"10.23", "-0.05%", "1234567.89", "WWWWMMMM", "iiiiiiii", "浦发银行", "ST中安", "12.5万"})
        for (const int width : {8, 20, 34, 48, 64, 90, 200}) {
            SCOPED_TRACE(std::string(text) + " in " + std::to_string(width));
            ASSERT_TRUE(grid.SetItemText(1, 0, text));
            ASSERT_TRUE(grid.sizes.SetColWidth(0, width));
            const bool measured = StateCellTextWidth(grid, 1, 0) > width;
            EXPECT_EQ(StateCellTextCut(grid, 1, 0, grid.GetCellFont(1, 0)), measured);
            ++(measured ? cut : fit);
        }
    EXPECT_GT(cut, 0);
    EXPECT_GT(fit, 0);
}

// A grid whose cells take the font the test gives.
class FontedGrid : public CKtGridCtrl {
public:
    const plat::Font* font = nullptr;
    const plat::Font* GetCustomFont() override { return font; }
};

// The cuts kept by the cells' places follow all that decides them: each step changes one thing
// and turns the answer at a place over, and the kept answer must be the one measured afresh.
TEST_F(StateCellCutTest, ACutKeptByPlaceFollowsTheTextTheWidthAndTheFont)
{
    gridtest::HostWindow host;
    FontedGrid grid;
    ASSERT_NE(grid.Create({0, 0, 380, 200}, &host, 0), 0u);
    ASSERT_TRUE(grid.SetColumnCount(1));
    ASSERT_TRUE(grid.SetRowCount(3));
    ASSERT_TRUE(grid.SetFixedRowCount(1));
    plat::LogFont small = plat::Font().logFont();
    small.height = -12;
    plat::LogFont large = small;
    large.height = -30;
    plat::Font smallFont(small), largeFont(large);
    grid.font = &smallFont;
    const std::string longName = "浦发银行浦发银行";
    ASSERT_TRUE(grid.SetItemText(1, 0, "10.2"));
    ASSERT_TRUE(grid.SetItemText(2, 0, longName));
    ASSERT_TRUE(grid.sizes.SetColWidth(0, 80));
    StateCellCuts cuts;
    const struct {
        const char* change;
        std::function<void()> make;
    } steps[] = {
        {"the first look", [] {}},
        {"the texts sorted the other way", [&] {
             ASSERT_TRUE(grid.SetItemText(1, 0, longName));
             ASSERT_TRUE(grid.SetItemText(2, 0, "10.2"));
         }},
        {"a wider column", [&] { ASSERT_TRUE(grid.sizes.SetColWidth(0, 200)); }},
        {"another font", [&] { grid.font = &largeFont; }},
        {"the font made smaller where it is", [&] { largeFont = plat::Font(small); }},
    };
    std::vector<bool> before;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        step.make();
        std::vector<bool> now;
        cuts.Column(0, grid.GetCellFont(1, 0), grid.sizes.GetColumnWidth(0));
        for (int row = 1; row <= 2; ++row) {
            const bool measured = StateCellTextCut(grid, row, 0, grid.GetCellFont(row, 0));
            EXPECT_EQ(cuts.Find(row, 0, grid.GetItemText(row, 0), [&] { return measured; }), measured) << "row " << row;
            // Asked again unchanged, the kept answer stands without a measure.
            EXPECT_EQ(cuts.Find(row, 0, grid.GetItemText(row, 0), [&] { return !measured; }), measured) << "row " << row;
            now.push_back(measured);
        }
        if (!before.empty()) {
            EXPECT_NE(now, before) << "the step turns an answer over";
        }
        before = now;
    }
}

// The header lines name each column as its header draws it: a report's result column keeps its
// title in its column record and leaves the header cell empty.
TEST_F(StateCellCutTest, TheHeaderTitlesAreTheOnesTheHeaderDraws)
{
    gridtest::HostWindow host;
    CKtGridCtrl grid;
    ASSERT_NE(grid.Create({0, 0, 380, 200}, &host, 0), 0u);
    ASSERT_TRUE(grid.SetColumnCount(4));
    ASSERT_TRUE(grid.SetRowCount(2));
    ASSERT_TRUE(grid.SetFixedRowCount(1));
    qzTableColume code(10058), deal(11368), count(11373);
    code.text = "代码";
    deal.text = "成交比率(%)";
    count.text = "股票数";
    struct Case {
        qzTableColume* record;
        const char* cellText;
        const char* shown;
    } cases[] = {
        {nullptr, "序", "序"},         // a header cell without a column record
        {&code, "代码", "代码"},       // a quote column: the cell and the record agree
        {&deal, "", "成交比率(%)"},    // a result column: only the record has it
        {&count, "", "股票数"},
    };
    for (int col = 0; col < 4; ++col) {
        const Case& c = cases[col];
        ASSERT_TRUE(grid.SetItemText(0, col, c.cellText));
        grid.GetCell(0, col)->data = reinterpret_cast<std::uintptr_t>(c.record);
    }
    for (int col = 0; col < 4; ++col) {
        SCOPED_TRACE(cases[col].shown);
        EXPECT_EQ(StateHeaderTitle(grid, col), cases[col].shown);
        EXPECT_EQ(StateHeaderTitle(grid, col), grid.cellPainter.GetShownText(0, col));
    }
    for (int col = 0; col < 4; ++col) grid.GetCell(0, col)->data = 0;
    // Without a header row there is no title.
    ASSERT_TRUE(grid.SetFixedRowCount(0));
    EXPECT_EQ(StateHeaderTitle(grid, 0), "");
}

} // namespace ProgramStateWriterTest_local
