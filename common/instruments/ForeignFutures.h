// The foreign futures, London metals, Hong Kong, Tokyo, Singapore and gold markets.
#pragma once

struct CodeInfo;

// TRUE when the market word AND 0xFFF0 is one of their 22 exchange keys.
bool IsForeignFuturesMarket(const CodeInfo* code);
