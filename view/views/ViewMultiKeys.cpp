// The multi-chart page's keys (its own and those its panes forward), the chart commands of the
// active pane and the floating-board file.
#include "host/Messages.h"
#include "view/core/ChartPeriods.h"
#include "view/views/ViewMulti.h"

#include "chart/intraday/CutStockTrend.h"
#include "chart/kline/CutTechAnalysis.h"
#include "common/FolderBuilder.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "view/PageFrame.h"
#include "host/CommandIds.h"
#include "host/WorkspaceActivation.h"
#include "host/KeyInput.h"
#include "host/KeyBindings.h"
#include "platform/base/Profile.h"
#include "platform/frame/SplitterWindow.h"
#include "platform/ui/Messages.h"
#include "view/core/ST_SplitterWnd.h"
#include "view/views/PageExRights.h"
#include "view/views/ViewReport.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::int32_t kMkKindIntraday = 96;
constexpr std::int32_t kMkKindKLine = 105;
constexpr std::uint32_t kMkExRightsOn = 0x40000;
constexpr std::uint32_t kMkExRightsBack = 0x80000;
constexpr const char* kMkFloatingBoardFile = "UserSeting/MultiSeting.ini";
constexpr const char* kMkFloatingNameSection = "悬浮盘Name";
constexpr const char* kMkFloatingCodeSection = "悬浮盘Code";

plat::MsgId ParentMessage() { return plat::registerMessage(kMsgOstParent); }

// The window two levels up when it is a multi page.
CViewMulti* OwnerPage(plat::Window* pane)
{
    plat::Window* up = pane && pane->parent() ? pane->parent()->parent() : nullptr;
    return dynamic_cast<CViewMulti*>(up);
}

// Loads or drops the ex-rights records of the pane's instrument: the pane shows its bars
// again, under the option bits the command has just set.
void ApplyExRightsToPane(CViewMulti* pane, StockUserInfo* stock, bool)
{
    if (!pane || !stock) return;
    ApplyExRightsToPage(*pane);
}

} // namespace

bool CViewMulti::HasMaximizedPane()
{
    ST_SplitterWnd* splitter = Split().Get();
    return splitter && splitter->HasMaximizedPane();
}

bool CViewMulti::EqualizeParentGrid()
{
    auto* splitter = dynamic_cast<ST_SplitterWnd*>(parent());
    if (!splitter || !splitter->HasMaximizedPane()) return false;
    const plat::Rect client = splitter->clientRect();
    const int rows = std::max(1, splitter->rowCount());
    const int cols = std::max(1, splitter->columnCount());
    for (int i = 0; i < rows; ++i) splitter->setRowInfo(i, client.height() / rows, 0);
    for (int j = 0; j < cols; ++j) splitter->setColumnInfo(j, client.width() / cols, 0);
    splitter->SetMaximizedPane(-1, -1);
    splitter->RecalcLayout();
    return true;
}

void CViewMulti::OnLButtonDblClk(std::uint32_t, int, int)
{
    auto* splitter = dynamic_cast<ST_SplitterWnd*>(parent());
    int row = -1;
    int col = -1;
    if (!splitter || !splitter->isChildPane(this, &row, &col)) return;
    const plat::Rect client = splitter->clientRect();
    for (int i = 0; i < splitter->rowCount(); ++i) splitter->setRowInfo(i, i == row ? client.height() : 0, 0);
    for (int j = 0; j < splitter->columnCount(); ++j) splitter->setColumnInfo(j, j == col ? client.width() : 0, 0);
    splitter->SetMaximizedPane(row, col);
    splitter->RecalcLayout();
}

bool CViewMulti::RefreshData(int how)
{
    if (EqualizeParentGrid()) return true;
    return CViewCutPage::RefreshData(how);
}

bool CViewMulti::RotateListStart(int n, bool forward)
{
    const int count = int(m_instruments.size());
    if (count == 0 || n >= count) return false;
    m_nListStart = forward ? (m_nListStart + n) % count : (count + m_nListStart - n) % count;
    return true;
}

void CViewMulti::ShowListFrom(int start)
{
    const int count = int(m_instruments.size());
    if (count == 0) return;
    int k = 0;
    for (CViewMulti* pane : GetPaneList()) {
        if (StockUserInfo* stock = m_instruments[std::size_t((start + k) % count)]) pane->ShowStock(stock, 0, 0, 0);
        ++k;
    }
}

bool CViewMulti::TogglePane(CViewMulti* pane)
{
    if (!pane || !pane->KeyActions().OnKeyToggleDailyIntraday(pane)) return false;
    pane->CreateViewObjects(pane->GetCurrentCode(), 1, 1, 0, 0);
    pane->RecalcPageLayout(plat::Rect{}, -1);
    return true;
}

int CViewMulti::OnParentMessage(plat::Window* pane, const plat::Msg* record)
{
    if (pane == this || !record || record->message != plat::WM_KEYDOWN) return 0;
    const std::uint32_t key = std::uint32_t(record->wParam);
    const bool dayOrPeriod = TestMultiMode(kModeMultiDay | kModeMultiPeriod) != 0;
    const int panes = int(GetPaneList().size());
    StockUserInfo* stepped = nullptr;
    int from = m_nListStart;
    const KeyCommand command = KeyCommandFor(KeyContext::Ranking, key);
    switch (command) {
    case KeyCommand::Back:
        if (auto* view = dynamic_cast<CViewCutPage*>(pane)) view->RefreshData(1);
        return 1;
    case KeyCommand::PagePrev:
    case KeyCommand::PageNext: {
        const bool forward = command == KeyCommand::PageNext;
        if (dayOrPeriod) {
            stepped = StepCode(GetCurrentStock(0), forward ? 1 : 0);
            if (!stepped) return 1;
        } else {
            if (!RotateListStart(panes, forward)) return 1;
            from = m_nListStart;
        }
        break;
    }
    case KeyCommand::ZoomIn:
    case KeyCommand::ZoomOut:
        // The zoom keys zoom the active pane; the signs (StepLinked) are the page's.
    case KeyCommand::Last:
    case KeyCommand::First:
    case KeyCommand::ToggleDailyIntraday: {
        if (dayOrPeriod) return 0;
        if (command == KeyCommand::Last) {
            from = std::max(0, int(m_instruments.size()) - panes);
            break;
        }
        if (command == KeyCommand::First) {
            from = 0;
            break;
        }
        UpdateActivePane();
        std::vector<CViewMulti*> list = GetPaneList();
        if (m_nActivePane < 0 || m_nActivePane >= int(list.size())) return 1;
        CViewMulti* active = list[std::size_t(m_nActivePane)];
        if (command == KeyCommand::ToggleDailyIntraday) {
            if (TogglePane(active)) RecalcPageLayout(plat::Rect{}, -1);
        } else {
            active->PassKeyToObjects(key, std::uint32_t(record->lParam & 0xFFFF), std::uint32_t(record->lParam) >> 16);
        }
        return 1;
    }
    default:
        return 0;
    }
    if (stepped) {
        for (CViewMulti* p : GetPaneList()) p->ShowStock(stepped, 0, 0, 0);
        formula::FormulaParamInfo code = *GetCurrentCode();
        code.market = stepped->key.market;
        std::copy(std::begin(stepped->key.code), std::end(stepped->key.code), code.code);
        SetCurrentCode(&code);
    } else {
        ShowListFrom(from);
    }
    RequestPageData();
    return 1;
}

int CViewMulti::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    const std::uint32_t c = (flags << 16) | repeat;
    const KeyCommand command = KeyCommandFor(KeyContext::Ranking, key);
    if (c == kLookupKeyMarker) {
        if (TestMultiMode(kModeMultiDay | kModeMultiPeriod)) {
            const std::string& text = GetKeyInputBuffer();
            if (!TypedInputIsLookedUp(KeyContext::Ranking, text.size(), key)) return 0;
            StockUserInfo* stock = LookupTypedCode(text);
            if (!stock) return 0;
            for (CViewMulti* pane : GetPaneList()) pane->ShowStock(stock, 0, 0, 0);
            FreeCodeList();
            formula::FormulaParamInfo code = *GetCurrentCode();
            code.market = stock->key.market;
            std::copy(std::begin(stock->key.code), std::end(stock->key.code), code.code);
            SetCurrentCode(&code);
            RequestPageData();
            return 1;
        }
        if (command == KeyCommand::TypedCommand) {
            CViewMulti* page = Split().Get() ? this : OwnerPage(this);
            if (!page) page = this;
            page->UpdateActivePane();
            std::vector<CViewMulti*> list = GetPaneList();
            if (list.empty() || page->m_nActivePane < 0 || page->m_nActivePane >= int(list.size())) return 0;
            CViewMulti* active = list[std::size_t(page->m_nActivePane)];
            if (StockUserInfo* stock = LookupTypedCode(GetKeyInputBuffer())) active->ShowStock(stock, 0, 0, 0);
            page->RequestPageData();
            page->SaveFloatingBoard();
            return 1;
        }
        return CKtBaseView::OnKeyDown(key, repeat, flags);
    }
    plat::Window* focus = GetWorkspaceActivation().FocusView();
    if (!focus) return 0;
    auto giveBack = [&]() -> int {
        focus->setFocus();
        if (focus != this) focus->send(plat::WM_KEYDOWN, key, plat::LParam(c));
        return 1;
    };
    if (TestMultiMode(kModeRanking | kModeMultiChart) ||
        (command == KeyCommand::ToggleDailyIntraday && TestMultiMode(kModeMultiPeriod)))
        return giveBack();
    if (command == KeyCommand::PrevPeriod || command == KeyCommand::NextPeriod) {
        if (TestMultiMode(kModeMultiPeriod)) return 0;
        CViewMulti* page = Split().Get() ? this : OwnerPage(this);
        if (!page) page = this;
        page->UpdateActivePane();
        std::vector<CViewMulti*> list = GetPaneList();
        if (page->m_nActivePane < 0 || page->m_nActivePane >= int(list.size())) return 0;
        CViewMulti* active = list[std::size_t(page->m_nActivePane)];
        if (page->IsIntradayPane(page->m_nActivePane)) {
            if (TogglePane(active)) page->RequestPageData();
        } else if (page->IsKLinePane(page->m_nActivePane)) {
            const int period = command == KeyCommand::NextPeriod ? NextChartPeriod(active->GetPeriod())
                                                                        : PrevChartPeriod(active->GetPeriod());
            active->KeyActions().OnKeyNextPeriod(active, kLookupKeyMarker, std::uint32_t(period));
            active->SetPeriod(period);
            page->RequestPageData();
        }
        return 1;
    }
    // Keys the pane does not use go up to the page that owns its splitter.
    if (c != ParentMessage() && key != ParentMessage()) {
        if (auto* splitter = dynamic_cast<plat::SplitterWindow*>(parent())) {
            plat::Msg record{id(), plat::WM_KEYDOWN, key, plat::LParam(c), {}};
            if (CViewMulti* page = OwnerPage(this))
                if (page->OnParentMessage(this, &record)) return 1;
            (void)splitter;
        }
    }
    if (command == KeyCommand::Open) {
        focus->send(plat::WM_LBUTTONDBLCLK, plat::VK_RETURN, 0);
        return 1;
    }
    if (!CKtBaseView::OnKeyDown(key, repeat, flags)) return 0;
    return giveBack();
}

void CViewMulti::RebuildPaneList(CViewMulti* page)
{
    if (!page || !page->Split().Get() || !page->m_bFloatingBoard) return;
    std::vector<CViewMulti*> panes;
    ST_SplitterWnd* splitter = page->Split().Get();
    for (int i = 0; i < splitter->rowCount(); ++i)
        for (int j = 0; j < splitter->columnCount(); ++j)
            if (auto* pane = dynamic_cast<CViewMulti*>(splitter->GetPaneAt(i, j))) panes.push_back(pane);
    SetPaneList(panes);
}

void CViewMulti::SyncPaneList(CViewMulti* view)
{
    if (!view) return;
    CViewMulti* page = view->Split().Get() ? (view->m_bFloatingBoard ? view : nullptr) : OwnerPage(view);
    if (!page || !page->Split().Get()) return;
    const int n = page->Split().Get()->rowCount() * page->Split().Get()->columnCount();
    if (n <= 0) return;
    const std::vector<CViewMulti*> list = GetPaneList();
    if (int(list.size()) == n && list.front() == view) return;
    RebuildPaneList(page);
}

void CViewMulti::UpdateActivePane()
{
    SyncPaneList(this);
    PageFrame* frame = GetPageFrame();
    CViewCutPage* active = frame ? frame->GetActivePage() : nullptr;
    const std::vector<CViewMulti*> list = GetPaneList();
    const auto it = std::find(list.begin(), list.end(), dynamic_cast<CViewMulti*>(active));
    m_nActivePane = it == list.end() ? 0 : int(it - list.begin());
}

bool CViewMulti::IsIntradayPane(int index)
{
    const std::vector<CViewMulti*> list = GetPaneList();
    return index >= 0 && index < int(list.size()) && list[std::size_t(index)]->GetCurrentCode()->first == kMkKindIntraday;
}

bool CViewMulti::IsKLinePane(int index)
{
    const std::vector<CViewMulti*> list = GetPaneList();
    return index >= 0 && index < int(list.size()) && list[std::size_t(index)]->GetCurrentCode()->first == kMkKindKLine;
}

namespace {
CViewMulti* ActiveOf(CViewMulti* page)
{
    page->UpdateActivePane();
    const std::vector<CViewMulti*> list = CViewMulti::GetPaneList();
    const int index = page->GetActivePane();
    return index >= 0 && index < int(list.size()) ? list[std::size_t(index)] : nullptr;
}
} // namespace

int CViewMulti::SetActivePanePeriod(int period)
{
    CViewMulti* pane = ActiveOf(this);
    if (!pane) return 0;
    if (IsIntradayPane(m_nActivePane)) TogglePane(pane);
    pane->KeyActions().OnKeyNextPeriod(pane, kLookupKeyMarker, std::uint32_t(period));
    pane->SetPeriod(period);
    RequestPageData();
    return 1;
}

int CViewMulti::ShowActivePaneKLine()
{
    CViewMulti* pane = ActiveOf(this);
    if (!pane) return 0;
    if (IsIntradayPane(m_nActivePane)) {
        TogglePane(pane);
        RequestPageData();
    }
    return 1;
}

int CViewMulti::ShowActivePaneIntraday()
{
    CViewMulti* pane = ActiveOf(this);
    if (!pane) return 0;
    if (IsKLinePane(m_nActivePane)) TogglePane(pane);
    RequestPageData();
    return 1;
}

int CViewMulti::SendKeyToActiveKLine(std::uint32_t key, std::uint32_t repeat)
{
    CViewMulti* pane = ActiveOf(this);
    if (!pane) return 0;
    if (IsKLinePane(m_nActivePane)) TogglePane(pane);
    return pane->PassKeyToObjects(key, repeat, 0);
}

void CViewMulti::ApplyExRightsCommand(std::uint32_t command)
{
    CPublicData* data = GetPublicData();
    bool on = false;
    switch (command) {
    case kCmdExRightsNone:
        data->ClearOptions(kMkExRightsOn | kMkExRightsBack, 0);
        break;
    case kCmdExRightsBackward:
        data->SetOptions(kMkExRightsOn | kMkExRightsBack, 0);
        on = true;
        break;
    case kCmdExRightsForward:
        if (data->HasOptions(kMkExRightsOn, 0) && !data->HasOptions(kMkExRightsBack, 0)) {
            data->ClearOptions(kMkExRightsOn | kMkExRightsBack, 0);
        } else {
            data->SetOptions(kMkExRightsOn, 0);
            data->ClearOptions(kMkExRightsBack, 0);
            on = true;
        }
        break;
    default:
        return;
    }
    UpdateActivePane();
    for (CViewMulti* pane : GetPaneList()) ApplyExRightsToPane(pane, pane->GetCurrentStock(0), on);
    RequestPageData();
}

void CViewMulti::PassCommandToKLines(std::uint32_t command)
{
    UpdateActivePane();
    const std::vector<CViewMulti*> list = GetPaneList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (IsKLinePane(int(i))) list[i]->ForwardCommand(command);
}

void CViewMulti::RefreshKLineFigures()
{
    UpdateActivePane();
    for (CViewMulti* pane : GetPaneList())
        if (pane->ShownFigures().tech) pane->InvalidateObject(nullptr);
}

void CViewMulti::ResetFirstPane()
{
    ST_SplitterWnd* splitter = Split().Get();
    if (!splitter || splitter->rowCount() < 1 || splitter->columnCount() < 1) return;
    auto* pane = dynamic_cast<CViewMulti*>(splitter->GetPaneAt(0, 0));
    if (!pane) return;
    // The pane keeps its chart page: only its scale starts afresh (removing the page's objects
    // left the board's first cell empty).
    CKtDrawObj* page = pane->GetCurrentPane();
    if (auto* trend = dynamic_cast<CCutStockTrend*>(page)) trend->ResetVisibleRange(0, pane);
    if (auto* tech = dynamic_cast<CCutTechAnalysis*>(page)) tech->ResetZoomRatio();
    pane->InvalidateObject(nullptr);
}

void CViewMulti::SaveFloatingBoard()
{
    CViewMulti* page = Split().Get() ? this : OwnerPage(this);
    if (!page || !page->Split().Get() || !page->m_bFloatingBoard) return;
    const std::vector<CViewMulti*> list = GetPaneList();
    if (list.empty()) return;
    std::vector<std::pair<std::string, std::string>> names;
    std::vector<std::pair<std::string, std::string>> codes;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const StockUserInfo* stock = list[i]->GetCurrentStock(0);
        if (!stock) continue;
        const std::string key = std::to_string(i + 1);
        // The market word is written signed, as the floating page reads it back.
        names.emplace_back(key, std::to_string(std::int16_t(stock->key.market)));
        codes.emplace_back(key, stock->key.codeText().substr(0, CodeInfo::kCodeLength));
    }
    const std::string file = GetUserDataPath(kFolderSetting) + kMkFloatingBoardFile;
    plat::profile::replaceSection(kMkFloatingNameSection, names, file);
    plat::profile::replaceSection(kMkFloatingCodeSection, codes, file);
}
