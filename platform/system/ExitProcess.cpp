#include "platform/system/ExitProcess.h"

#include "platform/base/OwnFile.h"

#include <cstdlib>
#include <mutex>

namespace plat {

namespace {

std::mutex& hookLock() {
  static std::mutex lock;
  return lock;
}

std::function<void(int)>& exitHook() {
  static std::function<void(int)> hook;
  return hook;
}

}  // namespace

void exitProcess(int code) {
  // No destructor runs: the files kept for a reader leave no spare beside them.
  removeOwnFileSpares();
  std::function<void(int)> hook;
  {
    std::lock_guard<std::mutex> guard(hookLock());
    hook = exitHook();
  }
  if (hook) {
    hook(code);
    return;
  }
  std::_Exit(code);
}

void setExitProcessHookForTests(std::function<void(int code)> hook) {
  std::lock_guard<std::mutex> guard(hookLock());
  exitHook() = std::move(hook);
}

}  // namespace plat
