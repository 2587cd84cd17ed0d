// Ends the tests' application object while the program is still whole.
#include "tests/controls/grid/GridTestSupport.h"

namespace {

class AppEnvironment : public ::testing::Environment {
public:
    void TearDown() override { gridtest::OwnApp().reset(); }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new AppEnvironment);

} // namespace
