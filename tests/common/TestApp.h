// The application object for the tests of this folder that make windows (the data tip).
#pragma once

#include "platform/ui/App.h"

#include <cstdlib>
#include <memory>

namespace commontest {

// An application object for one test when there is none; it goes (with its windows) at the
// test's end, so later tests run without one, as they expect.
class ScopedApp {
public:
    ScopedApp()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "test_common";
        static char* argv[] = {name, nullptr};
        if (!plat::App::instance())
            own_ = std::make_unique<plat::App>(argc, argv);
    }

    ~ScopedApp()
    {
        // Input the pointer moves queued goes first: a later application object must not
        // meet it.
        if (own_)
            plat::App::processEvents(20);
    }

private:
    std::unique_ptr<plat::App> own_;
};

}  // namespace commontest
