// A report run over ranges of instruments (the period statistics report): the ranges it was run
// over, for a report of another period over the same ones.
#pragma once

#include <vector>

namespace formula {
struct StockArea;
}

class RangeReport {
public:
    virtual ~RangeReport() = default;

    // The ranges the report shows now (not owned); empty before a run.
    virtual const std::vector<formula::StockArea*>& ReportRanges() = 0;
};
