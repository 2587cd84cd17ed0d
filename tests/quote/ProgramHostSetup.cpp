// These tests run with the program's control host, workspace, request channel and grid host
// registered, as the program registers them at start: the grids ask the program's pages and
// frames.
#include "app/mainframe/ControlHostImpl.h"
#include "app/mainframe/ProgramHostImpl.h"

#include <gtest/gtest.h>

namespace {

class ProgramHostEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        InstallControlHost();
        InstallProgramHost();
    }
};

[[maybe_unused]] ::testing::Environment* const g_programHost =
    ::testing::AddGlobalTestEnvironment(new ProgramHostEnvironment);

} // namespace
