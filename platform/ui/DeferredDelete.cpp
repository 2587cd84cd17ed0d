#include "platform/ui/DeferredDelete.h"

#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace plat {

namespace {

struct PendingWindow {
    WindowId id = 0;
    const Window* object = nullptr;
    std::unique_ptr<Window> owned;  // null: another owner frees the object
};

std::vector<PendingWindow>& pendingWindows()
{
    static std::vector<PendingWindow> list;
    return list;
}

bool g_flushScheduled = false;

void scheduleFlush()
{
    if (g_flushScheduled || !QCoreApplication::instance()) return;
    g_flushScheduled = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        g_flushScheduled = false;
        flushDeferredDeletes();
    });
}

void parkWindow(Window& w)
{
    if (!w.exists()) return;
    w.show(SW_HIDE);
    w.setControlId(0);
}

}  // namespace

void deleteLater(std::unique_ptr<Window> window)
{
    if (!window) return;
    Window& w = *window;
    parkWindow(w);
    auto& list = pendingWindows();
    const auto same = std::find_if(list.begin(), list.end(), [&](const PendingWindow& p) { return p.object == &w; });
    if (same != list.end()) {
        if (!same->owned) same->owned = std::move(window);
        return;
    }
    list.push_back(PendingWindow{w.id(), &w, std::move(window)});
    scheduleFlush();
}

void destroyLater(Window& window)
{
    if (!window.exists() || isDeletePending(window)) return;
    parkWindow(window);
    pendingWindows().push_back(PendingWindow{window.id(), &window, nullptr});
    scheduleFlush();
}

bool isDeletePending(const Window& window)
{
    const auto& list = pendingWindows();
    return std::any_of(list.begin(), list.end(), [&](const PendingWindow& p) { return p.object == &window; });
}

int flushDeferredDeletes()
{
    int count = 0;
    // A destroy may hand further windows over; they are taken in the same turn.
    while (!pendingWindows().empty()) {
        std::vector<PendingWindow> batch;
        batch.swap(pendingWindows());
        for (PendingWindow& p : batch) {
            // A window that went meanwhile is only freed (when owned here); its id may be reused.
            if (p.owned) {
                p.owned->destroy();
                p.owned.reset();
            } else if (Window* w = Window::fromId(p.id); w == p.object) {
                w->destroy();
            }
            ++count;
        }
    }
    return count;
}

}  // namespace plat
