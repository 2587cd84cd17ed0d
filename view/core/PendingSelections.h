// A page's pending selections: an instrument selected when a one-shot timer fires; the timer's
// id is the selection's handle, so a timer of another page never finds one here.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct StockUserInfo;
namespace plat {
class Window;
}

class PendingSelections {
public:
    struct Selection {
        static constexpr std::int32_t kKind = 4;
        std::int32_t kind = kKind;
        std::int32_t running = 0;
        std::uint32_t timerId = 0;
        StockUserInfo* stock = nullptr;
    };

    // The window whose timers run the selections.
    explicit PendingSelections(plat::Window& window) : m_window(window) {}
    PendingSelections(const PendingSelections&) = delete;
    PendingSelections& operator=(const PendingSelections&) = delete;

    // Starts a one-shot selection of the instrument after ms; the timer id.
    std::uint32_t Start(StockUserInfo* stock, std::uint32_t ms);
    // The running or fired selection of this window's timer; null for any other id.
    Selection* Find(std::uint32_t timerId);
    void Stop(Selection* record);
    // Stops every selection and gives their handles back.
    void Release();

private:
    plat::Window& m_window;
    std::vector<std::unique_ptr<Selection>> m_selections;
};
