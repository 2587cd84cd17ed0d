// A price picked in the right-hand quote table reaches the order-entry bar as a ticket request:
// the record's bytes, and the frame's answer with and without a bar, also from the page frame's
// command 3344.
#include "frame/commands/OrderBarTicket.h"

#include "host/Messages.h"
#include "app/mainframe/MainFrameTestSupport.h"
#include "app/resources/AppResources.h"
#include "chart/right/DrawRTable.h"
#include "common/instruments/StockUserInfo.h"
#include "dialogs/trading/DlgToolBarInfoXiaDan.h"
#include "frame/KtChildFrame.h"
#include "platform/ui/Messages.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <vector>

namespace order_bar_ticket_test {

// The bar as the main frame keeps it, keeping the ticket requests it gets.
class TicketBar : public CDlgToolBarInfoXiaDan {
public:
    std::vector<std::vector<std::uint8_t>> tickets;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage(kMsgCompileDragData) && w == kTicketRequest && l) {
            const auto* p = reinterpret_cast<const std::uint8_t*>(l);
            tickets.emplace_back(p, p + kTicketRequestSize);
        }
        return CDlgToolBarInfoXiaDan::onMessage(msg, w, l);
    }
};

class OrderBarTicketTest : public mainframetest::TitleBarTest {
protected:
    void TearDown() override
    {
        if (bar.exists()) bar.destroy();
        frame.GetBarMap().clear();
        if (frame.exists()) frame.destroy();
        mainframetest::TitleBarTest::TearDown();
    }
    CMainFrame frame;
    TicketBar bar;
};

float PriceAt(const std::vector<std::uint8_t>& b, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | b[at + i];
    return std::bit_cast<float>(v);
}

} // namespace order_bar_ticket_test

using order_bar_ticket_test::OrderBarTicketTest;

TEST_F(OrderBarTicketTest, TheRecordCarriesTheSideTheInstrumentAndThePrice)
{
    StockUserInfo stock;
    stock.key = CodeInfo(0x1101, "600000");
    RTableClickRecord record;
    record.stock = &stock;
    record.value = 10.25f;
    const auto bytes = BuildTicketRequest(record);
    const std::vector<std::uint8_t> v(bytes.begin(), bytes.end());
    EXPECT_EQ(v[0], 4);
    // The bar finds the instrument by the code image at byte 5.
    EXPECT_EQ(CodeInfo::fromBytes(v.data() + 5), stock.key);
    EXPECT_FLOAT_EQ(order_bar_ticket_test::PriceAt(v, 53), 10.25f);
    EXPECT_EQ(std::vector<std::uint8_t>(v.begin() + 57, v.end()), std::vector<std::uint8_t>(4, 0));
}

TEST_F(OrderBarTicketTest, TheTicketGoesToTheMainFramesOrderBarWhenThereIsOne)
{
    StockUserInfo stock;
    stock.key = CodeInfo(0x1101, "600015");
    RTableClickRecord record;
    record.stock = &stock;
    record.value = 7.5f;
    // No main frame, no record or no instrument: nothing to send.
    EXPECT_FALSE(SendTicketToOrderBar(&record));
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    EXPECT_FALSE(SendTicketToOrderBar(&record));  // no bar
    ASSERT_TRUE(bar.CreateBar(frame, 0x5000823C, 4103, 400));
    frame.GetBarMap()[kOrderEntryBarKey] = &bar;
    EXPECT_FALSE(SendTicketToOrderBar(nullptr));
    RTableClickRecord none;
    EXPECT_FALSE(SendTicketToOrderBar(&none));
    EXPECT_TRUE(bar.tickets.empty());

    EXPECT_TRUE(SendTicketToOrderBar(&record));
    ASSERT_EQ(bar.tickets.size(), 1u);
    EXPECT_EQ(CodeInfo::fromBytes(bar.tickets[0].data() + 5), stock.key);
    EXPECT_FLOAT_EQ(order_bar_ticket_test::PriceAt(bar.tickets[0], 53), 7.5f);

    // The page frame's command 3344, as the table's double click hands it over, answers 0 and
    // passes the ticket on.
    CKtChildFrame child;
    EXPECT_EQ(child.EditFormula(&record, 3344), 0);
    ASSERT_EQ(bar.tickets.size(), 2u);
    EXPECT_EQ(bar.tickets[1], bar.tickets[0]);
}
