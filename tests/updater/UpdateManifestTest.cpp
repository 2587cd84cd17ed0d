#include "updater/UpdateManifest.h"

#include "platform/system/Signature.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kShaA(64, 'a');
const std::string kShaB(64, 'b');

}  // namespace

TEST(UpdateManifestTest, OnlyAWellFormedTextSignedWithTheKeyReads)
{
    const plat::SigningKeyPair keys = plat::makeSigningKeyPair();
    const plat::SigningKeyPair other = plat::makeSigningKeyPair();
    const std::string good = ManifestText({{"Setting/a b.ini", kShaA}, {"lib.so", kShaB}});
    ASSERT_EQ(good, kShaA + " Setting\\a b.ini\n" + kShaB + " lib.so\n");
    struct Case {
        const char* name;
        std::string text;
        std::string signer;  // private key; empty: no signature
        std::string key;     // key in force
        ManifestResult result;
    };
    const Case cases[] = {
        {"signed", good, keys.privateKeyBase64, keys.publicKeyBase64, ManifestResult::ok},
        {"line ends of another system", kShaA + " x\r\n\r\n", keys.privateKeyBase64,
         keys.publicKeyBase64, ManifestResult::ok},
        {"another signer", good, other.privateKeyBase64, keys.publicKeyBase64,
         ManifestResult::unsigned_},
        {"no signature", good, "", keys.publicKeyBase64, ManifestResult::unsigned_},
        {"no key in force", good, keys.privateKeyBase64, "", ManifestResult::noKey},
        {"a malformed key in force", good, keys.privateKeyBase64, "AAAA", ManifestResult::noKey},
        {"a short digest", kShaA.substr(1) + " x\n", keys.privateKeyBase64,
         keys.publicKeyBase64, ManifestResult::malformed},
        {"an upper-case digest", std::string(64, 'A') + " x\n", keys.privateKeyBase64,
         keys.publicKeyBase64, ManifestResult::malformed},
        {"no name", kShaA + " \n", keys.privateKeyBase64, keys.publicKeyBase64,
         ManifestResult::malformed},
        {"a name twice", kShaA + " x\n" + kShaB + " x\n", keys.privateKeyBase64,
         keys.publicKeyBase64, ManifestResult::malformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string sig = c.signer.empty() ? "" : plat::signData(c.text, c.signer);
        ManifestEntries entries{{"stale", kShaA}};
        EXPECT_EQ(ReadSignedManifest(c.text, sig, c.key, &entries), c.result);
        if (c.result != ManifestResult::ok) {
            EXPECT_TRUE(entries.empty());
        }
    }
    ManifestEntries entries;
    ASSERT_EQ(ReadSignedManifest(good, plat::signData(good, keys.privateKeyBase64),
                                 keys.publicKeyBase64, &entries),
              ManifestResult::ok);
    EXPECT_EQ(entries, (ManifestEntries{{"Setting/a b.ini", kShaA}, {"lib.so", kShaB}}));
}

TEST(UpdateManifestTest, TheManifestIsPublishedBesideTheList)
{
    EXPECT_EQ(ManifestUrlBeside("http://h:1/u/UpdateConfig.ini"),
              "http://h:1/u/UpdateManifest.txt");
    EXPECT_EQ(ManifestUrlBeside("http://h/u/list.ini?v=1/2"), "http://h/u/UpdateManifest.txt");
    EXPECT_EQ(ManifestUrlBeside("list.ini"), "UpdateManifest.txt");
}
