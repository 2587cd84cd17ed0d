// Writes the default market pages into a program folder: for each market page name of the
// standard page style a page file SelfDir/<name>.qte holding one quote page (its K-line or
// intraday chart) and its section in SelfDir/页面设置.cfg. The chart keys and menu items that
// look for a market's page then open these pages; the user may change and save them.
// Usage: pagefiles <program folder>
#include "formula/data/FormulaParamInfo.h"
#include "platform/base/Archive.h"
#include "platform/base/Path.h"
#include "view/core/PageInfo.h"
#include "view/pagefile/KtPageInfoSetting.h"
#include "view/pagefile/PageFile.h"

#include <algorithm>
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
    {"期货技术", true, 0x4201, "CU0701", "期货的K线技术分析"},
    {"期货分时", false, 0x4201, "CU0701", "期货的分时走势"},
    {"黄金期货分时", false, 0x4401, "", "黄金期货的分时走势"},
    {"外汇技术", true, 0x8101, "EURUSD", "外汇的K线技术分析"},
    {"外汇分时", false, 0x8101, "EURUSD", "外汇的分时走势"},
};

bool WritePageFile(const std::string& path, const MarketPage& page)
{
    PageFileNode node;
    node.viewKind = page.tech ? kStockTechKind : kStockTrendKind;
    // The quote page fills itself: read back, it builds the chart of its record.
    node.innerClass = kQuotePageClass;
    node.code.first = page.tech ? kTechRecordKind : kTrendRecordKind;
    node.code.second = page.tech ? kTechRecordWord : kTrendRecordWord;
    node.code.market = page.market;
    std::memcpy(node.code.code, page.code, std::min(std::strlen(page.code), sizeof node.code.code));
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

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: pagefiles <program folder>\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/SelfDir/";
    if (!plat::dirExists(folder) && !plat::makeDirs(folder)) {
        std::fprintf(stderr, "pagefiles: can't make %s\n", folder.c_str());
        return 1;
    }
    CKtPageInfoSetting attributes(folder + kPageInfoFileName);
    for (const MarketPage& page : kMarketPages) {
        PageInfo info;
        info.m_strName = page.name;
        info.m_strDesc = page.description;
        info.m_nViewType = kQuotePageViewType;
        if (!WritePageFile(folder + page.name + ".qte", page) || attributes.SavePageInfo(&info, true) != 1) {
            std::fprintf(stderr, "pagefiles: can't write the page %s\n", page.name);
            return 1;
        }
    }
    return 0;
}
