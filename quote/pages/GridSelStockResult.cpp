#include "quote/pages/GridSelStockResult.h"

namespace {

CGridSelStockResult::BlockDialogRunner& selResultBlockRunner()
{
    static CGridSelStockResult::BlockDialogRunner runner;
    return runner;
}

} // namespace

void CGridSelStockResult::SetBlockDialogRunner(BlockDialogRunner runner) { selResultBlockRunner() = std::move(runner); }

int CGridSelStockResult::OnAddToBlock()
{
    const BlockDialogRunner& runner = selResultBlockRunner();
    return runner ? runner(kBlockManagerMode, this) : 0;
}
