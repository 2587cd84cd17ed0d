// The top-window list hands each answer of the bus to the readers of its windows, newest first;
// a window that an earlier reader closes or takes out of the list hears nothing of that answer.
#include "host/TopWindows.h"

#include "common/comm/CommLibraryAbi.h"
#include "frame/FrameTestSupport.h"
#include "host/AnswerBus.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace topwindowstest_local {

using frametest::FrameTest;

class TopWindowsTest : public FrameTest {
protected:
    void MakeWindow(plat::Window& window)
    {
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = plat::Rect{0, 0, 10, 10};
        ASSERT_TRUE(window.create(p));
    }
    static void Publish()
    {
        std::vector<std::uint8_t> bytes(20, 0);
        CommEventRecord record;
        record.word4 = 4;
        record.data = bytes.data();
        record.total = record.received = std::int32_t(bytes.size());
        host::Answers().Publish(host::ReadAnswer(record, 0, false));
    }
};

} // namespace topwindowstest_local
using namespace topwindowstest_local;

TEST_F(TopWindowsTest, EachWindowTakesAnAnswerOnceNewestFirstThoughAReaderChangesTheList)
{
    plat::Window first, second, third, newest;
    for (plat::Window* w : {&first, &second, &third, &newest}) MakeWindow(*w);
    std::vector<std::string> log;
    AddTopWindow(&first, [&](const CommEventRecord&) { log.push_back("first"); });
    AddTopWindow(&second, [&](const CommEventRecord&) { log.push_back("second"); });
    AddTopWindow(&third, [&](const CommEventRecord&) { log.push_back("third"); });
    // The newest closes the third and takes the second out of the list while it reads.
    AddTopWindow(&newest, [&](const CommEventRecord&) {
        log.push_back("newest");
        third.destroy();
        RemoveTopWindow(&second);
    });
    // Added again, the first keeps its place and reads with its new reader.
    AddTopWindow(&first, [&](const CommEventRecord&) { log.push_back("first again"); });

    Publish();
    struct Case {
        const char* window;
        const char* noted;
        long taken;
    } cases[] = {{"the newest", "newest", 1},
                 {"one closed by the newest's reading", "third", 0},
                 {"one taken out of the list by the newest's reading", "second", 0},
                 {"the first, by its new reader", "first again", 1},
                 {"the first, by its former reader", "first", 0}};
    for (const Case& c : cases) EXPECT_EQ(std::count(log.begin(), log.end(), c.noted), c.taken) << c.window;
    EXPECT_EQ(log, (std::vector<std::string>{"newest", "first again"}));
    EXPECT_EQ(GetTopWindows(), (std::vector<plat::Window*>{&first, &newest}));
    for (plat::Window* w : {&first, &second, &third, &newest}) RemoveTopWindow(w);
}

TEST_F(TopWindowsTest, AWindowWithoutAReaderOrAMadeWindowIsNotAdded)
{
    plat::Window made, unmade;
    MakeWindow(made);
    const std::size_t before = GetTopWindows().size();
    AddTopWindow(&made, nullptr);
    AddTopWindow(&unmade, [](const CommEventRecord&) {});
    AddTopWindow(nullptr, [](const CommEventRecord&) {});
    EXPECT_EQ(GetTopWindows().size(), before);
}
