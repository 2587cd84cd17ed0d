#include "dialogs/ReferencePrice.h"

#include "data/instruments/CodeInfo.h"
#include "data/instruments/MarketWord.h"

bool UsesReferencePrice(const CodeInfo* code)
{
    return code && (code->market & 0xF000) == kCategoryFutures;
}
