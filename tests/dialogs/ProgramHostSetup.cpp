// These tests run with the program's workspace and request channel registered, as the program
// registers them at start: a stock provider a test makes answers the content's questions.
#include "app/mainframe/ProgramHostImpl.h"

#include <gtest/gtest.h>

namespace {

class ProgramHostEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallProgramHost(); }
};

[[maybe_unused]] ::testing::Environment* const g_programHost =
    ::testing::AddGlobalTestEnvironment(new ProgramHostEnvironment);

} // namespace
