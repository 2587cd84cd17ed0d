#include "platform/controls/ModalRun.h"

#include <QWidget>

#include "platform/controls/ControlConstants.h"
#include "platform/ui/App.h"
#include "platform/ui/Window.h"

namespace plat {

namespace {

// A hook that keeps refusing (a validation that never passes) must not spin for ever.
constexpr int kMaxHookPresses = 16;

// A window the modal one blocks gives the mouse up, as a disabled window does: its button-up
// never comes while the modal window runs, and with the mouse held no click reaches the modal
// window's own buttons.
void takeMouseFromBlockedWindows(const Window& modal) {
  const WindowId holder = Window::capture();
  if (!holder) return;
  for (const Window* w = Window::fromId(holder); w; w = w->parent())
    if (w == &modal) return;
  Window::releaseCapture();
}

}  // namespace

void runModal(Window& window, const ModalRequest& req, bool& ended, int& result, LocalLoop*& loop,
              const std::function<void(int)>& press, const std::function<void(int)>& end,
              const std::function<int()>& runLoop) {
  const WindowId me = window.id();
  takeMouseFromBlockedWindows(window);
  int answer = 0;
  int presses = 0;
  bool hooked = false;
  while (!ended && isWindow(me) && presses < kMaxHookPresses && takeModalAnswer(req, &answer)) {
    hooked = true;
    ++presses;
    // The answer may have ended the window itself (pressed a key, clicked a button).
    if (!ended) press(answer);
  }
  if (hooked) {
    // A test answered: a window that refused every answer ends as cancelled.
    if (!ended) end(IDCANCEL);
  } else if (!ended && isWindow(me)) {
    // Modal for the whole application while the loop runs, as the owner is disabled then; the
    // window's own modality comes back after it (it may be shown again modeless).
    QWidget* widget = window.widget();
    const Qt::WindowModality before = widget ? widget->windowModality() : Qt::NonModal;
    if (widget) widget->setWindowModality(Qt::ApplicationModal);
    struct Restore {
      Window& window;
      WindowId id;
      Qt::WindowModality modality;
      ~Restore() {
        if (isWindow(id)) window.restoreModality(int(modality));
      }
    } restore{window, me, before};
    if (runLoop) {
      const int code = runLoop();
      if (!ended) {
        result = code;
        ended = true;
      }
      return;
    }
    window.show(SW_SHOW);
    LocalLoop local;
    loop = &local;
    int code = local.exec();
    loop = nullptr;
    if (!ended) {
      result = code < 0 ? IDCANCEL : code;
      ended = true;
    }
  }
}

}  // namespace plat
