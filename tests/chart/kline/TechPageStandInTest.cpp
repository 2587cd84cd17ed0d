// The technical-analysis page of a page view holds the stand-in's day bars asked on loopback
// through the built communication library, and its last close follows the quote pushes.
#include "chart/kline/CutTechAnalysis.h"
#include "tests/frame/session/StandInLoopback.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/KtControlApp.h"
#include "chart/PainterTestSupport.h"
#include "chart/objects/ChartObjectsTestSupport.h"
#include "chart/objects/KtRequest.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/KtConfigBase.h"
#include "data/comm/ApiCommunication.h"
#include "data/comm/CommDataManager.h"
#include "data/comm/CommDataWindow.h"
#include "data/store/DataFolders.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "common/comm/DataAnswer.h"
#include "data/comm/MarketInitQueue.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/system/Protect.h"
#include "platform/ui/App.h"
#include "platform/ui/Window.h"
#include "tools/quoteserver/IntradayAnswers.h"
#include "tools/quoteserver/KLineAnswers.h"
#include "tools/quoteserver/QuoteServer.h"
#include "view/ViewCutPage.h"

#if defined(ORVEX_TESSEL_LIB)

namespace techpagestandintest_local {

constexpr std::uint32_t kSeed = 1;

using loopbacktest::PumpUntil;

// Hands the answers of the quote connections to the page view, as the child frame does.
struct PageViewNotify : loopbacktest::AnswerNotify {
    explicit PageViewNotify(CViewCutPage& view)
        : loopbacktest::AnswerNotify([this, &view](const CommEventRecord& answer) {
              ++dataEvents;
              CommEventRecord copy = answer;
              view.OnAcceptData(0, &copy);
          })
    {
    }
    int dataEvents = 0;
};

// The frame lists the page's code for the push registrations.
class PageCodesFrame : public CKtBaseMainFrame {
public:
    int BuildPageCodes(std::vector<StockUserInfo*>* codes, int, PagePacketList*, std::vector<std::uint16_t>*) override
    {
        if (codes && stock)
            codes->push_back(stock);
        return stock ? 1 : 0;
    }
    StockUserInfo* stock = nullptr;
};

// The page view of a session, its data-event hand-off and the frame window of its connection.
struct PageSession {
    CViewCutPage pageView;
    PageViewNotify notify{pageView};
    commtest::CommDataWindow window{notify, "TechStandInFrame"};
};

class TechPageStandIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        paintertest::Settings();
        savedSite = CommSiteRecord();
        const auto base = std::filesystem::temp_directory_path() / ("orvex-tech-" + std::to_string(::getpid()));
        std::filesystem::remove_all(base);
        std::filesystem::create_directories(base / "Setting");
        dir = base.string() + "/";
        plat::setProgramDirForTests(dir);
        // The page saves its bars to the local store when it goes: inside the temp folder.
        ResetDataFoldersForTests();
        InitDataFolders();
        plat::setProtectKeyDir(dir + "key");
        app.SetProfileFile(dir + "Setting/Brannock.ini");
        loopbacktest::UseBuiltCommLibrary(dir + "built/");
        // The market tables as the session installs them from the stand-in's answer.
        loopbacktest::InstallStandInMarkets(kSeed);
    }
    void TearDown() override
    {
        loopbacktest::CloseStandInSession();
        // The process-wide site record and settings file go back to what the other tests saw.
        CommSiteRecord() = savedSite;
        if (!writtenIni.empty())
            std::filesystem::remove(writtenIni);
        ClearAllBourses();
        plat::setProtectKeyDir("");
        ResetDataFoldersForTests();
        plat::setProgramDirForTests("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The settings path is the process's first one; an earlier test may have fixed it.
    void WriteStandIn(std::uint16_t port) { loopbacktest::WriteStandInServer(port, &writtenIni); }

    // Connects the session's window to the stand-in; false (with a failure) when it cannot.
    bool Connect(PageSession& session)
    {
        if (!loopbacktest::ConnectStandIn(session.window.id(), session.notify)) {
            ADD_FAILURE() << "no connection to the stand-in";
            return false;
        }
        return true;
    }

    std::string dir;
    std::string writtenIni;
    CommSiteInfo savedSite;
    CKtControlApp app;
    CKtBaseMainFrame frame;
};

TEST_F(TechPageStandIn, ADayPageHoldsTheStandInsBarsAndItsLastCloseFollowsAPush)
{
    quoteserver::Options options;
    options.seed = kSeed;
    quoteserver::Server server(options);
    ASSERT_TRUE(server.Start());
    WriteStandIn(server.Port());

    PageSession session;
    formula::FormulaParamInfo code;
    code.market = 0x1101;
    std::memcpy(code.code, "600000", 6);
    code.second = 6;
    session.pageView.SetCurrentCode(&code);
    ASSERT_TRUE(Connect(session));
    const CodeInfo key(0x1101, "600000");
    StockUserInfo* stock = FindStockInfo(&key);
    ASSERT_NE(stock, nullptr);
    ASSERT_TRUE(session.pageView.CreateTechPanes(stock, 0));
    auto* page = dynamic_cast<CCutTechAnalysis*>(session.pageView.GetCurrentPane());
    ASSERT_NE(page, nullptr);
    page->AskData();
    ASSERT_TRUE(PumpUntil([&] { return page->GetMainData() && page->GetMainData()->GetRawCount() >= 300; }))
        << (page->GetMainData() ? page->GetMainData()->GetRawCount() : -1);

    // The bars are the stand-in's seeded days, oldest first, ending with its newest day.
    const std::vector<std::int32_t> dates = quoteserver::KLineHistoryDates(300);
    const std::vector<StockDay>& raw = page->GetMainData()->RawBars();
    ASSERT_EQ(raw.size(), 300u);
    EXPECT_EQ(raw.back().date, std::uint32_t(dates.front()));
    EXPECT_EQ(raw.front().date, std::uint32_t(dates.back()));
    const quoteserver::SeededDay newest = quoteserver::IntradayDay(0x1101, "600000", kSeed, dates.front());
    // The newest bar may already carry a push that came in the same pump; the one before it
    // is the seeded day's as answered.
    const quoteserver::SeededDay before = quoteserver::IntradayDay(0x1101, "600000", kSeed, dates[1]);
    EXPECT_EQ(raw[raw.size() - 2].close, before.latest);
    // Bars count lots of 100 shares, as the pushes are counted into the newest bar.
    EXPECT_EQ(raw[raw.size() - 2].volume, before.volume / 100);

    // The quote list's totals primed the accumulators: the first push of the asked code moves
    // the newest bar's close.
    // The instrument changes on its own beat, every 2 to 6 s.
    ASSERT_TRUE(PumpUntil([&] { return page->GetMainData()->RawBars().back().close != newest.latest; }, 15000));
    // The pushed day's volume is in the history's unit: lots, the seeded day's shares / 100.
    const std::uint32_t pushed = page->GetMainData()->RawBars().back().volume;
    EXPECT_GE(pushed, newest.volume / 100 / 2);
    EXPECT_LE(pushed, newest.volume / 100 * 2);
    server.Stop();
}


// A minute period's page asks for five-minute bars and keeps them combined into its period: the
// stand-in answers as many five-minute bars as the page's 300 bars of its period take (300 of
// them made 25 bars of 60 minutes).
// (The five-minute page leaves them in the local store; the server's answer still counts.)
TEST_F(TechPageStandIn, AMinutePeriodKeepsTheStandInsBarsCombined)
{
    quoteserver::Options options;
    options.seed = kSeed;
    quoteserver::Server server(options);
    ASSERT_TRUE(server.Start());
    WriteStandIn(server.Port());

    PageSession session;
    formula::FormulaParamInfo code;
    code.market = 0x1101;
    std::memcpy(code.code, "600000", 6);
    code.second = 6;
    session.pageView.SetCurrentCode(&code);
    ASSERT_TRUE(Connect(session));
    const CodeInfo key(0x1101, "600000");
    StockUserInfo* stock = FindStockInfo(&key);
    ASSERT_NE(stock, nullptr);
    ASSERT_TRUE(session.pageView.CreateTechPanes(stock, 0));
    auto* page = dynamic_cast<CCutTechAnalysis*>(session.pageView.GetCurrentPane());
    ASSERT_NE(page, nullptr);
    struct Case {
        int period;
        int shown;
    };
    // The five minutes first: its bars are the ones the longer periods are made of.
    for (const Case c : {Case{2, 300}, Case{3, 300}, Case{4, 300}, Case{5, 300}}) {
        SCOPED_TRACE(c.period);
        page->SetPeriod(c.period, stock, nullptr, 1);
        page->AskData();
        AnalisysObjData* data = nullptr;
        ASSERT_TRUE(PumpUntil([&] {
            data = page->GetMainData();
            return data && data->GetRawCount() >= 300 && data->GetCount() > 0;
        }));
        EXPECT_EQ(data->GetCount(), c.shown);
        // Each bar ends on its period's clock minute.
        const int minutes[] = {0, 0, 5, 15, 30, 60};
        const int hhmm = int(data->Bars().back().date % 10000);
        const int clock = hhmm / 100 * 60 + hhmm % 100;
        EXPECT_EQ((clock - (clock >= 13 * 60 ? 13 * 60 : 9 * 60 + 30)) % minutes[c.period], 0) << hhmm;
    }
    // 120 and 240 minutes are made of one-minute bars: the page holds a hundred days of them,
    // not the two or three bars 300 minutes make, nor the 17 of 240 minutes seventeen days made.
    for (const Case c : {Case{11, 200}, Case{12, 100}}) {
        SCOPED_TRACE(c.period);
        page->SetPeriod(c.period, stock, nullptr, 1);
        page->AskData();
        AnalisysObjData* data = nullptr;
        ASSERT_TRUE(PumpUntil([&] {
            data = page->GetMainData();
            return data && data->GetRawCount() > 300 && data->GetCount() > 0;
        }));
        EXPECT_GE(data->GetCount(), c.shown);
    }
    server.Stop();
}

} // namespace techpagestandintest_local

#endif
