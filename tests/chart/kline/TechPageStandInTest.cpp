// The technical-analysis page of a page view holds the stand-in's day bars asked on loopback
// through the built communication library, and its last close follows the quote pushes.
#include "chart/kline/CutTechAnalysis.h"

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
#include "frame/session/DataAnswer.h"
#include "frame/session/MarketInitQueue.h"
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

// Hands the data events of the quote connections to the page view, as the child frame does.
class PageViewNotify : public CCommDataNotify {
public:
    explicit PageViewNotify(CViewCutPage& view) : view_(view) {}
    plat::LParam OnQuoteEvent(plat::WParam w, plat::LParam l) override
    {
        const auto* record = reinterpret_cast<const CommEventRecord*>(l);
        if (!record)
            return 0;
        if (record->event == kCommEventConnected)
            connected = true;
        if (record->event != kCommEventData || record->word4 != 4 || !record->data)
            return 1;
        ++dataEvents;
        // As the child frame does: compressed packets unpacked, combined answers split.
        CommEventRecord whole = *record;
        std::vector<std::uint8_t> expanded;
        std::string error;
        const std::uint8_t* data = UnpackCompressedPacket(record->data, &whole, expanded, &error);
        if (!data)
            return 1;
        if (AnswerType(data, whole.received) != kAnswerCombined) {
            whole.data = data;
            view_.OnAcceptData(0, &whole);
            return 1;
        }
        for (const auto& [part, length] : SplitCombinedAnswer(data, whole.received)) {
            CommEventRecord sub = whole;
            sub.word4 = kEventSubKindWhole;
            sub.data = part;
            sub.total = sub.received = length;
            view_.OnAcceptData(0, &sub);
        }
        return 1;
    }
    bool connected = false;
    int dataEvents = 0;

private:
    CViewCutPage& view_;
};


bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 10000)
{
    const std::uint64_t end = plat::tickCount() + std::uint64_t(timeoutMs);
    while (!done()) {
        if (plat::tickCount() > end)
            return false;
        plat::App::processEvents(10);
    }
    return true;
}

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
        const std::string folder = dir + "built/";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(ORVEX_TESSEL_LIB, folder + kCommLibraryName);
        std::filesystem::copy_file(ORVEX_PLAT_WEB_LIB,
                                   folder + std::filesystem::path(ORVEX_PLAT_WEB_LIB).filename().string());
        SetCommLibraryFolder(folder);
        // The market tables as the session installs them from the stand-in's answer.
        ClearAllBourses();
        const auto packet = quoteserver::MarketInitAnswer(kSeed, false);
        MarketInitStages staged = StageMarketInitPacket(packet.data(), int(packet.size()));
        ASSERT_TRUE(staged.walkedAll);
        ApplyMarketInitStages(staged);
    }
    void TearDown() override
    {
        GetCommDataManager().CloseAllConnections();
        GetCommDataManager().owners.clear();
        // The process-wide site record and settings file go back to what the other tests saw.
        CommSiteRecord() = savedSite;
        if (!writtenIni.empty())
            std::filesystem::remove(writtenIni);
        SetCommLibraryFolder({});
        ClearAllBourses();
        plat::setProtectKeyDir("");
        ResetDataFoldersForTests();
        plat::setProgramDirForTests("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void WriteStandIn(std::uint16_t port)
    {
        // The settings path is the process's first one; an earlier test may have fixed it.
        const std::string ini = CommIniPath();
        std::filesystem::create_directories(std::filesystem::path(ini).parent_path());
        if (!std::filesystem::exists(ini))
            writtenIni = ini;
        CKtConfigBase config;
        CommConnectInfo server;
        server.SetRawText(CommConnectInfo::kName, 128, plat::toGbk("行情主站1"));
        server.SetRawText(CommConnectInfo::kAddress, 128, "127.0.0.1");
        server.SetU16(CommConnectInfo::kPort, port);
        ASSERT_TRUE(config.WriteServerInfo("行情主站1", server, ini));
        CommSiteInfo site;
        site.SetU8(CommSiteInfo::kKindSwitches, 1);
        site.SetRawText(CommSiteInfo::kUser, CommSiteInfo::kUserWidth, "demo");
        site.SetRawText(CommSiteInfo::kPassword, CommSiteInfo::kPasswordWidth, "demo");
        ASSERT_TRUE(config.WriteSiteInfo(site, ini));
        ASSERT_TRUE(config.SetCurrentServer("行情主站1", 1, ini));
    }

    // Connects the session's window to the stand-in; false (with a failure) when it cannot.
    bool Connect(PageSession& session)
    {
        CCommDataManager& manager = GetCommDataManager();
        // The process's manager may keep the connections of an earlier test's window.
        manager.CloseAllConnections();
        manager.owners.clear();
        manager.SetAutoTimerFlag(0);
        manager.OpenMarketConnections(session.window.id(), 1, 0, 0, 0, 0, 0, 0);
        CommConnection* connection = manager.GetConnection(1);
        if (!connection || connection->Connect() != 1 || !PumpUntil([&] { return session.notify.connected; })) {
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
    EXPECT_EQ(raw.back().close, newest.latest);
    EXPECT_EQ(raw.back().volume, newest.volume);

    // The quote list's totals primed the accumulators: the first push of the asked code moves
    // the newest bar's close.
    ASSERT_TRUE(PumpUntil([&] { return page->GetMainData()->RawBars().back().close != newest.latest; }, 2000));
    server.Stop();
}

} // namespace techpagestandintest_local

#endif
