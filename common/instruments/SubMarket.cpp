#include "common/instruments/SubMarket.h"

int GetSubMarket(int market) { return market & 0x000F; }
