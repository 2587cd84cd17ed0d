// The library's shared state: the main window's table of shared objects and the host allocator.
#include "formula/engine/DoubleValue.h"
#include "formula/engine/EngineErrors.h"
#include "formula/functions/HolderRecord.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/MapVariabile.h"
#include "formula/manager/SharedObjects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace formula {
namespace {

int g_hostAllocs = 0;
void* CountingAlloc(uintptr_t arg, int kind)
{
    ++g_hostAllocs;
    return DefaultHostAlloc(arg, kind);
}

void BuildTwo(CMapVariabile*& functions)
{
    functions->Add("CLOSE", new CFunExpresion(203, "CLOSE", 0, nullptr));
    functions->Add("MA", new CFunExpresion(240, "MA", 2, nullptr));
}

TEST(SharedObjectsTest, TakesTheHostTableOnceAndFillsItsFunctionMap)
{
    static CMapVariabile formulas, variables, functions;
    int imageList = 0, support = 0, further = 0;
    SharedObjectTable table;
    table.formulas = &formulas;
    table.variables = &variables;
    table.functions = &functions;
    table.imageList = &imageList;
    table.support = &support;
    table.alloc = CountingAlloc;
    table.free = DefaultHostFree;
    // Entry 10 is the address of the host's code-map variable; it is read once, when taken.
    int codeMap = 0;
    void* codeMapVariable = &codeMap;
    table.frameRecord = &codeMapVariable;
    // The host answers its array of pointers, with an entry of its own after the fixed slots.
    std::vector<void*> entries = table.ToEntries();
    entries.push_back(&further);
    int asked = 0;
    uintptr_t askedWith = 99;
    SetSystemFunctionBuilder(BuildTwo);
    SetErrorWindow(nullptr);
    ForgetSharedObjects(); // a manager made by an earlier test took the table already
    auto send = [&](uintptr_t wParam, void*) -> void* {
        ++asked;
        askedWith = wParam;
        return wParam == 0 ? &entries : nullptr;
    };
    EXPECT_EQ(InitSharedObjects(send), &formulas);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(askedWith, 0u);
    EXPECT_TRUE(SharedObjectsReady());
    EXPECT_EQ(functions.GetOrderCount(), 2);
    EXPECT_EQ(SharedFunctionMap(), &functions);
    EXPECT_EQ(SharedFormulaMap(), &formulas);
    // The image list at slot 6 is kept as the host's and never taken for the error window.
    EXPECT_EQ(SharedObjects().imageList, &imageList);
    EXPECT_EQ(SharedObjects().support, &support);
    EXPECT_EQ(GetErrorWindow(), nullptr);
    EXPECT_EQ(SharedObjects().alloc, &CountingAlloc);
    EXPECT_EQ(SharedCodeMap(), &codeMap);
    codeMapVariable = nullptr;
    EXPECT_EQ(SharedCodeMap(), &codeMap);
    // Later calls return at once without asking again or building a second time.
    EXPECT_EQ(InitSharedObjects(send), &formulas);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(functions.GetOrderCount(), 2);
    void* series = HostAlloc(3, kHostSeries);
    EXPECT_EQ(g_hostAllocs, 1);
    HostFree(series, kHostSeries);
    SetSystemFunctionBuilder(nullptr);
    SetSharedMaps(nullptr, nullptr, nullptr);
    FreeVariableMap(&functions, false);
    SetCompileDataSender({}); // the sender holds this test's locals: later tests must not call it
}

// A pass that frees its series and asks again for the same sizes gets back the ones freed last,
// whose records are the likeliest still in the cache: neither the oldest kept of the size nor,
// when the store is full of series of other sizes, a fresh one.
TEST(SharedObjectsTest, ASeriesFreedLastServesTheNextOfItsSize)
{
    constexpr uintptr_t n = 5;
    std::vector<DoubleValue*> others;
    for (int k = 0; k < 40; ++k)
        others.push_back(static_cast<DoubleValue*>(DefaultHostAlloc(n + 1 + uintptr_t(k), kHostSeries)));
    for (DoubleValue* other : others)
        DefaultHostFree(other, kHostSeries);
    DoubleValue* first = static_cast<DoubleValue*>(DefaultHostAlloc(n, kHostSeries));
    DoubleValue* second = static_cast<DoubleValue*>(DefaultHostAlloc(n, kHostSeries));
    DoubleValue* third = static_cast<DoubleValue*>(DefaultHostAlloc(n, kHostSeries));
    ASSERT_TRUE(first && second && third);
    DefaultHostFree(first, kHostSeries);
    DefaultHostFree(second, kHostSeries);
    DefaultHostFree(third, kHostSeries);
    DoubleValue* again = static_cast<DoubleValue*>(DefaultHostAlloc(n, kHostSeries));
    DoubleValue* next = static_cast<DoubleValue*>(DefaultHostAlloc(n, kHostSeries));
    EXPECT_EQ(again, third);
    EXPECT_EQ(next, second);
    DefaultHostFree(next, kHostSeries);
    DefaultHostFree(again, kHostSeries);
}

TEST(SharedObjectsTest, DefaultAllocatorKinds)
{
    auto* series = static_cast<DoubleValue*>(DefaultHostAlloc(4, kHostSeries));
    ASSERT_NE(series, nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(series[i].IsNoValue());
    series[2].value = 9.0;
    DefaultHostFree(series, kHostSeries);
    // A freed series may serve the next one of its size, but always comes back without values.
    auto* again = static_cast<DoubleValue*>(DefaultHostAlloc(4, kHostSeries));
    ASSERT_NE(again, nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(again[i].IsNoValue());
    DefaultHostFree(again, kHostSeries);
    EXPECT_EQ(DefaultHostAlloc(0, kHostSeries), nullptr);
    EXPECT_EQ(DefaultHostAlloc(uintptr_t(1) << 40, kHostSeries), nullptr);

    auto* block = static_cast<unsigned char*>(DefaultHostAlloc(16, kHostZeroBlock));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0] | block[15], 0);
    DefaultHostFree(block, kHostZeroBlock);

    // A holder is copied with copies of its text and series.
    HolderRecord source;
    source.bytes[3] = 0xAB;
    source.number = 2.5;
    const std::string shown = "标记";
    HolderAttach(source, &shown);
    source.series = static_cast<DoubleValue*>(DefaultHostAlloc(2, kHostSeries));
    source.count = 2;
    source.series[1].value = 7.0;
    auto* holder = static_cast<HolderRecord*>(DefaultHostAlloc(reinterpret_cast<uintptr_t>(&source), kHostHolderRecord));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->bytes[3], 0xAB);
    EXPECT_EQ(holder->number, 2.5);
    ASSERT_NE(holder->text, nullptr);
    EXPECT_NE(holder->text, source.text);
    EXPECT_EQ(*holder->text, shown);
    ASSERT_EQ(holder->count, 2);
    EXPECT_NE(holder->series, source.series);
    EXPECT_EQ(+holder->series[1].value, 7.0);
    EXPECT_TRUE(holder->series[0].IsNoValue());
    DefaultHostFree(holder, kHostHolderRecord);
    HolderReleaseAll(source);
    EXPECT_EQ(source.text, nullptr);
    EXPECT_EQ(source.series, nullptr);
    auto* blank = static_cast<HolderRecord*>(DefaultHostAlloc(0, kHostHolderRecord));
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->bytes[0], 0);
    EXPECT_EQ(blank->text, nullptr);
    DefaultHostFree(blank, kHostHolderRecord);

    std::vector<void*> blocks;
    void* appended = DefaultHostAlloc(reinterpret_cast<uintptr_t>(&blocks), kHostListRecord);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0], appended);
    DefaultHostFree(appended, kHostListRecord);

    const std::string text = "文本";
    auto* copy = static_cast<std::string*>(DefaultHostAlloc(reinterpret_cast<uintptr_t>(&text), kHostTextCopy));
    EXPECT_EQ(*copy, text);
    DefaultHostFree(copy, kHostTextCopy);
    auto* empty = static_cast<std::string*>(DefaultHostAlloc(0, kHostEmptyText));
    EXPECT_TRUE(empty->empty());
    DefaultHostFree(empty, kHostEmptyText);
    EXPECT_EQ(DefaultHostAlloc(1, 42), nullptr);
    DefaultHostFree(nullptr, kHostSeries);
}

// A host that knows one string, and counts what it hands out and gets back.
int g_textsOut = 0;
void* OneStringHost(uintptr_t id, int kind)
{
    if (kind != kHostResourceText || id != 128)
        return nullptr;
    ++g_textsOut;
    return new std::string("Orvex行情分析终端");
}
void OneStringFree(void* pointer, int kind)
{
    if (kind == kHostResourceText && pointer) {
        --g_textsOut;
        delete static_cast<std::string*>(pointer);
    }
}

TEST(SharedObjectsTest, StringsComeFromTheHostAndAreGivenBack)
{
    std::string out = "before";
    ASSERT_TRUE(LoadHostString(OneStringHost, OneStringFree, 128, out));
    EXPECT_EQ(out, "Orvex行情分析终端");
    EXPECT_EQ(g_textsOut, 0);
    out = "kept";
    EXPECT_FALSE(LoadHostString(OneStringHost, OneStringFree, 129, out));
    EXPECT_EQ(out, "kept");
    // Without a host that knows strings there are none.
    EXPECT_FALSE(LoadHostString(DefaultHostAlloc, DefaultHostFree, 128, out));
    EXPECT_FALSE(LoadHostString(nullptr, OneStringFree, 128, out));
    EXPECT_EQ(out, "kept");
}

} // namespace
} // namespace formula
