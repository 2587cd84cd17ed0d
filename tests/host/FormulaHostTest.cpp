// The registered formula host: the free calls hand their arguments to it and give back its
// answers; without one a calculation finds no records, no windows and an empty range.
#include "host/FormulaHost.h"

#include "common/instruments/StockUserInfo.h"
#include "formula/data/ExchangeRecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The host hands the run's dialog on as a pointer only.
class StubProgressDisplay final : public ProgressDisplay {
public:
    void SetStatusText(const std::string&) override {}
    void SetProgressPos(double) override {}
    void StopRunThroughFlag(std::atomic<int>*) override {}
    plat::Window* ProgressWindow() override { return nullptr; }
};

class FakeFormulaHost final : public FormulaHost {
public:
    std::vector<std::string> calls;
    const StockUserInfo* askedStock = nullptr;
    int askedChannel = 0;
    const std::vector<formula::StockArea*>* askedRange = nullptr;
    std::uint32_t askedCommand = 0;
    plat::Window* askedParent = nullptr;
    const void* record = nullptr;
    StockUserInfo* rangeStock = nullptr;  // what a range built holds
    ProgressDisplay* dialog = nullptr;       // the live dialog; LiveOrNew makes one when none

    const void* RealTimeRecord(const StockUserInfo* stock, int channel) override
    {
        calls.push_back("record");
        askedStock = stock;
        askedChannel = channel;
        return record;
    }
    void BuildStockRange(const std::vector<formula::StockArea*>* range) override
    {
        calls.push_back("range");
        askedRange = range;
        GetFormulaCalcContext().stocks.assign(1, rangeStock);
    }
    bool OpenLibraryWindowOfCommand(std::uint32_t command) override
    {
        calls.push_back("library");
        askedCommand = command;
        return command == 29864;
    }
    ProgressDisplay* LiveRunProgress() override
    {
        calls.push_back("live");
        return dialog;
    }
    ProgressDisplay* LiveOrNewRunProgress(plat::Window* parent, bool* made) override
    {
        calls.push_back("liveOrNew");
        askedParent = parent;
        if (made) *made = dialog == nullptr;
        if (!dialog) dialog = &made_;
        return dialog;
    }
    void CloseRunProgress() override
    {
        calls.push_back("close");
        dialog = nullptr;
    }

private:
    StubProgressDisplay made_;
};

} // namespace

TEST(FormulaHostUnregistered, ACalculationFindsNothingAndALeftRangeEmpties)
{
    ASSERT_EQ(GetFormulaHost(), nullptr);
    StockUserInfo stock;
    EXPECT_EQ(FormulaRealTimeRecord(&stock, 1), nullptr);
    // The instruments of an earlier range must not stand for a range that could not be built.
    GetFormulaCalcContext().stocks.assign(2, &stock);
    std::vector<formula::StockArea*> range;
    FormulaBuildStockRange(&range);
    EXPECT_TRUE(GetFormulaCalcContext().stocks.empty());
    EXPECT_FALSE(FormulaOpenLibraryWindow(29864));
    EXPECT_EQ(FormulaLiveRunProgress(), nullptr);
    bool made = true;
    plat::Window parent;
    EXPECT_EQ(FormulaLiveOrNewRunProgress(&parent, &made), nullptr);
    EXPECT_FALSE(made);
    FormulaCloseRunProgress();
}

// Every call reaches the host with its arguments, and the host's answer is the caller's; the
// run's dialog is made once, found while it lives and gone once closed.
TEST(FormulaHostRegistered, CallsHandOnTheirArgumentsAndTheRunDialogLivesUntilClosed)
{
    FakeFormulaHost fake;
    SetFormulaHost(&fake);
    StockUserInfo stock;
    const int kept = 7;
    fake.record = &kept;
    fake.rangeStock = &stock;
    EXPECT_EQ(FormulaRealTimeRecord(&stock, 3), &kept);
    EXPECT_EQ(fake.askedStock, &stock);
    EXPECT_EQ(fake.askedChannel, 3);

    std::vector<formula::StockArea*> range;
    FormulaBuildStockRange(&range);
    EXPECT_EQ(fake.askedRange, &range);
    ASSERT_EQ(GetFormulaCalcContext().stocks.size(), 1u);
    EXPECT_EQ(GetFormulaCalcContext().stocks[0], &stock);

    EXPECT_TRUE(FormulaOpenLibraryWindow(29864));
    EXPECT_FALSE(FormulaOpenLibraryWindow(29999));
    EXPECT_EQ(fake.askedCommand, 29999u);

    plat::Window parent;
    EXPECT_EQ(FormulaLiveRunProgress(), nullptr);
    bool made = false;
    ProgressDisplay* first = FormulaLiveOrNewRunProgress(&parent, &made);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(made);
    EXPECT_EQ(fake.askedParent, &parent);
    EXPECT_EQ(FormulaLiveOrNewRunProgress(nullptr, &made), first);
    EXPECT_FALSE(made);
    EXPECT_EQ(FormulaLiveRunProgress(), first);
    FormulaCloseRunProgress();
    EXPECT_EQ(FormulaLiveRunProgress(), nullptr);
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"record", "range", "library", "library", "live", "liveOrNew",
                                                    "liveOrNew", "live", "close", "live"}));
    SetFormulaHost(nullptr);
    GetFormulaCalcContext().stocks.clear();
}

TEST(FormulaHostSend, CompileDataToNoWindowGivesNothing)
{
    EXPECT_EQ(SendCompileDataTo(0, 4, 1), 0);
    EXPECT_EQ(SendCompileDataTo(plat::WindowId(0x7FFFFFF0), 4, 1), 0);
}
