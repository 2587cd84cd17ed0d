// The result lists of a trading-system test: runs, per-stock results and deals in report-style
// list controls.
#pragma once

#include "formula/tradetest/ExchResults.h"

#include <memory>
#include <string>
#include <vector>

namespace plat {
class ImageList;
class ListView;
} // namespace plat

namespace formula {

class CExchCalcMain;

// The two row pictures: 0 a loss (or a close), 1 a gain (or a purchase). UI thread.
const plat::ImageList& ExchResultImages();

// The cell of a result column of a summary or stock result ("%.2f%%", "%d次").
std::string FormatResultCell(const TCaclOneStockResult& result, int column);

void SetupRunColumns(plat::ListView& list);
void AddRunRow(plat::ListView& list, const TExchCaclResult& run);
void SetupStockColumns(plat::ListView& list);
void AddResultRow(plat::ListView& list, const TCaclOneStockResult& result);
void SetupDealColumns(plat::ListView& list);
void AddDealRow(plat::ListView& list, const TDealFlowStock& flow, const TDealFlowItem& deal);

// One row per run; 0 and nothing while a run is active.
int FillRunList(plat::ListView& list, const CExchCalcMain& test);
// The summary row, then one row per stock result.
void FillStockResults(plat::ListView& list, const TExchCaclResult& run);
// The deals of one flow, or for an index outside the flows every deal sorted by date.
void FillDeals(plat::ListView& list, const std::vector<std::unique_ptr<TDealFlowStock>>& flows, int index);

} // namespace formula
