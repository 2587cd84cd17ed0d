// The order ticket's and the password change's rules.
#include "simtrade/ticket/OrderCheck.h"

#include "simtrade/ExchangeData.h"

#include "platform/ui/Messages.h"

#include <gtest/gtest.h>

namespace {

ExchangeData TicketData()
{
    ExchangeData data;
    CodeItem eur;
    eur.code = eur.name = "EURUSD";
    eur.buyPrice = 1.2000;
    eur.sellPrice = 1.1998;
    eur.stopDistance = 0.0010;
    eur.spread = 0.0002;
    data.instruments.push_back(eur);
    data.account = "13900000000";
    data.loginToken = "T1";
    data.errorTexts[12] = "可用保证金不足";
    return data;
}

OrderInput Input(const char* type, const char* price, const char* sl = "0.00", const char* tp = "0.00", int side = 0)
{
    return OrderInput{type, "EURUSD", "1", side, price, sl, tp};
}

} // namespace

TEST(OrderCheck, LimitOpenPriceStopAndTakeAgainstTheDistanceAndSpread)
{
    const ExchangeData data = TicketData();
    const OrderParam param;
    const struct {
        OrderInput in;
        std::string error;
    } cases[] = {
        {Input("指价建仓", "1.2000"), "指定价格不符合条件！"},
        {Input("指价建仓", "1.1980"), ""},
        {Input("指价建仓", "1.2020"), ""},
        {Input("指价建仓", "1.1900", "1.1890"), "止损价格不符合条件！"},
        {Input("指价建仓", "1.1900", "1.1880"), ""},
        {Input("指价建仓", "1.1900", "0.00", "1.1905"), "止盈价格不符合条件！"},
        {Input("指价建仓", "1.1900", "0.00", "1.1920"), ""},
        {Input("指价建仓", "1.1900", "1.1890", "1.1905"), "止损价格不符合条件！"},  // stop loss first
        {Input("指价建仓", "1a"), "指定交易价格不符合条件！"},
        {Input("指价建仓", ".5"), "指定交易价格不符合条件！"},
        {Input("指价建仓", "1."), "指定交易价格不符合条件！"},
        {Input("指价建仓", "1.2.3"), "指定交易价格不符合条件！"},
        {Input("指价建仓", "0"), "指定交易价格不符合条件！"},
        {Input("指价建仓", "1.1900", "1,18"), "止损价格不符合条件！"},
        {Input("指价建仓", "1.1900", "0.00", "x"), "止盈价格不符合条件！"},
        {Input("市价建仓", "1.2000"), ""},
        {Input("挂单", "1.2000"), "订单类型有误，请重新输入！"},
        {OrderInput{"市价建仓", "GBPUSD", "1", 0, "1.3", "0.00", "0.00"}, "指定交易品种不符合条件！"},
        {OrderInput{"市价建仓", "EURUSD", "0", 0, "1.2", "0.00", "0.00"}, "交易手数必须为正整数！"},
        {OrderInput{"市价建仓", "EURUSD", "1x", 0, "1.2", "0.00", "0.00"}, "交易手数必须为正整数！"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckOrder(c.in, param, data).error, c.error) << c.in.typeText << " " << c.in.price << " " << c.in.stopLoss
                                                                << " " << c.in.takeProfit;
    EXPECT_EQ(CheckOrder(Input("市价建仓", "1.2000"), param, data).payload, "MarketOpen|EURUSD|1|1.2000|0|13900000000|T1");
    EXPECT_EQ(CheckOrder(Input("指价建仓", "1.1900", "1.1880", "1.1920"), param, data).payload,
              "LimitOpen|EURUSD|1|1.1900|0|1.1880|1.1920|13900000000|T1");
    // A limit sell: stop above p + d + s, take below p - d + s.
    EXPECT_EQ(CheckOrder(Input("指价建仓", "1.2100", "1.2113", "1.2091", 1), param, data).payload,
              "LimitOpen|EURUSD|1|1.2100|1|1.2113|1.2091|13900000000|T1");
    EXPECT_EQ(CheckOrder(Input("指价建仓", "1.2100", "1.2111", "0.00", 1), param, data).error, "止损价格不符合条件！");
    EXPECT_EQ(CheckOrder(Input("指价建仓", "1.2100", "0.00", "1.2093", 1), param, data).error, "止盈价格不符合条件！");
    // Only the first 10 characters of a name count.
    ExchangeData longNames = data;
    longNames.instruments[0].name = "EURUSD.MIN";
    EXPECT_EQ(CheckOrder(OrderInput{"市价建仓", "EURUSD.MINI", "1", 0, "1.2", "0.00", "0.00"}, param, longNames).payload,
              "MarketOpen|EURUSD.MIN|1|1.2|0|13900000000|T1");
    EXPECT_EQ(CheckOrder(OrderInput{"市价建仓", "eurusd", "1", 0, "1.2", "0.00", "0.00"}, param, data).error,
              "指定交易品种不符合条件！");  // letter case kept
    EXPECT_EQ(CheckOrder(OrderInput{"市价建仓", "", "1", 0, "1.2", "0.00", "0.00"}, param, data).error,
              "指定交易品种不符合条件！");
}

TEST(OrderCheck, LimitCloseChecksThePositionsSideNotTheClosingDirection)
{
    const ExchangeData data = TicketData();
    // The ticket checks the closing direction: sell for a buy position, buy for a sell one.
    const struct {
        int positionSide;
        const char *sl, *tp, *error;
    } cases[] = {
        {0, "1.1985", "1.2015", ""},  // a buy position: stop below p - d, take above p + d
        {0, "1.2005", "0.00", "止损价格不符合条件！"},
        {0, "0.00", "1.1980", "止盈价格不符合条件！"},
        {1, "1.2015", "1.1985", ""},  // a sell position: the other way round
        {1, "1.1985", "0.00", "止损价格不符合条件！"},
        {1, "0.00", "1.2015", "止盈价格不符合条件！"},
    };
    for (const auto& c : cases) {
        OrderParam position;
        position.kind = 3;
        position.side = c.positionSide;
        position.orderId = "77";
        const OrderCheck check = CheckOrder(Input("指价平仓", "1.2000", c.sl, c.tp, 1 - c.positionSide), position, data);
        EXPECT_EQ(check.error, c.error) << c.positionSide << " " << c.sl << " " << c.tp;
    }
    OrderParam buyPosition;
    buyPosition.kind = 3;
    buyPosition.orderId = "77";
    // The closing direction shown by the radio is what goes to the server.
    EXPECT_EQ(CheckOrder(Input("指价平仓", "1.2000", "1.1985", "1.2015", 1), buyPosition, data).payload,
              "LimitClose|EURUSD|1|1.2000|1|1.1985|1.2015|77|13900000000|T1");
}

TEST(OrderCheck, ClosingLotsResultsAndTheLogLine)
{
    const ExchangeData data = TicketData();
    OrderParam position;
    position.kind = 1;
    position.lots = "2";
    position.orderId = "77";
    OrderInput close{"市价平仓", "EURUSD", "3", 0, "1.1998", "0.00", "0.00"};
    EXPECT_EQ(CheckOrder(close, position, data).error, "平仓手数不符合条件！");
    close.lots = "2";
    const OrderCheck ok = CheckOrder(close, position, data);
    EXPECT_EQ(ok.payload, "MarketClose|EURUSD|2|1.1998|0|77|13900000000|T1");
    EXPECT_EQ(OrderLogLine(ok.payload), "Request: MarketClose|EURUSD|2|1.1998|0|77|13900000000");

    EXPECT_EQ(OrderSuccessText(OrderParam{}), "新订单 MarketOpen    成功！");
    EXPECT_EQ(OrderSuccessText(position), "订单77 MarketClose    成功！");
    EXPECT_EQ(OrderFailureText(12, data), "提交失败:可用保证金不足");
    EXPECT_EQ(OrderFailureText(-1, data), "提交失败:-1");
    EXPECT_EQ(PasswordFailureText(12, data), "密码修改失败:可用保证金不足");
    EXPECT_EQ(PasswordFailureText(-1, data), "密码修改失败:-1");

    OrderParam order;
    order.kind = 4;
    order.side = 1;
    order.orderId = "91";
    const OrderInput cancel{"撤销委托单", "EURUSD", "2", 0, "1.1990", "0.00", "0.00"};
    EXPECT_EQ(CheckOrder(cancel, order, data).payload, "Cancelled|EURUSD|2|1.1990|0|91|13900000000|T1");
    EXPECT_EQ(OrderSuccessText(order), "订单91 Cancelled    成功！");

    // A second submission while the first waits is ignored until its result.
    OrderSubmission submission;
    EXPECT_TRUE(submission.Begin());
    EXPECT_FALSE(submission.Begin());
    submission.Finished();
    EXPECT_TRUE(submission.Begin());
}

TEST(OrderCheck, NewPasswordRules)
{
    const struct {
        const char *pass, *confirm, *error;
    } cases[] = {
        {"Abc123", "abc123", "两次新密码不一致，请重新输入！"},
        {"", "abc123", "请完成两次新密码的输入！"},
        {"abc123", "", "请完成两次新密码的输入！"},
        {"abc12", "abc12", "请输入6-16位字母或数字！"},
        {"abcdefgh12345678", "abcdefgh12345678", ""},
        {"abcdefgh123456789", "abcdefgh123456789", "请输入6-16位字母或数字！"},
        {"abc123", "abc123", ""},
        // GBK bytes count: 6 Chinese characters are 12 bytes, 9 are 18.
        {"密码密码密码", "密码密码密码", ""},
        {"密码密码密码密码密", "密码密码密码密码密", "请输入6-16位字母或数字！"},
        {"密码", "密码", "请输入6-16位字母或数字！"},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckNewPassword(c.pass, c.confirm), c.error) << c.pass;
}

TEST(OrderCheck, PriceAndNewPasswordKeys)
{
    using namespace plat;
    const struct {
        std::uint32_t vk;
        bool price, password;
        const char* name;
    } cases[] = {
        {'0', true, true, "0"},
        {'9', true, true, "9"},
        {VK_NUMPAD0, true, true, "keypad 0"},
        {VK_NUMPAD9, true, true, "keypad 9"},
        {VK_BACK, true, true, "Backspace"},
        {VK_DELETE, true, true, "Delete"},
        {VK_LEFT, true, true, "left"},
        {VK_UP, true, true, "up"},
        {VK_RIGHT, true, true, "right"},
        {VK_DOWN, true, true, "down"},
        {VK_DECIMAL, true, false, "keypad point"},
        {VK_OEM_PERIOD, true, false, "period"},
        {'A', false, true, "A"},
        {'Z', false, true, "Z"},
        {VK_TAB, false, true, "Tab"},
        {VK_ADD, false, false, "keypad plus"},
        {VK_SUBTRACT, false, false, "keypad minus"},
        {VK_OEM_MINUS, false, false, "minus"},
        {VK_OEM_COMMA, false, false, "comma"},
        {VK_SPACE, false, false, "space"},
        {VK_RETURN, false, false, "Return"},
        {VK_HOME, false, false, "Home"},
        {VK_F1, false, false, "F1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TicketPriceKeyPasses(c.vk), c.price) << c.name;
        EXPECT_EQ(NewPasswordKeyPasses(c.vk), c.password) << c.name;
    }
}

TEST(OrderCheck, TicketTitlesAndLabels)
{
    EXPECT_EQ(TicketTitle(0, "0"), "市价建仓单");
    EXPECT_EQ(TicketTitle(2, "0"), "指价建仓单");
    for (int kind : {1, 3, 4}) EXPECT_EQ(TicketTitle(kind, "8812"), "单号：8812") << kind;
    const std::vector<std::string> plain = {"单据类型", "交易品种", "交易手数", "方    向", "价    格"};
    std::vector<std::string> limits = plain;
    limits.insert(limits.end(), {"止    损", "止    盈"});
    for (int kind : {0, 1, 4}) EXPECT_EQ(TicketLabels(kind), plain) << kind;
    for (int kind : {2, 3}) EXPECT_EQ(TicketLabels(kind), limits) << kind;
}

TEST(OrderCheck, TicketLimitsByKindAndSide)
{
    const ExchangeData data = TicketData();  // buy 1.2000, sell 1.1998, distance 0.0010, spread 0.0002
    const CodeItem& eur = data.instruments[0];
    CodeItem tiny = eur;
    tiny.buyPrice = tiny.sellPrice = 0.0005;
    CodeItem wide = eur;
    wide.stopDistance = 0.05;
    const struct {
        const char* name;
        int kind, side;
        bool enabled;
        double price;
        const CodeItem& item;
        int decimals;
        TicketLimits want;
    } cases[] = {
        {"limit open buy", 2, 0, true, 1.19, eur, 4, {"< 1.1988", "> 1.2010", "< 1.1888", "> 1.1908"}},
        {"limit open sell", 2, 1, true, 1.21, eur, 4, {"< 1.1988", "> 1.2010", "> 1.2112", "< 1.2092"}},
        {"limit open without a price", 2, 0, true, 0, eur, 4, {"< 1.1988", "> 1.2010", "", ""}},
        {"limit close of a buy", 3, 0, false, 1.1998, eur, 4, {"", "", "< 1.1988", "> 1.2008"}},
        {"limit close of a sell", 3, 1, false, 1.2, eur, 4, {"", "", "> 1.2010", "< 1.1990"}},
        {"negative stop shows 0", 3, 0, false, 0.0005, eur, 4, {"", "", "< 0.0000", "> 0.0015"}},
        {"negative take shows 0", 2, 1, true, 0.0005, tiny, 4, {"< 0.0000", "> 0.0015", "> 0.0017", "< 0.0000"}},
        {"two decimals", 3, 0, false, 1.5, wide, 2, {"", "", "< 1.45", "> 1.55"}},
        {"market open shows none", 0, 0, false, 1.2, eur, 4, {}},
        {"cancel shows none", 4, 1, false, 1.2, eur, 4, {}},
    };
    for (const auto& c : cases) {
        const TicketLimits got = ComputeTicketLimits(c.kind, c.side, c.enabled, c.price, c.item, c.decimals);
        EXPECT_EQ(got.priceBelow, c.want.priceBelow) << c.name;
        EXPECT_EQ(got.priceAbove, c.want.priceAbove) << c.name;
        EXPECT_EQ(got.stopLoss, c.want.stopLoss) << c.name;
        EXPECT_EQ(got.takeProfit, c.want.takeProfit) << c.name;
    }
}
