// Ends the tests' application object while the program is still whole.
#include "tests/controls/grid/GridTestSupport.h"

namespace gridtestenvironment_local {

class AppEnvironment : public ::testing::Environment {
public:
    void TearDown() override { gridtest::OwnApp().reset(); }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new AppEnvironment);

}  // namespace gridtestenvironment_local
using namespace gridtestenvironment_local;
