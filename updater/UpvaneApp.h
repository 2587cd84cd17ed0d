// The updater's application object: one instance at a time, one modal progress dialog.
#pragma once

#include "platform/system/SingleInstance.h"

#include <memory>

// The lock a second updater finds taken.
inline constexpr const char* kUpvaneInstanceName = "CorlisApp";

class CUpvaneApp {
public:
    // Runs the updater; false always, so the program ends with the dialog.
    bool InitInstance();

private:
    // Held for the life of the process.
    std::unique_ptr<plat::SingleInstance> m_instance;
};
