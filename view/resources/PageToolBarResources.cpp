#include "view/resources/PageToolBarResources.h"

#include "controls/KtCJToolBar.h"
#include "host/CommandIds.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Color.h"

#include <vector>

namespace {

constexpr int kPageButtonWidth = 16;
constexpr int kPageButtonHeight = 15;

const std::vector<std::uint16_t> kReportButtons = {
    kCmdIntraday, kCmdTechAnalysis, kCmdStockInfo, kCmdMultiStock, 0, kCmdTitleNoneMenu, kCmdTitleRankingMenu};
const std::vector<std::uint16_t> kKLineButtons = {
    kCmdIntraday, kCmdStockInfo, 0, kCmdMultiStock, kCmdTitleIndicators, kCmdTitlePeriodMenu, kCmdTitleSettingsMenu,
    kCmdTitleRightsMenu, kCmdHistorySync, kCmdDrawToolBar, kCmdPanChart, kCmdPageUp, kCmdPageDown};
const std::vector<std::uint16_t> kIntradayButtons = {
    kCmdIntraday, kCmdTick, kCmdTechAnalysis, kCmdStockInfo, 0, kCmdMultiStock, kCmdIntradayBarSpare,
    kCmdTenPercentAxis, 0, kCmdTitleViewMenu, kCmdTitleMultiDayMenu, 0, kCmdPageUp, kCmdPageDown};

// One picture per button (separators have none): a framed square, its shade by position.
plat::ImageMaker PageToolBarStrip(const std::vector<std::uint16_t>& commands)
{
    int count = 0;
    for (std::uint16_t id : commands)
        if (id) ++count;
    return [count] {
        plat::Bitmap strip(kPageButtonWidth * count, kPageButtonHeight);
        strip.fill(plat::rgb(192, 192, 192));
        for (int i = 0; i < count; ++i) {
            const plat::Color face = plat::rgb(40 + (i * 37) % 180, 80, 200 - (i * 23) % 150);
            for (int y = 3; y < 12; ++y)
                for (int x = 3; x < 13; ++x) strip.setPixel(i * kPageButtonWidth + x, y, face);
        }
        return plat::Image(strip);
    };
}

} // namespace

void RegisterPageToolBarResources()
{
    if (plat::resources::raw(kToolBarResourceType, kPageToolBarReport)) return;
    for (const auto& [id, commands] : {std::pair{kPageToolBarReport, &kReportButtons},
             std::pair{kPageToolBarKLine, &kKLineButtons}, std::pair{kPageToolBarIntraday, &kIntradayButtons}})
        AddToolBarResource(id, kPageButtonWidth, kPageButtonHeight, *commands, PageToolBarStrip(*commands));
}

int PageToolBarFor(int pageKind)
{
    RegisterPageToolBarResources();
    switch (pageKind) {
    case 36: case 105:
        return int(kPageToolBarKLine);
    case 96: case 113: case 115:
        return int(kPageToolBarIntraday);
    case 130: case 131: case 132: case 134: case 135: case 136: case 137: case 144: case 153: case 272:
        return int(kPageToolBarReport);
    default:
        return -1;
    }
}
