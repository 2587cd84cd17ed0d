// The search worker under load: a burst of texts, a replacement of the ranges and the end of the
// window while a pass runs (also run in the thread and address sanitizer builds).
#include "KeyboardFixture.h"

#include <chrono>
#include <string>

namespace formulatest {
namespace {

using namespace formula;

class KeyboardThreadsTest : public KeyboardTest {
protected:
    void SetUp() override
    {
        KeyboardTest::SetUp();
        std::vector<StockRow> rows;
        codes.reserve(kStocks);
        names.reserve(kStocks);
        for (int i = 0; i < kStocks; ++i) {
            codes.push_back(std::to_string(600000 + i));
            names.push_back("股票" + std::to_string(i));
        }
        for (int i = 0; i < kStocks; ++i)
            rows.push_back({codes[i].c_str(), names[i].c_str(), "GP"});
        big = MakeBourse(0x1101, rows);
    }
    void UseBig(CKeyboardDataList& list, CKtBourseInfo* bourse)
    {
        KtStockPosition all;
        all.count = kStocks;
        all.bourse = bourse;
        std::vector<KtStockPosition*> ranges{&all};
        formula::ExpressRequest request(0x500);
        request.data = &ranges;
        list.OnExpressRequest(0x500, request);
    }

    static constexpr int kStocks = 30000;
    std::vector<std::string> codes, names;
    std::unique_ptr<CKtBourseInfo> big;
};

TEST_F(KeyboardThreadsTest, ABurstOfTextsLeavesTheLastTextsLines)
{
    CKeyboardDataList& list = MakeKeyboard().List();
    UseBig(list, big.get());
    const std::vector<std::string> texts = {"6", "60", "600", "6001", "60012"};
    std::string last;
    for (int i = 0; i < 200; ++i) {
        last = texts[i % texts.size()];
        list.StartSearch(last);
    }
    ASSERT_TRUE(WaitForPass(list));
    ASSERT_NE(list.Shown(), nullptr);
    int expected = 0;
    for (int i = 0; i < kStocks; ++i)
        expected += codes[i].rfind(last, 0) == 0 || names[i].find(last) != std::string::npos;
    EXPECT_EQ(list.getCount(), expected);
    for (int i = 0; i < list.getCount(); ++i)
        ASSERT_NE(list.getText(i).find(last), std::string::npos) << i;
}

TEST_F(KeyboardThreadsTest, ReplacingTheRangesInMidPassIsClean)
{
    CKeyboardDataList& list = MakeKeyboard().List();
    UseBig(list, big.get());
    list.StartSearch("6");
    auto other = MakeBourse(0x1201, {{"600999", "替换", "TH"}});
    UseBig(list, other.get());
    big.reset(); // the pass reads its own copy
    list.StartSearch("60");
    ASSERT_TRUE(WaitForPass(list));
    EXPECT_EQ(Lines(list), std::vector<std::string>{"600999 替换 TH"});
}

TEST_F(KeyboardThreadsTest, TheWindowEndsQuicklyInMidPass)
{
    CKeyboardDataList& list = MakeKeyboard().List();
    UseBig(list, big.get());
    list.StartSearch("6");
    const auto start = std::chrono::steady_clock::now();
    keyboard.reset();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 200);
    plat::App::processEvents(20); // a pass posted meanwhile is dropped with its payload
}

} // namespace
} // namespace formulatest
