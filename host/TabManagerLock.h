// The busy flag of the page-tab manager window, which suspends its updates during a frame
// switch or the program's start-up.
#pragma once

void LockTabManager();
void UnlockTabManager();
bool IsTabManagerLocked();

// Holds the lock for a scope, so every way out of it unlocks.
class TabManagerLockGuard {
public:
    TabManagerLockGuard() { LockTabManager(); }
    ~TabManagerLockGuard() { UnlockTabManager(); }
    TabManagerLockGuard(const TabManagerLockGuard&) = delete;
    TabManagerLockGuard& operator=(const TabManagerLockGuard&) = delete;
};
