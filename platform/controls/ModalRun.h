// The modal run that dialogs and property sheets share.
#pragma once

#include <functional>

#include "platform/ui/ModalHook.h"

namespace plat {

class LocalLoop;
class Window;

// Runs a built modal window until it ends. Answers a test has waiting go to `press` first, and a
// window that refuses every answer ends as cancelled through `end`; with no answer waiting the
// window runs its own loop, modal for the whole application. `ended`, `result` and `loop` are the
// window's own state, which `end` keeps too.
// `runLoop`, when given, runs the window's own loop instead and returns its result as it is.
void runModal(Window& window, const ModalRequest& req, bool& ended, int& result, LocalLoop*& loop,
              const std::function<void(int)>& press, const std::function<void(int)>& end,
              const std::function<int()>& runLoop = {});

}  // namespace plat
