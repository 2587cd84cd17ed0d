// The order-entry bar: its stored height, the instruments of the client's CodeList, and a
// stand-in of the simulated-trading client started by the bar: the arguments, record 5, the
// ticket requests of listed codes only after it, and the close and login commands.
#include "dialogs/trading/DlgToolBarInfoXiaDan.h"

#include "host/Messages.h"
#include "common/FolderBuilder.h"
#include "common/comm/ExchangeRecords.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/IniFile.h"
#include "dialogs/TradingLoginRecord.h"
#include "platform/paint/Dc.h"
#include "platform/system/Process.h"
#include "platform/ui/Ipc.h"
#include "platform/ui/Messages.h"
#include "tests/common/TempProgramDir.h"
#include "tests/frame/session/StandInLoopback.h"
#include "view/core/PageWorkTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <sstream>

namespace orderbar_test {

constexpr std::uint32_t kBarStyle = 0x5000823C;
constexpr std::uint32_t kBarId = 4103;

class OrderEntryBar : public pagework::PageWorkTest {
protected:
    void TearDown() override
    {
        bars.clear();
        if (clientPid > 0) plat::endProcess(clientPid, 500);
        pagework::PageWorkTest::TearDown();
    }
    CDlgToolBarInfoXiaDan* Make()
    {
        auto bar = std::make_unique<CDlgToolBarInfoXiaDan>();
        if (!bar->CreateBar(main, kBarStyle, kBarId, 400)) return nullptr;
        bars.push_back(std::move(bar));
        return bars.back().get();
    }
    std::string Config() const { return CDlgToolBarInfoXiaDan::ConfigFile(); }
    std::string ClientFile(const char* name) const { return (dir / "Exchange" / name).string(); }
    // The ticket request of the right-hand quote table for an instrument.
    static std::vector<std::uint8_t> Ticket(const CodeInfo& code)
    {
        std::vector<std::uint8_t> request(61, 0);
        request[0] = 5;
        for (std::size_t i = 1; i < 53; ++i) request[i] = std::uint8_t(i);
        code.toBytes(request.data() + 5);
        return request;
    }
    static void SendTicket(CDlgToolBarInfoXiaDan* bar, const std::vector<std::uint8_t>& request)
    {
        EXPECT_EQ(bar->send(plat::registerMessage(kMsgCompileDragData), CDlgToolBarInfoXiaDan::kTicketRequest,
                            reinterpret_cast<plat::LParam>(request.data())),
                  1);
    }
    static std::string Hex(const std::uint8_t* p, std::size_t n)
    {
        std::string out;
        char b[4];
        for (std::size_t i = 0; i < n; ++i) {
            std::snprintf(b, sizeof b, "%02x", p[i]);
            out += b;
        }
        return out;
    }
    std::vector<std::unique_ptr<CDlgToolBarInfoXiaDan>> bars;
    int clientPid = 0;
};

TEST_F(OrderEntryBar, TheHeightStartsAt180AndComesBackAsItWasLeft)
{
    CDlgToolBarInfoXiaDan* bar = Make();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->barSize().cy, 180);
    EXPECT_FALSE(std::filesystem::exists(Config())) << "nothing changed, nothing written";
    bar->setBarSize(plat::Size{400, 240});
    QImage image(10, 10, QImage::Format_ARGB32);
    plat::Dc dc(image);
    bar->DoPaint(dc);
    EXPECT_EQ(IniGetIntDef("高度", "模拟高度", -1, Config()), 240);
    bars.clear();
    bar = Make();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->barSize().cy, 240);
}

TEST_F(OrderEntryBar, TheCodeListGivesItsKnownInstrumentsInFileOrder)
{
    WriteTestFile(Config(), "[CodeList]\n600015=A,甲,1\n999999=B,乙,1\n600000=C,丙,1\n");
    CDlgToolBarInfoXiaDan* bar = Make();
    ASSERT_NE(bar, nullptr);
    std::vector<StockUserInfo*> codes;
    EXPECT_EQ(bar->GetCodes(&codes), 0);
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes[0]->key.codeText(), "600015");
    EXPECT_EQ(codes[1]->key.codeText(), "600000");
}

TEST_F(OrderEntryBar, TheClientRecordNamesTheClientAndTheLastSessionRecordIsKept)
{
    CDlgToolBarInfoXiaDan* bar = Make();
    ASSERT_NE(bar, nullptr);
    const plat::RemoteWindow me{std::int64_t(plat::currentProcessId()), bar->id(), {}, {}};
    auto send = [&](std::intptr_t kind, const std::vector<std::uint8_t>& record) {
        plat::LParam answer = 0;
        return plat::Ipc::sendCopyData(me, 0, kind, record.data(), record.size(), &answer);
    };
    ClientAttachInfo attach;
    attach.window = 77;
    attach.processId = std::uint32_t(plat::currentProcessId());
    std::vector<std::uint8_t> shortAttach = attach.ToBytes();
    shortAttach.pop_back();
    ASSERT_TRUE(send(5, shortAttach));
    EXPECT_FALSE(bar->ClientWindow().has_value()) << "a record shorter than 20 bytes is not taken";
    ASSERT_TRUE(send(5, attach.ToBytes()));
    ASSERT_TRUE(bar->ClientWindow().has_value());
    EXPECT_EQ(bar->ClientWindow()->window, 77u);
    EXPECT_EQ(bar->ClientWindow()->pid, std::int64_t(plat::currentProcessId()));

    ClientSessionInfo first, second;
    first.addrType = 1;
    first.infoAddress = "info.one";
    first.account = "first";
    second.addrType = 2;
    second.infoAddress = "info.two";
    second.account = "second";
    ASSERT_TRUE(send(312, first.ToBytes()));
    ASSERT_TRUE(send(312, second.ToBytes()));
    std::vector<std::uint8_t> cut = first.ToBytes();
    cut.resize(267);
    ASSERT_TRUE(send(312, cut));
    EXPECT_EQ(GetTradingLoginRecord().nLoginKind, 2) << "the second whole record only";
    EXPECT_EQ(GetTradingLoginRecord().strAddress, "info.two");
    EXPECT_EQ(GetTradingLoginRecord().strAccount, "second");
    GetTradingLoginRecord() = TradingLoginRecord{};
}

#if defined(ORVEX_STANDIN_EXCHANGE)
TEST_F(OrderEntryBar, TheStartedClientAnnouncesItselfAndGetsTicketsAndCommands)
{
    WriteTestFile(Config(), "[CodeList]\n600000=C,丙,1\n");
    std::filesystem::create_directories(dir / "Exchange");
    std::filesystem::copy_file(ORVEX_STANDIN_EXCHANGE, ClientFile("exchange"));
    CDlgToolBarInfoXiaDan* bar = Make();
    ASSERT_NE(bar, nullptr);
    const CodeInfo listed(0x1101, "600000"), unlisted(0x1101, "600015");
    // Before record 5 the bar knows no client: nothing goes out.
    SendTicket(bar, Ticket(listed));
    ASSERT_TRUE(loopbacktest::PumpUntil([&] { return bar->ClientWindow().has_value(); }, 10000)) << "no record 5";
    clientPid = int(bar->ClientWindow()->pid);
    EXPECT_FALSE(std::filesystem::exists(ClientFile("log.txt")));

    std::string args;
    ASSERT_TRUE(plat::readFile(ClientFile("args.txt"), args));
    const std::string pid = std::to_string(plat::currentProcessId());
    EXPECT_EQ(args, "/" + std::to_string(bar->RemoteHandle()) + "\n/1\n/1\n/Class:Quote" + pid + "\n");

    const std::vector<std::uint8_t> ticket = Ticket(listed);
    SendTicket(bar, Ticket(unlisted));
    SendTicket(bar, ticket);
    ASSERT_TRUE(bar->NotifyClientLogin());
    ASSERT_TRUE(bar->CloseClient());
    std::string log;
    ASSERT_TRUE(plat::readFile(ClientFile("log.txt"), log));
    EXPECT_EQ(log, "ticket 52 " + Hex(ticket.data(), 52) + "\ncommand 2035\ncommand 2\n");
    // The closed client ends.
    const std::uint64_t end = plat::tickCount() + 5000;
    while (plat::isProcessAlive(clientPid) && plat::tickCount() < end) plat::App::processEvents(20);
    EXPECT_FALSE(plat::isProcessAlive(clientPid));
    clientPid = 0;
}
#endif

} // namespace orderbar_test
