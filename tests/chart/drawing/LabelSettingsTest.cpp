// The chart label settings: the categories and their indicator tabs, the top function buttons,
// both dialogs' row operations, and every change written to AdvanceFile.cfg at once.
#include "chart/drawing/DlgLabelSetting.h"
#include "chart/drawing/DlgTechLabelSetting.h"
#include "chart/drawing/IndicatorTabs.h"
#include "chart/drawing/LabelObject.h"

#include <gtest/gtest.h>

#include "chart/drawing/ChartAidOpeners.h"
#include "chart/objects/ChartObjectsTestSupport.h"
#include "common/FileUtils.h"
#include "common/TempProgramDir.h"
#include "common/bindings/ApiCompile.h"
#include "common/bindings/ExpressRequest.h"
#include "common/instruments/StockUserInfo.h"
#include "chart/drawing/DlgLabelAdd.h"
#include "formula/engine/Expression.h"
#include "host/DialogOpeners.h"
#include "platform/base/Profile.h"
#include "platform/system/Library.h"
#include "platform/ui/ModalHook.h"
#include "tests/host/FakePaneHost.h"

#include <memory>

namespace labelsettingstest_local {

class LabelSettings : public ::testing::Test {
protected:
    void SetUp() override { charttest::EnsureApp(); }
    void TearDown() override { plat::clearModalAnswers(); }
    std::string File() const { return GetAdvanceFilePath(); }
    void Write(const std::string& text) { WriteTestFile(File(), text); }
    std::string Value(const char* section, const std::string& key) const
    {
        return plat::profile::readString(section, key, "<none>", File());
    }
    TempProgramDir dir;
};

TEST_F(LabelSettings, AFreshFileListsTheTenCategoriesAndALoneKeyOnlyItself)
{
    std::vector<FunNameAndID> categories = LoadIndicatorCategories(File());
    ASSERT_EQ(categories.size(), 10u);
    EXPECT_EQ(categories.front().name, "上海个股指标");
    EXPECT_EQ(categories.front().KeyText(), "上海个股指标-1100");
    EXPECT_EQ(categories.back().market, 0x8200);
    Write("[底部指标分类设置]\n1100=沪市\n");
    categories = LoadIndicatorCategories(File());
    ASSERT_EQ(categories.size(), 1u);
    EXPECT_EQ(categories[0].name, "沪市");
    EXPECT_EQ(categories[0].market, 0x1100);
    Write("[底部指标分类设置]\n1200=\n10000=无效\nxyz=坏\n4a00=期货\n");
    categories = LoadIndicatorCategories(File());
    ASSERT_EQ(categories.size(), 1u) << "empty values, no low bits and no number are skipped";
    EXPECT_EQ(categories[0].KeyText(), "期货-4a00");
}

TEST_F(LabelSettings, TheBestCategoryOfAMarketWinsByClass)
{
    const std::vector<FunNameAndID> categories = {
        {0, 0x1200, "深圳"}, {0, 0x1100, "上海"}, {0, 0x1004, "基金"}, {0, 0x4101, "大连"}, {0, 0x4200, "上商"}};
    const struct {
        std::uint16_t market;
        int index;
    } cases[] = {
        {0x1100, 1},  // the same word
        {0x1101, 1},  // all but the bottom nibble
        {0x1204, 2},  // top and bottom nibbles
        {0x4301, 3},  // top and bottom nibbles before the top nibble only
        {0x4F00, 4},  // the top nibble, the last of the class
        {0x8100, 0},  // none
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchIndicatorCategory(c.market, categories), c.index) << std::hex << c.market;
}

TEST_F(LabelSettings, AChartPageGetsTheTabsOfItsMarket)
{
    Write("[底部指标列表标签]\n上海个股指标-1100=MACD;KDJ;\n深圳-1200=RSI;\n坏-键-1100=X;\n外汇-8100=\n");
    std::vector<std::string> tabs;
    EXPECT_EQ(GetBottomIndicatorTabs({0, 0x1101, ""}, &tabs, File()), 2);
    EXPECT_EQ(tabs, (std::vector<std::string>{"MACD", "KDJ"}));
    EXPECT_EQ(GetBottomIndicatorTabs({0, 0x1200, ""}, &tabs, File()), 1);
    EXPECT_EQ(tabs, std::vector<std::string>{"RSI"});
    EXPECT_EQ(GetBottomIndicatorTabs({0, 0x8100, ""}, &tabs, File()), 0) << "an empty list matches nothing";
}

TEST_F(LabelSettings, TopButtonValuesParseFromThreePartsOn)
{
    const struct {
        const char* value;
        bool ok;
        const char* shown;
        const char* tip;
    } cases[] = {
        {"a.bmp,1,2", true, "a.bmp", ""},
        {"a.bmp,1,2,p1,p2,提示", true, "a.bmp", "提示"},  // six parts: no name, the picture shows
        {"a.bmp,1,2,p1,p2,提示,资料", true, "资料", "提示"},
        {"a.bmp,1", false, "", ""},
        {"", false, "", ""},
    };
    for (const auto& c : cases) {
        LabelObject label;
        EXPECT_EQ(LabelObject::Parse(c.value, &label), c.ok) << c.value;
        if (!c.ok)
            continue;
        EXPECT_EQ(label.ShownName(), c.shown) << c.value;
        EXPECT_EQ(label.tip, c.tip) << c.value;
        EXPECT_EQ(label.functionId, 1);
        EXPECT_EQ(label.functionKind, 2);
    }
    LabelObject label;
    ASSERT_TRUE(LabelObject::Parse("a.bmp,1,2", &label));
    EXPECT_EQ(label.Format(), "a.bmp,1,2,,,,");
}

TEST_F(LabelSettings, TheTabDialogStartsAtTheInstrumentsCategoryAndKeepsOneRowPerIndicator)
{
    StockUserInfo stock;
    stock.key.market = 0x1101;
    FakePaneHost view;
    view.stock = &stock;
    CDlgTechLabelSetting dlg(&view);
    ASSERT_TRUE(dlg.Create(nullptr));
    ASSERT_NE(dlg.SelectedCategory(), nullptr);
    EXPECT_EQ(dlg.SelectedCategory()->market, 0x1100) << "no category of 0x1101: the 0xFFF0 class";
    EXPECT_TRUE(dlg.AddRow("MACD"));
    EXPECT_FALSE(dlg.AddRow("macd")) << "letter case aside";
    EXPECT_TRUE(dlg.AddRow("KDJ-随机指标"));
    EXPECT_EQ(dlg.m_list.getItemCount(), 2);
    EXPECT_EQ(Value(kIndicatorTabSection, "上海个股指标-1100"), "MACD;KDJ-随机指标;");
    dlg.SelectRow(1);
    EXPECT_TRUE(dlg.MoveSelected(-1));
    EXPECT_FALSE(dlg.MoveSelected(-1)) << "already first";
    EXPECT_EQ(dlg.m_list.getItemText(0, 0), "KDJ-随机指标");
    EXPECT_EQ(dlg.m_list.getNextItem(-1, plat::LVNI_SELECTED), 0) << "the selection moved with it";
    EXPECT_EQ(Value(kIndicatorTabSection, "上海个股指标-1100"), "KDJ-随机指标;MACD;");
    EXPECT_TRUE(dlg.DeleteSelected());
    EXPECT_EQ(Value(kIndicatorTabSection, "上海个股指标-1100"), "MACD;");
    dlg.SelectRow(0);
    EXPECT_TRUE(dlg.DeleteSelected());
    EXPECT_EQ(Value(kIndicatorTabSection, "上海个股指标-1100"), "<none>") << "the last one takes its key";
    dlg.SelectCategory(1);
    EXPECT_EQ(dlg.SelectedCategory()->market, 0x1200);
    EXPECT_EQ(dlg.m_list.getItemCount(), 0);
    dlg.destroy();
}

TEST_F(LabelSettings, ASaveKeepsTheOtherKeysOfTheSection)
{
    Write("[底部指标列表标签]\n深圳个股指标-1200=RSI;\n[其它]\na=1\n");
    CDlgTechLabelSetting dlg(nullptr);
    ASSERT_TRUE(dlg.Create(nullptr));
    EXPECT_TRUE(dlg.AddRow("BOLL"));
    dlg.DeleteAll();
    EXPECT_EQ(Value(kIndicatorTabSection, "深圳个股指标-1200"), "RSI;");
    EXPECT_EQ(Value("其它", "a"), "1");
    EXPECT_EQ(Value(kIndicatorTabSection, "上海个股指标-1100"), "<none>");
    dlg.destroy();
}

#ifdef ORVEX_FAKE_QUILLON
TEST_F(LabelSettings, AddAsksTheFormulaLibraryForAnIndicator)
{
    CApiCompile* saved = ApiCompileInstance();
    CApiCompile api;
    CApiCompile::SetLibraryName(ORVEX_FAKE_QUILLON);
    ApiCompileInstance() = &api;
    plat::Library lib;
    ASSERT_TRUE(api.TryLoadCompiler() && lib.load(ORVEX_FAKE_QUILLON));
    lib.resolveFunction<void()>("FakeQuillonReset")();
    CDlgTechLabelSetting dlg(nullptr);
    ASSERT_TRUE(dlg.Create(nullptr));
    EXPECT_FALSE(dlg.AddIndicator()) << "nothing chosen";
    formula::CExpression macd;
    macd.SetName("MACD");
    macd.SetDescription("平滑异同平均");
    lib.resolveFunction<void(void*)>("FakeQuillonSetChoice")(&macd);
    EXPECT_TRUE(dlg.AddIndicator());
    EXPECT_EQ(dlg.GetRows(), std::vector<std::string>{"MACD-平滑异同平均"});
    ExpressRequest asked;
    ASSERT_GT(lib.resolveFunction<int()>("FakeQuillonExpressCount")(), 0);
    lib.resolveFunction<bool(int*, ExpressRequest*, KeyboardLookupRecord*)>("FakeQuillonLastExpress")(nullptr, &asked,
                                                                                                   nullptr);
    EXPECT_EQ(asked.kind, 0x801);
    EXPECT_STREQ(asked.text, "请选择显示指标...");
    dlg.destroy();
    lib.resolveFunction<void()>("FakeQuillonReset")();
    ApiCompileInstance() = saved;
    CApiCompile::SetLibraryName("");
}
#endif

TEST_F(LabelSettings, TheButtonDialogEditsTheTechnicalSectionForATechnicalPage)
{
    Write("[技术-顶部标签按钮]\n1=a.bmp,1,2\n2=b.bmp,3,4,,,看资料,资料\n");
    FakePaneHost view;
    view.code.first = 105;
    CDlgLabelSetting dlg(&view);
    ASSERT_TRUE(dlg.Create(nullptr));
    EXPECT_EQ(dlg.CurrentSection(), "技术-顶部标签按钮");
    ASSERT_EQ(dlg.m_list.getItemCount(), 2);
    EXPECT_EQ(dlg.m_list.getItemText(0, 0), "a.bmp") << "no name: the picture";
    EXPECT_EQ(dlg.m_list.getItemText(1, 0), "资料");
    EXPECT_EQ(dlg.m_list.getItemText(1, 2), "看资料");

    // "添加" through the button dialog, answered by the test.
    plat::pushModalAnswer([](const plat::ModalRequest& request) {
        auto* add = dynamic_cast<CDlgLabelAdd*>(plat::Window::fromId(request.window));
        if (!add)
            return int(plat::IDCANCEL);
        add->setDlgItemText(CDlgLabelAdd::kPictureId, "c.bmp");
        add->m_comboFunction.setCurSel(add->m_comboFunction.findStringExact(-1, "后一走势"));
        add->setDlgItemText(CDlgLabelAdd::kTipId, "新");
        add->pressButton(plat::IDOK);
        return int(plat::IDOK);
    });
    EXPECT_TRUE(dlg.AddButton());
    EXPECT_EQ(Value(kTechLabelSection, "3"), "c.bmp,7,0,,,新,后一走势");
    plat::pushModalAnswer([](const plat::ModalRequest&) { return int(plat::IDCANCEL); });
    EXPECT_FALSE(dlg.AddButton()) << "cancelled";
    EXPECT_EQ(dlg.GetRows().size(), 3u);

    dlg.SelectRow(2);
    EXPECT_TRUE(dlg.MoveSelected(-1));
    EXPECT_EQ(Value(kTechLabelSection, "2"), "c.bmp,7,0,,,新,后一走势");
    EXPECT_EQ(Value(kTechLabelSection, "3"), "b.bmp,3,4,,,看资料,资料");
    dlg.DeleteAll();
    EXPECT_TRUE(plat::profile::keyNames(kTechLabelSection, File()).empty());
    dlg.SelectSection(0);
    EXPECT_EQ(dlg.CurrentSection(), "分时-顶部标签按钮");
    dlg.destroy();
}

TEST_F(LabelSettings, TheCommandsOpenTheDialogsByName)
{
    RegisterChartAidOpeners();
    std::vector<std::string> captions;
    plat::setModalHook([&](const plat::ModalRequest& request) {
        captions.push_back(request.caption);
        return int(plat::IDCANCEL);
    });
    OpenDialog("CDlgTechLabelSetting", nullptr, true);
    OpenDialog("CDlgLabelSetting", nullptr, true);
    plat::setModalHook(nullptr);
    EXPECT_EQ(captions, (std::vector<std::string>{"底部指标列表设置...", "分时/日线顶部页签设置..."}));
}

} // namespace labelsettingstest_local
