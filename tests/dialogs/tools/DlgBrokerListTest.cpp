// The broker seat list: the 0x0805 request of a seat and of all seats, the stand-in's answer in
// the buy and sell queues, answers of another tag or an older request left out, unknown seats,
// the frame's info request, and the bounds of the answer's blocks.
#include "dialogs/tools/DlgBrokerList.h"

#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/HKBrokers.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "host/TopWindows.h"
#include "host/DialogOpeners.h"
#include "platform/base/BinaryRecord.h"
#include "platform/controls/ControlConstants.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "tests/dialogs/StandInSession.h"
#include "tests/frame/FrameTestSupport.h"
#include "tools/quoteserver/FramedClient.h"
#include "tools/quoteserver/QuoteServer.h"

#include <gtest/gtest.h>

#include <fstream>

namespace broker_list_test {

using Bytes = std::vector<std::uint8_t>;

class SeatFrame : public CKtChildFrame {
public:
    int PostRequest(void* request, int size, int flags, int kind) override
    {
        const auto* p = static_cast<const std::uint8_t*>(request);
        posted.emplace_back(p, p + size);
        kinds.emplace_back(flags, kind);
        return size;
    }
    std::vector<Bytes> posted;
    std::vector<std::pair<int, int>> kinds;
};

std::uint32_t TagOf(const Bytes& p) { return p[4] | (p[5] << 8) | (p[6] << 16) | (std::uint32_t(p[7]) << 24); }

class BrokerListTest : public frametest::FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ClearAllBourses();
        ReleaseHKBrokers(true);
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("香港", 0x2100, 20240102, 1, {{"主板", 0x2101, 5, 0}},
                                                        {{"长和", 0x2101, "00001", 1000, 0},
                                                         {"中电", 0x2101, "00002", 1000, 0},
                                                         {"香港中华煤气", 0x2101, "00003", 1000, 0},
                                                         {"汇丰控股", 0x2101, "00005", 1000, 0},
                                                         {"恒生银行", 0x2101, "00011", 1000, 0}})),
                  nullptr);
        std::ofstream(dir / "Setting" / "broker.ini")
            << "[BROKER]\nNUM=2\n[DETAIL]\nNC0=高盛\nNE0=Goldman Sachs\nCS0=1234\nCE0=1236\n"
               "NC1=摩根\nNE1=Morgan\nCS1=2000\nCE1=2001\n";
        frame = Open<SeatFrame>("page", plat::Rect{0, 0, 400, 300});
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        if (CDlgBrokerList* list = FindBrokerList()) list->destroy();
        RegisterDialogOpener("CDlgBrokerList", nullptr);
        FrameTest::TearDown();
        ReleaseHKBrokers(true);
        ClearAllBourses();
    }
    // The answer as the frame hands it to its tool windows.
    static void Deliver(const Bytes& packet)
    {
        CommEventRecord event;
        event.word4 = 4;
        event.data = packet.data();
        event.received = event.total = int(packet.size());
        SendToTopWindows(event);
    }
    static std::vector<std::vector<std::string>> Rows(plat::ListView& list)
    {
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < list.getItemCount(); ++r)
            rows.push_back({list.getItemText(r, 0), list.getItemText(r, 1), list.getItemText(r, 2), list.getItemText(r, 3)});
        return rows;
    }
    // The rows the answer's entries give for a side, as the stand-in wrote them.
    static std::vector<std::vector<std::string>> Expected(const Bytes& answer, bool buy)
    {
        std::vector<std::vector<std::string>> rows;
        for (const BrokerSeatBlock& block : ReadBrokerSeatAnswer(answer.data(), answer.size()))
            for (const BrokerSeatEntry& e : block.entries) {
                if ((e.side != 0) != buy) continue;
                const CodeInfo code = CodeInfo::fromBytes(e.code);
                const StockUserInfo* stock = FindStockByCodeInfo(&code, false);
                rows.push_back({code.codeText(), stock ? stock->name : "", std::to_string(e.levels),
                                std::to_string(e.count)});
            }
        return rows;
    }

    SeatFrame* frame = nullptr;
};

TEST_F(BrokerListTest, ASeatAndAllSeatsAreAskedForAndTheAnswerFillsBothQueues)
{
    RegisterBrokerListOpener();
    OpenDialog("CDlgBrokerList", frame, false);
    CDlgBrokerList* list = FindBrokerList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(frame->posted.empty());
    EXPECT_EQ(list->BuyList().getColumnText(2), "档数");
    EXPECT_EQ(list->SellList().getColumnText(3), "个数");

    // The seat typed in the edit: its broker's names and seats, then one request of 24 bytes.
    list->setDlgItemText(CDlgBrokerList::kSeatEditId, "1234");
    list->send(plat::WM_COMMAND, CDlgBrokerList::kEnterButtonId, 0);
    EXPECT_EQ(list->getDlgItemText(CDlgBrokerList::kChineseNameId), "高盛");
    EXPECT_EQ(list->getDlgItemText(CDlgBrokerList::kEnglishNameId), "Goldman Sachs");
    ASSERT_EQ(list->SeatList().getCount(), 4);
    EXPECT_EQ(list->SeatList().getText(0), "All");
    EXPECT_EQ(list->SeatList().getCurSel(), 1);
    ASSERT_EQ(frame->posted.size(), 1u);
    const Bytes one = frame->posted[0];
    ASSERT_EQ(one.size(), 24u);
    EXPECT_EQ(one[0] | (one[1] << 8), 0x0805);
    EXPECT_EQ(one[2], 1);
    EXPECT_EQ(TagOf(one), list->Tag());
    EXPECT_NE(TagOf(one), 27190u);
    EXPECT_EQ(one[16] | (one[17] << 8), 1);
    EXPECT_EQ(std::string(one.begin() + 20, one.end()), "1234");
    EXPECT_EQ(frame->kinds[0], (std::pair<int, int>{2, 5}));

    const Bytes answer = quoteserver::ScreeningFamilyAnswer(one, 7);
    Deliver(answer);
    const auto buy = Expected(answer, true), sell = Expected(answer, false);
    ASSERT_FALSE(buy.empty());
    ASSERT_FALSE(sell.empty());
    EXPECT_EQ(Rows(list->BuyList()), buy);
    EXPECT_EQ(Rows(list->SellList()), sell);

    // "All": every seat of the broker in the table's order.
    list->SeatList().setCurSel(0);
    list->send(plat::WM_COMMAND, plat::makeWParam(CDlgBrokerList::kSeatListId, plat::LBN_SELCHANGE), 0);
    EXPECT_TRUE(list->AllSeats());
    EXPECT_EQ(list->BuyList().getItemCount(), 0);
    ASSERT_EQ(frame->posted.size(), 2u);
    const Bytes all = frame->posted[1];
    ASSERT_EQ(all.size(), 32u);
    EXPECT_EQ(all[2], 2);
    EXPECT_EQ(all[16], 3);
    EXPECT_EQ(std::string(all.begin() + 20, all.end()), "123412351236");

    // The older answer, or another window's, changes nothing (the lists stay empty).
    Deliver(answer);
    EXPECT_EQ(list->BuyList().getItemCount(), 0);
    Bytes foreign = quoteserver::ScreeningFamilyAnswer(all, 7);
    foreign[4] ^= 0x5A;
    Deliver(foreign);
    EXPECT_EQ(list->BuyList().getItemCount(), 0);
    const Bytes allAnswer = quoteserver::ScreeningFamilyAnswer(all, 7);
    Deliver(allAnswer);
    EXPECT_EQ(Rows(list->BuyList()), Expected(allAnswer, true));
    EXPECT_EQ(Rows(list->SellList()), Expected(allAnswer, false));
    EXPECT_GT(list->BuyList().getItemCount(), int(buy.size()));

    // A hidden list hears nothing.
    list->show(plat::SW_HIDE);
    list->SeatList().setCurSel(2);
    list->send(plat::WM_COMMAND, plat::makeWParam(CDlgBrokerList::kSeatListId, plat::LBN_SELCHANGE), 0);
    Deliver(quoteserver::ScreeningFamilyAnswer(frame->posted.back(), 7));
    EXPECT_EQ(list->BuyList().getItemCount(), 0);
}

TEST_F(BrokerListTest, AnEmptySeatUnknownSeatsAndAnotherBroker)
{
    CDlgBrokerList* list = GetBrokerList(frame);
    ASSERT_NE(list, nullptr);
    list->ShowWindowEx(plat::SW_SHOW);
    ASSERT_TRUE(list->ShowSeat("1235", true));
    Deliver(quoteserver::ScreeningFamilyAnswer(frame->posted.back(), 7));
    ASSERT_GT(list->BuyList().getItemCount() + list->SellList().getItemCount(), 0);

    // Another broker's seat switches the names and seats; its seat stands nowhere (k = 0).
    ASSERT_TRUE(list->ShowSeat("2000", false));
    EXPECT_EQ(list->getDlgItemText(CDlgBrokerList::kChineseNameId), "摩根");
    EXPECT_EQ(list->SeatList().getCount(), 3);
    Deliver(quoteserver::ScreeningFamilyAnswer(frame->posted.back(), 7));
    EXPECT_EQ(list->BuyList().getItemCount(), 0);
    EXPECT_EQ(list->SellList().getItemCount(), 0);

    // An unknown seat: the message, and the broker, seat and requests stay.
    const std::size_t sent = frame->posted.size();
    list->setDlgItemText(CDlgBrokerList::kSeatEditId, "9999");
    list->send(plat::WM_COMMAND, CDlgBrokerList::kEnterButtonId, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "无此经纪席位号，请校对后重新输入!");
    EXPECT_FALSE(list->ShowSeat("9999", false));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(list->Seat(), "2000");
    EXPECT_EQ(frame->posted.size(), sent);

    // The frame's info request 0x100F: the seat's list, -1 for an unknown seat.
    char seat[5] = "1236";
    EXPECT_EQ(frame->HandleInfoRequest(0x100F, seat), 1);
    EXPECT_EQ(FindBrokerList(), list);
    EXPECT_EQ(list->Seat(), "1236");
    EXPECT_EQ(list->getDlgItemText(CDlgBrokerList::kChineseNameId), "高盛");
    char unknown[5] = "8888";
    EXPECT_EQ(frame->HandleInfoRequest(0x100F, unknown), -1);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(BrokerListTest, OverTheWireTheStandInAnswersEveryAskedSeat)
{
    ClearAllBourses();
    quoteserver::Server server(dialogtest::StandInOptions(3));
    ASSERT_TRUE(server.Start());
    quoteserver::FramedClient client(server.Port());
    dialogtest::LogInToStandIn(client);

    CDlgBrokerList* list = GetBrokerList(frame);
    ASSERT_NE(list, nullptr);
    list->ShowWindowEx(plat::SW_SHOW);
    ASSERT_TRUE(list->ShowSeat("1234", false));
    list->SeatList().setCurSel(0);
    list->send(plat::WM_COMMAND, plat::makeWParam(CDlgBrokerList::kSeatListId, plat::LBN_SELCHANGE), 0);
    ASSERT_EQ(frame->posted.size(), 2u);
    ASSERT_TRUE(client.Send(frame->posted[1]));
    const Bytes answer = dialogtest::ReceiveOfType(client, 0x0805);
    ASSERT_FALSE(answer.empty());
    EXPECT_EQ(TagOf(answer), list->Tag());
    EXPECT_EQ(answer[2], list->RequestCounter());
    const std::vector<BrokerSeatBlock> blocks = ReadBrokerSeatAnswer(answer.data(), answer.size());
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[2].seat, "1236");
    Deliver(answer);
    // The installed Hong Kong shares give every row its name.
    const auto buy = Expected(answer, true);
    ASSERT_FALSE(buy.empty());
    EXPECT_FALSE(buy[0][1].empty());
    EXPECT_EQ(Rows(list->BuyList()), buy);
    EXPECT_EQ(Rows(list->SellList()), Expected(answer, false));
    server.Stop();
}

TEST(BrokerSeatAnswer, BlocksAreReadOnlyWhileTheBytesHoldThem)
{
    // Two blocks: seat 1234 with two entries, seat 1235 with one.
    const auto entry = [](plat::RecordWriter& out, const char* code, std::uint8_t side) {
        out.u16(0x2101);
        out.bytes(code, 6);
        out.u8(side);
        out.u8(2);
        out.u8(3);
        out.u8(0);
    };
    plat::RecordWriter out;
    out.u16(0x0805);
    out.fill(14);
    out.u32(2);
    out.bytes("1234", 4);
    out.i32(2);
    entry(out, "00001\0", 1);
    entry(out, "00002\0", 0);
    out.bytes("1235", 4);
    out.i32(1);
    entry(out, "00005\0", 1);
    const Bytes whole = out.take();
    ASSERT_EQ(whole.size(), 20u + 8 + 24 + 8 + 12);

    const auto counts = [](const Bytes& b) {
        std::vector<std::size_t> n;
        for (const BrokerSeatBlock& block : ReadBrokerSeatAnswer(b.data(), b.size())) n.push_back(block.entries.size());
        return n;
    };
    Bytes cut(whole.begin(), whole.end() - 1);
    Bytes lying = whole;
    lying[20 + 8 + 24 + 4] = 0xFF;  // the second block claims 255 entries
    Bytes negative = whole;
    negative[24] = 0xFF, negative[25] = 0xFF, negative[26] = 0xFF, negative[27] = 0xFF;
    Bytes manyBlocks = whole;
    manyBlocks[16] = 0xFF, manyBlocks[17] = 0xFF;
    Bytes otherType = whole;
    otherType[0] = 0x06;
    const struct {
        const char* what;
        Bytes bytes;
        std::vector<std::size_t> entries;
    } cases[] = {
        {"whole", whole, {2, 1}},
        {"the last entry cut", cut, {2}},
        {"a count past the bytes", lying, {2}},
        {"a negative count", negative, {}},
        {"more blocks announced than sent", manyBlocks, {2, 1}},
        {"the head only", Bytes(whole.begin(), whole.begin() + 20), {}},
        {"shorter than the head", Bytes(whole.begin(), whole.begin() + 19), {}},
        {"another type", otherType, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(counts(c.bytes), c.entries) << c.what;
    const std::vector<BrokerSeatBlock> blocks = ReadBrokerSeatAnswer(whole.data(), whole.size());
    EXPECT_EQ(blocks[1].seat, "1235");
    EXPECT_EQ(blocks[0].entries[1].side, 0);
    EXPECT_EQ(blocks[0].entries[0].levels, 2);
    EXPECT_EQ(blocks[0].entries[0].count, 3);
}

} // namespace broker_list_test
