// Passwords of Communication.ini: never stored readable; protected in the field when the
// protected text fits it, else beside the record with the field zero; older plain files read.
#include "comm/CommLibraryTestSupport.h"
#include "common/settings/KtConfigBase.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"

#include <gtest/gtest.h>

namespace {

using namespace tesseltest;

constexpr const char* kShort = "abcdefgh1234";                      // 12 bytes: fits when protected
constexpr const char* kLong = "a-thirty-byte-password-000000X";     // 30 bytes: does not
constexpr const char* kProxyName = "代理1-office";

// The record's bytes as the file holds them.
template <std::size_t N>
CommRecordBytes<N> StoredBytes(const std::string& section, const std::string& ini)
{
    CommRecordBytes<N> raw;
    IniReadHexBlock(section, section, raw.data(), raw.size(), ini);
    return raw;
}

bool FileContains(const std::string& path, const std::string& text)
{
    std::string bytes;
    plat::readFile(path, bytes);
    return bytes.find(text) != std::string::npos;
}

TEST(PasswordStorageTest, SiteAndProxyPasswordsAreProtected)
{
    ProgramFolder folder("pw");
    const std::string ini = folder.Setting() + "Communication.ini";
    ASSERT_EQ(std::string(kLong).size(), 30u);
    CommSiteInfo site;
    site.SetRawText(CommSiteInfo::kPassword, 64, kShort);
    site.SetRawText(CommSiteInfo::kProxy + ProxyInfo::kPassword, 64, kShort);
    site.SetRawText(CommSiteInfo::kOldProxyPassword, 64, kLong);
    site.SetRawText(CommSiteInfo::kVerifyPassword, 32, "pin");
    site.SetRawText(CommSiteInfo::kUser, 64, "someone");
    CKtConfigBase config;
    ASSERT_TRUE(config.WriteSiteInfo(site, ini));

    const auto raw = StoredBytes<kCommSiteInfoSize>(kCommSiteSection, ini);
    for (std::size_t off : {CommSiteInfo::kPassword, CommSiteInfo::kProxy + ProxyInfo::kPassword}) {
        SCOPED_TRACE(off);
        const std::string stored = raw.RawText(off, 64);
        EXPECT_FALSE(stored.empty());
        EXPECT_NE(stored, kShort);
        EXPECT_EQ(stored.find(kShort), std::string::npos);
    }
    // Too long to fit: the field is zero and the protected text lies beside the record.
    for (std::size_t i = 0; i < 64; ++i)
        ASSERT_EQ(raw.U8(CommSiteInfo::kOldProxyPassword + i), 0) << i;
    for (std::size_t i = 0; i < 32; ++i)
        ASSERT_EQ(raw.U8(CommSiteInfo::kVerifyPassword + i), 0) << i;
    EXPECT_EQ(raw.RawText(CommSiteInfo::kUser, 64), "someone");
    EXPECT_FALSE(FileContains(ini, kLong));
    EXPECT_FALSE(FileContains(ini, kShort));

    CommSiteInfo back;
    ASSERT_NE(config.ReadSiteInfo(back, ini), 0);
    EXPECT_EQ(back.RawText(CommSiteInfo::kPassword, 64), kShort);
    EXPECT_EQ(back.RawText(CommSiteInfo::kProxy + ProxyInfo::kPassword, 64), kShort);
    EXPECT_EQ(back.RawText(CommSiteInfo::kOldProxyPassword, 64), kLong);
    EXPECT_EQ(back.RawText(CommSiteInfo::kVerifyPassword, 32), "pin");

    // A shorter password later takes the field again and the copy beside goes.
    back.SetRawText(CommSiteInfo::kOldProxyPassword, 64, "short");
    back.SetRawText(CommSiteInfo::kVerifyPassword, 32, "");
    ASSERT_TRUE(config.WriteSiteInfo(back, ini));
    EXPECT_EQ(plat::profile::keyNames(kCommSiteSection, ini).size(), 1u);
    CommSiteInfo again;
    config.ReadSiteInfo(again, ini);
    EXPECT_EQ(again.RawText(CommSiteInfo::kOldProxyPassword, 64), "short");
    EXPECT_EQ(again.RawText(CommSiteInfo::kVerifyPassword, 32), "");
}

TEST(PasswordStorageTest, ProxyEntriesRoundTrip)
{
    ProgramFolder folder("proxy");
    const std::string ini = folder.Setting() + "Communication.ini";
    ProxyInfo proxy;
    proxy.SetRawText(ProxyInfo::kUser, 64, "puser");
    proxy.SetRawText(ProxyInfo::kPassword, 64, kShort);
    proxy.SetRawText(ProxyInfo::kAddress, 128, "proxy.lan");
    proxy.SetI32(ProxyInfo::kPort, 3128);
    proxy.SetI32(ProxyInfo::kType, 1);
    CKtConfigBase config;
    ASSERT_TRUE(config.WriteProxyInfo(kProxyName, proxy, ini));
    const auto raw = StoredBytes<kCommProxyEntrySize>(kProxyName, ini);
    EXPECT_NE(raw.RawText(ProxyInfo::kPassword, 64), kShort);
    EXPECT_FALSE(FileContains(ini, kShort));

    ProxyInfo back;
    ASSERT_TRUE(config.ReadProxyInfo(kProxyName, back, ini));
    EXPECT_EQ(back.bytes, proxy.bytes);

    // Proxy sections are never servers, and server sections never proxies.
    CommConnectInfo server;
    EXPECT_FALSE(config.ReadServerInfo(kProxyName, server, kServerKindAny, ini));
    ASSERT_TRUE(config.WriteServerInfo("行情-主站", MakeBlock(), ini));
    EXPECT_FALSE(config.ReadProxyInfo("行情-主站", back, ini));
    EXPECT_FALSE(config.ReadProxyInfo("", back, ini));
    EXPECT_FALSE(config.ReadProxyInfo("代理-missing", back, ini));
    std::vector<std::string> servers;
    EXPECT_EQ(config.ListSections(servers, kServerKindAny, ini), 1);
    EXPECT_EQ(servers, std::vector<std::string>{"行情-主站"});
}

TEST(PasswordStorageTest, ServerPasswordTooLongIsKeptBeside)
{
    ProgramFolder folder("server");
    const std::string ini = folder.Setting() + "Communication.ini";
    CommConnectInfo server = MakeBlock();
    server.SetRawText(CommConnectInfo::kName, 128, plat::toGbk("行情-主站"));
    server.SetRawText(CommConnectInfo::kPassword, 64, kLong);
    CKtConfigBase config;
    ASSERT_TRUE(config.WriteServerInfo("行情-主站", server, ini));
    const auto raw = StoredBytes<kCommConnectInfoSize>("行情-主站", ini);
    EXPECT_TRUE(raw.TextEmpty(CommConnectInfo::kPassword));
    EXPECT_FALSE(FileContains(ini, kLong));
    CommConnectInfo back;
    ASSERT_TRUE(config.ReadServerInfo("行情-主站", back, 1, ini));
    EXPECT_EQ(back.bytes, server.bytes);
}

TEST(PasswordStorageTest, OldPlainFileStillReads)
{
    ProgramFolder folder("plain");
    const std::string ini = folder.Setting() + "Communication.ini";
    CommSiteInfo site;
    site.SetRawText(CommSiteInfo::kPassword, 64, kShort);
    site.SetRawText(CommSiteInfo::kProxy + ProxyInfo::kPassword, 64, "plainproxy");
    ASSERT_TRUE(IniWriteHexBlock(kCommSiteSection, kCommSiteSection, site.data(), site.size(), ini));
    ProxyInfo proxy;
    proxy.SetRawText(ProxyInfo::kPassword, 64, "old");
    ASSERT_TRUE(IniWriteHexBlock(kProxyName, kProxyName, proxy.data(), proxy.size(), ini));

    CKtConfigBase config;
    CommSiteInfo back;
    ASSERT_NE(config.ReadSiteInfo(back, ini), 0);
    EXPECT_EQ(back.RawText(CommSiteInfo::kPassword, 64), kShort);
    EXPECT_EQ(back.RawText(CommSiteInfo::kProxy + ProxyInfo::kPassword, 64), "plainproxy");
    ProxyInfo proxyBack;
    ASSERT_TRUE(config.ReadProxyInfo(kProxyName, proxyBack, ini));
    EXPECT_EQ(proxyBack.RawText(ProxyInfo::kPassword, 64), "old");

    // The next write takes the protected form.
    ASSERT_TRUE(config.WriteSiteInfo(back, ini));
    EXPECT_FALSE(FileContains(ini, EncodeBytesAsLetters(reinterpret_cast<const std::uint8_t*>(kShort), 12)));
}

}  // namespace
