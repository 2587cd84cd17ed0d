// Named values on a window, as the original platform's window properties.
#include "platform/ui/WindowInternal.h"

namespace plat {

namespace {

// A value set on an earlier life of the window (it was destroyed and made again) is gone.
const std::intptr_t* findProp(const WindowPrivate& d, const std::string& name) {
  auto it = d.props.find(name);
  if (it == d.props.end() || d.id == 0 || it->second.first != d.id) return nullptr;
  return &it->second.second;
}

}  // namespace

bool Window::setProp(const std::string& name, std::intptr_t value) {
  if (!exists()) return false;
  d_->props[name] = {d_->id, value};
  return true;
}

std::intptr_t Window::getProp(const std::string& name) const {
  const std::intptr_t* v = findProp(*d_, name);
  return v ? *v : 0;
}

bool Window::hasProp(const std::string& name) const { return findProp(*d_, name) != nullptr; }

std::intptr_t Window::removeProp(const std::string& name) {
  const std::intptr_t* v = findProp(*d_, name);
  const std::intptr_t old = v ? *v : 0;
  d_->props.erase(name);
  return old;
}

}  // namespace plat
