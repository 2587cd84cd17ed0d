#include "quote/tree/MiniQuoteWindow.h"

namespace {
MiniQuoteWindow* g_miniQuoteWindow = nullptr;
}

MiniQuoteWindow* GetMiniQuoteWindow() { return g_miniQuoteWindow; }
void SetMiniQuoteWindow(MiniQuoteWindow* window) { g_miniQuoteWindow = window; }
