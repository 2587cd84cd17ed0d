// The updater's application object: one instance at a time, one modal progress dialog.
#pragma once

#include "updater/UpdateJournal.h"

#include "platform/system/SingleInstance.h"

#include <memory>

class CUpvaneApp {
public:
    // Runs the updater; false always, so the program ends with the dialog.
    bool InitInstance();

private:
    // Held for the life of the process.
    std::unique_ptr<plat::SingleInstance> m_instance;
};
