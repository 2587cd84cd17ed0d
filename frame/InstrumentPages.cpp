#include "frame/InstrumentPages.h"

#include "chart/objects/KtDrawObj.h"
#include "common/instruments/MarketCode.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "formula/data/DragDataInfo.h"
#include "frame/ChildFrames.h"
#include "frame/KtChildFrame.h"
#include "host/KeyBindings.h"
#include "host/CommandIds.h"
#include "host/Messages.h"
#include "platform/ui/Messages.h"
#include "quote/FormulaRowItem.h"
#include "view/CodeLink.h"
#include "view/ViewCutPage.h"

#include <vector>

// Named: the folder builds in unity batches, beside other files' helpers of the same names.
namespace instrumentpages {

constexpr std::uint32_t kFormulaDragCode = 0x1007;
constexpr std::int32_t kClickActivatesState = 0x1000000;
constexpr std::uint32_t kSplitOffersToPanes = 0x8000000;
constexpr int kFramePageKind = 3;
constexpr std::int32_t kStyleOpenChartFirst = 1;

void SendCommand(plat::Window* window, std::uint32_t command)
{
    if (window) window->send(plat::WM_COMMAND, plat::makeWParam(command, 0), 0);
}

bool StyleFlag(std::int32_t mask)
{
    const CPublicData* data = GetPublicData();
    return data && data->TestStyleFlag(mask) != 0;
}

// The active inner page of a split or tab page; null for a complete page.
CViewCutPage* InnerPage(CViewCutPage* page)
{
    return page ? dynamic_cast<CViewCutPage*>(page->GetInnerView()) : nullptr;
}

// The page takes the instrument and the list as its code list, so paging through instruments
// in the chart follows the list.
void HandToPage(CViewCutPage* page, StockUserInfo* instrument, int flag, const InstrumentList& list)
{
    if (!page) return;
    page->ShowStock(instrument, flag, 0, 0);
    std::vector<StockUserInfo*> codes = list.instruments;
    page->SetCodeList(page->GetCurrentCode(), &codes, -1);
    // Shown without a redraw (flag 0), the new chart has asked for nothing yet: it asks now,
    // or it would show its grid without the day's data until a key asks.
    if ((flag & 0xFFFF) == 0) page->RedrawContent();
}

// A formula row, or a block row of a formula list, goes to the frame as a dropped formula: the
// text after the instrument part is the formula row's, or the block row's block name.
void DropFormulaRow(CKtChildFrame* current, StockUserInfo* instrument)
{
    if (!current) return;
    formula::DragDataInfo drag;
    if (auto* item = dynamic_cast<FormulaRowItem*>(instrument)) drag.SetText(item->text);
    else if (auto* block = dynamic_cast<StockUserBlock*>(instrument)) drag.SetText(block->blockName);
    static const plat::MsgId dragMessage = plat::registerMessage(kMsgCompileDragData);
    current->send(dragMessage, kFormulaDragCode, reinterpret_cast<plat::LParam>(&drag));
}

// The linked panes of the page chosen on; true when they took the instrument (nothing else
// runs), false when a page is to be opened.
bool OpenInLinkedPanes(CKtChildFrame* current, StockUserInfo* instrument, CViewCutPage* owner,
                       const InstrumentList& list)
{
    CViewCutPage* inner = InnerPage(owner);
    const bool severalPanes = inner && inner->IsInMultiPageFrame();
    if (!severalPanes) {
        if (!StyleFlag(kStyleOpenChartFirst)) return false;
        SendCommand(owner, kCmdIntraday);
        return true;
    }
    CViewCutPage* framePage = current ? FindFramePage(kFramePageKind) : nullptr;
    if (inner->GridLinks().IsSinglePaneShown() && framePage) {
        // Zoomed in on one pane: out, the chart page re-made for the code, in again.
        SendCommand(current, kCmdZoomUnit);
        const bool smallChart = framePage->Columns().IsRightSmallChartShown();
        current->RecreatePageView(framePage, 0);
        SendCommand(current, kCmdZoomUnit);
        framePage->ShowRightSmallChart(smallChart ? 1 : 0);
        CodeLink::SelectCode(owner, kSelectCodeByList, instrument);
        return true;
    }
    const bool taken = (owner->GridLinks().GetSplitViewStyle() & kSplitOffersToPanes) != 0
                           ? inner->OfferCodeToPanes(kSelectCodeByList, instrument, 1, 0)
                           : CodeLink::SelectCode(owner, kSelectCodeByList, instrument) != 0;
    if (!taken) return false;
    if (list.window) list.window->setFocus();
    return true;
}

// The page chosen on takes the instrument itself; true when nothing is to be opened.
bool TakenByPage(CKtChildFrame* current, StockUserInfo* instrument, PageKind kind, CViewCutPage* owner,
                 const InstrumentList& list)
{
    if (!owner) return false;
    if (owner->TestStateEx(kClickActivatesState)) {
        // A page that activates on a click shows the intraday chart of its own pane.
        if (owner->GetSubFigure()) SendCommand(owner, kCmdIntraday);
        return true;
    }
    if (list.linked && kind != PageKind::Chart) return OpenInLinkedPanes(current, instrument, owner, list);
    if (kind == PageKind::Selection) return CodeLink::SelectCode(owner, kSelectCodeByList, instrument) != 0;
    if (kind == PageKind::SubFigure) {
        if (CKtDrawObj* figure = owner->GetSubFigure()) {
            figure->SetStockInfo(instrument);
            owner->InvalidateObject(figure);
        }
        return true;
    }
    return false;
}

CKtChildFrame* OpenDefaultChartFrame(bool quiet)
{
    // The chart page asks for its data once it has the instrument, not while it opens.
    if (quiet) SetRequestTarget(0);
    CKtChildFrame* frame = OpenChildFrame(kDefaultChartViewType, nullptr, 1);
    if (quiet) SetRequestTarget(1);
    return frame;
}

CKtChildFrame* WithPage(CKtChildFrame* frame) { return frame && frame->GetActivePage() ? frame : nullptr; }

} // namespace instrumentpages

CKtChildFrame* OpenInstrumentPage(CKtChildFrame* current, StockUserInfo* instrument, PageKind kind,
                                  const InstrumentList& list)
{
    using namespace instrumentpages;
    if (!instrument) return nullptr;
    if ((instrument->key.market & 0xFFF0) == kFormulaRowClass) {
        if (kind != PageKind::Chart) DropFormulaRow(current, instrument);
        return nullptr;
    }
    if (TakenByPage(current, instrument, kind, dynamic_cast<CViewCutPage*>(list.page), list)) return nullptr;
    if (StyleFlag(kStyleOpenChartFirst)) {
        CKtChildFrame* frame = OpenDefaultChartFrame(false);
        HandToPage(frame ? frame->GetActivePage() : nullptr, instrument, 1, list);
        return WithPage(frame);
    }
    CKtChildFrame* start = list.frame ? dynamic_cast<CKtChildFrame*>(list.frame()) : nullptr;
    if (!start) start = current;
    if (IsStockMarketCode(instrument->key.market)) {
        CKtChildFrame* frame = OpenDefaultChartFrame(true);
        // Dropped: the caller selects the share in the page.
        if (!list.window) return WithPage(frame);
        CViewCutPage* page = frame ? frame->GetActivePage() : nullptr;
        HandToPage(page, instrument, 0, list);
        if (page) page->RefreshView();
        return WithPage(frame);
    }
    CViewCutPage* shown = start ? start->GetActivePage() : nullptr;
    const std::string layout = shown ? shown->ResolvePageName(instrument, kCmdIntraday) : std::string();
    CKtChildFrame* frame = nullptr;
    if (!layout.empty()) {
        start->OpenLayout(layout, 0);
        frame = start;
    } else {
        frame = OpenDefaultChartFrame(false);
    }
    HandToPage(frame ? frame->GetActivePage() : nullptr, instrument, 0, list);
    return WithPage(frame);
}
