// The codes a frame's pages show, the requests they build with them, the code subscription of
// a split-view page, the refresh after a page file was read, and the quick numbers.
#include "frame/KtChildFrame.h"

#include "chart/objects/KtDrawObj.h"
#include "chart/objects/KtRequest.h"
#include "chart/objects/RequestBatch.h"
#include "common/instruments/StockUserInfo.h"
#include "frame/MainFrameHost.h"
#include "platform/frame/MdiFrame.h"
#include "frame/commands/OrderBarTicket.h"
#include "dialogs/trading/DlgToolBarInfoXiaDan.h"
#include "frame/PageCodes.h"
#include "host/KeyBindings.h"
#include "host/CommandIds.h"
#include "host/QuickNumbers.h"
#include "platform/base/Text.h"
#include "view/KtSplitViewBase.h"
#include "view/ViewCutPage.h"
#include "view/core/KtView.h"

#include <algorithm>

namespace {

constexpr int kSplitPaneAll = -2;

// One view's request and codes: the packet goes to the caller's arrays when it passes both.
void collectFromView(CKtView* view, int kind, int paneSelector, PagePacketList* packets,
                     std::vector<std::uint16_t>* lengths, std::vector<StockUserInfo*>* codes)
{
    if (!view) return;
    StockUserInfo* single = nullptr;
    int length = 0;
    std::vector<std::uint8_t*> extra;
    std::vector<std::uint16_t> extraLengths;
    const bool keep = packets && lengths;
    std::uint8_t* packet = view->BuildRequest(&single, std::uint8_t(kind), &length, paneSelector, 0,
                                              keep ? &extra : nullptr, keep ? &extraLengths : nullptr);
    // The view keeps its packets; the frame hands copies on.
    if (packet && length > 0 && keep) {
        packets->emplace_back(packet, packet + length);
        lengths->push_back(std::uint16_t(std::min(length, 0xFFFF)));
    }
    for (std::size_t i = 0; keep && i < extra.size() && i < extraLengths.size(); ++i) {
        if (!extra[i] || !extraLengths[i]) continue;
        packets->emplace_back(extra[i], extra[i] + extraLengths[i]);
        lengths->push_back(extraLengths[i]);
    }
    if (!codes) return;
    if (single) codes->push_back(single);
    std::vector<StockUserInfo*> listed;
    view->CollectRequestCodes(&listed);
    codes->insert(codes->end(), listed.begin(), listed.end());
}

// The linked view's main figure takes part through its own request.
void collectFromFigure(CKtView* view, int kind, std::vector<StockUserInfo*>* codes)
{
    CKtView* linked = view ? view->GetLinkedView() : nullptr;
    CKtDrawObj* figure = linked ? linked->GetMainFigure() : nullptr;
    if (!figure) return;
    StockUserInfo* single = nullptr;
    int length = 0;
    figure->GetRequestData(&single, std::uint8_t(kind), &length, 0, 0, nullptr, nullptr);
    if (single && codes) codes->push_back(single);
}

bool holdsCodeText(const std::vector<StockUserInfo*>& codes, const std::string& text)
{
    return std::any_of(codes.begin(), codes.end(), [&text](const StockUserInfo* s) {
        return s && plat::equalsNoCase(s->key.codeText(), text);
    });
}

} // namespace

std::vector<CKtView*> CKtChildFrame::GetSplitPageViews() const
{
    std::vector<CKtView*> views;
    for (plat::WindowId id : m_splitViews)
        if (auto* view = dynamic_cast<CViewCutPage*>(plat::Window::fromId(id))) views.push_back(view);
    return views;
}

int CKtChildFrame::CollectPageCodes(std::vector<StockUserInfo*>* codes, int kind, PagePacketList* packets,
                                    std::vector<std::uint16_t>* lengths, bool rebuild)
{
    std::vector<StockUserInfo*> scratch;
    std::vector<StockUserInfo*>* list = codes ? codes : &scratch;
    if (m_nViewType == kSplitAnalysisViewType) {
        const std::vector<CKtView*> splits = GetSplitPageViews();
        if (splits.empty())
            if (auto* main = dynamic_cast<CViewCutPage*>(GetMainView()))
                collectFromView(main, kind, 0, packets, lengths, list);
        for (CKtView* split : splits) collectFromView(split, kind, rebuild ? 0 : kSplitPaneAll, packets, lengths, list);
    } else {
        CViewCutPage* page = GetActivePage();
        if (!page) return 0;
        collectFromView(page, kind, 0, nullptr, nullptr, list);
        collectFromFigure(page, kind, list);
    }
    // The order-entry bar's instruments while the bar shows.
    AddOrderBarCodes(list);
    if (!rebuild) AddMiniWindowCodes(this, list);
    return int(list->size());
}

int CKtChildFrame::BuildPageCodes(std::vector<StockUserInfo*>* codes, int kind, PagePacketList* packets,
                                  std::vector<std::uint16_t>* lengths)
{
    return CollectPageCodes(codes, kind, packets, lengths, false);
}

int CKtChildFrame::RebuildPageCodes(std::vector<StockUserInfo*>* codes, int kind, PagePacketList* packets,
                                    std::vector<std::uint16_t>* lengths)
{
    return CollectPageCodes(codes, kind, packets, lengths, true);
}

int CKtChildFrame::BuildPageCodeParams(int, PagePacketList* packets, std::vector<std::uint16_t>* lengths)
{
    if (!packets || !lengths || m_nViewType != kSplitAnalysisViewType) return 0;
    std::vector<ReqCodeParam> params;
    for (CKtView* split : GetSplitPageViews()) split->CollectReqCodeParams(&params);
    if (params.empty()) return 0;
    for (std::vector<std::uint8_t>& packet : BuildCodeSubscriptionRequests(UniqueParamCodes(params))) {
        lengths->push_back(std::uint16_t(packet.size()));
        packets->push_back(std::move(packet));
    }
    return 0;
}

void CKtChildFrame::RefreshCodeLists()
{
    ++m_nCodeListRefreshes;
    if (!GetRequestTarget()) return;
    CodeListRefreshScope scope(1);
    CViewCutPage* page = GetActivePage();
    if (m_nViewType != kSplitAnalysisViewType) {
        // The page asks for its data again (the back action is the page's RefreshData).
        if (page) page->RedrawContent();
        return;
    }
    if (page) {
        if (page->IsMultiView())
            page->RedrawContent();
        else
            page->OnCodeSelected(kSelectCodeAgain, page->GetCurrentStock(), 1, 1);
        return;
    }
    const std::uint8_t serial = NextRequestSerial(1);
    std::vector<StockUserInfo*> stocks;
    PagePacketList packets;
    std::vector<std::uint16_t> lengths;
    BuildPageCodes(&stocks, serial, &packets, &lengths);
    std::vector<CodeInfo> codes;
    for (const StockUserInfo* stock : stocks)
        if (stock) codes.push_back(stock->key);
    BuildCombinedRequest(serial, packets, lengths, codes, false, 1, 0, 0, nullptr);
}

void AddOrderBarCodes(std::vector<StockUserInfo*>* codes)
{
    CDlgToolBarInfoXiaDan* bar = FindOrderEntryBar();
    if (!codes || !bar || !bar->exists() || !bar->isVisible()) return;
    for (StockUserInfo* stock : bar->Instruments())
        if (stock && std::find(codes->begin(), codes->end(), stock) == codes->end()) codes->push_back(stock);
}

void AddMiniWindowCodes(CKtChildFrame*, std::vector<StockUserInfo*>* codes)
{
    CKtView* page = GetMiniWindowPage();
    if (!page || !codes) return;
    std::vector<StockUserInfo*>* shown = page->GetCodeList();
    if (!shown) return;
    for (StockUserInfo* stock : *shown)
        if (stock && !holdsCodeText(*codes, stock->key.codeText())) codes->push_back(stock);
}

