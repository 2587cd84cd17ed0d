#include "common/instruments/MarketTypeIndex.h"

int TypeIndexOfMarket(int market)
{
    const int t = market & 0xF;
    return (t / 16) * 10 + t % 16;
}
