#include "chart/figures/StarFieldRequest.h"

#include <cstring>

#include "chart/objects/KtRequest.h"
#include "common/DataRecordHelpers.h"
#include "common/QuoteFields.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/MarketCode.h"
#include "platform/base/Text.h"
#include "data/comm/QuoteListRequest.h"
#include "common/instruments/RealTimeRecordSize.h"

namespace {

// The header word at 16 by form.
constexpr std::uint16_t kStarHeadWordList = 1;
constexpr std::uint16_t kStarHeadWordBlock = 56;
constexpr std::uint16_t kStarHeadWordMarket = 3;
constexpr std::uint16_t kStarBlockFormCount = 44;
constexpr std::uint32_t kStarLatestPriceBit = 0x8;
constexpr int kStarMaskAt = 20;
constexpr int kStarFormAt = 28;
constexpr int kStarCountAt = 30;
constexpr int kStarBodyAt = 32;
constexpr int kStarPushCountAt = 16;
constexpr int kStarPushRecordsAt = 20;

}  // namespace

bool StarFieldMasks(int xColumn, int yColumn, std::uint32_t* mask1, std::uint32_t* mask2)
{
    const int ids[] = {xColumn, yColumn, 0};
    std::uint32_t a = 0, b = 0;
    if (!GetQuoteFieldMasks(ids, a, b))
        return false;
    if (mask1)
        *mask1 = a | kStarLatestPriceBit;
    if (mask2)
        *mask2 = b;
    return true;
}

std::uint16_t StarFieldMarketForm(std::uint16_t market)
{
    if (market & kStarMarketAllOfType)
        return std::uint16_t(((market & 0xFF) & ~kStarMarketAllOfType) + 0x1300);
    return market;
}

std::vector<std::uint8_t> BuildStarFieldRequest(const StarFieldRequestArgs& args)
{
    std::uint32_t mask1 = 0, mask2 = 0;
    if (!StarFieldMasks(args.xColumn, args.yColumn, &mask1, &mask2))
        return {};
    const std::uint16_t kind = args.categoryKind & kStarCategoryKindMask;
    std::vector<std::uint8_t> out;
    std::uint16_t headWord = kStarHeadWordMarket;
    if (kind == kStarCategoryList) {
        if (args.codes.empty())
            return {};
        out.assign(kStarFieldRequestHead + CodeInfo::kImageSize * args.codes.size(), 0);
        headWord = kStarHeadWordList;
        PutRequestU16(&out[kStarFormAt], kStarFormList);
        PutRequestU16(&out[kStarCountAt], std::uint16_t(args.codes.size()));
        for (std::size_t i = 0; i < args.codes.size(); ++i)
            args.codes[i].toBytes(&out[kStarBodyAt + CodeInfo::kImageSize * i]);
    } else if (kind == kStarCategoryBlock) {
        out.assign(kStarFieldBlockRequestSize, 0);
        headWord = kStarHeadWordBlock;
        PutRequestU16(&out[kStarFormAt], kStarFormBlock);
        PutRequestU16(&out[kStarCountAt], kStarBlockFormCount);
        const std::string gbk = plat::toGbk(args.blockNameUtf8);
        const std::string_view cut = plat::gbkCut(gbk, kStarFieldBlockNameBytes);
        std::memcpy(&out[kStarBodyAt + 4], cut.data(), cut.size());
    } else {
        out.assign(kStarFieldRequestHead, 0);
        PutRequestU16(&out[kStarFormAt], StarFieldMarketForm(args.market.market));
        args.market.toBytes(&out[kStarBodyAt]);
    }
    PutRequestU16(&out[kRequestTypeAt], kStarFieldRequestType);
    out[kRequestSerialAt] = args.serial;
    PutRequestU32(&out[kRequestOwnerAt], args.owner);
    args.instrument.toBytes(&out[kRequestCodeAt]);
    PutRequestU16(&out[kRequestCountAt], headWord);
    PutRequestU32(&out[kStarMaskAt], mask1);
    PutRequestU32(&out[kStarMaskAt + 4], mask2);
    return out;
}

std::vector<StarFieldRecord> ReadStarFieldAnswer(const std::uint8_t* packet, int length, std::uint32_t* mask1,
                                                 std::uint32_t* mask2)
{
    std::vector<StarFieldRecord> records;
    if (!packet || length < kStarAnswerRecordsAt)
        return records;
    const std::uint32_t m1 = std::uint32_t(GetAnswerI32(packet + 16));
    const std::uint32_t m2 = std::uint32_t(GetAnswerI32(packet + 20));
    const std::uint32_t area = std::uint32_t(GetAnswerI32(packet + 24));
    if (mask1)
        *mask1 = m1;
    if (mask2)
        *mask2 = m2;
    if (area > std::uint32_t(length - kStarAnswerRecordsAt))
        return records;
    const std::uint8_t* p = packet + kStarAnswerRecordsAt;
    const std::uint8_t* end = p + area;
    while (p < end) {
        StarFieldRecord r;
        const std::uint8_t* next = UnpackMaskedQuote(p, end, m1, m2, r.quote, r.extension, &r.code);
        if (!next || next == p)
            break;
        records.push_back(r);
        p = next;
    }
    return records;
}

std::vector<StarFieldPushRecord> ReadStarFieldPush(const std::uint8_t* packet, int length)
{
    std::vector<StarFieldPushRecord> records;
    if (!packet || length < kStarPushRecordsAt)
        return records;
    const std::uint32_t count = std::uint32_t(GetAnswerI32(packet + kStarPushCountAt));
    const std::uint8_t* p = packet + kStarPushRecordsAt;
    const std::uint8_t* end = packet + length;
    for (std::uint32_t i = 0; i < count && end - p >= CodeInfo::kImageSize; ++i) {
        StarFieldPushRecord r;
        r.code = CodeInfo::fromBytes(p);
        int size = 0;
        const std::uint8_t* next = NextRealTimeRecord(p, &r.code, &size, nullptr);
        if (size <= kQuoteRecordPrefix || end - p < size)
            break;
        r.extension = p + CodeInfo::kImageSize;
        r.quote = p + kQuoteRecordPrefix;
        r.quoteSize = size - kQuoteRecordPrefix;
        records.push_back(r);
        p = next;
    }
    return records;
}

bool IsStarFieldStock(std::uint16_t market)
{
    return (GetMarketKind(market) & 0xF000) == 0x1000 && !IsStockMarketCode(market);
}
