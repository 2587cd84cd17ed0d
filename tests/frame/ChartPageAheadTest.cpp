// When the chart page is made ahead at idle: once the start's quote table has shown its first
// priced row with the keyboard on it for a moment, only once, and never after the user opened a
// page of their own or started elsewhere.
#include "frame/ChartPageAhead.h"

#include <gtest/gtest.h>

namespace chartpageaheadtest_local {

struct Case {
    const char* what;
    ChartAheadFacts facts;
    ChartAhead step;
};

TEST(ChartPageAheadTest, MadeOnceTheStartTableIsPricedAndNeverAfterTheUserMovedOn)
{
    const std::uint64_t settled = kChartAheadSettleMs;
    auto facts = [&](bool done, std::size_t frames, bool page, bool table, bool priced, bool focused = true,
                     std::uint64_t readyFor = kChartAheadSettleMs) {
        ChartAheadFacts f;
        f.done = done;
        f.frames = frames;
        f.pageShown = page;
        f.tableShown = table;
        f.priced = priced;
        f.focused = focused;
        f.readyForMs = readyFor;
        return f;
    };
    const Case cases[] = {
        {"no frame yet (the login, the start)", facts(false, 0, false, false, false), ChartAhead::Wait},
        {"the table came, its quotes not yet", facts(false, 1, true, true, false), ChartAhead::Wait},
        {"the first priced row shows", facts(false, 1, true, true, true), ChartAhead::Make},
        {"priced, a dialog over the table", facts(false, 1, true, true, true, false), ChartAhead::Wait},
        {"priced with the keyboard just now", facts(false, 1, true, true, true, true, 0), ChartAhead::Wait},
        {"not settled yet", facts(false, 1, true, true, true, true, settled - 1), ChartAhead::Wait},
        {"settled", facts(false, 1, true, true, true, true, settled), ChartAhead::Make},
        {"made already", facts(true, 2, true, true, true), ChartAhead::Never},
        {"made, then the user closed the chart", facts(true, 1, true, true, true), ChartAhead::Never},
        {"the user opened a page before idle", facts(false, 2, true, true, true), ChartAhead::Never},
        {"the user opened a page before the quotes", facts(false, 2, true, true, false), ChartAhead::Never},
        {"the start page is no quote table", facts(false, 1, true, false, false), ChartAhead::Never},
        {"the frame shows no page yet", facts(false, 1, false, false, false), ChartAhead::Wait},
    };
    for (const Case& c : cases) EXPECT_EQ(ChooseChartAhead(c.facts), c.step) << c.what;
}

} // namespace chartpageaheadtest_local
