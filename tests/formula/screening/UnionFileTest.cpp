// Union.exp: the bytes of the saved combined conditions, what a damaged file keeps and what a
// failed write leaves.
#include "formula/tree/FormulaTreeFixture.h"

#include "formula/screening/DlgUnionList.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "tests/common/WriteAccessTestSupport.h"

#include <fstream>
#include <iterator>

using namespace formula;

namespace formulatest {
namespace {

std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(char(v));
    return out;
}

// A counted string of GBK bytes below 255 long.
std::string Counted(const std::string& utf8)
{
    const std::string gbk = plat::toGbk(utf8);
    return char(gbk.size()) + gbk;
}

std::unique_ptr<UnionSelCondition> MacdUnion(const std::string& name)
{
    auto combined = std::make_unique<UnionSelCondition>();
    combined->name = name;
    auto group = std::make_unique<UnionSelConditionSub>();
    group->title = kGroupAllTitle;
    group->join = kJoinAll;
    auto condition = std::make_unique<SingleSelCondition>();
    condition->info.name = "MACD";
    condition->info.kind = 1;
    condition->info.period = 6;
    condition->info.lineName = "DIF";
    condition->info.compare.op = kCompareCrossUp;
    condition->info.compare.first = "0";
    group->conditions.push_back(std::move(condition));
    combined->groups.push_back(std::move(group));
    return combined;
}

class UnionFileTest : public FormulaTreeTest {
protected:
    std::string Path() const { return (dir / "Setting" / "Union.exp").string(); }
    std::string Read() const
    {
        std::ifstream in(Path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void Write(const std::string& bytes) const { std::ofstream(Path(), std::ios::binary) << bytes; }
    // The header with a slot count and a version.
    static std::string Header(int32_t count, int32_t version = kUnionFileVersion)
    {
        std::string out(8, '\0');
        for (int i = 0; i < 4; ++i) {
            out[size_t(i)] = char(uint32_t(count) >> (8 * i));
            out[size_t(4 + i)] = char(uint32_t(version) >> (8 * i));
        }
        return out + Counted("组合条件");
    }
    // The bytes of the union "A" of MacdUnion.
    static std::string UnionA()
    {
        return Counted("A") + Bytes({1, 0, 0, 0}) + Counted(kGroupAllTitle) +
               Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0}) + Counted("MACD") + Bytes({1, 0, 0, 0, 6, 0}) +
               Counted("DIF") + Bytes({4}) + Counted("0") + Bytes({0});
    }
};

TEST_F(UnionFileTest, AUnionAndAnEmptySlotWriteTheirBytesAndReadBackEqual)
{
    UnionConditionList list;
    list.push_back(MacdUnion("A"));
    list.push_back(nullptr);
    ASSERT_TRUE(WriteUnionFile(UnionFilePath(), list));
    EXPECT_EQ(plat::resolvePath(UnionFilePath()), plat::resolvePath(Path()));
    EXPECT_EQ(Read(), Bytes({2, 0, 0, 0, 0xE9, 0xE4, 0xF5, 0x05}) + Bytes({8}) + plat::toGbk("组合条件") +
                          Bytes({1}) + UnionA() + Bytes({0}));

    UnionConditionList back;
    EXPECT_TRUE(ReadUnionFile(Path(), back));
    ASSERT_EQ(back.size(), 1u); // the empty slot is skipped
    EXPECT_EQ(back[0]->name, "A");
    ASSERT_EQ(back[0]->Count(), 1);
    const UnionSelConditionSub& group = *back[0]->GetAt(0);
    EXPECT_EQ(group.title, kGroupAllTitle);
    EXPECT_EQ(group.join, kJoinAll);
    ASSERT_EQ(group.Count(), 1);
    const SelConditionInfo& c = group.GetAt(0)->info;
    EXPECT_EQ(c.name, "MACD");
    EXPECT_EQ(c.kind, 1);
    EXPECT_EQ(c.period, 6);
    EXPECT_EQ(c.lineName, "DIF");
    EXPECT_EQ(c.compare.op, kCompareCrossUp);
    EXPECT_EQ(c.compare.first, "0");
    EXPECT_EQ(c.compare.second, "");
}

TEST_F(UnionFileTest, DamagedFilesKeepWhatCameBeforeTheDamage)
{
    const std::string slotBytes = Bytes({1}) + UnionA() + Bytes({0});
    const std::string three = Header(3) + slotBytes + Bytes({1}) + UnionA();
    const struct {
        const char* what;
        std::string bytes;
        bool ok;
        size_t unions;
    } cases[] = {
        {"three slots", three, true, 2},
        {"version 100001000", Header(2, 100001000) + slotBytes, false, 0},
        {"cut in the last condition", three.substr(0, three.size() - 4), false, 1},
        {"more slotBytes than bytes", Header(1000000) + slotBytes, false, 1},
        {"negative count", Header(-1) + slotBytes, false, 0},
        {"header cut short", Header(2).substr(0, 6), false, 0},
    };
    for (const auto& c : cases) {
        Write(c.bytes);
        UnionConditionList read;
        EXPECT_EQ(ReadUnionFile(Path(), read), c.ok) << c.what;
        ASSERT_EQ(read.size(), c.unions) << c.what;
        for (const auto& u : read)
            EXPECT_EQ(u->name, "A") << c.what;
    }
    UnionConditionList none;
    std::filesystem::remove(Path());
    EXPECT_FALSE(ReadUnionFile(Path(), none));
    EXPECT_TRUE(none.empty());
}

TEST_F(UnionFileTest, AWriteIntoAReadOnlyFolderFailsAndLeavesTheOldFile)
{
    Write("old");
    UnionConditionList list;
    list.push_back(MacdUnion("A"));
    const std::string path = Path();
    const int result = testsupport::RunWithoutWriteAccess((dir / "Setting").string(), [&] {
        return WriteUnionFile(path, list) ? 1 : 0;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Read(), "old");
}

} // namespace
} // namespace formulatest
