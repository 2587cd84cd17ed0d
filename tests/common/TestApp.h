// The application object for the tests of this folder that make windows (the data tip).
#pragma once

#include "platform/ui/App.h"

#include <cstdlib>

namespace commontest {

// Made once and kept to the end of the process (unless a test suite made its own).
inline void EnsureApp()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "test_common";
    static char* argv[] = {name, nullptr};
    if (!plat::App::instance())
        new plat::App(argc, argv);
}

}  // namespace commontest
