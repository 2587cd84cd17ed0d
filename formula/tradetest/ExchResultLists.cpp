#include "formula/tradetest/ExchResultLists.h"

#include "formula/tradetest/ExchCalcMain.h"
#include "formula/tradetest/ExchStatistics.h"
#include "platform/base/NumberText.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ListView.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Image.h"
#include "platform/paint/ImageList.h"
#include "platform/paint/Pen.h"

namespace formula {

namespace {

inline constexpr int kCell = 16;
inline constexpr int kMaxColumns = 300;
inline constexpr plat::Color kImageMask = plat::rgb(255, 255, 255);
inline constexpr const char* kWholeMarket = "全市场";

// Empties the list (items and columns) and sets the report look.
void PrepareList(plat::ListView& list, bool images)
{
    list.deleteAllItems();
    for (int i = 0; i < kMaxColumns && list.columnCount() > 0; ++i)
        list.deleteColumn(0);
    list.setExtendedStyle(list.getExtendedStyle() | plat::LVS_EX_FULLROWSELECT);
    if (images)
        list.setImageList(&ExchResultImages(), plat::LVSIL_SMALL);
}

void AddColumns(plat::ListView& list, const std::vector<std::pair<const char*, int>>& columns)
{
    for (size_t i = 0; i < columns.size(); ++i)
        list.insertColumn(static_cast<int>(i), columns[i].first, i == 0 ? plat::LVCFMT_CENTER : plat::LVCFMT_RIGHT,
                          columns[i].second);
}

std::string Format(const char* format, double value)
{
    char text[64];
    plat::formatC(text, sizeof text, format, value);
    return text;
}

void MarkFirstRow(plat::ListView& list)
{
    if (list.getItemCount() > 0)
        list.setItemState(0, plat::LVIS_FOCUSED, plat::LVIS_FOCUSED);
}

} // namespace

const plat::ImageList& ExchResultImages()
{
    static plat::ImageList images = [] {
        plat::Bitmap strip(2 * kCell, kCell);
        strip.fill(kImageMask);
        plat::Dc dc;
        dc.selectBitmap(strip);
        // A falling mark for a loss, a rising one for a gain.
        dc.selectPen(plat::Pen(plat::PS_SOLID, 2, plat::rgb(0, 150, 0)));
        dc.moveTo(3, 4);
        dc.lineTo(8, 11);
        dc.lineTo(13, 4);
        dc.selectPen(plat::Pen(plat::PS_SOLID, 2, plat::rgb(210, 0, 0)));
        dc.moveTo(kCell + 3, 11);
        dc.lineTo(kCell + 8, 4);
        dc.lineTo(kCell + 13, 11);
        dc.selectBitmap(plat::Bitmap());
        plat::ImageList list;
        list.createFromStrip(plat::Image(strip), kCell, kImageMask);
        return list;
    }();
    return images;
}

std::string FormatResultCell(const TCaclOneStockResult& r, int column)
{
    switch (column) {
    case 2:
        return Format("%.2f%%", r.annualReturn);
    case 3:
        return Format("%.2f%%", r.winRate);
    case 4:
        return std::to_string(r.tradeCount) + "次";
    case 5:
        return Format("%.2f%%", r.successRate);
    default:
        return Format("%.2f%%", r.profitRate);
    }
}

void SetupRunColumns(plat::ListView& list)
{
    PrepareList(list, true);
    AddColumns(list, {{"参数", 100}, {"利润率", 60}, {"年回报", 60}, {"胜率", 60}, {"交易数", 60}, {"成功率", 60}});
}

void AddRunRow(plat::ListView& list, const TExchCaclResult& run)
{
    const int row = list.insertItem(-1, FormatRunValues(&run), run.summary.netProfit >= 0 ? 1 : 0);
    for (int column = 1; column <= 5; ++column)
        list.setItemText(row, column, FormatResultCell(run.summary, column));
    list.setItemData(row, static_cast<uint32_t>(run.key));
}

void SetupStockColumns(plat::ListView& list)
{
    PrepareList(list, true);
    AddColumns(list, {{"股票代码", 80}, {"利润率", 80}, {"年回报", 80}, {"胜率", 80}, {"交易数", 80}, {"成功率", 80}});
}

void AddResultRow(plat::ListView& list, const TCaclOneStockResult& result)
{
    const std::string first = result.summary ? kWholeMarket : result.code.codeText();
    const int row = list.insertItem(-1, first, result.netProfit >= 0 ? 1 : 0);
    for (int column = 1; column <= 5; ++column)
        list.setItemText(row, column, FormatResultCell(result, column));
}

void SetupDealColumns(plat::ListView& list)
{
    PrepareList(list, true);
    AddColumns(
        list, {{"成交日期", 80}, {"股票代码", 80}, {"交易类型", 70}, {"成交价", 70}, {"成交量", 70}, {"收益(元)", 80}});
}

void AddDealRow(plat::ListView& list, const TDealFlowStock& flow, const TDealFlowItem& deal)
{
    const bool purchase = deal.type == kDealBuy;
    const int row = list.insertItem(-1, std::to_string(deal.date), purchase ? 1 : 0);
    // The column is the code's, as in the results list; the name stands in only without one.
    const std::string code = flow.code.codeText();
    list.setItemText(row, 1, code.empty() ? flow.name : code);
    list.setItemText(row, 2, DealTypeText(deal.type));
    list.setItemText(row, 3, Format("%.2f", deal.price));
    list.setItemText(row, 4, std::to_string(deal.volume));
    list.setItemText(row, 5, purchase ? std::string() : Format("%.2f", deal.profit));
    list.setItemData(row, static_cast<uint32_t>(deal.date));
}

int FillRunList(plat::ListView& list, const CExchCalcMain& test)
{
    if (test.RunState() != kRunStopped)
        return 0;
    for (int i = 0; i < test.GetRunCount(); ++i)
        if (const TExchCaclResult* run = test.RunAt(i))
            AddRunRow(list, *run);
    return 1;
}

void FillStockResults(plat::ListView& list, const TExchCaclResult& run)
{
    list.deleteAllItems();
    AddResultRow(list, run.summary);
    for (const auto& r : run.stockResults)
        if (r)
            AddResultRow(list, *r);
    list.setFocus();
    MarkFirstRow(list);
}

void FillDeals(plat::ListView& list, const std::vector<std::unique_ptr<TDealFlowStock>>& flows, int index)
{
    list.deleteAllItems();
    auto add = [&](const TDealFlowStock& flow) {
        for (const auto& deal : flow.deals)
            AddDealRow(list, flow, deal);
    };
    if (index < 0 || static_cast<size_t>(index) >= flows.size()) {
        for (const auto& flow : flows)
            if (flow)
                add(*flow);
        list.sortItems([](uintptr_t a, uintptr_t b, uintptr_t) { return a < b ? -1 : a > b ? 1 : 0; }, 0);
    } else if (flows[index]) {
        add(*flows[index]);
    }
    MarkFirstRow(list);
}

} // namespace formula
