// The main menu's item states: what is enabled without a page, the period marks, and the lists
// built as the pop-ups open (rankings, futures, windows, pages); the intraday state leaves the
// user settings alone.
#include "frame/commands/MenuCommandTestSupport.h"

#include "chart/objects/CutBase.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/MarketTypes.h"
#include "frame/commands/MenuBuilders.h"
#include "frame/commands/MenuCommandState.h"
#include "data/comm/MarketInitQueue.h"
#include "host/CommandIds.h"
#include "platform/base/Path.h"
#include "platform/controls/CmdTarget.h"
#include "platform/controls/Menu.h"
#include "tools/quoteserver/QuoteServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

namespace menucommandupdatetest_local {

using namespace menutest;

std::vector<std::string> Texts(const plat::Menu& m)
{
    std::vector<std::string> out;
    for (const auto& it : m.items()) out.push_back(it.flags & plat::MF_SEPARATOR ? "-" : it.text);
    return out;
}

class MenuUpdateTest : public MenuCommandTest {
protected:
    void TearDown() override
    {
        ClearAllBourses();
        MenuCommandTest::TearDown();
    }
    plat::CmdUi Ask(std::uint32_t id)
    {
        plat::CmdUi ui(id);
        frame->CommandStates().OnUpdateCommandRange(ui);
        return ui;
    }
    // A market table with one category per name (count: its instruments).
    CKtBourseInfo* Table(std::uint16_t word, const std::vector<std::pair<std::string, int>>& categories)
    {
        CKtBourseInfo* t = FindOrCreateBourse(word);
        MarketRecord& rec = t->record();
        rec.typeCount = std::int16_t(categories.size());
        for (std::size_t i = 0; i < categories.size(); ++i) {
            rec.types[i].market = std::uint16_t(word | (i + 1));
            rec.types[i].count = std::int16_t(categories[i].second);
            rec.menuNames[i] = categories[i].first;
            rec.commandIds[i] = 26637 + std::uint32_t(i) + (word == 0x1200 ? 20 : 0);
        }
        return t;
    }
};

} // namespace menucommandupdatetest_local
using namespace menucommandupdatetest_local;

TEST_F(MenuUpdateTest, WithoutAPageOnlyTheElevenAreEnabled)
{
    std::set<std::uint32_t> enabled;
    for (std::uint32_t id = 29794; id <= 30294; ++id) {
        if (id == 30036 || id == 30048 || id == 30049 || id == 29883) continue;  // the pop-up builders
        const plat::CmdUi ui = Ask(id);
        if (ui.enableSet() && ui.enabled()) enabled.insert(id);
    }
    EXPECT_EQ(enabled, (std::set<std::uint32_t>{29894, 29925, 29926, 29928, 29797, 29998, 30009, 30012, 30013,
                                                30014, 30017}));
}

TEST_F(MenuUpdateTest, PeriodMarksFollowThePagePeriodOnly)
{
    ShowPage(6);
    page.SetPeriod(6);
    EXPECT_TRUE(Ask(29849).radio());
    EXPECT_TRUE(Ask(29844).radioSet());
    EXPECT_FALSE(Ask(29844).radio());
    for (std::uint32_t id : {29906u, 29911u, 29912u}) EXPECT_FALSE(Ask(id).anySet()) << id;
    page.SetPeriod(11);
    EXPECT_TRUE(Ask(29907).radio());
}

// On the quote table a chart's own commands (删除叠加, 删除所有指标, 画线预警, 区间统计, 10%分时图坐标)
// are greyed; on a chart page the page's own states decide.
TEST_F(MenuUpdateTest, AChartsOwnCommandsAreGreyedOnThePageWithoutAChart)
{
    const std::uint32_t ids[] = {29882, 30073, 30079, 30065, 29881};
    ShowPage(1);
    for (std::uint32_t id : ids) {
        const plat::CmdUi ui = Ask(id);
        EXPECT_TRUE(ui.enableSet() && !ui.enabled()) << id;
    }
    page.SetViewKind(4);
    for (std::uint32_t id : {29882u, 30073u, 30079u, 30065u}) EXPECT_FALSE(Ask(id).enableSet()) << id;
}

namespace menucommandupdatetest_local {
// A chart that shows overlaid instruments or none.
class OverlayChart : public CCutBase {
public:
    bool HasOverlays() const override { return overlays; }
    bool overlays = false;
};
} // namespace menucommandupdatetest_local

// 删除叠加 (the intraday and the bar menus) and 删除合约叠加 (the K-line menu) are greyed on a chart
// without an overlay and enabled with one.
TEST_F(MenuUpdateTest, TheOverlayDeletionsAreGreyedOnAChartWithoutAnOverlay)
{
    ShowPage(3);
    OverlayChart chart;
    page.SetCurrentPane(&chart);
    const struct {
        int kind;
        std::uint32_t id;
        bool overlays;
        bool enabled;
    } cases[] = {{3, 29882, false, false}, {3, 29882, true, true}, {4, 29882, false, false},
                 {4, 29882, true, true},   {4, 29863, false, false}, {4, 29863, true, true},
                 {3, 29863, true, false}};  // 删除合约叠加 is the K-line page's
    for (const auto& c : cases) {
        page.SetViewKind(c.kind);
        chart.overlays = c.overlays;
        const plat::CmdUi ui = Ask(c.id);
        // A state left alone shows the item enabled: the command has its handler.
        const bool shownEnabled = !ui.enableSet() || ui.enabled();
        EXPECT_EQ(shownEnabled, c.enabled) << c.id << " kind " << c.kind << (c.overlays ? " with" : " without");
    }
    page.SetCurrentPane(nullptr);
}

// 历史同步回忆 replays the day under the mouse: only a K-line page on the day period has one.
TEST_F(MenuUpdateTest, TheHistoryReplayNeedsTheDayBarsOfAKLinePage)
{
    const struct {
        int kind;
        int period;
        bool enabled;
    } cases[] = {{4, 6, true}, {5, 6, true}, {4, 7, false}, {4, 1, false}, {4, 14, false}, {3, 6, false}, {1, 6, false}};
    ShowPage(1);
    for (const auto& c : cases) {
        page.SetViewKind(c.kind);
        page.SetPeriod(c.period);
        const plat::CmdUi ui = Ask(30050);
        EXPECT_TRUE(ui.enableSet()) << "kind " << c.kind << " period " << c.period;
        EXPECT_EQ(ui.enabled(), c.enabled) << "kind " << c.kind << " period " << c.period;
    }
}

// 套利分析 and 双K线对比 act on a K-line chart: greyed on the quote table and the intraday page,
// enabled on the K-line page; 定制选股 opens no window and is greyed on every page.
TEST_F(MenuUpdateTest, TheKLineToolsNeedTheKLineAndTheCustomScreeningIsGreyed)
{
    const struct {
        int kind;  // the page's view kind
        bool tools;
    } cases[] = {{1, false}, {3, false}, {4, true}, {5, true}};
    ShowPage(1);
    for (const auto& c : cases) {
        page.SetViewKind(c.kind);
        for (std::uint32_t id : {30058u, 30078u}) {
            const plat::CmdUi ui = Ask(id);
            EXPECT_TRUE(ui.enableSet()) << id << " kind " << c.kind;
            EXPECT_EQ(ui.enabled(), c.tools) << id << " kind " << c.kind;
        }
        const plat::CmdUi screening = Ask(29865);
        EXPECT_TRUE(screening.enableSet() && !screening.enabled()) << "kind " << c.kind;
    }
}

TEST_F(MenuUpdateTest, MainlandRankingWithoutAQualifyingCategoryShowsOneNone)
{
    Table(0x1100, {{"上证A股", 0}, {"  ", 5}});
    Table(0x1200, {{"深证A股", 0}});
    plat::Menu popup;
    popup.appendMenu(plat::MF_STRING, 30048, "无");
    popup.appendMenu(plat::MF_STRING, 27000, "old");
    popup.updateCommandUi(*frame, false);
    ASSERT_EQ(popup.getMenuItemCount(), 1);
    EXPECT_EQ(popup.items()[0].text, "无");
    // Greyed, and still the placeholder: once a category qualifies the next opening lists it.
    EXPECT_NE(popup.items()[0].flags & plat::MF_GRAYED, 0u);
    EXPECT_EQ(popup.items()[0].id, 30048u);
    Table(0x1200, {{"深证A股", 3}});
    popup.updateCommandUi(*frame, false);
    EXPECT_EQ(Texts(popup), (std::vector<std::string>{"深证A股"}));
}

// The run-time lists with nothing to list: each shows its placeholder's text, greyed, and the
// pass over the menu goes on to the items after it.
TEST_F(MenuUpdateTest, ListsWithNothingToListShowTheirPlaceholderGreyed)
{
    struct Case {
        const char* name;
        std::uint32_t placeholder;
        std::function<void()> tables;
        const char* shown;
        bool wholePopup;  // the list owns its pop-up: the items after it go
    };
    const Case cases[] = {
        {"mainland ranking, no tables", 30048, [] {}, "无", true},
        {"mainland ranking, empty tables", 30048, [this] { Table(0x1100, {}); Table(0x1200, {}); }, "无", true},
        {"Hong Kong ranking, no tables", 30049, [] {}, "无", true},
        {"Hong Kong ranking, categories without instruments", 30049,
         [this] { Table(0x2100, {{"主板", 0}}); Table(0x2200, {{"创业板", 0}}); }, "无", true},
        {"futures, no table", 30036, [] {}, "无", false},
        {"futures, a table without categories", 30036, [this] { Table(0x4000, {}); }, "服务端不支持期货数据源",
         false},
        {"window list, no frame in the map", 29157, [] {}, "无", false},
    };
    for (const Case& c : cases) {
        ClearAllBourses();
        c.tables();
        plat::Menu popup;
        popup.appendMenu(plat::MF_STRING, c.placeholder, "无");
        popup.appendMenu(plat::MF_STRING, 30005, "after");
        for (int opening = 0; opening < 2; ++opening) {
            popup.updateCommandUi(*frame, false);
            ASSERT_EQ(popup.getMenuItemCount(), c.wholePopup ? 1 : 2) << c.name << " opening " << opening;
            EXPECT_EQ(popup.items()[0].text, c.shown) << c.name;
            EXPECT_EQ(popup.items()[0].id, c.placeholder) << c.name;
            EXPECT_NE(popup.items()[0].flags & plat::MF_GRAYED, 0u) << c.name;
            if (!c.wholePopup) { EXPECT_EQ(popup.items()[1].id, 30005u) << c.name; }
        }
    }
}

// Frames that go between two openings leave no entry behind, and the last going brings "无" back.
TEST_F(MenuUpdateTest, WindowListFollowsTheFramesFromOneOpeningToTheNext)
{
    CKtChildFrame* a = Open("a");
    CKtChildFrame* b = Open("b");
    ASSERT_TRUE(a && b);
    PageRecord ra, rb;
    ra.m_strName = "A甲";  // the map's order is the names'
    rb.m_strName = "B乙";
    a->SetPageRecord(ra, true);
    b->SetPageRecord(rb, true);
    plat::Menu popup;
    popup.appendMenu(plat::MF_STRING, 29799, "状态条");
    popup.appendSeparator();
    popup.appendMenu(plat::MF_STRING, 29157, "无");
    popup.updateCommandUi(*frame, false);
    EXPECT_EQ(Texts(popup), (std::vector<std::string>{"状态条", "-", "1、A甲", "2、B乙"}));
    b->destroy();
    popup.updateCommandUi(*frame, false);
    EXPECT_EQ(Texts(popup), (std::vector<std::string>{"状态条", "-", "1、A甲"}));
    a->destroy();
    popup.updateCommandUi(*frame, false);
    EXPECT_EQ(Texts(popup), (std::vector<std::string>{"状态条", "-", "无"}));
    EXPECT_EQ(popup.items()[2].id, 29157u);
}

TEST_F(MenuUpdateTest, MainlandRankingListsQualifyingCategoriesWithTheirRankingIds)
{
    Table(0x1100, {{" 上证A股 ", 10}, {"上证B股", 4}});
    Table(0x1200, {{"深证A股", 8}});
    plat::Menu popup;
    popup.appendMenu(plat::MF_STRING, 30048, "无");
    popup.updateCommandUi(*frame, false);
    EXPECT_EQ(Texts(popup), (std::vector<std::string>{"上证A股", "上证B股", "-", "深证A股"}));
    EXPECT_EQ(popup.items()[0].id, 27108u);
    EXPECT_EQ(popup.items()[3].id, 27128u);
}

// The tables as the session installs them from the stand-in's initialisation packet: each
// ranking pop-up names the exchanges' categories, and every item carries the ranking command of
// its own category (0 would reach nobody).
TEST_F(MenuUpdateTest, TheStandInsTablesGiveTheRankingMenusNamedItemsWithTheirCommands)
{
    ClearAllBourses();
    const auto packet = quoteserver::MarketInitAnswer(7, false);
    MarketInitStages staged = StageMarketInitPacket(packet.data(), int(packet.size()));
    ASSERT_TRUE(staged.walkedAll);
    ApplyMarketInitStages(staged);
    struct Case {
        std::uint32_t placeholder;
        std::vector<std::string> texts;
    };
    // Each exchange's share types and its bonds, Shenzhen's two boards last.
    for (const Case& c : {Case{30048, {"上证A股", "上证B股", "上证债券", "-", "深证A股", "深证B股", "深证债券", "中小板", "创业板"}},
                          Case{30049, {"主板", "-", "创业板"}}}) {
        plat::Menu popup;
        popup.appendMenu(plat::MF_STRING, c.placeholder, "无");
        popup.updateCommandUi(*frame, false);
        EXPECT_EQ(Texts(popup), c.texts) << c.placeholder;
        std::set<std::uint32_t> ids;
        for (const auto& item : popup.items()) {
            if (item.flags & plat::MF_SEPARATOR) continue;
            // The composite-ranking id of the category leads back to its quote-table command.
            EXPECT_EQ(std::uint32_t(GetMarketOfCommandId(CategoryOfRankingCommand(int(item.id)))) & 0xF000u,
                      c.placeholder == 30048 ? 0x1000u : 0x2000u)
                << item.text;
            // The Hong Kong rankings keep clear of the tool commands (27198 opens the replay panel).
            if (c.placeholder == 30049) { EXPECT_TRUE(item.id < 26201 || item.id > 28401) << item.text; }
            ids.insert(item.id);
        }
        EXPECT_EQ(ids.size(), std::size_t(std::count_if(c.texts.begin(), c.texts.end(), [](const std::string& t) {
                                  return t != "-";
                              })));
    }
}

// A market pop-up's item opens its type's codes: the client finds them at the row the type's
// word names in its market's list (上海期货交易所 > 铝 is 0x4202), so every type of the stand-in
// must give back its own first code and count.
TEST_F(MenuUpdateTest, EveryTypeOfTheStandInsTablesLeadsToItsOwnCodes)
{
    ClearAllBourses();
    const auto packet = quoteserver::MarketInitAnswer(7, false);
    MarketInitStages staged = StageMarketInitPacket(packet.data(), int(packet.size()));
    ASSERT_TRUE(staged.walkedAll);
    struct Type {
        std::uint16_t word;
        int first, count;
    };
    std::vector<Type> types;
    for (const auto& stage : staged.stages)
        for (const MarketTypeEntry& t : stage->types)
            if (t.count > 0) types.push_back({t.market, t.first, t.count});
    ASSERT_GE(types.size(), 16u);
    ApplyMarketInitStages(staged);
    for (const Type& t : types) {
        EXPECT_EQ(GetMarketTypeStart(t.word), t.first) << std::hex << t.word;
        EXPECT_EQ(GetMarketTypeCount(t.word), t.count) << std::hex << t.word;
    }
}

// The varieties menu from the stand-in's own tables: its domestic futures table gives one item
// per variety, each opening that variety's quote table, then the table's first category, which
// opens the whole futures group.
TEST_F(MenuUpdateTest, TheStandInsFuturesTableListsItsVarietiesWithTheirQuoteTables)
{
    ClearAllBourses();
    const auto packet = quoteserver::MarketInitAnswer(7, false);
    MarketInitStages staged = StageMarketInitPacket(packet.data(), int(packet.size()));
    ASSERT_TRUE(staged.walkedAll);
    ApplyMarketInitStages(staged);
    plat::Menu popup;
    popup.appendMenu(plat::MF_STRING, 30036, "无");
    popup.updateCommandUi(*frame, false);
    EXPECT_EQ(Texts(popup), (std::vector<std::string>{"沪铜", "沪铝", "橡胶", "豆一", "豆粕", "股指", "-", "期货指数",
                                                      "-", "-"}));
    int variety = 0;
    for (const auto& item : popup.items()) {
        if (item.flags & plat::MF_SEPARATOR) continue;
        if (item.text == "期货指数") {
            EXPECT_EQ(item.id, kFuturesTableCommand);
            continue;
        }
        EXPECT_EQ(GetMarketOfCommandId(int(item.id)), 0x4001 + variety) << item.text;
        ++variety;
    }
    EXPECT_EQ(variety, 6);
}

TEST_F(MenuUpdateTest, AnEmptyFuturesTableSaysTheServerHasNone)
{
    Table(0x4000, {});
    plat::Menu popup;
    popup.appendMenu(plat::MF_STRING, 30036, "期货");
    popup.updateCommandUi(*frame, false);
    EXPECT_EQ(Texts(popup), (std::vector<std::string>{"服务端不支持期货数据源"}));
    // It keeps the placeholder's id, so opening again neither repeats it nor misses a later table.
    EXPECT_EQ(popup.items()[0].id, 30036u);
    popup.updateCommandUi(*frame, false);
    EXPECT_EQ(Texts(popup), (std::vector<std::string>{"服务端不支持期货数据源"}));
}

TEST_F(MenuUpdateTest, WindowListNumbersTheFramesAndChecksTheActiveOne)
{
    CKtChildFrame* a = Open("a");
    CKtChildFrame* c = Open("c");
    ASSERT_TRUE(a && c);
    PageRecord ra, rc;
    ra.m_strName = "A-B";
    rc.m_strName = "C";
    a->SetPageRecord(ra, true);
    c->SetPageRecord(rc, true);
    main.mdiActivate(c);
    plat::Menu popup;
    popup.appendMenu(plat::MF_STRING, 29157, "无");
    plat::CmdUi ui(29157);
    ui.setMenuItem(&popup, 0);
    ui.setIndexLimit(1);
    BuildWindowListMenu(*frame, ui);
    std::vector<std::string> listed;
    for (const auto& it : popup.items())
        if (it.id >= 29158) listed.push_back(it.text + ((it.flags & plat::MF_CHECKED) ? " *" : ""));
    EXPECT_EQ(listed, (std::vector<std::string>{"1、[A]B", "2、C *"}));
    EXPECT_EQ(popup.getMenuItemCount(), 2);
    EXPECT_EQ(ui.index(), 1);
    EXPECT_EQ(ui.indexLimit(), 2);
}

// A window-list item brings its frame to the front, numbered as the list shows them: a frame
// whose window is gone is neither listed nor counted.
TEST_F(MenuUpdateTest, AWindowListItemActivatesTheFrameItShows)
{
    CKtChildFrame* a = Open("a");
    CKtChildFrame* b = Open("b");
    CKtChildFrame* c = Open("c");
    ASSERT_TRUE(a && b && c);
    PageRecord ra, rb, rc;
    ra.m_strName = "A甲";  // the map's order is the names'
    rb.m_strName = "B乙";
    rc.m_strName = "C丙";
    a->SetPageRecord(ra, true);
    b->SetPageRecord(rb, true);
    c->SetPageRecord(rc, true);
    const struct {
        std::uint32_t id;
        CKtChildFrame* active;
    } whole[] = {{29158, a}, {29160, c}, {29159, b}, {29161, b}};  // 29161: past the list, nothing
    for (const auto& step : whole) {
        frame->send(plat::WM_COMMAND, step.id, 0);
        EXPECT_EQ(main.activeChild(), step.active) << step.id;
    }
    a->destroy();
    main.mdiActivate(c);
    plat::Menu popup;
    popup.appendMenu(plat::MF_STRING, 29157, "无");
    popup.updateCommandUi(*frame, false);
    EXPECT_EQ(Texts(popup), (std::vector<std::string>{"1、B乙", "2、C丙"}));
    frame->send(plat::WM_COMMAND, 29158, 0);
    EXPECT_EQ(main.activeChild(), b);
}

TEST_F(MenuUpdateTest, PagesHiddenFromTheMainMenuAreLeftOutAndNoneTakesTheItemBefore)
{
    const std::string file = plat::programDir() + "SelfDir/页面设置.cfg";
    frametest::WriteFile(file, "[甲]\n页面ID=26024\n快键=81\n[乙]\n页面ID=26024\n在主菜单里显示=0\n");
    plat::Menu popup;
    popup.appendMenu(plat::MF_STRING, 100, "页面定制");
    popup.appendMenu(plat::MF_STRING, 29115, "无");
    plat::CmdUi ui(29115);
    ui.setMenuItem(&popup, 1);
    ui.setIndexLimit(2);
    BuildPageMenu(*frame, ui);
    EXPECT_EQ(Texts(popup), (std::vector<std::string>{"页面定制", "1、甲\t81"}));

    frametest::WriteFile(file, "[乙]\n页面ID=26024\n在主菜单里显示=0\n");
    plat::Menu other;
    other.appendMenu(plat::MF_SEPARATOR);
    other.appendMenu(plat::MF_STRING, 29115, "无");
    plat::CmdUi ui2(29115);
    ui2.setMenuItem(&other, 1);
    ui2.setIndexLimit(2);
    BuildPageMenu(*frame, ui2);
    EXPECT_EQ(other.getMenuItemCount(), 0);
}

TEST_F(MenuUpdateTest, IntradayStateLeavesTheUserSettingsByteForByte)
{
    const std::string file = plat::programDir() + "Setting/UserSeting/UserSeting.ini";
    const std::string bytes = "[多日分时]\r\n多日分时参数=3\r\n";
    frametest::WriteFile(file, bytes);
    ShowPage(4);
    for (int i = 0; i < 3; ++i) Ask(30013);
    std::string after;
    ASSERT_TRUE(plat::readFile(file, after));
    EXPECT_EQ(after, bytes);
    // The command itself starts the intraday chart from one day again.
    Command(30013);
    ASSERT_TRUE(plat::readFile(file, after));
    EXPECT_EQ(after.find("多日分时参数"), std::string::npos);
}

TEST_F(MenuUpdateTest, ExRightsChecksFollowTheOptions)
{
    SetMenuOption(0x40000, true);
    SetMenuOption(0x80000, false);
    ShowPage(4);
    EXPECT_EQ(Ask(29925).check(), 1);
    EXPECT_EQ(Ask(29926).check(), 0);
    EXPECT_EQ(Ask(29928).check(), 0);
    SetMenuOption(0x40000, false);
    EXPECT_EQ(Ask(29928).check(), 1);
}

TEST_F(MenuUpdateTest, DefineScreenKeepsItselfAndDropsTheItemsAfterIt)
{
    plat::Menu popup;
    popup.appendMenu(plat::MF_STRING, 100, "before");
    popup.appendMenu(plat::MF_STRING, 29883, "定义画面...");
    popup.appendMenu(plat::MF_STRING, 101, "old combination");
    popup.updateCommandUi(*frame, false);
    EXPECT_EQ(Texts(popup), (std::vector<std::string>{"before", "定义画面..."}));
}

TEST_F(MenuUpdateTest, ItemsOfTheRangeWithoutAStateStayEnabledOthersAreDisabled)
{
    plat::Menu popup;
    popup.appendMenu(plat::MF_STRING | plat::MF_GRAYED, 30100, "page command");
    popup.appendMenu(plat::MF_STRING, 30124, "江恩正方");
    popup.appendMenu(plat::MF_STRING, 65000, "no handler");
    popup.updateCommandUi(*frame, true);
    EXPECT_EQ(popup.getMenuState(30100, plat::MF_BYCOMMAND) & plat::MF_GRAYED, 0u);
    EXPECT_NE(popup.getMenuState(30124, plat::MF_BYCOMMAND) & plat::MF_GRAYED, 0u);  // no page: disabled
    EXPECT_NE(popup.getMenuState(65000, plat::MF_BYCOMMAND) & plat::MF_GRAYED, 0u);
}

TEST_F(MenuUpdateTest, HongKongRankingCommandTracksTheCategoriesAtTheCursor)
{
    Table(0x2100, {{" 主板", 10}, {"空", 0}});
    Table(0x2200, {{"创业板", 3}});
    std::vector<std::string> shown;
    plat::setMenuTrackHook([&](const plat::Menu& menu) -> std::uint32_t {
        shown = Texts(menu);
        return 0;
    });
    Command(30049);
    plat::setMenuTrackHook(nullptr);
    EXPECT_EQ(shown, (std::vector<std::string>{"主板", "创业板"}));
}

TEST_F(MenuUpdateTest, ToolbarDropMenuListsTheIndicatorsWithValues)
{
    frametest::WriteFile(plat::programDir() + "Setting/TechList.ini", "[趋势指标]\nMA=均线\nEMPTY=\n[量仓指标]\nVOL=成交量\n");
    plat::Menu trend, other;
    EXPECT_EQ(BuildToolbarDropMenu(&trend, 28775), 1);
    EXPECT_EQ(Texts(trend), (std::vector<std::string>{"MA\t均线"}));
    EXPECT_EQ(trend.items()[0].id, 1u);
    EXPECT_EQ(BuildToolbarDropMenu(&other, 28777), 1);
    EXPECT_EQ(Texts(other), (std::vector<std::string>{"VOL\t成交量"}));
    plat::Menu hk;
    EXPECT_EQ(BuildToolbarDropMenu(&hk, 30049), 0);  // no Hong Kong tables
}

TEST_F(MenuUpdateTest, PageFilesOfTheStockPoolReplaceThePlaceholder)
{
    frametest::WriteFile(plat::programDir() + "SplitStockPoolDir/a.page", "x");
    frametest::WriteFile(plat::programDir() + "SplitStockPoolDir/b.page", "x");
    frametest::WriteFile(plat::programDir() + "SplitStockPoolDir/c.txt", "x");
    std::filesystem::create_directories(plat::programDir() + "SplitStockPoolDir/d.page");
    plat::Menu popup;
    popup.appendMenu(plat::MF_STRING, 40624, "无");
    plat::CmdUi ui(40624);
    ui.setMenuItem(&popup, 0);
    ui.setIndexLimit(1);
    BuildPageFileMenu(*frame, ui);
    EXPECT_EQ(Texts(popup), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(popup.items()[1].id, 40626u);
    EXPECT_EQ(ui.index(), 1);
    EXPECT_EQ(ui.indexLimit(), 2);
}
