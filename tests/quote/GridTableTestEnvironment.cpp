// Ends the quote grid tests' application object while the program is still whole.
#include "tests/quote/GridTableTestSupport.h"

namespace gridtabletestenvironment_local {

class QuoteAppEnvironment : public ::testing::Environment {
public:
    void TearDown() override { gridtest::OwnApp().reset(); }
};

[[maybe_unused]] ::testing::Environment* const g_quoteEnvironment =
    ::testing::AddGlobalTestEnvironment(new QuoteAppEnvironment);

}  // namespace gridtabletestenvironment_local
using namespace gridtabletestenvironment_local;
