#include "host/TabManagerLock.h"

namespace {

// UI thread only, as the tab manager window is.
bool g_locked = false;

} // namespace

void LockTabManager() { g_locked = true; }
void UnlockTabManager() { g_locked = false; }
bool IsTabManagerLocked() { return g_locked; }
