// The main menu's command handler: its dispatch order, and the commands that act on the frame's
// active page (keys, periods, multi-day intraday, splits, the cross-hair and the right bar).
#include "frame/KtChildFrame.h"

#include "frame/ChartPageAhead.h"
#include "frame/ChildFrames.h"
#include "frame/MainFrameHost.h"
#include "platform/frame/MdiFrame.h"
#include "chart/objects/KtDrawObj.h"
#include "common/FolderBuilder.h"
#include "common/settings/PublicData.h"
#include "frame/KtChildFrameMap.h"
#include "frame/commands/MenuBuilders.h"
#include "host/CommandIds.h"
#include "host/KeyBindings.h"
#include "frame/commands/MenuCommandServices.h"
#include "frame/commands/MenuCommandState.h"
#include "frame/commands/MultiChartCommands.h"
#include "frame/requests/FormulaRequests.h"
#include "info/web/KtHtmlView.h"
#include "platform/base/Profile.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"
#include "platform/frame/MdiFrame.h"
#include "platform/ui/Input.h"
#include "quote/KtGridTable.h"
#include "view/ViewCutPage.h"
#include "view/ViewSuspensionPage.h"
#include "view/views/PageExRights.h"
#include "view/views/ViewMenuPage.h"
#include "view/views/ViewMulti.h"
#include "view/views/ViewQuote.h"

#include <algorithm>
#include <array>

namespace {

constexpr plat::MsgId kPagePanMessage = 0x465;
constexpr plat::WParam kPanStyle = 0x8000;
constexpr plat::LParam kStockInfoKeyFlags = 0x1000;
constexpr plat::LParam kAllIndicators = -1;
constexpr std::uint32_t kAltKey = 18;
constexpr int kIntradayKind = 3;
constexpr std::int32_t kMultiLayoutSetting = 26187;
// The intraday chart's multi-day setting, reset when the intraday view is asked for again.
constexpr const char* kUserSettingFile = "UserSeting/UserSeting.ini";
constexpr const char* kMultiDaySection = "多日分时";
constexpr const char* kMultiDayKey = "多日分时参数";

// Ids the handler reaches and leaves without action.
constexpr std::array<std::uint32_t, 15> kIdleIds = {
    kCmdMainToolBarSpare, kCmdStatusBarSpare, kCmdMemoSpare, kCmdTypeSwitchSpare, kCmdCalculatorSpare,
    kCmdFuturesCalculatorSpare, kCmdSpaceKey, kCmdShowInfoBar, kCmdSystemTestSpare, kViewLevel2Trend,
    kCmdShowDownloadsSpare, kCmdStockBatchSpare, kCmdHttpDisconnect, kCmdHistorySyncSpare, kCmdChangePasswordSpare};
// The screening menu commands open the formula library's screening dialogs.
constexpr std::uint32_t kScreeningCommandFirst = kCmdSelStockFirst, kScreeningCommandLast = kCmdSelStockFirst + 3;

// A key sent to a page: the id, the key and its lParam.
struct PageKey {
    std::uint32_t id;
    std::uint32_t key;
    plat::LParam lParam;
};
constexpr PageKey kPageKeys[] = {
    {kCmdDeleteOverlay, plat::VK_DELETE, 0},  {kCmdDeleteStockOverlay, plat::VK_DELETE, 0},
    {kCmdDeleteIndicators, plat::VK_DELETE, kAllIndicators},
    {kCmdMoveLeft, plat::VK_LEFT, 0},         {kCmdMoveRight, plat::VK_RIGHT, 0},
};

// A menu command the page runs as its key for a command of the key table, with the key's data.
struct PageKeyCommand {
    std::uint32_t id;
    KeyCommand command;
    plat::LParam keyData;
};
constexpr PageKeyCommand kPageKeyCommands[] = {
    {kCmdPageUp, KeyCommand::PagePrev, 0},
    {kCmdPageDown, KeyCommand::PageNext, 0},
    {kCmdF9, KeyCommand::TypedCommand, 0},
    {kCmdStockInfo, KeyCommand::StockInfo, kStockInfoKeyFlags},
    {kCmdZoomIn, KeyCommand::ZoomIn, 0},
    {kCmdZoomOut, KeyCommand::ZoomOut, 0},
};

// The double-click commands' wParam (29820-29823).
constexpr plat::WParam kDoubleClickFlags[] = {4, 5, 2, 3};

// The grid's automatic scrolling modes of 30027-30032 (30030 is the page's own).
struct AutoScrollCommand {
    std::uint32_t id;
    int mode;
};
constexpr AutoScrollCommand kAutoScrollCommands[] = {
    {kCmdAutoScrollOff, -1}, {kCmdAutoScrollLineUp, 0}, {kCmdAutoScrollLineDown, 1}, {kCmdAutoScrollPageUp, 2},
    {kCmdAutoScrollPageDown, 3}};




bool isIdleId(std::uint32_t id)
{
    return std::find(kIdleIds.begin(), kIdleIds.end(), id) != kIdleIds.end();
}

// Sends a key to the page with the swallow-next-character flag set only during the send.
void sendKeySwallowing(plat::Window& target, plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    SetSwallowNextChar(1);
    target.send(msg, w, l);
    SetSwallowNextChar(0);
}

// The inner view of a composite page when it is a page itself.
CViewCutPage* innerPage(CViewCutPage& page) { return dynamic_cast<CViewCutPage*>(page.GetInnerView()); }

} // namespace

CViewCutPage* IntradayQuotePageOf(CViewCutPage* page)
{
    if (!page) return nullptr;
    if (dynamic_cast<CViewQuote*>(page)) return page;
    CViewCutPage* inner = innerPage(*page);
    return dynamic_cast<CViewQuote*>(inner) ? inner : nullptr;
}

namespace {

// The command text a text-menu item runs (the block, category and chart choices), or null.
const char* TextMenuCommandOf(std::uint32_t id)
{
    switch (id) {
    case kCmdTextMenuUserBlocks: return "130;768";
    case kCmdTextMenuClassStocks: return "130;256";
    case kCmdTextMenuSystemBlocks: return "130;512";
    case kCmdTextMenuIntraday: return "96;48";
    case kCmdTextMenuBuySellForce: return "96;49";
    case kCmdTextMenuVolumeRatio: return "96;50";
    default: return nullptr;
    }
}

} // namespace

bool CKtChildFrame::OnMenuCommandRange(std::uint32_t id)
{
    CViewCutPage* page = GetActivePage();
    // Without a page the three chart commands go to the frame's home page.
    if (!page && (id == kCmdTechAnalysis || id == kCmdIntraday || id == kCmdTick)) {
        if (auto* html = dynamic_cast<CKtHtmlView*>(GetHtmlView())) html->send(plat::WM_COMMAND, id, 0);
        return true;
    }
    if (id == kCmdNothing) return true;
    if (id == kCmdDeleteOverlay) {
        if (page) page->send(plat::WM_KEYDOWN, plat::VK_DELETE, 0);
        return true;
    }
    if (m_commands.RunMenuToolCommand(id)) return true;
    if (m_commands.RunMenuSessionCommand(id)) return true;
    if (m_commands.RunMenuPageCommand(id, page)) return true;
    if (m_commands.RunMenuDialogCommand(id, page)) return true;
    if (id >= kScreeningCommandFirst && id <= kScreeningCommandLast) return OpenLibraryWindowOfCommand(id);
    if (isIdleId(id)) return true;
    if (RouteReportCommand(*this, id)) return true;
    if (id >= kOptionQueryFirst && id <= kOptionQueryLast) {
        Commands().GetCommandOption(id);
        return true;
    }
    if (id == kCmdTenPercentAxis) {
        // The intraday figure switches between its own price axis and the fixed one.
        CViewCutPage* target = IntradayQuotePageOf(page);
        if (CKtDrawObj* figure = target ? target->GetSubFigure() : nullptr) {
            figure->OnCommand(id, kTenPercentAxisRequest);
            target->InvalidateObject(nullptr);
        }
        return true;
    }
    // Every other id of the range is the page's own command. The intraday view starts again
    // from one day (done here, not in the state update that runs at every idle).
    if (id == kCmdIntraday && page)
        plat::profile::deleteKey(kMultiDaySection, kMultiDayKey, GetUserDataPath(kFolderSetting) + kUserSettingFile);
    if (page) page->send(plat::WM_COMMAND, id, 0);
    return true;
}

bool FrameCommands::RunMenuPageCommand(std::uint32_t id, CViewCutPage* page)
{
    for (const PageKey& k : kPageKeys) {
        if (k.id != id) continue;
        if (page) page->send(plat::WM_KEYDOWN, k.key, k.lParam);
        return true;
    }
    for (const PageKeyCommand& k : kPageKeyCommands) {
        if (k.id != id) continue;
        if (page) page->RunKeyCommand(k.command, k.keyData);
        return true;
    }
    if ((id >= kCmdPeriodFirst && id <= kCmdPeriodLast) || (id >= kCmdPeriodExtraFirst && id <= kCmdPeriodExtraLast)) {
        RunPeriodCommand(id, page);
        return true;
    }
    if (id == kCmdTodayIntraday || (id >= kCmdMultiDayFirst && id <= kCmdMultiDayLast)) {
        RunMultiDayCommand(id, page);
        return true;
    }
    if (id >= kCmdDrawToolFirst && id <= kCmdDrawToolLast) {
        if (page) page->send(plat::WM_COMMAND, id, 0);
        return true;
    }
    if (id >= kCmdDoubleClickFirst && id <= kCmdDoubleClickLast) {
        plat::Window* target = nullptr;
        if (page)
            if (CKtView* linked = page->GetLinkedView()) target = linked->GetViewWnd();
        if (target) sendKeySwallowing(*target, plat::WM_LBUTTONDBLCLK, kDoubleClickFlags[id - kCmdDoubleClickFirst], 0);
        return true;
    }
    for (const AutoScrollCommand& a : kAutoScrollCommands) {
        // No page kind links a table for automatic scrolling: the command is taken and does nothing.
        if (a.id == id) return true;
    }
    if (id == kCmdRemoveFromBlock) {
        // The focused row leaves the block shown, and the block file is written again.
        if (CKtGridTable* grid = page ? page->GetGridTable() : nullptr) grid->blockEdit.RemoveStock(1, nullptr);
        return true;
    }
    if (id == kCmdShowFields) {
        if (CKtGridTable* grid = page ? page->GetGridTable() : nullptr) grid->send(plat::WM_COMMAND, kColumnSettingsCommand, 0);
        return true;
    }
    if (id >= kCmdBrokerFirst && id <= kCmdBrokerLast) {
        return true;
    }
    if (const char* text = TextMenuCommandOf(id)) {
        RunMenuCommand(text);
        return true;
    }
    if (OpenMultiChartOfPage(id, page)) return true;
    switch (id) {
    case kCmdMainToolBar:
        if (auto* main = AsProgramMainFrame(mainWindowOf(m_frame))) MainFrameToggleMainToolBar(main);
        return true;
    case kCmdPageTabs:
        if (auto* main = AsProgramMainFrame(mainWindowOf(m_frame))) {
            // The switch can be on while no strip shows (the settings kept it off at start):
            // the item flips what shows, keeping bit 1.
            if (CPublicData* data = GetPublicData()) {
                PageStyleInfo& style = data->GetPageStyle();
                style.SetShowWindowTab((MainFramePageTabStripShown(main) ? 0 : 1) | (style.bShowWindowTab & 2));
            }
            MainFrameUpdateTabManager(main, true);
        }
        return true;
    case kCmdHkRanking: {
        // The "无" item of the Hong Kong ranking: the categories as a pop-up at the cursor.
        plat::Menu popup;
        if (BuildHKRankingPopup(&popup) == 0) return true;
        const plat::Point pt = plat::getCursorPos();
        popup.trackPopupMenu(plat::TPM_RIGHTBUTTON, pt.x, pt.y, &m_frame);
        return true;
    }
    case kCmdTypeSwitch:
        // The report pages take the tab key; the others are not report pages.
        if (page && page->IsReportView()) page->send(plat::WM_KEYDOWN, plat::VK_TAB, 0);
        return true;
    case kCmdHistorySync:
        if (page) sendKeySwallowing(*page, plat::WM_KEYDOWN, plat::VK_SPACE, 0);
        return true;
    case kCmdBack:
        if (page) page->RefreshData(1);
        return true;
    case kCmdNextFrame:
        if (page) {
            if (plat::MdiFrame* main = m_frame.mdiFrame()) ActivateNextFrame(*main, false);
        }
        return true;
    case kCmdDrawAlarm:
    case kCmdDeleteDrawings:
        if (page && mainWindowOf(m_frame))
            page->send(plat::WM_COMMAND, id == kCmdDrawAlarm ? kCmdDrawToolAlarm : kCmdDrawToolDeleteAll, 0);
        return true;
    case kCmdPanChart:
        if (page) page->send(kPagePanMessage, kPanStyle, 0);
        return true;
    case kCmdExport:
        if (page) page->ExportData();
        return true;
    case kCmdIntervalStats:
        // The page's chart fills the range of what it shows and the page opens the statistics.
        if (page) page->DispatchPageMessage(int(id), static_cast<CKtBase*>(page->GetSubFigure()));
        return true;
    case kCmdAutoPaging:
        if (page) page->AutoPaging().Set(!page->AutoPaging().IsOn());
        return true;
    case kCmdMaximizePane:
        if (page) page->Split().ZoomToFrame();
        return true;
    case kCmdSplitColumns:
        if (page) page->Split().Split(2);
        return true;
    case kCmdSplitRows:
        if (page) page->Split().Split(1);
        return true;
    case kCmdReselectTab:
        return true;
    case kCmdInsertLeft:
    case kCmdInsertRight:
    case kCmdInsertAbove:
    case kCmdInsertBelow:
    case kCmdDeleteUnit:
    case kCmdZoomUnit:
        if (!page) return true;
        if (id == kCmdInsertLeft || id == kCmdInsertRight) page->OnSplitCommand(id == kCmdInsertLeft ? 1 : 0);
        if (id == kCmdInsertAbove || id == kCmdInsertBelow) page->InsertUnit(id == kCmdInsertAbove);
        if (id == kCmdDeleteUnit) page->DeleteUnit();
        if (id == kCmdZoomUnit) page->OnSplitCommand(int(kCmdZoomUnit));
        m_frame.AddPageCounter(1);
        return true;
    case kCmdCrossCursor: {
        SetMenuOption(kOptionCrossCursor, !HasMenuOption(kOptionCrossCursor));
        if (!page) return true;
        // The page places the cross-hair at the cursor itself when the key arrives.
        if (HasMenuOption(kOptionCrossCursor)) {
            page->send(plat::WM_KEYDOWN, plat::VK_LEFT, 0);
        } else {
            page->RefreshData(-1);
        }
        return true;
    }
    case kCmdRightPanel: {
        if (!page) return true;
        // The item acts on what is shown: a shown panel goes, a hidden one comes back. The two
        // bits say whether the panel may show; the page's later switches keep to them.
        const bool show = !m_frame.IsRightPanelShown();
        SetMenuOption(kOptionRightBarHidden, show);
        SetMenuOption(kOptionRightBarMirror, show);
        page->ShowRightPanel(show, 0, 1, 0);
        return true;
    }
    case kCmdExRightsBackwardKey:
        m_frame.send(plat::WM_COMMAND, kCmdExRightsBackward, 0);
        return true;
    case kCmdExRightsForward:
    case kCmdExRightsBackward:
    case kCmdExRightsNone:
        if (!page) return true;
        if (page->IsSpecialState()) {
            // For every multi-chart page: forward adjustment toggles between forward and none.
            if (id == kCmdExRightsNone) {
                SetMenuOption(kOptionExRights | kOptionBackwardExRights, false);
            } else if (id == kCmdExRightsBackward) {
                SetMenuOption(kOptionExRights | kOptionBackwardExRights, true);
            } else {
                const bool forwardOn = HasMenuOption(kOptionExRights) && !HasMenuOption(kOptionBackwardExRights);
                SetMenuOption(kOptionExRights, !forwardOn);
                SetMenuOption(kOptionBackwardExRights, false);
            }
            ApplyExRightsToPage(*page);
            return true;
        }
        if (id == kCmdExRightsForward) {
            SetMenuOption(kOptionExRights, true);
            SetMenuOption(kOptionBackwardExRights, false);
        } else if (id == kCmdExRightsBackward) {
            SetMenuOption(kOptionExRights | kOptionBackwardExRights, true);
        } else {
            SetMenuOption(kOptionExRights | kOptionBackwardExRights, false);
        }
        ApplyExRightsToPage(*page);
        return true;
    case kCmdLayout2x2:
    case kCmdLayout3x3:
    case kCmdLayout4x4: {
        CPublicData* data = GetPublicData();
        OstSettingProperty* option = data ? data->LookupSetting(kMultiLayoutSetting) : nullptr;
        if (!option) return true;
        static constexpr const char* kLayouts[] = {"2*2", "3*3", "4*4"};
        option->strValue = kLayouts[id - kCmdLayout2x2];
        // A floating quote page lays its charts out again itself.
        if (auto* board = dynamic_cast<CViewSuspensionPage*>(FindContentPage(m_frame.GetActivePage()))) {
            board->Reload();
            return true;
        }
        if (!page) return true;
        if (dynamic_cast<CViewMulti*>(FindContentPage(page))) {
            // The multi-chart page opens again with the new layout.
            m_frame.send(plat::WM_COMMAND, kCmdBack, 0);
            if (CKtChildFrame* current = GetCurrentChildFrame()) current->send(plat::WM_COMMAND, kCmdMultiStock, 0);
            return true;
        }
        // From any other page the layout opens the multi-chart page of its instruments.
        OpenMultiChartOfPage(kCmdMultiStock, page);
        return true;
    }
    default:
        return false;
    }
}

void FrameCommands::RunPeriodCommand(std::uint32_t id, CViewCutPage* page)
{
    if (!page) return;
    if (id == kCmdMultiDayPeriod && GetMultiPeriodInputSwitch() &&
        GetMenuCommandServices().RunDialog("CInputMultiPeriod", &m_frame) != plat::IDOK)
        return;
    SwitchPeriod(id);
}

void FrameCommands::RunMultiDayCommand(std::uint32_t id, CViewCutPage* page)
{
    if (!page) return;
    // The quote table has no chart: its focused row's intraday page takes the days, as a period
    // chosen there opens the row's K-line.
    if (page->IsReportView()) {
        if (!page->GetCurrentStock()) return;
        page->ChartSwitch().OnIntradayPage();
        CKtChildFrame* shown = GetCurrentChildFrame();
        CViewCutPage* opened = shown ? shown->GetActivePage() : nullptr;
        if (opened && opened != page && !opened->IsReportView()) shown->Commands().RunMultiDayCommand(id, opened);
        return;
    }
    // A composite page delivers to its inner page, else to itself.
    CViewCutPage* target = page;
    if (CViewCutPage* inner = innerPage(*page)) target = inner;
    if (!target->IsViewKind(kIntradayKind)) {
        target->SetIntradayViewType(0);
        target->RebuildPage();
    }
    if (CKtDrawObj* figure = target->GetSubFigure()) figure->OnKeyDown(kAltKey, id, 0);
}

plat::View* CKtChildFrame::GetHtmlView() const { return dynamic_cast<plat::View*>(plat::Window::fromId(m_htmlView)); }

