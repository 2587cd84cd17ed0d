// The simulated-trading client's tests run on one App created offscreen.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ui/App.h"

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    plat::App app(argc, argv);
    return RUN_ALL_TESTS();
}
