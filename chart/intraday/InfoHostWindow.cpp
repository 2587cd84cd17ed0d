#include "chart/intraday/InfoHostWindow.h"

InfoHostWindow* CreateInfoHostWindow(plat::Window*, int) { return nullptr; }

void DestroyInfoHostWindow(InfoHostWindow*) {}
