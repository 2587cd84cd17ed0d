// The block analysis window with a stand-in main program: its opening conversation, the
// statistics shown per tab, the project columns, sorting, the header menu, double clicks, the
// export and the definitions file written when it goes.
#include "formula/blockanalysis/BlockAnalysisFixture.h"

#include "formula/blockanalysis/DlgAddProjectToBlock.h"
#include "formula/blockanalysis/DlgBlockAnalysis.h"
#include "formula/blockanalysis/DlgBlockPicAnalysis.h"
#include "platform/controls/ControlConstants.h"
#include "platform/base/Text.h"
#include "platform/controls/Menu.h"
#include "platform/ui/App.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeWidget>

using namespace formula;

namespace formulatest {
namespace {

class DlgBlockAnalysisTest : public BlockAnalysisTest {
protected:
    void SetUp() override
    {
        BlockAnalysisTest::SetUp();
        std::vector<StockUserInfo*> ten;
        for (int i = 0; i < 10; ++i) {
            char code[8];
            std::snprintf(code, sizeof code, "6000%02d", i);
            StockUserInfo* s = main.Add(0x1101, code, "股" + std::to_string(i));
            if (i < 8)
                main.values[s] = {double(i + 1), double(i + 1), double(i + 1)};
            main.weights[s] = 2;
            ten.push_back(s);
        }
        sh = main.Add(0x1101, "000001", "上证指数");
        sz = main.Add(0x1201, "000001", "平安银行");
        main.values[sh] = {100, 100, 100};
        main.values[sz] = {200, 200, 200};
        zero = main.Add(0x1101, "600100", "零权股");
        main.values[zero] = {5, 5, 5};
        main.weights[zero] = 0;
        BlockTypeInfo& all = main.Tab("所有板块");
        all.blocks.push_back(BlockMain::Block("十股板块", ten));
        all.blocks.push_back(BlockMain::Block("上证", {sh}));
        all.blocks.push_back(BlockMain::Block("深证", {sz}));
        all.blocks.push_back(BlockMain::Block("浦发", {ten[0]}));
        main.Tab("行业");
        main.later[1].push_back(BlockMain::Block("空板块", {}));
        main.later[1].push_back(BlockMain::Block("零权", {zero}));
        WriteSetting(kBlockDefinitionsFile, "[均值]\n;MA\n1-0\n[加权]\n;W\n1-1\n[合计]\n;S\n0-2\n");
    }
    void TearDown() override
    {
        plat::setMenuTrackHook(nullptr);
        dialog.reset();
        BlockAnalysisTest::TearDown();
    }
    CDlgBlockAnalysis& Open()
    {
        dialog = std::make_unique<CDlgBlockAnalysis>(&main, nullptr);
        EXPECT_TRUE(dialog->Create(&main));
        return *dialog;
    }
    std::vector<std::string> Row(int row)
    {
        std::vector<std::string> out;
        for (int c = 0; c < dialog->List().columnCount(); ++c)
            out.push_back(dialog->List().getItemText(row, c));
        return out;
    }
    std::vector<std::string> Column(int column)
    {
        std::vector<std::string> out;
        for (int r = 0; r < dialog->List().getItemCount(); ++r)
            out.push_back(dialog->List().getItemText(r, column));
        return out;
    }
    void Command(uint32_t id) { dialog->send(plat::WM_COMMAND, plat::WParam(id), 0); }
    void SelectTab(int tab)
    {
        dialog->TabStrip().setCurSel(tab);
        plat::NotifyHeader nm;
        nm.idFrom = kIdBlockTabs;
        nm.code = plat::TCN_SELCHANGE;
        dialog->send(plat::WM_NOTIFY, kIdBlockTabs, reinterpret_cast<plat::LParam>(&nm));
    }
    void ListNotify(int code, int item, int column)
    {
        plat::NmListView nm;
        nm.hdr.idFrom = kIdBlockList;
        nm.hdr.code = code;
        nm.iItem = item;
        nm.iSubItem = column;
        dialog->send(plat::WM_NOTIFY, kIdBlockList, reinterpret_cast<plat::LParam>(&nm));
    }
    void SetColumn(int column) { dialog->send(plat::registerMessage(kMsgCompileData), 10, column); }

    StockUserInfo* sh = nullptr;
    StockUserInfo* sz = nullptr;
    StockUserInfo* zero = nullptr;
    std::unique_ptr<CDlgBlockAnalysis> dialog;
};

TEST_F(DlgBlockAnalysisTest, OpeningTakesTheTabsAndAsksForATabOnlyOnItsFirstSelection)
{
    CDlgBlockAnalysis& d = Open();
    EXPECT_EQ(main.Codes(), (std::vector<plat::WParam>{0x16, 0x0A}));
    EXPECT_EQ(d.text(), kBlockAnalysisCaption);
    ASSERT_EQ(d.TabStrip().getItemCount(), 2);
    EXPECT_EQ(d.TabStrip().getItemText(0), "所有板块");
    EXPECT_EQ(d.TabStrip().getItemText(1), "行业");
    EXPECT_EQ(d.Columns().size(), 5u);
    EXPECT_EQ(d.FormulaList(), (std::vector<std::string>{"MA", "W", "S"}));
    EXPECT_EQ(main.tabs[1]->formulaNames, &d.FormulaList());
    // Before a computation only the fixed columns show.
    EXPECT_EQ(Row(0), (std::vector<std::string>{"十股板块", "10", "", "", ""}));
    ASSERT_EQ(d.TabData(1)->rows.size(), 0u);
    SelectTab(1);
    SelectTab(0);
    SelectTab(1);
    EXPECT_EQ(main.ArgumentsOf(0x0A), (std::vector<plat::LParam>{0, 1}));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"空板块", "零权"}));
}

TEST_F(DlgBlockAnalysisTest, StartComputesEveryBlockWithProgressAndShowsTheFormats)
{
    CDlgBlockAnalysis& d = Open();
    Command(kIdBlockStart);
    EXPECT_EQ(main.ArgumentsOf(0x0B), (std::vector<plat::LParam>{0}));
    EXPECT_EQ(main.ArgumentsOf(0x0D), (std::vector<plat::LParam>{100, 125, 150, 175}));
    EXPECT_EQ(main.Codes().back(), 0x0E);
    EXPECT_EQ(d.TabData(0)->columns, 5);
    EXPECT_EQ(Row(0), (std::vector<std::string>{"十股板块", "10", "3.60", "4.50", "36"}));
    // 000001 of Shanghai and of Shenzhen keep their own values.
    EXPECT_EQ(Row(1), (std::vector<std::string>{"上证", "1", "100.00", "100.00", "100"}));
    EXPECT_EQ(Row(2), (std::vector<std::string>{"深证", "1", "200.00", "200.00", "200"}));
    EXPECT_TRUE(d.item(kIdBlockStart)->isEnabled());

    main.sent.clear();
    SelectTab(1);
    Command(kIdBlockStart);
    // The empty block sends no progress and shows zero forms; no weight gives 0.
    EXPECT_EQ(main.ArgumentsOf(0x0D), (std::vector<plat::LParam>{150}));
    EXPECT_EQ(Row(0), (std::vector<std::string>{"空板块", "0", "0.00", "0.00", "0"}));
    EXPECT_EQ(Row(1), (std::vector<std::string>{"零权", "1", "5.00", "0.00", "5"}));
}

TEST_F(DlgBlockAnalysisTest, ALaterAnswerFindsTheButtonsDisabledAndCodeThreeEnablesThem)
{
    main.answerAtOnce = false;
    CDlgBlockAnalysis& d = Open();
    Command(kIdBlockStart);
    EXPECT_FALSE(d.item(kIdBlockStart)->isEnabled());
    EXPECT_FALSE(d.item(kIdBlockAdd)->isEnabled());
    EXPECT_FALSE(d.TabStrip().isEnabled());
    d.send(plat::registerMessage(kMsgCompileData), 3, 0);
    EXPECT_TRUE(d.item(kIdBlockSave)->isEnabled());
    Command(kIdBlockStart);
    d.send(plat::registerMessage(kMsgCompileData), 1, 0);
    EXPECT_EQ(Row(3), (std::vector<std::string>{"浦发", "1", "1.00", "1.00", "1"}));
}

TEST_F(DlgBlockAnalysisTest, WithoutProjectsStartOnlyTellsTheUser)
{
    WriteSetting(kBlockDefinitionsFile, "");
    Open();
    auto told = NextBox();
    Command(kIdBlockStart);
    EXPECT_EQ(*told, kBlockNeedProject);
    EXPECT_TRUE(main.ArgumentsOf(0x0B).empty());
}

TEST_F(DlgBlockAnalysisTest, AddingAProjectHidesEveryTabsResults)
{
    CDlgBlockAnalysis& d = Open();
    Command(kIdBlockStart);
    SelectTab(1);
    Command(kIdBlockStart);
    plat::pushModalAnswer([](const plat::ModalRequest& r) {
        auto* add = dynamic_cast<CDlgAddProjectToBlock*>(plat::Window::fromId(r.window));
        if (!add)
            return plat::IDCANCEL;
        EXPECT_EQ(add->text(), kProjectCaption);
        add->item(kIdProjectName)->setText("涨幅");
        add->item(kIdProjectFormula)->setText("ZF");
        add->send(plat::WM_COMMAND, plat::IDOK, 0);
        return plat::IDOK;
    });
    Command(kIdBlockAdd);
    ASSERT_EQ(d.Columns().size(), 6u);
    EXPECT_EQ(d.Columns()[5].name, "涨幅");
    EXPECT_EQ(d.Columns()[5].format, 1);
    EXPECT_EQ(d.FormulaList().back(), "ZF");
    EXPECT_EQ(d.TabData(0)->columns, 2);
    EXPECT_EQ(d.TabData(1)->columns, 2);
    EXPECT_EQ(d.TabData(0)->rows[0].values.size(), 5u);
    EXPECT_EQ(Row(1), (std::vector<std::string>{"零权", "1", "", "", "", ""}));
    EXPECT_TRUE(d.isEnabled());
}

TEST_F(DlgBlockAnalysisTest, EditingStartsFromTheColumnAndDeletingAsksWithItsIndex)
{
    CDlgBlockAnalysis& d = Open();
    std::string caption;
    plat::pushModalAnswer([&caption](const plat::ModalRequest& r) {
        auto* edit = dynamic_cast<CDlgAddProjectToBlock*>(plat::Window::fromId(r.window));
        if (!edit)
            return plat::IDCANCEL;
        caption = edit->text();
        edit->item(kIdProjectName)->setText("均价");
        edit->send(plat::WM_COMMAND, plat::IDOK, 0);
        return plat::IDOK;
    });
    SetColumn(2);
    Command(kCmdBlockEditColumn);
    EXPECT_EQ(caption, "修改均值项目");
    EXPECT_EQ(d.Columns()[2].name, "均价");
    EXPECT_EQ(d.Columns()[2].formula, "MA");

    auto asked = NextBox(plat::IDNO);
    Command(kCmdBlockDeleteColumn);
    EXPECT_EQ(*asked, "确实要删除第2列:\"均价\"吗？");
    EXPECT_EQ(d.Columns().size(), 5u);
    NextBox(plat::IDYES);
    Command(kCmdBlockDeleteColumn);
    EXPECT_EQ(d.Columns().size(), 4u);
    EXPECT_EQ(d.FormulaList(), (std::vector<std::string>{"W", "S"}));
    // Not on a project column: nothing is asked.
    const int before = plat::modalRequestCount();
    SetColumn(1);
    Command(kCmdBlockDeleteColumn);
    Command(kCmdBlockEditColumn);
    SetColumn(9);
    Command(kCmdBlockDeleteColumn);
    EXPECT_EQ(plat::modalRequestCount(), before);
}

TEST_F(DlgBlockAnalysisTest, NamesSortUpNumbersDownAndUncomputedColumnsNotAtAll)
{
    Open();
    ListNotify(plat::LVN_COLUMNCLICK, -1, 2);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"十股板块", "上证", "深证", "浦发"}));
    Command(kIdBlockStart);
    for (int click = 0; click < 2; ++click) {
        ListNotify(plat::LVN_COLUMNCLICK, -1, 2);
        EXPECT_EQ(Column(2), (std::vector<std::string>{"200.00", "100.00", "3.60", "1.00"}));
    }
    ListNotify(plat::LVN_COLUMNCLICK, -1, 0);
    std::vector<std::string> names = Column(0);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return plat::toGbk(a) < plat::toGbk(b);
    }));
    ListNotify(plat::LVN_COLUMNCLICK, -1, 1);
    EXPECT_EQ(Column(1).front(), "10");
}

TEST_F(DlgBlockAnalysisTest, TheHeaderMenuOpensOnProjectColumnsOnlyAndItsCommandsReachTheDialog)
{
    CDlgBlockAnalysis& d = Open();
    d.show(plat::SW_SHOW);
    QApplication::processEvents();
    ASSERT_NE(d.List().GetHeader(), nullptr);
    std::vector<uint32_t> offered;
    uint32_t pick = kCmdBlockDeleteColumn;
    plat::setMenuTrackHook([&offered, &pick](const plat::Menu& menu) {
        for (int i = 0; i < menu.getMenuItemCount(); ++i)
            offered.push_back(uint32_t(menu.getMenuItemId(i)));
        return pick;
    });
    plat::Rect r;
    ASSERT_TRUE(d.List().getHeaderItemRect(1, &r));
    d.List().GetHeader()->OnRButtonDown(plat::Point{r.left + 2, r.top + 2});
    EXPECT_TRUE(offered.empty());
    ASSERT_TRUE(d.List().getHeaderItemRect(3, &r));
    auto asked = NextBox(plat::IDNO);
    d.List().GetHeader()->OnRButtonDown(plat::Point{r.left + 2, r.top + 2});
    EXPECT_EQ(d.CurrentColumn(), 3);
    EXPECT_EQ(offered, (std::vector<uint32_t>{kCmdBlockAddColumn, kCmdBlockEditColumn, kCmdBlockDeleteColumn}));
    for (int i = 0; i < 5 && asked->empty(); ++i)
        QApplication::processEvents();
    EXPECT_EQ(*asked, "确实要删除第3列:\"加权\"吗？");
    // The right button pressed on the header itself comes the same way.
    offered.clear();
    pick = 0;
    ASSERT_TRUE(d.List().getHeaderItemRect(4, &r));
    QWidget* header = d.List().treeWidget()->header()->viewport();
    const QPointF at(r.left + 3, r.top + 3);
    QMouseEvent press(QEvent::MouseButtonPress, at, header->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(header, &press);
    EXPECT_EQ(d.CurrentColumn(), 4);
    EXPECT_EQ(offered.size(), 3u);
}

TEST_F(DlgBlockAnalysisTest, DoubleClicksSendTheBlockNameOrOpenAChartThatGoesWithTheDialog)
{
    CDlgBlockAnalysis& d = Open();
    ListNotify(plat::NM_DBLCLK, 1, 2); // not computed yet
    EXPECT_TRUE(d.Charts().empty());
    ListNotify(plat::NM_DBLCLK, 1, 1);
    ASSERT_EQ(main.drags.size(), 1u);
    const plat::MsgId drag = plat::registerMessage(kMsgCompileDragData);
    EXPECT_EQ(main.drags[0].first, plat::WParam(drag) - 102);
    EXPECT_EQ(std::string(main.drags[0].second.text), plat::toGbk("上证"));
    Command(kIdBlockStart);
    ListNotify(plat::NM_DBLCLK, 0, 3);
    ASSERT_EQ(d.Charts().size(), 1u);
    CDlgBlockPicAnalysis* chart = d.Charts()[0].get();
    EXPECT_EQ(chart->text(), "十股板块");
    EXPECT_TRUE(chart->isVisible());
    const plat::WindowId chartId = chart->id();
    dialog->destroy();
    EXPECT_FALSE(plat::isWindow(chartId));
    EXPECT_EQ(main.Codes().back(), 0x0C);
    EXPECT_EQ(main.ArgumentsOf(0x0C).size(), 1u);
}

TEST_F(DlgBlockAnalysisTest, TheExportWritesTheCurrentTabAndAFailureIsShown)
{
    CDlgBlockAnalysis& d = Open();
    Command(kIdBlockStart);
    const std::string path = (dir / "out.Bak").string();
    ASSERT_TRUE(d.Export(path));
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text.substr(0, text.find("\r\n") + 2), "板块名\t\t股票数\t\t均值\t\t加权\t\t合计\t\t\r\n");
    EXPECT_NE(text.find("十股板块\t10\t\t3.60\t\t4.50\t\t36.00\t\t\r\n"), std::string::npos);
    EXPECT_NE(text.find("上证\t\t1\t\t100.00"), std::string::npos);
    auto told = NextBox();
    EXPECT_FALSE(d.Export((dir / "missing" / "x.Bak").string()));
    EXPECT_NE(told->find(kBlockExportFailed), std::string::npos);
}

TEST_F(DlgBlockAnalysisTest, TheProjectsAreWrittenWhenTheWindowGoes)
{
    WriteSetting(kBlockDefinitionsFile, "[均 线]\n;MA (C)\n2-2\n");
    CDlgBlockAnalysis& d = Open();
    ASSERT_EQ(d.Columns().size(), 3u);
    EXPECT_EQ(d.Columns()[2].name, "均 线");
    Command(kIdBlockClose);
    EXPECT_FALSE(d.exists());
    EXPECT_EQ(ReadSetting(kBlockDefinitionsFile), "[均 线]\n;MA (C)\n2-2\n");
    EXPECT_EQ(main.ArgumentsOf(0x0C).size(), 1u);
}

} // namespace
} // namespace formulatest
