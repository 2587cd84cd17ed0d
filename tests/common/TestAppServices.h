// The application's services for the tests of the libraries: the profile under the test's
// program folder, and no main window.
#pragma once

#include "common/AppServices.h"

namespace commontest {

class TestAppServices : public AppServices {
public:
    plat::Window* GetMainWnd() const override { return nullptr; }
};

}  // namespace commontest
