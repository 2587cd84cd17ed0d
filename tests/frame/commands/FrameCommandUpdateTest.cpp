// The states of the frame's tool commands and the pop-ups they fill: the font zoom limits, the
// market categories over synthetic exchange tables, the star-field axis lists, the Hong Kong
// index list, the print commands and the fixed overseas-futures words.
#include "frame/commands/MenuCommandTestSupport.h"

#include "app/KtControlApp.h"
#include "common/settings/PublicData.h"
#include "common/instruments/BourseRegistry.h"
#include "frame/commands/FrameToolCommands.h"
#include "platform/base/Profile.h"
#include "platform/controls/CmdTarget.h"
#include "platform/controls/Menu.h"
#include "controls/grid/ColumnDictionary.h"
#include "view/views/ViewMulti.h"

#include <gtest/gtest.h>

namespace framecommandupdatetest_local {

using namespace menutest;

std::vector<std::string> ItemTexts(const plat::Menu& m)
{
    std::vector<std::string> out;
    for (const auto& it : m.items()) out.push_back(it.flags & plat::MF_SEPARATOR ? "-" : it.text);
    return out;
}

class FrameUpdateTest : public MenuCommandTest {
protected:
    void SetUp() override
    {
        MenuCommandTest::SetUp();
        if (CPublicData* data = GetPublicData()) data->ZoomFonts(0);
    }
    void TearDown() override
    {
        ClearAllBourses();
        if (CPublicData* data = GetPublicData()) data->ZoomFonts(0);
        MenuCommandTest::TearDown();
    }
    plat::CmdUi Ask(std::uint32_t id)
    {
        plat::CmdUi ui(id);
        frame->CommandStates().OnUpdateFrameCommands(ui);
        return ui;
    }
    // One pop-up holding the placeholder, updated as it opens.
    plat::Menu Open(std::uint32_t placeholder, const std::string& text = "placeholder")
    {
        plat::Menu popup;
        popup.appendMenu(plat::MF_STRING, placeholder, text);
        popup.updateCommandUi(*frame, false);
        return popup;
    }
    // A market table whose types are (type word, instruments, name).
    CKtBourseInfo* Exchange(std::uint16_t word, const std::vector<std::tuple<std::uint16_t, int, std::string>>& types)
    {
        CKtBourseInfo* t = FindOrCreateBourse(word);
        MarketRecord& rec = t->record();
        rec.typeCount = std::int16_t(types.size());
        for (std::size_t i = 0; i < types.size(); ++i) {
            rec.types[i].market = std::get<0>(types[i]);
            rec.types[i].count = std::int16_t(std::get<1>(types[i]));
            rec.menuNames[i] = std::get<2>(types[i]);
            rec.commandIds[i] = 26700 + std::uint32_t(word >> 4) % 100 + std::uint32_t(i);
        }
        return t;
    }
};

} // namespace framecommandupdatetest_local
using namespace framecommandupdatetest_local;

TEST_F(FrameUpdateTest, ZoomCommandsStopOneStepBeforeTheLimits)
{
    CPublicData* data = GetPublicData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(Ask(28773).enabled());
    EXPECT_TRUE(Ask(28774).enabled());
    Command(28774);
    EXPECT_NEAR(data->GetFontZoom(), 1.1f, 1e-5);
    EXPECT_TRUE(Ask(28774).enabled());
    Command(28774);
    EXPECT_NEAR(data->GetFontZoom(), 1.2f, 1e-5);
    EXPECT_TRUE(Ask(28774).enableSet());
    EXPECT_FALSE(Ask(28774).enabled());
    EXPECT_TRUE(Ask(28773).enabled());

    data->ZoomFonts(0);
    Command(28773);
    Command(28773);
    EXPECT_NEAR(data->GetFontZoom(), 0.8f, 1e-5);
    EXPECT_FALSE(Ask(28773).enabled());
    // The float steps make 0.8 - 0.1 fall below 0.7: the factor stays and the answer is 0.
    EXPECT_EQ(frame->Commands().ZoomFonts(-1), 0);
    EXPECT_NEAR(data->GetFontZoom(), 0.8f, 1e-5);
    EXPECT_EQ(frame->Commands().ZoomFonts(+1), 1);
    EXPECT_NEAR(data->GetFontZoom(), 0.9f, 1e-5);
}

TEST_F(FrameUpdateTest, FuturesPopupKeepsOnlyExchangesWithEntries)
{
    Exchange(0x4100, {{0x4101, 5, "大豆"}});
    Exchange(0x4200, {{0x4201, 0, "铜"}});  // no instruments: its sub-pop-up goes again
    Exchange(0x4500, {{0x4501, 3, "股指"}});
    const plat::Menu popup = Open(28765, "期货分类");
    EXPECT_EQ(ItemTexts(popup), (std::vector<std::string>{"大连商品交易所", "中国金融交易所"}));
    ASSERT_NE(popup.getSubMenu(0), nullptr);
    EXPECT_EQ(ItemTexts(*popup.getSubMenu(0)), (std::vector<std::string>{"大豆"}));
    EXPECT_EQ(ItemTexts(*popup.getSubMenu(1)), (std::vector<std::string>{"股指"}));

    // A tool bar button of the same id keeps its state and its caption.
    plat::CmdUi button(28765);
    EXPECT_TRUE(frame->CommandStates().OnUpdateFrameCommands(button));
    EXPECT_FALSE(button.anySet());
}

TEST_F(FrameUpdateTest, MarketPopupsListTheirExchangesCategories)
{
    Exchange(0x1100, {{0x1101, 10, "上证A股"}, {0x1102, 0, "空"}});
    Exchange(0x1200, {{0x1201, 8, " 深证A股 "}});
    const plat::Menu popup = Open(28763, "沪深分类");
    EXPECT_EQ(ItemTexts(popup), (std::vector<std::string>{"上证A股", "-", "深证A股"}));

    // Without any foreign exchange the placeholder's pop-up is emptied and the walk not moved.
    plat::Menu foreign;
    foreign.appendMenu(plat::MF_STRING, 28766, "外盘报价");
    plat::CmdUi ui(28766);
    ui.setMenuItem(&foreign, 0);
    ui.setIndexLimit(1);
    EXPECT_TRUE(frame->CommandStates().OnUpdateFrameCommands(ui));
    EXPECT_EQ(foreign.getMenuItemCount(), 0);
    EXPECT_EQ(ui.index(), 0);
}

TEST_F(FrameUpdateTest, QuoteCommandsNeedAnExchangeOfTheirCategory)
{
    EXPECT_FALSE(Ask(28769).enabled());
    EXPECT_TRUE(Ask(28769).enableSet());
    Exchange(0x2100, {{0x2101, 4, "主板"}});
    EXPECT_FALSE(Ask(28769).enableSet());  // left as it is
    EXPECT_FALSE(Ask(28768).enabled());
}

TEST_F(FrameUpdateTest, StarFieldAxisListWrapsAfterTenAndMarksTheCurrentColumn)
{
    CKtControlApp app;
    std::string previousGroup = g_BaseColumnGroup;
    g_BaseColumnGroup = "星空测试列";
    auto group = std::make_unique<CMapWordToPtrEx>();
    for (std::uint16_t id = 10001; id <= 10020; ++id) {
        auto entry = std::make_unique<COstTableColProperty>(id, -1, -1, -1, -1, -1, 8);
        entry->title = "列" + std::to_string(id - 10000);
        group->SetEntry(id, std::move(entry));
    }
    RegisterColumnGroup(g_BaseColumnGroup, std::move(group));
    const std::string profile = app.GetProfileFile();
    for (int h = 0; h < 12; ++h)
        plat::profile::writeInt("星空图X", std::to_string(29190 + h), 10001 + h, profile);
    plat::profile::writeInt("星空图X", "Current", 10003, profile);

    const plat::Menu popup = Open(29190, "X可选");
    ASSERT_EQ(popup.getMenuItemCount(), 12);
    for (int h = 0; h < 12; ++h) {
        EXPECT_EQ(popup.items()[std::size_t(h)].id, 29190u + std::uint32_t(h));
        EXPECT_EQ(bool(popup.items()[std::size_t(h)].flags & plat::MF_MENUBARBREAK), h == 10) << h;
    }
    EXPECT_EQ(popup.items()[0].text, "列1");
    EXPECT_NE(popup.getMenuState(29192, plat::MF_BYCOMMAND) & plat::MF_CHECKED, 0u);
    EXPECT_EQ(popup.getMenuState(29190, plat::MF_BYCOMMAND) & plat::MF_CHECKED, 0u);

    // An unknown column leaves a gap: the others keep their ids.
    plat::profile::writeInt("星空图X", "29191", 30000, profile);
    const plat::Menu gapped = Open(29190, "X可选");
    ASSERT_EQ(gapped.getMenuItemCount(), 11);
    EXPECT_EQ(gapped.items()[0].id, 29190u);
    EXPECT_EQ(gapped.items()[1].id, 29192u);

    DestroyColumnGroup(g_BaseColumnGroup);
    g_BaseColumnGroup = previousGroup;
}

TEST_F(FrameUpdateTest, HongKongIndexTypeWithoutInstrumentsShowsNone)
{
    Exchange(0x2300, {{0x2300, 0, "指数"}});
    FindOrCreateBourse(0x2300)->SetStockCount(2);
    const plat::Menu popup = Open(40822, "港股指数");
    ASSERT_EQ(popup.getMenuItemCount(), 1);
    EXPECT_EQ(popup.items()[0].text, "无");
    EXPECT_EQ(popup.items()[0].id, 40822u);
}

TEST_F(FrameUpdateTest, PrintingIsRefusedOnTheMultiChartPageOnly)
{
    plat::CmdUi none(57607);
    EXPECT_FALSE(frame->CommandStates().OnUpdateFileCommands(none));  // no page: the default state

    ShowPage(15);
    plat::CmdUi report(57607);
    EXPECT_TRUE(frame->CommandStates().OnUpdateFileCommands(report));
    EXPECT_TRUE(report.enabled());

    CViewMulti multi;
    ASSERT_TRUE(multi.createChild(*frame, plat::Rect{0, 0, 200, 100}, 2, plat::WS_CHILD | plat::WS_VISIBLE));
    frame->setActiveView(&multi, false);
    for (std::uint32_t id : {57606u, 57607u, 57609u}) {
        plat::CmdUi ui(id);
        EXPECT_TRUE(frame->CommandStates().OnUpdateFileCommands(ui));
        EXPECT_FALSE(ui.enabled()) << id;
    }
    plat::CmdUi other(57600);
    EXPECT_FALSE(frame->CommandStates().OnUpdateFileCommands(other));
    frame->setActiveView(&page, false);
    multi.destroy();
}

TEST(FixedOverseasMarket, ListedClassesAndTheLow5DWordsAreFixed)
{
    struct Case {
        std::uint16_t market;
        bool fixed;
    };
    const Case cases[] = {{0x5DE0, true},  {0x5310, true},  {0x5DF0, false}, {0x5330, false},
                          {0x5D00, true},  {0x5313, true},  {0x5E20, true},  {0x5E30, false},
                          {0x5210, false}, {0x5C00, true},  {0x5C10, false}};
    for (const Case& c : cases) EXPECT_EQ(IsFixedOverseasMarket(c.market), c.fixed) << std::hex << c.market;
}

TEST(ReportKindOfCommand, TheReportCommandsGiveTheirKinds)
{
    const std::pair<std::uint32_t, int> cases[] = {{29864, 137}, {29868, 137}, {29870, 134}, {29872, 144},
                                                   {29896, 144}, {29897, 135}, {29913, 136}, {29915, 136},
                                                   {29916, 136}, {29917, -1},  {29869, -1},  {29863, -1}};
    for (const auto& [id, kind] : cases) EXPECT_EQ(GetReportKindOfCommand(id), kind) << id;
}
