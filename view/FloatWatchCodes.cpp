#include "view/FloatWatchCodes.h"

#include "host/IndexStripCodes.h"
#include "common/blocks/BlockFiles.h"
#include "common/comm/RequestHeader.h"
#include "common/instruments/StockUserInfo.h"
#include "view/ViewUserDefIndex.h"

#include <algorithm>
#include <limits>

std::vector<CodeInfo>& FloatWatchExtraCodes()
{
    static std::vector<CodeInfo> codes;
    return codes;
}

int LoadFloatWatchCodes(std::vector<std::vector<std::uint8_t>>& requests)
{
    std::vector<CodeInfo> codes;
    auto add = [&codes](const CodeInfo& c) {
        if (!c.isEmpty() && std::find(codes.begin(), codes.end(), c) == codes.end()) codes.push_back(c);
    };
    for (const CodeInfo& c : IndexStripCodes()) add(c);
    std::vector<StockUserInfo*> block;
    if (IsUsableBlockName(kForexRateBlock)) ReadBlockFile(&block, kForexRateBlock, 0, nullptr, nullptr);
    for (const StockUserInfo* s : block) add(s->key);
    for (const CodeInfo& c : FloatWatchExtraCodes()) add(c);
    if (codes.empty()) return 0;
    // The count is 16 bits.
    if (codes.size() > std::numeric_limits<std::uint16_t>::max()) codes.resize(std::numeric_limits<std::uint16_t>::max());
    std::vector<std::uint8_t> r(kRequestHeaderSize + codes.size() * CodeInfo::kImageSize, 0);
    r[kReqType] = std::uint8_t(kRequestFloatQuotes & 0xFF);
    r[kReqType + 1] = std::uint8_t(kRequestFloatQuotes >> 8);
    codes.front().toBytes(&r[kReqCode]);
    r[kReqCount] = std::uint8_t(codes.size() & 0xFF);
    r[kReqCount + 1] = std::uint8_t(codes.size() >> 8);
    for (std::size_t i = 0; i < codes.size(); ++i) codes[i].toBytes(&r[kReqCodes + i * CodeInfo::kImageSize]);
    SetRequestServerKind(r.data(), int(r.size()), kLoginTypeByKind[kServerStocks]);
    requests.push_back(std::move(r));
    return 1;
}

void AddFloatPanelCodes(CKtChildFrame* frame, std::vector<StockUserInfo*>* list)
{
    if (!frame || !list || !GetUserDefIndexWindow()) return;
    std::vector<StockUserInfo*> own;
    CViewUserDefIndex::AppendItemStocks(&own);
    for (StockUserInfo* stock : own) {
        if (!stock) continue;
        const std::string name = stock->GetName();
        const bool listed = std::any_of(list->begin(), list->end(), [&](const StockUserInfo* s) { return s && s->GetName() == name; });
        if (!listed) list->push_back(stock);
    }
}
