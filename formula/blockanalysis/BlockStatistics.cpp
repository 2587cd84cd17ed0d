#include "formula/blockanalysis/BlockStatistics.h"

#include "common/instruments/StockUserInfo.h"
#include "platform/base/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

namespace formula {

namespace {

auto SortKeyOf(const StockSortData& e)
{
    return std::make_tuple(e.key, e.code.market, std::string_view(e.code.code, CodeInfo::kCodeLength));
}

std::string Printed(const char* format, double value)
{
    char text[512];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string_view TrimLine(std::string_view line)
{
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const size_t last = line.find_last_not_of(" \t\r");
    return line.substr(first, last - first + 1);
}

} // namespace

int32_t CodeKey(const CodeInfo& code)
{
    int64_t key = 0;
    for (char c : code.code) {
        if (c < '0' || c > '9')
            break;
        key = key * 10 + (c - '0');
    }
    return int32_t(key);
}

void TabStockSortData::Rebuild(const std::vector<StockUserInfo*>& stocks)
{
    m_entries.clear();
    m_entries.reserve(stocks.size());
    for (size_t i = 0; i < stocks.size(); ++i) {
        if (!stocks[i])
            continue;
        StockSortData entry;
        entry.code = stocks[i]->key;
        entry.key = CodeKey(entry.code);
        entry.index = int32_t(i);
        // After every entry that is not greater: equal codes keep their order.
        const auto at = std::upper_bound(m_entries.begin(), m_entries.end(), entry,
                                         [](const StockSortData& a, const StockSortData& b) {
                                             return SortKeyOf(a) < SortKeyOf(b);
                                         });
        m_entries.insert(at, entry);
    }
}

int TabStockSortData::Find(const CodeInfo& code) const
{
    StockSortData probe;
    probe.code = code;
    probe.key = CodeKey(code);
    const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), probe,
                                     [](const StockSortData& a, const StockSortData& b) {
                                         return SortKeyOf(a) < SortKeyOf(b);
                                     });
    if (at == m_entries.end() || !(at->code == code))
        return -1;
    return at->index;
}

const BlockCalcRet* ValuesOf(const BlockTypeInfo& tab, int index, size_t projects)
{
    if (index < 0 || size_t(index) >= tab.results.size() || !tab.results[size_t(index)])
        return nullptr;
    const BlockCalcRet* values = tab.results[size_t(index)].get();
    // Fewer values than projects: the projects changed while it was computed.
    if (values->empty() || values->size() < projects)
        return nullptr;
    return values;
}

void ComputeBlockStatistics(const BlockTypeInfo& tab, const TabStockSortData& index,
                            const std::vector<ListColHandName>& columns, ListDrowData& data,
                            const std::function<void(int)>& progress)
{
    const size_t c = columns.size();
    const size_t blocks = tab.blocks.size();
    data.columns = int32_t(c);
    const size_t projects = c > size_t(kFixedColumns) ? c - kFixedColumns : 0;
    std::vector<double> scratch(c > 0 ? c - 1 : 0);
    for (size_t b = 0; b < blocks && b < data.rows.size(); ++b) {
        LineDrowData& row = data.rows[b];
        row.values.assign(scratch.size(), 0.0);
        std::fill(scratch.begin(), scratch.end(), 0.0);
        const BlockInfo* block = tab.blocks[b].get();
        const size_t m = block ? block->stocks.size() : 0;
        if (!row.values.empty())
            row.values[0] = double(m);
        double weights = 0;
        if (block)
            for (const StockUserInfo* stock : block->stocks) {
                if (!stock)
                    continue;
                const int at = index.Find(stock->key);
                const BlockCalcRet* values = ValuesOf(tab, at, projects);
                if (!values)
                    continue;
                const double weight = size_t(at) < tab.otherData.size() && tab.otherData[size_t(at)]
                                          ? tab.otherData[size_t(at)]->value
                                          : 0.0;
                for (size_t k = kFixedColumns; k < c; ++k) {
                    const double v = (*values)[k - kFixedColumns];
                    scratch[k - 1] += columns[k].method == kMethodWeighted ? v * weight : v;
                }
                weights += weight;
            }
        if (m == 0)
            continue;
        for (size_t k = kFixedColumns; k < c; ++k) {
            double result = scratch[k - 1];
            if (columns[k].method == kMethodMean)
                result /= double(m);
            else if (columns[k].method == kMethodWeighted)
                result = weights != 0 ? result / weights : 0.0; // no weight: no mean
            row.values[k - 1] = result;
        }
        if (progress)
            progress(100 + int(b * 100 / blocks));
    }
}

std::string FormatBlockValue(double value, int32_t format)
{
    const bool zero = value == 0;
    switch (format) {
    case 0: {
        if (zero)
            return "0";
        char text[32];
        const double t = std::trunc(value);
        const long long n = std::isfinite(t) ? (long long)std::clamp(t, -2147483648.0, 2147483647.0) : 0;
        std::snprintf(text, sizeof text, "%lld", n);
        return text;
    }
    case 1: return zero ? "0.00" : Printed("%.2f", value);
    case 2: return zero ? "0.000" : Printed("%.3f", value);
    case 3: return zero ? "0" : Printed("%e", value);
    case 4: return zero ? "0" : Printed("%.3f", value);
    default: return zero ? "0" : Printed("%.2f", value);
    }
}

std::string FormatBlockDefinitions(const std::vector<ListColHandName>& columns)
{
    std::string out;
    for (size_t k = kFixedColumns; k < columns.size(); ++k) {
        const ListColHandName& c = columns[k];
        out += "[" + c.name + "]\n;" + c.formula + "\n" + std::to_string(c.format) + "-" + std::to_string(c.method) +
               "\n";
    }
    return out;
}

void ParseBlockDefinitions(std::string_view text, std::vector<ListColHandName>& columns)
{
    // Lines before the first section belong to no project.
    ListColHandName* current = nullptr;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = TrimLine(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty())
            continue;
        if (line.front() == '[') {
            if (line.size() < 2 || line.back() != ']')
                continue;
            ListColHandName column;
            column.name = std::string(TrimLine(line.substr(1, line.size() - 2)));
            columns.push_back(column);
            current = &columns.back();
        } else if (line.front() == ';') {
            if (current)
                current->formula = std::string(TrimLine(line.substr(1)));
        } else if (line.front() >= '0' && line.front() <= '9') {
            if (!current)
                continue;
            int format = 0, method = 0;
            const std::string copy(line);
            const int read = std::sscanf(copy.c_str(), "%d-%d", &format, &method);
            if (read >= 1)
                current->format = format;
            if (read >= 2)
                current->method = method;
            current->width = kProjectColumnWidth;
        }
    }
}

std::string FormatBlockExport(const std::vector<ListColHandName>& columns, const ListDrowData& data)
{
    std::string out;
    for (const ListColHandName& c : columns)
        out += c.name + "\t\t";
    out += "\r\n";
    for (const LineDrowData& row : data.rows) {
        const double count = row.values.empty() ? 0.0 : row.values[0];
        // The name's width in the local code page decides its tabs.
        const bool wide = plat::toGbk(row.name).size() >= 8;
        char head[64];
        std::snprintf(head, sizeof head, wide ? "\t%.0f\t\t" : "\t\t%.0f\t\t", count);
        out += row.name + head;
        for (int32_t k = 1; k <= data.columns - 2 && size_t(k) < row.values.size(); ++k)
            out += Printed("%.2f\t\t", row.values[size_t(k)]);
        out += "\r\n";
    }
    return out;
}

} // namespace formula
