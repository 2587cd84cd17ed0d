#include "platform/system/Protect.h"

#include "platform/system/TempDir.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace plat;
using plat_test::ScopedEnv;
using plat_test::TempDir;
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& s)
{
    return {s.begin(), s.end()};
}

unsigned modeOf(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0xFFFF;
}

// Each test gets its own key folder, and never the user's real one.
class Protect : public ::testing::Test {
protected:
    void SetUp() override { setProtectKeyDir(keyDir()); }
    void TearDown() override { setProtectKeyDir(m_tmp / "unused"); }
    std::string keyDir() const { return m_tmp / "config/orvex"; }
    std::string keyFile() const { return keyDir() + "/protect.key"; }
    TempDir m_tmp;
};

}  // namespace

TEST_F(Protect, RoundTripAndKeyFileOnFirstUse)
{
    EXPECT_FALSE(fs::exists(keyFile()));
    // Reading creates no key: without one nothing of ours exists.
    EXPECT_FALSE(unprotectData(bytesOf("anything at all, long enough to pass the size check")));
    EXPECT_FALSE(fs::exists(keyFile()));

    std::string binary("pass\0word\xff\x01", 11);
    for (const std::string& plain : {std::string(), std::string("secret"), binary, std::string(100000, 'z')}) {
        auto sealed = protectData(bytesOf(plain));
        ASSERT_FALSE(sealed.empty());
        EXPECT_GT(sealed.size(), plain.size());
        if (plain.size() >= 6) {
            EXPECT_EQ(std::search(sealed.begin(), sealed.end(), plain.begin(), plain.begin() + 6), sealed.end());
        }
        auto back = unprotectData(sealed);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, bytesOf(plain));
    }
    ASSERT_TRUE(fs::exists(keyFile()));
    EXPECT_EQ(fs::file_size(keyFile()), 32u);
    EXPECT_EQ(modeOf(keyFile()), 0600u);
    EXPECT_EQ(modeOf(keyDir()), 0700u);
    EXPECT_EQ(modeOf(m_tmp / "config"), 0700u);

    // A fresh nonce each time: equal secrets don't look equal.
    EXPECT_NE(protectData(bytesOf("same")), protectData(bytesOf("same")));
}

TEST_F(Protect, TamperedOrTruncatedDataIsRefused)
{
    const auto sealed = protectData(bytesOf("trade password 123456"));
    ASSERT_FALSE(sealed.empty());
    for (size_t i = 0; i < sealed.size(); ++i) {
        for (std::uint8_t flip : {0x01, 0x80}) {
            auto bad = sealed;
            bad[i] ^= flip;
            EXPECT_FALSE(unprotectData(bad)) << "byte " << i;
        }
    }
    for (size_t n = 0; n < sealed.size(); ++n)
        EXPECT_FALSE(unprotectData({sealed.data(), n})) << "length " << n;
    auto longer = sealed;
    longer.push_back(0);
    EXPECT_FALSE(unprotectData(longer));
    EXPECT_TRUE(unprotectData(sealed));
}

TEST_F(Protect, ForeignKeyIsRefusedAndTheKeyPersists)
{
    const auto sealed = protectData(bytesOf("mine"));
    ASSERT_FALSE(sealed.empty());

    setProtectKeyDir(m_tmp / "other-user");
    EXPECT_FALSE(protectData(bytesOf("theirs")).empty());
    EXPECT_FALSE(unprotectData(sealed));

    // Back to the first folder: the key is read from its file again.
    setProtectKeyDir(keyDir());
    auto back = unprotectData(sealed);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, bytesOf("mine"));

    // A damaged key file is not used, and not replaced.
    plat_test::writeFileText(keyFile(), "short");
    setProtectKeyDir(m_tmp / "elsewhere");
    setProtectKeyDir(keyDir());
    EXPECT_FALSE(unprotectData(sealed));
    EXPECT_TRUE(protectData(bytesOf("x")).empty());
    EXPECT_EQ(plat_test::readFileText(keyFile()), "short");
}

TEST_F(Protect, AKeyFileOthersCouldReadIsReplacedAndItsValuesReadAsAbsent)
{
    for (unsigned loose : {0640u, 0604u, 0644u}) {
        const auto sealed = protectData(bytesOf("trade password"));
        ASSERT_FALSE(sealed.empty());
        const std::string oldKey = plat_test::readFileText(keyFile());
        ASSERT_EQ(::chmod(keyFile().c_str(), loose), 0);
        setProtectKeyDir(m_tmp / "elsewhere");
        setProtectKeyDir(keyDir());

        EXPECT_FALSE(unprotectData(sealed)) << std::oct << loose;
        const auto fresh = protectData(bytesOf("entered again"));
        ASSERT_FALSE(fresh.empty());
        EXPECT_NE(plat_test::readFileText(keyFile()), oldKey);
        EXPECT_EQ(modeOf(keyFile()), 0600u);
        EXPECT_EQ(fs::file_size(keyFile()), 32u);
        // Nothing of the old key stays behind in the folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(keyDir()), fs::directory_iterator()), 1);

        setProtectKeyDir(m_tmp / "elsewhere");
        setProtectKeyDir(keyDir());
        auto back = unprotectData(fresh);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, bytesOf("entered again"));
    }
}

TEST_F(Protect, TextFormForSettings)
{
    const std::string plain = "密码 pass=;[x]";
    const std::string text = protectText(plain);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(unprotectText(text), plain);
    EXPECT_EQ(unprotectText(text + "\r\n"), plain);  // as read back from a line of a file
    EXPECT_EQ(unprotectText(protectText("")), "");

    std::string tampered = text;
    tampered[10] = tampered[10] == 'A' ? 'B' : 'A';
    for (const std::string& bad : {tampered, text.substr(0, text.size() - 4), std::string("plain old password"),
                                   std::string(""), std::string("****"), text + "AAAA", "=" + text.substr(1)})
        EXPECT_FALSE(unprotectText(bad)) << bad;
}

TEST(ProtectKeyDir, FollowsXdgConfigHome)
{
    TempDir tmp;
    ScopedEnv env("XDG_CONFIG_HOME", tmp.path().c_str());
    setProtectKeyDir("");
    EXPECT_EQ(protectKeyDir(), tmp / "orvex");
    EXPECT_FALSE(protectText("x").empty());
    EXPECT_TRUE(fs::exists(tmp / "orvex/protect.key"));

    ScopedEnv relative("XDG_CONFIG_HOME", "relative");
    ScopedEnv home("HOME", tmp.path().c_str());
    EXPECT_EQ(protectKeyDir(), tmp / ".config/orvex");
    setProtectKeyDir(tmp / "unused");
}
