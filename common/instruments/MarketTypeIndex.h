// The type index the page framework derives from a market word.
#pragma once

// (t / 16) * 10 + t mod 16 with t = market AND 0xF, which is t itself.
int TypeIndexOfMarket(int market);
