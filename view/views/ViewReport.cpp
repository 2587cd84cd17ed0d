// The report, analysis and detail pages: keys, focus, titles and messages go to their table host.
#include "view/views/ViewReport.h"

#include "view/CodeLink.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "formula/data/DragDataInfo.h"
#include "view/PageFrame.h"
#include "host/CommandIds.h"
#include "host/WorkspaceFrames.h"
#include "host/KeyBindings.h"
#include "host/KeyInput.h"
#include "platform/base/ClassRegistry.h"
#include "platform/ui/Messages.h"
#include "quote/KtGridTable.h"
#include "view/TableBaseWnd.h"
#include "view/ViewSuspensionPage.h"
#include "host/PageKinds.h"
#include "view/views/ViewBlockSortReport.h"
#include "view/views/ViewMulti.h"
#include "view/views/ViewSortReport.h"

#include <cstring>

namespace {

constexpr std::int32_t kRvMarketTableKind = 130;
// The page hosts its own table while this view style is set (the table panes' test).
constexpr int kRvViewStyleHostsSelf = 0x1000000;
constexpr int kRvAnalysisScrollSize = 100;

plat::LParam KeyLParam(std::uint32_t repeat, std::uint32_t flags)
{
    return plat::LParam((flags << 16) | (repeat & 0xFFFF));
}

CKtGridTable* HostGrid(CViewCutPage* page)
{
    CTableBaseWnd* table = page ? page->GetHostedTable() : nullptr;
    return table ? table->GetGrid() : nullptr;
}

void CopyCode(formula::FormulaParamInfo* record, const CodeInfo& key)
{
    record->market = key.market;
    std::memcpy(record->code, key.code, sizeof record->code);
}

// The page builds the table of the record in itself, not in another page of the record's kind.
void BuildOwnTable(CViewCutPage& page, const formula::FormulaParamInfo& record)
{
    const bool hostsSelf = page.TestViewStyle(kRvViewStyleHostsSelf) != 0;
    if (!hostsSelf) page.AddViewStyle(kRvViewStyleHostsSelf, false);
    page.CreateViewObjects(&record, 1, 1, 0, 0);
    if (!hostsSelf) page.RemoveViewStyle(kRvViewStyleHostsSelf, false);
}

// The page's table shows the record (a page without one builds it with the record); 1.
int ShowInOwnTable(CViewCutPage& page, const formula::FormulaParamInfo& record, int redraw)
{
    const formula::FormulaParamInfo shown = record;
    if (CTableBaseWnd* table = page.GetHostedTable()) {
        page.SetCurrentCode(&shown);
        table->ShowMarket(shown, 0, 1);
    } else {
        BuildOwnTable(page, shown);
    }
    page.RecalcPageLayout(plat::Rect{}, -1);
    if (redraw) page.RedrawContent();
    return 1;
}

} // namespace

int TypedFunctionNumber(KeyContext context, std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    if (((flags << 16) | repeat) != kLookupKeyMarker || KeyCommandFor(context, key) != KeyCommand::Open) return -1;
    const std::string& text = GetKeyInputBuffer();
    if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9') return -1;
    return (text[0] - '0') * 10 + (text[1] - '0');
}

bool IsSameMarketKind(CKtView* view, int kind, const formula::DragDataInfo* record)
{
    if (!view || !record || kind != kLookupKindCode) return true;
    const StockUserInfo* stock = view->GetCurrentStock(0);
    const std::uint16_t market = stock ? stock->key.market : view->GetCurrentCode()->market;
    return GetMarketKind(market) == GetMarketKind(CodeInfo::fromBytes(record->code).market);
}

StockUserInfo* LookupTypedCode(const std::string& text)
{
    const CodeInfo& picked = GetKeyInputCode();
    if (picked.code[0])
        if (StockUserInfo* stock = FindStockByCodeInfo(&picked, false)) return stock;
    if (text.empty()) return nullptr;
    if (StockUserInfo* stock = FindStockByCode(text, 0)) return stock;
    if (StockUserInfo* stock = FindStockByCodeText(text, 0, kFindByPinyin, false)) return stock;
    return FindStockByCodeText(text, 0, kFindByName, false);
}

void CreatePageTitleBar(CViewCutPage* page, PageTitleKind kind)
{
    if (!page || page->GetPageData() || !page->exists()) return;
    std::unique_ptr<plat::Window> title = MakePageTitleBar(page, kind);
    if (!title || !title->exists()) return;
    page->AddViewStyle(kViewStylePageBarTop, false);
    page->SetPageData(std::move(title));
}

void RegisterReportViewClasses()
{
    static const bool done = [] {
        plat::ClassRegistry::add<plat::View, CViewReport>("CViewReport");
        plat::ClassRegistry::add<plat::View, CViewReportAnalysis>("CViewReportAnalysis");
        plat::ClassRegistry::add<plat::View, CViewDetail>("CViewDetail");
        plat::ClassRegistry::add<plat::View, CViewSortReport>("CViewSortReport");
        plat::ClassRegistry::add<plat::View, CViewBlockSortReport>("CViewBlockSortReport");
        plat::ClassRegistry::add<plat::View, CViewMulti>("CViewMulti");
        RegisterFloatingViewClasses();
        return true;
    }();
    (void)done;
}

// ===== the quote-table page =====

void CViewReport::onInitialUpdate()
{
    CViewCutPage::onInitialUpdate();
    ShowMarketTableWhenBlank();
    UpdatePageTitle(0);
}

void CViewReport::ShowMarketTableWhenBlank()
{
    // A page without a table shows its record's market table, so it is never blank; building
    // that table runs the initial update again.
    if (m_bShowingTable || HasHostedTable() || !GetPageFrame()) return;
    m_bShowingTable = true;
    ResetToMarketTable(0, 0, 0);
    m_bShowingTable = false;
}

int CViewReport::CreateViewObjects(const formula::FormulaParamInfo* record, int create, int notifyFrame, int extra,
                                   int forceIntraday)
{
    // The panes are released first and the initial update runs before the record's table is
    // made: its fallback would show the plain market table and take the record's place.
    const bool outer = !m_bShowingTable;
    m_bShowingTable = true;
    const int result = CViewCutPage::CreateViewObjects(record, create, notifyFrame, extra, forceIntraday);
    if (outer) {
        m_bShowingTable = false;
        ShowMarketTableWhenBlank();
    }
    return result;
}

int CViewReport::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    const std::uint32_t c = (flags << 16) | repeat;
    if (c == kLookupKeyMarker && !WorkspaceHasFrame()) return 0;
    const int number = TypedFunctionNumber(KeyContext::Report, key, repeat, flags);
    switch (TypedNumberCommandFor(KeyContext::Report, number)) {
    case KeyCommand::Swallow:
        return 0;
    case KeyCommand::PressKey: {
        const std::uint32_t fkey = FunctionKeyOfNumber(number);
        if (CKtGridTable* grid = HostGrid(this)) {
            grid->send(plat::WM_KEYDOWN, fkey, KeyLParam(repeat, flags));
            return 1;
        }
        return CKtBaseView::OnKeyDown(fkey, repeat, flags);
    }
    default:
        return CKtBaseView::OnKeyDown(key, repeat, flags);
    }
}

void CViewReport::FocusContent()
{
    if (CKtGridTable* grid = HostGrid(this)) grid->setFocus();
}

int CViewReport::OnLookupResult(int kind, const formula::DragDataInfo* record)
{
    if (!record || (kind != kLookupKindCode && kind != kLookupKindCodeHere)) return 0;
    if (kind == kLookupKindCode) {
        PageFrame* frame = CurrentPageFrame();
        if (!IsSameMarketKind(this, kind, record) || (frame && frame->IsSplitViewFrame())) return kLookupKindCode;
    }
    // The page's default keys take the code as their Open key; the page's own key handler is passed by.
    return OnKeyDownDefault(KeyOfPageCommand(PageKeyContext(), KeyCommand::Open), kLookupKeyMarker, 0) ? 1 : 0;
}

plat::LParam CViewReport::SendToContent(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    CKtGridTable* grid = HostGrid(this);
    return grid ? grid->send(msg, w, l) : 0;
}

int CViewReport::ResetToMarketTable(int, int, int how)
{
    formula::FormulaParamInfo* own = GetCurrentCode();
    if (own->name[0]) std::memset(own->name, 0, sizeof own->name);
    formula::FormulaParamInfo record = *own;
    record.first = kRvMarketTableKind;
    if (how == 1) {
        if (CTableBaseWnd* table = GetHostedTable()) {
            table->SelectTabByTitle(std::string(), record, nullptr, nullptr);
            table->ShowMarket(record, 0, 1);
        }
        return 0;
    }
    BuildOwnTable(*this, record);
    return 0;
}

int CViewReport::OpenCodeInPage(const formula::FormulaParamInfo* record, int viewType, int flag)
{
    if (!record) return 0;
    if (viewType != 0 && viewType != kViewReport) return CViewCutPage::OpenCodeInPage(record, viewType, flag);
    return ShowInOwnTable(*this, *record, flag);
}

void CViewReport::InvalidateObject(void* object)
{
    if (CTableBaseWnd* table = GetHostedTable()) table->invalidate();
    CViewCutPage::InvalidateObject(object);
}

std::string CViewReport::GetTitleText()
{
    CTableBaseWnd* table = GetHostedTable();
    return table ? table->GetTableTitle() : std::string();
}

// ===== the analysis-report page =====

void CViewReportAnalysis::onInitialUpdate()
{
    CViewCutPage::onInitialUpdate();
    SetScrollSizes(kRvAnalysisScrollSize, kRvAnalysisScrollSize, 1);
}

void CViewReportAnalysis::CreateTitleBar() { CreatePageTitleBar(this, PageTitleKind::ReportAnalysis); }

int CViewReportAnalysis::OpenCodeInPage(const formula::FormulaParamInfo* record, int viewType, int flag)
{
    if (!record) return 0;
    if (viewType != 0 && viewType != kReportViewType) return CViewCutPage::OpenCodeInPage(record, viewType, flag);
    return ShowInOwnTable(*this, *record, flag);
}

plat::LParam CViewReportAnalysis::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kMsgTitleCommand) {
        CTableBaseWnd* table = GetHostedTable();
        return table ? table->send(msg, w, l) : 0;
    }
    return CViewCutPage::onMessage(msg, w, l);
}

// ===== the detail page =====

void CViewDetail::onInitialUpdate()
{
    CViewCutPage::onInitialUpdate();
    SetScrollSizes(kRvAnalysisScrollSize, kRvAnalysisScrollSize, 1);
}

void CViewDetail::CreateTitleBar() { CreatePageTitleBar(this, PageTitleKind::Detail); }

int CViewDetail::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    if (((flags << 16) | repeat) != kLookupKeyMarker) return CKtBaseView::OnKeyDown(key, repeat, flags);
    PageFrame* frame = GetPageFrame();
    CViewCutPage* active = frame ? frame->GetActivePage() : nullptr;
    if (!active || !active->GetCurrentCode()) return 0;
    const std::string& text = GetKeyInputBuffer();
    if (!TypedInputIsLookedUp(KeyContext::Table, text.size(), key)) {
        const int number = TypedFunctionNumber(KeyContext::Table, key, repeat, flags);
        if (TypedNumberCommandFor(KeyContext::Table, number) == KeyCommand::PressKey && active->HasHostedTable()) {
            const std::uint32_t fkey = FunctionKeyOfNumber(number);
            if (CKtGridTable* grid = active->GetGridTable()) {
                grid->send(plat::WM_KEYDOWN, fkey, KeyLParam(repeat, flags));
                return 1;
            }
            return CKtBaseView::OnKeyDown(fkey, repeat, flags);
        }
        return CKtBaseView::OnKeyDown(key, repeat, flags);
    }
    StockUserInfo* stock = LookupTypedCode(text);
    if (!stock || !ShowInHost(stock)) return 0;
    CodeLink::SelectCode(this, kSelectCodeByKey, stock);
    return 1;
}

int CViewDetail::OnLookupResult(int kind, const formula::DragDataInfo* record)
{
    if (!record || kind != kLookupKindCode) return 0;
    if (!IsSameMarketKind(this, kind, record)) return kLookupKindCode;
    RunKeyCommand(KeyCommand::Open, plat::LParam(kLookupKeyMarker));
    return 1;
}

bool CViewDetail::ShowInHost(const StockUserInfo* stock)
{
    CTableBaseWnd* table = GetHostedTable();
    if (!table || !stock) return false;
    if (const formula::FormulaParamInfo* request = table->GetGridRequestInfo()) *GetCurrentCode() = *request;
    CopyCode(GetCurrentCode(), stock->key);
    table->ShowMarket(*GetCurrentCode(), 0, 1);
    table->RecalcLayout();
    return true;
}

int CViewDetail::ShowStock(const StockUserInfo* stock, std::uint32_t flags, std::intptr_t, std::intptr_t)
{
    if (!ShowInHost(stock)) return 0;
    // The table starts at its top again; the host keeps no scroll position of its own yet.
    if (flags & 0xFFFF) GetHostedTable()->RecalcLayout(plat::Rect{});
    return 1;
}

void CViewDetail::SetCurrentCode(const formula::FormulaParamInfo* record)
{
    CViewCutPage::SetCurrentCode(record);
    if (!record) return;
    if (CTableBaseWnd* table = GetHostedTable()) table->ShowMarket(*record, 0, 1);
}
