// The simulated-trading client's shared settings file and the link records of bar and client.
#include "common/comm/ExchangeConfig.h"
#include "common/comm/ExchangeRecords.h"

#include "common/TextScramble.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/system/Protect.h"
#include "tests/common/TempProgramDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

class ExchangeConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::setProtectKeyDir(m_dir / "keys");
        std::filesystem::create_directories(m_dir / "Exchange/Setting");
        m_file = ExchangeConfigPathOfMainProgram(m_dir.path());
    }
    void TearDown() override { plat::setProtectKeyDir(""); }
    void Write(const std::string& text) { std::ofstream(m_file, std::ios::binary) << text; }
    std::string Bytes() const
    {
        std::ifstream in(m_file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    TempProgramDir m_dir;
    std::string m_file;
};

} // namespace

TEST_F(ExchangeConfigTest, ServerListEndsAtFirstSectionWithoutAddrType)
{
    Write("[ServerInfo0]\nAddrType=1\nName=A\nOrderAddress=o0\nInfoAddress=i0\nOrderPort=9001\n"
          "[ServerInfo1]\nAddrType=0\n[ServerInfo2]\nAddrType=2\nInfoPort=70000\n"
          "[ServerInfo3]\nName=gap\n[ServerInfo4]\nAddrType=1\n[Default]\nServerID=2\n");
    const auto servers = LoadServerList(m_file);
    ASSERT_EQ(servers.size(), 3u);
    EXPECT_EQ(servers[0].name, "A");
    EXPECT_EQ(servers[0].orderAddress, "o0");
    EXPECT_EQ(servers[0].infoAddress, "i0");
    EXPECT_EQ(servers[0].orderPort, 9001);
    EXPECT_EQ(servers[0].infoPort, kExchangeInfoPort);
    EXPECT_EQ(servers[2].infoPort, kExchangeInfoPort);  // out of range: the default
    EXPECT_EQ(LoadServerId(m_file), 2);
    std::filesystem::remove(m_file);
    EXPECT_TRUE(LoadServerList(m_file).empty());
    EXPECT_EQ(LoadServerId(m_file), 0);
    EXPECT_TRUE(LoadCodeList(m_file).empty());
}

TEST_F(ExchangeConfigTest, CodeListValuesAndEveryKeyRead)
{
    const struct {
        std::string value, name, text;
        double distance;
    } cases[] = {
        {"EURUSD,欧元美元,0.0003", "EURUSD", "欧元美元", 0.0003},
        {"EURUSD", "EURUSD", "", 0},
        {"EURUSD,欧元", "EURUSD", "欧元", 0},
        {",x,1", ",x,1", "", 0},                       // a comma at the start is no separator
        {"ABCDEFGHIJKL,一二三四五六七八九十一二,1", "ABCDEFGHIJ", "一二三四五六七八九十一", 1},  // 23 GBK bytes: 11 characters
    };
    for (const auto& c : cases) {
        const CodeItem item = ParseCodeItem("EURUSDX", c.value);
        EXPECT_EQ(item.code, "EURUSD");
        EXPECT_EQ(item.name, c.name) << c.value;
        EXPECT_EQ(item.text, c.text) << c.value;
        EXPECT_DOUBLE_EQ(item.stopDistance, c.distance) << c.value;
        EXPECT_EQ(item.buyPrice, 0);
    }
    // Far more codes than the old 512-byte key list held.
    std::string ini = "[CodeList]\n";
    for (int i = 0; i < 80; ++i) ini += "C" + std::to_string(10000 + i) + "=N" + std::to_string(i) + ",t,0.1\n";
    ini += "[Error]\n12=余额不足\nabc=其他\n-1=网络\n";
    Write(ini);
    const auto items = LoadCodeList(m_file);
    ASSERT_EQ(items.size(), 80u);
    EXPECT_EQ(items[79].code, "C10079");
    EXPECT_EQ(items[79].name, "N79");
    const auto errors = LoadErrorTexts(m_file);
    EXPECT_EQ(errors.at(12), "余额不足");
    EXPECT_EQ(errors.at(0), "其他");
    EXPECT_EQ(errors.at(-1), "网络");
}

TEST(ExchangeConfig, InstrumentsAreFoundByTheFirstTenCharactersOfTheirName)
{
    std::vector<CodeItem> items(3);
    items[0].name = "EURUSD";
    items[1].name = "ABCDEFGHIJ";  // a name is at most 10 characters
    items[2].name = "EURUSD";
    items[2].text = "second";
    EXPECT_EQ(FindCodeByName(items, "EURUSD"), &items[0]);  // the first of equal names
    EXPECT_EQ(FindCodeByName(items, "ABCDEFGHIJKL"), &items[1]);
    EXPECT_EQ(FindCodeByName(items, "ABCDEFGHI"), nullptr);
    EXPECT_EQ(FindCodeByName(items, "eurusd"), nullptr);  // letter case kept
    EXPECT_EQ(FindCodeByName(items, ""), nullptr);
    const std::vector<CodeItem>& constItems = items;
    EXPECT_EQ(FindCodeByName(constItems, "EURUSD"), &items[0]);
}

TEST_F(ExchangeConfigTest, DecimalsMappedInstrumentAndLoginKeys)
{
    Write("[ServerInfo0]\nMobile=139 0000 0000\nPellamAccount=Jjwy\nNickName=Tom\n[map]\n3=EURUSD\n");
    const auto decimals = LoadPriceDecimals(m_file);
    ASSERT_EQ(decimals.size(), 12u);
    for (int d : decimals) EXPECT_EQ(d, 5);
    const ExchangeLoginKeys keys = LoadLoginKeys(m_file);
    EXPECT_EQ(keys.mobile, "13900000000");
    EXPECT_EQ(keys.pellamAccount, "Jjwy");
    EXPECT_EQ(keys.nickName, "Tom");
    EXPECT_EQ(LoadMappedInstrument(m_file, 3), "EURUSD");
    EXPECT_EQ(LoadMappedInstrument(m_file, 4), "AUDUSD");
    Write("[ServerInfo0]\nCodeNumber=3\n[valid]\n0=4\n2=2\n");
    EXPECT_EQ(LoadPriceDecimals(m_file), (std::vector<int>{4, 5, 2}));
}

TEST_F(ExchangeConfigTest, AccountIsStoredProtectedAndOldScrambledFormStillReads)
{
    // The older form: the scrambled GBK text of "account|password".
    Write("[ServerInfo0]\nAddrType=1\nAccount=" + ScrambleText(plat::toGbk("13900000000|旧")) + "\n");
    auto servers = LoadServerList(m_file);
    ASSERT_EQ(servers.size(), 1u);
    EXPECT_EQ(servers[0].account, "13900000000");
    EXPECT_EQ(servers[0].password, "旧");

    const std::string stored = ScrambleText("Secret99");
    ASSERT_TRUE(WriteLoginAccount(m_file, 0, "13900000000", stored));
    const std::string bytes = Bytes();
    EXPECT_EQ(bytes.find(stored), std::string::npos);
    EXPECT_EQ(bytes.find("Secret99"), std::string::npos);
    EXPECT_EQ(bytes.find("13900000000"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(m_file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    servers = LoadServerList(m_file);
    EXPECT_EQ(servers[0].account, "13900000000");
    EXPECT_EQ(servers[0].password, stored);
    EXPECT_EQ(LoadServerId(m_file), 0);

    // The login keys' password: protected, or in the older scrambled form.
    const std::string protectedPassword = ProtectStoredPassword("密码99");
    // The whole password, not a part of it: two digits turn up in the random base64 text now and then.
    EXPECT_EQ(protectedPassword.find("密码99"), std::string::npos);
    EXPECT_EQ(ReadStoredPassword(protectedPassword), "密码99");
    EXPECT_EQ(ReadStoredPassword(ScrambleText(plat::toGbk("密码99"))), "密码99");
    EXPECT_EQ(ReadStoredPassword("a b"), "");

    // Neither form: two empty halves.
    EXPECT_EQ(ReadAccountValue("not a value!"), (std::pair<std::string, std::string>{}));
}

TEST(ExchangeRecords, AttachAndSessionRecordsByteForByte)
{
    const auto attach = ClientAttachInfo{0x11223344u, 4321u}.ToBytes();
    const std::uint8_t expect[20] = {1, 0, 0, 0, 0, 0, 0, 0, 0x44, 0x33, 0x22, 0x11, 0xE1, 0x10, 0, 0, 1, 0, 0, 0};
    ASSERT_EQ(attach.size(), 20u);
    EXPECT_EQ(std::memcmp(attach.data(), expect, 20), 0);
    const auto back = ClientAttachInfo::FromBytes(attach.data(), attach.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->window, 0x11223344u);
    EXPECT_EQ(back->processId, 4321u);
    EXPECT_FALSE(ClientAttachInfo::FromBytes(attach.data(), 19));

    ClientSessionInfo session;
    session.addrType = 1;
    session.infoAddress = std::string(70, 'h');
    session.account = "账户" + std::string(70, '1');
    const auto bytes = session.ToBytes();
    ASSERT_EQ(bytes.size(), 268u);
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[8])), std::string(64, 'h'));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[136])), plat::toGbk("账户") + std::string(62, '1'));
    for (std::size_t i : {0u, 1u, 2u, 3u, 72u, 135u, 136u + 66u, 263u, 264u, 267u})
        EXPECT_EQ(bytes[i], 0) << i;
    const auto read = ClientSessionInfo::FromBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->account, "账户" + std::string(62, '1'));
    EXPECT_FALSE(ClientSessionInfo::FromBytes(bytes.data(), 267));
}

TEST(ExchangeRecords, PricePushAndTicketRequestReadWhatTheClientReads)
{
    PricePush push{"EURUSD", 1234.5f, 1234.3f};
    auto bytes = push.ToBytes();
    ASSERT_EQ(bytes.size(), 27u);
    // The code at 0, the buy price at 15 and the sell price at 23, all else zero.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "EURUSD");
    float buy = 0, sell = 0;
    std::memcpy(&buy, &bytes[15], 4);
    std::memcpy(&sell, &bytes[23], 4);
    EXPECT_FLOAT_EQ(buy, 1234.5f);
    EXPECT_FLOAT_EQ(sell, 1234.3f);
    for (std::size_t i : {6u, 10u, 14u, 19u, 22u})
        EXPECT_EQ(bytes[i], 0) << i;
    auto read = PricePush::FromBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->code, "EURUSD");
    EXPECT_FLOAT_EQ(read->buyThousandths, 1234.5f);
    EXPECT_FLOAT_EQ(read->sellThousandths, 1234.3f);
    EXPECT_FALSE(PricePush::FromBytes(bytes.data(), 26));

    std::vector<std::uint8_t> ticket(52, 0xAA);  // the bar fills the unread parts
    std::memcpy(&ticket[7], "EURUSD", 6);
    for (const auto& [side, buy] : {std::pair{std::uint8_t(4), false}, std::pair{std::uint8_t(5), true}, std::pair{std::uint8_t(0), false}}) {
        ticket[0] = side;
        const auto t = TicketRequest::FromBytes(ticket.data(), ticket.size());
        ASSERT_TRUE(t);
        EXPECT_EQ(t->buy, buy) << int(side);
        EXPECT_EQ(t->code, "EURUSD");
    }
    EXPECT_TRUE(TicketRequest::FromBytes(ticket.data(), 13));
    EXPECT_FALSE(TicketRequest::FromBytes(ticket.data(), 12));
    const auto sent = TicketRequest{true, "GBPUSD"}.ToBytes();
    EXPECT_EQ(sent.size(), 52u);
    EXPECT_EQ(sent[0], 5);
    EXPECT_EQ(TicketRequest::FromBytes(sent.data(), sent.size())->code, "GBPUSD");
}
