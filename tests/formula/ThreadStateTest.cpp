// What the engine keeps between calls belongs to the thread that calculates: a screening's
// workers each evaluate with their own default source, last result and reported errors.
#include "FormulaFixture.h"

#include "formula/engine/SharedObjectTable.h"

#include <functional>
#include <thread>

namespace formula::test {
namespace {

using ThreadStateTest = FormulaTest;

TEST_F(ThreadStateTest, EachThreadSeesOnlyWhatItSetItself)
{
    CKtDataSource mine, theirs;
    // A count no other series of the test has.
    constexpr uintptr_t kCount = 12347;
    DoubleValue* given = static_cast<DoubleValue*>(HostAlloc(kCount, kHostSeries));
    struct Item {
        const char* what;
        std::function<void(bool mainThread)> set;        // the thread's own value
        std::function<bool(bool mainThread)> holdsOwn;   // the thread sees its own value
        std::function<bool()> untouched;                 // as a thread that set nothing sees it
        std::function<void()> clear;
    };
    const Item items[] = {
        {"default source", [&](bool main) { SetDefaultDataSource(main ? &mine : &theirs, main ? 1 : 2); },
         [&](bool main) { return GetDefaultDataSource() == (main ? &mine : &theirs); },
         [] { return GetDefaultDataSource() == nullptr; }, [] { SetDefaultDataSource(nullptr, 0); }},
        {"errors", [](bool main) { for (int i = 0; i < (main ? 1 : 3); ++i) AddCompileError(new nodErrorInfo(7, -1, -1, {}, {})); },
         [](bool main) { return GetErrorCount() == (main ? 1 : 3); }, [] { return GetErrorCount() == 0; },
         [] { ClearErrors(); }},
        {"last result", [](bool main) {
             CExpression e;
             e.Compile(main ? "1+1" : "2+5");
             CLineProperty line;
             e.CalcLine(&line, 0, 0, nullptr, nullptr);
         },
         [](bool main) { return EngineScalar() == (main ? 2.0 : 7.0); }, [] { return EngineScalar() == kNoValue; },
         [] {}},
        // A series given back is kept for the next of its size on the thread that gave it.
        {"kept series", [&](bool main) { HostFree(main ? given : HostAlloc(kCount, kHostSeries), kHostSeries); },
         [&](bool main) {
             DoubleValue* again = static_cast<DoubleValue*>(HostAlloc(kCount, kHostSeries));
             const bool own = main ? again == given : again != given;
             if (main)
                 given = again;
             else
                 HostFree(again, kHostSeries);
             return own;
         },
         [&] {
             DoubleValue* fresh = static_cast<DoubleValue*>(HostAlloc(kCount, kHostSeries));
             const bool untouched = fresh != given;
             HostFree(fresh, kHostSeries);
             return untouched;
         },
         [] {}},
    };
    for (const Item& item : items) {
        item.set(true);
        bool untouched = false, own = false;
        std::thread other([&] {
            untouched = item.untouched();
            item.set(false);
            own = item.holdsOwn(false);
            item.clear();
        });
        other.join();
        EXPECT_TRUE(untouched) << item.what << ": another thread saw this one's";
        EXPECT_TRUE(own) << item.what;
        EXPECT_TRUE(item.holdsOwn(true)) << item.what << ": another thread's set this one's";
        item.clear();
    }
    HostFree(given, kHostSeries);
}

} // namespace
} // namespace formula::test
