// The states of the main menu's items 29794-30294: enabling, check and radio marks, texts, and
// the pop-ups filled as they open.
#include "frame/KtChildFrame.h"

#include "frame/MainFrameHost.h"
#include "platform/frame/MdiFrame.h"
#include "chart/objects/CutBase.h"
#include "chart/objects/KtDrawObj.h"
#include "common/UiHelpers.h"
#include "common/settings/PublicData.h"
#include "data/comm/CommDataManager.h"
#include "frame/KtChildFrameMap.h"
#include "frame/NewsTicker.h"
#include "common/instruments/MarketCode.h"
#include "frame/commands/MenuBuilders.h"
#include "host/CommandIds.h"
#include "frame/commands/MenuCommandState.h"
#include "frame/StatusStrip.h"
#include "platform/controls/CmdTarget.h"
#include "platform/controls/Menu.h"
#include "platform/frame/ControlBar.h"
#include "platform/frame/ToolBarCtrl.h"
#include "common/instruments/MarketClass.h"
#include "view/KtSplitViewBase.h"
#include "view/ViewCutPage.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Enabled without a page; every other item keeps its state then.
constexpr std::uint32_t kEnabledWithoutPage[] = {
    kCmdReinitialise, kCmdExRightsForward, kCmdExRightsBackward, kCmdExRightsNone, kCmdDrawToolBar,
    kCmdAddToBlock,   kCmdBack,            kCmdTechAnalysis,     kCmdIntraday,     kCmdStockInfo,
    kCmdNextFrame};
constexpr std::int32_t kBlockListKind = 144;
constexpr std::uint32_t kIntradayRangeStyle = 0x400000;
constexpr std::uint32_t kIntradayMultiStyle = 0x200000;
constexpr const char* kHideRightBarText = "隐藏右边信息栏";
constexpr const char* kShowRightBarText = "显示右边信息栏";
constexpr const char* kFullScreenOffText = "关闭全屏显示\tALT+ENTER";
constexpr const char* kFullScreenOnText = "全屏显示\tALT+ENTER";
constexpr const char* kStopPagingText = "停止自动换页";
constexpr const char* kStartPagingText = "自动换页";


bool among(int value, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), value) != set.end(); }

// The record kinds the export knows: 96, 105, 117, 130-133, 153, 16-40 and 161-163.
bool isExportableKind(int kind)
{
    return among(kind, {96, 105, 117, 153}) || (kind >= 130 && kind <= 133) || (kind >= 16 && kind <= 40) ||
           (kind >= 161 && kind <= 163);
}

// The view kinds of the chart pages (intraday, K-line and their kin).
bool isChartKind(int kind) { return kind >= 3 && kind <= 9; }
// The view kinds of the K-line pages.
bool isKLineKind(int kind) { return kind == 4 || kind == 5; }
// The period code of the day bars (日线图).
constexpr int kDayPeriodCode = 6;

bool isOwnMenuItem(const plat::CmdUi& ui) { return ui.menu() && !ui.subMenu(); }

// A chart showing no overlaid instrument has none to delete.
bool showsNoOverlay(CViewCutPage* page)
{
    auto* chart = dynamic_cast<CCutBase*>(page ? page->GetCurrentPane() : nullptr);
    return chart && !chart->HasOverlays();
}

void setMenuText(plat::CmdUi& ui, const char* text)
{
    if (isOwnMenuItem(ui)) ui.setText(text);
}

} // namespace

bool FrameCommandStates::OnUpdateCommandRange(plat::CmdUi& ui)
{
    const std::uint32_t id = ui.id();
    CViewCutPage* page = m_frame.GetActivePage();
    if (page && page->OnUpdateCommand(ui) != 0) return true;
    if (!page) {
        if (std::find(std::begin(kEnabledWithoutPage), std::end(kEnabledWithoutPage), id) != std::end(kEnabledWithoutPage)) {
            ui.enable(true);
            return true;
        }
    }
    const int kind = page ? page->GetViewKind(nullptr) : -1;
    const formula::FormulaParamInfo* code = page ? page->GetCurrentCode() : nullptr;
    const int codeKind = code ? code->first : 0;
    const int market = code ? code->market : 0;
    plat::MdiFrame* main = AsProgramMainFrame(mainWindowOf(m_frame));
    CKtDrawObj* figure = page ? page->GetSubFigure() : nullptr;

    if (id >= kCmdPeriodFirst && id <= kCmdPeriodExtraLast && (id <= kCmdPeriodLast || id >= kCmdPeriodExtraFirst)) {
        const int periodCode = PeriodCodeOfCommand(id);
        if (page && periodCode != 0) ui.setRadio(page->GetPeriod() == periodCode);
        return ui.anySet();
    }
    if (id > kCmdDrawToolFirst && id < kCmdDrawToolLast) {
        if (page) ui.enable(isKLineKind(kind));
        return ui.anySet();
    }
    if (id >= kCmdMultiDayFirst && id <= kCmdMultiDayLast) {
        if (page) ui.enable(among(kind, {1, 3, 4, 5, 15, 16, 17, 21}));
        return ui.anySet();
    }
    switch (id) {
    case kCmdDefineScreen:
        if (!isOwnMenuItem(ui)) return false;
        TruncateMenu(ui.menu(), ui.index() + 1);  // the items after this one
        ui.setIndex(ui.menu()->getMenuItemCount() - 1);
        ui.setIndexLimit(ui.menu()->getMenuItemCount());
        return true;
    case kCmdSystemOptimise:
        ui.enable(page && page->GetCurrentStock());
        break;
    case kCmdExport:
        ui.enable(page && isExportableKind(codeKind));
        break;
    case kCmdPageTabs:
        ui.setCheck(main && MainFramePageTabStripShown(main) ? 1 : 0);
        break;
    case kCmdMainToolBar:
        if (plat::ControlBar* strip = main ? MainFrameMainToolBarStrip(main) : nullptr)
            ui.setCheck(main->isControlBarVisible(*strip) ? 1 : 0);
        break;
    case kCmdTenPercentAxis: {
        CViewCutPage* target = IntradayQuotePageOf(page);
        CKtDrawObj* quote = target ? target->GetSubFigure() : nullptr;
        // Only an intraday chart has that axis.
        if (page && !quote) ui.enable(false);
        ui.setCheck(quote && quote->OnCommand(id, std::intptr_t(id)) ? 1 : 0);
        break;
    }
    // A chart's own commands: greyed on a page without a chart (the quote table), left to the
    // chart page's own states elsewhere.
    case kCmdDeleteOverlay:
    case kCmdDeleteIndicators:
    case kCmdDrawAlarm:
    case kCmdIntervalStats:
        if ((page && !isChartKind(kind)) || (id == kCmdDeleteOverlay && showsNoOverlay(page))) ui.enable(false);
        break;
    // The replay of the day under the mouse: a K-line page on the day period only (its Space
    // key does nothing on the other periods).
    case kCmdHistorySync:
        if (page) ui.enable(isKLineKind(kind) && page->GetPeriod() == kDayPeriodCode);
        break;
    // The K-line page's analysis tools work on its chart.
    case kCmdArbitrage:
    case kCmdDoubleKLine:
        ui.enable(page && isKLineKind(kind));
        break;
    // The library opens no window for the custom screening.
    case kCmdCustomScreening:
        ui.enable(false);
        break;
    case kCmdAlarmSwitch:
        ui.setRadio(IsAlarmListAlive());
        break;
    case kCmdFuturesClasses:
        BuildFuturesClassMenu(m_frame, ui);
        return true;
    case kCmdShSzRanking:
        BuildSHSZRankingMenu(m_frame, ui);
        return true;
    case kCmdHkRanking:
        BuildHKRankingMenu(m_frame, ui);
        return true;
    case kCmdReplay:
        if (page) ui.enable(isChartKind(kind));
        break;
    case kCmdFuturesDialog:
        if (page) ui.enable(isKLineKind(kind));
        break;
    case kCmdGannFirst:
    case kCmdGannHexagon:
        if (!page) {
            ui.enable(false);
            break;
        }
        ui.enable(!among(MarketClassOf(market), {0x1400, 0x1800, 0x2400, 0x2800}));
        break;
    case kCmdDrawToolBar:
        if (main) {
            if (plat::ToolBarCtrl* bar = MainFrameDrawToolBar(main)) ui.setCheck(bar->isVisible() ? 1 : 0);
        }
        break;
    case kCmdStatusBar:
        if (main) {
            plat::ControlBar* bar = MainFrameFindBar(main, kStatusStripBarKey);
            ui.setCheck(bar && main->isControlBarVisible(*bar) ? 1 : 0);
        }
        break;
    case kCmdTicker:
        UpdateNewsTickerCommand(main, ui);
        break;
    case kCmdCrossCursor:
        if (!page) break;
        if (!isChartKind(kind)) {
            ui.enable(false);
        } else {
            ui.enable(true);
            ui.setCheck(HasMenuOption(kOptionCrossCursor) ? 1 : 0);
        }
        break;
    case kCmdAutoPaging:
        ui.enable(figure != nullptr);
        setMenuText(ui, page && page->AutoPaging().IsOn() ? kStopPagingText : kStartPagingText);
        break;
    case kCmdInsertLeft:
    case kCmdInsertRight:
        ui.enable(page && CanInsertUnit(*page, true));
        break;
    case kCmdInsertAbove:
    case kCmdInsertBelow:
        ui.enable(page && CanInsertUnit(*page, false));
        break;
    case kCmdDeleteUnit:
        ui.enable(page && CanDeleteUnit(*page));
        break;
    case kCmdZoomUnit:
        ui.enable(page && CanZoomUnit(*page));
        break;
    case kCmdMultiStock:
    case kCmdMultiPeriod:
        if (page && codeKind == kBlockListKind) ui.enable(false);
        break;
    case kCmdDeleteStockOverlay:
    case kCmdSystemIndication:
    case kCmdKLineSpare:
    case kCmdPanChart:
        if (!page) break;
        ui.enable(isKLineKind(kind) && !(id == kCmdDeleteStockOverlay && showsNoOverlay(page)));
        if (id == kCmdPanChart) ui.setCheck(page->TestFigureStyle(kFigureStylePan) ? 1 : 0);
        break;
    case kCmdExRightsForward:
        ui.setCheck(HasMenuOption(kOptionExRights) && !HasMenuOption(kOptionBackwardExRights) ? 1 : 0);
        break;
    case kCmdExRightsBackward:
        ui.setCheck(HasMenuOption(kOptionBackwardExRights) ? 1 : 0);
        break;
    case kCmdExRightsNone:
        ui.setCheck(HasMenuOption(kOptionExRights) ? 0 : 1);
        break;
    case kCmdRightPanel: {
        if (!isOwnMenuItem(ui)) break;
        ui.setText(m_frame.IsRightPanelShown() ? kHideRightBarText : kShowRightBarText);
        break;
    }
    case kCmdFullScreen:
        if (isOwnMenuItem(ui) && ui.menu()->getMenuItemCount() > 0)
            ui.setText(HasMenuOption(kOptionFullScreen) ? kFullScreenOffText : kFullScreenOnText);
        break;
    case kCmdDisconnect:
        ui.enable(GetCommDataManager().CountConnections() >= 1);
        break;
    case kCmdTechAnalysis:
        if (!page) break;
        ui.enable(codeKind != kBlockListKind && kind != 4 && kind != 5);
        break;
    case kCmdIntraday: {
        if (!page) break;
        CKtDrawObj* target = figure;
        if (CViewCutPage* inner = dynamic_cast<CViewCutPage*>(page->GetInnerView())) target = inner->GetSubFigure();
        if (target && kind == 3)
            ui.enable(target->HasStyle(kIntradayRangeStyle | kIntradayMultiStyle) != 0);
        else
            ui.enable(!among(kind, {3, 6, 7, 8, 9}));
        break;
    }
    case kCmdStockInfo: {
        if (!page) break;
        if (codeKind == kBlockListKind) {
            ui.enable(false);
            break;
        }
        const int cls = MarketClassOf(market);
        ui.enable(cls == 0x1100 || cls == 0x1200 ? (market & 0xFF) != 0 : true);
        break;
    }
    case kOpenCmdStarField:
        if (!page) break;
        ui.enable(code && !IsStockMarketCode(market) && (market & 0xF000) == 0x1000);
        break;
    case kCmdTick:
        if (!page) break;
        if (figure && kind == 3)
            ui.enable(figure->HasStyle(kIntradayRangeStyle) == 0);
        else
            ui.enable(among(kind, {1, 4, 16, 17, 21}));
        break;
    default:
        break;
    }
    return ui.anySet();
}
