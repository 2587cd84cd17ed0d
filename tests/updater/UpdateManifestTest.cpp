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
    const std::string good =
        ManifestText({12, "2027-01-01"}, {{"Setting/a b.ini", kShaA, 3}, {"lib.so", kShaB, 0}});
    ASSERT_EQ(good, "release 12\ndate 2027-01-01\n" + kShaA + " 3 Setting\\a b.ini\n" + kShaB +
                        " 0 lib.so\n");
    struct Case {
        const char* name;
        std::string text;
        std::string signer;  // private key; empty: no signature
        std::string key;     // key in force
        ManifestResult result;
    };
    const Case cases[] = {
        {"signed", good, keys.privateKeyBase64, keys.publicKeyBase64, ManifestResult::ok},
        {"line ends of another system", "release 1\r\n" + kShaA + " 1 x\r\n\r\n",
         keys.privateKeyBase64, keys.publicKeyBase64, ManifestResult::ok},
        // Written before releases counted: it reads, and says no release.
        {"no release", kShaA + " x\n", keys.privateKeyBase64, keys.publicKeyBase64,
         ManifestResult::ok},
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
        {"release 0", "release 0\n" + kShaA + " 1 x\n", keys.privateKeyBase64,
         keys.publicKeyBase64, ManifestResult::malformed},
        {"a release that is no number", "release 1x\n" + kShaA + " 1 x\n",
         keys.privateKeyBase64, keys.publicKeyBase64, ManifestResult::malformed},
        {"a release after the files", kShaA + " x\nrelease 3\n", keys.privateKeyBase64,
         keys.publicKeyBase64, ManifestResult::malformed},
        {"a date that is no date", "release 2\ndate 1.1.2027\n" + kShaA + " 1 x\n",
         keys.privateKeyBase64, keys.publicKeyBase64, ManifestResult::malformed},
        {"a release without sizes", "release 2\n" + kShaA + " x\n", keys.privateKeyBase64,
         keys.publicKeyBase64, ManifestResult::malformed},
        {"a negative size", "release 2\n" + kShaA + " -1 x\n", keys.privateKeyBase64,
         keys.publicKeyBase64, ManifestResult::malformed},
        {"a size past 64 bits", "release 2\n" + kShaA + " 99999999999999999999 x\n",
         keys.privateKeyBase64, keys.publicKeyBase64, ManifestResult::malformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string sig = c.signer.empty() ? "" : plat::signData(c.text, c.signer);
        SignedManifest manifest;
        manifest.files = {{"stale", {kShaA, 1}}};
        manifest.release.number = 9;
        EXPECT_EQ(ReadSignedManifest(c.text, sig, c.key, &manifest), c.result);
        if (c.result != ManifestResult::ok) {
            EXPECT_TRUE(manifest.files.empty());
            EXPECT_EQ(manifest.release.number, 0);
        }
    }
    SignedManifest manifest;
    ASSERT_EQ(ReadSignedManifest(good, plat::signData(good, keys.privateKeyBase64),
                                 keys.publicKeyBase64, &manifest),
              ManifestResult::ok);
    EXPECT_EQ(manifest.release.number, 12);
    EXPECT_EQ(manifest.release.date, "2027-01-01");
    ASSERT_EQ(manifest.files.size(), 2u);
    EXPECT_EQ(manifest.files.at("Setting/a b.ini").sha256, kShaA);
    EXPECT_EQ(manifest.files.at("Setting/a b.ini").size, 3);
    EXPECT_EQ(manifest.files.at("lib.so").size, 0);

    // A manifest of the old form: its names with blanks read whole, no size, no release.
    const std::string old = kShaA + " 12 a.ini\n";
    ASSERT_EQ(ReadSignedManifest(old, plat::signData(old, keys.privateKeyBase64),
                                 keys.publicKeyBase64, &manifest),
              ManifestResult::ok);
    EXPECT_EQ(manifest.release.number, 0);
    ASSERT_EQ(manifest.files.count("12 a.ini"), 1u);
    EXPECT_EQ(manifest.files.at("12 a.ini").size, -1);
}

TEST(UpdateManifestTest, TheManifestIsPublishedBesideTheList)
{
    EXPECT_EQ(ManifestUrlBeside("http://h:1/u/UpdateConfig.ini"),
              "http://h:1/u/UpdateManifest.txt");
    EXPECT_EQ(ManifestUrlBeside("http://h/u/list.ini?v=1/2"), "http://h/u/UpdateManifest.txt");
    EXPECT_EQ(ManifestUrlBeside("list.ini"), "UpdateManifest.txt");
}
