#include "host/AppMessages.h"

#include <atomic>
#include <memory>

namespace {

std::atomic<plat::WindowId> g_messageWindow{0};

} // namespace

plat::WindowId AppMessageWindow() { return g_messageWindow.load(); }
void SetAppMessageWindow(plat::WindowId window) { g_messageWindow.store(window); }

bool PostAppMessage(plat::MsgId msg, plat::WParam w, const std::string& text)
{
    const plat::WindowId window = g_messageWindow.load();
    if (window == 0) return false;
    if (text.empty()) return plat::postMessage(window, msg, w, 0);
    return plat::postMessage(window, msg, w, std::make_unique<std::string>(text));
}
