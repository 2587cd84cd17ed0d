// The formula files: the compressed and plain forms, the main and user parts, and bad files.
#include "formula/tree/FormulaTreeFixture.h"

#include "formula/engine/FormulaFileHead.h"
#include "formula/manager/LibraryState.h"
#include "platform/base/Archive.h"
#include "platform/system/Zlib.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <vector>

using namespace formula;

namespace formulatest {
namespace {

std::string Dump(const CTreeCtrlFormula& tree, plat::TreeItem parent = plat::TVI_ROOT)
{
    std::string out;
    for (plat::TreeItem c = tree.getChildItem(parent); c; c = tree.getNextSiblingItem(c)) {
        out += tree.getItemText(c);
        if (tree.getChildItem(c))
            out += "{" + Dump(tree, c) + "}";
        out += ";";
    }
    return out;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

int32_t I32At(const std::string& bytes, size_t at)
{
    int32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

std::vector<std::pair<char, int>> g_notified;
int RecordNotify(void*, intptr_t flag, intptr_t, char code)
{
    g_notified.emplace_back(code, static_cast<int>(flag));
    return 0;
}

class FormulaFilesTest : public FormulaTreeTest {
protected:
    void SetUp() override
    {
        FormulaTreeTest::SetUp();
        g_notified.clear();
        Library().notify = RecordNotify;
    }
    void TearDown() override
    {
        Library().notify = nullptr;
        FormulaTreeTest::TearDown();
    }

    // 技术指标 {常用 {COMMON, TEMP}, 自定义 {MINE}}, 回收站 {OLD}.
    std::unique_ptr<CTreeCtrlFormula> SampleTree()
    {
        auto tree = MakeTree(kTreeTech, kTreeManager);
        tree->setName(kTreeTech);
        CExpValue* common = AddFormula("COMMON", 1, 1, "常用指标");
        CExpValue* temp = AddFormula("TEMP", 1, 0x8000);
        CExpValue* mine = AddFormula("MINE", 1, 16);
        mine->Formula()->SetPassword("secret");
        CExpValue* old = AddFormula("OLD", 1, 16);
        tree->AddItem(kTreeTech, 1, kGroupCommon, common, 0, 0);
        tree->AddItem(kTreeTech, 1, kGroupCommon, temp, 0, 0);
        tree->AddItem(kTreeTech, 1, kGroupUser, mine, 0, 0);
        tree->AddItem(kTreeRecycle, 16, std::string(), old, 0, 0);
        return tree;
    }

    // Empties the shared map (the trees keep pointing at nothing they read again).
    void ForgetFormulas()
    {
        FreeVariableMap(formulas, true);
        formulas = new CMapVariabile;
        SetSharedMaps(formulas, &variables, &functions);
    }

    // A valid plain file of one root, then the caller's changes.
    std::string PlainFile(int32_t version, int32_t count)
    {
        plat::Archive ar;
        FormulaFileHead head;
        head.count = count;
        head.version = version;
        head.signature = kTreeTech;
        head.Serialize(ar);
        ar.writeU8(0);
        ar.writeU8(1);
        ar.writeString(kTreeTech);
        ar.writeU8(1);
        ar.writeI32(27);
        ar.writeI32(27);
        auto bytes = ar.take();
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(FormulaFilesTest, SaveWritesACompressedMainFileAndAUserFileAndReadsBackTheSameTree)
{
    std::string before;
    {
        auto tree = SampleTree();
        ASSERT_EQ(tree->Save(), 1);
        before = Dump(*tree);
    }
    const std::string main = ReadBytes(Indicators() + "技术指标.exp");
    const std::string user = ReadBytes(Indicators() + "技术指标_自定义.exp");
    ASSERT_GT(main.size(), kFormulaBlockHeader);
    EXPECT_EQ(main.compare(0, kFormulaMarkerLength, kFormulaFileMarker), 0);
    EXPECT_EQ(static_cast<size_t>(I32At(main, 260)), main.size() - kFormulaBlockHeader);
    std::vector<uint8_t> plain;
    ASSERT_TRUE(UnpackFormulaFile(main, plain));
    EXPECT_EQ(static_cast<size_t>(I32At(main, 264)), plain.size());
    const std::string gbkUser = "\xD7\xD4\xB6\xA8\xD2\xE5"; // 自定义
    const std::string mainText(plain.begin(), plain.end());
    EXPECT_EQ(mainText.find(gbkUser), std::string::npos);
    std::vector<uint8_t> userPlain;
    ASSERT_TRUE(UnpackFormulaFile(user, userPlain));
    EXPECT_NE(std::string(userPlain.begin(), userPlain.end()).find(gbkUser), std::string::npos);
    // The count at the front of each part: the roots and what lies under them.
    EXPECT_EQ(I32At(mainText, 0), 6); // two roots, 常用, COMMON, TEMP, OLD
    EXPECT_EQ(I32At(std::string(userPlain.begin(), userPlain.end()), 0), 4); // two roots, 自定义, MINE

    ForgetFormulas();
    auto again = MakeTree(kTreeTech, kTreeManager);
    again->Fill(formulas, kTreeTech, 1, 0);
    // TEMP was written without its formula and is gone; the rest reads back as it was.
    std::string expected = before;
    expected.erase(expected.find("TEMP;"), 5);
    EXPECT_EQ(Dump(*again), expected);
    CValue* found = nullptr;
    ASSERT_TRUE(formulas->LookupTyped("OLD", 16, found));
    EXPECT_EQ(static_cast<CExpValue*>(found)->Formula()->GetKind(), 16);
    ASSERT_TRUE(formulas->LookupTyped("MINE", 1, found));
    EXPECT_TRUE(static_cast<CExpValue*>(found)->Formula()->CheckPassword("secret"));
    // The host heard of the one common indicator.
    ASSERT_EQ(g_notified.size(), 1u);
    EXPECT_EQ(g_notified[0], std::make_pair('+', 0));
}

TEST_F(FormulaFilesTest, AnEmptyTreeLeavesItsFilesAndAReadOnlyTreeNeverWrites)
{
    WriteBytes(Indicators() + "技术指标.exp", "old");
    auto empty = MakeTree(kTreeTech, kTreeManager);
    empty->setName(kTreeTech);
    EXPECT_EQ(empty->Save(), 0);
    auto sample = SampleTree();
    sample->setMode(kTreeReadOnly);
    EXPECT_EQ(sample->Save(), 0);
    EXPECT_EQ(ReadBytes(Indicators() + "技术指标.exp"), "old");
}

TEST_F(FormulaFilesTest, SaveMakesAMissingIndicatorsFolder)
{
    auto tree = SampleTree();
    ASSERT_FALSE(std::filesystem::exists(Indicators()));
    EXPECT_EQ(tree->Save(), 1);
    EXPECT_TRUE(std::filesystem::exists(Indicators() + "技术指标.exp"));
}

TEST_F(FormulaFilesTest, AnExplicitPathHoldsEveryRecordAndTouchesNoOtherFile)
{
    const std::string chosen = (dir / "chosen.exp").string();
    {
        auto tree = SampleTree();
        tree->setName(std::string());
        ASSERT_EQ(tree->LoadOrSave(0, chosen, nullptr, 0), 1);
    }
    EXPECT_FALSE(std::filesystem::exists(Indicators()));
    ForgetFormulas();
    auto again = MakeTree(kTreeTech, kTreeManager);
    ASSERT_EQ(again->LoadOrSave(1, chosen, nullptr, 0), 1);
    EXPECT_NE(again->FindGroup(kGroupUser), 0u);
    CValue* found = nullptr;
    EXPECT_TRUE(formulas->LookupTyped("MINE", 1, found));
}

TEST_F(FormulaFilesTest, ReadingWithTheTemporaryFlagMarksEveryFormula)
{
    SampleTree()->Save();
    ForgetFormulas();
    auto again = MakeTree(kTreeTech, kTreeManager);
    again->setName(kTreeTech);
    ASSERT_EQ(again->LoadOrSave(1, std::string(), nullptr, kStyleTemporary), 1);
    CValue* found = nullptr;
    ASSERT_TRUE(formulas->LookupTyped("COMMON", 1, found));
    EXPECT_TRUE(static_cast<CExpValue*>(found)->Formula()->HasStyle(kStyleTemporary));
}

TEST_F(FormulaFilesTest, BadFilesReadAsNothingDone)
{
    const std::string valid = PlainFile(kFormulaFileVersion, 1);
    std::string header(kFormulaBlockHeader, '\0');
    std::memcpy(header.data(), kFormulaFileMarker, kFormulaMarkerLength);
    auto packed = plat::zlibCompress(std::vector<uint8_t>(valid.begin(), valid.end()));
    ASSERT_TRUE(packed);
    const std::string zipped(packed->begin(), packed->end());
    auto compressed = [&](int32_t packedLength, int32_t plainLength) {
        std::string h = header;
        std::memcpy(h.data() + 260, &packedLength, 4);
        std::memcpy(h.data() + 264, &plainLength, 4);
        return h + zipped;
    };
    const int32_t n = static_cast<int32_t>(zipped.size());
    const int32_t plainSize = static_cast<int32_t>(valid.size());
    std::string truncated = valid;
    truncated.resize(truncated.size() - 12); // inside the root's text
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"only the block header", header},
        {"a packed length past the data", compressed(n + 1, plainSize)},
        {"an inflated length unlike the plain one", compressed(n, plainSize + 1)},
        {"a zero plain length", compressed(n, 0)},
        {"another version", PlainFile(100001000, 1)},
        {"a negative count", PlainFile(kFormulaFileVersion, -1)},
        {"a count the bytes cannot hold", PlainFile(kFormulaFileVersion, 1000000)},
        {"a truncated string", truncated},
        {"a bad value tag", PlainFile(kFormulaFileVersion, 1).replace(17, 1, "\x07")},
    };
    for (const auto& c : cases) {
        WriteBytes(Indicators() + "技术指标.exp", c.bytes);
        auto tree = MakeTree(kTreeTech, kTreeManager);
        tree->setName(kTreeTech);
        EXPECT_EQ(tree->LoadOrSave(1, std::string(), nullptr, 0), 0) << c.what;
    }
    // The sound forms of the same bytes read.
    for (const std::string& good : {valid, compressed(n, plainSize)}) {
        WriteBytes(Indicators() + "技术指标.exp", good);
        auto tree = MakeTree(kTreeTech, kTreeManager);
        tree->setName(kTreeTech);
        EXPECT_EQ(tree->LoadOrSave(1, std::string(), nullptr, 0), 1);
        EXPECT_NE(tree->FindRoot(kTreeTech), 0u);
    }
    EXPECT_LT(valid.size(), kFormulaBlockHeader); // short files are plain ones
}

TEST_F(FormulaFilesTest, ABadRecordKeepsWhatWasInserted)
{
    std::string bytes = PlainFile(kFormulaFileVersion, 2); // the second record is missing
    WriteBytes(Indicators() + "技术指标.exp", bytes + std::string(12, '\x09'));
    auto tree = MakeTree(kTreeTech, kTreeManager);
    tree->setName(kTreeTech);
    EXPECT_EQ(tree->LoadOrSave(1, std::string(), nullptr, 0), 0);
    EXPECT_NE(tree->FindRoot(kTreeTech), 0u);
}

TEST_F(FormulaFilesTest, AFailedWriteReturnsNothingDone)
{
    auto tree = SampleTree();
    // A file stands where the folder should be.
    WriteBytes((dir / "blocked").string(), "x");
    EXPECT_EQ(tree->LoadOrSave(0, (dir / "blocked" / "x.exp").string(), nullptr, 0), 0);
    if (::geteuid() == 0)
        return; // permissions do not stop the super-user
    std::filesystem::create_directories(Indicators());
    WriteBytes(Indicators() + "技术指标.exp", "old");
    std::filesystem::permissions(Indicators(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_EQ(tree->Save(), 0);
    std::filesystem::permissions(Indicators(), std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadBytes(Indicators() + "技术指标.exp"), "old");
}

} // namespace
} // namespace formulatest
