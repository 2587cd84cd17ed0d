// The frame's tool, period, relay and help commands, the settings sheet's start page and the
// block import text.
#include "frame/commands/ToolCommands.h"

#include "common/settings/PublicData.h"
#include "frame/commands/MenuCommandTestSupport.h"
#include "platform/base/Text.h"
#include "platform/controls/Menu.h"
#include "platform/base/Path.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/ModalHook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace ToolCommandTest_local {
using namespace menutest;

class ToolCommandTest : public MenuCommandTest {
protected:
    void TearDown() override
    {
        if (UserRightsRecord* rights = GetPublicData()->GetUserRights()) *rights = UserRightsRecord{};
        MenuCommandTest::TearDown();
    }
    void WriteSetting(const std::string& name, const std::string& text)
    {
        std::ofstream(dir / "Setting" / name, std::ios::binary) << text;
    }
};

TEST(SystemSettingsStartTest, IndexesAndPageIds)
{
    const struct {
        int start;
        int index;
    } cases[] = {{0, 0}, {3, 3}, {6, 6}, {130, 0}, {30853, 1}, {294, 2}, {10102, 3},
                 {30849, 4}, {10091, 5}, {30851, 6}, {10020, 0}, {7, 0}, {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(SystemSettingsStartIndex(c.start), c.index) << c.start;
}

TEST(BlockImportTextTest, LinesOfMarketAndCode)
{
    const std::vector<CodeInfo> codes = ParseBlockImportText("4353 600000 x\r\n600000\r\n4352 0000012345\r\n\r\n4353 60");
    ASSERT_EQ(codes.size(), 3u);
    EXPECT_EQ(codes[0].market, 0x1101);
    EXPECT_EQ(codes[0].codeText(), "600000");
    EXPECT_EQ(codes[1].market, 0x1100);
    EXPECT_EQ(codes[1].codeText(), "000001");
    EXPECT_EQ(codes[2].codeText(), "60");
    EXPECT_TRUE(ParseBlockImportText("").empty());
}

TEST_F(ToolCommandTest, ServerDownloadNeedsRightTen)
{
    ShowPage(1);
    Command(27200);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "您无权限操作，请和软件供应商联系分配权限。");
    EXPECT_TRUE(menuServices.calls.empty());

    boxes.clear();
    GetPublicData()->GetUserRights()->flags = 0x1000;
    Command(27200);
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(menuServices.calls.size(), 1u);
    EXPECT_EQ(menuServices.calls[0], "dialog CDlgServerDownload 30911");
    EXPECT_EQ(frame->Commands().m_nLastPageCommand, 27200u);
}

TEST_F(ToolCommandTest, PeriodMessageSendsF8WithPeriodNumber)
{
    ShowPage(5);
    EXPECT_EQ(frame->send(0x464, 29852, 0), 1);
    ASSERT_EQ(page.received.size(), 1u);
    EXPECT_EQ(page.received[0].msg, plat::WM_KEYDOWN);
    EXPECT_EQ(page.received[0].w, plat::VK_F8);
    EXPECT_EQ(page.received[0].l >> 16, 9);
    EXPECT_EQ(page.received[0].l & 0xFFFF, plat::LParam(plat::registerMessage("OST_PARENT_MSG") & 0xFFFF));

    page.received.clear();
    EXPECT_EQ(frame->send(0x464, 29843, 0), 1);  // not a period command
    EXPECT_TRUE(page.received.empty());
}

TEST_F(ToolCommandTest, RelayGivesThePageCommand30013)
{
    ShowPage(1);
    EXPECT_EQ(frame->send(0x465, 0, 0), 0);
    ASSERT_EQ(page.received.size(), 1u);
    EXPECT_EQ(page.received[0].msg, plat::WM_COMMAND);
    EXPECT_EQ(page.received[0].w & 0xFFFF, 30013u);
}

TEST_F(ToolCommandTest, HelpWithoutFileOrConnectionSendsNothing)
{
    ShowPage(1);
    plat::setModalHook([this](const plat::ModalRequest& r) {
        boxes.push_back(r.text);
        return plat::IDYES;
    });
    Command(30448);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "帮助文件不存在，是否下载？");
    EXPECT_EQ(boxes[1], "由于没有连接服务器，无法完成此功能。\n请在保持连接的情况下使用此功能！");
    EXPECT_TRUE(frame->posted.empty());
}

TEST_F(ToolCommandTest, AnExistingHelpFileOpensWithTheDesktopAndAFailureIsTold)
{
    ShowPage(1);
    std::vector<std::string> opened;
    plat::setOpenLocalFileHookForTests([&](const std::string& path) { opened.push_back(path); });
    const std::filesystem::path help = dir / "Setting" / "help.chm";
    WriteSetting("help.chm", "ITSF");
    Command(30448);
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(std::filesystem::path(opened[0]), help);
    EXPECT_TRUE(frame->posted.empty());

    // A file the opener refuses (one that would run) is named to the user; nothing is fetched.
    opened.clear();
    std::filesystem::permissions(help, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    Command(30448);
    plat::setOpenLocalFileHookForTests(nullptr);
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(help.string()), std::string::npos) << boxes[0];
    EXPECT_TRUE(frame->posted.empty());
}

TEST_F(ToolCommandTest, ServicePageOpensOnlyWebLinks)
{
    ShowPage(1);
    const struct {
        const char* url;
        bool opened;
    } cases[] = {{"https://svc.test/a?b=1", true}, {"http://svc.test/", true}, {"file:///etc/passwd", false}, {"", false}};
    for (const auto& c : cases) {
        menuServices.calls.clear();
        WriteSetting("userCheckAddr.cfg", std::string("[service]\nUrl=") + c.url + "\n");
        Command(30451);
        EXPECT_EQ(menuServices.calls.size(), c.opened ? 1u : 0u) << c.url;
        if (c.opened && !menuServices.calls.empty()) { EXPECT_EQ(menuServices.calls[0], std::string("url ") + c.url); }
    }
}

TEST_F(ToolCommandTest, OnlineHelpItemTakesTheConfiguredText)
{
    plat::Menu menu;
    menu.appendMenu(0, 30449, "help");
    plat::CmdUi ui(30449);
    EXPECT_FALSE(frame->CommandStates().OnUpdateOnlineHelp(ui));  // no menu being built
    ui.setMenuItem(&menu, 0);
    EXPECT_FALSE(frame->CommandStates().OnUpdateOnlineHelp(ui));  // no text
    WriteSetting("Brannock.ini", "[system]\n网上帮助=在线帮助\n");
    EXPECT_TRUE(frame->CommandStates().OnUpdateOnlineHelp(ui));
    EXPECT_EQ(ui.text(), "  在线帮助");
    WriteSetting("Brannock.ini", "[system]\n网上帮助=Help\n");
    EXPECT_TRUE(frame->CommandStates().OnUpdateOnlineHelp(ui));
    EXPECT_EQ(ui.text(), "   Help");
}

TEST_F(ToolCommandTest, StockPoolPostsTheRequestAndOpensTheBlock)
{
    ShowPage(1);
    Command(27190);
    ASSERT_EQ(frame->posted.size(), 1u);
    const std::vector<std::uint8_t>& packet = std::get<0>(frame->posted[0]);
    ASSERT_EQ(packet.size(), 64u);
    EXPECT_EQ(packet[0] | (packet[1] << 8), 0x0408);
    EXPECT_EQ(plat::fromGbk(std::string(reinterpret_cast<const char*>(packet.data() + 24))), "系统股票池");
    EXPECT_EQ(std::get<1>(frame->posted[0]), 1);
    EXPECT_EQ(std::get<2>(frame->posted[0]), 1);
    ASSERT_EQ(frame->dragged.size(), 1u);
    EXPECT_EQ(std::get<0>(frame->dragged[0]), 0x1007u);
    EXPECT_EQ(std::get<2>(frame->dragged[0]), "系统股票池");
}

TEST_F(ToolCommandTest, CommonBlockCommandsIndexTheCommonBlocks)
{
    ShowPage(1);
    std::filesystem::create_directories(dir / "Block");
    std::ofstream(dir / "Block" / "UsrDefblock.def") << "[常用板块]\n甲=1\n乙=1\n丙=1\n";
    ASSERT_NE(page.GetCurrentStock(), nullptr) << "the probe page shows an instrument";
    Command(26260);  // the third common block
    EXPECT_TRUE(std::filesystem::exists(dir / "Block" / "丙.blk"));
    EXPECT_FALSE(std::filesystem::exists(dir / "Block" / "甲.blk"));
    EXPECT_FALSE(std::filesystem::exists(dir / "Block" / "乙.blk"));
    Command(26262);  // no fifth block: nothing
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "Block"), {}), 2);
    EXPECT_EQ(frame->Commands().m_nLastPageCommand, 26262u);
}

TEST_F(ToolCommandTest, MultiChartActionAndPasswordRetrieval)
{
    ShowPage(1);
    Command(27331);
    ASSERT_EQ(menuServices.calls.size(), 1u);
    EXPECT_EQ(menuServices.calls[0], "action 272;74");
    Command(27196);  // no stock connection: nothing
    EXPECT_EQ(menuServices.calls.size(), 1u);
}

TEST_F(ToolCommandTest, ToolMenuStates)
{
    ShowPage(15);
    frame->Commands().m_nLastPageCommand = 27820;
    const struct {
        std::uint32_t id;
        int check;
    } cases[] = {{27820, 1}, {27821, 0}, {27868, 0}};
    for (const auto& c : cases) {
        plat::CmdUi ui(c.id);
        EXPECT_TRUE(frame->CommandStates().OnUpdateToolCommand(ui)) << c.id;
        EXPECT_EQ(ui.check(), c.check) << c.id;
    }
    page.SetViewKind(1);
    plat::CmdUi other(27820);
    EXPECT_FALSE(frame->CommandStates().OnUpdateToolCommand(other));  // not a kind-15 page
    plat::CmdUi radio(27325);
    EXPECT_TRUE(frame->CommandStates().OnUpdateToolCommand(radio));
    EXPECT_FALSE(radio.radio());
}

TEST_F(ToolCommandTest, BlockFileMenusReplaceThePlaceholderOnlyWithEntries)
{
    std::filesystem::create_directories(dir / "Block");
    std::ofstream(dir / "Block" / "block.1") << "[行业]\n钢铁=1\n银行=1\n";
    const struct {
        std::uint32_t id;
        bool filled;
    } cases[] = {{41223, true}, {41224, false}};
    for (const auto& c : cases) {
        plat::Menu menu;
        menu.appendMenu(plat::MF_STRING, c.id, "占位");
        plat::CmdUi ui(c.id);
        ui.setMenuItem(&menu, 0);
        EXPECT_TRUE(frame->CommandStates().OnUpdateBlockFileMenu(ui)) << c.id;
        EXPECT_EQ(menu.getMenuString(c.id, plat::MF_BYCOMMAND), c.filled ? "钢铁" : "占位") << c.id;
    }
    plat::CmdUi later(41226);
    EXPECT_FALSE(frame->CommandStates().OnUpdateBlockFileMenu(later));
}

TEST_F(ToolCommandTest, AllMenuMessageOpensTheNamedBlock)
{
    AllMenuItemData data{0, "自选股"};
    AllMenuItem item{&data};
    const plat::MsgId msg = plat::registerMessage("OST_ALL_MENU_MSG");
    EXPECT_EQ(frame->send(msg, 41300, plat::LParam(&item)), 1);
    ASSERT_EQ(frame->dragged.size(), 1u);
    EXPECT_EQ(std::get<2>(frame->dragged[0]), "自选股");
    AllMenuItemData empty{0, ""};
    AllMenuItem none{&empty};
    EXPECT_EQ(frame->send(msg, 41300, plat::LParam(&none)), 0);
    EXPECT_EQ(frame->send(msg, 41000, plat::LParam(&item)), 0);
    EXPECT_EQ(frame->send(msg, 41300, 0), 0);
}

TEST_F(ToolCommandTest, ArbitrageFormulaWithoutTheFormula)
{
    EXPECT_EQ(frame->send(0x790, 0, 0), 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(frame->send(0x790, 0, plat::LParam(new std::string("a-b"))), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "套利分析公式错误！请重新安装客户端！");
}

TEST_F(ToolCommandTest, TechnicalPeriodReachesTheTechnicalPaneOfAKLinePage)
{
    ProbeFigure pane;
    page.trendPane = &pane;
    const plat::LParam parent = plat::LParam(plat::registerMessage("OST_PARENT_MSG"));
    const struct {
        int kind;
        plat::WParam period;
        std::size_t toPane;
    } cases[] = {{5, 29852, 1}, {4, 29852, 1}, {1, 29852, 0}, {5, 29851, 0}};
    ShowPage(5);
    for (const auto& c : cases) {
        page.SetViewKind(c.kind);
        pane.hostMessages.clear();
        page.received.clear();
        EXPECT_EQ(frame->send(0x464, c.period, 0), 1);
        ASSERT_EQ(pane.hostMessages.size(), c.toPane) << c.kind << " " << c.period;
        if (c.toPane) { EXPECT_EQ(pane.hostMessages[0], std::make_pair(std::uintptr_t(parent), std::intptr_t(9))); }
        ASSERT_EQ(page.received.size(), 1u);
        EXPECT_EQ(page.received[0].l >> 16, plat::LParam(c.period - 29843));
    }
    page.trendPane = nullptr;
}

} // namespace ToolCommandTest_local
