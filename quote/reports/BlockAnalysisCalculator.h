// The hot-block calculation: the report's block functions evaluated for every loaded block over
// the member quotes of the last answer, on the UI thread in short timer slices, each block's
// values sent to the report grid as "Compile Data" 4 and the end as 5.
#pragma once

#include "chart/ReportSliceRun.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace formula {
struct BlockInfo;
}
using formula::BlockInfo;
struct ReportColumnDef;
struct StockUserInfo;
namespace formula {
struct SelStockRequest;
}

class BlockAnalysisCalculator : public ReportSliceRun {
public:
    BlockAnalysisCalculator();
    ~BlockAnalysisCalculator() override;

    // The run of a block-analysis request for the target grid (a run going on is stopped
    // first); false when the request carries no columns or no block list.
    static bool Start(plat::WindowId target, const formula::SelStockRequest& request);
    // Stops the run between two blocks; the target gets its end (code 5). False when none runs.
    static bool Stop();
    static BlockAnalysisCalculator* Current();

    // One block's row: the values of the numeric columns and the member names of the two
    // leader columns, keyed by column id. Public for the tests.
    struct BlockValues {
        std::vector<std::pair<int, double>> values;
        std::vector<std::pair<int, std::string>> texts;
    };
    static BlockValues ComputeBlock(const BlockInfo& block, const std::vector<ReportColumnDef*>& columns,
                                    const void* quoteMap);

protected:
    bool StepOne() override;
    bool IsCurrentRun() const override { return Current() == this; }
    void Finish() override;

private:
    void ComputeOne(std::size_t index);

    plat::WindowId m_target = 0;
    std::vector<ReportColumnDef*> m_columns;
    const std::vector<std::unique_ptr<BlockInfo>>* m_blocks = nullptr;
    const void* m_quotes = nullptr;
    std::size_t m_next = 0;
};
