// Writes the default market pages into a program folder: for each market page name of the
// standard page style a page file SelfDir/<name>.qte holding one quote page (its K-line or
// intraday chart) and its section in SelfDir/页面设置.cfg. The chart keys and menu items that
// look for a market's page then open these pages; the user may change and save them. The
// floating quotes and the flash news are pages of the same folder, opened by their names.
// Usage: pagefiles <program folder>
//        pagefiles --intraday-formula <page file> <figure 0-4> <formula name> <formula kind>
// The second form writes one intraday page of 600000, as 股票分时 shows it, whose figure (price,
// volume, volume ratio, buy/sell power, holding) draws the formula: a page file that brings an
// intraday indicator.
#include "common/instruments/StockUserInfo.h"
#include "formula/data/FormulaParamInfo.h"
#include "host/CommandIds.h"
#include "host/pagefile/ChartRecord.h"
#include "host/pagefile/PageAttributeFile.h"
#include "host/pagefile/PageFile.h"
#include "platform/base/Archive.h"
#include "platform/base/Path.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The quote page's template: a page file that fills one chart page.
constexpr std::int32_t kQuotePageViewType = -1;
constexpr const char* kQuotePageClass = "CViewQuote";
constexpr std::uint32_t kStockTrendKind = 3;
constexpr std::uint32_t kStockTechKind = 4;
// The chart records a quote page opens with: the intraday chart, and the day K-line.
constexpr std::int32_t kTrendRecordKind = 96;
constexpr std::int32_t kTrendRecordWord = 0x30;
constexpr std::int32_t kTechRecordKind = 105;
constexpr std::int32_t kTechRecordWord = 0x30006;
constexpr std::uint32_t kShowMaximized = 3;
constexpr std::int32_t kNormalWidth = 800;
constexpr std::int32_t kNormalHeight = 600;

struct MarketPage {
    const char* name;
    bool tech;
    std::uint16_t market;
    const char* code;  // the instrument the page shows until it is opened for one
    const char* description;
};

// The names the standard page style (no style bits) gives the market pages; the Hong Kong
// index and gold futures have one page for both kinds, their intraday chart.
constexpr MarketPage kMarketPages[] = {
    {"股票技术", true, 0x1101, "600000", "沪深股票的K线技术分析"},
    {"股票分时", false, 0x1101, "600000", "沪深股票的分时走势"},
    {"港股技术", true, 0x2101, "00001", "港股的K线技术分析"},
    {"港股实时", false, 0x2101, "00001", "港股的分时走势"},
    {"股证实时", false, 0x2103, "", "港股权证的分时走势"},
    {"港股指数", false, 0x2300, "", "港股指数的分时走势"},
    // The copper continuous contract: a dated contract expires, this one is listed every day.
    {"期货技术", true, 0x4001, "CU0000", "期货的K线技术分析"},
    {"期货分时", false, 0x4001, "CU0000", "期货的分时走势"},
    {"黄金期货分时", false, 0x4401, "", "黄金期货的分时走势"},
    {"外汇技术", true, 0x8101, "EURUSD", "外汇的K线技术分析"},
    {"外汇分时", false, 0x8101, "EURUSD", "外汇的分时走势"},
};

// Pages of one view of their own, with the record they open with (as the content menu inserts
// them into a page).
struct ViewPage {
    const char* name;
    const char* viewClass;
    std::uint32_t viewKind;
    std::int32_t kind;
    std::int32_t word;
    const char* description;
};
constexpr std::int32_t kSplitPageViewType = kSplitAnalysisViewType;
constexpr std::uint16_t kViewPageMarket = 0x1101;
constexpr const char* kViewPageCode = "600000";
constexpr ViewPage kViewPages[] = {
    {"悬浮看盘", "CViewSuspensionPage", kStockTrendKind, kTrendRecordKind, kTrendRecordWord,
     "快讯、财经日历和悬浮看盘板块的报价卡片，右边多图"},
    {"新闻快讯", "CViewQuickInfoIndex", 0, 163, 0, "新闻快讯列表"},
};

bool WriteNode(const std::string& path, const PageFileNode& node)
{
    std::vector<PageFileNode> pages{node};
    // A frame that fills the main window's client area, as the page frames open.
    FramePlacement placement;
    placement.showCmd = kShowMaximized;
    placement.minX = placement.minY = placement.maxX = placement.maxY = -1;
    placement.right = kNormalWidth;
    placement.bottom = kNormalHeight;
    plat::Archive ar;
    return StorePageDocument(ar, pages, &placement) && !ar.failed() && ar.saveToFile(path);
}

PageFileNode RecordNode(const char* viewClass, std::uint32_t viewKind, std::int32_t kind, std::int32_t word,
                        std::uint16_t market, const char* code)
{
    PageFileNode node;
    node.viewKind = viewKind;
    // The page fills itself: read back, it builds its view from its record.
    node.innerClass = viewClass;
    node.code.first = kind;
    node.code.second = word;
    node.code.market = market;
    std::memcpy(node.code.code, code, std::min(std::strlen(code), sizeof node.code.code));
    return node;
}

bool WritePageFile(const std::string& path, const MarketPage& page)
{
    return WriteNode(path, RecordNode(kQuotePageClass, page.tech ? kStockTechKind : kStockTrendKind,
                                      page.tech ? kTechRecordKind : kTrendRecordKind,
                                      page.tech ? kTechRecordWord : kTrendRecordWord, page.market, page.code));
}

// A split page whose one unit holds the view.
bool WriteViewPageFile(const std::string& path, const ViewPage& page)
{
    return WriteNode(path, RecordNode(page.viewClass, page.viewKind, page.kind, page.word, kViewPageMarket,
                                      kViewPageCode));
}

// The chart record of an intraday page made here: a fresh intraday pane with the figures'
// formulas named. Made in this tool, the pane would be its first object and have the first id.
class TrendChartRecord : public CPageFileBlob {
public:
    TrendChartRecord(const StockUserInfo& stock, const TrendFigureFormulas& formulas)
        : m_formulas(formulas)
    {
        m_stock.CopyFrom(&stock);  // the pane keeps its own copy
    }
    bool Serialize(plat::Archive& ar) override
    {
        if (!ar.isStoring()) return false;
        StoreTrendRecord(ar, NewTrendRecordState(kFirstObjectId, &m_stock), m_formulas);
        return ar.ok();
    }

private:
    static constexpr std::int32_t kFirstObjectId = 1;
    StockUserInfo m_stock;
    TrendFigureFormulas m_formulas;
};

int WriteIntradayFormulaPage(const std::string& path, const std::string& figureText, const std::string& name,
                             const std::string& kindText)
{
    char* end = nullptr;
    const long figure = std::strtol(figureText.c_str(), &end, 10);
    if (figureText.empty() || *end || figure < 0 || figure > 4) {
        std::fprintf(stderr, "pagefiles: the figure is a number from 0 to 4, not %s\n", figureText.c_str());
        return 2;
    }
    const long kind = std::strtol(kindText.c_str(), &end, 10);
    if (kindText.empty() || *end || kind < 0 || kind > 255 || name.empty()) {
        std::fprintf(stderr, "pagefiles: the formula needs a name and a kind from 0 to 255\n");
        return 2;
    }
    const MarketPage& page = *std::find_if(std::begin(kMarketPages), std::end(kMarketPages),
                                           [](const MarketPage& each) { return std::strcmp(each.name, "股票分时") == 0; });
    PageFileNode node = RecordNode(kQuotePageClass, kStockTrendKind, kTrendRecordKind, kTrendRecordWord,
                                   page.market, page.code);
    StockUserInfo stock;
    stock.key = CodeInfo(page.market, page.code);
    TrendFigureFormulas formulas;
    formulas[std::size_t(figure)] = {name, std::int32_t(kind)};
    node.data.chart = std::make_shared<TrendChartRecord>(stock, formulas);
    if (WriteNode(path, node)) return 0;
    std::fprintf(stderr, "pagefiles: can't write %s\n", path.c_str());
    return 1;
}

// Files the written page's attributes; false (and said) when the page or its attributes fail.
bool FilePage(CPageAttributeFile& attributes, const char* name, const char* description, std::int32_t viewType,
              bool written)
{
    PageAttributes page;
    page.name = name;
    page.desc = description;
    page.viewType = viewType;
    if (written && attributes.SavePageAttributes(page, true) == 1) return true;
    std::fprintf(stderr, "pagefiles: can't write the page %s\n", name);
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 6 && std::strcmp(argv[1], "--intraday-formula") == 0)
        return WriteIntradayFormulaPage(argv[2], argv[3], argv[4], argv[5]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: pagefiles <program folder>\n"
                             "       pagefiles --intraday-formula <page file> <figure 0-4> <formula name> <formula kind>\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/SelfDir/";
    if (!plat::dirExists(folder) && !plat::makeDirs(folder)) {
        std::fprintf(stderr, "pagefiles: can't make %s\n", folder.c_str());
        return 1;
    }
    CPageAttributeFile attributes(folder + kPageInfoFileName);
    for (const MarketPage& page : kMarketPages)
        if (!FilePage(attributes, page.name, page.description, kQuotePageViewType, WritePageFile(folder + page.name + ".qte", page)))
            return 1;
    for (const ViewPage& page : kViewPages)
        if (!FilePage(attributes, page.name, page.description, kSplitPageViewType,
                      WriteViewPageFile(folder + page.name + ".qte", page)))
            return 1;
    return 0;
}
