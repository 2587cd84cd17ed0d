#include "simtrade/views/AccountViews.h"

#include <cstdio>
#include <cstdlib>

#include "common/TextUtils.h"
#include "common/comm/ExchangeConfig.h"
#include "platform/base/Text.h"

namespace account_views_detail {

std::vector<std::string> Split(const std::string& text, const char* sep)
{
    std::vector<std::string> out;
    SplitStringToArray(text, sep, out);
    return out;
}

std::string TwoDecimals(const std::string& field)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", std::atof(field.c_str()));
    return buf;
}

// How a column is made of its row: a field as text, as a price, with 2 decimals, the side word,
// or the instrument's display text.
enum class Cell { Text, Price, Number, Side, Display };
struct Column {
    const char* title;
    int field;
    Cell cell;
};

const std::vector<Column>& ColumnsOf(int tab)
{
    static const std::vector<Column> positions = {
        {"持仓单号", 2, Cell::Text}, {"建仓时间", 4, Cell::Text}, {"商品代码", 5, Cell::Text},
        {"商品名称", 5, Cell::Display}, {"买/卖", 6, Cell::Side}, {"持仓数量", 7, Cell::Text},
        {"建仓价", 8, Cell::Price}, {"止损价", 9, Cell::Price}, {"止盈价", 10, Cell::Price},
        {"持仓价", 11, Cell::Price}, {"平仓价", 12, Cell::Price}, {"当日浮动盈亏", 13, Cell::Number},
        {"占用保证金", 15, Cell::Number}};
    static const std::vector<Column> orders = {
        {"委托单号", 2, Cell::Text}, {"时间", 4, Cell::Text}, {"商品代码", 5, Cell::Text},
        {"商品名称", 5, Cell::Display}, {"买/卖", 6, Cell::Side}, {"数量", 7, Cell::Text},
        {"委托价", 8, Cell::Price}, {"止损价", 9, Cell::Price}, {"止盈价", 10, Cell::Price},
        {"冻结保证金", 11, Cell::Number}, {"冻结手续费", 12, Cell::Number}};
    static const std::vector<Column> deals = {
        {"成交单号", 0, Cell::Text}, {"成交时间", 4, Cell::Text}, {"商品代码", 5, Cell::Text},
        {"商品名称", 5, Cell::Display}, {"买/卖", 6, Cell::Side}, {"数量", 7, Cell::Text},
        {"入场价", 8, Cell::Price}, {"持仓价", 12, Cell::Price}, {"成交价", 9, Cell::Price},
        {"盈亏", 10, Cell::Number}};
    static const std::vector<Column> none;
    return tab == 1 ? positions : tab == 2 ? orders : tab == 3 ? deals : none;
}

} // namespace account_views_detail

using namespace account_views_detail;

int DecimalsOf(const std::string& name)
{
    const std::string n = plat::toUpperAscii(name);
    for (const char* four : {"AUDUSD", "EURUSD", "GBPUSD", "NZDUSD", "USDCAD", "USDCHF"})
        if (n == four) return 4;
    if (n == "USDJPY") return 3;
    for (const char* two : {"XAUUSD", "XAGUSD", "CHCC", "OIL", "BTCUSD"})
        if (n == two) return 2;
    return 0;
}

std::string FormatPrice(const std::string& field, int decimals)
{
    if (decimals <= 0) return field;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::atof(field.c_str()));
    return buf;
}

std::vector<std::pair<std::string, std::string>> AccountFields(const std::string& reply, const std::string& displayName)
{
    static const char* kLabels[8] = {"账户名称", "当前权益", "浮动盈亏", "可用保证金", "占用保证金", "冻结保证金", "冻结手续费", "风险率（%）"};
    if (reply.empty() || reply.front() == '|') return {};
    std::string line = reply.substr(0, reply.find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto fields = account_views_detail::Split(line, "|");
    if (fields.size() < 8) return {};
    std::vector<std::pair<std::string, std::string>> out;
    for (int i = 0; i < 8; ++i) out.emplace_back(kLabels[i], i == 0 ? displayName : fields[std::size_t(i)]);
    return out;
}

std::vector<std::string> TabColumns(int tab)
{
    std::vector<std::string> titles;
    for (const Column& c : ColumnsOf(tab)) titles.push_back(c.title);
    return titles;
}

std::vector<int> ColumnWidths(int tab, int clientWidth)
{
    const std::size_t n = ColumnsOf(tab).size();
    std::vector<int> weights;
    for (std::size_t i = 0; i < n; ++i) weights.push_back(i == 1 || i == 3 ? 120 : 80);
    int sum = 0;
    for (int w : weights) sum += w;
    std::vector<int> widths;
    for (int w : weights) widths.push_back(sum ? (clientWidth - 20) * w / sum : 0);
    return widths;
}

std::vector<std::vector<std::string>> ListRows(int tab, const std::string& reply, const std::vector<CodeItem>& instruments)
{
    const auto& columns = ColumnsOf(tab);
    const std::size_t minFields = tab == 1 ? 17 : 14;
    std::vector<std::vector<std::string>> rows;
    int decimals = 0;  // a row outside the instrument list keeps the row before's
    for (std::string line : account_views_detail::Split(reply, "\n")) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto f = account_views_detail::Split(line, "|");
        if (columns.empty() || f.size() < minFields) continue;
        const CodeItem* item = FindCodeByName(instruments, f[5]);
        if (item) decimals = DecimalsOf(item->name);
        std::vector<std::string> cells;
        for (const Column& c : columns) {
            const std::string& field = f[std::size_t(c.field)];
            switch (c.cell) {
            case Cell::Text: cells.push_back(field); break;
            case Cell::Price: cells.push_back(FormatPrice(field, decimals)); break;
            case Cell::Number: cells.push_back(TwoDecimals(field)); break;
            case Cell::Side: cells.push_back(field == "0" ? "买" : "卖"); break;
            case Cell::Display: cells.push_back(item ? item->text : field); break;
            }
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}
