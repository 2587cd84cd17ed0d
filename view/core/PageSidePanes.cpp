// The composite's side panes, the composite a view belongs to, the switch between the intraday
// and K-line split views of a frame, the page's K-line and intraday records, and the lookups of
// the frame's split views that the key actions share.
#include "view/ViewCutPage.h"
#include "view/core/PageChartSwitch.h"

#include "view/CodeLink.h"
#include "chart/objects/KtDrawObj.h"
#include "common/FolderBuilder.h"
#include "common/settings/PublicData.h"
#include "common/instruments/StockUserInfo.h"
#include "host/KeyBindings.h"
#include "host/CommandIds.h"
#include "view/KtSplitViewBase.h"
#include "view/PageFrame.h"
#include "view/ViewSuspensionPage.h"
#include "view/ViewUserDefIndex.h"
#include "view/core/PageOpenServices.h"
#include "view/core/ST_SplitterWnd.h"
#include "view/views/ViewCompare.h"
#include "view/views/ViewMulti.h"
#include "view/views/ViewMutiInfo.h"
#include "view/views/ViewQuickInfoIndex.h"
#include "info/ViewInfo.h"

#include <algorithm>

namespace {

constexpr int kSideLeftWidth = 250;
constexpr int kSideRightWidth = 255;
// The chart keeps at least this width beside the side views; a narrower unit drops them.
constexpr int kMinChartWidth = 400;
// Set while the unit's width hides side views the user keeps shown: bit 1 the left list, bit 2
// the right panel, bit 4 always.
constexpr const char* kNarrowedSidesProp = "narrowed sides";
constexpr const char* kSideSection = "综合界面";
constexpr const char* kSideLeftKey = "左侧报价";
constexpr const char* kSideRightKey = "右小图";
constexpr const char* kSideSettingsFile = "UserSeting/UserSeting.ini";
constexpr int kSideTrendKind = 3;
constexpr int kSideTechKind = 4;
constexpr int kSideStateActive = 2;
constexpr std::int32_t kSideTechRecord = 105;
constexpr std::int32_t kSideTrendRecord = 96;
constexpr std::uint32_t kSideDayPeriod = 6;
constexpr std::uint32_t kSideTrendPeriod = 0x30;
constexpr std::uint32_t kSideSpecialMode = 2;

bool SideHasArea(const plat::Window* w) { return w && !w->clientRect().isEmpty(); }

CViewCutPage* SideGrandParentPage(plat::Window* w)
{
    plat::Window* p = w ? w->parent() : nullptr;
    return dynamic_cast<CViewCutPage*>(p ? p->parent() : nullptr);
}

// The inner page of a split view: its first child page.
CViewCutPage* SideInnerPage(CKtSplitViewBase* unit)
{
    for (plat::Window* child : unit->children())
        if (auto* page = dynamic_cast<CViewCutPage*>(child)) return page;
    return nullptr;
}

std::vector<CKtSplitViewBase*> SideFrameUnits()
{
    std::vector<CKtSplitViewBase*> units;
    PageFrame* frame = CurrentPageFrame();
    if (!frame) return units;
    for (CKtView* view : frame->GetSplitPageViews())
        if (auto* unit = dynamic_cast<CKtSplitViewBase*>(view)) units.push_back(unit);
    return units;
}

// Keeps the high byte of the low word and of the mode word; the period code and mode low byte set.
std::int32_t SidePeriodWord(std::int32_t word, std::uint32_t period, bool setMode, std::uint32_t mode)
{
    const std::uint32_t w = std::uint32_t(word);
    std::uint32_t low = (w & 0xFF00) | (period & 0xFF);
    std::uint32_t high = setMode ? (mode & 0xFFFF) : ((w >> 16) & 0xFF00);
    return std::int32_t((high << 16) | low);
}

} // namespace

// --- side panes ---

void SetRightPaneShown(CViewCutPage* composite, bool show)
{
    if (!composite || !composite->Split().Get()) return;
    composite->Composite().SetColumns(-1, show ? kSideRightWidth : 0);
}

void SetLeftPaneShown(CViewCutPage* composite, bool show)
{
    if (!composite || !composite->Split().Get()) return;
    composite->Composite().SetColumns(show ? kSideLeftWidth : 0, -1);
}

bool IsLeftPaneShown(CViewCutPage* page)
{
    if (!page || !page->Composite().Left()) return true;
    return SideHasArea(page->Composite().Left());
}

bool IsRightPaneShown(CViewCutPage* page)
{
    if (!page || (!page->Links().Partner() && !page->Composite().Right())) return true;
    return SideHasArea(page->Composite().Right() ? page->Composite().Right() : page->Links().Partner());
}

CViewCutPage* FindCompositePage(plat::Window* view)
{
    if (!view) return nullptr;
    auto* page = dynamic_cast<CViewCutPage*>(view);
    auto isComposite = [](CViewCutPage* p) { return p && p->Composite().Center() && p->Composite().Right() && p->Composite().Left(); };
    if (isComposite(page)) return page;
    if (page && (page->Composite().Left() || page->Composite().OwnerCenter())) {
        CViewCutPage* up = SideGrandParentPage(view);
        return isComposite(up) ? up : nullptr;
    }
    // The composite's left list (the tree quote page) sits in the composite's splitter: its
    // grand-parent holds the views.
    if (CViewCutPage* up = SideGrandParentPage(view); isComposite(up) && up->Composite().Left() == view) return up;
    if (dynamic_cast<CViewUserDefIndex*>(view) || dynamic_cast<CViewQuickInfoIndex*>(view) ||
        dynamic_cast<CViewInfo*>(view)) {
        auto* info = dynamic_cast<CViewMutiInfo*>(view->parent());
        if (!info) return nullptr;
        return dynamic_cast<CViewSuspensionPage*>(SideGrandParentPage(info));
    }
    if (dynamic_cast<CViewMutiInfo*>(view)) return dynamic_cast<CViewSuspensionPage*>(SideGrandParentPage(view));
    if (auto* multi = dynamic_cast<CViewMulti*>(view)) {
        if (CViewCutPage* list = multi->GetFloatingList()) return list;
        if (auto* outer = dynamic_cast<CViewMulti*>(SideGrandParentPage(view))) return outer->GetFloatingList();
        return nullptr;
    }
    return nullptr;
}

// --- the split views of the current child frame ---

bool CViewCutPage::IsInMultiViewFrame()
{
    if (!TestState(kSideStateActive) && !IsEmbeddedView()) return false;
    return SideFrameUnits().size() > 1;
}

bool CountFramePages()
{
    int visible = 0;
    for (CKtSplitViewBase* unit : SideFrameUnits())
        if (unit->isVisible()) ++visible;
    return visible < 2;
}

CViewCutPage* GetFramePage(int index, int offset)
{
    int position = 0;
    for (CKtSplitViewBase* unit : SideFrameUnits()) {
        CViewCutPage* inner = SideInnerPage(unit);
        if (!inner) continue;
        if (position++ >= offset + 2 * index) return inner;
    }
    return nullptr;
}

CViewCutPage* FindFramePage(int viewKind)
{
    const std::vector<CKtSplitViewBase*> units = SideFrameUnits();
    for (CKtSplitViewBase* unit : units)
        if (CViewCutPage* inner = SideInnerPage(unit); inner && inner->IsViewKind(viewKind)) return inner;
    if (!units.empty()) return nullptr;
    // A frame without split views: its shown pages.
    PageFrame* frame = CurrentPageFrame();
    if (!frame) return nullptr;
    if (std::vector<CViewCutPage*>* pages = frame->GetSplitViews())
        for (CViewCutPage* page : *pages)
            if (page && page->exists() && page->isVisible() && page->IsViewKind(viewKind)) return page;
    return nullptr;
}

int PageChartSwitch::ApplyCodeRecord(CViewCutPage* target)
{
    // A report page keeps its report: the analysis reports would calculate again.
    if (!target || target->IsRightView() || ShowsAReport(*target))
        return 0;
    std::vector<StockUserInfo*> list;
    if (std::vector<StockUserInfo*>* source = target->GetCodeList()) list = *source;
    const formula::FormulaParamInfo record = *m_page.GetCurrentCode();
    target->CreateViewObjects(&record, 1, 1, 0, 0);
    target->RecalcPageLayout(plat::Rect{}, -1);
    if (dynamic_cast<CViewGraphAnalyse*>(target) || !m_page.IsSpecialState()) target->RedrawContent();
    if (!list.empty()) m_page.SetCodeList(m_page.GetCurrentCode(), &list, -1);
    // A composite's chart in the middle shows the record the page now holds.
    CViewCutPage* centre = m_page.Composite().Center();
    if (centre && target != centre) ApplyCodeRecord(centre);
    return 1;
}

// --- switching between the intraday and the K-line split view ---

namespace {
int SideShowTarget(PageFrame* frame, CViewCutPage* target)
{
    CViewCutPage* shown = target->Composite().Center() ? target->Composite().Center() : target;
    return frame->UpdatePaneView(shown, 0);
}
} // namespace

namespace {
// With one split view enlarged: the units restored, the target shown with its cross cursor and
// enlarged again with its right pane as it was; a table page passes the stock to the code link.
int SideSwitchEnlarged(CViewCutPage* self, PageFrame* frame, CViewCutPage* target)
{
    GetFramePage(0, 0);
    frame->AsWindow()->send(plat::WM_COMMAND, kCmdZoomUnit, 0);
    StockUserInfo* stock = target->GetCurrentStock(0);
    if (!stock) return 0;
    const bool shown = IsRightPaneShown(target);
    const int result = SideShowTarget(frame, target);
    target->ShowCrossCursor(true);
    frame->AsWindow()->send(plat::WM_COMMAND, kCmdZoomUnit, 0);
    SetRightPaneShown(target, shown);
    if (self->IsEmbeddedView() && (self->IsViewKind(1) || self->IsViewKind(2)) &&
        dynamic_cast<CKtSplitViewBase*>(self->parent()))
        return CodeLink::SelectCode(self, kSelectCodeByList, stock);
    return result;
}
} // namespace

void PageChartSwitch::SwitchToIntradayView()
{
    PageFrame* frame = CurrentPageFrame();
    if (!frame) return;
    CViewCutPage* target = FindFramePage(kSideTrendKind);
    if (!target) {
        if (m_page.GetCurrentStock(0))
            if (PageFrame* quote = GetPageOpenServices().OpenPageFrame(-1, true))
                OpenKindPageForCommand(kCmdIntraday, quote);
        return;
    }
    if (!CountFramePages()) {
        SideShowTarget(frame, target);
        return;
    }
    SideSwitchEnlarged(&m_page, frame, target);
}

int PageChartSwitch::SwitchToKLineView()
{
    PageFrame* frame = CurrentPageFrame();
    if (!frame) return 0;
    CViewCutPage* target = FindFramePage(kSideTechKind);
    if (!target) {
        m_page.OpenCodePage(nullptr, true);
        return 0;
    }
    if (!CountFramePages()) return SideShowTarget(frame, target);
    return SideSwitchEnlarged(&m_page, frame, target);
}

// --- records ---

void PageChartSwitch::SetKLineRecord(int period)
{
    formula::FormulaParamInfo& rec = *m_page.CKtView::GetCurrentCode();
    rec.first = kSideTechRecord;
    const bool special = m_page.IsSpecialState();
    rec.second = SidePeriodWord(rec.second, period ? std::uint32_t(period) : kSideDayPeriod, special, kSideSpecialMode);
    if (StockUserInfo* stock = m_page.GetCurrentStock(0)) {
        rec.market = stock->key.market;
        std::copy(std::begin(stock->key.code), std::end(stock->key.code), rec.code);
    }
}

void PageChartSwitch::SetIntradayRecord(int kind)
{
    formula::FormulaParamInfo& rec = *m_page.CKtView::GetCurrentCode();
    rec.first = kind ? kind : kSideTrendRecord;
    rec.second = SidePeriodWord(rec.second, kSideTrendPeriod, false, 0);
    if (StockUserInfo* stock = m_page.GetCurrentStock(0)) {
        rec.market = stock->key.market;
        std::copy(std::begin(stock->key.code), std::end(stock->key.code), rec.code);
    }
}

// --- the owner view and the page-active test ---

CKtView* CViewCutPage::GetOwnerView()
{
    if (IsInMultiViewFrame())
        if (CViewCutPage* up = SideGrandParentPage(this)) return up;
    return this;
}

bool CViewCutPage::IsPageActive()
{
    if (IsInMultiViewFrame())
        if (CViewCutPage* up = SideGrandParentPage(this)) return IsRightPaneShown(up);
    return IsRightPaneShown(this);
}
