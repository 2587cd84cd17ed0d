// The drawings files: names per figure and instrument, the container and body bytes, the
// records of the drawing objects, damaged files, failed stores and refused names.
#include "chart/figures/KtMinuteFigure.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "chart/drawing/DrawLExchangeLine.h"
#include "chart/figures/DrawToolsTestSupport.h"
#include "chart/figures/SerializeFile.h"
#include "platform/base/Archive.h"

namespace drawlinefilestest_local {

using namespace drawtooltest;

// The 20 bytes of a file without drawing objects: header 0, 1, 0, 0 and a count of 0.
const std::string kEmptyFile("\0\0\0\0\x01\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 20);

class DrawLineFiles : public DrawToolTest {
protected:
    void SetUp() override
    {
        DrawToolTest::SetUp();
        figure.SetView(&view);
    }
    ToolView view;
    ToolFigure figure{plat::Rect{0, 0, 400, 200}, "VOL", 0x30001};
};

struct NameCase {
    const char* label;
    std::int32_t id;
    const char* name;  // the figure name as stored
    const char* file;  // null: nothing is written
};

TEST_F(DrawLineFiles, TheFileNameFollowsTheFigureNameAndId)
{
    const NameCase cases[] = {
        {"the K-line figure", 0x20000, "KLINE0", "600000.dawline"},
        {"another figure", 0x30001, "VOL0", "600000_VOL0.dawline"},
        {"KLINE0 with another id", 0x30002, "KLINE0", nullptr},
        {"kline0 with another id", 0x30002, "kline0", nullptr},
        {"kline0 with the K-line id", 0x20000, "kline0", "600000_kline0.dawline"},
    };
    for (const NameCase& c : cases) {
        std::filesystem::remove_all(DrawDir());
        ToolFigure fig({0, 0, 400, 200}, "", c.id);
        fig.SetNameText(c.name);
        fig.SetView(&view);
        EXPECT_EQ(fig.SerializeDrawLines(nullptr, true), c.file != nullptr) << c.label;
        const std::vector<std::string> files = AllDrawFiles();
        if (!c.file) {
            EXPECT_TRUE(files.empty()) << c.label;
            continue;
        }
        ASSERT_EQ(files, (std::vector<std::string>{std::string("SaveDrawInfo/") + c.file})) << c.label;
        EXPECT_EQ(ReadBytes(DrawFile(c.file)), kEmptyFile) << c.label;
    }
}

// Earlier builds named a K-line page's figures by their object id as well: their files are
// read once and kept under the name the figure has now, so no drawing is lost.
TEST_F(DrawLineFiles, AFileUnderTheOlderNameIsReadAndKeptUnderTheNewOne)
{
    const struct {
        const char* label;
        std::int32_t id;
        const char* name;   // the figure name now
        const char* older;  // the file an earlier build wrote
        const char* file;   // where it is kept now
    } cases[] = {
        {"the K-line figure", 0x20000, "KLINE", "600000_KLINE1310720.dawline", "600000.dawline"},
        {"the volume figure", 0x20001, "VOL", "600000_VOL1310730.dawline", "600000_VOL0.dawline"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(DrawDir());
        ToolFigure writer({0, 0, 400, 200}, "", c.id);
        const std::string older = std::string(c.older);
        writer.SetNameText(older.substr(7, older.size() - 7 - 8));
        writer.SetView(&view);
        writer.Add(30134, {20, 30, 140, 90});
        ASSERT_TRUE(writer.SerializeDrawLines(nullptr, true)) << c.label;
        ASSERT_TRUE(std::filesystem::exists(DrawFile(c.older))) << c.label;

        ToolFigure reader({0, 0, 400, 200}, c.name, c.id);
        reader.SetView(&view);
        EXPECT_TRUE(reader.SerializeDrawLines(nullptr, false)) << c.label;
        ASSERT_EQ(reader.DrawObjects().size(), 1u) << c.label;
        EXPECT_EQ(reader.DrawObjects()[0]->m_nToolId, 30134) << c.label;
        EXPECT_EQ(AllDrawFiles(), (std::vector<std::string>{std::string("SaveDrawInfo/") + c.file})) << c.label;
    }
    // A figure whose id came from the counter has no older file to find.
    std::filesystem::remove_all(DrawDir());
    ToolFigure counted({0, 0, 400, 200}, "KDJ", 77);
    counted.SetView(&view);
    EXPECT_FALSE(counted.SerializeDrawLines(nullptr, false));
    EXPECT_TRUE(counted.DrawObjects().empty());
}

TEST_F(DrawLineFiles, ALoadThatYieldsNoObjectsRemovesTheFile)
{
    ASSERT_TRUE(figure.SerializeDrawLines(nullptr, true));
    const std::string file = DrawFile("600000_VOL0.dawline");
    ASSERT_EQ(ReadBytes(file), kEmptyFile);
    EXPECT_TRUE(figure.SerializeDrawLines(nullptr, false));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(figure.SerializeDrawLines(nullptr, false)) << "a missing file loads nothing";
    EXPECT_TRUE(AllDrawFiles().empty());

    StockUserInfo none;
    EXPECT_FALSE(figure.SerializeDrawLines(&none, true)) << "an empty code";
    EXPECT_TRUE(AllDrawFiles().empty());
}

TEST_F(DrawLineFiles, ObjectsComeBackWithTheirRecordsAndTradingLinesAreTheirIdAlone)
{
    auto trading = std::make_unique<CDrawLExchangeLine>(plat::Rect{10, 10, 110, 10}, &figure);
    trading->m_nToolId = 30152;
    figure.DrawObjects().push_back(std::move(trading));
    CDrawLine* line = figure.Add(30134, {20, 30, 140, 90});
    line->m_pen = {2, 3, 0, 0x00ABCDEF};
    line->m_segment.first = {20240105.0, 12.25};
    line->m_segment.second = {20240301.0, 15.75};
    line->m_thirdPoint = {1.5, 2.5};
    line->m_periodFlags[0] = 1;
    line->m_periodFlags[10] = 9;
    line->m_nFill = 1;
    figure.Add(30156, {1, 2, 3, 4});
    ASSERT_TRUE(figure.SerializeDrawLines(nullptr, true));

    const std::string bytes = ReadBytes(DrawFile("600000_VOL0.dawline"));
    const std::size_t record = CDrawLine::kCommonRecordSize + CDrawLine::kLineRecordSize;
    ASSERT_EQ(record, 225u);
    ASSERT_EQ(bytes.size(), 20 + 4 + 2 * (4 + record));
    EXPECT_EQ(bytes.substr(16, 8), std::string("\x03\0\0\0\xC8\x75\0\0", 8)) << "count 3, then 30152 alone";
    EXPECT_EQ(bytes.substr(24, 4), std::string("\xB6\x75\0\0", 4)) << "30134 and its record";
    EXPECT_EQ(bytes.substr(24 + 4 + 109, 6), std::string("\xCF\xDF\xB6\xCE\0\0", 6)) << "the GBK name at offset 109";
    std::int32_t period = 0;
    std::memcpy(&period, bytes.data() + 24 + 4 + 153, 4);
    EXPECT_EQ(period, -1) << "no page: period -1";

    ToolFigure loaded({0, 0, 400, 200}, "VOL", 0x30001);
    loaded.SetView(&view);
    ASSERT_TRUE(loaded.SerializeDrawLines(nullptr, false));
    ASSERT_EQ(loaded.DrawObjects().size(), 2u) << "the trading line is skipped";
    CDrawLine* back = loaded.DrawObjects()[0].get();
    EXPECT_STREQ(back->GetRuntimeClass(), "CDrawLTrendLine");
    plat::Rect r;
    back->GetRectImpl(&r);
    EXPECT_EQ(r, (plat::Rect{20, 30, 140, 90}));
    EXPECT_EQ(back->m_pen.style, 2u);
    EXPECT_EQ(back->m_pen.width, 3);
    EXPECT_EQ(back->m_pen.color, 0x00ABCDEFu);
    EXPECT_EQ(back->m_segment.first.x, 20240105.0);
    EXPECT_EQ(back->m_segment.second.y, 15.75);
    EXPECT_EQ(back->m_thirdPoint.y, 2.5);
    EXPECT_EQ(back->m_periodFlags[10], 9);
    EXPECT_EQ(back->m_nFill, 1);
    EXPECT_EQ(back->GetToolName(), "线段");
    EXPECT_EQ(back->m_nToolId, 30134);
    EXPECT_EQ(back->m_pOwnerFigure, &loaded);
    EXPECT_EQ(back->GetView(), &view);
    EXPECT_EQ(back->m_boundCode, CodeInfo(0x1101, "600000"));
    EXPECT_STREQ(loaded.DrawObjects()[1]->GetRuntimeClass(), "CDrawLTriangle");
    EXPECT_TRUE(std::filesystem::exists(DrawFile("600000_VOL0.dawline")));
}

TEST_F(DrawLineFiles, ADamagedFileKeepsWhatWasReadAndIsSetAside)
{
    figure.Add(30134, {20, 30, 140, 90});
    figure.Add(30145, {50, 60, 70, 80});
    ASSERT_TRUE(figure.SerializeDrawLines(nullptr, true));
    const std::string file = DrawFile("600000_VOL0.dawline");
    std::string bytes = ReadBytes(file);
    bytes[16] = 3;  // the count says 3, two records follow
    WriteBytes(file, bytes);

    ToolFigure loaded({0, 0, 400, 200}, "VOL", 0x30001);
    loaded.SetView(&view);
    EXPECT_FALSE(loaded.SerializeDrawLines(nullptr, false));
    EXPECT_EQ(loaded.DrawObjects().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(ReadBytes(file + ".bad"), bytes);

    // A record cut short: the objects before it stay, the cut one is not added.
    std::string cut = bytes.substr(0, bytes.size() - 10);
    cut[16] = 2;
    WriteBytes(file, cut);
    ToolFigure again({0, 0, 400, 200}, "VOL", 0x30001);
    again.SetView(&view);
    EXPECT_FALSE(again.SerializeDrawLines(nullptr, false));
    EXPECT_EQ(again.DrawObjects().size(), 1u);

    // A file shorter than its header.
    WriteBytes(file, std::string("\0\0", 2));
    ToolFigure shortFile({0, 0, 400, 200}, "VOL", 0x30001);
    shortFile.SetView(&view);
    EXPECT_FALSE(shortFile.SerializeDrawLines(nullptr, false));
    EXPECT_TRUE(shortFile.DrawObjects().empty());
    EXPECT_FALSE(std::filesystem::exists(file));
}

// Writes past `bytes` fail for the test's duration (a folder mode would not hold for root).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST_F(DrawLineFiles, AStoreThatCantBeWrittenAnswersFalseAndKeepsTheOldFile)
{
    figure.Add(30134, {20, 30, 140, 90});
    ASSERT_TRUE(figure.SerializeDrawLines(nullptr, true));
    const std::string file = DrawFile("600000_VOL0.dawline");
    const std::string before = ReadBytes(file);
    figure.Add(30145, {50, 60, 70, 80});
    figure.Add(30146, {50, 60, 70, 80});
    bool stored = true;
    {
        FileSizeLimit limit(before.size() + 10);
        stored = figure.SerializeDrawLines(nullptr, true);
    }
    EXPECT_FALSE(stored);
    EXPECT_EQ(ReadBytes(file), before);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(DrawDir()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, (std::vector<std::string>{"600000_VOL0.dawline"})) << "no temporary file stays";

    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(DrawDir().c_str(), 0555), 0);
        stored = figure.SerializeDrawLines(nullptr, true);
        ::chmod(DrawDir().c_str(), 0755);
        EXPECT_FALSE(stored) << "a read-only folder";
        EXPECT_EQ(ReadBytes(file), before);
    }
    EXPECT_TRUE(figure.SerializeDrawLines(nullptr, true));
    EXPECT_GT(ReadBytes(file).size(), before.size());
}

TEST_F(DrawLineFiles, CodesAndNamesThatCantBeFileNamesWriteNothing)
{
    const char* codes[] = {"../x", "a/b", ".."};
    for (const char* code : codes) {
        StockUserInfo stock;
        stock.key = CodeInfo(0x1101, code);
        EXPECT_FALSE(figure.SerializeDrawLines(&stock, true)) << code;
        EXPECT_FALSE(figure.SerializeDrawLines(&stock, false)) << code;
    }
    ToolFigure named({0, 0, 400, 200}, "", 0x30001);
    named.SetNameText("../VOL0");
    named.SetView(&view);
    EXPECT_FALSE(named.SerializeDrawLines(nullptr, true));
    EXPECT_TRUE(AllDrawFiles().empty());
    // Where "../x" would have led from the drawings folder.
    for (const std::filesystem::path& where : {m_dir / "x_VOL0.dawline", m_dir.parent_path() / "x_VOL0.dawline",
                                               m_dir / "SaveDrawInfo" / "x_VOL0.dawline", m_dir / "VOL0.dawline"})
        EXPECT_FALSE(std::filesystem::exists(where)) << where;
}

TEST_F(DrawLineFiles, SerializeFileStoresAnyObjectBehindTheHeader)
{
    class Word : public CKtBase {
    public:
        void Serialize(plat::Archive& ar) override
        {
            if (ar.isStoring())
                ar.writeU32(value);
            else
                ar.readU32(value);
        }
        std::uint32_t value = 0;
    };
    const std::string path = (m_dir / "word.dat").string();
    Word out;
    out.value = 0xA1B2C3D4;
    ASSERT_TRUE(SerializeFile(out, path, false));
    EXPECT_EQ(ReadBytes(path), std::string("\0\0\0\0\x01\0\0\0\0\0\0\0\0\0\0\0\xD4\xC3\xB2\xA1", 20));
    WriteBytes(path, std::string("\x07\0\0\0\x09\0\0\0\0\0\0\0\0\0\0\0\x01\x02\x03\x04", 20));
    Word in;
    EXPECT_TRUE(SerializeFile(in, path, true)) << "any header is accepted";
    EXPECT_EQ(in.value, 0x04030201u);
    EXPECT_FALSE(SerializeFile(in, (m_dir / "missing.dat").string(), true));
    EXPECT_FALSE(SerializeFile(in, "", false));
}

} // namespace drawlinefilestest_local
