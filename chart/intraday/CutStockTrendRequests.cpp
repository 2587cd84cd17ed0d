// The intraday page's requests: the day's trend, its companions, the history day, ticks and the
// line sets, collected into one round and handed to the batching.
#include "chart/intraday/CutStockTrend.h"

#include <algorithm>
#include <cstring>

#include "chart/objects/KtRequest.h"
#include "chart/objects/RequestBatch.h"
#include "common/InfoPaths.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/StockUserInfo.h"
#include "host/StockProvider.h"
#include "host/PaneHost.h"

namespace {

constexpr int kTrendCodeRequestSize = 28;
constexpr int kTrendHistorySize = 36;
constexpr int kTrendMultiDaySize = 40;
constexpr int kTrendHistoryDayAt = 28;
constexpr int kTrendLineCountAt = 28;
constexpr int kTrendLineIdsAt = 30;
constexpr int kTrendIndexIdComposite = 18;
constexpr int kTrendIndexIdCompositeB = 27;
constexpr std::uint32_t kTrendSendFlags = 1;
constexpr std::uint32_t kTrendMultiDayFlags = 2;
constexpr std::uint32_t kTrendDatedNowFlags = 0x1802;
constexpr int kTrendLineIdLimit = 64;
constexpr std::size_t kTrendKeptRequests = 64;

void PutTrend16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

void PutTrend32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

} // namespace

std::uint8_t* CCutStockTrend::KeepRequest(std::vector<std::uint8_t> request, int* outLength)
{
    if (outLength)
        *outLength = int(request.size());
    if (request.empty())
        return nullptr;
    // Callers copy a request at once; a page asked again and again keeps only its last ones.
    while (!m_bAsking && m_requests.size() >= kTrendKeptRequests)
        m_requests.pop_front();
    m_requests.push_back(std::move(request));
    return m_requests.back().data();
}

void CCutStockTrend::AppendRequest(std::vector<std::uint8_t> request, std::vector<std::uint8_t*>* buffers,
                                   std::vector<std::uint16_t>* lengths)
{
    if (!buffers || !lengths || request.empty())
        return;
    const std::uint16_t length = std::uint16_t(request.size());
    m_requests.push_back(std::move(request));
    buffers->push_back(m_requests.back().data());
    lengths->push_back(length);
}

std::vector<std::uint8_t> CCutStockTrend::BuildCodeRequest(std::uint16_t type, std::uint8_t serial,
                                                           std::uint32_t owner, const CodeInfo& code) const
{
    std::vector<std::uint8_t> b(kTrendCodeRequestSize, 0);
    PutTrend16(b, kRequestTypeAt, type);
    b[kRequestSerialAt] = serial;
    PutTrend32(b, kRequestOwnerAt, owner);
    code.toBytes(b.data() + kRequestCodeAt);
    PutTrend16(b, kRequestCountAt, 1);
    code.toBytes(b.data() + kRequestCodesAt);
    return b;
}

std::uint16_t CCutStockTrend::GetHistoryRequestType(const CodeInfo& code)
{
    const int id = GetIndexId(&code);
    const bool composite = id == kTrendIndexIdComposite || id == kTrendIndexIdCompositeB;
    m_bIndexRatio = composite ? 1 : 0;
    return composite ? kTrendIndexHistoryRequest : kTrendHistoryRequest;
}

std::vector<std::uint8_t> CCutStockTrend::BuildHistoryRequest(std::uint8_t serial, const CodeInfo& code,
                                                              std::int32_t day, int length)
{
    std::vector<std::uint8_t> b(std::size_t(length), 0);
    PutTrend16(b, kRequestTypeAt, GetHistoryRequestType(code));
    b[kRequestSerialAt] = serial;
    PutTrend32(b, kRequestOwnerAt, GetHandle());
    code.toBytes(b.data() + kRequestCodeAt);
    PutTrend16(b, kRequestCountAt, 2);
    code.toBytes(b.data() + kRequestCodesAt);
    PutTrend32(b, kTrendHistoryDayAt, std::uint32_t(day));
    return b;
}

std::vector<std::uint8_t> CCutStockTrend::BuildLineSetRequest(const LineSetMap& map, std::uint8_t serial,
                                                              bool full) const
{
    std::int16_t ids[kTrendLineIdLimit] = {};
    int n = 0;
    int idCount = 0;
    if (full) {
        idCount = map.WriteIds(ids, kTrendLineIdLimit);
        n = map.GetCount() + 2;
    } else {
        idCount = map.WriteIdsEx(ids, kTrendLineIdLimit);
        n = 4;
    }
    if (n < 1)
        return {};
    const int units = ((2 * n + 10) >> 3) + 1;
    std::vector<std::uint8_t> b(std::size_t(kRequestHeaderSize + 8 * units), 0);
    PutTrend16(b, kRequestTypeAt, full ? kTrendLineSetRequest : kTrendLineSetRequestEx);
    b[kRequestSerialAt] = serial;
    PutTrend32(b, kRequestOwnerAt, GetHandle());
    const CodeInfo code = m_pStock ? m_pStock->key : CodeInfo{};
    code.toBytes(b.data() + kRequestCodeAt);
    PutTrend16(b, kRequestCountAt, std::uint16_t(units));
    code.toBytes(b.data() + kRequestCodesAt);
    std::size_t at = kTrendLineIdsAt;
    if (full) {
        PutTrend16(b, kTrendLineCountAt, std::uint16_t(idCount + 2));
        PutTrend16(b, at, 1);
        PutTrend16(b, at + 2, 0);
        at += 4;
    } else {
        PutTrend16(b, kTrendLineCountAt, std::uint16_t(idCount));
    }
    for (int i = 0; i < idCount && at + 2 <= b.size(); ++i, at += 2)
        PutTrend16(b, at, std::uint16_t(ids[i]));
    return b;
}

std::uint8_t* CCutStockTrend::GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
                                             int reserved, std::vector<std::uint8_t*>* buffers,
                                             std::vector<std::uint16_t>* lengths)
{
    if (outLength)
        *outLength = 0;
    StockUserInfo* asked = stock && *stock ? *stock : GetStock();
    if (!asked)
        return nullptr;
    const CodeInfo code = asked->key;
    PaneHost* view = GetView();
    const bool arrays = buffers && lengths;

    if (m_nSubKind == kTrendSubEtf) {
        std::vector<std::uint8_t> etf = BuildLineSetRequest(m_lineEtf, serial, false);
        AppendRequest(std::move(etf), buffers, lengths);
        return KeepRequest(BuildLineSetRequest(m_lineMain, serial, true), outLength);
    }
    if (HasStyle(kTrendStyleTick))
        return KeepRequest(BuildCodeRequest(kTrendTickRequest, serial, GetHandle(), code), outLength);
    if (HasStyle(kTrendStyleMultiDay)) {
        // The multi-day days are asked with their own Part; the page's own day comes with them.
        if (!arrays)
            return nullptr;
        if (m_nDays == 0)
            ReadMultiDaySetting();
        if (view && view->IsDataFromView())
            m_bReloadDays = 1;
        if (m_bReloadDays)
            FreeHistory();
        const int held = int(m_arHistory.size());
        if (held != m_nDays || !m_bReloadDays) {
            if (m_bReloadDays) {
                AppendRequest(BuildHistoryRequest(serial, code, 0, kTrendMultiDaySize), buffers, lengths);
                std::vector<std::uint8_t> holding = BuildCodeRequest(kTrendHoldingRequest, serial, GetHandle(), code);
                holding.resize(kTrendMultiDaySize, 0);
                PutTrend16(holding, kRequestCountAt, 2);
                AppendRequest(std::move(holding), buffers, lengths);
            }
            int days = m_nDays;
            if (IsAfterTradingDay())
                ++days;
            for (int i = held; i < days; ++i)
                AppendRequest(BuildHistoryRequest(serial, code, ~i, kTrendMultiDaySize), buffers, lengths);
            while (int(m_arHistory.size()) > std::max(m_nDays, 0))
                m_arHistory.pop_back();
        }
        return nullptr;
    }
    if (HasStyle(kTrendStyleCompact))
        return KeepRequest(BuildHistoryRequest(serial, code, 0, kTrendHistorySize), outLength);
    if (HasStyle(kTrendStyleDated))
        return KeepRequest(BuildHistoryRequest(serial, code, m_head.date, kTrendHistorySize), outLength);

    if (type == kTrendOverlayRequest) {
        // No overlay figure takes it yet: the page owns the answer and asks the holding too.
        if (m_nSubKind == kTrendSubHolding)
            AppendRequest(BuildCodeRequest(kTrendHoldingRequest, serial, GetHandle(), m_pStock->key), buffers,
                          lengths);
        return KeepRequest(BuildCodeRequest(kTrendOverlayRequest, serial, OverlayOwner(code), code), outLength);
    }
    if (type == kTrendBuySellRequest || type == kTrendHoldingRequest || type == kTrendRequest ||
        type == kTrendRequestEx)
        return KeepRequest(BuildCodeRequest(std::uint16_t(type), serial, GetHandle(), code), outLength);

    // The page's own request: the extended trend with its companions.
    if (!m_bInfoLoaded && arrays && view && !view->IsSpecialState()) {
        std::vector<std::vector<std::uint8_t>> info;
        std::vector<std::int16_t> infoLengths;
        view->GetInfoPath(asked, serial, kTrendInfoPathKind, &info, &infoLengths);
        if (!info.empty()) m_infoRequests.Asked(serial);
        for (std::vector<std::uint8_t>& request : info)
            AppendRequest(std::move(request), buffers, lengths);
    }
    if (m_bWantBuySell)
        m_bBuySellAsked = 1;
    if (m_bWantHolding)
        m_bHoldingAsked = 1;
    if (m_nSubKind == kTrendSubBuySell) {
        AppendRequest(BuildCodeRequest(kTrendBuySellRequest, serial, GetHandle(), code), buffers, lengths);
        m_bBuySellAsked = 1;
    } else if (m_nSubKind == kTrendSubHolding) {
        AppendRequest(BuildCodeRequest(kTrendHoldingRequest, serial, GetHandle(), code), buffers, lengths);
        m_bHoldingAsked = 1;
    } else {
        m_bBuySellAsked = 0;
        m_bHoldingAsked = 0;
    }
    if (m_nSubKind != kTrendSubHolding)
        AppendRequest(BuildCodeRequest(kTrendHoldingRequest, serial, GetHandle(), code), buffers, lengths);
    return KeepRequest(BuildCodeRequest(std::uint16_t(GetTrendExRequestType()), serial, GetHandle(), code),
                       outLength);
}

void CCutStockTrend::AskData()
{
    PaneHost* view = GetView();
    if (!view || !GetStock())
        return;
    if (view->IsDataFromView()) {
        view->RequestViewData();
        return;
    }
    CKtBaseMainFrame* manager = ProviderOf(view->GetViewWnd());
    if (!manager)
        return;
    m_requests.clear();
    m_bAsking = true;
    const std::uint8_t serial = NextRequestSerial(1);
    std::vector<std::uint8_t*> buffers;
    std::vector<std::uint16_t> lengths;
    // The page's own request goes first, its companions after it.
    const auto askOwn = [&]() {
        std::vector<std::uint8_t*> extra;
        std::vector<std::uint16_t> extraLengths;
        int length = 0;
        StockUserInfo* own = nullptr;
        std::uint8_t* request = GetRequestData(&own, serial, &length, 0, 0, &extra, &extraLengths);
        if (request && length > 0) {
            buffers.push_back(request);
            lengths.push_back(std::uint16_t(length));
        }
        buffers.insert(buffers.end(), extra.begin(), extra.end());
        lengths.insert(lengths.end(), extraLengths.begin(), extraLengths.end());
    };
    const auto askLinked = [&]() {
        PaneHost* linked = view->GetLinkedView();
        CKtDrawObj* figure = linked ? linked->GetMainFigure() : nullptr;
        if (!figure || figure == this)
            return;
        int length = 0;
        if (std::uint8_t* request = figure->GetRequestData(nullptr, serial, &length, 0, 0, &buffers, &lengths);
            request && length > 0) {
            buffers.push_back(request);
            lengths.push_back(std::uint16_t(length));
        }
    };
    std::vector<StockUserInfo*> codes;
    std::uint32_t flags = kTrendSendFlags;
    bool addCodes = true;
    askOwn();
    if (HasStyle(kTrendStyleTick)) {
        askLinked();
    } else if (HasStyle(kTrendStyleCompact)) {
    } else if (HasStyle(kTrendStyleDated)) {
        askLinked();
        addCodes = false;
        flags = view->IsViewMode(2) ? kTrendDatedNowFlags : kTrendSendFlags;
    } else {
        askLinked();
        if (m_mapOverlays.empty()) {
            view->CollectLinkedRequests(serial, &buffers, &lengths);
            flags = HasStyle(kTrendStyleMultiDay) ? kTrendMultiDayFlags : kTrendSendFlags;
        } else {
            for (const auto& [text, overlay] : m_mapOverlays) {
                StockUserInfo* stock = overlay ? overlay->GetStock() : nullptr;
                if (!stock)
                    continue;
                int length = 0;
                if (std::uint8_t* request =
                        GetRequestData(&stock, serial, &length, kTrendOverlayRequest, 0, &buffers, &lengths)) {
                    buffers.push_back(request);
                    lengths.push_back(std::uint16_t(length));
                }
                codes.push_back(stock);
            }
        }
    }
    if (addCodes)
        ProviderPageCodes(manager, &codes);
    std::vector<KtRequestBuffer> packets;
    for (std::size_t i = 0; i < buffers.size() && i < lengths.size(); ++i)
        packets.emplace_back(buffers[i], buffers[i] + lengths[i]);
    std::vector<std::uint16_t> packetLengths(lengths.begin(), lengths.begin() + std::ptrdiff_t(packets.size()));
    std::vector<CodeInfo> instruments;
    for (const StockUserInfo* stock : codes)
        if (stock && std::find(instruments.begin(), instruments.end(), stock->key) == instruments.end())
            instruments.push_back(stock->key);
    m_bAsking = false;
    SendBatchedRequests(serial, packets, packetLengths, instruments, flags);
    m_requests.clear();
}
