// The modal run shared by the common dialogs.
#include "platform/controls/CommonDialog.h"

#include "platform/ui/ModalHook.h"

namespace plat {

namespace {
CommonDialog* g_running = nullptr;
constexpr int kMaxAnswers = 16;

struct RunningGuard {
  explicit RunningGuard(CommonDialog* d) : prev(g_running) { g_running = d; }
  ~RunningGuard() { g_running = prev; }
  CommonDialog* prev;
};
}  // namespace

CommonDialog* CommonDialog::running() { return g_running; }

int CommonDialog::doModal() {
  RunningGuard guard(this);
  ModalRequest req;
  req.kind = ModalRequest::Kind::Dialog;
  req.className = kindName();
  req.caption = title_;
  int answer = 0;
  int answers = 0;
  while (answers < kMaxAnswers && takeModalAnswer(req, &answer)) {
    ++answers;
    if (answer != IDOK) return IDCANCEL;
    if (accept()) return IDOK;
  }
  if (answers > 0) return IDCANCEL;
  for (;;) {
    if (!runNative()) return IDCANCEL;
    if (accept()) return IDOK;
  }
}

}  // namespace plat
