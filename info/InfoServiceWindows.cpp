#include "info/InfoServiceWindows.h"

namespace {

plat::WindowId g_serviceGradeWindow = 0;
plat::WindowId g_tradingLibraryWindow = 0;

} // namespace

void SetServiceGradeWindow(plat::WindowId window) { g_serviceGradeWindow = window; }
plat::WindowId GetServiceGradeWindow() { return g_serviceGradeWindow; }
void SetTradingLibraryWindow(plat::WindowId window) { g_tradingLibraryWindow = window; }
plat::WindowId GetTradingLibraryWindow() { return g_tradingLibraryWindow; }
