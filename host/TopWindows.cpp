#include "host/TopWindows.h"

#include "common/comm/CommLibraryAbi.h"
#include "host/AnswerBus.h"
#include "host/Messages.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <utility>

namespace {

std::vector<plat::WindowId>& TopWindowIds()
{
    static std::vector<plat::WindowId> ids;
    return ids;
}

plat::MdiFrame* g_mainFrame = nullptr;
StatusWindowSource& statusWindowSource()
{
    static StatusWindowSource source;
    return source;
}
unsigned long long g_alarmListWindow = 0;
// The "Compile Data" query the alarm list answers 1 to.
constexpr plat::WParam kAlarmListQuery = 5;

} // namespace

void SetMainFrameWindow(plat::MdiFrame* frame) { g_mainFrame = frame; }
plat::MdiFrame* GetMainFrameWindow() { return g_mainFrame; }

void SetStatusWindowSource(StatusWindowSource source) { statusWindowSource() = std::move(source); }
plat::Window* GetStatusWindow() { return statusWindowSource() ? statusWindowSource()() : nullptr; }

void SetAlarmListWindow(unsigned long long window) { g_alarmListWindow = window; }
unsigned long long GetAlarmListWindow() { return g_alarmListWindow; }

bool IsAlarmListAlive()
{
    const auto list = plat::WindowId(g_alarmListWindow);
    if (!list || !plat::isWindow(list)) return false;
    return plat::sendMessage(list, plat::registerMessage(kMsgCompileData), kAlarmListQuery, 0) == 1;
}

void AddTopWindow(plat::Window* window)
{
    if (!window || !window->exists()) return;
    // The list hears every answer once the first window is in it and hands it on, newest first.
    static const host::AnswerSubscription answers = host::Answers().Subscribe(
        host::AnswerBand::TopWindows, {}, [](const host::Answer& answer) { SendToTopWindows(0, answer.record); });
    auto& ids = TopWindowIds();
    if (std::find(ids.begin(), ids.end(), window->id()) == ids.end()) ids.push_back(window->id());
}

void RemoveTopWindow(plat::Window* window)
{
    if (!window) return;
    auto& ids = TopWindowIds();
    const plat::WindowId id = window->id();
    ids.erase(std::remove_if(ids.begin(), ids.end(),
                             [id](plat::WindowId w) { return w == id || !plat::isWindow(w); }),
              ids.end());
}

std::vector<plat::Window*> GetTopWindows()
{
    std::vector<plat::Window*> out;
    for (plat::WindowId id : TopWindowIds())
        if (plat::Window* w = plat::Window::fromId(id)) out.push_back(w);
    return out;
}

void SendToTopWindows(plat::WParam w, const CommEventRecord* record)
{
    const plat::MsgId msg = plat::registerMessage(kCommDataMessageName);
    std::vector<plat::Window*> tops = GetTopWindows();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) (*it)->send(msg, w, reinterpret_cast<plat::LParam>(record));
}
