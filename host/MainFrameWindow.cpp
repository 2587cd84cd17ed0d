#include "host/MainFrameWindow.h"

namespace {

plat::MdiFrame* g_mainFrame = nullptr;

} // namespace

void SetMainFrameWindow(plat::MdiFrame* frame) { g_mainFrame = frame; }

plat::MdiFrame* GetMainFrameWindow() { return g_mainFrame; }
