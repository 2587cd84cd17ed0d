#include "common/instruments/ReferencePrice.h"

#include "common/instruments/CodeInfo.h"
#include "common/instruments/MarketWord.h"

bool UsesReferencePrice(const CodeInfo* code)
{
    return code && (code->market & 0xF000) == kCategoryFutures;
}
