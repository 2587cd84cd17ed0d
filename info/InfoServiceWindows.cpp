#include "info/InfoServiceWindows.h"

#include "platform/ui/Window.h"

namespace {

ServiceGradeWindow g_serviceGradeWindow;
plat::WindowId g_tradingLibraryWindow = 0;

} // namespace

void SetServiceGradeWindow(ServiceGradeWindow grade) { g_serviceGradeWindow = grade; }
ServiceGradeWindow GetServiceGradeWindow() { return g_serviceGradeWindow; }

ServiceAnswerReader* ServiceGradeReader()
{
    // A registration that outlived its window (a saved one put back) reads nothing.
    const ServiceGradeWindow& g = g_serviceGradeWindow;
    return g.window && g.reader && plat::isWindow(g.window) ? g.reader : nullptr;
}

void SetTradingLibraryWindow(plat::WindowId window) { g_tradingLibraryWindow = window; }
plat::WindowId GetTradingLibraryWindow() { return g_tradingLibraryWindow; }
