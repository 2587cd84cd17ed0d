// The history replay panel's resources: dialog template 120, tool bar 125 with its button
// tips, and the picture of the jump button.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t IDD_REPLAY_DIALOG = 120;
inline constexpr std::uint32_t IDR_REPLAY_TOOLBAR = 125;
inline constexpr std::uint32_t IDB_REPLAY_JUMP = 10284;
// The panel's controls.
inline constexpr int IDC_REPLAY_POSITION = 1007;
inline constexpr int IDC_REPLAY_SPEED = 1008;
inline constexpr int IDC_REPLAY_SLIDER = 1009;
inline constexpr int IDC_REPLAY_DATE = 1011;
inline constexpr int IDC_REPLAY_TIME = 1012;
inline constexpr int IDC_REPLAY_JUMP = 1013;
// The tool bar's commands.
inline constexpr std::uint32_t ID_REPLAY_PLAY = 40053;
inline constexpr std::uint32_t ID_REPLAY_FAST_BACK = 40055;
inline constexpr std::uint32_t ID_REPLAY_FAST_FORWARD = 40056;
inline constexpr std::uint32_t ID_REPLAY_FORWARD = 40059;
inline constexpr std::uint32_t ID_REPLAY_TO_START = 40060;
inline constexpr std::uint32_t ID_REPLAY_TO_END = 40061;
inline constexpr std::uint32_t ID_REPLAY_BACK = 40062;
inline constexpr std::uint32_t ID_REPLAY_PAUSE = 40063;
// Commands no button carries: the panel redraws its figures where they stand.
inline constexpr std::uint32_t kReplayStayCommands[] = {40054, 40057, 40058};
// The tool bar's buttons are 25 x 15; the pause picture is the eighth.
inline constexpr int kReplayButtonWidth = 25;
inline constexpr int kReplayButtonHeight = 15;
inline constexpr int kReplayPauseImage = 7;

// Registers them once; later calls change nothing.
void RegisterReplayPanelResources();
