// The records and the arithmetic of block analysis: the project columns, the per-tab rows, the
// code index of a tab's instruments, the block statistics, the value formats and the
// definitions file of the projects.
#pragma once

#include "common/instruments/CodeInfo.h"
#include "formula/data/ExchangeRecords.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace formula {

inline constexpr int kProjectColumnWidth = 70;
inline constexpr int kFixedColumns = 2; // "板块名" and "股票数"
inline constexpr int kMethodMean = 0;
inline constexpr int kMethodWeighted = 1;
inline constexpr int kMethodSum = 2;
inline constexpr const char* kBlockDefinitionsFile = "blockanalyse.def";

// One list column; from index 2 on a project.
struct ListColHandName {
    std::string name;
    std::string formula;
    int32_t method = kMethodMean;
    int32_t format = 1;
    int32_t width = kProjectColumnWidth;
};

// One block's row: value[0] its instrument count, value[k-1] the result of column k (k >= 2).
struct LineDrowData {
    std::string name;
    std::vector<double> values;
};

// The rows of one tab; columns is the column count the values cover (2 until computed).
struct ListDrowData {
    int32_t columns = kFixedColumns;
    std::vector<LineDrowData> rows;
};

// One instrument of a tab's code index: its numeric code, its whole code and its position in
// the tab's instrument list.
struct StockSortData {
    int32_t key = 0;
    CodeInfo code;
    int32_t index = 0;
};

// The code index of a tab, sorted by the numeric code, then the market word, then the code
// text, so that one code of two markets keeps two entries.
class TabStockSortData {
public:
    void Rebuild(const std::vector<StockUserInfo*>& stocks);
    // The position in the tab's instrument list of the instrument with this code; -1 for none.
    int Find(const CodeInfo& code) const;
    const std::vector<StockSortData>& Entries() const { return m_entries; }

private:
    std::vector<StockSortData> m_entries;
};

// The numeric value of a code: its leading decimal digits, 0 without any.
int32_t CodeKey(const CodeInfo& code);

// An instrument's values when it has one for every project, else null.
const BlockCalcRet* ValuesOf(const BlockTypeInfo& tab, int index, size_t projects);

// The statistics of every block of a tab over the current columns (their count is C): the rows
// get C - 1 values each and the tab's result column count C. progress gets 100 + the share of
// the blocks done after each block that has instruments.
void ComputeBlockStatistics(const BlockTypeInfo& tab, const TabStockSortData& index,
                            const std::vector<ListColHandName>& columns, ListDrowData& data,
                            const std::function<void(int)>& progress);

// A value in a column's format (the zero forms "0", "0.00", "0.000", "0", ...).
std::string FormatBlockValue(double value, int32_t format);

// The definitions file text of the projects (columns from index 2 on).
std::string FormatBlockDefinitions(const std::vector<ListColHandName>& columns);
// Appends the projects of a definitions file's text to the columns.
void ParseBlockDefinitions(std::string_view text, std::vector<ListColHandName>& columns);

// The export of a tab: the header of every column, then one line per row of the computed values.
std::string FormatBlockExport(const std::vector<ListColHandName>& columns, const ListDrowData& data);

} // namespace formula
