#include "common/instruments/MarketClass.h"

int16_t MarketClassOf(int market)
{
    return static_cast<int16_t>(static_cast<uint16_t>(market & 0xFFF0));
}
