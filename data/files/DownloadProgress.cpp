#include "data/files/DownloadProgress.h"

#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"

#include <atomic>

namespace {

std::atomic<uint32_t> g_installWindow{0};

}  // namespace

std::intptr_t SendDownloadProgress(uint32_t window, const DownloadProgress& progress, uint32_t message)
{
    if (window == 0 || !plat::isWindow(window))
        return 0;
    if (message == 0)
        message = plat::registerMessage(kDownloadDataMessage);
    return plat::sendMessage(window, message, kDownloadProgressParam,
                             reinterpret_cast<std::intptr_t>(&progress));
}

uint32_t GetInstallWindow() { return g_installWindow.load(); }
void SetInstallWindow(uint32_t window) { g_installWindow.store(window); }
