// The base of the common dialogs (files, folders, colours, fonts, printing): one modal run
// that a test answers through the modal hook, filling the answer with the setters first.
#pragma once

#include <functional>
#include <string>

#include "platform/controls/ControlConstants.h"
#include "platform/ui/Window.h"

namespace plat {

class CommonDialog {
 public:
  virtual ~CommonDialog() = default;
  // IDOK or IDCANCEL.
  int doModal();
  // The common dialog being run now (a test's hook fills its answer through it).
  static CommonDialog* running();
  void setTitle(const std::string& t) { title_ = t; }
  const std::string& title() const { return title_; }
  Window* parentWindow() const { return Window::fromId(parent_); }

 protected:
  explicit CommonDialog(Window* parent) : parent_(parent ? parent->id() : 0) {}
  virtual const char* kindName() const = 0;
  // The platform's own dialog; false when the user cancelled.
  virtual bool runNative() = 0;
  // Checks the answer (after the hook's or the user's OK); false asks again.
  virtual bool accept() { return true; }

 private:
  WindowId parent_ = 0;
  std::string title_;
};

}  // namespace plat
