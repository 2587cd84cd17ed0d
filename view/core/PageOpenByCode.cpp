// Opening an instrument's K-line and intraday pages and their variants from a page: in the
// market's named layout, in the quote page's frame or in the page itself; the page's commands
// for them, a container's new instrument and the day K-line.
#include "view/ViewCutPage.h"
#include "view/core/PageChartSwitch.h"

#include "chart/intraday/CutStockTrend.h"
#include "chart/objects/KtDrawObj.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/MarketCode.h"
#include "host/CommandIds.h"
#include "info/ViewInfo.h"
#include "platform/controls/MessageBox.h"
#include "platform/base/Text.h"
#include "view/PageFrame.h"
#include "view/ViewUserDefIndex.h"
#include "view/core/MarketPageName.h"
#include "view/core/PageOpenServices.h"
#include "view/views/ViewMulti.h"
#include "view/views/ViewMutiInfo.h"
#include "view/views/ViewQuickInfoIndex.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::uint32_t kOpenCmdGannFirst = kCmdGannFirst;
constexpr int kOpenQuotePage = -1;
constexpr std::int32_t kOpenKindTech = 105;
constexpr std::int32_t kOpenKindIndexTech = 36;
constexpr std::int32_t kOpenKindTrend = 96;
constexpr std::int32_t kOpenKindTrendVariant = 113;
constexpr std::int32_t kOpenKindStarField = 114;
constexpr std::int32_t kOpenKindFigureTrend = 115;
constexpr std::int32_t kOpenKindGann = 116;
constexpr std::int32_t kOpenKindKLineSpecial = 117;
constexpr std::uint32_t kOpenDayPeriod = 6;
constexpr std::uint32_t kOpenModeLow = 3;
constexpr std::int32_t kOpenTrendBits = 0x30;
constexpr std::int32_t kOpenDayKLineWord = 0x30006;
constexpr std::uint32_t kOpenFlagFigure = 0x200000;
constexpr std::uint32_t kOpenFlagVariant = 0x400000;
constexpr std::uint32_t kOpenStockCategory = 0x1000;
constexpr const char* kOpenPlaceholderCode = "000001";
constexpr const char* kOpenHintKLine = "k线图";
constexpr const char* kOpenHintTrend = "分时图";
constexpr const char* kOpenMissingLayout = "页面文件 [%s] 不存在,请重新建立！";

bool OpenIsLive(const plat::Window* w) { return w && w->exists(); }

bool OpenIsPlaceholder(const StockUserInfo* s) { return s->key.codeText() == kOpenPlaceholderCode && s->name.empty(); }

bool OpenIsFigureCommand(std::uint32_t c) { return c >= kCmdMultiDayFirst && c <= kCmdMultiDayLast; }

void OpenPutCode(formula::FormulaParamInfo& rec, const StockUserInfo* s)
{
    rec.market = s->key.market;
    std::copy(std::begin(s->key.code), std::end(s->key.code), rec.code);
}

// K-line kind of the code and the day period: period code 6, mode low byte 3, high bytes kept.
void OpenSetKLine(formula::FormulaParamInfo& rec, const StockUserInfo* s)
{
    rec.first = IsStockMarketCode(s->key.market) ? kOpenKindIndexTech : kOpenKindTech;
    const std::uint32_t w = std::uint32_t(rec.second);
    rec.second = std::int32_t((w & 0xFF00FF00u) | (kOpenModeLow << 16) | kOpenDayPeriod);
}

// The kind and period word of an intraday command.
void OpenSetKind(formula::FormulaParamInfo& rec, const StockUserInfo* s, std::uint32_t command)
{
    if (command == kOpenCmdStarField) {
        rec.first = kOpenKindStarField;
    } else if (command >= kOpenCmdGannFirst && command <= kOpenCmdGannParams) {
        rec.first = kOpenKindGann;
        rec.second = std::int32_t((std::uint32_t(rec.second) & 0xFFFF0000u) | (command - kCmdTechAnalysis));
    } else {
        rec.first = GetIndexId(&s->key);
        rec.second |= kOpenTrendBits;
    }
}

void OpenShowMissing(plat::Window* owner, const std::string& name)
{
    char text[512];
    std::snprintf(text, sizeof text, kOpenMissingLayout, name.c_str());
    plat::messageBox(owner, text, {}, plat::MB_OK | plat::MB_ICONINFORMATION);
}


// The intraday pane's flags for the command (0x200000 around a figure command, 0x400000 for the
// variant, both cleared otherwise).
void OpenApplyPaneFlags(CKtDrawObj* pane, std::uint32_t command)
{
    if (OpenIsFigureCommand(command) || command == kCmdTodayIntraday) {
        if (command != kCmdTodayIntraday) pane->AddFlags(kOpenFlagFigure);
        pane->OnCommand(command, 0);
        pane->RemoveStyle(kOpenFlagVariant);
    } else if (command == kCmdTick) {
        pane->AddFlags(kOpenFlagVariant);
        pane->RemoveStyle(kOpenFlagFigure);
    } else {
        pane->RemoveStyle(kOpenFlagVariant | kOpenFlagFigure);
    }
}

bool OpenIgnoresChartCommands(plat::Window* page)
{
    return dynamic_cast<CViewUserDefIndex*>(page) || dynamic_cast<CViewMutiInfo*>(page) ||
           dynamic_cast<CViewQuickInfoIndex*>(page) || dynamic_cast<CViewInfo*>(page);
}

} // namespace

int PageChartSwitch::OpenNamedLayout(std::uint32_t command, StockUserInfo* stock, PageFrame** loaded)
{
    std::string name;
    // A market layout the user has not made is no reason to stop: the page shows the code itself.
    if (FindMarketPage(&stock->key, int(command), name) != 1) return 0;
    PageFrame* frame = m_page.GetPageFrame();
    if (!frame) return -1;
    *loaded = GetPageOpenServices().LoadPageLayout(frame, name, &stock->key);
    if (*loaded) return 1;
    OpenShowMissing(frame->AsWindow(), name);
    return -1;
}

void CViewCutPage::OpenCodePage(StockUserInfo* stock, bool refreshFrame)
{
    if (!stock) stock = GetCurrentStock(0);
    if (!stock || OpenIsPlaceholder(stock)) return;
    const PageFrame* current = CurrentPageFrame();
    PageFrame* loaded = nullptr;
    const int named = ChartSwitch().OpenNamedLayout(kCmdTechAnalysis, stock, &loaded);
    if (named < 0) return;
    if (named == 1) current = nullptr;
    if (IsRightView()) {
        PageFrame* frame = GetPageFrame();
        CViewCutPage* active = frame ? frame->GetActivePage() : nullptr;
        if (OpenIsLive(active) && active != this) active->ChartSwitch().OnKLinePage();
        return;
    }
    PageOpenServices& services = GetPageOpenServices();
    PageFrame* target = loaded;
    if (!target) target = services.OpenPageFrame(kOpenQuotePage, false);
    if (!target) target = services.OpenPageFrame(kOpenQuotePage, true);
    if (target && target != current) {
        CViewCutPage* page = target->GetActivePage();
        if (!page) return;
        formula::FormulaParamInfo rec = *page->GetCurrentCode();
        OpenPutCode(rec, stock);
        OpenSetKLine(rec, stock);
        std::vector<StockUserInfo*> list;
        if (std::vector<StockUserInfo*>* own = GetCodeList()) list = *own;
        page->CreateViewObjects(&rec, 1, 1, 0, 0);
        page->RecalcPageLayout(plat::Rect{}, -1);
        page->SetCodeList(&rec, &list, -1);
        target->ActivateFrameWindow();
        target->UpdatePaneView(page, 1);
        if (refreshFrame) target->RefreshCodeLists();
    } else {
        formula::FormulaParamInfo& rec = m_currentCode;
        OpenPutCode(rec, stock);
        OpenSetKLine(rec, stock);
        std::vector<StockUserInfo*> list;
        if (std::vector<StockUserInfo*>* own = GetCodeList()) list = *own;
        const formula::FormulaParamInfo copy = rec;
        CreateViewObjects(&copy, 1, 1, 0, 0);
        RecalcPageLayout(plat::Rect{}, -1);
        PageFrame* frame = GetPageFrame();
        if (refreshFrame && frame) frame->RefreshCodeLists();
        if (!list.empty()) SetCodeList(GetCurrentCode(), &list, -1);
        if (frame) frame->UpdatePaneView(this, 1);
    }
    services.PostPageHint(kOpenHintKLine);
}

void PageChartSwitch::OnKLinePage()
{
    if (m_page.IsInMultiViewFrame()) {
        SwitchToKLineView();
        return;
    }
    if (auto* multi = dynamic_cast<CViewMulti*>(&m_page); multi && multi->OnPageCommand(kCmdTechAnalysis)) return;
    CViewCutPage* composite = nullptr;
    if (m_page.Composite().Left())
        composite = m_page.Composite().Center() ? m_page.Composite().Center() : &m_page;
    else if (m_page.Composite().OwnerCenter() && m_page.HasHostedTable())
        composite = m_page.Composite().OwnerCenter();
    if (composite) {
        composite->ChartSwitch().SetKLineRecord(int(kOpenDayPeriod));
        composite->ChartSwitch().ApplyCodeRecord(composite);
        if (PageFrame* frame = m_page.GetPageFrame()) frame->UpdatePaneView(composite, 0);
        return;
    }
    if (OpenIgnoresChartCommands(&m_page)) return;
    // The hint goes once: OpenCodePage posts it.
    m_page.OpenCodePage(nullptr, true);
}

void PageChartSwitch::OnIntradayPage()
{
    if (m_page.IsRightView()) return;
    if (m_page.IsInMultiViewFrame()) {
        SwitchToIntradayView();
        return;
    }
    if (auto* multi = dynamic_cast<CViewMulti*>(&m_page); multi && multi->OnPageCommand(kCmdIntraday)) return;
    if (m_page.Composite().Left() || (m_page.Composite().OwnerCenter() && m_page.HasHostedTable())) {
        OpenKindPageForCommand(kCmdIntraday, m_page.GetPageFrame());
        return;
    }
    if (OpenIgnoresChartCommands(&m_page)) return;
    StockUserInfo* stock = m_page.GetCurrentStock(0);
    if (!stock || OpenIsPlaceholder(stock)) return;
    PageFrame* loaded = nullptr;
    if (OpenNamedLayout(kCmdIntraday, stock, &loaded) < 0) return;
    PageOpenServices& services = GetPageOpenServices();
    OpenKindPageForCommand(kCmdIntraday, services.OpenPageFrame(kOpenQuotePage, true));
    services.PostPageHint(kOpenHintTrend);
}

void CViewCutPage::OpenKindPage(StockUserInfo* stock, std::uint32_t command, plat::Window* window)
{
    ChartSwitch().OpenKindPageForCommand(command, PageFrameOf(window), stock);
}

void PageChartSwitch::OpenKindPageForCommand(std::uint32_t command, PageFrame* frame, StockUserInfo* stock)
{
    if (m_page.IsRightView()) {
        PageFrame* own = m_page.GetPageFrame();
        CViewCutPage* active = own ? own->GetActivePage() : nullptr;
        if (OpenIsLive(active) && active != &m_page) active->ChartSwitch().OnIntradayPage();
        return;
    }
    if (!frame && (m_page.Composite().Left() || (m_page.Composite().OwnerCenter() && m_page.HasHostedTable())))
        frame = m_page.GetPageFrame();
    if (!stock) stock = m_page.GetCurrentStock(0);
    if (!stock || OpenIsPlaceholder(stock)) return;
    PageFrame* current = nullptr;
    if (!frame) {
        current = CurrentPageFrame();
        PageOpenServices& services = GetPageOpenServices();
        frame = services.OpenPageFrame(kOpenQuotePage, false);
        if (!frame) frame = services.OpenPageFrame(kOpenQuotePage, true);
    }
    if (command == kOpenCmdStarField && frame &&
        (IsStockMarketCode(stock->key.market) || (stock->key.market & 0xF000) != kOpenStockCategory))
        if (StockUserInfo* index = FindStockByCodeText(kOpenPlaceholderCode, 0, kFindByCode, true)) stock = index;

    if (frame && frame != current) {
        CViewCutPage* target = frame->GetActivePage();
        if (!target) return;
        if (target->Composite().Left() && target->Composite().Center())
            target = target->Composite().Center();
        else if (target->Composite().OwnerCenter() && target->HasHostedTable())
            target = target->Composite().OwnerCenter();
        formula::FormulaParamInfo rec = *target->GetCurrentCode();
        OpenPutCode(rec, stock);
        OpenSetKind(rec, stock, command);
        if (command == kCmdTick && rec.first == kOpenKindTrend) rec.first = kOpenKindTrendVariant;
        if (OpenIsFigureCommand(command)) rec.first = kOpenKindFigureTrend;
        std::vector<StockUserInfo*> list;
        if (std::vector<StockUserInfo*>* own = m_page.GetCodeList()) list = *own;
        target->CreateViewObjects(&rec, 1, 1, 0, 0);
        CKtDrawObj* pane = target->GetCurrentPane();
        if (pane && (rec.first == kOpenKindTrend || rec.first == kOpenKindTrendVariant)) OpenApplyPaneFlags(pane, command);
        if (auto* trend = dynamic_cast<CCutStockTrend*>(target->GetCurrentPane())) trend->ReadMultiDaySetting();
        target->RecalcPageLayout(plat::Rect{}, -1);
        frame->ActivateFrameWindow();
        target->SetCodeList(&rec, &list, -1);
        PageFrame* targetFrame = target->GetPageFrame() ? target->GetPageFrame() : frame;
        targetFrame->RefreshCodeLists();
        targetFrame->UpdatePaneView(target, 1);
        return;
    }
    formula::FormulaParamInfo& rec = *m_page.CKtView::GetCurrentCode();
    if (rec.first != kOpenKindStarField) OpenPutCode(rec, stock);
    OpenSetKind(rec, stock, command);
    std::vector<StockUserInfo*> list;
    if (std::vector<StockUserInfo*>* own = m_page.GetCodeList()) list = *own;
    const formula::FormulaParamInfo copy = rec;
    m_page.CreateViewObjects(&copy, 1, 1, 0, 0);
    CKtDrawObj* pane = m_page.GetCurrentPane();
    if (pane && copy.first == kOpenKindTrend) OpenApplyPaneFlags(pane, command);
    pane = m_page.GetCurrentPane();
    if (pane && pane->HasStyle(kOpenFlagVariant)) {
        m_page.SetViewKind(kViewKindStockTrend);
        CKtDrawObj* sub = m_page.GetSubFigure();
        m_page.MakePane().StockTrend(sub ? sub->GetStock() : stock);
    }
    m_page.RecalcPageLayout(plat::Rect{}, -1);
    PageFrame* own = m_page.GetPageFrame();
    if (own) own->RefreshCodeLists();
    if (!list.empty()) m_page.SetCodeList(m_page.GetCurrentCode(), &list, -1);
    if (own) own->UpdatePaneView(&m_page, 1);
}

int CViewCutPage::ShowStock(const StockUserInfo* stock, std::uint32_t flags, std::intptr_t, std::intptr_t further)
{
    m_steps.shownStock = stock;
    if (m_composite.Left() && m_composite.Center()) {
        m_composite.Center()->ShowStock(stock, flags, 0, further);
        if (m_composite.Right()) m_composite.Right()->ShowStock(stock, flags, 0, further);
    }
    if (HasHostedTable() || !stock) return 0;
    formula::FormulaParamInfo& rec = m_currentCode;
    const bool index = IsStockMarketCode(stock->key.market);
    const int kind = rec.first;
    if (kind == kOpenKindTech || kind == kOpenKindIndexTech || kind == kOpenKindKLineSpecial ||
        (kind >= 160 && kind <= 163) || kind < 0) {
    } else if (kind == kOpenKindTrend) {
        if (index) {
            rec.first = GetIndexId(&stock->key);
            rec.second = kOpenTrendBits;
        }
    } else if ((kind >= 16 && kind <= 34) || kind == 40) {
        rec.first = index ? GetIndexId(&stock->key) : kOpenKindTrend;
        rec.second = kOpenTrendBits;
    } else if (kind > 0) {
        rec.first = kOpenKindTrend;
        rec.second = kOpenTrendBits;
    } else {
        rec.first = GetIndexId(&stock->key);
        rec.second = kOpenTrendBits;
    }
    const bool keepCode = ((kind >= 160 && kind <= 163) || kind < 0) && (flags >> 16) != 0;
    if (!keepCode) OpenPutCode(rec, stock);
    const formula::FormulaParamInfo copy = rec;
    CreateViewObjects(&copy, 1, 1, 0, 0);
    RecalcPageLayout(plat::Rect{}, -1);
    if (flags & 0xFFFF) RedrawContent();
    if (auto* list = reinterpret_cast<std::vector<StockUserInfo*>*>(further)) SetCodeList(GetCurrentCode(), list, -1);
    return 1;
}

void PageChartSwitch::ShowDayKLine(StockUserInfo* stock)
{
    if (!stock) return;
    formula::FormulaParamInfo rec;
    rec.first = kOpenKindTech;
    OpenPutCode(rec, stock);
    rec.second = kOpenDayKLineWord;
    m_page.CreateViewObjects(&rec, 1, 1, 0, 0);
    m_page.RecalcPageLayout(plat::Rect{}, -1);
}

bool PageChartSwitch::RunChartCommand(std::uint32_t id)
{
    if (id == kCmdTechAnalysis) {
        OnKLinePage();
        return true;
    }
    if (id == kCmdIntraday) {
        OnIntradayPage();
        return true;
    }
    if (id == kOpenCmdStarField || id == kCmdTick || (id >= kOpenCmdGannFirst && id <= kOpenCmdGannLast)) {
        OpenKindPageForCommand(id, nullptr);
        return true;
    }
    if (id == kOpenCmdGannParams) {
        if (CKtDrawObj* gann = m_page.Panes().Gann()) gann->EditParameters();
        return true;
    }
    return false;
}

bool CViewCutPage::hasCommandHandler(std::uint32_t id)
{
    return ChartMenuCommands::Handles(id) || CKtBaseView::hasCommandHandler(id);
}

plat::LParam CViewCutPage::windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::WM_COMMAND && ChartSwitch().RunChartCommand(std::uint32_t(w & 0xFFFF))) return 1;
    if (msg == plat::WM_COMMAND && RunPageToolCommand(*this, std::uint32_t(w & 0xFFFF))) return 1;
    if (msg == plat::WM_COMMAND && ChartCommands().Run(std::uint32_t(w & 0xFFFF))) return 1;
    if (plat::LParam result = 0; RoutePageMessage(msg, w, l, &result)) return result;
    return CKtBaseView::windowProc(msg, w, l);
}
