#include "platform/system/Signature.h"

#include <gtest/gtest.h>

#include <string>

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
