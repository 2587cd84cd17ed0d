// Command routing and command-state updates.
#include "platform/controls/CmdTarget.h"

#include <algorithm>
#include <map>

namespace plat {

bool CmdTarget::handleCommand(std::uint32_t id, std::uint32_t code, WindowId from) {
  for (const auto& e : commands_) {
    if (id >= e.first && id <= e.last) {
      e.fn(id);
      return true;
    }
  }
  return onCommand(id, code, from);
}

bool CmdTarget::handleUpdate(CmdUi& ui) {
  for (const auto& e : updates_) {
    if (ui.id() >= e.first && ui.id() <= e.last) {
      e.fn(ui);
      return true;
    }
  }
  return onUpdateCommand(ui);
}

bool CmdTarget::handlesCommand(std::uint32_t id) {
  for (const auto& e : commands_)
    if (id >= e.first && id <= e.last) return true;
  return hasCommandHandler(id);
}

bool CmdTarget::routeCommand(std::uint32_t id, std::uint32_t code, WindowId from) {
  for (CmdTarget* t : commandRoute()) {
    if (t && t->handleCommand(id, code, from)) return true;
  }
  return false;
}

bool CmdTarget::routeUpdate(CmdUi& ui, bool disableIfNoHandler) {
  bool handled = false;
  bool hasHandler = false;
  for (CmdTarget* t : commandRoute()) {
    if (!t) continue;
    if (t->handleUpdate(ui) && ui.anySet()) {
      handled = true;
      if (!ui.routingContinues()) return true;
    }
    if (!hasHandler && t->handlesCommand(ui.id())) hasHandler = true;
  }
  if (handled) return true;
  if (disableIfNoHandler && ui.id() != 0) {
    ui.enable(hasHandler);
    return true;
  }
  return false;
}

void CmdTarget::addCommand(std::uint32_t id, std::function<void()> fn) {
  commands_.push_back({id, id, [fn = std::move(fn)](std::uint32_t) { fn(); }});
}

void CmdTarget::addCommandRange(std::uint32_t first, std::uint32_t last, std::function<void(std::uint32_t)> fn) {
  commands_.push_back({first, last, std::move(fn)});
}

void CmdTarget::addUpdate(std::uint32_t id, std::function<void(CmdUi&)> fn) {
  updates_.push_back({id, id, std::move(fn)});
}

void CmdTarget::addUpdateRange(std::uint32_t first, std::uint32_t last, std::function<void(CmdUi&)> fn) {
  updates_.push_back({first, last, std::move(fn)});
}

namespace {

struct IdleUpdates {
  std::map<int, std::function<void()>> updates;
  int next = 1;
};

IdleUpdates& idleUpdates() {
  static IdleUpdates* u = new IdleUpdates;
  return *u;
}

}  // namespace

IdleUpdateToken addIdleCommandUpdate(std::function<void()> update) {
  auto& u = idleUpdates();
  int t = u.next++;
  u.updates[t] = std::move(update);
  return t;
}

void removeIdleCommandUpdate(IdleUpdateToken token) { idleUpdates().updates.erase(token); }

void runIdleCommandUpdates() {
  // An update may add or remove others: walk a copy of the tokens.
  std::vector<int> tokens;
  for (auto& [t, fn] : idleUpdates().updates) tokens.push_back(t);
  for (int t : tokens) {
    auto& m = idleUpdates().updates;
    auto it = m.find(t);
    if (it == m.end()) continue;
    auto fn = it->second;
    fn();
  }
}

}  // namespace plat
