// What the child frame's source files share: the frames' timer handles and the frame map's
// clean-up of a frame that goes.
#pragma once

#include "host/CommandIds.h"
#include "platform/base/HandleTable.h"

#include "platform/ui/Messages.h"

class CKtChildFrame;
class FirstFrameServices;
namespace plat {
class Window;
}

// The frame's own message: a prompt fetch ended (wParam 1 when the file came).
inline constexpr const char* kFramePromptFetchedMessage = "Orvex frame prompt fetched";
// Posted when the frame gave the focus to a view not shown yet: the view takes it once shown.
inline constexpr const char* kFrameFocusShownViewMessage = "Orvex frame focus shown view";

// Handles that name frames in 32-bit timer ids, counted from far above the fixed timer ids.
plat::HandleTable& FrameTimerHandles();
// Drops every map entry that names the frame (its object is going).
void ForgetFrameInMap(const CKtChildFrame* frame);
// The services in use (the tests' when installed).
FirstFrameServices& FirstFrameServicesOf();
void SetCompileDataTargetWindow(plat::WindowId window);
// True once when the swallow-next-character flag was set; the flag is then 0.
bool TakeSwallowNextChar();
// The program's main window, else the frame's own MDI frame; null without either.
plat::Window* mainWindowOf(const CKtChildFrame& frame);
