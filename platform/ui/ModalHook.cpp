// Answers for modal dialogs and message boxes, queued by tests.
#include "platform/ui/ModalHook.h"

#include <deque>
#include <mutex>

namespace plat {

namespace {

struct ModalAnswers {
  std::mutex mutex;
  std::deque<ModalAnswer> queue;
  ModalAnswer hook;
  int seen = 0;
};

ModalAnswers& answers() {
  static ModalAnswers* a = new ModalAnswers;
  return *a;
}

}  // namespace

void pushModalAnswer(ModalAnswer answer) {
  if (!answer) return;
  auto& a = answers();
  std::lock_guard lock(a.mutex);
  a.queue.push_back(std::move(answer));
}

void setModalHook(ModalAnswer hook) {
  auto& a = answers();
  std::lock_guard lock(a.mutex);
  a.hook = std::move(hook);
}

void clearModalAnswers() {
  auto& a = answers();
  std::lock_guard lock(a.mutex);
  a.queue.clear();
  a.hook = nullptr;
}

bool takeModalAnswer(const ModalRequest& request, int* result) {
  ModalAnswer answer;
  {
    auto& a = answers();
    std::lock_guard lock(a.mutex);
    ++a.seen;
    if (!a.queue.empty()) {
      answer = std::move(a.queue.front());
      a.queue.pop_front();
    } else if (a.hook) {
      answer = a.hook;
    }
  }
  if (!answer) return false;
  // The answer runs unlocked: it may look at the dialog or queue the next answer.
  int r = answer(request);
  if (result) *result = r;
  return true;
}

int modalRequestCount() {
  auto& a = answers();
  std::lock_guard lock(a.mutex);
  return a.seen;
}

}  // namespace plat
