// Trade statistics of a test run and the parameter texts of runs and tests.
#pragma once

#include "formula/tradetest/ExchResults.h"

#include <memory>
#include <string>

namespace formula {

class CExchCalcMain;

// One stock's statistics from its trading record.
std::unique_ptr<TCaclOneStockResult> ComputeStockResult(const TDealFlowStock& flow);
// Fills the run's summary from its per-stock results; perStock is the model's flag. 1.
int CombineResults(TExchCaclResult& run, int perStock);
// For the test's last run: a result per flow, then the summary; 0 when there is nothing.
int ComputeRunStatistics(CExchCalcMain* test);

// "%.2f" without trailing zeros and point: 1.50 -> "1.5", 2.00 -> "2".
std::string FormatParamValue(double value);
// "(1.5,2)"; "无参数" for a run without values.
std::string FormatRunValues(const TExchCaclResult* run);
// The formula's current numeric parameter values as "(5,10,20)".
std::string FormatFormulaParams(const CExchCalcMain& test);
// With parameters marked: dashed puts "-" in their places, else the text of the run with the key.
std::string FormatTestParams(const CExchCalcMain& test, bool dashed, int runKey);

} // namespace formula
