#include "platform/system/Signature.h"

#include "platform/base/Path.h"

#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

namespace {

struct SignatureCase {
    const char* name;
    std::string data;
    std::string signature;
    std::string key;
    bool valid;
};

}  // namespace

TEST(SignatureTest, OnlyTheSignatureOfTheSameBytesUnderTheSameKeyVerifies)
{
    const plat::SigningKeyPair pair = plat::makeSigningKeyPair();
    const plat::SigningKeyPair other = plat::makeSigningKeyPair();
    ASSERT_FALSE(pair.privateKeyBase64.empty());
    ASSERT_EQ(plat::publicKeyOf(pair.privateKeyBase64), pair.publicKeyBase64);
    const std::string data = std::string("\x7F"
                                         "ELF\0\1\2",
                                         7) +
                             "payload";
    const std::string sig = plat::signData(data, pair.privateKeyBase64);
    ASSERT_EQ(sig.size(), plat::kSignatureBytes);
    std::string flipped = sig;
    flipped[10] = char(flipped[10] ^ 1);

    const SignatureCase cases[] = {
        {"valid", data, sig, pair.publicKeyBase64, true},
        {"key with a line end", data, sig, pair.publicKeyBase64 + "\n", true},
        {"one byte more", data + "x", sig, pair.publicKeyBase64, false},
        {"flipped signature bit", data, flipped, pair.publicKeyBase64, false},
        {"another key", data, sig, other.publicKeyBase64, false},
        {"truncated signature", data, sig.substr(0, 63), pair.publicKeyBase64, false},
        {"empty signature", data, "", pair.publicKeyBase64, false},
        {"empty key", data, sig, "", false},
        {"key not base64", data, sig, "!!!!", false},
        {"short key", data, sig, pair.publicKeyBase64.substr(0, 40), false},
    };
    for (const SignatureCase& c : cases)
        EXPECT_EQ(plat::verifySignature(c.data, c.signature, c.key), c.valid) << c.name;
}

TEST(SignatureTest, MalformedPrivateKeysSignNothing)
{
    EXPECT_TRUE(plat::signData("x", "").empty());
    EXPECT_TRUE(plat::signData("x", "AAAA").empty());
    EXPECT_TRUE(plat::publicKeyOf("not a key").empty());
}

TEST(SignatureTest, Sha256OfBytesAndOfAFileReadInPieces)
{
    EXPECT_EQ(plat::sha256Hex(""),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(plat::sha256Hex("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Longer than one piece of the file reader, with bytes of every value.
    std::string data;
    for (int i = 0; i < 200000; ++i) data += char(i * 7 % 256);
    const std::string path = ::testing::TempDir() + "sha256-" + std::to_string(::getpid());
    ASSERT_TRUE(plat::writeFileAtomic(path, data));
    EXPECT_EQ(plat::sha256OfFile(path), plat::sha256Hex(data));
    plat::removeFile(path);
    EXPECT_EQ(plat::sha256OfFile(path), "");
}

TEST(SignatureTest, OnlyA32ByteKeyIsAPublicKey)
{
    const plat::SigningKeyPair pair = plat::makeSigningKeyPair();
    EXPECT_TRUE(plat::isPublicKey(pair.publicKeyBase64));
    EXPECT_TRUE(plat::isPublicKey(pair.publicKeyBase64 + "\r\n"));
    for (const std::string& bad :
         {std::string(), std::string("AAAA"), pair.publicKeyBase64.substr(0, 40),
          pair.publicKeyBase64 + "AAAA", std::string(44, '!')})
        EXPECT_FALSE(plat::isPublicKey(bad)) << bad;
}
