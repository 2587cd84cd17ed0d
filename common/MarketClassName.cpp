#include "common/MarketClassName.h"

#include "common/instruments/CodeInfo.h"

namespace {

constexpr int kMarketClassFund = 4;
constexpr int kMarketClassBond = 3;
constexpr int kMarketClassWarrant = 10;

std::string ExchangeClassName(const char* exchange, int sub)
{
    const std::string name = exchange;
    switch (sub) {
    case kMarketClassFund: return name + "基金";
    case kMarketClassBond: return name + "债券";
    case kMarketClassWarrant: return name + "权证";
    default: return name;
    }
}

} // namespace

std::string GetMarketClassName(const CodeInfo* code)
{
    if (!code) return {};
    const int market = code->market;
    switch (market & 0xF000) {
    case 0x1000:
        break;
    case 0x2000: return "港股";
    case 0x4000: return "期货";
    case 0x8000: return "外汇";
    default: return {};
    }
    const int sub = market & 0x000F;
    switch (market & 0x0F00) {
    case 0x0100: return ExchangeClassName("上证", sub);
    case 0x0200: return ExchangeClassName("深证", sub);
    default: return {};
    }
}
