// The outside chat program beside the main program: starting it, telling a running copy to come
// forward or to quit, ending stale copies and handing it records.
#pragma once

#include <cstdint>
#include <string>

#include "common/bindings/ExternalProgram.h"
#include "host/InfoLinkActions.h"

namespace plat {
class Window;
}
struct UserServiceInfo;

// Copy-data kinds the chat window takes.
inline constexpr std::intptr_t kChatQuit = 1001;
inline constexpr std::intptr_t kChatComeForward = 1002;
inline constexpr std::intptr_t kChatCallerRecord = 1033;
// The caller record: 140 bytes, 15 at 132 and the main window's id at 136.
inline constexpr std::size_t kChatRecordKindOffset = 132;
inline constexpr std::size_t kChatRecordWindowOffset = 136;
inline constexpr std::int32_t kChatRecordKind = 15;
inline constexpr const char* kChatWindowClass = "CYwJstDlg";

// <program folder>/Yw-Exe/ and the chat program file in it.
std::string GetChatFolder();
std::string GetChatProgramPath();

// The chat number an account text carries after its last "_", or 0.
int ChatNumberOfAccount(const std::string& account);

// The chat program's top-level window: a process of this user (not this one) running that very
// file, with a window of the chat class; 0 without a service record or such a window.
ProgramWindow FindChatWindow(const UserServiceInfo* service);
// Sends the 140-byte caller record; the chat window's answer, or 0 after a message box when
// there is no chat window or it answered -1.
std::intptr_t SendToChat(std::uint8_t* record, plat::Window* owner = nullptr);
// Mode 1 brings the chat program up, mode 0 ends it. 1 when done, 0 when the program file is
// missing, no window is given or found, or no chat number is known.
int StartChatProgram(UserServiceInfo* service, plat::Window* window, int mode);
// Ends the processes of this user whose program is that file; how many.
int EndChatProcesses(const std::string& path);
