// The draw-line order submissions answer their failure texts: nothing reaches a trading link.
#include "chart/drawing/LineOrderSubmit.h"

#include <gtest/gtest.h>

#include "common/LineOrder.h"

namespace lineordersubmittest_local {

TEST(LineOrderSubmit, BothOrdersAnswerTheirFailureText)
{
    LineOrder order;
    const LineOrderDetails details{&order, 10.5f, 7, 0, {"600000", "浦发银行"}};
    EXPECT_EQ(SubmitOpenOrder(details), "提交开仓数据到交易失败");
    EXPECT_EQ(SubmitCloseOrder(details), "提交平仓数据到交易失败");
    EXPECT_EQ(SubmitOpenOrder({}), "提交开仓数据到交易失败") << "whatever the details";
}

} // namespace lineordersubmittest_local
