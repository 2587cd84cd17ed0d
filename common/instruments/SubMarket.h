// Type field of a market word, as the right-side panes test it.
#pragma once

// market AND 0x000F.
int GetSubMarket(int market);
