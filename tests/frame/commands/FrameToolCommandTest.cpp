// The frame's tool commands: links, colour and font templates, the indicator lists of the tool
// bar, the formula tabs, the order programs, the Hong Kong indices and the formula-editing entry.
#include "frame/commands/MenuCommandTestSupport.h"

#include "app/KtControlApp.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/PublicData.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/StockUserInfo.h"
#include "data/store/DataFolders.h"
#include "common/instruments/MarketName.h"
#include "formula/data/DragDataInfo.h"
#include "frame/commands/FrameToolCommands.h"
#include "host/StockProvider.h"
#include "platform/base/Profile.h"
#include "platform/controls/Menu.h"
#include "platform/ui/ModalHook.h"
#include "frame/ChildFrameProbe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace frametoolcommandtest_local {

using namespace menutest;

// A compiled formula of a kind and name.
class NamedFormula : public formula::CExpression {
public:
    NamedFormula(int kind, const std::string& name)
    {
        SetKind(std::uint8_t(kind));
        SetName(name);
        Compile("1;");
    }
};

// A map value showing a formula that the test owns.
class ShownFormula : public formula::CExpValue {
public:
    explicit ShownFormula(formula::CExpression* formula) { SetFormula(formula); }
    ~ShownFormula() override { SetFormula(nullptr); }
};

// A page whose current instrument the test sets.
class StockPage : public ProbePage {
public:
    StockUserInfo* GetCurrentStock(int, int) override { return stock; }
    StockUserInfo* stock = nullptr;
};

class FrameToolTest : public MenuCommandTest {
protected:
    void SetUp() override
    {
        MenuCommandTest::SetUp();
        data = GetPublicData();
        ASSERT_NE(data, nullptr);
        data->ZoomFonts(0);
        savedStyle = data->GetPageStyle().strName;
        data->GetPageStyle().strName = "测试风格";
    }
    void TearDown() override
    {
        plat::setMenuTrackHook(nullptr);
        data->ZoomFonts(0);
        data->GetPageStyle().strName = savedStyle;
        for (auto& [key, value] : formulas) data->GetVarMap1()->RemoveKey(key);
        formulas.clear();
        if (stockPage.exists()) stockPage.destroy();
        MenuCommandTest::TearDown();
    }
    // A formula of the map by name and kind (the map made when missing).
    formula::CExpression* AddFormula(const std::string& name, int kind)
    {
        if (!data->GetVarMap1()) BuildSharedObjectTable(data, {});
        auto expression = std::make_unique<NamedFormula>(kind, name);
        auto value = std::make_unique<ShownFormula>(expression.get());
        const std::string key = FormulaTypedName(expression.get());
        data->GetVarMap1()->SetAt(key, value.get());
        formulas.emplace_back(key, std::move(value));
        expressions.push_back(std::move(expression));
        return expressions.back().get();
    }
    void ShowStockPage(const char* code, const char* name, int kind)
    {
        stock.key = CodeInfo(0x1101, code);
        stock.name = name;
        stockPage.stock = &stock;
        stockPage.figure = &figure;
        ASSERT_TRUE(stockPage.createChild(*frame, plat::Rect{0, 0, 300, 200}, 3, plat::WS_CHILD | plat::WS_VISIBLE));
        stockPage.SetViewKind(kind);
        frame->setActiveView(&stockPage, false);
    }
    std::vector<plat::LParam> FormulaTabMessages() const
    {
        std::vector<plat::LParam> out;
        for (const Received& r : stockPage.received)
            if (r.msg == 0x465 && r.w == 0x4000000) out.push_back(r.l);
        return out;
    }
    CPublicData* data = nullptr;
    std::string savedStyle;
    std::vector<std::pair<std::string, std::unique_ptr<ShownFormula>>> formulas;
    std::vector<std::unique_ptr<NamedFormula>> expressions;
    StockUserInfo stock;
    StockPage stockPage;
    ProbeFigure figure;
};

} // namespace frametoolcommandtest_local
using namespace frametoolcommandtest_local;

TEST_F(FrameToolTest, LinksOpenThroughTheDesktopOpener)
{
    CKtControlApp app;
    frametest::WriteFile(dir / "Setting/Brannock.ini",
                         "[用户反馈]\n用户反馈=http://127.0.0.1/feedback\n[system]\n28795=https://127.0.0.1/a\n");
    Command(28793);
    Command(28795);
    Command(28796);  // no link: nothing
    Command(28794);  // no home page configured: nothing
    frametest::WriteFile(dir / "Setting/FilterMenu.cfg", "[选项]\n主页_URL=http://127.0.0.1/home\n");
    Command(28794);
    EXPECT_EQ(menuServices.calls, (std::vector<std::string>{"url http://127.0.0.1/feedback", "url https://127.0.0.1/a",
                                                            "url http://127.0.0.1/home"}));
}

TEST_F(FrameToolTest, ColourTemplatesSwitchOnceAndTheFirstIdDoesNothing)
{
    frametest::WriteFile(dir / "Setting/ColorTempl.cfg", "[黑色经典]\nA=1\n[白色经典]\nA=2\n");
    std::string colour, font, hotKey;
    const int before = GetFrameRefreshCount();
    Command(28879);
    data->GetStyleTemplates(colour, font, hotKey);
    EXPECT_EQ(colour, "");
    EXPECT_EQ(GetFrameRefreshCount(), before);

    Command(28880);
    data->GetStyleTemplates(colour, font, hotKey);
    EXPECT_EQ(colour, "黑色经典");
    EXPECT_EQ(GetFrameRefreshCount(), before + 1);
    // The template in use again: nothing is stored or repainted.
    Command(28880);
    EXPECT_EQ(GetFrameRefreshCount(), before + 1);
    Command(28881);
    data->GetStyleTemplates(colour, font, hotKey);
    EXPECT_EQ(colour, "白色经典");
    Command(28882);  // past the list
    data->GetStyleTemplates(colour, font, hotKey);
    EXPECT_EQ(colour, "白色经典");
}

TEST_F(FrameToolTest, AFontTemplateResetsTheZoom)
{
    frametest::WriteFile(dir / "Setting/FontTempl.cfg", "[大字体]\nA=1\n");
    data->ZoomFonts(1);
    ASSERT_NEAR(data->GetFontZoom(), 1.1f, 1e-5);
    Command(28890);
    std::string colour, font, hotKey;
    data->GetStyleTemplates(colour, font, hotKey);
    EXPECT_EQ(font, "大字体");
    EXPECT_NEAR(data->GetFontZoom(), 1.0f, 1e-5);
}

TEST_F(FrameToolTest, IndicatorListSkipsEmptyValuesAndDropsTheChosenFormula)
{
    frametest::WriteFile(dir / "Setting/TechList.ini", "[趋势指标]\n均线=MA\n空项=\n平滑=EXPMA\n");
    formula::CExpression* expma = AddFormula("EXPMA", 1);
    std::vector<std::pair<std::uint32_t, std::string>> shown;
    plat::setMenuTrackHook([&shown](const plat::Menu& menu) -> std::uint32_t {
        for (const auto& it : menu.items()) shown.emplace_back(it.id, it.text);
        return 2;
    });
    Command(28775);
    EXPECT_EQ(shown, (std::vector<std::pair<std::uint32_t, std::string>>{{1, "均线\tMA"}, {2, "平滑\tEXPMA"}}));
    ASSERT_FALSE(ChildFrameProbe::GetDroppedFormulas(*frame).empty());
    EXPECT_EQ(ChildFrameProbe::GetDroppedFormulas(*frame).back(), expma);

    // A chosen item whose formula is unknown drops nothing.
    const std::size_t dropped = ChildFrameProbe::GetDroppedFormulas(*frame).size();
    plat::setMenuTrackHook([](const plat::Menu&) -> std::uint32_t { return 1; });
    Command(28775);
    EXPECT_EQ(ChildFrameProbe::GetDroppedFormulas(*frame).size(), dropped);
}

TEST_F(FrameToolTest, FormulaTabsSkipTheIndexAndNamelessInstruments)
{
    ShowStockPage("000001", "上证指数", 4);
    Command(28783);
    EXPECT_TRUE(FormulaTabMessages().empty());
    stock.key = CodeInfo(0x1101, "600000");
    stock.name = "  ";
    Command(28783);
    EXPECT_TRUE(FormulaTabMessages().empty());
    stock.name = "浦发银行";
    Command(28783);
    EXPECT_EQ(FormulaTabMessages(), (std::vector<plat::LParam>{1}));
    // Only the chart pages take them, and the state says so.
    plat::CmdUi ui(28782);
    frame->CommandStates().OnUpdateFrameCommands(ui);
    EXPECT_TRUE(ui.enabled());
    stockPage.SetViewKind(15);
    Command(28782);
    EXPECT_EQ(FormulaTabMessages().size(), 1u);
    plat::CmdUi report(28782);
    frame->CommandStates().OnUpdateFrameCommands(report);
    EXPECT_FALSE(report.enabled());
}

TEST_F(FrameToolTest, OneOrderProgramOpensAtOnceAndMoreAreOffered)
{
    CKtControlApp app;
    frametest::WriteFile(dir / "Setting/Brannock.ini", "[外部委托设置]\n空=\n甲证券=http://127.0.0.1/jy;URLIE\n");
    int popups = 0;
    plat::setMenuTrackHook([&popups](const plat::Menu&) -> std::uint32_t {
        ++popups;
        return 2;
    });
    menuServices.calls.clear();
    Command(28912);
    EXPECT_EQ(popups, 0);
    ASSERT_EQ(menuServices.calls.size(), 1u);
    EXPECT_EQ(menuServices.calls[0], "url http://127.0.0.1/jy");

    frametest::WriteFile(dir / "Setting/Brannock.ini", "[外部委托设置]\n甲证券=https://a.test/;urlie\n乙证券=https://b.test/;urlie\n");
    Command(28905);
    EXPECT_EQ(popups, 1);
    ASSERT_EQ(menuServices.calls.size(), 2u);
    EXPECT_EQ(menuServices.calls[1], "url https://b.test/");
}

TEST_F(FrameToolTest, EditFormulaAnswersByIdAndFindsUndefinedNames)
{
    EXPECT_EQ(frame->EditFormula(nullptr, 3344), 0);

    // The arbitrage formula is not edited.
    AddFormula("TLFX", 1);
    IndicatorReference arbitrage{"TLFX", 1};
    EXPECT_EQ(frame->EditFormula(&arbitrage, 28723), 1);
    EXPECT_EQ(boxes, (std::vector<std::string>{"套利分析不需要修改！"}));

    // "X-公式未定义" is found under X, and the reference takes the shorter name.
    AddFormula("KDJ", 1);
    IndicatorReference undefined{"KDJ-公式未定义", 1};
    EXPECT_EQ(frame->EditFormula(&undefined, 28719), 1);
    EXPECT_EQ(undefined.m_strName, "KDJ");
    IndicatorReference unknown{"RSI-公式未定义", 1};
    EXPECT_EQ(frame->EditFormula(&unknown, 28719), 0);
    EXPECT_EQ(unknown.m_strName, "RSI-公式未定义");
    IndicatorReference other{"KDJ", 1};
    EXPECT_EQ(frame->EditFormula(&other, 28722), 0);
}

TEST_F(FrameToolTest, CostPanelModesLeaveOneBitAndApplyTheColours)
{
    struct RecordingCost : RecordingMenuServices {
        void ApplyCostColours() override { calls.push_back("cost colours"); }
        void RefreshCurrentTechChart() override { calls.push_back("tech chart"); }
    } services;
    SetMenuCommandServicesForTests(&services);
    data->SetOptions(0x3800000, 0);
    EXPECT_EQ(frame->EditFormula(reinterpret_cast<void*>(std::intptr_t(58)), 29858), 1);
    EXPECT_EQ(data->HasOptions(0x1000000, 0), true);
    EXPECT_FALSE(data->HasOptions(0x800000, 0));
    EXPECT_FALSE(data->HasOptions(0x2000000, 0));
    EXPECT_EQ(services.calls, (std::vector<std::string>{"cost colours", "tech chart"}));

    // 27 opens the settings unless the flame mode is on.
    EXPECT_EQ(frame->EditFormula(reinterpret_cast<void*>(std::intptr_t(57)), 29858), 1);
    EXPECT_TRUE(data->HasOptions(0x800000, 0));
    EXPECT_FALSE(data->HasOptions(0x1000000, 0));
    services.calls.clear();
    EXPECT_EQ(frame->EditFormula(reinterpret_cast<void*>(std::intptr_t(27)), 29858), 1);
    EXPECT_TRUE(services.calls.empty());
    data->ClearOptions(0x3800000, 0);
    EXPECT_EQ(frame->EditFormula(reinterpret_cast<void*>(std::intptr_t(27)), 29858), 1);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"dialog CMoveCostDlg"}));
    SetMenuCommandServicesForTests(&menuServices);
}

namespace frametoolcommandtest_local {

// A frame that keeps the drag requests it gets.
class DragFrame : public CKtChildFrame {
public:
    plat::LParam OnCompileDragData(plat::WParam w, plat::LParam l) override
    {
        const auto* drag = reinterpret_cast<const DragDataInfo*>(l);
        if (w == 0x1000 && drag) codes.push_back(reinterpret_cast<const CodeInfo*>(drag->code)->codeText());
        return 1;
    }
    std::vector<std::string> codes;
};

} // namespace frametoolcommandtest_local

TEST_F(FrameToolTest, HongKongIndicesAreNamedAndOpenedInTheirOrder)
{
    CKtBourseInfo* table = FindOrCreateBourse(0x2300);
    MarketRecord& rec = table->record();
    rec.typeCount = 1;
    rec.types[0].market = 0x2300;
    rec.types[0].first = 1;
    rec.types[0].count = 3;
    std::vector<std::unique_ptr<StockUserInfo>> records;
    const char* codes[] = {"HSX", "HSI", "HSCEI", "HSCCI"};
    const char* names[] = {"前", "恒生指数", "国企指数", "红筹指数"};
    for (int i = 0; i < 4; ++i) {
        auto r = std::make_unique<StockUserInfo>();
        r->key = CodeInfo(0x2300, codes[i]);
        r->name = names[i];
        records.push_back(std::move(r));
    }
    records[2].reset();  // an empty entry inside the type is skipped
    table->adoptRecords(std::move(records));

    plat::Menu popup;
    popup.appendMenu(plat::MF_STRING, 40822, "港股指数");
    popup.updateCommandUi(*frame, false);
    ASSERT_EQ(popup.getMenuItemCount(), 2);
    EXPECT_EQ(popup.items()[0].text, "恒生指数");
    EXPECT_EQ(popup.items()[0].id, 40831u);
    EXPECT_EQ(popup.items()[1].text, "红筹指数");
    EXPECT_EQ(popup.items()[1].id, 40832u);

    DragFrame* drag = Open<DragFrame>("drag");
    ASSERT_NE(drag, nullptr);
    drag->Commands().OnFrameCommand(40832);
    drag->Commands().OnFrameCommand(40831);
    drag->Commands().OnFrameCommand(40833);  // past the end
    EXPECT_EQ(drag->codes, (std::vector<std::string>{"HSCCI", "HSI"}));
    ClearAllBourses();
}

TEST_F(FrameToolTest, TheDayToolsEditedBarsAreStoredAsTheCodesDayFile)
{
    // The store's folders of this program folder, and the market's, as initialisation makes them.
    ResetDataFoldersForTests();
    InitDataFolders();
    std::filesystem::create_directories(AfterCloseDataPath() + GetMarketName(0x1101));
    DayDataEditRecord record;
    record.periodBody[0] = 6;       // the day period
    record.periodBody[10] = 0x10;   // day bars
    const CodeInfo code(0x1101, "600000");
    record.periodBody[12] = std::uint8_t(code.market & 0xFF);
    record.periodBody[13] = std::uint8_t(code.market >> 8);
    std::memcpy(record.periodBody.data() + 14, code.code, 6);
    record.bars.resize(2);
    record.bars[0].date = 20240102;
    record.bars[1].date = 20240103;
    EXPECT_EQ(frame->EditFormula(&record, 3089), 1);
    std::vector<std::uintmax_t> sizes;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().filename().string().rfind("600000", 0) == 0) sizes.push_back(e.file_size());
    EXPECT_EQ(sizes, (std::vector<std::uintmax_t>{2 * StockDay::kImageSize}));
    // Without bars nothing is stored, and the answer is the same.
    DayDataEditRecord empty = record;
    empty.bars.clear();
    EXPECT_EQ(frame->EditFormula(&empty, 3089), 1);
    EXPECT_EQ(frame->EditFormula(nullptr, 3089), 1);
    ResetDataFoldersForTests();
}

TEST_F(FrameToolTest, PeriodPopupsOfferTheForexPeriodOnlyForForex)
{
    std::vector<std::vector<std::uint32_t>> shown;
    plat::setMenuTrackHook([&shown](const plat::Menu& menu) -> std::uint32_t {
        std::vector<std::uint32_t> ids;
        for (const auto& it : menu.items()) ids.push_back(it.id);
        shown.push_back(ids);
        return 0;
    });
    ShowStockPage("600000", "浦发银行", 4);
    Command(28778);
    stock.key = CodeInfo(0x8101, "EURUSD");
    Command(29252);
    ASSERT_EQ(shown.size(), 2u);
    const auto has = [](const std::vector<std::uint32_t>& ids, std::uint32_t id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    EXPECT_TRUE(has(shown[0], 29849));
    EXPECT_FALSE(has(shown[0], 29853));
    EXPECT_TRUE(has(shown[1], 29853));
}

TEST_F(FrameToolTest, SpecialFormulaMenusLetTheChartAdjustThemAndFormulasDrop)
{
    struct MarkingFigure : ProbeFigure {
        bool OnCommand(std::uint32_t id, std::intptr_t value) override
        {
            if (auto* menu = reinterpret_cast<plat::Menu*>(value)) menu->checkMenuItem(29254, plat::MF_CHECKED);
            commands.push_back(id);
            return true;
        }
        std::vector<std::uint32_t> commands;
    } marking;
    ShowStockPage("600000", "浦发银行", 4);
    stockPage.figure = &marking;
    std::uint32_t checked = 0;
    plat::setMenuTrackHook([&checked](const plat::Menu& menu) -> std::uint32_t {
        checked = menu.getMenuState(29254, plat::MF_BYCOMMAND) & plat::MF_CHECKED;
        return 0;
    });
    Command(29249);
    EXPECT_EQ(marking.commands, (std::vector<std::uint32_t>{29249}));
    EXPECT_NE(checked, 0u);

    formula::CExpression* lights = AddFormula("红绿灯", 8);
    Command(29253);
    Command(29255);  // not in the formula map: nothing
    ASSERT_EQ(ChildFrameProbe::GetDroppedFormulas(*frame).size(), 1u);
    EXPECT_EQ(ChildFrameProbe::GetDroppedFormulas(*frame)[0], lights);
    // The star-field commands go to the chart object.
    Command(29195);
    EXPECT_EQ(marking.commands, (std::vector<std::uint32_t>{29249, 29195}));
}

TEST_F(FrameToolTest, ThePageListCountsOnlyTheMainMenuPages)
{
    frametest::WriteFile(dir / "SelfDir/页面设置.cfg",
                         "[甲]\n页面ID=26043\n在主菜单里显示=0\n[乙]\n页面ID=26043\n[丙]\n页面ID=26043\n");
    for (const char* name : {"甲", "乙", "丙"}) frametest::WriteFile(dir / "SelfDir" / (std::string(name) + ".qte"), "");
    Command(29117);
    EXPECT_EQ(ChildFrameProbe::GetLastLayout(*frame), "丙");
    Command(29118);  // past the shown pages
    EXPECT_EQ(ChildFrameProbe::GetLastLayout(*frame), "丙");
    Command(29116);
    EXPECT_EQ(ChildFrameProbe::GetLastLayout(*frame), "乙");
}

TEST_F(FrameToolTest, TheWindowListActivatesTheFrameOfItsNumber)
{
    std::vector<CKtChildFrame*> named;
    for (const char* name : {"窗口甲", "窗口乙"}) {
        CKtChildFrame* f = Open(name);
        ASSERT_NE(f, nullptr);
        PageRecord record;
        record.m_strName = name;
        f->SetPageRecord(record, true);
        named.push_back(f);
    }
    const std::vector<CKtChildFrame*> order = GetRegisteredFrames();
    ASSERT_GE(order.size(), 2u);
    const auto at = std::find(order.begin(), order.end(), named[1]);
    ASSERT_NE(at, order.end());
    const std::uint32_t id = 29158 + std::uint32_t(at - order.begin());
    const int refreshes = ChildFrameProbe::GetCodeListRefreshes(*named[1]);
    frame->Commands().OnFrameCommand(id);
    EXPECT_EQ(main.activeChild(), named[1]);
    EXPECT_EQ(ChildFrameProbe::GetCodeListRefreshes(*named[1]), refreshes + 1);
    frame->Commands().OnFrameCommand(29158 + std::uint32_t(order.size()));  // no such entry
    EXPECT_EQ(main.activeChild(), named[1]);
}
