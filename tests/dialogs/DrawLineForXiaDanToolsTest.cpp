// The draw-line trading window: a restored order waits for the user's confirmation, the record
// it sends to the simulated-trading client, and a missing client shown in the status text.
#include "dialogs/DrawLineForXiaDanTools.h"

#include "tests/controls/ControlsTestApp.h"
#include "platform/base/Text.h"
#include "platform/ui/Ipc.h"

#include <gtest/gtest.h>

#include <cstring>

namespace drawlineforxiadantoolstest_local {

class TradingWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ctltest::EnsureApp(); }
    void SetUp() override
    {
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = {0, 0, 300, 200};
        ASSERT_TRUE(view.create(p));
        request.window = &field;
        window = CDrawLineForXiaDanTools::Open(&view, request);
        ASSERT_NE(window, nullptr);
        field = window;
    }
    void TearDown() override
    {
        if (field)
            field->Close();
    }
    static std::vector<std::uint8_t> Order()
    {
        std::vector<std::uint8_t> order(CDrawLineForXiaDanTools::kOrderSize, 0);
        const std::string status = plat::toGbk("在 12.35 价 开多 1 手（下单中）");
        std::memcpy(order.data() + CDrawLineForXiaDanTools::kStatusOffset, status.data(), status.size());
        order[CDrawLineForXiaDanTools::kSerialOffset] = 7;
        std::memcpy(order.data() + CDrawLineForXiaDanTools::kAccountOffset, "acct01", 6);
        for (int i = 0; i < CDrawLineForXiaDanTools::kTraderBlockSize; ++i)
            order[std::size_t(CDrawLineForXiaDanTools::kTraderBlockOffset + i)] = std::uint8_t(i);
        return order;
    }
    std::string Status() const
    {
        return reinterpret_cast<const char*>(window->Notify(CNotiFyBase::kStatusText, nullptr));
    }

    plat::Window view;
    CNotiFyBase* field = nullptr;
    DrawLineTradeRequest request;
    CDrawLineForXiaDanTools* window = nullptr;
};

TEST_F(TradingWindow, ARestoredOrderIsPendingUntilTheUserConfirmsIt)
{
    const std::vector<std::uint8_t> order = Order();
    EXPECT_EQ(Status(), "");
    window->Notify(CNotiFyBase::kSetOrder, order.data());
    EXPECT_TRUE(window->IsPending());
    EXPECT_EQ(Status(), "在 12.35 价 开多 1 手（下单中）（待确认）");
    EXPECT_EQ(window->GetOrder()[CDrawLineForXiaDanTools::kPlacedOffset], 1) << "order mode";
    // No simulated-trading client runs here: the confirmation says so.
    window->ConfirmOrder();
    EXPECT_FALSE(window->IsPending());
    EXPECT_EQ(Status(), "在 12.35 价 开多 1 手（下单中）（未找到模拟交易程序，委托未发出）");
}

TEST_F(TradingWindow, TheTriggerRecordCarriesWindowSerialAccountAndTheTradersBlock)
{
    const std::vector<std::uint8_t> order = Order();
    window->Notify(CNotiFyBase::kSetOrder, order.data());
    const auto record = window->BuildTrigger();
    static_assert(sizeof record == 588);
    std::uint32_t id = 0, serial = 0, one = 0;
    std::memcpy(&id, record.data(), 4);
    std::memcpy(&serial, record.data() + 4, 4);
    std::memcpy(&one, record.data() + 40, 4);
    EXPECT_EQ(id, window->id());
    EXPECT_EQ(serial, 7u);
    EXPECT_STREQ(reinterpret_cast<const char*>(record.data() + 8), "acct01");
    EXPECT_EQ(one, 1u);
    EXPECT_EQ(record[44 + 100], 100);
    EXPECT_EQ(record[587], std::uint8_t(543));
}

TEST_F(TradingWindow, ClosingLeavesTheListAndClearsTheLinesField)
{
    const std::size_t before = CDrawLineForXiaDanTools::Windows().size();
    window->Close();
    EXPECT_EQ(CDrawLineForXiaDanTools::Windows().size(), before - 1);
    EXPECT_EQ(field, nullptr);
}

}  // namespace drawlineforxiadantoolstest_local
