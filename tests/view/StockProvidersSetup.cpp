// These tests run with the frames' stock providers registered, as the program registers them at
// start: a provider a test makes answers the panes' questions.
#include "frame/FrameStockProviders.h"
#include "host/StockProvider.h"

#include <gtest/gtest.h>

namespace {

class StockProvidersEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static FrameStockProviders providers;
        if (!GetStockProviders()) SetStockProviders(&providers);
    }
};

[[maybe_unused]] ::testing::Environment* const g_stockProviders =
    ::testing::AddGlobalTestEnvironment(new StockProvidersEnvironment);

} // namespace
