#include "view/views/ViewBlockPage.h"

#include "chart/objects/KtRequest.h"
#include "chart/objects/RequestBatch.h"
#include "common/instruments/StockUserInfo.h"
#include "host/KeyBindings.h"
#include "host/WorkspaceViewKinds.h"
#include "view/PageFrame.h"
#include "view/views/ViewReport.h"

#include <algorithm>

namespace {
constexpr int kBlockPageRequestSource = 2;
constexpr std::uint32_t kBlockPageSendFlags = 0x201;

// The page's request onto the two lists, when it gives one.
void CollectPageRequest(CViewCutPage* page, std::uint8_t serial, std::vector<KtRequestBuffer>* buffers,
                        std::vector<std::uint16_t>* lengths)
{
    if (!page) return;
    StockUserInfo* stock = nullptr;
    int length = 0;
    const std::uint8_t* bytes = page->BuildRequest(&stock, serial, &length, 0, 0, nullptr, nullptr);
    if (!bytes || length <= 0) return;
    buffers->emplace_back(bytes, bytes + length);
    lengths->push_back(std::uint16_t(std::min(length, 0xFFFF)));
}
} // namespace

void CViewBlockPage::onInitialUpdate()
{
    SetScrollSizes(0, 0, 1);
    // The frame's list takes split views only, so a block page is offered but not kept.
    if (PageFrame* frame = GetPageFrame()) frame->AddSplitView(this);
}

int CViewBlockPage::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    // Only the keyboard lookup's entry is handled: it goes to the default page frame's page.
    if (((flags << 16) | repeat) != kLookupKeyMarker) return 0;
    PageFrame* frame = GetWorkspaceViewKinds().OpenViewKindFrame(-1);
    if (!frame) frame = GetWorkspaceViewKinds().OpenViewKindFrame(-1);
    CViewCutPage* page = frame ? frame->GetActivePage() : nullptr;
    if (!page) return 0;
    page->send(plat::WM_KEYDOWN, key, plat::LParam((flags << 16) | repeat));
    return 1;
}

void CViewBlockPage::BroadcastCode(const StockUserInfo* stock, int noRequest)
{
    for (CViewCutPage* page : m_linkedPages)
        if (page && page != this) page->ShowStock(stock, noRequest, 0, 0);
    if (noRequest == 0) OnCodeSelected(kSelectCodeByList, stock, kBlockPageRequestSource, 0);
}

int CViewBlockPage::OnCodeSelected(int key, const StockUserInfo*, int source, int)
{
    ++m_nCodeSelections;
    const std::vector<CViewCutPage*>* list = source == kBlockPageRequestSource ? &m_requestPages : GetFramePages();
    PageFrame* frame = GetPageFrame();
    if (!list || list->empty() || !frame) return 0;
    const std::uint8_t serial = NextRequestSerial(1);
    std::vector<KtRequestBuffer> buffers;
    std::vector<std::uint16_t> lengths;
    if (key == kSelectCodeByList || key == kSelectCodeByKey)
        for (CViewCutPage* page : *list) CollectPageRequest(page, serial, &buffers, &lengths);
    if (key == kSelectCodeByKey || key == kSelectCodeAgain) CollectPageRequest(this, serial, &buffers, &lengths);
    if (!buffers.empty() && source != 0) {
        std::vector<StockUserInfo*> stocks;
        frame->BuildPageCodes(&stocks, -1, nullptr, nullptr);
        std::vector<CodeInfo> codes;
        for (const StockUserInfo* stock : stocks)
            if (stock) codes.push_back(stock->key);
        BuildCombinedRequest(serial, buffers, lengths, codes, false, kBlockPageSendFlags, 0, 0, nullptr);
    }
    return int(list->size());
}
