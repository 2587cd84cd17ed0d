// Linked units of a split analysis page: unit numbers, the linked-unit lists of the page
// attributes, code selection across the units with one combined request, command passing.
#include "view/ViewCutPage.h"
#include "view/core/LinkedUnits.h"

#include "chart/objects/KtRequest.h"
#include "chart/objects/RequestBatch.h"
#include "common/instruments/StockUserInfo.h"
#include "dialogs/DlgGannParams.h"
#include "view/FloatWatchCodes.h"
#include "host/KeyBindings.h"
#include "host/CommandIds.h"
#include "view/KtSplitViewBase.h"
#include "view/PageFrame.h"
#include "view/core/LinkedUnitRequests.h"
#include "view/core/PageOpenServices.h"
#include "view/KtSplitViewBase.h"
#include "view/pagefile/KtDocManager.h"
#include "view/pagefile/KtPageInfoSetting.h"
#include "view/views/ViewMulti.h"

#include <algorithm>
#include <cstdlib>

#include "platform/controls/ControlConstants.h"
#include "platform/frame/MdiChild.h"

namespace {

constexpr int kUnitLocked = 2048;
constexpr std::uint32_t kLinkedRequestFlags = 0x1201;

CodeInfo g_lastLinkedCode{};
std::function<void(const KtRequestBuffer&)> g_linkedRequestObserver;

std::vector<CViewCutPage*>& LivePageList()
{
    // Never destroyed: pages held by other statics (the real-time news window) leave it at exit.
    static auto* pages = new std::vector<CViewCutPage*>;
    return *pages;
}

// The request a view builds for the selection, copied onto the arrays when it is not empty.
void LinkedCollectRequest(CKtView* view, std::uint8_t serial, std::vector<std::vector<std::uint8_t>>& requests, std::vector<std::uint16_t>& lengths)
{
    if (!view) return;
    int length = 0;
    std::vector<std::uint8_t*> extra;
    std::vector<std::uint16_t> extraLengths;
    std::uint8_t* packet = view->BuildRequest(nullptr, serial, &length, 0, 0, &extra, &extraLengths);
    for (std::size_t i = 0; i < extra.size() && i < extraLengths.size(); ++i) {
        if (!extra[i] || !extraLengths[i]) continue;
        requests.emplace_back(extra[i], extra[i] + extraLengths[i]);
        lengths.push_back(extraLengths[i]);
    }
    if (!packet || length <= 0) return;
    requests.emplace_back(packet, packet + length);
    lengths.push_back(std::uint16_t(std::min(length, 0xFFFF)));
}

// The requests of the panel view linked to the page (the frame's panel bar), copied at once:
// the panel keeps its packets only until it builds again. This round's serial is the one its
// answers must carry to be taken.
void LinkedCollectPanel(CKtView* page, std::uint8_t serial, std::vector<std::vector<std::uint8_t>>& requests, std::vector<std::uint16_t>& lengths)
{
    std::vector<std::uint8_t*> buffers;
    std::vector<std::uint16_t> sizes;
    page->CollectLinkedRequests(serial, &buffers, &sizes);
    for (std::size_t i = 0; i < buffers.size() && i < sizes.size(); ++i) {
        if (!buffers[i] || !sizes[i]) continue;
        requests.emplace_back(buffers[i], buffers[i] + sizes[i]);
        lengths.push_back(sizes[i]);
    }
}

void LinkedSendCombined(PageFrame* frame, std::uint8_t serial, std::vector<std::vector<std::uint8_t>>& requests,
    std::vector<std::uint16_t>& lengths, bool floatWatch)
{
    std::vector<StockUserInfo*> stocks;
    frame->BuildPageCodes(&stocks, -1, nullptr, nullptr);
    std::vector<CodeInfo> codes;
    for (const StockUserInfo* stock : stocks)
        if (stock) codes.push_back(stock->key);
    frame->BuildPageCodeParams(int(serial), &requests, &lengths);
    if (floatWatch) {
        const std::size_t before = requests.size();
        LoadFloatWatchCodes(requests);
        for (std::size_t i = before; i < requests.size(); ++i) lengths.push_back(std::uint16_t(requests[i].size()));
    }
    if (g_linkedRequestObserver) {
        KtRequestBuffer packet;
        if (BuildCombinedRequest(serial, requests, lengths, codes, false, kLinkedRequestFlags, 0, 0, &packet))
            g_linkedRequestObserver(packet);
        return;
    }
    BuildCombinedRequest(serial, requests, lengths, codes, false, kLinkedRequestFlags, 0, 0, nullptr);
}

} // namespace

void SetLinkedRequestObserverForTests(std::function<void(const KtRequestBuffer&)> observer)
{
    g_linkedRequestObserver = std::move(observer);
}

CViewCutPage::LivePageEntry::LivePageEntry(CViewCutPage* p) : page(p) { LivePageList().push_back(p); }

CViewCutPage::LivePageEntry::~LivePageEntry()
{
    auto& pages = LivePageList();
    pages.erase(std::remove(pages.begin(), pages.end(), page), pages.end());
}

const std::vector<CViewCutPage*>& GetLivePages() { return LivePageList(); }

const CodeInfo& GetLastLinkedCode() { return g_lastLinkedCode; }

// A unit answers these itself; a page asks the unit it lies in.
int LinkedUnits::Number() const
{
    if (m_ownNumber) return *m_ownNumber;
    CKtSplitViewBase* unit = FindParentSplitView(&m_page);
    return unit ? unit->Units().Number() : -1;
}

int LinkedUnits::SetNumber(int n)
{
    if (m_ownNumber) {
        m_ownNumber = std::int16_t(n);
        return 1;
    }
    CKtSplitViewBase* unit = FindParentSplitView(&m_page);
    return unit ? unit->Units().SetNumber(std::int16_t(n)) : 0;
}

bool LinkedUnits::HasNumber(int n) const
{
    if (m_ownNumber) return std::int16_t(n) == *m_ownNumber;
    CKtSplitViewBase* unit = FindParentSplitView(&m_page);
    return unit && unit->Units().HasNumber(std::int16_t(n));
}

int CViewCutPage::OnCodeSelected(int kind, const StockUserInfo* stock, int send, int scope)
{
    return m_units.Select(kind, stock, send, scope);
}

int LinkedUnits::Names(std::vector<std::string>* units, bool allWhenNone)
{
    if (!units) return 0;
    const int count = GetPageInfoSetting().ReadPageKeyList(std::to_string(Number()), units, nullptr);
    if (!allWhenNone || count >= 1) return count;
    std::vector<CViewCutPage*>* pages = m_page.GetFramePages();
    if (!pages) return 0;
    for (CViewCutPage* page : *pages)
        if (page && !page->TestViewStyle(kUnitLocked)) units->push_back(std::to_string(page->Units().Number()));
    return int(units->size());
}

CViewCutPage* LinkedUnits::ByText(const std::string& text)
{
    return ByNumber(int(std::strtol(text.c_str(), nullptr, 10)));
}

CViewCutPage* LinkedUnits::ByNumber(int n)
{
    std::vector<CViewCutPage*>* pages = m_page.GetFramePages();
    if (!pages) return nullptr;
    for (CViewCutPage* page : *pages)
        if (page && !page->TestViewStyle(kUnitLocked) && page->Units().HasNumber(n)) return page;
    return nullptr;
}

int LinkedUnits::Select(int kind, const StockUserInfo* stock, int send, int scope)
{
    PageFrame* frame = m_page.GetPageFrame();
    if (!frame) return 0;
    // Units keep the instrument they show: the table's own record, or an empty one that lives on.
    static const StockUserInfo emptyStock;
    const StockUserInfo* shown = stock ? stock : &emptyStock;
    std::vector<std::string> units;
    int count = Names(&units, kind == kSelectCodeByList);
    if (stock) g_lastLinkedCode = stock->key;
    std::vector<std::vector<std::uint8_t>> requests;
    std::vector<std::uint16_t> lengths;
    const std::uint8_t serial = NextRequestSerial(1);
    formula::FormulaParamInfo record = *m_page.GetCurrentCode();
    record.first = m_page.GetViewKind(nullptr);
    std::vector<StockUserInfo*> list;
    if (std::vector<StockUserInfo*>* own = m_page.GetCodeList(); own && !own->empty()) list = *own;
    std::vector<CViewCutPage*>* framePages = scope == 1 ? m_page.GetFramePages() : nullptr;
    if (framePages) count = int(framePages->size());
    if (kind == kSelectCodeByList || kind == kSelectCodeByKey || kind == kSelectCodeAgain) {
        for (int i = 0; i < count; ++i) {
            CViewCutPage* unit = nullptr;
            if (scope == 1)
                unit = framePages ? dynamic_cast<CKtSplitViewBase*>((*framePages)[std::size_t(i)]) : nullptr;
            else if (std::size_t(i) < units.size() && !units[std::size_t(i)].empty())
                unit = ByText(units[std::size_t(i)]);
            if (!unit) continue;
            if (kind != kSelectCodeAgain)
                unit->ShowStock(shown, 0, std::intptr_t(&record), list.empty() ? 0 : std::intptr_t(&list));
            if (unit != &m_page && unit->GetInnerView() != &m_page) LinkedCollectRequest(unit, serial, requests, lengths);
        }
    }
    if (kind == kSelectCodeByKey || kind == kSelectCodeAgain) {
        LinkedCollectRequest(&m_page, serial, requests, lengths);
        LinkedCollectPanel(&m_page, serial, requests, lengths);
        LinkedCollectRequest(m_page.Composite().OwnerRight(), serial, requests, lengths);
        LinkedCollectRequest(m_page.Composite().Center(), serial, requests, lengths);
        LinkedCollectRequest(m_page.Composite().OwnerCenter(), serial, requests, lengths);
    }
    if (!requests.empty() && send) LinkedSendCombined(frame, serial, requests, lengths, true);
    m_page.UpdatePageTitle(0);
    return count;
}

int LinkedUnits::SelectFromList(int kind, const StockUserInfo* stock, int send)
{
    if (!stock) return 0;
    PageFrame* frame = m_page.GetPageFrame();
    if (!frame) return 0;
    auto* source = dynamic_cast<CViewCutPage*>(frame->GetRecentView(0));
    if (!source || source == &m_page) return 0;
    std::vector<std::string> units;
    source->Units().Names(&units, false);
    units.push_back(std::to_string(source->Units().Number()));
    g_lastLinkedCode = stock->key;
    const std::uint8_t serial = NextRequestSerial(1);
    formula::FormulaParamInfo record = *m_page.GetCurrentCode();
    record.first = m_page.GetViewKind(nullptr);
    std::vector<StockUserInfo*> list;
    if (std::vector<StockUserInfo*>* own = m_page.GetCodeList(); own && !own->empty()) list = *own;
    std::vector<std::vector<std::uint8_t>> requests;
    std::vector<std::uint16_t> lengths;
    if (kind == kSelectCodeByList || kind == kSelectCodeByKey || kind == kSelectCodeAgain) {
        for (const std::string& text : units) {
            CViewCutPage* unit = text.empty() ? nullptr : ByText(text);
            if (!unit) continue;
            if (kind != kSelectCodeAgain)
                unit->ShowStock(stock, 0, std::intptr_t(&record), list.empty() ? 0 : std::intptr_t(&list));
            LinkedCollectRequest(unit, serial, requests, lengths);
        }
    }
    if (kind == kSelectCodeByKey || kind == kSelectCodeAgain) LinkedCollectRequest(&m_page, serial, requests, lengths);
    if (!requests.empty() && send) LinkedSendCombined(frame, serial, requests, lengths, false);
    m_page.UpdatePageTitle(0);
    return 1;
}

int CViewCutPage::EditGannParams(int key, void* record)
{
    constexpr int kGannSquare = 'p';
    constexpr int kGannHexagon = 'q';
    if (!record) return 0;
    if (key == kGannSquare) {
        CDlgGannSquareParam dialog(static_cast<GannSquareParams*>(record), this);
        return dialog.DoModal() == plat::IDOK ? 1 : 0;
    }
    if (key == kGannHexagon) {
        CDlgGannHexagon dialog(static_cast<GannHexagonParams*>(record), this);
        return dialog.DoModal() == plat::IDOK ? 1 : 0;
    }
    return 0;
}
