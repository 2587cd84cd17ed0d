// The page style, layout names and the child frame's period, download and focus services, and
// the process-wide services of the frame side (shut-down, status bar, info-tree bar).
#include "frame/KtChildFrame.h"

#include "frame/ChildFrames.h"
#include "frame/info/InfoTreeBar.h"
#include "host/KeyBindings.h"
#include "host/CommandIds.h"
#include "host/Messages.h"
#include "frame/MainFrameHost.h"
#include "platform/frame/MdiFrame.h"
#include "common/bindings/ApiCompile.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/KtWindowStyleConfig.h"
#include "common/instruments/PinyinTable.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "dialogs/blocks/BlockIncludeDlg.h"
#include "dialogs/tools/DlgUniteAnalysis.h"
#include "dialogs/settings/StyleApply.h"
#include "frame/bars/DlgFavorite.h"
#include "frame/FrameServices.h"
#include "frame/StatusStrip.h"
#include "frame/NewsTicker.h"
#include "frame/replay/HisMainWnd.h"
#include "data/comm/MarketInitQueue.h"
#include "info/news/QuickInfoLibApp.h"
#include "view/pages/ViewQuickInfoRt.h"
#include "quote/KtExchangeRate.h"
#include "platform/frame/MdiFrame.h"
#include "platform/ui/Messages.h"
#include "view/ViewCutPage.h"
#include "view/pagefile/KtDoc.h"
#include "view/pagefile/KtPageInfoSetting.h"

#include <algorithm>

namespace {

constexpr std::uint16_t kPageStyleFrameMode = 5;
constexpr int kNoLayoutGroup = 2;
constexpr int kKLineKind = 4;
constexpr int kKLineKind2 = 5;
constexpr int kPeriodMinute1 = 11;

// The other frames go: page frames through their documents (they refuse a plain close while
// the program runs), other frame windows by WM_CLOSE.
void closeOtherFrames(const CKtChildFrame* keep)
{
    for (CKtChildFrame* frame : GetChildFrameList()) {
        if (!frame || frame == keep || !frame->exists()) continue;
        if (auto* doc = dynamic_cast<CKtDoc*>(frame->activeDocument())) {
            doc->DoPageCommand(nullptr, kPageCommandClose);
            continue;
        }
        frame->PrepareDestroy();
        frame->destroy();
    }
    plat::MdiFrame* main = GetMainFrameWindow();
    for (plat::FrameWindow* window : plat::FrameWindow::frameWindows()) {
        if (!window || window == keep || window == main || dynamic_cast<CKtChildFrame*>(window)) continue;
        if (window->exists()) plat::sendMessage(window->id(), plat::WM_CLOSE, 0, 0);
    }
}

bool isKLinePage(CKtView* view) { return view && (view->IsViewKind(kKLineKind) || view->IsViewKind(kKLineKind2)); }

} // namespace

CKtChildFrame* FrameCommands::ApplyPageStyle()
{
    const StockUserInfo* noted = nullptr;
    if (CViewCutPage* page = m_frame.GetActivePage())
        if (const StockUserInfo* stock = page->GetCurrentStock()) noted = FindStockByCodeInfo(&stock->key, false);
    if (plat::MdiFrame* main = ProgramMainFrame()) MainFrameSetMode(main, kPageStyleFrameMode);
    closeOtherFrames(&m_frame);
    WindowStyleInfo style;
    CKtChildFrame* opened = nullptr;
    CKtWindowStyleConfig styles;
    if (styles.LoadCurrentStyle(style) && !style.defaultPage.empty()) {
        const CodeInfo code = noted ? noted->key : style.defaultInstrument;
        std::string layout;
        ResolveLayoutName(layout, style.defaultPage, &code);
        opened = m_frame.OpenLayout(layout, 0);
    }
    if (opened) closeOtherFrames(opened);
    LoadHotKeyTemplate(0);
    return opened;
}

void FrameCommands::ResolveLayoutName(std::string& result, const std::string& name, const CodeInfo* code)
{
    result = name;
    if (!code) return;
    PageInfo info;
    if (GetPageInfoSetting().ReadPageInfo(name, &info) == 0 || info.m_nGroup == kNoLayoutGroup) return;
    PageInfo found;
    if (GetPageInfoSetting().FindPageForStock(*code, &found, &info) == 1 && !found.m_strName.empty())
        result = found.m_strName;
}

void CKtChildFrame::ReleaseTrendFiles()
{
    // The intraday figures keep their multi-day histories until the chart pages free them.
    (void)GetActivePage();
}

void CKtChildFrame::ReloadAfterDownload()
{
    CViewCutPage* page = GetActivePage();
    if (!page) return;
    if (StockUserInfo* stock = page->GetCurrentStock()) page->OnCodeSelected(kSelectCodeAgain, stock, 1, 1);
}

int PeriodOfCommand(std::uint32_t id)
{
    if (id >= kCmdPeriodFirst && id <= kCmdPeriodLast) return int(id - (kCmdPeriodFirst - 1));
    if (id >= kCmdPeriod2Hours && id <= kCmdPeriodYear) return kPeriodMinute1 + int(id - kCmdPeriod2Hours);
    if (id == kCmdPeriodExtraFirst || id == kCmdPeriodUncoded || id == kCmdPeriodExtraLast) return int(id);
    return 0;
}

int FrameCommands::SwitchPeriod(std::uint32_t id)
{
    CViewCutPage* page = m_frame.GetActivePage();
    if (page && m_frame.m_nViewType == kCmdArbitrage) page->RedrawContent();
    if (!page) return 0;
    const int period = PeriodOfCommand(id);
    if (!period) return 0;
    std::vector<CKtView*> kLines;
    for (CKtView* split : m_frame.GetSplitPageViews())
        if (isKLinePage(split)) kLines.push_back(split);
    if (isKLinePage(page) && std::find(kLines.begin(), kLines.end(), page) == kLines.end()) kLines.push_back(page);
    const plat::MsgId parent = plat::registerMessage(kMsgOstParent);
    const plat::LParam periodKey = plat::LParam((std::uint32_t(period) << 16) | (parent & 0xFFFF));
    if (kLines.empty()) {
        CKtView* target = page->GetLinkedView() ? page->GetLinkedView() : page;
        target->SetPeriod(period);
        m_frame.RebuildPageView(page, 0);
        // A chart page of an instrument (its intraday) and the quote table (its focused row) open
        // the instrument's K-line, which then takes the period.
        StockUserInfo* stock = page->GetCurrentStock();
        if (!stock || (!page->GetSubFigure() && !page->IsReportView())) return period;
        page->OpenCodePage(stock, true);
        CKtChildFrame* shown = GetCurrentChildFrame();
        CViewCutPage* opened = shown ? shown->GetActivePage() : nullptr;
        if (opened && isKLinePage(opened)) opened->RunKeyCommand(KeyCommand::NextPeriod, periodKey);
        return period;
    }
    // Every period goes to the page as its period key: setting 2 and 4 hours, season or year on
    // the view alone left the chart at its period and only grew its bars.
    for (CKtView* view : kLines) {
        if (auto* kLine = dynamic_cast<CViewCutPage*>(view)) kLine->RunKeyCommand(KeyCommand::NextPeriod, periodKey);
    }
    return period;
}

void ReleaseProcessObjects()
{
    // No worker may touch a table that goes below.
    StopMarketInitWorker();
    ReleaseQuickInfoLibApp();  // stops and joins the push client and the delivery thread
    ReleaseQuickInfoRtView();  // its notices are windows: they go while the application lives
    FreePinyinTable();
    CloseReplayWindow();
    ReleaseStockTables();
    if (CApiCompile*& api = ApiCompileInstance()) {
        // Closing writes the changed formula files in the library's order.
        KeepCommonIndicatorOrder();
        api->CloseCompile(0);
        delete api;  // the binding is the process's one object, made with new
        api = nullptr;
    }
    ReleaseFavoritesBar();
    DestroyBlockIncludeDialog();
    DestroyUniteAnalysisDialog();
    DisconnectLocalStore();
    ReleaseNewsTickers();  // their settings are saved first
    // The status strip's window goes with its bar on the main frame.
    ReleaseExchangeRate();
}

bool CreateStatusBar(plat::MdiFrame* frame) { return CreateStatusStrip(frame) != 0; }

int ToggleInfoTreeBar(int tab, int show)
{
    plat::MdiFrame* main = ProgramMainFrame();
    FrameInfoTreeBar* tree = main ? MainFrameInfoTreeBar() : nullptr;
    if (!tree) return 0;
    plat::ControlBar* bar = &tree->AsControlBar();
    const bool visible = show == -1 ? !bar->isVisible() : show != 0;
    main->showControlBar(*bar, visible);
    if (!visible) {
        tree->SelectTab(-1);
        return 1;
    }
    tree->SelectTab(tab);
    const plat::MsgId refresh = plat::registerMessage(kMsgCommData);
    plat::postMessage(bar->id(), refresh, refresh, 0);
    return 1;
}
