// The configuration base: hex-letter coding, the site and server records of
// Communication.ini with their migrations, server choice, digests and scrambling.
#include "TempProgramDir.h"

#include "common/settings/KtConfigBase.h"
#include "common/settings/ConnectBlockCopy.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/system/Protect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

class KtConfigBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::setProtectKeyDir(dir / "key");
        ini = config.GetFileName();
    }
    void TearDown() override { plat::setProtectKeyDir(""); }

    void WriteServer(const std::string& name, const std::string& address, std::uint16_t port)
    {
        CommConnectInfo server;
        server.SetRawText(CommConnectInfo::kName, 128, plat::toGbk(name));
        server.SetRawText(CommConnectInfo::kAddress, 128, address);
        server.SetU16(CommConnectInfo::kPort, port);
        ASSERT_TRUE(config.WriteServerInfo(name, server));
    }

    TempProgramDir dir;
    CKtConfigBase config;
    std::string ini;
};

TEST_F(KtConfigBaseTest, HexLetterWritersAndReaders)
{
    const std::uint8_t bytes[] = {0x00, 0x7F, 0xFF};
    EXPECT_EQ(ini, dir / "Setting/Communication.ini");
    ASSERT_TRUE(config.WriteBinary("s", "unsigned", bytes, 3));
    ASSERT_TRUE(IniWriteHexBlock("s", "signed", bytes, 3, ini));
    EXPECT_EQ(plat::profile::readString("s", "unsigned", "", ini), "AAPHPP");
    EXPECT_EQ(plat::profile::readString("s", "signed", "", ini), "AAPH@A");
    for (const char* key : {"unsigned", "signed"}) {
        std::vector<std::uint8_t> out;
        ASSERT_TRUE(config.GetBinary("s", key, out)) << key;
        EXPECT_EQ(out, (std::vector<std::uint8_t>{0x00, 0x7F, 0xFF})) << key;
        std::uint8_t block[3] = {1, 1, 1};
        EXPECT_EQ(IniReadHexBlock("s", key, block, 3, ini), 6);
        EXPECT_EQ(std::vector<std::uint8_t>(block, block + 3), out);
    }
    const std::uint8_t more[] = {0x80, 0xB5};
    EXPECT_EQ(EncodeBytesAsLetters(more, 2), "A96=");
    EXPECT_EQ(DecodeHexLetters("A96="), (std::vector<std::uint8_t>{0x80, 0xB5}));
    EXPECT_EQ(DecodeHexLetters("AAPHP"), (std::vector<std::uint8_t>{0x00, 0x7F})) << "an unpaired letter is dropped";
}

TEST(LetterPairs, BytesEncodeAsSignedPairsDecodeBackAndStopAtTheCapacity)
{
    const struct {
        std::vector<std::uint8_t> bytes;
        const char* letters;
    } cases[] = {
        {{'a', 'b', 'c'}, "BGCGDG"}, {{0xFE}, "?A"}, {{0x80}, "A9"}, {{0xFF}, "@A"}, {{0x00, 0x7F}, "AAPH"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeBytesAsLetters(c.bytes.data(), c.bytes.size()), c.letters);
        std::vector<std::uint8_t> out(c.bytes.size() + 1, 0x55);
        DecodeLettersToBytes(c.letters, std::strlen(c.letters), out.data(), int(c.bytes.size()));
        EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.end() - 1), c.bytes) << c.letters;
        EXPECT_EQ(out.back(), 0) << c.letters;
    }
    const std::uint8_t five[] = {1, 2, 3, 4, 5};
    const std::string text = EncodeBytesAsLetters(five, 5);
    std::uint8_t buffer[4] = {9, 9, 9, 9};
    DecodeLettersToBytes(text.c_str(), text.size(), buffer, 2);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[1], 2);
    EXPECT_EQ(buffer[2], 0);
    EXPECT_EQ(buffer[3], 9);
    DecodeLettersToBytes(nullptr, 4, buffer, 2);
    DecodeLettersToBytes(text.c_str(), text.size(), buffer, 0);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(EncodeTaggedBytes(five, 1), "?A?A?A?ABA");
}

TEST_F(KtConfigBaseTest, ReadHexBlockZeroesAndCuts)
{
    ASSERT_TRUE(config.WriteString("s", "k", "BACADAEAFA"));
    std::uint8_t block[16];
    std::memset(block, 0xEE, sizeof block);
    EXPECT_EQ(IniReadHexBlock("s", "k", block, sizeof block, ini), 10);
    EXPECT_EQ(std::vector<std::uint8_t>(block, block + 6), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 0}));
    for (int i = 5; i < 16; ++i)
        EXPECT_EQ(block[i], 0);
    std::uint8_t small[2];
    EXPECT_EQ(IniReadHexBlock("s", "k", small, 2, ini), 10);
    EXPECT_EQ(small[1], 2);
    std::memset(block, 0xEE, sizeof block);
    EXPECT_EQ(IniReadHexBlock("s", "missing", block, sizeof block, ini), 0);
    EXPECT_EQ(block[0], 0);
    std::vector<std::uint8_t> out{9};
    EXPECT_FALSE(config.GetBinary("s", "missing", out));
    EXPECT_TRUE(out.empty());
}

TEST_F(KtConfigBaseTest, OldSiteRecordMigratesItsProxySettings)
{
    CommSiteInfo site;
    EXPECT_EQ(config.ReadSiteInfo(site), 1) << "no file: the record stays as prepared";
    EXPECT_EQ(site.U32(CommSiteInfo::kMigrated), 1u);

    CommSiteInfo old;
    old.Zero();
    old.SetRawText(915, 64, "proxy.local");
    old.SetRawText(979, 64, "user");
    old.SetRawText(1043, 17, "10.0.0.1");
    old.SetU32(1060, 8080);
    old.SetU32(1064, 2);
    ASSERT_TRUE(IniWriteHexBlock(kCommSiteSection, kCommSiteSection, old.data(), old.size(), ini));
    EXPECT_EQ(plat::profile::readString(kCommSiteSection, kCommSiteSection, "", ini).size(), 3212u);

    CommSiteInfo read;
    EXPECT_EQ(config.ReadSiteInfo(read), 3212);
    EXPECT_EQ(read.U32(CommSiteInfo::kMigrated), 1u);
    EXPECT_EQ(read.RawText(1214, 64), "proxy.local");
    EXPECT_EQ(read.RawText(1278, 64), "user");
    EXPECT_EQ(read.RawText(1342, 128), "10.0.0.1");
    EXPECT_EQ(read.U32(1470), 8080u);
    EXPECT_EQ(read.U32(1474), 2u);
    EXPECT_EQ(read.U8(CommSiteInfo::kKindSwitches), 1) << "no market switched on: the first is";
    EXPECT_FALSE(config.IsDialupBound()) << "there is no dial-up library here";

    // Migrated in memory only; a record already migrated keeps its current proxy.
    read.SetRawText(1214, 64, "current");
    ASSERT_TRUE(config.WriteSiteInfo(read));
    CommSiteInfo again;
    config.ReadSiteInfo(again);
    EXPECT_EQ(again.RawText(1214, 64), "current");
}

// The start reads the site record from many places: a section unchanged since the last full
// read gives the record that read opened, and any change to the section opens it again.
TEST_F(KtConfigBaseTest, SiteRecordIsOpenedOncePerVersionOfItsSection)
{
    CommSiteInfo site;
    site.SetRawText(CommSiteInfo::kUser, 64, "first");
    site.SetRawText(CommSiteInfo::kPassword, CommSiteInfo::kPasswordWidth, "secret");
    ASSERT_TRUE(config.WriteSiteInfo(site));
    const std::string other = dir / "Setting/Other.ini";
    ASSERT_TRUE(plat::profile::writeString("x", "y", "1", other));
    ASSERT_TRUE(config.WriteSiteInfo(site, other));

    CommSiteInfo read;
    const std::size_t before = SiteRecordOpeningsForTests();
    ASSERT_EQ(CKtConfigBase().ReadSiteInfo(read), 3212);
    for (int reader = 0; reader < 3; ++reader) {
        CommSiteInfo again;
        EXPECT_EQ(CKtConfigBase().ReadSiteInfo(again), 3212);
        EXPECT_EQ(std::memcmp(again.data(), read.data(), read.size()), 0) << "reader " << reader;
    }
    EXPECT_EQ(read.RawText(CommSiteInfo::kPassword, CommSiteInfo::kPasswordWidth), "secret");
    EXPECT_EQ(SiteRecordOpeningsForTests() - before, 1u);

    struct Case {
        const char* what;
        std::function<void()> change;
        std::size_t openings;
        const char* user;
    };
    const auto rewriteUser = [&](const char* user) {
        CommSiteInfo changed = read;
        changed.SetRawText(CommSiteInfo::kUser, 64, user);
        ASSERT_TRUE(config.WriteSiteInfo(changed));
    };
    const Case cases[] = {
        {"another section changes", [&] { WriteServer("行情一", "127.0.0.1", 7001); }, 0, "first"},
        {"the record is saved", [&] { rewriteUser("second"); }, 1, "second"},
        {"a key beside the record", [&] {
             ASSERT_TRUE(plat::profile::writeString(kCommSiteSection, "note", "1", ini));
         }, 1, "second"},
        {"another program rewrites the file", [&] {
             std::string bytes;
             ASSERT_TRUE(plat::readFile(ini, bytes));
             const std::size_t at = bytes.find("note=1");
             ASSERT_NE(at, std::string::npos);
             bytes.replace(at, 6, "note=3");
             ASSERT_TRUE(plat::writeFileAtomic(ini, bytes));
         }, 1, "second"},
        {"nothing changes", [] {}, 0, "second"},
    };
    for (const Case& c : cases) {
        c.change();
        const std::size_t at = SiteRecordOpeningsForTests();
        CommSiteInfo now;
        EXPECT_EQ(CKtConfigBase().ReadSiteInfo(now), 3212) << c.what;
        EXPECT_EQ(SiteRecordOpeningsForTests() - at, c.openings) << c.what;
        EXPECT_EQ(now.RawText(CommSiteInfo::kUser, 64), c.user) << c.what;
        EXPECT_EQ(now.RawText(CommSiteInfo::kPassword, CommSiteInfo::kPasswordWidth), "secret") << c.what;
    }

    // Each file keeps its own record.
    CommSiteInfo fromOther;
    EXPECT_EQ(CKtConfigBase().ReadSiteInfo(fromOther, other), 3212);
    EXPECT_EQ(fromOther.RawText(CommSiteInfo::kUser, 64), "first");
}

TEST_F(KtConfigBaseTest, ServerRecordsByKind)
{
    WriteServer("行情主站A", "127.0.0.1", 7001);
    WriteServer("行情主站B", "", 7002); // no address: no server of any kind but 20
    WriteServer("期货一", "127.0.0.1", 7101);
    WriteServer("代理一", "127.0.0.1", 1080);
    CommSiteInfo site;
    ASSERT_TRUE(config.WriteSiteInfo(site));

    std::vector<std::string> names;
    EXPECT_EQ(config.ListSections(names, 1), 1);
    EXPECT_EQ(names, (std::vector<std::string>{"行情主站A"}));
    EXPECT_EQ(config.ListSections(names, 9), 1) << "unknown kinds are quotes";
    EXPECT_EQ(config.ListSections(names, 2), 1);
    EXPECT_EQ(config.ListSections(names, kServerKindAny), 3);
    EXPECT_EQ(names, (std::vector<std::string>{"行情主站A", "行情主站B", "期货一"}));
    CommConnectInfo record;
    EXPECT_FALSE(config.ReadServerInfo(kCommSiteSection, record, kServerKindAny));
    EXPECT_FALSE(config.ReadServerInfo("代理一", record, kServerKindAny));
    EXPECT_FALSE(config.ReadServerInfo("", record, kServerKindAny));
}

TEST_F(KtConfigBaseTest, NextAndRandomServer)
{
    for (const char* n : {"行情1", "行情2", "行情3"})
        WriteServer(n, "127.0.0.1", 7000);
    CommConnectInfo server;
    ASSERT_TRUE(config.PickNextServer("行情1", server, 1));
    EXPECT_EQ(server.Name(), "行情2");
    ASSERT_TRUE(config.PickNextServer("行情3", server, 1));
    EXPECT_EQ(server.Name(), "行情1");
    EXPECT_FALSE(config.PickNextServer("行情9", server, 1));
    ASSERT_TRUE(config.PickRandomServer(server, 1));
    EXPECT_EQ(server.Name().rfind("行情", 0), 0u);
    EXPECT_FALSE(config.PickRandomServer(server, 2));
}

TEST_F(KtConfigBaseTest, CurrentServerSlotsAndLoading)
{
    CommSiteInfo site;
    site.SetU8(CommSiteInfo::kUseSiteLogin, 1);
    site.SetRawText(CommSiteInfo::kUser, 64, "siteuser");
    ASSERT_TRUE(config.WriteSiteInfo(site));
    ASSERT_TRUE(config.SetCurrentServer("交易一", 7));
    ASSERT_TRUE(config.SetCurrentServer("行情一", 9));
    CommSiteInfo read;
    config.ReadSiteInfo(read);
    EXPECT_EQ(plat::fromGbk(read.RawText(1478, 128)), "交易一");
    EXPECT_EQ(plat::fromGbk(read.RawText(0, 128)), "行情一");
    EXPECT_EQ(CKtConfigBase::GetCurrentServerName(read, 7), "交易一");

    WriteServer("行情一", "127.0.0.1", 7001);
    CommConnectInfo block;
    ASSERT_TRUE(config.LoadCurrentServer(block, 1));
    EXPECT_EQ(block.Address(), "127.0.0.1");
    EXPECT_EQ(block.Port(), 7001);
    EXPECT_EQ(block.RawText(CommConnectInfo::kUser, 64), "siteuser");
    EXPECT_FALSE(config.LoadCurrentServer(block, 2));

    // Without the file the block must already hold a server.
    CKtConfigBase other;
    CommConnectInfo empty;
    EXPECT_FALSE(other.LoadCurrentServer(empty, 1, nullptr, dir / "Setting/none.ini"));
    EXPECT_TRUE(other.LoadCurrentServer(block, 1, nullptr, dir / "Setting/none.ini"));
}

TEST_F(KtConfigBaseTest, OldServerRecordMovesItsAddress)
{
    CommConnectInfo old;
    old.Zero();
    old.SetRawText(0, 128, plat::toGbk("行情旧"));
    old.SetRawText(CommConnectInfo::kOldAddress, 128, "192.0.2.1");
    ASSERT_TRUE(IniWriteHexBlock("行情旧", "行情旧", old.data(), old.size(), ini));
    CommConnectInfo read;
    ASSERT_TRUE(config.ReadServerInfo("行情旧", read, 1));
    EXPECT_EQ(read.Address(), "192.0.2.1");
    CommConnectInfo stored;
    ASSERT_GT(IniReadHexBlock("行情旧", "行情旧", stored.data(), stored.size(), ini), 0);
    EXPECT_EQ(stored.U32(CommConnectInfo::kMigrated), 1u) << "written back";
    EXPECT_EQ(stored.Address(), "192.0.2.1");
}

TEST_F(KtConfigBaseTest, StoredPasswordsAreProtected)
{
    CommConnectInfo server;
    server.SetRawText(0, 128, plat::toGbk("行情密"));
    server.SetRawText(CommConnectInfo::kAddress, 128, "127.0.0.1");
    server.SetRawText(CommConnectInfo::kPassword, 64, "secret");
    ASSERT_TRUE(config.WriteServerInfo("行情密", server));
    CommConnectInfo stored;
    IniReadHexBlock("行情密", "行情密", stored.data(), stored.size(), ini);
    EXPECT_NE(stored.RawText(CommConnectInfo::kPassword, 64), "secret");
    EXPECT_FALSE(stored.TextEmpty(CommConnectInfo::kPassword));
    CommConnectInfo read;
    ASSERT_TRUE(config.ReadServerInfo("行情密", read, 1));
    EXPECT_EQ(read.RawText(CommConnectInfo::kPassword, 64), "secret");

    // A clear password of an older file still reads.
    ASSERT_TRUE(IniWriteHexBlock("行情密", "行情密", server.data(), server.size(), ini));
    ASSERT_TRUE(config.ReadServerInfo("行情密", read, 1));
    EXPECT_EQ(read.RawText(CommConnectInfo::kPassword, 64), "secret");
}

TEST_F(KtConfigBaseTest, FileDigests)
{
    const std::string folder = dir / "Data/";
    WriteTestFile(folder + "a.dat", "x");
    const std::uint8_t digest[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0xFF};
    ASSERT_TRUE(WriteFileDigest(digest, folder, "a.dat", "index.cfg"));
    EXPECT_FALSE(WriteFileDigest(nullptr, folder, "a.dat", "index.cfg"));
    std::uint8_t read[16] = {};
    EXPECT_EQ(ReadFileDigest(read, folder, "a.dat", "index.cfg"), 32);
    EXPECT_EQ(std::memcmp(read, digest, 16), 0);
    std::filesystem::remove(folder + "a.dat");
    EXPECT_EQ(ReadFileDigest(read, folder, "a.dat", "index.cfg"), 0);
    EXPECT_FALSE(plat::profile::hasSection(folder + "a.dat", folder + "index.cfg"));
}

TEST_F(KtConfigBaseTest, EncodedPasswordsDecodeToTheText)
{
    const std::string once = EncodeLoginPasswordOnce("abc");
    EXPECT_EQ(once.size(), 8u);
    EXPECT_EQ(EncodeLoginPassword("abc").size(), 18u);
    const std::vector<std::uint8_t> raw = DecodeHexLetters(once);
    ASSERT_EQ(raw.size(), 4u);
    EXPECT_NE(raw[0], 0) << "the random byte is never zero";
    // raw[i] = b[i] ^ b[i-1] with b the original bytes: undo from the front.
    std::string text;
    std::uint8_t previous = raw[0];
    for (std::size_t i = 1; i < raw.size(); ++i) {
        previous = std::uint8_t(raw[i] ^ previous);
        text.push_back(char(previous));
    }
    EXPECT_EQ(text, "abc");
}

TEST(ConnectBlockCopyTest, LoginComesFromTheSiteOnlyWhenItsSwitchIsOn)
{
    CommConnectInfo source;
    source.SetRawText(CommConnectInfo::kName, 128, "srv");
    source.SetRawText(CommConnectInfo::kAddress, 128, "127.0.0.1");
    source.SetU16(CommConnectInfo::kPort, 9);
    source.SetRawText(CommConnectInfo::kUser, 64, "own");
    source.SetU8(CommConnectInfo::kLoginFlag, 1);
    CommSiteInfo site;
    site.SetRawText(CommSiteInfo::kUser, 64, "site");
    CommConnectInfo target;
    EXPECT_EQ(CopySiteToConnectBlock(&target, &source, &site), 1);
    EXPECT_EQ(target.RawText(CommConnectInfo::kUser, 64), "own");
    EXPECT_EQ(target.U8(CommConnectInfo::kLoginFlag), 1);
    EXPECT_EQ(target.Port(), 9);
    site.SetU8(CommSiteInfo::kUseSiteLogin, 1);
    CopySiteToConnectBlock(&target, &source, &site);
    EXPECT_EQ(target.RawText(CommConnectInfo::kUser, 64), "site");
    EXPECT_EQ(target.U8(CommConnectInfo::kLoginFlag), 0);
    CommConnectInfo untouched;
    EXPECT_EQ(CopySiteToConnectBlock(&untouched, nullptr, &site), 0);
    EXPECT_TRUE(untouched.TextEmpty(CommConnectInfo::kName));
}

} // namespace
