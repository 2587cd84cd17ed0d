#include "platform/system/Library.h"

#include "platform/system/TempDir.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

const std::string kFixture = ORVEX_TEST_FIXTURE_LIB;

}  // namespace

TEST(Library, LoadsByPathAndCallsAnExport)
{
    Library lib;
    ASSERT_TRUE(lib.load(kFixture)) << lib.error();
    EXPECT_TRUE(lib.isLoaded());
    EXPECT_EQ(lib.path(), kFixture);
    auto add = lib.resolveFunction<int(int, int)>("orvexFixtureAdd");
    ASSERT_NE(add, nullptr) << lib.error();
    EXPECT_EQ(add(2, 40), 42);

    // Ownership moves with the object; the moved-from one holds nothing.
    Library moved = std::move(lib);
    EXPECT_FALSE(lib.isLoaded());
    auto name = moved.resolveFunction<const char*()>("orvexFixtureName");
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name(), "fixture");
    moved.unload();
    EXPECT_FALSE(moved.isLoaded());
    EXPECT_EQ(moved.resolve("orvexFixtureAdd"), nullptr);
}

TEST(Library, MissingSymbolIsAClearFailure)
{
    Library lib;
    ASSERT_TRUE(lib.load(kFixture));
    EXPECT_EQ(lib.resolve("orvexNoSuchExport"), nullptr);
    EXPECT_NE(lib.error().find("orvexNoSuchExport"), std::string::npos) << lib.error();
    EXPECT_NE(lib.error().find("undefined symbol"), std::string::npos) << lib.error();
    // The library stays usable after a failed look-up.
    EXPECT_NE(lib.resolve("orvexFixtureAdd"), nullptr);
}

TEST(Library, MissingOrRelativeLibraryIsRefused)
{
    plat_test::TempDir tmp;
    plat_test::writeFileText(tmp / "libText.so", "no library at all");
    struct Case {
        std::string path;
        const char* expectInError;
    };
    const Case cases[] = {
        {"/no/such/libMissing.so", "No such file"},
        {"libc.so.6", "not absolute"},
        {"./libTessel.so", "not absolute"},
        {"", "not absolute"},
        {tmp / "libText.so", "libText.so"},
    };
    for (const Case& c : cases) {
        Library lib;
        EXPECT_FALSE(lib.load(c.path)) << c.path;
        EXPECT_FALSE(lib.isLoaded());
        EXPECT_NE(lib.error().find(c.expectInError), std::string::npos) << c.path << ": " << lib.error();
    }
}

TEST(Library, FolderOfTheFileHoldingAnAddress)
{
    Library lib;
    ASSERT_TRUE(lib.load(kFixture)) << lib.error();
    const std::string folder = kFixture.substr(0, kFixture.rfind('/') + 1);
    // Code of a library opened by path, and of the test program itself.
    EXPECT_EQ(loadedFileFolder(lib.resolve("orvexFixtureAdd")), folder);
    const std::string self = loadedFileFolder(reinterpret_cast<const void*>(&loadedFileFolder));
    ASSERT_FALSE(self.empty());
    EXPECT_EQ(self.back(), '/');
    // An address on the stack or none at all belongs to no file.
    int onStack = 0;
    EXPECT_EQ(loadedFileFolder(&onStack), "");
    EXPECT_EQ(loadedFileFolder(nullptr), "");
}

TEST(Library, AnExportOfTheLibraryBesideAFileHoldingAnAddress)
{
    Library anchorLib;
    ASSERT_TRUE(anchorLib.load(kFixture)) << anchorLib.error();
    const void* anchor = anchorLib.resolve("orvexFixtureAdd");
    const std::string file = kFixture.substr(kFixture.rfind('/') + 1);
    std::string why;
    auto* add = loadFunctionBeside<int(int, int)>(anchor, file, "orvexFixtureAdd", &why);
    ASSERT_NE(add, nullptr) << why;
    EXPECT_EQ(add(40, 2), 42);
    // Each failure says why: no such file beside the anchor, no such export, no file holding the anchor.
    int onStack = 0;
    struct Case {
        const void* anchor;
        std::string file;
        const char* symbol;
        const char* reason;
    };
    for (const Case& c : {Case{anchor, "libno_such_library.so", "orvexFixtureAdd", "libno_such_library.so"},
                          Case{anchor, file, "orvexNoSuchExport", "orvexNoSuchExport"},
                          Case{&onStack, file, "orvexFixtureAdd", "unknown"}}) {
        why.clear();
        EXPECT_EQ(loadExportBeside(c.anchor, c.file, c.symbol, &why), nullptr) << c.file << " " << c.symbol;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}
