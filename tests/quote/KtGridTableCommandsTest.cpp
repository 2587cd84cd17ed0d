// The quote grid's table commands, text export, tab layouts and block export.
#include "tests/quote/GridTableTestSupport.h"

#include "common/FolderBuilder.h"
#include "common/settings/PublicData.h"
#include "platform/base/Archive.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kt_grid_table_commands_local {

using gridtabletest::GridTableFixture;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(KtGridTableLayoutNames, DefaultsByMarket)
{
    const struct {
        std::uint32_t classBits;
        std::uint16_t market;
        const char* name;
    } cases[] = {
        {0x300, 0x1101, "自选"},     {0x200, 0x8100, "自选"},     {0x100, 0x8810, "虚拟货币"},
        {0x100, 0x8100, "全球外汇"}, {0x100, 0x0800, "全球外汇"}, {0x100, 0x5600, "黄金市场"},
        {0x100, 0x0418, "国内期货"}, {0x100, 0x4201, "国内期货"}, {0x100, 0x5100, "全球指数"},
        {0x100, 0x5300, "外盘期货"}, {0x100, 0x1101, "自选"},
    };
    for (const auto& c : cases) {
        RequestInfo r;
        SetRequestClassBits(r, c.classBits);
        r.market = c.market;
        EXPECT_EQ(DefaultLayoutNameFor(r), c.name) << std::hex << c.market;
    }
}

class KtGridTableCommandsTest : public GridTableFixture {
protected:
    void SetUp() override
    {
        GridTableFixture::SetUp();
        std::ofstream(CPublicData::MainProfilePath()).flush();
    }
};

TEST_F(KtGridTableCommandsTest, TabLayoutNamesFromTheProfileAndTheDefaults)
{
    std::string name = "x";
    SetRequestClassBits(grid.requestInfo, 0x101);
    EXPECT_FALSE(grid.GetTabLayoutName(name, ""));
    EXPECT_EQ(name, "x");
    SetRequestClassBits(grid.requestInfo, 0x100);
    grid.requestInfo.market = 0x8100;
    grid.SetTabTitle("外汇");
    EXPECT_FALSE(grid.GetTabLayoutName(name, ""));
    EXPECT_EQ(name, "全球外汇");
    grid.SaveTabLayoutName("我的");
    const std::string profile = CPublicData::MainProfilePath();
    EXPECT_EQ(plat::profile::readString("8000-报表标签设置", "外汇", "", profile), "我的");
    EXPECT_TRUE(grid.GetTabLayoutName(name, ""));
    EXPECT_EQ(name, "我的");
    plat::profile::writeString("报表TAB对应的抬头", "外汇", "缺省", profile);
    EXPECT_FALSE(grid.GetTabLayoutName(name, ""));
    EXPECT_EQ(name, "全球外汇");
    grid.requestInfo.SetName("ABC");
    EXPECT_EQ(grid.GetTabSettingKey(), "ABC-报表标签设置");
}

TEST_F(KtGridTableCommandsTest, SerializeRoundTripsTheLayoutAndTabKey)
{
    grid.SetFixedLayoutName("缺省");
    grid.SetTabTitle("A股");
    plat::Archive out;
    grid.Serialize(out);
    gridtabletest::TestGridTable other;
    const std::vector<std::uint8_t> bytes = out.data();
    plat::Archive in{std::span<const std::uint8_t>(bytes)};
    other.Serialize(in);
    EXPECT_EQ(other.layoutName, "缺省");
    EXPECT_EQ(other.tabKey, "A股");
}

TEST_F(KtGridTableCommandsTest, GridLineCommandsSetTheDisplayBits)
{
    grid.OnTableMenuCommand(27438);
    EXPECT_EQ(grid.m_dwGridFlags & 0x400F, 0x4001u);
    grid.OnTableMenuCommand(27435);
    EXPECT_EQ(grid.m_dwGridFlags & 0x400F, 0x0002u);
}

TEST_F(KtGridTableCommandsTest, AlignmentCommandsSetTheMenuColumnsCellBits)
{
    grid.layout = {quotecol::kName, quotecol::kCode, quotecol::kPrice};
    ShowShares(2);
    grid.Setup();
    grid.menuColumn = grid.GetColumnIndexById(quotecol::kPrice);
    ASSERT_GE(grid.menuColumn, 0);
    grid.OnTableMenuCommand(27440);
    EXPECT_EQ(*grid.GetColumn(grid.menuColumn)->GetCellFormatPtr() & 0x3, 2);
    grid.OnTableMenuCommand(27441);
    EXPECT_EQ(*grid.GetColumn(grid.menuColumn)->GetCellFormatPtr() & 0x3, 1);
    grid.OnTableMenuCommand(27439);
    EXPECT_EQ(*grid.GetColumn(grid.menuColumn)->GetCellFormatPtr() & 0x3, 0);
}

TEST_F(KtGridTableCommandsTest, TheTextExportWritesEveryRowAndAsksBeforeOverwriting)
{
    grid.SetRowCount(3);
    grid.SetColumnCount(3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) grid.SetItemText(r, c, "r" + std::to_string(r) + "c" + std::to_string(c));
    plat::makeDirs(grid.GetGridInfoDir());
    ASSERT_TRUE(grid.ExportText());
    const std::string path = grid.GetGridInfoDir() + "报价表.TXT";
    EXPECT_EQ(ReadAll(path), "r0c0,r0c1,r0c2\r\nr1c0,r1c1,r1c2\r\nr2c0,r2c1,r2c2\r\n");
    grid.SetItemText(1, 1, "new");
    plat::setModalHook([](const plat::ModalRequest&) { return plat::IDNO; });
    EXPECT_FALSE(grid.ExportText());
    EXPECT_EQ(ReadAll(path), "r0c0,r0c1,r0c2\r\nr1c0,r1c1,r1c2\r\nr2c0,r2c1,r2c2\r\n");
}

TEST_F(KtGridTableCommandsTest, TheBlockExportWritesOneLinePerInstrument)
{
    ShowShares(2);
    const std::string path = box.dir() + "block.txt";
    EXPECT_EQ(grid.blockEdit.WriteText(path), 2);
    EXPECT_EQ(ReadAll(path), "4353 600000 股票0\r\n4353 600001 股票1\r\n");
    boxes.clear();
    EXPECT_EQ(grid.blockEdit.WriteText(box.dir() + "missing/dir/block.txt"), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "导出板块失败, 请重试!");
}

} // namespace kt_grid_table_commands_local

namespace kt_grid_table_commands_block_local {

using namespace kt_grid_table_commands_local;

class ParentRecorder : public gridtest::HostWindow {
public:
    std::vector<std::pair<plat::WParam, plat::LParam>> tabs;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage("BCGM_ONCHANGE_ACTIVE_TAB")) tabs.push_back({w, l});
        return gridtest::HostWindow::onMessage(msg, w, l);
    }
};

class RemoveFromBlockTest : public KtGridTableCommandsTest {
protected:
    void SetUp() override
    {
        KtGridTableCommandsTest::SetUp();
        table.Create(plat::Rect{0, 0, 300, 200}, &parentWindow, 1010);
        table.layout = {quotecol::kName, quotecol::kCode};
        table.Setup(kTableColumns);
    }
    void TearDown() override
    {
        table.destroy();
        KtGridTableCommandsTest::TearDown();
    }
    ParentRecorder parentWindow;
    gridtabletest::TestGridTable table;
};

TEST_F(RemoveFromBlockTest, TheSystemBlocksMainContractStays)
{
    StockUserInfo usd;
    usd.key = CodeInfo(0x8100, "USD");
    table.requestInfo.SetName("综合板块");
    table.rowStocks.push_back(&usd);
    boxes.clear();
    EXPECT_EQ(table.blockEdit.RemoveStock(0, &usd), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "系统板块主力商品不能删除!");
    EXPECT_EQ(table.rowStocks.back(), &usd);
    EXPECT_EQ(table.blockEdit.RemoveStock(0, nullptr), 0);  // no focus row
}

TEST_F(RemoveFromBlockTest, RemovingTheLastInstrumentAsksForTheTabAgain)
{
    table.requestInfo.SetName("测试");
    table.SetStocksFromArray({Share(0), Share(1)}, 2);
    EXPECT_EQ(table.blockEdit.RemoveStock(0, Share(0)), 1);
    EXPECT_TRUE(parentWindow.tabs.empty());
    EXPECT_EQ(table.blockEdit.RemoveStock(0, Share(1)), 1);
    ASSERT_EQ(parentWindow.tabs.size(), 1u);
    EXPECT_EQ(parentWindow.tabs[0], (std::pair<plat::WParam, plat::LParam>{1, 0}));
}

} // namespace kt_grid_table_commands_block_local

namespace kt_grid_table_commands_dialog_local {

using namespace kt_grid_table_commands_local;

TEST_F(KtGridTableCommandsTest, ACancelledBlockExportWritesNothing)
{
    ShowShares(2);
    plat::setModalHook({});
    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDCANCEL; });
    EXPECT_EQ(grid.blockEdit.ExportToText(), -1);
    plat::clearModalAnswers();
}

} // namespace kt_grid_table_commands_dialog_local
