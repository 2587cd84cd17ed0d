// These tests run with the program's hosts installed, as the program installs them at start:
// the grids ask the program's grid host for their pages and frames, and a frame or stock
// provider a test makes answers what the controls and the content ask.
#include "fixtures/ProgramHostEnvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_programHost =
    ::testing::AddGlobalTestEnvironment(new ProgramHostEnvironment);

} // namespace
