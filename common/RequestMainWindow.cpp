#include "common/RequestMainWindow.h"

#include <atomic>

namespace {

// Read by worker threads that post to the main window.
std::atomic<uint32_t> g_requestMainWindow{0};

}  // namespace

void SetRequestMainWindow(uint32_t window) { g_requestMainWindow = window; }

uint32_t GetRequestMainWindow() { return g_requestMainWindow; }
