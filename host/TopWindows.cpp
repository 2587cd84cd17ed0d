#include "host/TopWindows.h"

#include "common/comm/CommLibraryAbi.h"
#include "host/AnswerBus.h"
#include "host/Messages.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <utility>

namespace {

struct TopWindow {
    plat::WindowId id = 0;
    plat::Window* window = nullptr;
    TopWindowReader reader;
};

std::vector<TopWindow>& TopWindowList()
{
    static std::vector<TopWindow> list;
    return list;
}

// The window still lives as the one that joined (an id is not handed out twice).
bool Alive(const TopWindow& top) { return plat::Window::fromId(top.id) == top.window; }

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

void AddTopWindow(plat::Window* window, TopWindowReader reader)
{
    if (!window || !window->exists() || !reader) return;
    // The list hears every answer once the first window is in it and hands it round, newest first.
    static const host::AnswerSubscription answers = host::Answers().Subscribe(
        host::AnswerBand::TopWindows, {}, [](const host::Answer& answer) {
            if (answer.record) SendToTopWindows(*answer.record);
        });
    auto& list = TopWindowList();
    const plat::WindowId id = window->id();
    const auto same = std::find_if(list.begin(), list.end(), [id](const TopWindow& top) { return top.id == id; });
    if (same != list.end()) {
        same->window = window;
        same->reader = std::move(reader);
        return;
    }
    list.push_back({id, window, std::move(reader)});
}

void RemoveTopWindow(plat::Window* window)
{
    if (!window) return;
    auto& list = TopWindowList();
    const plat::WindowId id = window->id();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [id](const TopWindow& top) { return top.id == id || !plat::isWindow(top.id); }),
               list.end());
}

std::vector<plat::Window*> GetTopWindows()
{
    std::vector<plat::Window*> out;
    for (const TopWindow& top : TopWindowList())
        if (Alive(top)) out.push_back(top.window);
    return out;
}

void SendToTopWindows(const CommEventRecord& record)
{
    // A reader may add or remove windows: the round goes over a copy, and a window gone by then
    // is passed over.
    const std::vector<TopWindow> round = TopWindowList();
    for (auto it = round.rbegin(); it != round.rend(); ++it) {
        const auto now = std::find_if(TopWindowList().begin(), TopWindowList().end(),
                                      [&](const TopWindow& top) { return top.id == it->id; });
        if (now == TopWindowList().end() || !Alive(*now)) continue;
        const TopWindowReader reader = now->reader;
        reader(record);
    }
}
