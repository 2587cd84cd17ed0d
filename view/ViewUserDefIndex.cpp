// The floating quote view's items: the block's instruments, their quote request and answer,
// the pushed entries, the flash of a changed price and the floating windows.
#include "view/ViewUserDefIndex.h"

#include "chart/objects/KtRequest.h"
#include "chart/objects/RequestBatch.h"
#include "common/InfoIndexFile.h"
#include "common/InfoPaths.h"
#include "common/SessionState.h"
#include "common/ValueFormat.h"
#include "common/blocks/BlockFiles.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/MarketCode.h"
#include "common/instruments/RealTimeRecordSize.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "common/instruments/MarketTypes.h"
#include "dialogs/DialogFloat.h"
#include "view/FloatWatchCodes.h"
#include "view/PageFrame.h"
#include "host/AnswerBus.h"
#include "host/WindowSubscriptions.h"
#include "host/WorkspaceFrames.h"
#include "platform/base/Archive.h"
#include "platform/base/NumberText.h"
#include "platform/base/Profile.h"
#include "platform/ui/App.h"
#include "data/comm/QuoteListRequest.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The quote list request: header, N codes, 8 zero bytes.
constexpr std::size_t kUdFirstCodeAt = 8;
constexpr std::size_t kUdCountAt = 16;
constexpr std::size_t kUdFlagsAt = 18;
constexpr std::size_t kUdCodesAt = 20;
constexpr std::size_t kUdRequestTail = 8;
constexpr std::size_t kUdOwnerAt = 4;
// N is capped so that N * 8 + 28 fits the 16-bit length.
constexpr int kUdMaxCodes = (0xFFFF - 28) / 8;
// The answer's records, and the fields of a record.
constexpr std::size_t kUdRecordsAt = 20;
constexpr std::size_t kUdRecordBlockAt = 8;
constexpr std::size_t kUdRecordQuoteAt = 32;
constexpr std::size_t kUdQuoteHighAt = 4;
constexpr std::size_t kUdQuoteLowAt = 8;
constexpr std::size_t kUdQuotePriceAt = 12;
constexpr std::size_t kUdQuoteSettlementAt = 40;
// A pushed entry's data block: the price, and the previous close at 12.
constexpr std::size_t kUdPushPriceAt = 0;
constexpr std::size_t kUdPushPrevCloseAt = 12;
// The report information request of the page.
constexpr std::uint16_t kUdInfoRequestType = 0x0502;
constexpr const char* kUdInfoPathFile = "infopath.ini";
constexpr std::size_t kUdInfoEntryValuesAt = 24;
constexpr std::uint32_t kUdCombinedFlags = 1;
constexpr std::uint32_t kUdFloatTemplate = 10338;
// Start-page setting of the card layout.
constexpr const char* kUdStartSection = "启动首页";
constexpr const char* kUdStartKey = "定制页面";
constexpr const char* kUdStartPage = "悬浮看盘";
constexpr const char* kUdPopSection = "悬浮看盘弹窗设置";
constexpr const char* kUdPopKey = "POP";
constexpr int kUdPopAtStart = 4;

CViewUserDefIndex* g_pUserDefIndexWindow = nullptr;

host::AnswerSubscriptions& FloatingAnswers() { return host::WindowSubscriptions(); }
bool g_bRequestSent = false;
bool g_bPopupDone = false;

std::int32_t ReadI32(const std::uint8_t* at)
{
    std::int32_t v = 0;
    std::memcpy(&v, at, sizeof v);
    return v;
}

void PutU16(std::uint8_t* at, std::uint16_t v)
{
    at[0] = std::uint8_t(v & 0xFF);
    at[1] = std::uint8_t(v >> 8);
}

void PutU32(std::uint8_t* at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) at[i] = std::uint8_t(v >> (8 * i));
}

// 3 futures and foreign markets, 2 the stock markets, 1 forex, 0 any other market. Every
// board of an exchange counts as its stock market: the shares a user puts on the board show
// their quotes as the indices do.
int FloatMarketKind(std::uint16_t market)
{
    const int category = market & 0xF000;
    if (category == 0x4000 || category == 0x5000) return 3;
    if (category == 0x1000 && (market & 0x0F00) != 0) return 2;
    if (category == 0x8000) return 1;
    return 0;
}

double PercentOf(std::int32_t change, std::int32_t reference)
{
    // No reference, no percentage: shown as "-".
    return reference == 0 ? 0.0 : double(change) / double(reference) * 100.0;
}

std::string FilterMenuPath() { return ::GetFilterMenuPath(); }

} // namespace

CViewUserDefIndex* GetUserDefIndexWindow() { return g_pUserDefIndexWindow; }
void SetUserDefIndexWindow(CViewUserDefIndex* window) { g_pUserDefIndexWindow = window; }

void UpdateFloatItemsFromPush(const CodeInfo* code, const std::uint8_t* data)
{
    if (!code || !data || code->codeText().empty() || FloatItemList().empty()) return;
    CViewUserDefIndex* view = g_pUserDefIndexWindow;
    if (!view) return;
    const StockUserInfo* stock = FindStockByCodeInfo(code, false);
    if (!stock) return;
    UserItemData record;
    if (view->FillItemFromPush(stock, data, record)) view->ApplyToMatchingItems(record);
}

void CViewUserDefIndex::ResetRunFlagsForTests()
{
    g_bRequestSent = false;
    g_bPopupDone = false;
}

CViewUserDefIndex::CViewUserDefIndex()
{
    // The registered floating view hears every answer, wherever it stands.
    FloatingAnswers().Hold(this, host::Answers().Subscribe(host::AnswerBand::FloatingQuote, {}, [this](const host::Answer& answer) {
        if (g_pUserDefIndexWindow == this && exists()) OnAcceptData(0, answer.record);
    }));
}

CViewUserDefIndex::~CViewUserDefIndex()
{
    FloatingAnswers().Drop(this);
    // The registration never outlives its view.
    if (g_pUserDefIndexWindow == this) g_pUserDefIndexWindow = nullptr;
    destroy();
}

int CViewUserDefIndex::TakeAnswer(const CommEventRecord& record)
{
    return g_pUserDefIndexWindow == this ? 0 : OnAcceptData(0, &record);
}

plat::LParam CViewUserDefIndex::OnCommData(plat::WParam w, plat::LParam l)
{
    OnAcceptData(int(w), reinterpret_cast<const CommEventRecord*>(l));
    return 0;
}

int CViewUserDefIndex::onCreate()
{
    if (CViewCutPage::onCreate() == -1) return -1;
    RebuildItems();
    InitDrawResources();
    g_pUserDefIndexWindow = this;
    return 0;
}

void CViewUserDefIndex::onDestroy()
{
    if (g_pUserDefIndexWindow == this) g_pUserDefIndexWindow = nullptr;
    killTimer(kFlashTimer);
    for (auto& font : m_fonts) font.reset();
    // The floating windows go before the list they read.
    for (UserItemData& item : FloatItemList())
        if (item.floatWnd && item.floatWnd->exists()) item.floatWnd->destroy();
    FloatItemList().clear();
    FloatSlotList().clear();
    m_requestOwner.ReleaseOwnerWord();
    CViewCutPage::onDestroy();
}

void CViewUserDefIndex::onTimer(std::uint32_t id)
{
    if (id != kFlashTimer) {
        CViewCutPage::onTimer(id);
        return;
    }
    for (UserItemData& item : FloatItemList()) {
        item.backColour = FloatColour::Background;
        item.priceColour = FloatColourOf(item.price, item.reference);
    }
    RepaintOpenFloatWindows(true);
    killTimer(kFlashTimer);
    invalidate(false);
}

int CViewUserDefIndex::OnAcceptData(int code, const CommEventRecord* record)
{
    DispatchAnswer(record);
    return 0;
}

int CViewUserDefIndex::RefreshPage(int code, int arg)
{
    CViewCutPage::RefreshPage(code, arg);
    plat::Rect rect;
    GetViewRect(&rect);
    invalidate(false);
    return 1;
}

bool CViewUserDefIndex::IsOwnPacket(const std::uint8_t* packet, std::size_t length) const
{
    return packet && m_requestOwner.IsOwnAnswer(packet, length);
}

void CViewUserDefIndex::RecalcPageLayout(plat::Rect rect, int flag)
{
    CViewCutPage* page = CurrentFramePage();
    if (!page || !page->exists() || !page->IsZoomable()) return;
    if (IniGetStringDef(kUdStartSection, kUdStartKey, "", FilterMenuPath()) == kUdStartPage) LayoutSlots();
}

std::uint8_t* CViewUserDefIndex::BuildRequest(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
                                              int reserved, std::vector<std::uint8_t*>* buffers,
                                              std::vector<std::uint16_t>* lengths)
{
    if (outLength) *outLength = 0;
    if (type != -1 && type != -2 && buffers && lengths) {
        m_infoRequests.clear();
        auto info = LoadLocalInfoData(nullptr, serial, kUdInfoRequestType, kReportInfoKeyFormat, 0, nullptr, "", "",
                                      kUdInfoPathFile);
        if (info && info->size() >= kUdInfoEntryValuesAt + 12) {
            PutU32(info->data() + kUdInfoEntryValuesAt, 0);
            PutU32(info->data() + kUdInfoEntryValuesAt + 4, 0);
            PutU32(info->data() + kUdInfoEntryValuesAt + 8, 1);
            m_infoRequests.push_back(std::move(*info));
            buffers->push_back(m_infoRequests.back().data());
            lengths->push_back(std::uint16_t(std::min<std::size_t>(m_infoRequests.back().size(), 0xFFFF)));
        }
    }
    if ((GetCurrentCode()->market & 0x0F00) == 0x0300) return nullptr;
    std::vector<StockUserInfo*> block;
    ReadBlockFile(&block, kBlockName, 0, nullptr, nullptr);
    std::vector<StockUserInfo*> listed;
    for (StockUserInfo* s : block)
        if (s && int(listed.size()) < kUdMaxCodes) listed.push_back(s);
    const std::size_t n = listed.size();
    m_request.assign(n * CodeInfo::kImageSize + kUdCodesAt + kUdRequestTail, 0);
    std::uint8_t* p = m_request.data();
    PutU16(p, kRequestQuoteList);
    p[2] = serial;
    if (!listed.empty()) listed.front()->key.toBytes(p + kUdFirstCodeAt);
    PutU16(p + kUdCountAt, std::uint16_t(n));
    for (std::size_t i = 0; i < n; ++i) listed[i]->key.toBytes(p + kUdCodesAt + i * CodeInfo::kImageSize);
    if (stock) *stock = listed.empty() ? nullptr : listed.front();
    PutU16(p + kUdFlagsAt, std::uint16_t(GetAnswerU16(p + kUdFlagsAt) | kRequestFlags));
    m_requestOwner.StampRequest(p, m_request.size());
    if (outLength) *outLength = int(m_request.size());
    return p;
}

void CViewUserDefIndex::SerializeSubView(plat::Archive& ar)
{
    if (ar.isStoring()) {
        ar.writeString(m_strTitle);
        ar.writeI32(m_nReserved);
    } else {
        ar.readString(m_strTitle);
        std::int32_t v = 0;
        if (ar.readI32(v)) m_nReserved = v;
    }
    SerializeCodeRecord(ar, *GetCurrentCode());
}

std::vector<StockUserInfo*>* CViewUserDefIndex::GetCodeList()
{
    m_codeList.clear();
    AppendItemStocks(&m_codeList);
    return &m_codeList;
}

void CViewUserDefIndex::AppendItemStocks(std::vector<StockUserInfo*>* list)
{
    if (!list) return;
    for (const UserItemData& item : FloatItemList()) list->push_back(item.stock);
}

void CViewUserDefIndex::RebuildItems()
{
    if (!WorkspaceHasFrame()) return;
    struct Kept {
        std::string code;
        plat::Rect rect;
    };
    std::vector<Kept> kept;
    std::vector<UserItemData>& items = FloatItemList();
    for (UserItemData& item : items) {
        if (!item.floatWnd) continue;
        if (item.floatWnd->m_bOpen) {
            plat::Rect r;
            if (item.floatWnd->exists() && item.floatWnd->isVisible())
                r = item.floatWnd->clientToScreen(item.floatWnd->clientRect());
            kept.push_back({item.code, r});
        }
        item.floatWnd->OnCancel();
        item.floatWnd.reset();
    }
    items.clear();
    std::vector<StockUserInfo*> block;
    ReadBlockFile(&block, kBlockName, 0, nullptr, nullptr);
    for (StockUserInfo* stock : block) {
        if (!stock) continue;
        UserItemData item;
        item.stock = stock;
        item.code = stock->key.codeText();
        item.name = stock->GetName();
        item.priceUnit = GetPriceUnit(&stock->key);
        item.decimals = std::int16_t(GetPriceDecimals(&stock->key));
        item.floatWnd = std::make_unique<CDialogFloat>();
        items.push_back(std::move(item));
    }
    for (int i = 0; i < int(items.size()); ++i) {
        const auto it = std::find_if(kept.begin(), kept.end(), [&](const Kept& k) { return k.code == items[i].code; });
        if (it == kept.end()) continue;
        CDialogFloat& wnd = *items[i].floatWnd;
        wnd.m_bCreated = true;
        wnd.m_bOpen = true;
        wnd.m_nIndex = i;
        wnd.m_strCloseBitmap = kCloseBitmap;
        if (!wnd.CreateFloat()) continue;
        wnd.MoveClientTo(it->rect.left, it->rect.top);
        wnd.show(plat::SW_SHOWNOACTIVATE);
    }
}

void CViewUserDefIndex::ReloadItems()
{
    m_nScrollOffset = 0;
    RebuildItems();
    LayoutSlots();
    if (PageFrame* frame = CurrentPageFrame()) {
        std::vector<std::vector<std::uint8_t>> pushes;
        if (LoadFloatWatchCodes(pushes) > 0) {
            std::vector<StockUserInfo*> stocks;
            frame->BuildPageCodes(&stocks, -1, nullptr, nullptr);
            std::vector<CodeInfo> codes;
            for (const StockUserInfo* s : stocks)
                if (s) codes.push_back(s->key);
            std::vector<std::uint16_t> lengths;
            for (const auto& p : pushes) lengths.push_back(std::uint16_t(std::min<std::size_t>(p.size(), 0xFFFF)));
            BuildCombinedRequest(0, pushes, lengths, codes, false, kUdCombinedFlags, 0, 0, nullptr);
        }
    }
    SendQuoteRequest(true);
}

void CViewUserDefIndex::SendQuoteRequest(bool force)
{
    if (g_bRequestSent && !force) return;
    g_bRequestSent = true;
    const std::uint8_t serial = NextRequestSerial(1);
    std::vector<std::uint8_t*> buffers;
    std::vector<std::uint16_t> lengths;
    int length = 0;
    std::uint8_t* request = BuildRequest(nullptr, serial, &length, 0, 0, &buffers, &lengths);
    if (!request || length <= 0) return;
    buffers.insert(buffers.begin(), request);
    lengths.insert(lengths.begin(), std::uint16_t(length));
    PageFrame* frame = CurrentPageFrame();
    if (!frame) return;  // the request is the view's own buffer: nothing to free
    std::vector<StockUserInfo*> stocks;
    frame->BuildPageCodes(&stocks, -1, nullptr, nullptr);
    std::vector<CodeInfo> codes;
    for (const StockUserInfo* s : stocks)
        if (s) codes.push_back(s->key);
    std::vector<KtRequestBuffer> packets;
    for (std::size_t i = 0; i < buffers.size(); ++i) packets.emplace_back(buffers[i], buffers[i] + lengths[i]);
    BuildCombinedRequest(serial, packets, lengths, codes, false, kUdCombinedFlags, 0, 0, nullptr);
    m_infoRequests.clear();
}

void CViewUserDefIndex::DispatchAnswer(const CommEventRecord* event)
{
    if (!event || event->word4 != 4 || !event->data || event->received < int(kUdRecordsAt)) return;
    const auto length = std::size_t(event->received);
    if (!IsOwnPacket(event->data, length)) return;
    const int count = std::int16_t(GetAnswerU16(event->data + kUdCountAt));
    if (count > 0) OnQuoteAnswer(event->data, length, event->data + kUdRecordsAt, count, event);
}

void CViewUserDefIndex::OnQuoteAnswer(const std::uint8_t* packet, std::size_t length, const std::uint8_t* records,
                                      int count, const CommEventRecord* event)
{
    if (!packet || !records || count <= 0 || !WorkspaceHasFrame()) return;
    const CodeInfo packetCode = CodeInfo::fromBytes(packet + kUdFirstCodeAt);
    const std::uint8_t* end = packet + length;
    const std::uint8_t* record = records;
    std::vector<UserItemData>& items = FloatItemList();
    for (int i = 0; i < count; ++i) {
        // A record is read only while it is whole; a record of no size ends the walk.
        if (end - record < std::ptrdiff_t(CodeInfo::kImageSize)) break;
        const CodeInfo code = CodeInfo::fromBytes(record);
        int size = 0;
        NextRealTimeRecord(record, &code, &size, nullptr);
        if (size == 0) NextRealTimeRecord(record, &packetCode, &size, nullptr);
        if (size <= 0 || end - record < size || size < int(kUdRecordQuoteAt + kUdQuoteSettlementAt + 4)) break;
        const std::uint8_t* next = record + size;
        StockUserInfo* stock = FindStockByCodeInfo(&code, false);
        if (stock && stock->key.market != 0 && stock->key.code[0] != 0) {
            ApplyQuotedPreClose(record + kUdRecordBlockAt, stock, GetServerOptionWord());
            const std::int32_t reference = stock->preClose;
            const std::string text = stock->key.codeText();
            for (int k = 0; k < int(items.size()); ++k) {
                if (items[k].code != text) continue;
                FillItemFromQuote(stock, reference, record + kUdRecordQuoteAt, record + kUdRecordBlockAt, items[k]);
                items[k].priceUnit = GetPriceUnit(&stock->key);
                items[k].decimals = std::int16_t(GetPriceDecimals(&stock->key));
                SetItemColours(k, items[k], false);
            }
        }
        record = next;
    }
    PopupAtStart();
    invalidate(false);
}

bool CViewUserDefIndex::FillItemFromQuote(const StockUserInfo* stock, std::int32_t reference,
                                          const std::uint8_t* quote, const std::uint8_t* block, UserItemData& item)
{
    if (!stock || !quote) return false;
    const int kind = FloatMarketKind(stock->key.market);
    if (kind == 0) return false;
    std::int32_t stored = reference;
    if (kind == 3) {
        const std::int32_t settlement = ReadI32(quote + kUdQuoteSettlementAt);
        if (settlement > 0) stored = settlement;
    }
    item.code = stock->key.codeText();
    item.name = stock->GetName();
    item.price = ReadI32(quote + kUdQuotePriceAt);
    item.high = ReadI32(quote + kUdQuoteHighAt);
    item.low = ReadI32(quote + kUdQuoteLowAt);
    // The change is against the reference given; the stored one is a futures' settlement.
    item.change = item.price - reference;
    item.changePercent = PercentOf(item.change, reference);
    item.reference = stored;
    item.kind = kind;
    return true;
}

bool CViewUserDefIndex::FillItemFromPush(const StockUserInfo* stock, const std::uint8_t* push, UserItemData& record)
{
    if (!stock || !push) return false;
    record.code = stock->key.codeText();
    record.name = stock->GetName();
    const std::int32_t pushed = ReadI32(push + kUdPushPrevCloseAt);
    const std::int32_t reference = pushed > 0 ? pushed : stock->preClose;
    const int kind = FloatMarketKind(stock->key.market);
    invalidate(false);
    if (kind == 0) return false;
    record.reference = reference;
    record.price = ReadI32(push + kUdPushPriceAt);
    record.kind = kind;
    record.change = record.price - reference;
    record.changePercent = PercentOf(record.change, reference);
    return true;
}

void CViewUserDefIndex::ApplyToMatchingItems(const UserItemData& record)
{
    std::vector<UserItemData>& items = FloatItemList();
    for (int i = 0; i < int(items.size()); ++i)
        if (items[i].code == record.code) UpdateItem(i, record);
}

void CViewUserDefIndex::UpdateItem(int index, const UserItemData& record)
{
    std::vector<UserItemData>& items = FloatItemList();
    if (index < 0 || index >= int(items.size())) return;
    UserItemData& item = items[index];
    if (record.price != item.price) {
        killTimer(kFlashTimer);
        setTimer(kFlashTimer, kFlashMs);
        SetItemColours(index, record, true);
        if (item.floatWnd && item.floatWnd->m_bCreated && item.floatWnd->exists()) item.floatWnd->invalidate(false);
    }
    item.code = record.code;
    item.name = record.name;
    item.price = record.price;
    item.high = std::max(item.high, record.price);
    if (record.price > 0) item.low = std::min(item.low, record.price);
    item.change = record.change;
    item.changePercent = record.changePercent;
    item.reference = record.reference;
    item.kind = record.kind;
}

void CViewUserDefIndex::SetItemColours(int index, const UserItemData& record, bool flash)
{
    std::vector<UserItemData>& items = FloatItemList();
    if (index < 0 || index >= int(items.size())) return;
    UserItemData& item = items[index];
    const FloatColour trend = FloatColourOf(record.price, record.reference);
    item.changeColour = trend;
    if (trend == FloatColour::Flat || !flash) {
        item.priceColour = trend;
        item.backColour = FloatColour::Background;
    } else {
        item.priceColour = FloatColour::White;
        item.backColour = trend;
    }
    item.highColour = FloatColourOf(record.high, record.reference);
    item.lowColour = FloatColourOf(record.low, record.reference);
}

void CViewUserDefIndex::ShowFloatWindow(int index, bool atStart)
{
    std::vector<UserItemData>& items = FloatItemList();
    if (index < 0 || index >= int(items.size())) return;
    if (!items[index].floatWnd) items[index].floatWnd = std::make_unique<CDialogFloat>();
    CDialogFloat& wnd = *items[index].floatWnd;
    if (wnd.exists() && wnd.isVisible()) return;
    int position = 0;
    for (const UserItemData& item : items)
        if (item.floatWnd && item.floatWnd->exists() && item.floatWnd->isVisible()) ++position;
    wnd.m_strCloseBitmap = kCloseBitmap;
    if (!wnd.exists()) {
        wnd.m_bCreated = true;
        wnd.m_nIndex = index;
        if (!wnd.CreateFloat()) return;
    }
    const plat::Rect client = clientRect();
    // Where the grid has no column (a main window partly off the screen) the cascade places it.
    if (!atStart || !wnd.PlaceTiled(position, client)) wnd.PlaceCascaded(position, client);
    wnd.m_bOpen = true;
    wnd.show(plat::SW_SHOWNOACTIVATE);
}

void CViewUserDefIndex::PopupAtStart()
{
    std::string text = "1";
    if (plat::App::instance()) text = plat::profile::readString(kUdPopSection, kUdPopKey, "", CPublicData::MainProfilePath());
    if (std::atol(text.c_str()) == 0 || g_bPopupDone) return;
    const int n = std::min<int>(int(FloatItemList().size()), kUdPopAtStart);
    for (int i = 0; i < n; ++i) ShowFloatWindow(i, true);
    g_bPopupDone = true;
}

void CViewUserDefIndex::RepaintOpenFloatWindows(bool createdOnly)
{
    for (UserItemData& item : FloatItemList()) {
        if (!item.floatWnd || !item.floatWnd->exists()) continue;
        if (createdOnly ? item.floatWnd->m_bCreated : item.floatWnd->m_bOpen) item.floatWnd->invalidate(false);
    }
}
