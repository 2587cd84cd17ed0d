#include "platform/base/Archive.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TempDir.h"

namespace {

std::string bytesOf(const plat::Archive& ar)
{
    return std::string(reinterpret_cast<const char*>(ar.data().data()), ar.data().size());
}

std::string bytesOf(const plat::RecordWriter& w)
{
    return std::string(reinterpret_cast<const char*>(w.data().data()), w.data().size());
}

TEST(Archive, RoundTripsEveryTypeLittleEndian)
{
    plat::Archive out;
    ASSERT_TRUE(out.isStoring());
    out.writeU8(0xAB);
    out.writeU16(0x0102);
    out.writeU32(0x01020304);
    out.writeU64(0x0102030405060708ull);
    out.writeI8(-2);
    out.writeI16(-3);
    out.writeI32(-4);
    out.writeI64(-5);
    out.writeF32(1.5f);
    out.writeF64(-2.25);
    out.writeString("abc");
    out.writeGbkBytes("\xC9\xCF");
    out.writeBytes("\x01\x02\x03", 3);
    ASSERT_TRUE(out.ok());

    const std::string bytes = bytesOf(out);
    EXPECT_EQ(bytes.substr(0, 15), std::string("\xAB\x02\x01\x04\x03\x02\x01\x08\x07\x06\x05\x04\x03\x02\x01", 15));
    EXPECT_EQ(bytes.substr(bytes.size() - 10),
              std::string("\x03" "abc" "\x02\xC9\xCF" "\x01\x02\x03", 10));

    plat::Archive in(bytes);
    ASSERT_TRUE(in.isLoading());
    std::uint8_t u8 = 0;
    std::uint16_t u16 = 0;
    std::uint32_t u32 = 0;
    std::uint64_t u64 = 0;
    std::int8_t i8 = 0;
    std::int16_t i16 = 0;
    std::int32_t i32 = 0;
    std::int64_t i64 = 0;
    float f = 0;
    double d = 0;
    std::string s, g;
    std::vector<std::uint8_t> raw;
    EXPECT_TRUE(in.readU8(u8) && in.readU16(u16) && in.readU32(u32) && in.readU64(u64));
    EXPECT_TRUE(in.readI8(i8) && in.readI16(i16) && in.readI32(i32) && in.readI64(i64));
    EXPECT_TRUE(in.readF32(f) && in.readF64(d) && in.readString(s) && in.readGbkBytes(g));
    EXPECT_TRUE(in.readBytes(raw, 3));
    EXPECT_EQ(u8, 0xAB);
    EXPECT_EQ(u16, 0x0102);
    EXPECT_EQ(u32, 0x01020304u);
    EXPECT_EQ(u64, 0x0102030405060708ull);
    EXPECT_EQ(i8, -2);
    EXPECT_EQ(i16, -3);
    EXPECT_EQ(i32, -4);
    EXPECT_EQ(i64, -5);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(d, -2.25);
    EXPECT_EQ(s, "abc");
    EXPECT_EQ(g, "\xC9\xCF");
    EXPECT_EQ(raw, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_TRUE(in.atEnd());
    EXPECT_TRUE(in.ok());
}

TEST(Archive, LengthPrefixAtItsBoundaries)
{
    struct Case {
        std::size_t length;
        std::string prefix;
    } cases[] = {
        {0, std::string("\x00", 1)},
        {254, std::string("\xFE", 1)},
        {255, std::string("\xFF\xFF\x00", 3)},
        {0xFFFD, std::string("\xFF\xFD\xFF", 3)},
        {0xFFFE, std::string("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7)},
        {0xFFFF, std::string("\xFF\xFF\xFF\xFF\xFF\x00\x00", 7)},
        {0x10000, std::string("\xFF\xFF\xFF\x00\x00\x01\x00", 7)},
    };
    for (const Case& c : cases) {
        const std::string text(c.length, 'x');
        plat::Archive out;
        out.writeString(text);
        const std::string bytes = bytesOf(out);
        EXPECT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(bytes.substr(0, c.prefix.size()), c.prefix) << c.length;
        EXPECT_EQ(plat::countedPrefixSize(c.length), c.prefix.size()) << c.length;

        // The free functions write the same bytes.
        plat::RecordWriter w;
        ASSERT_TRUE(plat::writeCountedBytes(w, text));
        EXPECT_EQ(bytesOf(w), bytes) << c.length;

        plat::Archive in(bytes);
        std::string back;
        ASSERT_TRUE(in.readString(back)) << c.length;
        EXPECT_EQ(back, text);
        EXPECT_TRUE(in.atEnd());
    }
}

TEST(Archive, ReadsLongPrefixFormsWhateverLengthTheyHold)
{
    // Another writer may use a longer form than needed; the length is what counts.
    const std::string threeBytes("\xFF\x02\x00" "ab", 5);
    const std::string sevenBytes("\xFF\xFF\xFF\x02\x00\x00\x00" "ab", 9);
    for (const std::string& bytes : {threeBytes, sevenBytes}) {
        plat::RecordReader in(bytes);
        std::string s;
        ASSERT_TRUE(plat::readCountedBytes(in, s));
        EXPECT_EQ(s, "ab");
        EXPECT_TRUE(in.atEnd());
    }
}

TEST(Archive, ChineseTextIsGbkInTheBytes)
{
    // Embedded NULs are part of a stored text (formula sources end with two).
    const std::string utf8 = std::string("上证综指") + std::string("\0\0", 2);
    const std::string gbk = std::string("\xC9\xCF\xD6\xA4\xD7\xDB\xD6\xB8\0\0", 10);
    plat::Archive out;
    out.writeString(utf8);
    EXPECT_EQ(bytesOf(out), std::string("\x0A", 1) + gbk);

    const std::string stored = bytesOf(out);
    plat::Archive in(stored);
    std::string back;
    ASSERT_TRUE(in.readString(back));
    EXPECT_EQ(back, utf8);

    plat::Archive raw(stored);
    std::string asStored;
    ASSERT_TRUE(raw.readGbkBytes(asStored));
    EXPECT_EQ(asStored, gbk);

    plat::RecordWriter w;
    ASSERT_TRUE(plat::writeCountedText(w, "上证"));
    plat::RecordReader r(w.data());
    ASSERT_TRUE(plat::readCountedText(r, back));
    EXPECT_EQ(back, "上证");
}

TEST(Archive, AcceptsTheWideStringForm)
{
    struct Case {
        std::string bytes;
        std::string utf8;
        std::string gbk;
    } cases[] = {
        // 0xFF 0xFFFE, then a one-byte count of 16-bit characters.
        {std::string("\xFF\xFE\xFF\x02\x0A\x4E\xC1\x8B", 8), "上证", "\xC9\xCF\xD6\xA4"},
        {std::string("\xFF\xFE\xFF\x00", 4), "", ""},
        // A surrogate pair becomes one character; a lone surrogate '?'.
        {std::string("\xFF\xFE\xFF\x02\x3D\xD8\x00\xDE", 8), "\xF0\x9F\x98\x80", ""},
        {std::string("\xFF\xFE\xFF\x02\x00\xD8" "A\x00", 8), "?A", "?A"},
    };
    for (const Case& c : cases) {
        plat::Archive in(c.bytes);
        std::string s;
        ASSERT_TRUE(in.readString(s)) << c.utf8;
        EXPECT_EQ(s, c.utf8);
        EXPECT_TRUE(in.atEnd());
        if (!c.gbk.empty() || c.utf8.empty()) {
            plat::Archive raw(c.bytes);
            ASSERT_TRUE(raw.readGbkBytes(s));
            EXPECT_EQ(s, c.gbk);
        }
    }

    // The count after the marker may itself be in the 3-byte form.
    std::string longWide("\xFF\xFE\xFF\xFF\x2C\x01", 6);
    for (int i = 0; i < 300; ++i)
        longWide += std::string("A\x00", 2);
    plat::Archive in(longWide);
    std::string s;
    ASSERT_TRUE(in.readString(s));
    EXPECT_EQ(s, std::string(300, 'A'));
    EXPECT_TRUE(in.atEnd());

    // The marker comes once; a second one is a malformed prefix.
    const std::string twiceBytes("\xFF\xFE\xFF\xFF\xFE\xFF\x00", 7);
    plat::Archive twice(twiceBytes);
    s = "kept";
    EXPECT_FALSE(twice.readString(s));
    EXPECT_EQ(s, "kept");
    EXPECT_EQ(twice.error(), plat::ArchiveError::BadFormat);
}

TEST(Archive, TruncatedDataFailsEachReadCleanly)
{
    // Each read given its full encoding less one byte, then a trailing byte it must not use.
    struct Case {
        const char* what;
        std::function<void(plat::Archive&)> write;
        std::function<bool(plat::Archive&)> read;
    } cases[] = {
        {"u16", [](plat::Archive& a) { a.writeU16(1); }, [](plat::Archive& a) { std::uint16_t v = 7; return a.readU16(v) || v != 7; }},
        {"u32", [](plat::Archive& a) { a.writeU32(1); }, [](plat::Archive& a) { std::uint32_t v = 7; return a.readU32(v) || v != 7; }},
        {"u64", [](plat::Archive& a) { a.writeU64(1); }, [](plat::Archive& a) { std::uint64_t v = 7; return a.readU64(v) || v != 7; }},
        {"i16", [](plat::Archive& a) { a.writeI16(1); }, [](plat::Archive& a) { std::int16_t v = 7; return a.readI16(v) || v != 7; }},
        {"i32", [](plat::Archive& a) { a.writeI32(1); }, [](plat::Archive& a) { std::int32_t v = 7; return a.readI32(v) || v != 7; }},
        {"i64", [](plat::Archive& a) { a.writeI64(1); }, [](plat::Archive& a) { std::int64_t v = 7; return a.readI64(v) || v != 7; }},
        {"f32", [](plat::Archive& a) { a.writeF32(1); }, [](plat::Archive& a) { float v = 7; return a.readF32(v) || v != 7; }},
        {"f64", [](plat::Archive& a) { a.writeF64(1); }, [](plat::Archive& a) { double v = 7; return a.readF64(v) || v != 7; }},
        {"bytes", [](plat::Archive& a) { a.writeBytes("abcd", 4); },
         [](plat::Archive& a) { char b[4] = {'k', 'k', 'k', 'k'}; return a.readBytes(b, 4) || b[0] != 'k'; }},
        {"short string", [](plat::Archive& a) { a.writeString("abc"); },
         [](plat::Archive& a) { std::string s = "kept"; return a.readString(s) || s != "kept"; }},
        {"3-byte prefix", [](plat::Archive& a) { a.writeString(std::string(300, 'x')); },
         [](plat::Archive& a) { std::string s = "kept"; return a.readString(s) || s != "kept"; }},
        {"7-byte prefix", [](plat::Archive& a) { a.writeGbkBytes(std::string(0x10000, 'x')); },
         [](plat::Archive& a) { std::string s = "kept"; return a.readGbkBytes(s) || s != "kept"; }},
    };
    for (const Case& c : cases) {
        plat::Archive out;
        c.write(out);
        const std::string full = bytesOf(out);
        // Every cut inside the value, the prefix included.
        for (std::size_t cut = 0; cut < full.size(); cut += (full.size() > 16 && cut > 8 ? full.size() / 4 : 1)) {
            const std::string part = full.substr(0, cut);
            plat::Archive in(part);
            EXPECT_FALSE(c.read(in)) << c.what << " cut at " << cut;
            EXPECT_EQ(in.error(), plat::ArchiveError::EndOfFile) << c.what;
        }
        // Sticky: once failed, a read that would fit fails too.
        const std::string shortOne = full.substr(0, full.size() - 1);
        plat::Archive cutIn(shortOne);
        EXPECT_FALSE(c.read(cutIn)) << c.what;
        std::uint8_t b = 9;
        EXPECT_FALSE(cutIn.readU8(b));
        EXPECT_EQ(b, 9);
    }
    plat::Archive empty(std::string_view{});
    std::uint8_t b = 9;
    EXPECT_FALSE(empty.readU8(b));
    EXPECT_EQ(empty.error(), plat::ArchiveError::EndOfFile);
}

TEST(Archive, HostileLengthPrefixFailsWithoutAllocating)
{
    // Each claims far more than follows; a reader that allocated the claimed size first would
    // need gigabytes.
    const std::string prefixes[] = {
        std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF" "abc", 10),       // 4 GiB - 1 bytes
        std::string("\xFF\xFF\xFF\x00\x00\x00\x80" "abc", 10),       // 2 GiB
        std::string("\xFF\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF" "ab", 11), // 4 G wide characters
        std::string("\xFF\xFE\xFF\x02" "abc", 7),                    // 2 wide characters, 3 bytes
        std::string("\xFF\x10\x00" "abc", 6),
    };
    for (const std::string& bytes : prefixes) {
        plat::Archive in(bytes);
        std::string s = "kept";
        EXPECT_FALSE(in.readString(s));
        EXPECT_EQ(s, "kept");
        EXPECT_EQ(in.error(), plat::ArchiveError::EndOfFile);
        std::uint8_t b = 0;
        EXPECT_FALSE(in.readU8(b));   // nothing after a broken length is taken

        plat::RecordReader r(bytes);
        EXPECT_FALSE(plat::readCountedBytes(r, s));
        EXPECT_TRUE(r.failed());
    }
}

TEST(Archive, WrongDirectionIsAnError)
{
    const std::string two("\x01\x02", 2);
    plat::Archive loading(two);
    loading.writeU8(5);
    loading.writeString("x");
    EXPECT_EQ(loading.error(), plat::ArchiveError::WrongMode);
    std::uint8_t b = 0;
    EXPECT_FALSE(loading.readU8(b));
    EXPECT_TRUE(loading.data().empty());

    plat::Archive storing;
    storing.writeU8(1);
    EXPECT_FALSE(storing.readU8(b));
    EXPECT_EQ(storing.error(), plat::ArchiveError::WrongMode);
    storing.writeU8(2);   // ignored once failed
    EXPECT_EQ(storing.data().size(), 1u);
}

TEST(Archive, FilesAreWrittenAtomicallyAndReadBack)
{
    plattest::TempDir dir;
    const std::string path = dir / "page.qte";

    plat::Archive out;
    out.writeU16(7);
    out.writeString("多股同列");
    ASSERT_TRUE(out.saveToFile(path));

    plat::Archive in;
    ASSERT_TRUE(in.loadFile(path));
    ASSERT_TRUE(in.isLoading());
    std::uint16_t v = 0;
    std::string s;
    EXPECT_TRUE(in.readU16(v) && in.readString(s));
    EXPECT_EQ(v, 7);
    EXPECT_EQ(s, "多股同列");
    EXPECT_TRUE(in.atEnd());

    // A failed archive is never saved over the old file.
    plat::Archive broken;
    broken.writeU8(1);
    std::uint8_t b = 0;
    broken.readU8(b);
    EXPECT_FALSE(broken.saveToFile(path));
    // Neither is a loading archive, nor a write into a missing folder.
    EXPECT_FALSE(in.saveToFile(path));
    EXPECT_FALSE(out.saveToFile(dir / "missing/page.qte"));
    ASSERT_TRUE(in.loadFile(path));
    EXPECT_EQ(in.remaining(), out.data().size());

    plat::Archive none;
    EXPECT_FALSE(none.loadFile(dir / "absent.qte"));
    EXPECT_EQ(none.error(), plat::ArchiveError::FileError);
    EXPECT_FALSE(none.readU8(b));
    EXPECT_FALSE(none.loadFile(path, 3));   // larger than allowed
    EXPECT_EQ(none.error(), plat::ArchiveError::FileError);
}

TEST(Archive, RecordsWrittenThroughTheRecordLayerShareTheArchive)
{
    plat::Archive out;
    out.writeU8(1);
    out.writer().u32(0x11223344);
    out.writeString("a");
    EXPECT_EQ(bytesOf(out), std::string("\x01\x44\x33\x22\x11\x01" "a", 7));

    const std::string three("\x01\x44\x33", 3);
    plat::Archive in(three);
    std::uint8_t b = 0;
    std::uint32_t v = 0;
    EXPECT_TRUE(in.readU8(b));
    EXPECT_FALSE(in.reader().u32(v));
    EXPECT_EQ(in.error(), plat::ArchiveError::EndOfFile);
    EXPECT_FALSE(in.readU8(b));
}

} // namespace
