// The order ticket window against the stand-in order server.
#include "simtrade/ticket/OrderDlg.h"

#include "simtrade/ExchangeData.h"
#include "simtrade/request/DownloadFileCtrl.h"
#include "simtrade/request/ExchangeRequests.h"
#include "tools/simtradeserver/SimTradeServer.h"

#include "platform/base/Path.h"
#include "platform/ui/App.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

namespace {

class OrderDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = (std::filesystem::temp_directory_path() / ("orvex-ticket-" + std::to_string(::getpid()))).string() + "/";
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir + "Setting");
        std::ofstream(m_dir + "Setting/Config.ini")
            << "[ServerInfo0]\nAddrType=1\nOrderAddress=127.0.0.1\nOrderPort=" << 1 << "\nCodeNumber=1\n[valid]\n0=4\n"
            << "[CodeList]\nEURUSD=EURUSD,欧元美元,0.0010\nGBPUSD=GBPUSD,英镑美元,0.0010\n[Error]\n12=保证金不足\n";
        ASSERT_TRUE(m_server.start());
        LoadExchangeData(m_data, m_dir);
        m_data.orderPort = m_server.orderPort();
        m_data.orderHost = "127.0.0.1";
        m_data.account = "13900000000";
        m_data.writeLog = nullptr;
        m_data.instruments[0].buyPrice = 1.2;
        m_data.instruments[0].sellPrice = 1.1998;
        m_data.instruments[0].spread = 0.0002;
        m_data.instruments[1].buyPrice = 1.3;
        ASSERT_TRUE(m_owner.createPopup(0, plat::Rect{0, 0, 400, 300}));
        ASSERT_TRUE(m_request.Create(m_owner));
        m_data.requestWindow = &m_request;
        m_request.StartRequest(LoginUrl(m_data, "13900000000", "pass99"));  // a session for the orders
        ASSERT_TRUE(Settle());
        ASSERT_EQ(m_data.loginToken, "T1");
        ASSERT_TRUE(m_ticket.Create(m_owner));
        m_ticket.showNotice = [this](const std::string& t) { m_notices.push_back(t); };
    }
    void TearDown() override
    {
        m_ticket.destroy();
        m_request.destroy();
        m_owner.destroy();
        m_server.stop();
        std::filesystem::remove_all(m_dir);
    }
    bool Settle()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (m_request.RunningRequests() != 0 || plat::postedMessagesWaiting()) {
            if (std::chrono::steady_clock::now() > end) return false;
            plat::App::processEvents(20);
        }
        return true;
    }
    int Orders() const
    {
        const auto r = m_server.requests();
        return int(std::count_if(r.begin(), r.end(), [](const std::string& t) { return t.find("placeorder=") != std::string::npos; }));
    }

    std::string m_dir;
    SimTradeServer m_server{"13900000000", "pass99"};
    ExchangeData m_data;
    plat::Window m_owner;
    CDownloadFileCtrl m_request{m_data};
    COrderDlg m_ticket{m_data};
    std::vector<std::string> m_notices;
};

} // namespace

TEST_F(OrderDlgTest, ShowsThePriceWithItsDecimalsAndSendsOneOrderUntilItsResult)
{
    EXPECT_EQ(m_ticket.Decimals(), (std::vector<int>{4}));
    m_ticket.Open(OrderParam{});
    EXPECT_EQ(m_ticket.Price().text(), "1.2000");
    OrderParam gbp;
    gbp.name = "gbpusd";  // chosen by name without regard to case
    m_ticket.Open(gbp);
    EXPECT_EQ(m_ticket.Price().text(), "1.30000");  // no decimals entry: 5

    m_ticket.Open(OrderParam{});
    EXPECT_TRUE(m_ticket.Submit());
    EXPECT_FALSE(m_ticket.Submit());  // a double click sends once
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Orders(), 1);
    ASSERT_FALSE(m_notices.empty());
    EXPECT_EQ(m_notices.back(), "新订单 MarketOpen    成功！");
    EXPECT_FALSE(m_ticket.Loading());

    m_server.setOrderReply("12");
    m_ticket.Open(OrderParam{});
    EXPECT_TRUE(m_ticket.Submit());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_ticket.StatusText(), "提交失败:保证金不足");
}

TEST_F(OrderDlgTest, ClosingAndLimitTicketsCheckTheirFields)
{
    OrderParam close;
    close.kind = 1;
    close.name = "EURUSD";
    close.lots = "2";
    close.side = 0;
    close.orderId = "77";
    m_ticket.Open(close);
    EXPECT_EQ(m_ticket.TypeList().text(), "市价平仓");
    EXPECT_FALSE(m_ticket.BuyChecked());  // closing a buy sells
    m_ticket.Lots().setText("3");
    EXPECT_FALSE(m_ticket.Submit());
    EXPECT_EQ(m_notices.back(), "平仓手数不符合条件！");

    OrderParam limit;
    limit.kind = 2;
    m_ticket.Open(limit);
    m_ticket.Lots().setText("1");
    m_ticket.Price().setText("1.2000");
    EXPECT_FALSE(m_ticket.Submit());
    EXPECT_EQ(m_notices.back(), "指定价格不符合条件！");
    m_ticket.Price().setText("1.1900");
    m_ticket.StopLoss().setText("1.1890");
    EXPECT_FALSE(m_ticket.Submit());
    EXPECT_EQ(m_notices.back(), "止损价格不符合条件！");
    m_ticket.Lots().setText("0");
    m_ticket.StopLoss().setText("0.00");
    EXPECT_FALSE(m_ticket.Submit());
    EXPECT_EQ(m_notices.back(), "交易手数必须为正整数！");
    EXPECT_EQ(m_ticket.Lots().text(), "1");
    EXPECT_EQ(Orders(), 0);
}
