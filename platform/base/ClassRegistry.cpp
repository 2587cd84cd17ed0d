#include "platform/base/ClassRegistry.h"

#include <mutex>
#include <utility>

namespace plat {

namespace {

struct Entry {
  std::function<void*()> make;
  void (*free)(void*) = nullptr;
};

struct Table {
  std::mutex mutex;
  std::map<std::pair<std::string, std::type_index>, Entry> entries;
};

Table& table() {
  static Table* t = new Table;  // registrations run during static initialisation
  return *t;
}

}  // namespace

void ClassRegistry::addFactory(const std::string& name, std::type_index base, std::function<void*()> make,
                               void (*free)(void*)) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  t.entries.insert_or_assign({name, base}, Entry{std::move(make), free});
}

void* ClassRegistry::make(const std::string& name, std::type_index base) {
  std::function<void*()> f;
  {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.entries.find({name, base});
    if (it == t.entries.end()) return nullptr;
    f = it->second.make;
  }
  try {
    return f();
  } catch (...) {
    return nullptr;
  }
}

bool ClassRegistry::has(const std::string& name, std::type_index base) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  return t.entries.count({name, base}) != 0;
}

std::vector<std::string> ClassRegistry::namesOf(std::type_index base) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  std::vector<std::string> out;
  for (auto& [key, e] : t.entries)
    if (key.second == base) out.push_back(key.first);
  return out;  // the map orders by name first
}

bool ClassRegistry::remove(const std::string& name) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  bool any = false;
  for (auto it = t.entries.begin(); it != t.entries.end();) {
    if (it->first.first == name) {
      it = t.entries.erase(it);
      any = true;
    } else {
      ++it;
    }
  }
  return any;
}

}  // namespace plat
