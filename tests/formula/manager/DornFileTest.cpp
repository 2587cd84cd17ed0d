// Foreign formula files: the file's checks, the records' bounds, and what each record gives.
#include "formula/manager/DornFixture.h"

#include "formula/engine/FormulaImportRecord.h"
#include "formula/manager/DornFile.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace formula;

namespace formulatest {
namespace {

DornRecordSpec Indicator()
{
    DornRecordSpec spec;
    spec.type = 3;
    spec.name = "双线";
    spec.params = {{"N", 12, 2, 100}, {"M", 26, 5, 200}};
    spec.description = "两条均线";
    spec.source = "MA(CLOSE,N);MA(CLOSE,M);";
    spec.notes = "短线上穿长线买入";
    spec.wizard = "短期Param#1长期Param#2";
    spec.group = "我的指标";
    return spec;
}

DornRecordSpec Condition()
{
    DornRecordSpec spec;
    spec.type = 0;
    spec.name = "放量";
    spec.description = "成交放大";
    spec.source = "VOL>MA(VOL,5)*2;";
    return spec;
}

TEST(DornFileTest, TwoRecordsGiveTheirKindsParametersTextsAndGroups)
{
    std::optional<DornFile> file = ParseDornFile(DornFileOf({DornRecord(Indicator()), DornRecord(Condition())}));
    ASSERT_TRUE(file);
    ASSERT_EQ(file->records.size(), 2u);
    const DornExpress& tech = file->records[0];
    EXPECT_EQ(tech.Type(), 3);
    EXPECT_EQ(tech.Name(), "双线");
    EXPECT_EQ(tech.Group(), "我的指标");
    EXPECT_EQ(DornKey(tech), "1双线");
    const FormulaImportRecord r = tech.ToImportRecord();
    EXPECT_EQ(r.kind, 3);
    EXPECT_EQ(r.description, "两条均线");
    EXPECT_EQ(r.source, "MA(CLOSE,N);MA(CLOSE,M);");
    EXPECT_EQ(r.notes, "短线上穿长线买入");
    EXPECT_EQ(r.wizard, "短期Param#1长期Param#2");
    ASSERT_EQ(r.params.size(), 2u);
    EXPECT_EQ(r.params[1].name, "M");
    EXPECT_DOUBLE_EQ(r.params[1].value, 26);
    EXPECT_DOUBLE_EQ(r.params[1].minimum, 5);
    EXPECT_DOUBLE_EQ(r.params[1].maximum, 200);

    const DornExpress& pick = file->records[1];
    EXPECT_EQ(pick.Type(), 0);
    EXPECT_FALSE(pick.hasLast); // the "no group" words
    EXPECT_EQ(DornKey(pick), "3放量");
    EXPECT_EQ(pick.ToImportRecord().source, "VOL>MA(VOL,5)*2;");
}

TEST(DornFileTest, ABadCountOrFirstPositionIsNoForeignFile)
{
    const std::vector<uint8_t> good = DornFileOf({DornRecord(Condition())});
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"count 0", 8, 0},
        {"count at the file length", 8, static_cast<uint32_t>(good.size())},
        {"count past it", 8, 0xFFFFFFFF},
        {"first position 0", 20, 0},
        {"first position at the file length", 20, static_cast<uint32_t>(good.size())},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[c.at + size_t(i)] = static_cast<uint8_t>(c.value >> (8 * i));
        EXPECT_FALSE(ParseDornFile(bytes)) << c.what;
    }
    EXPECT_TRUE(ParseDornFile(good));
    EXPECT_FALSE(ParseDornFile({}));
    EXPECT_FALSE(ParseDornFile(std::vector<uint8_t>(good.begin(), good.begin() + 22)));
}

TEST(DornFileTest, ARecordWhoseBlockPassesItsLimitIsDroppedAndTheNextRead)
{
    DornRecordSpec bad = Indicator();
    bad.badBlock2 = true;
    std::optional<DornFile> file = ParseDornFile(DornFileOf({DornRecord(bad), DornRecord(Condition())}));
    ASSERT_TRUE(file);
    ASSERT_EQ(file->records.size(), 1u);
    EXPECT_EQ(file->records[0].Name(), "放量");
}

TEST(DornFileTest, ATradingSystemHasNoValueBlockAndStaysInsideTheFile)
{
    DornRecordSpec system;
    system.type = 1;
    system.name = "突破";
    system.source = "ENTERLONG:CROSS(C,MA(C,20));";
    std::optional<DornFile> file = ParseDornFile(DornFileOf({DornRecord(system)}));
    ASSERT_TRUE(file);
    ASSERT_EQ(file->records.size(), 1u);
    EXPECT_EQ(file->records[0].ToImportRecord().source, "ENTERLONG:CROSS(C,MA(C,20));");
    EXPECT_EQ(DornKey(file->records[0]), "2突破");

    // Cut anywhere inside the record: it is dropped, nothing is read past the end.
    const std::vector<uint8_t> whole = DornFileOf({DornRecord(system)});
    for (size_t cut = 24; cut < whole.size(); ++cut) {
        std::optional<DornFile> part = ParseDornFile(std::vector<uint8_t>(whole.begin(), whole.begin() + cut));
        if (part) {
            for (const DornExpress& r : part->records)
                EXPECT_LE(r.block4.data() + r.block4.size(), part->bytes.data() + part->bytes.size()) << cut;
        }
    }
}

TEST(DornFileTest, TruncatedFilesKeepEveryReadInsideTheBytes)
{
    const std::vector<uint8_t> whole = DornFileOf({DornRecord(Indicator()), DornRecord(Condition())});
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        std::optional<DornFile> part = ParseDornFile(std::vector<uint8_t>(whole.begin(), whole.begin() + cut));
        if (!part)
            continue;
        const uint8_t* end = part->bytes.data() + part->bytes.size();
        for (const DornExpress& r : part->records) {
            for (std::span<const uint8_t> s : {r.header, r.block1, r.block2, r.block3, r.block4, r.last})
                EXPECT_LE(s.data() + s.size(), end) << cut;
            (void)r.ToImportRecord();
        }
    }
}

TEST(DornFileTest, TheValueBlockTest)
{
    auto block = [](uint32_t count, std::vector<float> values) {
        DornBytes b;
        b.U32(count);
        values.resize(7, 0.0f);
        for (float v : values)
            b.F32(v);
        return b.bytes;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool valid;
    } cases[] = {
        {"count matches", block(2, {5, 10}), true},
        {"all zero", block(0, {}), true},
        {"count too high", block(3, {5, 10}), false},
        {"count too low", block(1, {5, 10}), false},
        {"a tiny value", block(2, {5, 1e-8f}), false},
        {"a tiny negative value", block(1, {-1e-9f}), false},
        {"not a number", block(1, {std::bit_cast<float>(0x7FC00000u)}), false},
        {"short", std::vector<uint8_t>(31, 0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckForeignValueBlock(c.bytes), c.valid) << c.what;
}

} // namespace
} // namespace formulatest
