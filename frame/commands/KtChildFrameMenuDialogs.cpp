// The main menu's commands that open dialogs, single windows and the formula library's windows,
// the settings sheet at a page, the favourites toggle and the bars of the main window.
#include "frame/KtChildFrame.h"

#include "frame/ChildFrames.h"
#include "host/FrameAppHost.h"
#include "host/Messages.h"
#include "frame/MainFrameHost.h"
#include "platform/frame/MdiFrame.h"
#include "chart/kline/CutTechAnalysis.h"
#include "common/bindings/ApiCompile.h"
#include "common/bindings/ExpressRequest.h"
#include "common/blocks/BlockFiles.h"
#include "dialogs/trading/DlgToolBarInfoXiaDan.h"
#include "controls/grid/KtGridCtrl.h"
#include "frame/KtChildFrameMap.h"
#include "frame/commands/OrderBarTicket.h"
#include "frame/NewsTicker.h"
#include "host/CommandIds.h"
#include "frame/commands/MenuCommandServices.h"
#include "frame/commands/MenuCommandState.h"
#include "frame/StatusStrip.h"
#include "info/ViewInfo.h"
#include "platform/controls/ControlConstants.h"
#include "platform/frame/ControlBar.h"
#include "platform/frame/ToolBarCtrl.h"
#include "view/ViewCutPage.h"
#include "view/ViewUserDefIndex.h"

#include <string>

namespace {

// A modal dialog of another part run for the command; with needsPage the command needs an
// active page.
struct DialogCommand {
    std::uint32_t id;
    const char* dialogClass;
    bool needsPage;
};
constexpr DialogCommand kDialogCommands[] = {
    {kCmdBlockCalc, "CBlockCalDlg", false},
    {kCmdFuturesCalculator, "CDlgFuturesCalc", false},
    {kCmdSelectInstrument, "CDlgSelStock", false},
    {kCmdOverlayInstrument, "CDlgSelStockOverlay", false},
    {kCmdIncludeStockRange, "CDlgIncluedStock 2", false},
    {kCmdAddToBlock, "CDlgAddBlock", false},
    {kCtxCmdBatchAdd, "CBlockBatch", false},
    {kCmdBlockManager, "CDlgBlockManager", false},
    {kCmdContractManager, "NALBlockWIZDlg", false},
    {kCmdPhaseSort, "CPhaseSortItem", false},
    {kCmdChangeIcon, "CDlgChangeIcon", false},
    {kCmdIndexStripSettings, "CDlgIndexUserDef", false},
    {kCmdProfitLossCalc, "CTorYKCalcDlg", false},
    {kCmdInfoDialog, "CDlgQVZiXunInfo", false},
    {kCmdReplay, "CReplayDlg", true},
    {kCmdFuturesDialog, "CFutureDlg", true},
    // "财务/除权数据" runs the dialog over the instrument list; "高级复权" shows the one modeless window.
    {kMarkCommandExRights, "OpenFinanceDataDialog 1", true},
    {kCmdDataMaintenance, "CDownloadData", false},
    {kTitleWebLoginCommand, "CPropertyPageLogin", false},
    {kCmdHttpConnect, "ShowUserGradeDialog", false},
    {kCmdExRightsAdvanced, "OpenFinanceDataDialog", true},
    {kCmdArbitrage, "CTLFXdlg", true},
};

// A single window of another part shown without waiting.
struct WindowCommand {
    std::uint32_t id;
    const char* windowClass;
    bool needsPage;
};
constexpr WindowCommand kWindowCommands[] = {
    {kMarkCommandMemo, "CMemoInfoDataBrowseDlg", true},
    {kCmdUniteAnalysis, "CDlgUniteAnalysis", false},
    {kCmdHtmlDialog, "CKtHtmlDlg", false},
    {kCmdBlocksOfStock, "CBlockIncludeDlg", true},
    {kCmdHkBrokerTracking, "CDlgBrokerList", false},
    {kCmdWarrantReport, "CTorQZReportDlg", false},
    {kCmdDataDownload, "CDataDownload", false},
    {kFavDayTip, "COstDayTip", false},
};

// The settings sheet's start page of a command.
struct SettingsPage {
    std::uint32_t id;
    int page;
};
constexpr SettingsPage kSettingsPages[] = {
    {kCmdSystemSettings, 130}, {kCmdDefineScreen, 10091}, {kCmdCustomKeyboard, 10021}, {kCmdFontSettings, 30853}};

// The formula library's windows: the request kind, the title, the flag word, what else is set.
struct ExpressCommand {
    std::uint32_t id;
    std::int32_t kind;
    const char* title;
    std::int32_t flags;
    bool mainFramePointer;
    bool owner;
    bool focusAfter;
};
constexpr ExpressCommand kExpressCommands[] = {
    {kCmdChooseIndicator, 0x701, "请选择技术指标", 0, false, true, false},
    {kCmdChooseTechIndicator, 0x711, "请选择技术指标", 0, false, true, false},
    {kCmdFinanceIndicatorSwitch, 0x711, "请选择财务指标", 0x10000000, false, true, false},
    {kCmdTradingSystemIndication, 0x704, "交易系统指示", 0, false, true, false},
    {kCmdColourKLineIndication, 0x708, "五彩K线指示", 0, false, true, false},
    {kCmdSystemIndication, 0x70E, "系统指示", 0, false, true, false},
    {kCmdSystemTest, 0x950, nullptr, 0, true, false, false},
    {kCmdSystemOptimise, 0x960, nullptr, 0, true, false, false},
    {kCmdSelStockLast, 0x980, nullptr, 0, true, true, true},
    {kSignalScreening, 0x9B0, nullptr, 0, false, true, true},
    {kCmdBlockAnalysis, 0xB00, nullptr, 0, false, false, false},
    {kCmdFindFormula, 0xD00, nullptr, 0, false, false, false},
    {kCmdAlarmManager, 0xE00, nullptr, 0, false, false, false},
};
constexpr int kExpressOpenMode = 0;

// The process-wide main child frame the formula library's test windows are told about.
CKtChildFrame*& mainChildFrameSlot()
{
    static CKtChildFrame* frame = nullptr;
    return frame;
}

// The alarm manager window the library answers for 29869.
std::intptr_t& alarmManagerWindow()
{
    static std::intptr_t window = 0;
    return window;
}


// The replay panel has nothing to replay on an information page or the floating quote view.
bool ReplayExcluded(std::uint32_t id, CViewCutPage* page)
{
    return id == kCmdReplay && (dynamic_cast<CViewInfo*>(page) || dynamic_cast<CViewUserDefIndex*>(page));
}

} // namespace

bool FrameCommands::RunMenuDialogCommand(std::uint32_t id, CViewCutPage* page)
{
    MenuCommandServices& services = GetMenuCommandServices();
    if (id == kGoToTimeCommand) {
        // On OK the K-line page of the view (its technical-analysis pane) goes to the date.
        int date = 0;
        if (services.RunGoToTimeDialog(&m_frame, &date) == plat::IDOK && page)
            if (auto* tech = dynamic_cast<CCutTechAnalysis*>(page->GetTrendPane(kViewKindStockTech)))
                tech->SearchByTime(date);
        return true;
    }
    for (const DialogCommand& d : kDialogCommands) {
        if (d.id != id) continue;
        if ((d.needsPage && !page) || ReplayExcluded(id, page)) return true;
        const int result = services.RunDialog(d.dialogClass, &m_frame);
        // After the account login the trading client logs in with the account just stored.
        if (id == kTitleWebLoginCommand && result == plat::IDOK)
            if (CDlgToolBarInfoXiaDan* order = FindOrderEntryBar())
                order->NotifyClientLogin();
        return true;
    }
    for (const WindowCommand& w : kWindowCommands) {
        if (w.id != id) continue;
        if (!w.needsPage || page) services.ShowWindow(w.windowClass, &m_frame);
        return true;
    }
    for (const SettingsPage& s : kSettingsPages) {
        if (s.id != id) continue;
        services.RunDialog("OpenSystemSettings " + std::to_string(s.page), &m_frame);
        return true;
    }
    for (const ExpressCommand& e : kExpressCommands) {
        if (e.id != id) continue;
        CApiCompile* api = ApiCompileInstance();
        if (!api) return true;
        // The alarm manager asks the main window nothing first: its "Compile Data" code 1 is the
        // screenings' block picker, which would show before the manager with a choice nobody takes.
        ExpressRequest request;
        request.text = e.title;
        if (e.mainFramePointer) {
            mainChildFrameSlot() = GetCurrentChildFrame();
            request.data = &mainChildFrameSlot();
        }
        request.kind = std::int32_t(std::uint16_t(e.kind));
        request.value = e.flags;
        if (e.owner) request.reserved[0] = std::intptr_t(m_frame.id());
        const std::intptr_t answer = api->OpenExpressIfBound(kExpressOpenMode, &request);
        if (id == kCmdAlarmManager) alarmManagerWindow() = answer;
        if (e.focusAfter) {
            if (CKtChildFrame* current = GetCurrentChildFrame()) current->setFocus();
        }
        return true;
    }
    switch (id) {
    case kCmdFormulaManager:
        if (CApiCompile* api = ApiCompileInstance()) api->OpenCompile(std::intptr_t(m_frame.id()), nullptr, 0);
        if (plat::Window* main = mainWindowOf(m_frame)) main->setFocus();
        return true;
    case kCmdInsertPage:
        if (page) {
            if (StockUserInfo* stock = page->GetCurrentStock()) {
                ToggleFavouriteStock(stock);
                gridshared::RebuildFavouriteCodeMap();
            }
        }
        return true;
    case kWebPageViewType:
        OpenChildFrame(kWebPageViewType, nullptr, 1);
        return true;
    case kCmdDrawToolBar:
        if (auto* main = AsProgramMainFrame(mainWindowOf(m_frame))) MainFrameToggleDrawToolBar(main);
        return true;
    case kCmdStatusBar:
        if (auto* main = AsProgramMainFrame(mainWindowOf(m_frame))) {
            // The status bar is one of the frame's dialog bars, found by its type.
            if (plat::ControlBar* bar = MainFrameFindBar(main, kStatusStripBarKey))
                main->showControlBar(*bar, !main->isControlBarVisible(*bar));
        }
        return true;
    case kCmdTicker:
        ToggleNewsTicker(AsProgramMainFrame(mainWindowOf(m_frame)));
        return true;
    default:
        return false;
    }
}
