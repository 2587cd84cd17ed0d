// The trading window's login, keep-alive, polling and records against the stand-in servers.
#include "simtrade/trading/ExchangeDlg.h"

#include "platform/paint/Screen.h"
#include "simtrade/ticket/OrderCheck.h"
#include "simtrade/password/ChangePwdDlg.h"
#include "simtrade/ticket/OrderDlg.h"
#include "simtrade/skin/RenderManager.h"
#include "simtrade/skin/SkinResources.h"
#include "platform/controls/Menu.h"

#include "common/TextScramble.h"
#include "common/comm/ExchangeLink.h"
#include "common/comm/ExchangeRecords.h"
#include "simtrade/ExchangeData.h"
#include "simtrade/request/DownloadFileCtrl.h"
#include "simtrade/views/AccountViews.h"
#include "simtrade/request/ExchangeRequests.h"
#include "tools/simtradeserver/SimTradeServer.h"

#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/paint/Dc.h"
#include "platform/system/Protect.h"
#include "platform/ui/App.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

class ExchangeDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = (std::filesystem::temp_directory_path() / ("orvex-exdlg-" + std::to_string(::getpid()))).string() + "/";
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir + "Setting");
        plat::setProgramDirForTests(m_dir);
        plat::setProtectKeyDir(m_dir + "keys");
        // The market the test sets: the seeded one would follow the day.
        m_server.setPrice("EURUSD", 1.0850, 1.0848);
        ASSERT_TRUE(m_server.start());
        std::ofstream(m_dir + "Setting/Config.ini")
            << "[ServerInfo0]\nAddrType=1\nOrderAddress=127.0.0.1\nInfoAddress=127.0.0.1\nOrderPort=" << m_server.orderPort()
            << "\nInfoPort=" << m_server.infoPort() << "\nMobile=139 0000 0000\nPellamAccount=" << ScrambleText("pass99")
            << "\nNickName=\n[CodeList]\nEURUSD=EURUSD,欧元美元,0.0010\n[Error]\n12=保证金不足\n-1002=旧密码错误\n";
        LoadExchangeData(m_data, m_dir);
        plat::test::useSimulatedTimers(true);
        m_dlg.showNotice = [this](const std::string& t) { m_notices.push_back(t); };
        m_dlg.openTicket = [this](const OrderParam& p) { m_tickets.push_back(p); };
        m_dlg.onEnd = [this] { m_ended = true; };
    }
    void TearDown() override
    {
        plat::clearModalAnswers();
        m_dlg.destroy();
        plat::test::useSimulatedTimers(false);
        m_server.stop();
        plat::setProtectKeyDir("");
        plat::setProgramDirForTests("");
        std::filesystem::remove_all(m_dir);
    }
    bool WaitFor(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            plat::App::processEvents(20);
        }
        return true;
    }
    bool Settle()
    {
        return WaitFor([this] { return m_dlg.RequestWindow()->RunningRequests() == 0 && !plat::postedMessagesWaiting(); });
    }
    int Seen(const std::string& part) const
    {
        const auto r = m_server.requests();
        return int(std::count_if(r.begin(), r.end(), [&](const std::string& t) { return t.find(part) != std::string::npos; }));
    }

    std::string m_dir;
    SimTradeServer m_server{"13900000000", "pass99"};
    ExchangeData m_data;
    CExchangeDlg m_dlg{m_data};
    std::vector<std::string> m_notices;
    std::vector<OrderParam> m_tickets;
    bool m_ended = false;
};

} // namespace

TEST_F(ExchangeDlgTest, LogsInAloneKeepsAliveAndLogsInAgainAfterADrop)
{
    ASSERT_TRUE(m_dlg.Create("/0"));
    EXPECT_FALSE(m_dlg.Embedded());
    // Alone: a window of its own without a system caption; the frame draws its buttons.
    EXPECT_FALSE(m_dlg.isChild());
    EXPECT_EQ(m_dlg.style() & plat::WS_CAPTION, 0u);
    EXPECT_NE(m_dlg.CaptionButton(kFrameClose), nullptr);
    ASSERT_TRUE(WaitFor([&] { return m_data.loginToken == "T1"; }));
    ASSERT_TRUE(Settle());
    const auto payloads = m_server.decodedPayloads();
    EXPECT_NE(std::find(payloads.begin(), payloads.end(), "login=13900000000|pass99"), payloads.end());
    EXPECT_EQ(m_data.displayName, "13900000000");
    // The account is written protected after the login.
    const std::string stored = plat::profile::readString("ServerInfo0", "Account", "", m_data.configFile);
    EXPECT_EQ(ReadAccountValue(stored), (std::pair<std::string, std::string>{"13900000000", ScrambleText("pass99")}));
    EXPECT_EQ(Seen("getnewpriceall"), 1);
    EXPECT_DOUBLE_EQ(m_data.instruments[0].buyPrice, 1.085);
    EXPECT_DOUBLE_EQ(m_data.instruments[0].spread, 0.0002);
    // The poll runs on its timer (150 ms after the login start, then every second on tab 0).
    EXPECT_EQ(Seen("GetUserData.aspx"), 0);
    plat::test::advanceSimulatedTime(150);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Seen("GetUserData.aspx"), 1);
    EXPECT_EQ(m_dlg.RequestWindow()->CachedReply(0).value_or(""), "13900000000|100000.00|0.00|100000.00|0.00|0.00|0.00|0.00");

    plat::test::advanceSimulatedTime(kKeepAliveMs);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Seen("active="), 1);
    EXPECT_EQ(m_data.loginToken, "T1");

    m_server.dropSessions();
    plat::test::advanceSimulatedTime(kKeepAliveMs);
    // The reset's logout and the new login go out on workers of their own: either may reach
    // the server first.
    ASSERT_TRUE(WaitFor([&] { return m_data.loginToken == "T2" && Seen("logout=") >= 1; }));

    // Tab 2: one order-list request per trigger, no polling.
    ASSERT_TRUE(Settle());
    m_dlg.SelectTab(2);
    ASSERT_TRUE(Settle());
    const int before = Seen("type=2");
    EXPECT_EQ(before, 1);
    plat::test::advanceSimulatedTime(3000);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Seen("type=2"), before);
}

// Alone, with no bar to hold it, the window stands centred on the screen (at 0,0 it covered the
// terminal's caption and menus), its size kept.
TEST_F(ExchangeDlgTest, AloneTheWindowStandsCentredOnTheScreen)
{
    ASSERT_TRUE(m_dlg.Create(""));
    ASSERT_FALSE(m_dlg.Embedded());
    const plat::Rect area = plat::workArea();
    const plat::Rect at = m_dlg.windowRect();
    EXPECT_EQ(at.width(), 800);
    EXPECT_EQ(at.height(), 240);
    EXPECT_LE(std::abs((at.left + at.right) - (area.left + area.right)), 1);
    EXPECT_LE(std::abs((at.top + at.bottom) - (area.top + area.bottom)), 1);
}

TEST_F(ExchangeDlgTest, TabsRebuildTheirColumnsAndRefillInPlace)
{
    ASSERT_TRUE(m_dlg.Create(""));
    // Logged out: the lists fall back to tab 0.
    m_dlg.SelectTab(2);
    EXPECT_EQ(m_dlg.CurrentTab(), 0);
    ASSERT_TRUE(WaitFor([&] { return !m_data.loginToken.empty(); }));
    ASSERT_TRUE(Settle());
    std::string row;
    for (int k = 0; k < 17; ++k) row += (k ? "|" : "") + std::string(k == 5 ? "EURUSD" : k == 8 ? "1.2" : "f" + std::to_string(k));
    m_server.setOrderList(1, "header\n" + row + "\n" + row + "\n");
    m_dlg.SelectTab(1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_dlg.List().columnCount(), 13);
    ASSERT_EQ(m_dlg.List().getItemCount(), 2);
    EXPECT_EQ(m_dlg.List().getItemText(0, 3), "欧元美元");
    EXPECT_EQ(m_dlg.List().getItemText(0, 6), "1.2000");
    // The same number of rows: updated in place.
    m_server.setOrderList(1, "header\n" + row + "\n" + row.substr(0, row.size() - 3) + "|X\n");
    m_dlg.RequestWindow()->StartRequest(OrderListUrl(m_data, 1));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(m_dlg.List().getItemCount(), 2);
    m_dlg.SelectTab(2);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_dlg.List().columnCount(), 11);
    EXPECT_EQ(m_dlg.List().getItemCount(), 0);  // the header row alone

    // Without a hook, "下单" shows the ticket window with the instrument's price.
    m_dlg.openTicket = nullptr;
    ASSERT_NE(m_dlg.Ticket(), nullptr);
    EXPECT_FALSE(m_dlg.Ticket()->isVisible());
    m_dlg.send(plat::WM_COMMAND, kCmdNewOrder, 0);
    EXPECT_TRUE(m_dlg.Ticket()->isVisible());
    EXPECT_EQ(m_dlg.Ticket()->Price().text(), "1.08500");  // no decimals entry in this file: 5
}

TEST_F(ExchangeDlgTest, PasswordChangeRunsModallyAndSuccessStaysLoggedOut)
{
    ASSERT_TRUE(m_dlg.Create(""));
    ASSERT_TRUE(WaitFor([&] { return !m_data.loginToken.empty(); }));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_dlg.PasswordWindow(), nullptr);
    // Command 1149 returns only when the window's run ends; each answer below is asked while it runs.
    const struct {
        const char *pass, *confirm, *notice;
    } refused[] = {{"Abc123", "abc124", "两次新密码不一致，请重新输入！"}, {"abc12", "abc12", "请输入6-16位字母或数字！"}};
    int asked = 0;
    plat::pushModalAnswer([&](const plat::ModalRequest& req) {
        ++asked;
        CChangePwdDlg* pwd = m_dlg.PasswordWindow();
        if (!pwd) return int(kPwdCancel);
        EXPECT_EQ(req.window, pwd->id());
        EXPECT_EQ(req.templateId, kPwdTemplate);
        EXPECT_TRUE(pwd->InModalRun());
        // The controls the window's ids name, the account filled in and editable.
        EXPECT_EQ(pwd->childById(1002), &pwd->Account());
        EXPECT_EQ(pwd->childById(1005), &pwd->OldPassword());
        EXPECT_EQ(pwd->childById(1003), &pwd->NewPassword());
        EXPECT_EQ(pwd->childById(1004), &pwd->Confirmation());
        EXPECT_EQ(pwd->Account().text(), m_data.account);
        EXPECT_EQ(pwd->Account().style() & plat::ES_READONLY, 0u);
        EXPECT_EQ(pwd->SubmitButton().text(), "提   交");
        return int(kPwdCancel);
    });
    // Refused submissions keep the window running: the next answer finds the notice.
    for (const auto& r : refused)
        plat::pushModalAnswer([&](const plat::ModalRequest&) {
            ++asked;
            CChangePwdDlg* pwd = m_dlg.PasswordWindow();
            if (!pwd) return int(kPwdCancel);
            pwd->NewPassword().setText(r.pass);
            pwd->Confirmation().setText(r.confirm);
            return int(kPwdSubmit);
        });
    plat::pushModalAnswer([&](const plat::ModalRequest&) {
        ++asked;
        if (CChangePwdDlg* pwd = m_dlg.PasswordWindow()) pwd->Account().setText("someone");
        return int(kPwdCancel);
    });
    // The first answer cancels: 1149 returns and the window is gone.
    m_dlg.send(plat::WM_COMMAND, kCmdChangePassword, 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(m_dlg.PasswordWindow(), nullptr);
    m_dlg.send(plat::WM_COMMAND, kCmdChangePassword, 0);
    EXPECT_EQ(asked, 4);
    ASSERT_EQ(m_notices.size(), 2u);
    EXPECT_EQ(m_notices[0], refused[0].notice);
    EXPECT_EQ(m_notices[1], refused[1].notice);
    m_notices.clear();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Seen("chpass="), 0);

    // A wrong current password (or none) is sent, and the server refuses the change: the
    // password stays and the client stays logged in.
    for (const char* wrong : {"pass98", ""}) {
        plat::pushModalAnswer([&](const plat::ModalRequest&) {
            CChangePwdDlg* pwd = m_dlg.PasswordWindow();
            if (!pwd) return int(kPwdCancel);
            pwd->OldPassword().setText(wrong);
            pwd->NewPassword().setText("newpass1");
            pwd->Confirmation().setText("newpass1");
            return int(kPwdSubmit);
        });
        m_dlg.send(plat::WM_COMMAND, kCmdChangePassword, 0);
        ASSERT_TRUE(WaitFor([&] { return !m_notices.empty(); })) << wrong;
        ASSERT_TRUE(Settle());
        // The stand-in's code of a wrong current password, in the words of the Error section.
        EXPECT_EQ(m_notices.back(), "密码修改失败:旧密码错误") << wrong;
        EXPECT_EQ(m_server.password(), "pass99");
        EXPECT_FALSE(m_data.loginToken.empty());
        m_notices.clear();
    }
    EXPECT_EQ(Seen("chpass="), 2);

    // Opened again, it shows the logged-in account, not what was typed before, and empty fields; a
    // submission with the right current password sends the change and ends the run (the answer
    // after it is not asked).
    bool askedAfterSubmit = false;
    plat::pushModalAnswer([&](const plat::ModalRequest&) {
        CChangePwdDlg* pwd = m_dlg.PasswordWindow();
        if (!pwd) return int(kPwdCancel);
        EXPECT_EQ(pwd->Account().text(), m_data.account);
        EXPECT_EQ(pwd->OldPassword().text(), "");
        EXPECT_EQ(pwd->NewPassword().text(), "");
        EXPECT_EQ(pwd->Confirmation().text(), "");
        pwd->OldPassword().setText("pass99");
        pwd->NewPassword().setText("newpass1newpass1");
        pwd->Confirmation().setText("newpass1newpass1");
        return int(kPwdSubmit);
    });
    plat::pushModalAnswer([&](const plat::ModalRequest&) {
        askedAfterSubmit = true;
        return int(kPwdCancel);
    });
    m_dlg.send(plat::WM_COMMAND, kCmdChangePassword, 0);
    EXPECT_FALSE(askedAfterSubmit);
    plat::clearModalAnswers();
    EXPECT_EQ(m_dlg.PasswordWindow(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return !m_notices.empty(); }));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Seen("chpass="), 3);
    EXPECT_EQ(m_notices.back(), "密码修改成功，请重新登录交易系统！");
    EXPECT_EQ(m_server.password(), "newpass1newpass1");
    EXPECT_TRUE(m_data.loginToken.empty());
    const int logins = Seen("login=");
    plat::test::advanceSimulatedTime(3 * kKeepAliveMs);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Seen("login="), logins);

    // Logged out: a ticket request is refused with the notice, the new-order button too.
    const auto ticket = TicketRequest{true, "EURUSD"}.ToBytes();
    plat::CopyData cd{exchangelink::kTicketKind, ticket.data(), ticket.size()};
    EXPECT_EQ(m_dlg.send(plat::WM_COPYDATA, 0, plat::LParam(&cd)), 0);
    m_dlg.send(plat::WM_COMMAND, kCmdNewOrder, 0);
    EXPECT_EQ(m_notices.back(), "请先登录交易系统！");
    EXPECT_TRUE(m_tickets.empty());

    // The frame's close button ends the client as command 2 does.
    m_dlg.send(plat::WM_CLOSE, 0, 0);
    EXPECT_TRUE(m_ended);
}

TEST_F(ExchangeDlgTest, PasswordWindowEndsWithOkOnlyAfterQueuingTheChange)
{
    ASSERT_TRUE(m_dlg.Create(""));
    ASSERT_TRUE(WaitFor([&] { return !m_data.loginToken.empty(); }));
    ASSERT_TRUE(Settle());
    CChangePwdDlg pwd(m_data);
    EXPECT_EQ(pwd.DoModal(), -1);  // not created
    ASSERT_TRUE(pwd.Create(m_dlg));
    pwd.showNotice = [this](const std::string& t) { m_notices.push_back(t); };
    const struct {
        std::uint32_t press;
        const char *pass, *confirm;
        int result;
    } cases[] = {
        {kPwdCancel, "abc123", "abc123", plat::IDCANCEL},
        {kPwdSubmit, "", "", plat::IDCANCEL},  // refused: the run ends as cancelled, nothing sent
        {kPwdSubmit, "Abc123", "Abc123", plat::IDOK},
    };
    for (const auto& c : cases) {
        plat::pushModalAnswer([&](const plat::ModalRequest&) {
            pwd.OldPassword().setText("pass99");
            pwd.NewPassword().setText(c.pass);
            pwd.Confirmation().setText(c.confirm);
            return int(c.press);
        });
        EXPECT_EQ(pwd.DoModal(), c.result) << c.press << " " << c.pass;
        EXPECT_FALSE(pwd.InModalRun());
        EXPECT_FALSE(pwd.isVisible());
    }
    EXPECT_EQ(m_notices, std::vector<std::string>{"请完成两次新密码的输入！"});
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Seen("chpass="), 1);
    EXPECT_EQ(m_server.password(), "Abc123");
}

TEST_F(ExchangeDlgTest, TheTradingWindowGoingEndsAPasswordRun)
{
    ASSERT_TRUE(m_dlg.Create(""));
    bool running = false;
    plat::pushModalAnswer([&](const plat::ModalRequest&) {
        running = m_dlg.PasswordWindow() && m_dlg.PasswordWindow()->InModalRun();
        m_dlg.destroy();
        return int(kPwdSubmit);
    });
    m_dlg.send(plat::WM_COMMAND, kCmdChangePassword, 0);
    EXPECT_TRUE(running);
    EXPECT_FALSE(m_dlg.exists());
    EXPECT_EQ(m_dlg.PasswordWindow(), nullptr);
}

TEST_F(ExchangeDlgTest, ARefusedPasswordChangeNamesItsErrorAndKeepsTheLogin)
{
    ASSERT_TRUE(m_dlg.Create(""));
    ASSERT_TRUE(WaitFor([&] { return !m_data.loginToken.empty(); }));
    ASSERT_TRUE(Settle());
    const int logins = Seen("login=");
    const struct {
        int value;
        const char* notice;
    } cases[] = {{12, "密码修改失败:保证金不足"}, {7, "密码修改失败:7"}, {-1, "密码修改失败:-1"}};
    for (const auto& c : cases) {
        m_dlg.send(plat::WM_COMMAND, kCmdPasswordChanged, plat::LParam(std::intptr_t(c.value)));
        ASSERT_FALSE(m_notices.empty());
        EXPECT_EQ(m_notices.back(), c.notice) << c.value;
    }
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_data.loginToken, "T1");  // only -1029 logs out
    EXPECT_EQ(Seen("logout="), 0);
    EXPECT_EQ(Seen("login="), logins);
}

TEST_F(ExchangeDlgTest, RecordsFromTheHostAndCommands)
{
    ASSERT_TRUE(m_dlg.Create(""));
    ASSERT_TRUE(WaitFor([&] { return !m_data.loginToken.empty(); }));
    ASSERT_TRUE(Settle());
    const auto send = [&](std::intptr_t kind, const std::vector<std::uint8_t>& bytes, std::size_t size) {
        plat::CopyData cd{kind, bytes.data(), size};
        return m_dlg.send(plat::WM_COPYDATA, 0, plat::LParam(&cd));
    };
    auto push = PricePush{"EURUSD", 0.05f, 1234.0f}.ToBytes();
    EXPECT_EQ(send(100, push, push.size()), 0);
    EXPECT_DOUBLE_EQ(m_data.instruments[0].buyPrice, 1.085);
    push = PricePush{"EURUSD", 1234.5f, 1234.3f}.ToBytes();
    EXPECT_EQ(send(100, push, 26), 0);
    EXPECT_EQ(send(100, push, push.size()), 1);
    EXPECT_NEAR(m_data.instruments[0].buyPrice, 1.2345, 1e-6);
    EXPECT_EQ(send(316, push, push.size()), 1);

    auto ticket = TicketRequest{false, "EURUSD"}.ToBytes();
    ticket[0] = 4;
    EXPECT_EQ(send(106, ticket, 12), 0);
    EXPECT_EQ(send(106, ticket, ticket.size()), 1);
    ASSERT_EQ(m_tickets.size(), 1u);
    EXPECT_EQ(m_tickets[0].name, "EURUSD");
    EXPECT_EQ(m_tickets[0].side, 1);
    EXPECT_EQ(m_tickets[0].lots, "1");
    EXPECT_EQ(m_tickets[0].stopLoss, "0.00");

    // Two quick submissions of one ticket: one order reaches the server, the log holds no token.
    std::vector<std::string> log;
    m_data.writeLog = [&log](const std::string& line) { log.push_back(line); };
    OrderSubmission submission;
    const std::string payload = "MarketOpen|EURUSD|1|1.2|0|13900000000|" + m_data.loginToken;
    EXPECT_TRUE(SendOrder(m_data, submission, payload, m_dlg.id()));
    EXPECT_FALSE(SendOrder(m_data, submission, payload, m_dlg.id()));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Seen("placeorder="), 1);
    const auto payloads = m_server.decodedPayloads();
    EXPECT_EQ(payloads.back(), "placeorder=" + payload);
    EXPECT_EQ(log, (std::vector<std::string>{"Request: MarketOpen|EURUSD|1|1.2|0|13900000000", "Response_Finished: placeorder="}));

    // Command 2043: the instrument of section map under key lParam / 10, side lParam % 10.
    m_dlg.send(plat::WM_COMMAND, kCmdMappedTicket, 31);
    ASSERT_EQ(m_tickets.size(), 2u);
    EXPECT_EQ(m_tickets[1].name, "AUDUSD");
    EXPECT_EQ(m_tickets[1].side, 1);

    // Escape, F1 and Alt+F4 do nothing.
    m_dlg.send(plat::WM_KEYDOWN, 0x1B, 0);
    m_dlg.send(plat::WM_KEYDOWN, 0x70, 0);
    m_dlg.send(plat::WM_SYSKEYDOWN, 0x73, 0);
    EXPECT_TRUE(m_dlg.exists());
    EXPECT_FALSE(m_ended);

    // Command 2 from the bar's message: logs out and ends.
    plat::test::sendAsFromOutside(m_dlg.id(), plat::registerMessage(exchangelink::kCommandMessage), kCmdClose, 0);
    ASSERT_TRUE(WaitFor([&] { return m_ended; }));
    ASSERT_TRUE(Settle());
    EXPECT_GE(Seen("logout="), 1);
    EXPECT_EQ(CExchangeDlg::BarOfArgument("/0").valid(), false);
    EXPECT_EQ(CExchangeDlg::BarOfArgument("/12x").valid(), false);
}

TEST(ExchangeKeyboardOwner, EscapeHandsTheKeyboardToTheBarsProgramElseToTheStarter)
{
    plat::RemoteWindow bar;
    EXPECT_EQ(CExchangeDlg::KeyboardOwner(bar), std::int64_t(::getppid()));
    bar.pid = 4242;
    bar.window = 7;
    EXPECT_EQ(CExchangeDlg::KeyboardOwner(bar), 4242);
}

TEST_F(ExchangeDlgTest, TheSkinnedWindowsTabsLayoutAndKeys)
{
    ASSERT_GT(EnsureSkinResources(m_dir), 0);
    ASSERT_TRUE(m_dlg.Create("/0"));
    EXPECT_EQ(m_dlg.FrameMode(), kFrameAlone);
    EXPECT_EQ(m_dlg.childById(kTabId), &m_dlg.Tabs());
    ASSERT_EQ(m_dlg.Tabs().getItemCount(), 4);
    const char* captions[] = {"账户信息", "持仓单", "委托单", "成交单"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m_dlg.Tabs().getItemText(i), captions[i]);
    EXPECT_EQ(m_dlg.Tabs().getCurSel(), 0);
    EXPECT_EQ(m_dlg.Tabs().ItemSize(), (plat::Size{80, 25}));
    plat::Rect third;
    ASSERT_TRUE(m_dlg.Tabs().getItemRect(2, &third));
    EXPECT_EQ(third.width(), 80);
    EXPECT_EQ(m_dlg.Tabs().hitTest(plat::Point{third.left + 5, 10}), 2);
    EXPECT_EQ(m_dlg.Tabs().rectInParent(), (plat::Rect{1, 1, 401, 27}));
    EXPECT_NE(m_dlg.Tabs().style() & plat::WS_VISIBLE, 0u);  // shown with the window
    ASSERT_NE(m_dlg.icon(true), nullptr);  // the client's icon, big and small
    EXPECT_EQ(m_dlg.icon(true)->size(), (plat::Size{32, 32}));
    ASSERT_NE(m_dlg.icon(false), nullptr);
    EXPECT_EQ(m_dlg.NewOrderButton().text(), "下单");
    EXPECT_EQ(m_dlg.NewOrderButton().TextColor(), plat::rgb(200, 255, 0));
    EXPECT_EQ(m_dlg.RefreshButton().text(), "刷新");
    EXPECT_EQ(m_dlg.List().style() & plat::WS_VISIBLE, 0u);
    EXPECT_EQ(m_dlg.List().rowHeight(), 24);
    EXPECT_NE(m_dlg.List().getExtendedStyle() & plat::LVS_EX_FULLROWSELECT, 0u);
    EXPECT_EQ(m_dlg.List().bkColor(), plat::rgb(200, 200, 200));
    // A readable pair: the text far from the light rows in brightness.
    const auto brightness = [](plat::Color c) { return plat::redOf(c) + plat::greenOf(c) + plat::blueOf(c); };
    EXPECT_GE(std::abs(brightness(m_dlg.List().bkColor()) - brightness(m_dlg.List().textColor())), 3 * 128);
    EXPECT_EQ(m_dlg.List().font().logFont().height, -13);  // font 1

    // The layout of WM_SIZE: list, buttons and caption buttons from the new size.
    m_dlg.send(plat::WM_SIZE, 0, plat::makeLParam(600, 300));
    EXPECT_EQ(m_dlg.List().rectInParent(), (plat::Rect{1, 27, 600, 300}));
    EXPECT_EQ(m_dlg.NewOrderButton().rectInParent(), (plat::Rect{400, 0, 449, 26}));
    EXPECT_EQ(m_dlg.RefreshButton().rectInParent(), (plat::Rect{450, 0, 495, 26}));
    ASSERT_NE(m_dlg.CaptionButton(kFrameClose), nullptr);
    EXPECT_EQ(m_dlg.CaptionButton(kFrameClose)->rectInParent().left, 559);

    // Escape and F1 are swallowed before any child sees them; other keys pass (Alt+F4 closes the
    // window, below).
    const struct {
        plat::MsgId msg;
        std::uint32_t vk;
        bool swallowed;
    } keys[] = {{plat::WM_KEYDOWN, 0x1B, true},  {plat::WM_KEYDOWN, 0x70, true}, {plat::WM_KEYDOWN, 0x73, false},
                {plat::WM_KEYDOWN, 0x41, false}, {plat::WM_KEYUP, 0x1B, false}};
    for (const auto& k : keys) {
        plat::Msg msg{m_dlg.List().id(), k.msg, k.vk, 0, {}};
        EXPECT_EQ(m_dlg.List().preTranslateChain(msg), k.swallowed) << k.msg << " " << k.vk;
    }

    // A tab click (TCN_SELCHANGE) refills the list: logged in, tab 1 shows positions.
    ASSERT_TRUE(WaitFor([&] { return !m_data.loginToken.empty(); }));
    ASSERT_TRUE(Settle());
    std::string row;
    for (int k = 0; k < 17; ++k) row += (k ? "|" : "") + std::string(k == 5 ? "EURUSD" : k == 6 ? "0" : "f" + std::to_string(k));
    m_server.setOrderList(1, "header\n" + row + "\n");
    EXPECT_TRUE(m_dlg.Tabs().chooseTab(1));
    EXPECT_EQ(m_dlg.CurrentTab(), 1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_dlg.List().columnCount(), 13);
    ASSERT_EQ(m_dlg.List().getItemCount(), 1);
    EXPECT_NE(m_dlg.List().style() & plat::WS_VISIBLE, 0u);

    // Right-click without a selected row: no menu.
    std::vector<std::vector<MenuEntry>> shown;
    std::uint32_t choose = 0;
    plat::setMenuTrackHook([&](const plat::Menu& menu) {
        std::vector<MenuEntry> items;
        for (const auto& item : menu.items()) items.emplace_back(item.id, item.text);
        shown.push_back(items);
        return choose;
    });
    plat::NmListView nm;
    nm.hdr.code = plat::NM_RCLICK;
    nm.hdr.idFrom = kListId;
    m_dlg.send(plat::WM_NOTIFY, kListId, plat::LParam(&nm));
    EXPECT_TRUE(shown.empty());
    // With a row: the tab's items; choosing one opens the ticket for the row.
    m_dlg.List().setItemState(0, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
    m_dlg.List().setSelectionMark(0);
    choose = kCmdLimitClose;
    m_dlg.send(plat::WM_NOTIFY, kListId, plat::LParam(&nm));
    plat::setMenuTrackHook(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], CExchangeDlg::ContextMenuEntries(1));
    ASSERT_TRUE(WaitFor([&] { return m_tickets.size() == 1; }));  // the chosen command is posted
    EXPECT_EQ(m_tickets[0].kind, 3);
    EXPECT_EQ(m_tickets[0].orderId, "f2");
    EXPECT_EQ(m_tickets[0].name, "EURUSD");
    EXPECT_EQ(m_tickets[0].side, 0);
    EXPECT_EQ(m_tickets[0].lots, "f7");

    // A double click on tab 1 posts 1145: a market close of the row.
    nm.hdr.code = plat::NM_DBLCLK;
    m_dlg.send(plat::WM_NOTIFY, kListId, plat::LParam(&nm));
    ASSERT_TRUE(WaitFor([&] { return m_tickets.size() == 2; }));
    EXPECT_EQ(m_tickets[1].kind, 1);
    EXPECT_EQ(m_tickets[1].orderId, "f2");

    // Closing releases the image cache.
    EXPECT_GT(CRenderManager::GetInstance()->ImageCount(), 0u);
    m_dlg.send(plat::WM_COMMAND, kCmdClose, 0);
    EXPECT_TRUE(m_ended);
    EXPECT_EQ(CRenderManager::GetInstance()->ImageCount(), 0u);
}

// The window of its own (no order-entry bar) closes with Alt+F4 wherever its focus is, as any
// window of the desktop; Esc keeps it.
TEST_F(ExchangeDlgTest, AltF4ClosesTheWindowOfItsOwn)
{
    ASSERT_GT(EnsureSkinResources(m_dir), 0);
    ASSERT_TRUE(m_dlg.Create("/0"));
    ASSERT_FALSE(m_dlg.Embedded());
    plat::Msg escape{m_dlg.List().id(), plat::WM_KEYDOWN, 0x1B, 0, {}};
    EXPECT_TRUE(m_dlg.List().preTranslateChain(escape));
    EXPECT_FALSE(m_ended);
    plat::Msg altF4{m_dlg.List().id(), plat::WM_SYSKEYDOWN, 0x73, 0, {}};
    EXPECT_TRUE(m_dlg.List().preTranslateChain(altF4));
    EXPECT_TRUE(m_ended);
}

TEST(ExchangeDlgRows, ContextMenuItemsAndRowTickets)
{
    const std::vector<MenuEntry> none;
    EXPECT_EQ(CExchangeDlg::ContextMenuEntries(0), none);
    EXPECT_EQ(CExchangeDlg::ContextMenuEntries(3), none);
    EXPECT_EQ(CExchangeDlg::ContextMenuEntries(1),
              (std::vector<MenuEntry>{{2032, "新订单"}, {0, ""}, {1145, "市价平仓"}, {1146, "指价平仓"}}));
    EXPECT_EQ(CExchangeDlg::ContextMenuEntries(2), (std::vector<MenuEntry>{{2032, "新订单"}, {0, ""}, {1147, "撤销委托单"}}));

    const std::vector<std::string> row = {"77", "t", "XAUUSD", "黄金", "卖", "3", "1.5", "1.40", "1.90", "x"};
    const struct {
        std::uint32_t command;
        int kind;
    } cases[] = {{kCmdMarketClose, 1}, {kCmdLimitClose, 3}, {kCmdCancelOrder, 4}};
    for (const auto& c : cases) {
        const OrderParam p = CExchangeDlg::RowTicket(c.command, row);
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(p.orderId, "77");
        EXPECT_EQ(p.name, "XAUUSD");
        EXPECT_EQ(p.side, 1);
        EXPECT_EQ(p.lots, "3");
        EXPECT_EQ(p.stopLoss, "1.40");
        EXPECT_EQ(p.takeProfit, "1.90");
    }
    // A short row gives empty fields, never a read past its end.
    const OrderParam shortRow = CExchangeDlg::RowTicket(kCmdMarketClose, {"1", "2", "EURUSD"});
    EXPECT_EQ(shortRow.name, "EURUSD");
    EXPECT_EQ(shortRow.lots, "");
}

TEST(ExchangeDlgRows, PriceRowsOfNineFieldsUpdateTheirInstrument)
{
    ExchangeData data;
    CodeItem eur, gbp;
    eur.name = "EURUSD";
    gbp.name = "GBPUSD";
    gbp.buyPrice = 9;
    data.instruments = {eur, gbp};
    CExchangeDlg::ApplyPrices(data, "EURUSD|1.2|1.1|x|x|x|0.001|0.0002|x\n"
                                    "GBPUSD|1.3|1.2|x|x|x|0.001|0.0003\n"  // 8 fields: skipped
                                    "XAUUSD|1800|1799|x|x|x|1|0.5|x\n"
                                    "EURUSD|abc");
    EXPECT_DOUBLE_EQ(data.instruments[0].buyPrice, 1.2);
    EXPECT_DOUBLE_EQ(data.instruments[0].sellPrice, 1.1);
    EXPECT_DOUBLE_EQ(data.instruments[0].stopDistance, 0.001);
    EXPECT_DOUBLE_EQ(data.instruments[0].spread, 0.0002);
    EXPECT_DOUBLE_EQ(data.instruments[1].buyPrice, 9);
    CExchangeDlg::ApplyPrices(data, "EURUSD|no|1.0|x|x|x|0|0|x|extra");  // no number reads 0
    EXPECT_DOUBLE_EQ(data.instruments[0].buyPrice, 0);
    EXPECT_DOUBLE_EQ(data.instruments[0].sellPrice, 1.0);
}

// A limit order placed from the ticket is listed under "委托单" with its own number and can be
// cancelled from there; a market order becomes a position and a deal. Column titles fit.
TEST_F(ExchangeDlgTest, OrdersPlacedShowInTheirListsAndALimitOrderCancels)
{
    m_dlg.openTicket = nullptr;
    ASSERT_TRUE(m_dlg.Create(""));
    ASSERT_TRUE(WaitFor([&] { return !m_data.loginToken.empty(); }));
    ASSERT_TRUE(Settle());
    COrderDlg& ticket = *m_dlg.Ticket();
    const auto place = [&](int kind, const char* price) {
        OrderParam param;
        param.kind = kind;
        ticket.Open(param);
        ticket.Lots().setText("2");
        if (price) ticket.Price().setText(price);
        EXPECT_TRUE(ticket.Submit());
        EXPECT_TRUE(WaitFor([&] { return !ticket.Loading(); }));
        EXPECT_TRUE(Settle());
    };
    place(2, "1.0500");  // well below the market: a pending buy
    ASSERT_EQ(m_server.pendingOrders().size(), 1u);
    EXPECT_EQ(m_notices.back(), "新订单 LimitOpen    成功！");
    m_dlg.SelectTab(2);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(m_dlg.List().getItemCount(), 1);
    const std::string number = std::to_string(m_server.pendingOrders()[0].id);
    EXPECT_EQ(m_dlg.List().getItemText(0, 0), number);
    EXPECT_EQ(m_dlg.List().getItemText(0, 2), "EURUSD");
    EXPECT_EQ(m_dlg.List().getItemText(0, 5), "2");
    EXPECT_EQ(m_dlg.List().getItemText(0, 6), "1.0500");
    // The account page follows: the pending order's margin and fee are frozen.
    const auto account = [&] {
        m_dlg.SelectTab(0);
        EXPECT_TRUE(Settle());
        const auto& reply = m_dlg.RequestWindow()->CachedReply(0);
        std::vector<std::string> values;
        for (const auto& [label, value] : AccountFields(reply ? *reply : std::string(), "x")) values.push_back(value);
        return values;
    };
    EXPECT_EQ(account(), (std::vector<std::string>{"x", "100000.00", "0.00", "97980.00", "0.00", "2000.00", "20.00", "0.00"}));
    m_dlg.SelectTab(2);
    ASSERT_TRUE(Settle());

    // Cancelling: the row's ticket of kind 4 with the order's number, sent as it stands.
    m_dlg.List().setItemState(0, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    m_dlg.List().setSelectionMark(0);
    m_dlg.send(plat::WM_COMMAND, kCmdCancelOrder, 0);
    ASSERT_TRUE(ticket.isVisible());
    EXPECT_EQ(ticket.TypeList().text(), "撤销委托单");
    EXPECT_TRUE(ticket.Submit());
    ASSERT_TRUE(WaitFor([&] { return !ticket.Loading(); }));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(m_server.pendingOrders().empty());
    EXPECT_EQ(m_notices.back(), "订单" + number + " Cancelled    成功！");
    EXPECT_EQ(m_dlg.List().getItemCount(), 0);

    place(0, nullptr);  // at the market: a position and its deal
    ASSERT_EQ(m_server.positions().size(), 1u);
    ASSERT_EQ(m_server.deals().size(), 1u);
    m_dlg.SelectTab(1);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(m_dlg.List().getItemCount(), 1);
    EXPECT_EQ(m_dlg.List().getItemText(0, 0), std::to_string(m_server.positions()[0].id));
    EXPECT_EQ(m_dlg.List().getItemText(0, 12), "2000.00");
    // Every title fits its column, "持仓单号" and "占用保证金" too.
    plat::Dc dc;
    dc.selectFont(m_dlg.List().font());
    for (int c = 0; c < m_dlg.List().columnCount(); ++c) {
        const std::string title = m_dlg.List().getColumnText(c);
        EXPECT_GT(m_dlg.List().getColumnWidth(c), dc.getTextExtent(title).cx + 8) << title;
    }
    m_dlg.SelectTab(3);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_dlg.List().getItemCount(), 1);
    // The filled position's margin is in use and its fee paid; bought at 1.0850 it floats at the
    // sell price 1.0848.
    EXPECT_EQ(account(), (std::vector<std::string>{"x", "99940.00", "-40.00", "97940.00", "2000.00", "0.00", "0.00", "2.00"}));
}

// The account's name at the top opens the password change; so does the account page's own
// menu. A click there does not drag the window.
TEST_F(ExchangeDlgTest, TheAccountNameAndTheAccountPageMenuOpenThePasswordChange)
{
    ASSERT_TRUE(m_dlg.Create(""));
    ASSERT_TRUE(WaitFor([&] { return !m_data.loginToken.empty(); }));
    ASSERT_TRUE(Settle());
    int opened = 0;
    const auto cancelOnce = [&] {
        plat::pushModalAnswer([&](const plat::ModalRequest&) {
            if (m_dlg.PasswordWindow()) ++opened;
            return int(kPwdCancel);
        });
    };
    const plat::Rect before = m_dlg.windowRect();
    const plat::Rect name = CExchangeDlg::DisplayNameRect(m_data.displayName, m_dlg.clientRect().width());
    ASSERT_GT(name.width(), 0);
    cancelOnce();
    m_dlg.send(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(name.left + 2, name.top + 4));
    ASSERT_TRUE(WaitFor([&] { return opened == 1; }));
    EXPECT_EQ(m_dlg.windowRect(), before);

    std::vector<std::vector<MenuEntry>> shown;
    plat::setMenuTrackHook([&](const plat::Menu& menu) {
        std::vector<MenuEntry> items;
        for (const auto& item : menu.items()) items.emplace_back(item.id, item.text);
        shown.push_back(items);
        return kCmdChangePassword;
    });
    cancelOnce();
    m_dlg.send(plat::WM_RBUTTONUP, 0, plat::makeLParam(300, 150));
    plat::setMenuTrackHook(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (std::vector<MenuEntry>{{kCmdChangePassword, "修改密码"}}));
    ASSERT_TRUE(WaitFor([&] { return opened == 2; }));
    plat::clearModalAnswers();
}
