// The application's services for the tests of the libraries: the profile under the test's
// program folder, and the main window the test sets (none at first).
#pragma once

#include "common/AppServices.h"
#include "platform/ui/Window.h"

namespace commontest {

class TestAppServices : public AppServices {
public:
    plat::Window* GetMainWnd() const override { return plat::Window::fromId(mainWnd_); }
    void SetMainWnd(plat::Window* window) { mainWnd_ = window ? window->id() : 0; }

private:
    plat::WindowId mainWnd_ = 0;
};

}  // namespace commontest
