// The operator packets' layouts, the bounds of their answers, and the download's file work.
#include "dialogs/operator/OperatorData.h"

#include "common/instruments/MarketName.h"
#include "platform/base/Path.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace operatordatatest {

using oper::Bytes;

Bytes Bar(std::int32_t date, std::int32_t close)
{
    Bytes b(oper::kBarSize, 0);
    oper::Put32(b, 0, date);
    oper::Put32(b, 16, close);
    return b;
}

Bytes Bars(std::initializer_list<std::pair<std::int32_t, std::int32_t>> list)
{
    Bytes out;
    for (const auto& [d, c] : list) {
        const Bytes b = Bar(d, c);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

std::vector<std::pair<std::int32_t, std::int32_t>> Dates(const Bytes& bars)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    for (std::size_t at = 0; at + oper::kBarSize <= bars.size(); at += oper::kBarSize)
        out.emplace_back(oper::Get32(&bars[at]), oper::Get32(&bars[at + 16]));
    return out;
}

TEST(OperatorData, MinuteNumbersTakeOneYearDigitBefore2000AndTwoPlusTenAfter)
{
    EXPECT_EQ(oper::MinuteDateNumber(1998, 3, 4, 0, 0), 803040000u);
    EXPECT_EQ(oper::MinuteDateNumber(2008, 3, 4, 0, 0), 1803040000u);
    EXPECT_EQ(oper::MinuteDateNumber(2026, 12, 31, 24, 0), 3612312400u) << "fits 32 bits unsigned";
    EXPECT_EQ(oper::DayDateNumber(2024, 1, 2), 20240102u);
}

TEST(OperatorData, RequestsKeepTheirFieldsWhereTheServerReadsThem)
{
    const Bytes list = oper::BuildMarketListRequest(77);
    ASSERT_EQ(list.size(), 62u);
    EXPECT_EQ(oper::Get16(&list[0]), 0x0403);
    EXPECT_EQ(oper::Get32(&list[4]), 77);
    EXPECT_EQ(oper::Get16(&list[16]), 5);
    EXPECT_EQ(oper::Get16(&list[20]), 128);

    oper::DownloadCommand c;
    c.operation = 1;
    c.period = 192;
    c.multiple = 3;
    c.start = 2401020000u;
    c.end = 2401022400u;
    c.password = 99;
    c.flags = oper::DownloadFlags(true, false);
    const Bytes d = oper::BuildDownloadRequest(5, c, {oper::ItemRecord::Market(0x1100), oper::ItemRecord::Of(CodeInfo(0x1101, "600000"))});
    ASSERT_EQ(d.size(), 62u + 16);
    EXPECT_EQ(oper::Get16(&d[16]), 7);
    EXPECT_EQ(oper::Get16(&d[20]), 1);
    EXPECT_EQ(oper::Get32(&d[22]), 192);
    EXPECT_EQ(std::uint32_t(oper::Get32(&d[26])), 2401020000u);
    EXPECT_EQ(std::uint32_t(oper::Get32(&d[30])), 2401022400u);
    EXPECT_EQ(oper::Get32(&d[34]), 99);
    EXPECT_EQ(d[38], 3) << "skip today and no ticks";
    EXPECT_EQ(oper::Get16(&d[40]), 3);
    EXPECT_EQ(oper::Get32(&d[42]), 2);
    EXPECT_EQ(oper::Get16(&d[46]), 0x1100);
    EXPECT_EQ(d[48], 0) << "a market record has an empty code";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&d[56]), 6), "600000");

    const Bytes bar = Bar(20240102, 10500);
    const Bytes m = oper::BuildBarModificationRequest(5, 16, 0, 1234, CodeInfo(0x1101, "600000"), bar);
    ASSERT_EQ(m.size(), 365u);
    EXPECT_EQ(oper::Get16(&m[16]), 298);
    EXPECT_EQ(oper::Get16(&m[20]), 2);
    EXPECT_EQ(oper::Get32(&m[22]), 16);
    EXPECT_EQ(oper::Get32(&m[34]), 1234);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&m[48]), 6), "600000");
    EXPECT_EQ(oper::Get32(&m[304]), 40);
    EXPECT_EQ(Bytes(m.begin() + 308, m.begin() + 348), bar);

    const Bytes received = {1, 2, 3, 4, 5};
    const Bytes r = oper::BuildRelayPacket(received.data(), 5, 4321, 4);
    ASSERT_EQ(r.size(), 33u);
    EXPECT_EQ(oper::Get16(&r[0]), 0x0406);
    EXPECT_EQ(oper::Get32(&r[4]), 4321);
    EXPECT_EQ(oper::Get16(&r[18]), 4);
    EXPECT_EQ(Bytes(r.begin() + 20, r.begin() + 25), received);

    const Bytes init = oper::BuildInitRequest(9, 0x1234, 1);
    ASSERT_EQ(init.size(), 36u);
    EXPECT_EQ(oper::Get16(&init[0]), 0x0101);
    EXPECT_EQ(init[2], 9);
    EXPECT_EQ(oper::Get32(&init[4]), 0x1234);
    EXPECT_EQ(oper::Get16(&init[16]), 2);
    EXPECT_EQ(oper::Get16(&init[22]), 0x0101);
    EXPECT_EQ(oper::BuildEcho(), (Bytes{0x05, 0x19, 0, 0}));
}

TEST(OperatorData, NewBarsGoBeforeAfterOrInPlaceOfTheirDates)
{
    const Bytes existing = Bars({{10, 1}, {20, 2}, {30, 3}, {40, 4}});
    struct Case {
        const char* name;
        Bytes bars;
        bool ok;
        std::vector<std::pair<std::int32_t, std::int32_t>> result;
    } cases[] = {
        {"after", Bars({{50, 9}, {60, 9}}), true, {{10, 1}, {20, 2}, {30, 3}, {40, 4}, {50, 9}, {60, 9}}},
        {"before", Bars({{1, 9}, {5, 9}}), true, {{1, 9}, {5, 9}, {10, 1}, {20, 2}, {30, 3}, {40, 4}}},
        {"middle", Bars({{20, 8}, {25, 8}, {30, 8}}), true, {{10, 1}, {20, 8}, {25, 8}, {30, 8}, {40, 4}}},
        {"overlapping the end", Bars({{35, 7}, {45, 7}}), true, {{10, 1}, {20, 2}, {30, 3}, {35, 7}, {45, 7}}},
        {"not ascending", Bars({{30, 7}, {20, 7}}), false, {}},
    };
    for (const Case& c : cases) {
        Bytes out;
        EXPECT_EQ(oper::MergeBars(existing, c.bars.data(), c.bars.size(), out), c.ok) << c.name;
        if (c.ok) EXPECT_EQ(Dates(out), c.result) << c.name;
        else EXPECT_TRUE(out.empty()) << c.name;
    }
}

TEST(OperatorData, SwappedRecordsTurnTheirFirstEightWordsAndRepackedMinutesDropTheHeadsTail)
{
    Bytes rec(40);
    for (int i = 0; i < 40; ++i) rec[std::size_t(i)] = std::uint8_t(i);
    const Bytes swapped = oper::SwapBarWords(rec.data(), rec.size());
    EXPECT_EQ(Bytes(swapped.begin(), swapped.begin() + 8), (Bytes{3, 2, 1, 0, 7, 6, 5, 4}));
    EXPECT_EQ(swapped[28], 31);
    EXPECT_EQ(Bytes(swapped.begin() + 32, swapped.end()), Bytes(rec.begin() + 32, rec.end())) << "the last 8 stay";

    Bytes minutes(170 + 40, 0);
    oper::Put32(minutes, 168, 2);
    minutes[121] = 0xAA;
    minutes[122] = 0xBB;  // past the kept head
    minutes[172] = 0xCC;  // the count's int32 reaches into the first item
    Bytes out;
    ASSERT_TRUE(oper::RepackHistoryMinutes(minutes.data(), minutes.size(), out));
    ASSERT_EQ(out.size(), 162u);
    EXPECT_EQ(out[121], 0xAA);
    EXPECT_EQ(out[124], 0xCC);
    oper::Put32(minutes, 168, 3);
    EXPECT_FALSE(oper::RepackHistoryMinutes(minutes.data(), minutes.size(), out)) << "n past the data";
}

TEST(OperatorData, AnswersWhoseCountsOrLengthsPassTheirBytesAreRefused)
{
    Bytes list(26 + 66 * 2, 0);
    oper::Put16(list, 0, 0x0403);
    oper::Put16(list, 16, 128);
    oper::Put32(list, 22, 2);
    oper::Put16(list, 26, 0x1100);
    list[28] = 'A';
    std::vector<oper::MarketEntry> entries;
    ASSERT_TRUE(oper::ParseMarketList(list.data(), int(list.size()), entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].market, 0x1100);
    EXPECT_EQ(entries[0].name, "A");
    oper::Put32(list, 22, 3);
    EXPECT_FALSE(oper::ParseMarketList(list.data(), int(list.size()), entries));
    oper::Put32(list, 22, -1);
    EXPECT_FALSE(oper::ParseMarketList(list.data(), int(list.size()), entries));

    Bytes file(26 + 40, 0);
    oper::Put16(file, 0, 0x0403);
    oper::Put16(file, 16, 1);
    oper::Put32(file, 22, 40);
    oper::FileAnswer f;
    EXPECT_TRUE(oper::ParseFileAnswer(file.data(), int(file.size()), f));
    oper::Put32(file, 22, 41);
    EXPECT_FALSE(oper::ParseFileAnswer(file.data(), int(file.size()), f));
    oper::Put32(file, 22, -2);
    EXPECT_FALSE(oper::ParseFileAnswer(file.data(), int(file.size()), f)) << "a huge unsigned length";

    Bytes raw(282 + 4, 0);
    oper::Put16(raw, 0, 0x0403);
    oper::Put16(raw, 16, 4);
    oper::Put32(raw, 22, 5);
    oper::RawFileAnswer rf;
    EXPECT_FALSE(oper::ParseRawFile(raw.data(), int(raw.size()), rf));

    Bytes text(20 + 6, 0);
    oper::Put16(text, 0, 0x0104);
    oper::Put32(text, 16, 6);
    std::memcpy(&text[20], "  hi \n", 6);
    std::string t;
    ASSERT_TRUE(oper::ParseTextMessage(text.data(), int(text.size()), t));
    EXPECT_EQ(t, "hi");
    oper::Put32(text, 16, 7);
    EXPECT_FALSE(oper::ParseTextMessage(text.data(), int(text.size()), t));

    // Two records of 4 + L(3) + G(1) bytes.
    Bytes report(28 + 16, 0);
    oper::Put16(report, 0, 0x0C03);
    oper::Put32(report, 4, 2);
    oper::Put32(report, 12, 3);
    oper::Put32(report, 16, 1);
    oper::Put32(report, 28, 7);
    std::memcpy(&report[32], "ab ", 3);
    oper::Put32(report, 36, -1);
    std::memcpy(&report[40], "xyz", 3);
    std::vector<oper::ReportLine> lines;
    ASSERT_TRUE(oper::ParseProcessReport(report.data(), int(report.size()), lines));
    EXPECT_EQ(oper::FormatProcessReport(lines), "7\tab\r\n-1\txyz\r\n");
    for (auto [at, value] : {std::pair{4, 3}, std::pair{12, 4}, std::pair{16, 2}, std::pair{16, -1}}) {
        Bytes bad = report;
        oper::Put32(bad, std::size_t(at), value);
        EXPECT_FALSE(oper::ParseProcessReport(bad.data(), int(bad.size()), lines)) << at << "=" << value;
    }
}

class TodayFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = std::filesystem::temp_directory_path() / ("orvex-today-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "from");
        std::filesystem::create_directories(root / "to");
        from = (root / "from").string() + "/";
        to = (root / "to").string() + "/";
    }
    void TearDown() override
    {
        plat::setCopyFileHookForTests(nullptr);
        std::filesystem::remove_all(root);
    }
    void Write(const char* kind, std::size_t size)
    {
        ASSERT_TRUE(plat::writeFileAtomic(oper::TodayFileName(from, 0x1100, kind), std::string(size, 'x')));
    }
    void WriteComplete()
    {
        Write("real", 112 * 3);
        Write("bourseinfo", 10);
        Write("trend", 5);
        Write("stockinfo", 1424);
        Write("initinfo", 64);
        Write("other", 24);
    }
    std::filesystem::path root;
    std::string from, to;
};

TEST_F(TodayFilesTest, AMarketIsCompleteOnlyWithItsFilesOfWholeRecords)
{
    EXPECT_EQ(oper::TodayFileName(from, 0x1101, "real"), from + GetMarketName(0x1101) + "-real.1101");
    WriteComplete();
    EXPECT_TRUE(oper::TodayFilesComplete(from, 0x1100, false));
    EXPECT_FALSE(oper::TodayFilesComplete(from, 0x1100, true)) << "ticks asked for and missing";
    Write("real", 113);
    EXPECT_FALSE(oper::TodayFilesComplete(from, 0x1100, false));
    Write("real", 112);
    Write("trend", 0);
    EXPECT_FALSE(oper::TodayFilesComplete(from, 0x1100, false));
}

TEST_F(TodayFilesTest, WithoutTicksTheTickFileHoldsOneEmptyRecordPerInstrument)
{
    WriteComplete();
    ASSERT_TRUE(oper::WriteEmptyTickFile(from, 0x1100));
    std::string tick;
    ASSERT_TRUE(plat::readFile(oper::TodayFileName(from, 0x1100, "tick"), tick));
    ASSERT_EQ(tick.size(), 3u * 14008);
    EXPECT_EQ(oper::Get32(reinterpret_cast<const std::uint8_t*>(tick.data()) + 14008 + 4), -1);
    EXPECT_EQ(oper::Get32(reinterpret_cast<const std::uint8_t*>(tick.data()) + 14008), 0);
}

TEST_F(TodayFilesTest, CopiedFilesLeaveTheFolderAndAFailedCopyStays)
{
    WriteComplete();
    Write("tick", 14008);
    for (const char* kind : {"cdp", "broker", "OrderQueue", "QueueCalc", "QueueToday"}) Write(kind, 1);
    EXPECT_EQ(oper::CopyTodayFiles(from, to, 0x1100, nullptr), 12);
    for (const char* kind : oper::kTodayFileKinds) {
        EXPECT_FALSE(plat::fileExists(oper::TodayFileName(from, 0x1100, kind))) << kind;
        EXPECT_TRUE(plat::fileExists(oper::TodayFileName(to, 0x1100, kind))) << kind;
    }
    // Seven files, one of which can't be copied: the six copied ones go, the failed one stays.
    std::filesystem::remove_all(root / "to");
    std::filesystem::create_directories(root / "to");
    WriteComplete();
    Write("tick", 14008);
    plat::setCopyFileHookForTests([](std::string_view target) { return target.find("-trend.") != std::string_view::npos ? 13 : 0; });
    std::vector<std::string> kept;
    EXPECT_EQ(oper::CopyTodayFiles(from, to, 0x1100, &kept), 6);
    EXPECT_TRUE(plat::fileExists(oper::TodayFileName(from, 0x1100, "trend")));
    EXPECT_FALSE(plat::fileExists(oper::TodayFileName(from, 0x1100, "real")));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], oper::TodayFileName(from, 0x1100, "trend"));
    // Five copies are not enough: everything stays.
    plat::setCopyFileHookForTests(nullptr);
    Write("trend", 5);
    for (const char* kind : {"real", "stockinfo"}) Write(kind, 112);
    std::filesystem::remove(oper::TodayFileName(from, 0x1100, "trend"));
    EXPECT_EQ(oper::CopyTodayFiles(from, to, 0x1100, nullptr), 2);
    EXPECT_TRUE(plat::fileExists(oper::TodayFileName(from, 0x1100, "real")));
    // Exactly five copies are still not enough.
    for (const char* kind : {"cdp", "broker", "other"}) Write(kind, 24);
    EXPECT_EQ(oper::CopyTodayFiles(from, to, 0x1100, nullptr), 5);
    for (const char* kind : {"real", "stockinfo", "cdp", "broker", "other"})
        EXPECT_TRUE(plat::fileExists(oper::TodayFileName(from, 0x1100, kind))) << kind;
}

}  // namespace operatordatatest
