// The server screening results: tabs and conditions from condition.ini, the 64-byte request with
// the dialog's tag, the stand-in's answer in the rows and their prices, answers of another tag
// and answers whose length lies, and the pushed quotes.
#include "dialogs/blocks/NalDlgSrvCondition.h"

#include "chart/objects/KtRequest.h"
#include "common/ValueFormat.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/RealTimeRecordSize.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "host/TopWindows.h"
#include "host/DialogOpeners.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "tests/dialogs/StandInSession.h"
#include "tests/frame/FrameTestSupport.h"
#include "tools/quoteserver/FramedClient.h"
#include "tools/quoteserver/QuoteServer.h"

#include <gtest/gtest.h>

#include <fstream>

namespace screening_test {

using Bytes = std::vector<std::uint8_t>;

class SendFrame : public CKtChildFrame {
public:
    std::intptr_t SendRequest(void* request, int size, std::uint16_t*, int kind, int flags, void*, int) override
    {
        const auto* p = static_cast<const std::uint8_t*>(request);
        sent.emplace_back(p, p + size);
        kinds.emplace_back(kind, flags);
        return size;
    }
    std::vector<Bytes> sent;
    std::vector<std::pair<int, int>> kinds;
};

const std::string kLongName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";  // 40 bytes

std::uint32_t U32(const Bytes& p, std::size_t at)
{
    return p[at] | (p[at + 1] << 8) | (p[at + 2] << 16) | (std::uint32_t(p[at + 3]) << 24);
}
void Put32(Bytes& p, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

class ScreeningTest : public frametest::FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ClearAllBourses();
        std::vector<instrtest::WireStock> shanghai, shenzhen;
        for (int i = 0; i < 20; ++i) {
            shanghai.push_back({"沪股" + std::to_string(i), 0x1101, std::to_string(600000 + i), 1000, 0});
            char code[8];
            std::snprintf(code, sizeof code, "%06d", 1 + i);
            shenzhen.push_back({"深股" + std::to_string(i), 0x1201, code, 1000, 0});
        }
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20240102, 1, {{"A股", 0x1101, 20, 0}}, shanghai)),
                  nullptr);
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("深圳", 0x1200, 20240102, 1, {{"A股", 0x1201, 20, 0}}, shenzhen)),
                  nullptr);
        std::ofstream(NalDlgSrvCondition::ConditionFile())
            << "[说明]\n用法=选一个条件\n[强势]\n放量上攻=成交放大且上涨\n" << kLongName << "=长名条件\n"
            << "[弱势]\n缩量下跌=成交缩小且下跌\n空值=\n";
        frame = Open<SendFrame>("page", plat::Rect{0, 0, 400, 300});
        ASSERT_NE(frame, nullptr);
        RegisterServerScreeningOpener();
    }
    void TearDown() override
    {
        if (NalDlgSrvCondition* d = FindServerScreening()) d->destroy();
        RegisterDialogOpener("NalDlgSrvCondition", nullptr);
        FrameTest::TearDown();
        ClearAllBourses();
    }
    NalDlgSrvCondition* OpenScreening()
    {
        OpenDialog("NalDlgSrvCondition", frame, false);
        return FindServerScreening();
    }
    static void Deliver(const Bytes& packet)
    {
        CommEventRecord event;
        event.word4 = 4;
        event.data = packet.data();
        event.received = event.total = int(packet.size());
        SendToTopWindows(event);
    }
    static std::vector<std::string> Column(NalDlgSrvCondition& d, int column)
    {
        std::vector<std::string> out;
        for (int r = 0; r < d.Results().getItemCount(); ++r) out.push_back(d.Results().getItemText(r, column));
        return out;
    }
    static void Choose(NalDlgSrvCondition& d, int item)
    {
        const std::uint32_t both = plat::LVIS_SELECTED | plat::LVIS_FOCUSED;
        d.Conditions().setItemState(-1, 0, both);
        d.Conditions().setItemState(item, both, both);
    }

    SendFrame* frame = nullptr;
};

TEST_F(ScreeningTest, TheConditionsAreTabsAndTheChosenOneIsAskedForWithTheDialogsTag)
{
    NalDlgSrvCondition* d = OpenScreening();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->text(), "系统选股");
    // The notes section is no tab; the groups follow without a gap.
    ASSERT_EQ(d->Tabs().getItemCount(), 2);
    EXPECT_EQ(d->Tabs().getItemText(0), "强势");
    EXPECT_EQ(d->Tabs().getItemText(1), "弱势");
    ASSERT_EQ(d->Conditions().getItemCount(), 2);
    EXPECT_EQ(d->Results().columnCount(), 5);
    EXPECT_EQ(d->Results().getColumnText(4), "涨幅");

    // The first condition is chosen at once: its description and its request.
    EXPECT_EQ(d->getDlgItemText(NalDlgSrvCondition::kDescriptionId), "成交放大且上涨");
    ASSERT_EQ(frame->sent.size(), 1u);
    const Bytes& first = frame->sent[0];
    ASSERT_EQ(first.size(), 64u);
    EXPECT_EQ(first[0] | (first[1] << 8), 0x0408);
    EXPECT_EQ(first[2], NextRequestSerial(0));
    EXPECT_EQ(first[3], 0);
    EXPECT_EQ(U32(first, 4), d->Tag());
    EXPECT_NE(U32(first, 4), 27190u);
    EXPECT_EQ(first[16] | (first[17] << 8), 64);
    EXPECT_EQ(plat::fromGbk(std::string(reinterpret_cast<const char*>(first.data() + 24))), "放量上攻");
    EXPECT_EQ(frame->kinds[0], (std::pair<int, int>{1, 1}));

    // A name of 40 bytes goes cut to 32, without terminator; choosing again asks again.
    Choose(*d, 1);
    ASSERT_EQ(frame->sent.size(), 2u);
    const Bytes& cut = frame->sent[1];
    ASSERT_EQ(cut.size(), 64u);
    EXPECT_EQ(std::string(cut.begin() + 24, cut.begin() + 56), kLongName.substr(0, 32));
    EXPECT_TRUE(std::all_of(cut.begin() + 56, cut.end(), [](std::uint8_t b) { return b == 0; }));
    Choose(*d, 1);
    EXPECT_EQ(frame->sent.size(), 3u);

    // A condition without description asks nothing and shows group-name.
    d->Tabs().chooseTab(1);
    ASSERT_EQ(d->Conditions().getItemCount(), 2);
    const std::size_t before = frame->sent.size();
    Choose(*d, 1);
    EXPECT_EQ(frame->sent.size(), before);
    EXPECT_EQ(d->getDlgItemText(NalDlgSrvCondition::kDescriptionId), "弱势-空值");

    // The description button shows the text in place of the list, and back.
    EXPECT_FALSE(d->DescriptionShown());
    d->send(plat::WM_COMMAND, NalDlgSrvCondition::kDescriptionButtonId, 0);
    EXPECT_TRUE(d->DescriptionShown());
    EXPECT_TRUE(d->item(NalDlgSrvCondition::kDescriptionId)->isVisible());
    EXPECT_FALSE(d->Results().isVisible());
    d->send(plat::WM_COMMAND, NalDlgSrvCondition::kDescriptionButtonId, 0);
    EXPECT_TRUE(d->Results().isVisible());

    // While it exists the opener makes no second one; closing ends it.
    OpenDialog("NalDlgSrvCondition", frame, false);
    EXPECT_EQ(FindServerScreening(), d);
    d->send(plat::WM_COMMAND, NalDlgSrvCondition::kCloseButtonId, 0);
    EXPECT_EQ(FindServerScreening(), nullptr);
}

TEST_F(ScreeningTest, TheStandInsAnswerFillsTheRowsAndTheirPrices)
{
    NalDlgSrvCondition* d = OpenScreening();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(frame->sent.size(), 1u);
    const Bytes answer = quoteserver::ScreeningFamilyAnswer(frame->sent[0], 7);
    const std::vector<CodeInfo> codes = ReadScreeningCodes(answer.data(), answer.size());
    ASSERT_GE(codes.size(), 3u);

    // Another window's tag is not ours, even for a screening answer.
    Bytes foreign = answer;
    Put32(foreign, 4, d->Tag() + 1);
    Deliver(foreign);
    EXPECT_EQ(d->Results().getItemCount(), 0);
    EXPECT_EQ(frame->sent.size(), 1u);

    Deliver(answer);
    std::vector<std::string> expectedCodes, expectedNames;
    for (const CodeInfo& c : codes) {
        expectedCodes.push_back(c.codeText());
        expectedNames.push_back(FindStockByCode(c.codeText(), c.market)->name);
    }
    EXPECT_EQ(Column(*d, NalDlgSrvCondition::kColumnCode), expectedCodes);
    EXPECT_EQ(Column(*d, NalDlgSrvCondition::kColumnName), expectedNames);
    ASSERT_EQ(d->Instruments().size(), codes.size());

    // The rows' prices: one 0x0201 request alone in a combined one, tagged like the screening.
    ASSERT_EQ(frame->sent.size(), 2u);
    const Bytes& combined = frame->sent[1];
    EXPECT_EQ(frame->kinds[1], (std::pair<int, int>{1, 0x801}));
    ASSERT_GE(combined.size(), 20u);
    EXPECT_EQ(combined[0] | (combined[1] << 8), 0x8FFE);
    EXPECT_EQ(combined[16] | (combined[17] << 8), 1);
    const std::size_t partSize = combined[18] | (combined[19] << 8);
    ASSERT_EQ(combined.size(), 20 + partSize);
    const Bytes part(combined.begin() + 20, combined.end());
    EXPECT_EQ(part[0] | (part[1] << 8), 0x0201);
    EXPECT_EQ(U32(part, 4), d->Tag());
    EXPECT_EQ(part[16] | (part[17] << 8), int(codes.size()));

    const Bytes quotes = quoteserver::QuoteListAnswer(part, 7);
    Deliver(quotes);
    // Every row from its record: last at 44 and open at 32, against the previous close 10.00.
    const std::uint8_t* at = quotes.data() + 20;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const CodeInfo code = CodeInfo::fromBytes(at);
        int step = 0;
        NextRealTimeRecord(at, &code, &step, nullptr);
        ASSERT_GT(step, 44);
        const auto i32 = [at](int o) { return std::int32_t(at[o] | (at[o + 1] << 8) | (at[o + 2] << 16) | (at[o + 3] << 24)); };
        std::string last, open, gain;
        FormatLongValue(i32(44), 1000, 100, 2, last, 0);
        FormatLongValue(i32(32), 1000, 100, 2, open, 0);
        FormatLongValue((i32(44) - 1000) * 100, 0, 1000, 2, gain, kFmtPercent);
        const int row = int(i);
        EXPECT_EQ(d->Results().getItemText(row, NalDlgSrvCondition::kColumnCode), code.codeText());
        EXPECT_EQ(d->Results().getItemText(row, NalDlgSrvCondition::kColumnLast), last) << i;
        EXPECT_EQ(d->Results().getItemText(row, NalDlgSrvCondition::kColumnOpen), open) << i;
        EXPECT_EQ(d->Results().getItemText(row, NalDlgSrvCondition::kColumnGain), gain) << i;
        at += step;
    }

    // A pushed quote moves the last price and the gain; without an open the open stays.
    const std::string openBefore = d->Results().getItemText(0, NalDlgSrvCondition::kColumnOpen);
    Bytes push(20 + 36, 0);
    push[0] = 0x02;
    push[1] = 0x0A;
    push[16] = 1;
    codes[0].toBytes(push.data() + 20);
    Put32(push, 28, 1100);
    Deliver(push);
    EXPECT_EQ(d->Results().getItemText(0, NalDlgSrvCondition::kColumnLast), "+11.00");
    EXPECT_EQ(d->Results().getItemText(0, NalDlgSrvCondition::kColumnGain), "+10.00%");
    EXPECT_EQ(d->Results().getItemText(0, NalDlgSrvCondition::kColumnOpen), openBefore);
    // A last price of 0 gives the formatter's zero text in the gain; a count past the bytes
    // reads the whole records only.
    Put32(push, 28, 0);
    Put32(push, 32, 990);
    push[16] = 9;
    Deliver(push);
    std::string zero;
    FormatLongValue(0, 1000, 1, 2, zero, 0);
    EXPECT_EQ(d->Results().getItemText(0, NalDlgSrvCondition::kColumnGain), zero);
    EXPECT_EQ(d->Results().getItemText(0, NalDlgSrvCondition::kColumnOpen), "-9.90");

    // An answer to an older request (its serial is no longer current) changes nothing; a current
    // one whose length runs past the packet gives no rows.
    Bytes lying = answer;
    Put32(lying, 48, std::uint32_t(4 + 8 * (codes.size() + 1)));
    Deliver(lying);
    EXPECT_EQ(d->Results().getItemCount(), int(codes.size()));
    lying[2] = NextRequestSerial(0);
    Deliver(lying);
    EXPECT_EQ(d->Results().getItemCount(), 0);
}

TEST_F(ScreeningTest, OverTheWireTheStandInsCodesAreTheStockTablesInstruments)
{
    ClearAllBourses();
    quoteserver::Server server(dialogtest::StandInOptions(5));
    ASSERT_TRUE(server.Start());
    quoteserver::FramedClient client(server.Port());
    dialogtest::LogInToStandIn(client);

    NalDlgSrvCondition* d = OpenScreening();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(frame->sent.size(), 1u);
    ASSERT_TRUE(client.Send(frame->sent[0]));
    const Bytes answer = dialogtest::ReceiveOfType(client, 0x0408);
    ASSERT_FALSE(answer.empty());
    EXPECT_EQ(U32(answer, 4), d->Tag());
    EXPECT_EQ(U32(answer, 52), 888u);
    EXPECT_EQ(plat::fromGbk(std::string(reinterpret_cast<const char*>(answer.data() + 16), 8)), "放量上攻");
    Deliver(answer);
    const std::size_t found = ReadScreeningCodes(answer.data(), answer.size()).size();
    ASSERT_GE(found, 3u);
    // Every code is one of the installed A shares.
    EXPECT_EQ(d->Results().getItemCount(), int(found));
    EXPECT_EQ(frame->sent.size(), 2u);
    server.Stop();
}

TEST(ScreeningCodes, TheLengthAt48MustHoldWholeCodesInsideThePacket)
{
    Bytes packet(56 + 16, 0);
    packet[0] = 0x08;
    packet[1] = 0x04;
    CodeInfo(0x1101, "600000").toBytes(packet.data() + 56);
    CodeInfo(0x1201, "000002").toBytes(packet.data() + 64);
    const struct {
        const char* what;
        std::uint32_t length;
        std::size_t size;
        std::size_t codes;
    } cases[] = {
        {"two codes", 20, packet.size(), 2},
        {"one code of two", 12, packet.size(), 1},
        {"no codes", 4, packet.size(), 0},
        {"below 4", 3, packet.size(), 0},
        {"a negative length", 0xFFFFFFFC, packet.size(), 0},
        {"not whole codes", 16, packet.size(), 0},
        {"past the packet", 28, packet.size(), 0},
        {"past the received bytes", 20, packet.size() - 1, 0},
        {"a packet without its length", 20, 50, 0},
    };
    for (const auto& c : cases) {
        Bytes p = packet;
        Put32(p, 48, c.length);
        EXPECT_EQ(ReadScreeningCodes(p.data(), c.size).size(), c.codes) << c.what;
    }
    Put32(packet, 48, 20);
    EXPECT_EQ(ReadScreeningCodes(packet.data(), packet.size())[1], CodeInfo(0x1201, "000002"));
}

} // namespace screening_test
