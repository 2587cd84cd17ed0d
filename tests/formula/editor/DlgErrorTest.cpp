// The compile result list: lines in the engine's order, the first range selected in characters.
#include "formula/tree/FormulaTreeFixture.h"

#include "formula/editor/DlgError.h"

#include <utility>
#include <vector>

using namespace formula;

namespace formulatest {
namespace {

class Source : public CompileErrorTarget {
public:
    std::string text;
    std::vector<std::pair<int, int>> selected;
    std::string SourceText() const override { return text; }
    void SelectRange(int start, int end) override { selected.emplace_back(start, end); }
};

class DlgErrorTest : public FormulaTreeTest {
protected:
    void SetUp() override
    {
        FormulaTreeTest::SetUp();
        list = std::make_unique<CDlgError>(host.get(), &source);
        ASSERT_TRUE(list->Create(host.get()));
        ClearErrors();
    }
    void TearDown() override
    {
        ClearErrors();
        list.reset();
        FormulaTreeTest::TearDown();
    }
    std::string Line(int i) { return list->List().getItemText(i, 0); }
    static std::string Expected(int code, const std::string& text, int start, int end)
    {
        std::string message;
        GetErrorText(code, message);
        return "错误号:" + std::to_string(code) + ";错误信息:" + text + " (" + message + ")错误行列:" +
               std::to_string(start) + "-" + std::to_string(end);
    }

    Source source;
    std::unique_ptr<CDlgError> list;
};

TEST_F(DlgErrorTest, EveryErrorOfACompileIsALineAndTheFirstRangeIsSelectedInCharacters)
{
    EXPECT_EQ(GetErrorWindow(), list.get());
    // Bytes 5 to 7 of the GBK text are "MA": characters 3 to 5 after the two Chinese ones.
    source.text = "中文 MA(C,5)";
    AddCompileError(new nodErrorInfo(kErrNameUndefined, 5, 7, "M\r\nA", ""));
    AddCompileError(new nodErrorInfo(kErrMissingQuote, 8, 9, "C", ""));
    AddCompileError(new nodErrorInfo(kErrPeriod, -1, -1, "5", ""));
    ASSERT_EQ(list->List().getItemCount(), 3);
    EXPECT_EQ(Line(0), Expected(kErrNameUndefined, "MA", 5, 7));
    EXPECT_EQ(Line(1), Expected(kErrMissingQuote, "C", 8, 9));
    EXPECT_EQ(Line(2), Expected(kErrPeriod, "5", -1, -1));
    ASSERT_EQ(source.selected.size(), 1u);
    EXPECT_EQ(source.selected[0], std::make_pair(3, 5));
}

TEST_F(DlgErrorTest, AnErrorWithoutPositionsSelectsNothingAndAPassedCompileLeavesOneLine)
{
    source.text = "X";
    AddCompileError(new nodErrorInfo(kErrPeriod, -1, 3, "X", ""));
    EXPECT_TRUE(source.selected.empty());
    list->Clear();
    list->send(kErrorMessage, 0, 0);
    ASSERT_EQ(list->List().getItemCount(), 1);
    EXPECT_EQ(Line(0), kCompilePassed);
}

TEST_F(DlgErrorTest, ByteOffsetsBecomeCharacterPositions)
{
    const struct {
        const char* text;
        int bytes;
        int chars;
    } cases[] = {{"ABC", 2, 2}, {"中文AB", 4, 2}, {"中文AB", 5, 3}, {"中", 1, 1}, {"中", 9, 1}, {"A", -3, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CharPosOfGbkOffset(c.text, c.bytes), c.chars) << c.text << " " << c.bytes;
}

TEST_F(DlgErrorTest, TheEngineForgetsTheListWhenItGoes)
{
    list.reset();
    EXPECT_EQ(GetErrorWindow(), nullptr);
}

} // namespace
} // namespace formulatest
