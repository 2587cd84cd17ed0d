// The order ticket's and the password change's rules.
#include "simtrade/ticket/OrderCheck.h"

#include "simtrade/ExchangeData.h"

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
        // A sell limit position: the stop above p + d, the take below p - d.
        {Input("指价平仓", "1.2000", "1.2005", "0.00", 1), "止损价格不符合条件！"},
        {Input("指价平仓", "1.2000", "1.2020", "1.1980", 1), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckOrder(c.in, param, data).error, c.error) << c.in.typeText << " " << c.in.price << " " << c.in.stopLoss
                                                                << " " << c.in.takeProfit;
    EXPECT_EQ(CheckOrder(Input("市价建仓", "1.2000"), param, data).payload, "MarketOpen|EURUSD|1|1.2000|0|13900000000|T1");
    EXPECT_EQ(CheckOrder(Input("指价建仓", "1.1900", "1.1880", "1.1920"), param, data).payload,
              "LimitOpen|EURUSD|1|1.1900|0|1.1880|1.1920|13900000000|T1");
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
    };
    for (const auto& c : cases) EXPECT_EQ(CheckNewPassword(c.pass, c.confirm), c.error) << c.pass;
}
