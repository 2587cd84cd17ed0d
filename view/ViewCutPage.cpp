#include "view/ViewCutPage.h"

#include "common/ShutdownFlags.h"
#include "host/TopWindows.h"
#include "platform/frame/MdiFrame.h"
#include "chart/kline/CutTechAnalysis.h"
#include "chart/objects/CutBase.h"
#include "chart/objects/KtDrawObj.h"
#include "common/FolderBuilder.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "host/KeyBindings.h"
#include "host/CommandIds.h"
#include "host/WorkspaceFrames.h"
#include "view/PageFrame.h"
#include "host/pagefile/PageFile.h"
#include "platform/base/Archive.h"
#include "platform/controls/Menu.h"
#include "view/TableBaseWnd.h"
#include "view/core/ST_SplitterWnd.h"
#include "host/RequestSwitch.h"

#include <algorithm>
#include <charconv>

CViewCutPage* FindParentPage(const plat::Window* window)
{
    for (plat::Window* w = window ? window->parent() : nullptr; w; w = w->parent())
        if (auto* page = dynamic_cast<CViewCutPage*>(w)) return page;
    return nullptr;
}

namespace {
constexpr std::uint32_t kViewStateActive = 2;
// The paging period when the option is missing or 0.
constexpr std::uint32_t kAutoPagingDefaultMs = 1000;
constexpr std::uint32_t kViewStateClickActivates = 0x1000000;

int CountPages(const plat::Window* window)
{
    int n = 0;
    for (plat::Window* child : window->children()) {
        if (dynamic_cast<CViewCutPage*>(child)) ++n;
        n += CountPages(child);
    }
    return n;
}
} // namespace

bool CViewCutPage::IsZoomable()
{
    PageFrame* frame = CurrentPageFrame();
    if (!frame) return false;
    const bool active = m_dwViewState == kViewStateActive || frame->GetActivePage() == this;
    return active && CountPages(frame->AsWindow()) > 1;
}

void CViewCutPage::ActivateOnClick()
{
    // The frame's view switching comes with the page framework; the click is kept for now.
    if (m_dwViewState & kViewStateClickActivates) ++m_steps.activateClicks;
}

// --- what page opening asks of a page ---
void CViewCutPage::SetInnerView(plat::View* view)
{
    m_pInnerView = view;
    m_innerView = view ? view->id() : 0;
}

CViewCutPage* FindContentPage(CViewCutPage* page)
{
    if (!page) return nullptr;
    plat::View* inner = page->GetInnerView();
    if (!inner) return page;
    return dynamic_cast<CViewCutPage*>(inner);
}

bool CViewCutPage::IsInMultiPageFrame() const
{
    PageFrame* frame = CurrentPageFrame();
    return frame && CountPages(frame->AsWindow()) > 1;
}

void CViewCutPage::Reactivate()
{
    // The page's drawing objects come with the page framework; until then it repaints.
    ++m_steps.reactivations;
    invalidate();
}

void SetRequestTarget(int value) { SetRequestSwitch(value); }
int GetRequestTarget() { return GetRequestSwitch(); }

// --- repaint ---
void CViewCutPage::InvalidateObject(void* object)
{
    ++m_steps.invalidatedObjects;
    if (exists()) invalidate();
}

// ===== what the quote grids ask of a page: linking, panes, side columns, menus =====
namespace {
constexpr int kPageTabMenuMode = int(kPageTabMenu);
} // namespace

void CViewCutPage::OnContextMenuCommand(int command, int x, int y, int extra)
{
    m_steps.contextMenuCalls.push_back({command, plat::Point{x, y}});
    // The frame hands its market, block and report commands here; an empty quote grid asks for
    // the tab-page menu.
    if ((command >= kViewReport && command <= kToolCommandLast) || CategoryOfRankingCommand(command) > 0) {
        MarketCommands().Run(std::uint32_t(command));
        return;
    }
    if (command == kPageTabMenuMode) {
        BuildContextMenu(std::uint32_t(command), x, y);
        return;
    }
    m_menus.ShowContext(std::uint32_t(command), x, y, extra);
}

// --- the page: construction, frame registration, links, timers ---

namespace {
constexpr std::uint32_t kPageSizeMinimized = 1;
constexpr std::uint32_t kPagePaneId = 0xE900;
// The minute flag of the trading-day timer, shared by all pages; 1 so the first tick sends.
int g_pageMinuteFlag = 1;
CViewCutPage* g_lastClickedPage = nullptr;

// The option's text as a C-locale number of seconds, in whole milliseconds; 0 when it is no
// positive number.
std::uint32_t PageOptionMilliseconds(const std::string& text)
{
    double seconds = 0;
    const char* first = text.data();
    while (first < text.data() + text.size() && *first == ' ') ++first;
    const auto [end, ec] = std::from_chars(first, text.data() + text.size(), seconds);
    if (ec != std::errc() || !(seconds > 0) || seconds > 86400.0 * 24) return 0;
    return std::uint32_t(seconds * 1000);
}
} // namespace

int GetMinuteFlag() { return g_pageMinuteFlag; }
void SetMinuteFlag(int value) { g_pageMinuteFlag = value; }
CViewCutPage* GetLastClickedPage() { return g_lastClickedPage; }
void SetLastClickedPage(CViewCutPage* page) { g_lastClickedPage = page; }

CViewCutPage::CViewCutPage() = default;

CViewCutPage::~CViewCutPage()
{
    m_answers.Stop(false);
    // The page's own handlers run while it is still a page.
    if (exists()) destroy();
    ReleaseSharedPageObjects(this);
    // The key tables are the program's, not the page's: they stay bound for the other pages.
    m_links.UnlinkAll();
    if (PageFrame* frame = GetPageFrame()) frame->RemovePage(this);
    m_pendingSelections.Release();
    ReleaseDrawObjects();
}

int CViewCutPage::onCreate()
{
    if (CKtBaseView::onCreate() == -1) return -1;
    CreateTitleBar();
    if (PageFrame* frame = GetPageFrame()) {
        SetStockManager(frame->GetStockProvider());
        frame->AddPage(this, false);
    }
    m_answers.FollowFrame();
    return 0;
}

void CViewCutPage::onDestroy()
{
    m_answers.Stop(true);
    m_links.UnlinkAll();
    ReleaseDrawObjects();
    killTimer(kPageTimerAutoPaging);
    m_pendingSelections.Release();
    if (PageFrame* frame = GetPageFrame()) {
        frame->ClearActivePage(0);
        // The frame must not offer data to a page that is gone.
        frame->RemovePage(this);
    }
    CKtBaseView::onDestroy();
}

void CViewCutPage::ReleaseDrawObjects()
{
    ReleaseHostedWindow(0);
    Openers().TablePanes().Release();
    m_drawObjects.clear();
    m_selectedObjects.clear();
    CKtView::ReleaseDrawObjects();
    // The composite's views go before the splitter that holds their windows.
    m_composite.Release();
    if (std::unique_ptr<ST_SplitterWnd>& splitter = m_split.Slot()) {
        if (splitter->exists()) splitter->destroy();
        splitter.reset();
    }
    m_pPageData.reset();
}

void CViewCutPage::onSize(std::uint32_t type, int cx, int cy)
{
    CKtBaseView::onSize(type, cx, cy);
    if (std::abs(cx) + std::abs(cy) == 0) return;
    // The pane window (a composite's splitter) fills the page even while the page has no
    // scroll size, or a composite would never follow its page's size.
    if (type != kPageSizeMinimized)
        for (plat::Window* child : children())
            if (child->controlId() == kPagePaneId) child->moveWindow(clientRect(), true);
    // A composite's side views keep their widths, the chart takes the rest, as far as it can.
    if (type != kPageSizeMinimized && m_split.Get() && m_composite.Left() && m_composite.Center() && m_composite.Right())
        m_composite.SetColumns(-1, -1);
    if (totalSize().cx <= 0) return;
    LayoutTopBar();
    RecalcPageLayout(plat::Rect{}, -1);
}

void PageAutoPaging::Set(bool on)
{
    if (!m_page.GetCurrentPane()) return;
    m_on = on;
    if (!on) {
        m_page.killTimer(kPageTimerAutoPaging);
        return;
    }
    OstSettingProperty* option = GetPublicData()->LookupSetting(kOptionAutoPaging);
    std::uint32_t ms = option ? PageOptionMilliseconds(option->strValue) : 0;
    if (ms == 0) {
        ms = kAutoPagingDefaultMs;
        if (option) option->strValue = "1";
    }
    m_page.setTimer(kPageTimerAutoPaging, ms);
}

void CViewCutPage::onTimer(std::uint32_t id)
{
    if (id == kPageTimerFormula) {
        killTimer(id);
        if (auto* page = dynamic_cast<CCutBase*>(GetCurrentPane()); page && page->IsFlashOn()) {
            page->SetFlashOn(false);
            InvalidateObject(page);
        }
        if (CKtDrawObj* pane = GetCurrentPane()) pane->OnFormulaChanged(GetInnerPage(), nullptr, 0);
    } else if (id == kPageTimerMinute) {
        g_pageMinuteFlag = 1;
        killTimer(id);
    } else if (id == kPageTimerTradingDay) {
        if (IsNewTradingDay() != 1 || !g_pageMinuteFlag || m_tradingDay.AskedOnThisDate(1)) return;
        g_pageMinuteFlag = 0;
        m_tradingDay.NoteAsked(1);
        setTimer(kPageTimerMinute, kPageMinuteTimerMs);
        WorkspaceRunCommand(kCmdReinitialise);
    } else if (id == kPageTimerAutoPaging) {
        m_autoPaging.Set(false);
        RunKeyCommand(KeyCommand::PageNext);
        m_autoPaging.Set(true);
    } else if (PendingSelections::Selection* pending = m_pendingSelections.Find(id)) {
        m_pendingSelections.Stop(pending);
        OnCodeSelected(kSelectCodeByKey, pending->stock, 1, 0);
    } else {
        CKtBaseView::onTimer(id);
    }
}

// --- frame, links, kinds ---

PageFrame* CViewCutPage::GetPageFrame() { return dynamic_cast<PageFrame*>(parentFrame()); }

CKtChildFrame* CViewCutPage::GetChildFrame()
{
    PageFrame* frame = GetPageFrame();
    return frame ? frame->AsChildFrame() : nullptr;
}

std::vector<CViewCutPage*>* CViewCutPage::GetFramePages()
{
    PageFrame* frame = GetPageFrame();
    return frame ? frame->GetSplitViews() : nullptr;
}

bool CViewCutPage::IsChartKind()
{
    const int kind = GetViewKind(nullptr);
    return (kind >= 3 && kind <= 7) || kind == 9 || kind == 15 || kind == 17;
}

CViewCutPage* TakeItemById(const void* key, std::vector<CViewCutPage*>* pages)
{
    if (!pages) return nullptr;
    const auto it = std::find_if(pages->begin(), pages->end(),
                                 [key](const CViewCutPage* p) { return p && p == key; });
    if (it == pages->end()) return nullptr;
    CViewCutPage* page = *it;
    pages->erase(it);
    return page;
}

void CViewCutPage::SetHostedTable(CTableBaseWnd* table)
{
    if (table != m_pHostedTable) ReleaseHostedWindow(0);
    m_pHostedTable = table;
    m_hostedTableId = table ? table->id() : 0;
    // The table's grid hears the answers of the page's frame itself.
    if (table) table->HearAnswersOf(m_answers.Active() ? m_answers.From() : 0);
}

void CViewCutPage::ReleaseHostedWindow(int)
{
    if (HasHostedTable()) m_pHostedTable->HearAnswersOf(0);
    m_pHostedTable = nullptr;
}

bool CViewCutPage::HasHostedTable()
{
    if (g_bClosing || !m_pHostedTable) return false;
    plat::Window* live = plat::Window::fromId(m_hostedTableId);
    return live == m_pHostedTable && live->parent() == this;
}

formula::FormulaParamInfo* CViewCutPage::GetCurrentCode()
{
    if (HasHostedTable())
        if (const formula::FormulaParamInfo* request = m_pHostedTable->GetGridRequestInfo())
            return const_cast<formula::FormulaParamInfo*>(request);
    return CKtView::GetCurrentCode();
}

bool CViewCutPage::IsOwnerPageValid()
{
    PageFrame* frame = GetPageFrame();
    return frame && frame->IsActivePage(this);
}

CKtBaseView* CViewCutPage::GetActiveSubPage()
{
    plat::Window* below = this;
    for (plat::Window* w = parent(); w; below = w, w = w->parent())
        if (dynamic_cast<PageFrame*>(w)) return dynamic_cast<CViewCutPage*>(below);
    return nullptr;
}


// --- the view interface beside data arrival ---

int CViewCutPage::ApplyExchangeRate(double factor)
{
    return HasHostedTable() ? m_pHostedTable->RefreshPrices(factor) : 0;
}

std::string StockToBlockPath()
{
    return GetUserDataPath(kFolderSetting) + "StockToBlock.ini";
}

plat::Window* CViewCutPage::GetMainFrame()
{
    for (plat::Window* w = PageFrameWindow(GetPageFrame()); w; w = w->parent())
        if (w == GetMainFrameWindow()) return w;
    return nullptr;
}

std::string CViewCutPage::GetTitleText()
{
    if (HasHostedTable()) return m_pHostedTable->GetTableTitle();
    if (StockUserInfo* stock = GetCurrentStock(0); stock && GetCurrentPane()) return stock->name;
    return CKtBaseView::GetTitleText();
}

void CViewCutPage::RedrawContent()
{
    if (CKtDrawObj* pane = GetCurrentPane())
        pane->AskData();
    else if (HasHostedTable())
        m_pHostedTable->invalidate();
}

void CViewCutPage::RefreshLinkedPanes()
{
    CKtDrawObj* pane = GetCurrentPane();
    if (!pane) return;
    pane->AskData();
    if (CViewCutPage* target = m_links.Target())
        if (CKtDrawObj* figure = target->GetMainFigure()) figure->AskData();
}

void CViewCutPage::MoveCrossCursor(int value)
{
    if (value != 0 && value != 1) return;
    CKtView::MoveCrossCursor(value);
    if (value == 0) ShowCrossCursor(false);
}

void CViewCutPage::onDraw(plat::Dc& dc)
{
    if (HasHostedTable() || m_composite.Center() || m_composite.Right()) return;
    if (m_split.Pane1() && m_split.Pane2() && !GetCurrentPane()) return;
    CKtBaseView::onDraw(dc);
}

// ===== what the frame's tool commands and their states ask of a page =====
namespace {

constexpr const char* kResetPanesSection = "综合界面";
constexpr const char* kResetPanesLeftKey = "左侧报价";
constexpr const char* kResetPanesRightKey = "右小图";
constexpr const char* kResetPanesFile = "UserSeting/UserSeting.ini";

} // namespace

bool CViewCutPage::IsFormulaShown(const std::string& name)
{
    auto* chart = dynamic_cast<CCutTechAnalysis*>(GetCurrentPane());
    return chart && chart->Lookup().IsIndicatorInMainPane(name) != 0;
}

void CViewCutPage::ResetPanes()
{
    if (!m_columns.GetLeftListPage() && !m_columns.GetRightChartPage()) return;
    ShowLeftQuoteList(1);
    ShowRightSmallChart(1);
    const std::string file = GetUserDataPath(kFolderSetting) + kResetPanesFile;
    IniWriteString(kResetPanesSection, kResetPanesLeftKey, "1", file);
    IniWriteString(kResetPanesSection, kResetPanesRightKey, "1", file);
}

// --- the page as a tab page of a container ---

bool CViewCutPage::SerializeLayout(plat::Archive& ar, const std::string&)
{
    PageLayoutRecord record;
    if (ar.isStoring()) {
        if (const formula::FormulaParamInfo* code = GetCurrentCode()) record.code = *code;
        record.className = m_containerRecord.ClassName();
        record.data.pageClass = m_containerRecord.ClassName();
    }
    return SerializePageLayout(ar, record, PageFileHooks{});
}
