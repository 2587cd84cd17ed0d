#include "info/UpdateCheck.h"

#include <mutex>
#include <string>

#include "platform/system/Process.h"

namespace {

struct UpdateCheckTarget {
    std::once_flag kept;
    std::string program;
    plat::WindowId mainWindow = 0;
};

UpdateCheckTarget& Target()
{
    static UpdateCheckTarget target;
    return target;
}

}  // namespace

std::unique_ptr<CUpdateProgramThread> StartUpdateCheckThread(plat::WindowId mainWindow)
{
    UpdateCheckTarget& target = Target();
    std::call_once(target.kept, [&] {
        target.program = plat::currentExecutablePath();
        target.mainWindow = mainWindow;
    });
    auto thread = std::make_unique<CUpdateProgramThread>();
    if (!thread->CreateThread()) return nullptr;
    return thread;
}

plat::WindowId UpdateCheckMainWindow() { return Target().mainWindow; }

const std::string& UpdateCheckProgram() { return Target().program; }
