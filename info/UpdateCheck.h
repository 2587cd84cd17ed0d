// Starts the update-check thread (which ends at once: no update check runs here).
#pragma once

#include <memory>

#include "common/UpdateProgramThread.h"
#include "platform/ui/Window.h"

// The first call keeps the program and its main window for the check; the thread object is
// the caller's, null when it could not start.
std::unique_ptr<CUpdateProgramThread> StartUpdateCheckThread(plat::WindowId mainWindow);
// What the first call kept.
plat::WindowId UpdateCheckMainWindow();
const std::string& UpdateCheckProgram();
