// The history replay's own top-level window: one per process, holding the replay frame; its
// close box only hides it, and its place is kept in the application profile.
#pragma once

#include "host/CommandIds.h"
#include "platform/frame/MdiFrame.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CHisFrameWnd;
struct ReplayRecord;

inline constexpr std::uint32_t kReplayResourceId = 10084;
inline constexpr std::uint32_t kReplayIconId = 10111;
inline constexpr std::uint32_t kCmdReplayPrevDay = 10085;
inline constexpr std::uint32_t kCmdReplayNextDay = 10086;
inline constexpr const char* kReplayProfileSection = "CHisMainWnd";
inline constexpr const char* kReplayTitle = "历史回忆(PageUp前一日 PageDown后一日)";

class CHisMainWnd : public plat::MdiFrame {
public:
    CHisMainWnd();
    ~CHisMainWnd() override;
    CHisFrameWnd* GetReplayFrame() const { return m_pFrame.get(); }

protected:
    int onCreate() override;
    void onDestroy() override;
    void onClose() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void onNcLButtonDown(int hitTest, plat::Point screenPt) override;
    bool onEraseBkgnd(plat::Dc& dc) override { return true; }

private:
    std::unique_ptr<CHisFrameWnd> m_pFrame;
};

// The replay frame of the one replay window; with create the window is made (and placed as the
// profile remembers, else 600 x 500 centred) when there is none. Null without a window.
CHisFrameWnd* GetReplayFrame(bool create);
// Hides the replay window when it is shown.
void HideReplayWindow();
// Destroys the replay window (shut-down).
void CloseReplayWindow();
// The replay window, null when none.
CHisMainWnd* GetReplayWindow();
// Steps the shown day: -1 back, +1 forward (over weekends), 0 asks for a day. A day not yet
// traded is refused with a message.
void StepReplayDay(int step);
// The day chooser of step 0 (current day in, chosen day out; false: cancelled); null: the
// date dialog asks.
void SetReplayDayChooser(std::function<bool(int current, int& chosen)> chooser);
// The profile file the placement is kept in (empty: the application's).
void SetReplayProfileForTests(const std::string& path);
// The menu, title and icon of the replay window in the resource registry (once).
void RegisterReplayResources();
