#include "host/MarketPageName.h"

#include "common/settings/PublicData.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/MarketCode.h"

namespace {

constexpr int kStyleFamilyA = 4;
constexpr int kStyleFamilyB = 2;
constexpr int kStyleNoMarketPages = 1;

constexpr int kCatStock = 0x1000;
constexpr int kCatHongKong = 0x2000;
constexpr int kCatFutures = 0x4000;
constexpr int kCatForeign = 0x5000;
constexpr int kCatForex = 0x8000;
constexpr int kHongKongIndexExchange = 0x300;
constexpr int kHongKongWarrantSub = 3;

int MarketNameCategory(int m) { return m & 0xF000; }
int MarketNameExchange(int m) { return m & 0x0F00; }
int MarketNameSub(int m) { return m & 0x000F; }

// The Hong Kong cells shared by the intraday and technical kinds: warrant, index, other.
const char* HongKongName(int m, const char* warrant, const char* index, const char* other)
{
    if (warrant && MarketNameSub(m) == kHongKongWarrantSub) return warrant;
    if (MarketNameExchange(m) == kHongKongIndexExchange) return index;
    return other;
}

const char* FamilyAName(const CodeInfo* code, int kind)
{
    switch (kind) {
    case kCmdTechAnalysis: return "技术分析图";
    case kCmdIntraday: {
        if (!code) return "股票大利市";
        const int m = code->market;
        const int cat = MarketNameCategory(m);
        if (cat == kCatHongKong) return HongKongName(m, "股证大利市", "港股指数", "港股大利市");
        if (cat == kCatFutures || cat == kCatForeign) return "期货大利市";
        if (cat == kCatForex) return "外汇大利市";
        return "股票大利市";
    }
    case kCmdStockInfo: return "个股资料图";
    case kViewReport: return "报价图";
    case kMarketPageDetail: return "成交明细图";
    case kMarketPagePrice: return "分价图";
    default: return nullptr;
    }
}

const char* FamilyBName(const CodeInfo* code, int kind)
{
    const bool tech = kind == kCmdTechAnalysis;
    switch (kind) {
    case kCmdTechAnalysis:
    case kCmdIntraday: {
        if (!code) return tech ? "期货技术页" : "期货分时页";
        const int m = code->market;
        const int cat = MarketNameCategory(m);
        if (cat == kCatHongKong)
            return tech ? HongKongName(m, "股证技术页", "港股指数", "港股技术页")
                        : HongKongName(m, "股证分时页", "港股指数", "港股分时页");
        if (cat == kCatStock) return tech ? "股票技术页" : "股票分时页";
        if (cat == kCatForex) return tech ? "外汇技术页" : "外汇分时页";
        return tech ? "期货技术页" : "期货分时页";
    }
    case kCmdStockInfo: return "个股资料页";
    case kViewReport: return "报价页";
    case kMarketPageDetail: return "成交明细页";
    case kMarketPagePrice: return "分价页";
    default: return nullptr;
    }
}

const char* FamilyCName(const CodeInfo* code, int kind)
{
    switch (kind) {
    case kCmdTechAnalysis: {
        if (!code) return "期货技术";
        const int m = code->market;
        const int cat = MarketNameCategory(m);
        if (IsGoldFuturesMarket(m)) return "黄金期货分时";
        if (cat == kCatHongKong) return "港股技术";
        if (cat == kCatStock) return "股票技术";
        if (cat == kCatForex) return "外汇技术";
        return "期货技术";
    }
    case kCmdIntraday: {
        if (!code) return "股票分时";
        const int m = code->market;
        const int cat = MarketNameCategory(m);
        if (cat == kCatHongKong) return HongKongName(m, "股证实时", "港股指数", "港股实时");
        if (IsGoldFuturesMarket(m)) return "黄金期货分时";
        if (cat == kCatFutures || cat == kCatForeign) return "期货分时";
        if (cat == kCatForex) return "外汇分时";
        return "股票分时";
    }
    case kCmdStockInfo: return "资料";
    case kViewReport: return "报价";
    case kMarketPageDetail: return "成交明细";
    case kMarketPagePrice: return "分价";
    default: return nullptr;
    }
}

} // namespace

bool IsGoldFuturesMarket(int market) { return (market & 0xFFF0) == 0x4400 && (market & 0xF) == 1; }

char MarketPageFamily(int styleId)
{
    if (styleId & kStyleFamilyA) return 'A';
    if (styleId & kStyleFamilyB) return 'B';
    if (styleId & kStyleNoMarketPages) return 0;
    return 'C';
}

int GetMarketPageNameForStyle(const CodeInfo* code, int pageKind, int styleId, std::string& name)
{
    if (code && IsStockMarketCode(code->market)) return 0;
    const char family = MarketPageFamily(styleId);
    const char* found = family == 'A' ? FamilyAName(code, pageKind)
        : family == 'B'               ? FamilyBName(code, pageKind)
        : family == 'C'               ? FamilyCName(code, pageKind)
                                      : nullptr;
    if (!found) return 0;
    name = found;
    return 1;
}

int GetMarketPageName(const CodeInfo* code, int pageKind, std::string& name)
{
    const CPublicData* data = GetPublicData();
    const int style = data->TestStyleFlag(kStyleFamilyA | kStyleFamilyB | kStyleNoMarketPages);
    return GetMarketPageNameForStyle(code, pageKind, style, name);
}
