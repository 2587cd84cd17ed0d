// Market-word tests the frames apply to decide what an instrument is.
#pragma once

// TRUE when the market word denotes an index of a mainland exchange:
// category 0x1000, a non-zero exchange field and type 0 or 14.
bool IsStockMarketCode(int market);
