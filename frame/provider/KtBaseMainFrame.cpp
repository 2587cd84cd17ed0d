#include "frame/provider/KtBaseMainFrame.h"

#include "host/RequestBytes.h"

#include "frame/ChildFrames.h"
#include "chart/objects/KtRequest.h"
#include "chart/objects/RequestBatch.h"
#include "common/MarketFilter.h"
#include "common/blocks/BlockFiles.h"
#include "data/comm/CommDataManager.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockLookup.h"
#include "frame/KtChildFrame.h"
#include "common/SessionState.h"
#include "frame/session/DataRequest.h"
#include "host/RequestSwitch.h"
#include "platform/base/Archive.h"
#include "platform/frame/FrameWindow.h"
#include "platform/ui/App.h"
#include "view/core/KtView.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace {

CKtBaseMainFrame* g_pCurrentProvider = nullptr;

// Providers alive: an answer of another window counts only when it names one of them.
std::vector<const CKtBaseMainFrame*>& liveProviders()
{
    static std::vector<const CKtBaseMainFrame*> providers;
    return providers;
}

bool isLiveProvider(const CKtBaseMainFrame* p)
{
    const auto& all = liveProviders();
    return p && std::find(all.begin(), all.end(), p) != all.end();
}

constexpr std::uint16_t kCategoryMask = 0xF000;
constexpr std::uint16_t kCategoryStocks = 0x1000;
constexpr std::uint16_t kExchangeKeyMask = 0xFFF0;
constexpr std::uint16_t kTypeMask = 0x000F;
constexpr std::uint16_t kShanghai = 0x1100;
constexpr std::uint16_t kShenzhen = 0x1200;
constexpr std::uint16_t kShanghaiA = 0x1101;
constexpr std::uint16_t kNoMarket = 0xFFFF;
constexpr std::uint16_t kFuturesGroup[] = {0x4180, 0x4280, 0x4380};
constexpr std::uint16_t kForexGroup[] = {0x8100, 0x8200};
constexpr std::uint16_t kShanghaiAFollowers[] = {0x1206, 0x120B};
constexpr int kRestrictedBodyUnits = 34;
constexpr int kRestrictedKindAt = 20 + 260;
constexpr int kStockServerKind = 1;
constexpr std::uint32_t kRestrictedSendFlags = 1;

CodeInfo requestCode(const FormulaParamInfo& request)
{
    CodeInfo c;
    c.market = request.market;
    std::memcpy(c.code, request.code, CodeInfo::kCodeLength);
    return c;
}

// A request over several markets carries their group word, never the entry's own market: there
// the code alone identifies the sought entry.
bool isSoughtEntry(const StockUserInfo* record, const CodeInfo& sought, bool anyMarket)
{
    if (!record) return false;
    if (!anyMarket) return IsSameCode(&record->key, &sought);
    return std::memcmp(record->key.code, sought.code, CodeInfo::kCodeLength) == 0;
}

// Appends the record, and takes its place when it is the sought code and none was found yet.
void appendListed(std::vector<StockUserInfo*>& out, StockUserInfo* record, const CodeInfo& sought, int* position,
                  bool anyMarket = false)
{
    out.push_back(record);
    if (position && *position == -1 && isSoughtEntry(record, sought, anyMarket)) *position = int(out.size());
}

FormulaParamInfo marketOnlyRequest(std::uint16_t market)
{
    FormulaParamInfo r;
    r.market = market;
    return r;
}

// The provider's own lists: every stock table entry of the market word.
StockUserInfo* listSingleMarket(std::uint16_t market, int* count, std::vector<StockUserInfo*>* out,
                                const CodeInfo& sought, int* position)
{
    if (market == kNoMarket) return nullptr;
    CKtBourseInfo* table = FindBourse(market & kExchangeKeyMask);
    if (!table || !table->hasRecordArray()) return nullptr;
    const int size = table->arraySize();
    const int n = (market & kTypeMask) != 0 ? GetMarketTypeCount(market) : size;
    *count = n;
    const int start = GetMarketTypeStart(market);
    if (start < 0) return nullptr;
    if (!out) return start < size ? table->GetStockAt(start) : nullptr;
    for (int k = 0; k < n; ++k) {
        const int index = start + k;
        if (index >= 0 && index < size) appendListed(*out, table->GetStockAt(index), sought, position);
    }
    if (*count != int(out->size())) *count = int(out->size());
    return nullptr;
}

// What the main window answers "OST_GET_OSTMAIN" with: the provider of its current child
// frame. Asked of that frame directly, so no message goes round and no other window's answer
// is taken for an address.
CKtBaseMainFrame* askMainWindowForProvider()
{
    if (!plat::App::isUiThread()) return nullptr;
    CKtChildFrame* child = GetCurrentChildFrame(nullptr);
    if (!child || !child->exists()) return nullptr;
    CKtBaseMainFrame* provider = child->GetProvider();
    return isLiveProvider(provider) ? provider : nullptr;
}

// The stock table's default record takes the instrument the current provider's charts show.
void fillDefaultStock(StockUserInfo& record)
{
    if (!plat::App::isUiThread()) return;
    CKtBaseMainFrame* provider = GetStockManager(nullptr);
    KtRequestQueue* queue = provider ? provider->GetRequestQueue() : nullptr;
    const StockUserInfo* current = queue ? queue->GetCurrentStockRecord() : nullptr;
    if (current && current != &record) record.CopyFrom(current);
}

} // namespace

CKtBaseMainFrame::CKtBaseMainFrame() : m_pProvider(this)
{
    liveProviders().push_back(this);
    g_pCurrentProvider = this;
    InstallDefaultRecordHook(&fillDefaultStock);
}

CKtBaseMainFrame::~CKtBaseMainFrame()
{
    m_pProvider = nullptr;
    auto& all = liveProviders();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // Whichever provider was current: the answer must never be a provider that is gone.
    g_pCurrentProvider = nullptr;
}

StockUserInfo* CKtBaseMainFrame::EnumerateCodes(const FormulaParamInfo* request, int* count,
                                                std::vector<StockUserInfo*>* out, int* position)
{
    int scratchCount = 0;
    if (!count) count = &scratchCount;
    *count = 0;
    if (!request) return nullptr;
    const std::uint16_t market = request->market;
    const CodeInfo sought = requestCode(*request);
    if (market != 0 && (IsMarketViewRestricted(market) || IsMarketFiltered(market, std::string()))) {
        SendRestrictedMarketRequest(&sought, kRestrictedKindViewBarred);
        return nullptr;
    }
    const std::uint32_t kind = CodeRequestFlags(*request) & kCodeListKindMask;
    if (kind == kCodeListBlock || kind == kCodeListBlockOther) {
        if (!out) return nullptr;
        std::string name = request->GetName();
        if (name.empty()) name = kFavouriteBlock;
        *count = ReadBlockFile(out, name, 0, nullptr, nullptr);
        return nullptr;
    }
    if (kind == kCodeListNone) return nullptr;
    if (kind == kCodeListMarket) {
        if (out && request->params[0] != 0) {
            for (int i = 0; i < FormulaParamInfo::kParamCount && request->params[i] != 0; ++i) {
                const FormulaParamInfo single = marketOnlyRequest(std::uint16_t(request->params[i]));
                int n = 0;
                EnumerateCodes(&single, &n, out, nullptr);
                *count = int(out->size());
            }
            return nullptr;
        }
        // Appends the lists of the markets, each entry taking part in the position search.
        auto appendMarkets = [&](std::initializer_list<std::uint16_t> markets) {
            for (std::uint16_t m : markets) {
                std::vector<StockUserInfo*> scratch;
                const FormulaParamInfo single = marketOnlyRequest(m);
                int n = 0;
                EnumerateCodes(&single, &n, &scratch, nullptr);
                for (StockUserInfo* s : scratch) appendListed(*out, s, sought, position, true);
                *count = int(out->size());
            }
        };
        if ((market & kCategoryMask) == kCategoryStocks && (market & kCombinedExchangesBit)) {
            if (!out) return nullptr;
            const std::uint16_t type = market & kTypeMask;
            appendMarkets({std::uint16_t(type | kShanghai), std::uint16_t(type | kShenzhen)});
            if (std::uint16_t(market & ~kCombinedExchangesBit) == kShanghaiA)
                appendMarkets({kShanghaiAFollowers[0], kShanghaiAFollowers[1]});
            *count = int(out->size());
            return nullptr;
        }
        if (out && market == kFuturesGroupMarket)
            appendMarkets({kFuturesGroup[0], kFuturesGroup[1], kFuturesGroup[2]});
        else if (out && market == kForexGroupMarket)
            appendMarkets({kForexGroup[0], kForexGroup[1]});
        if (market == kFuturesGroupMarket || market == kForexGroupMarket) {
            // The group word itself names no exchange; the general rule adds nothing for it.
            int n = 0;
            listSingleMarket(market, &n, out, sought, position);
            if (out) *count = int(out->size());
            return nullptr;
        }
    }
    return listSingleMarket(market, count, out, sought, position);
}

StockUserInfo* CKtBaseMainFrame::GetNextStock(const char* code, int market, int flags)
{
    return code ? NextStockInType(code, market, flags) : nullptr;
}

StockUserInfo* CKtBaseMainFrame::GetPrevStock(const char* code, int market, int flags)
{
    return code ? PrevStockInType(code, market, flags) : nullptr;
}

std::string CKtBaseMainFrame::GetProviderText() { return std::string(); }

const FormulaParamInfo* CKtBaseMainFrame::GetActiveViewCode()
{
    CKtView* view = GetActiveKtView();
    if (!view) return nullptr;
    return view->GetCurrentCode();
}

int CKtBaseMainFrame::SerializeFrame(plat::Archive& ar) { return ar.isStoring() ? 1 : 0; }

CKtBaseMainFrame* GetCurrentProvider() { return g_pCurrentProvider; }

bool CKtBaseMainFrame::IsLive(const CKtBaseMainFrame* provider)
{
    if (!provider) return false;
    const auto& all = liveProviders();
    return std::find(all.begin(), all.end(), provider) != all.end();
}

CKtBaseMainFrame* GetStockManager(plat::Window* view)
{
    if (view) {
        if (auto* provider = dynamic_cast<CKtBaseMainFrame*>(plat::FrameWindow::frameOf(view))) return provider;
    }
    if (CKtBaseMainFrame* answer = askMainWindowForProvider()) return answer;
    return g_pCurrentProvider;
}

void SendRestrictedMarketRequest(const CodeInfo* code, int kind)
{
    std::vector<std::uint8_t> request(kRestrictedRequestSize, 0);
    PutRequestU16(request, kRequestTypeAt, kRequestRestrictedMarket);
    const std::uint8_t serial = NextRequestSerial(1);
    request[kRequestSerialAt] = serial;
    const CodeInfo target = code ? *code : CodeInfo(kCategoryStocks, "");
    target.toBytes(&request[kRequestCodeAt]);
    PutRequestU16(request, kRequestCountAt, kRestrictedBodyUnits);
    PutRequestU32(request, kRestrictedKindAt, std::uint32_t(kind));
    std::vector<KtRequestBuffer> buffers;
    buffers.push_back(std::move(request));
    std::vector<std::uint16_t> lengths{std::uint16_t(kRestrictedRequestSize)};
    BuildCombinedRequest(serial, buffers, lengths, {}, false, kRestrictedSendFlags, kStockServerKind, 0, nullptr);
}

void ReleaseStockTables() { ClearAllBourses(); }

int CKtBaseMainFrame::PostRequest(void* request, int size, int flags, int kind)
{
    if (!request || size <= 0 || GetRequestSwitch() == 0) return 0;
    if (kind == 0) kind = GetRequestServerKind(static_cast<const std::uint8_t*>(request), size);
    if (kind == -1) return 0;
    return int(SendRequest(request, size, nullptr, kind, flags, nullptr, 0));
}

std::intptr_t CKtBaseMainFrame::SendRequest(void* request, int size, std::uint16_t* answer, int kind, int flags,
                                            void*, int)
{
    if (answer) *answer = 0;
    return SendDataRequest(static_cast<const std::uint8_t*>(request), size, std::uint32_t(flags), kind);
}
