#include "quote/GridHost.h"

namespace {

GridHost* g_gridHost = nullptr;

} // namespace

GridHost* GetGridHost() { return g_gridHost; }
void SetGridHost(GridHost* host) { g_gridHost = host; }
