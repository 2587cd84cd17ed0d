#include "data/store/ImportSources.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>

#include "../StoreTestSupport.h"
#include "../files/DayFileFixtures.h"
#include "common/FolderBuilder.h"
#include "data/files/DornFile.h"
#include "data/files/VqrFile.h"

namespace {

// A zip archive of stored (uncompressed) entries.
std::vector<uint8_t> storedZip(const std::vector<std::pair<std::string, std::string>>& entries)
{
    plat::RecordWriter w;
    plat::RecordWriter central;
    for (const auto& [name, data] : entries) {
        const uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size()));
        const uint32_t offset = uint32_t(w.size());
        w.u32(0x04034B50);
        w.u16(20), w.u16(0), w.u16(0), w.u16(0), w.u16(0x21);
        w.u32(crc), w.u32(uint32_t(data.size())), w.u32(uint32_t(data.size()));
        w.u16(uint16_t(name.size())), w.u16(0);
        w.bytes(name.data(), name.size());
        w.bytes(data.data(), data.size());
        central.u32(0x02014B50);
        central.u16(20), central.u16(20), central.u16(0), central.u16(0), central.u16(0), central.u16(0x21);
        central.u32(crc), central.u32(uint32_t(data.size())), central.u32(uint32_t(data.size()));
        central.u16(uint16_t(name.size())), central.u16(0), central.u16(0), central.u16(0), central.u16(0);
        central.u32(0), central.u32(offset);
        central.bytes(name.data(), name.size());
    }
    const uint32_t at = uint32_t(w.size());
    w.bytes(central.data());
    w.u32(0x06054B50);
    w.u16(0), w.u16(0), w.u16(uint16_t(entries.size())), w.u16(uint16_t(entries.size()));
    w.u32(uint32_t(central.size())), w.u32(at), w.u16(0);
    return w.take();
}

class ImportSourcesTest : public ::testing::Test {
protected:
    storetest::StoreSandbox sandbox;
};

TEST_F(ImportSourcesTest, ExtensionsAndAmounts)
{
    EXPECT_TRUE(HasExtension("a/b.DAD ", "dad"));
    EXPECT_FALSE(HasExtension("a/b.dad.bak", "dad"));
    EXPECT_FALSE(HasExtension("dad", "dad"));
    StockDay bars[2];
    bars[0].amount = 123456;
    bars[1].amount = -1999;
    ScaleBarAmounts(bars, 2, 1000.0);
    EXPECT_EQ(bars[0].amount, 123);
    EXPECT_EQ(bars[1].amount, -1);
}

TEST_F(ImportSourcesTest, SourceKinds)
{
    uint16_t flags = 0;
    std::vector<std::string> files;
    const std::string data = sandbox.dir() + "old/Data";
    std::filesystem::create_directories(data);
    EXPECT_EQ(OpenImportSource(data, flags, &files), nullptr);
    EXPECT_EQ(files, (std::vector<std::string>{data + "/shase/DAY/", data + "/sznse/DAY/"}));
    EXPECT_EQ(flags, kImportDayRequest);
    EXPECT_EQ(OpenImportSource(data + "/shase/DAY/", flags, nullptr), nullptr);
    EXPECT_EQ(flags, kImportDayRequest | kImportFolderSource);

    files.clear();
    const std::string other = sandbox.dir() + "copy";
    std::filesystem::create_directories(other);
    OpenImportSource(other, flags, &files);
    EXPECT_EQ(files, std::vector<std::string>{other + "/"});

    EXPECT_NE(dynamic_cast<CVqrFile*>(OpenImportSource("x/a.VQR", flags, nullptr).get()), nullptr);
    auto dorn = OpenImportSource("x/a.dad", flags, nullptr);
    EXPECT_NE(dynamic_cast<CDornFile*>(dorn.get()), nullptr);
    EXPECT_EQ(dynamic_cast<CVqrFile*>(dorn.get()), nullptr);
    EXPECT_EQ(OpenImportSource("x/a.txt", flags, nullptr), nullptr);
    EXPECT_EQ(flags, kImportDayRequest | kImportUnknownSource);
}

TEST_F(ImportSourcesTest, AnyFileWithTheZipSignatureIsUnpackedIntoOurTempFolder)
{
    const std::string archive = sandbox.dir() + "bundle.bin";
    ASSERT_TRUE(daytest::writeBytes(archive, storedZip({{"a.dad", "one"}, {"b.vqr", "two"}})));
    EXPECT_TRUE(IsZipFile(archive));
    std::vector<std::string> files;
    uint16_t flags = 0;
    EXPECT_EQ(OpenImportSource(archive, flags, &files), nullptr);
    const std::string temp = GetUserDataPath(kFolderTempData) + kImportTempFolder + "/";
    EXPECT_EQ(files, (std::vector<std::string>{temp + "a.dad", temp + "b.vqr"}));

    // An unsafe archive is refused whole; the fresh folder holds nothing from it.
    const std::string bad = sandbox.dir() + "bad.zip";
    ASSERT_TRUE(daytest::writeBytes(bad, storedZip({{"ok.dad", "x"}, {"../escape.dad", "y"}})));
    files.clear();
    EXPECT_EQ(ExpandZipToTemp(bad, files), 0);
    EXPECT_FALSE(std::filesystem::exists(GetUserDataPath(kFolderTempData) + "escape.dad"));

    const std::string plain = sandbox.dir() + "plain.bin";
    ASSERT_TRUE(daytest::writeBytes(plain, {'P', 'K', 5, 6}));
    EXPECT_FALSE(IsZipFile(plain));
    EXPECT_FALSE(IsZipFile(sandbox.dir() + "missing.bin"));
}

}  // namespace
