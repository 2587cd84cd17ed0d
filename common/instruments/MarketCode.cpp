#include "common/instruments/MarketCode.h"

bool IsStockMarketCode(int market)
{
    const int word = market & 0xFFFF;
    if ((word & 0xF000) != 0x1000 || (word & 0x0F00) == 0)
        return false;
    const int type = word & 0x000F;
    return type == 0 || type == 14;
}
