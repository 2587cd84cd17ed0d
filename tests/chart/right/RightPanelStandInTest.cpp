// The right-hand panel of a page view against the stand-in quote server on loopback, through the
// built communication library: the title, the quote form's prices and a tick list that gains a
// line with each push, rendered off screen.
#include "chart/right/CutRMainManager.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "app/KtControlApp.h"
#include "chart/PainterTestSupport.h"
#include "chart/objects/ChartObjectsTestSupport.h"
#include "chart/right/CutRBottom.h"
#include "chart/right/DrawRStockTick.h"
#include "chart/right/DrawRStockTitle.h"
#include "common/ValueFormat.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/KtConfigBase.h"
#include "data/comm/ApiCommunication.h"
#include "data/comm/CommDataManager.h"
#include "data/comm/CommDataWindow.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "frame/session/DataAnswer.h"
#include "frame/session/MarketInitQueue.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/system/Protect.h"
#include "platform/ui/App.h"
#include "tools/quoteserver/QuoteServer.h"
#include "chart/right/DrawDragon.h"
#include "frame/WndPieChart.h"
#include "view/ViewCutPage.h"

#if defined(ORVEX_TESSEL_LIB)

namespace rightpanelstandintest_local {

constexpr std::uint32_t kSeed = 1;

// Hands the data events of the quote connection to the page view, as the child frame does.
class PanelViewNotify : public CCommDataNotify {
public:
    explicit PanelViewNotify(CViewCutPage& view) : view_(view) {}
    plat::LParam OnQuoteEvent(plat::WParam, plat::LParam l) override
    {
        const auto* record = reinterpret_cast<const CommEventRecord*>(l);
        if (!record)
            return 0;
        if (record->event == kCommEventConnected)
            connected = true;
        if (record->event != kCommEventData || record->word4 != 4 || !record->data)
            return 1;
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

// A page view whose right-hand window 40035 is a pie chart once a test gives it one.
class PieChartPageView : public CViewCutPage {
public:
    plat::Window* GetRightWindow(int id, plat::Window*) override { return id == 40035 ? pie : nullptr; }
    plat::Window* pie = nullptr;
};

// The frame lists the panel's instrument as the page's code.
class PanelCodesFrame : public CKtBaseMainFrame {
public:
    int BuildPageCodes(std::vector<StockUserInfo*>* codes, int, PagePacketList*, std::vector<std::uint16_t>*) override
    {
        if (codes && stock)
            codes->push_back(stock);
        return stock ? 1 : 0;
    }
    StockUserInfo* stock = nullptr;
};

class RightPanelStandIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        paintertest::Settings();
        savedSite = CommSiteRecord();
        const auto base = std::filesystem::temp_directory_path() / ("orvex-right-" + std::to_string(::getpid()));
        std::filesystem::remove_all(base);
        std::filesystem::create_directories(base / "Setting");
        dir = base.string() + "/";
        plat::setProgramDirForTests(dir);
        plat::setProtectKeyDir(dir + "key");
        app.SetProfileFile(dir + "Setting/Brannock.ini");
        const std::string folder = dir + "built/";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(ORVEX_TESSEL_LIB, folder + kCommLibraryName);
        std::filesystem::copy_file(ORVEX_PLAT_WEB_LIB,
                                   folder + std::filesystem::path(ORVEX_PLAT_WEB_LIB).filename().string());
        SetCommLibraryFolder(folder);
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
        CommSiteRecord() = savedSite;
        if (!writtenIni.empty())
            std::filesystem::remove(writtenIni);
        SetCommLibraryFolder({});
        ClearAllBourses();
        plat::setProtectKeyDir("");
        plat::setProgramDirForTests("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void WriteStandIn(std::uint16_t port)
    {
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

    // A page view with its frame and data window, and the stand-in they talk to.
    struct Session {
        Session() : server(Seeded()) {}
        static quoteserver::Options Seeded()
        {
            quoteserver::Options options;
            options.seed = kSeed;
            return options;
        }
        quoteserver::Server server;
        PieChartPageView pageView;
        PanelViewNotify notify{pageView};
        commtest::CommDataWindow window{notify, "RightPanelStandInFrame"};
        PanelCodesFrame frame;
    };

    // Connects the view to the stand-in's quote connection and opens its panel for the code on
    // the tab, pane type 3; the panel's bottom pane, or null.
    CCutRBottom* OpenPanel(Session& session, const CodeInfo& key, int tab)
    {
        quoteserver::Server& server = session.server;
        CViewCutPage& pageView = session.pageView;
        PanelViewNotify& notify = session.notify;
        commtest::CommDataWindow& window = session.window;
        PanelCodesFrame& frame = session.frame;
        if (!server.Start())
            return nullptr;
        WriteStandIn(server.Port());
        pageView.SetStockManager(&frame);
        CCommDataManager& manager = GetCommDataManager();
        manager.CloseAllConnections();
        manager.owners.clear();
        manager.SetAutoTimerFlag(0);
        manager.OpenMarketConnections(window.id(), 1, 0, 0, 0, 0, 0, 0);
        CommConnection* connection = manager.GetConnection(1);
        if (!connection || connection->Connect() != 1 || !PumpUntil([&] { return notify.connected; }))
            return nullptr;
        StockUserInfo* stock = FindStockInfo(&key);
        if (!stock)
            return nullptr;
        frame.stock = stock;
        if (!pageView.CreateRightPaneManager(stock, 3))
            return nullptr;
        auto* panel = dynamic_cast<CCutRMainManager*>(pageView.GetCurrentPane());
        if (!panel)
            return nullptr;
        const plat::Rect area{0, 0, 240, 640};
        panel->SetRect(&area, &pageView);
        panel->SetPaneType(3);
        // The form's own tab first, as the page does, then the one asked for.
        panel->ShowTab(40000);
        panel->ShowTab(tab);
        return panel->GetStockPane();
    }
    static std::string RowText(const CDrawRTable& table, const std::string& title)
    {
        std::string text;
        for (int row = 0; row < table.GetRowList().GetSize(); ++row)
            if (table.GetRowList().GetAt(row)->title == title) {
                table.GetCellText(0, row, text);
                break;
            }
        return text;
    }

    std::string dir;
    std::string writtenIni;
    CommSiteInfo savedSite;
    CKtControlApp app;
};

TEST_F(RightPanelStandIn, AViewOfAShareShowsItsTitleFormAndATickListThatFollowsThePushes)
{
    quoteserver::Options options;
    options.seed = kSeed;
    quoteserver::Server server(options);
    ASSERT_TRUE(server.Start());
    WriteStandIn(server.Port());

    CViewCutPage pageView;
    PanelViewNotify notify{pageView};
    commtest::CommDataWindow window{notify, "RightPanelStandInFrame"};
    PanelCodesFrame frame;
    pageView.SetStockManager(&frame);
    CCommDataManager& manager = GetCommDataManager();
    manager.CloseAllConnections();
    manager.owners.clear();
    manager.SetAutoTimerFlag(0);
    manager.OpenMarketConnections(window.id(), 1, 0, 0, 0, 0, 0, 0);
    CommConnection* connection = manager.GetConnection(1);
    ASSERT_TRUE(connection && connection->Connect() == 1 && PumpUntil([&] { return notify.connected; }));

    const CodeInfo key(0x1101, "600000");
    StockUserInfo* stock = FindStockInfo(&key);
    ASSERT_NE(stock, nullptr);
    frame.stock = stock;
    ASSERT_TRUE(pageView.CreateRightPaneManager(stock, 3));
    auto* panel = dynamic_cast<CCutRMainManager*>(pageView.GetCurrentPane());
    ASSERT_NE(panel, nullptr);
    const plat::Rect area{0, 0, 240, 640};
    panel->SetRect(&area, &pageView);
    panel->SetPaneType(3);
    // A page showing its right pane keeps the form to the form's own tab: open it there first.
    panel->ShowTab(40000);
    panel->ShowTab(40001);
    CCutRBottom* pane = panel->GetStockPane();
    ASSERT_NE(pane, nullptr);
    CDrawRStockTitle* title = pane->GetTitle();
    CDrawRTable* form = pane->GetMainTable();
    CDrawRStockTick* ticks = pane->GetTickTable();
    ASSERT_NE(title, nullptr);
    ASSERT_NE(form, nullptr) << "active " << pageView.IsViewActive() << " tab " << pane->GetCurrentTab();
    ASSERT_NE(ticks, nullptr);
    EXPECT_EQ(title->GetRowList().GetAt(0)->title, "600000");

    // The form's quote arrives, then each push of the asked code is one more trade.
    const auto latest = [&] {
        std::string text;
        form->GetCellText(0, 0, text);
        for (int row = 0; row < form->GetDataRowCount(); ++row) {
            if (form->GetRowList().GetAt(row)->title.find("现价") != std::string::npos ||
                form->GetRowList().GetAt(row)->title.find("最新") != std::string::npos) {
                form->GetCellText(0, row, text);
                return text;
            }
        }
        return text;
    };
    ASSERT_TRUE(PumpUntil([&] { const std::string t = latest(); return !t.empty() && t != NoValueText(); }))
        << "no quote in the form";
    ASSERT_TRUE(PumpUntil([&] { return ticks->GetDataRowCount() >= 1; }, 6000)) << "no trade listed";
    const int first = ticks->GetDataRowCount();
    ASSERT_TRUE(PumpUntil([&] { return ticks->GetDataRowCount() >= first + 2; }, 6000))
        << "the list stays at " << ticks->GetDataRowCount();

    // Rendered off screen and kept.
    QImage image = paintertest::BlackImage(area.width(), area.height());
    plat::Dc dc{image};
    for (CKtDrawObj* object : *pageView.GetDrawObjectList())
        if (object && object->IsVisible())
            object->Draw(&dc, nullptr);
    const std::string png = std::string(ORVEX_BINARY_DIR) + "/tests/right-panel-600000.png";
    EXPECT_TRUE(image.save(QString::fromStdString(png)));
    // The title strip and the form hold drawn text: not all black.
    int lit = 0;
    plat::Rect titleRect;
    title->GetRect(&titleRect);
    for (int y = titleRect.top; y < titleRect.bottom; ++y)
        for (int x = titleRect.left; x < titleRect.right; ++x)
            lit += image.pixel(x, y) != image.pixel(0, area.height() - 1);
    EXPECT_GT(lit, 20);
    server.Stop();
}

TEST_F(RightPanelStandIn, AFinancialFuturesCodeFillsThreeLevelFormCAndItsBookFromThePushes)
{
    Session session;
    quoteserver::Server& server = session.server;
    // On the form's own tab the form's request carries its book request along.
    CCutRBottom* pane = OpenPanel(session, CodeInfo(0x4901, "IF0701"), 40000);
    ASSERT_NE(pane, nullptr);
    auto* form = dynamic_cast<CDrawRTable*>(pane->GetSlot(CCutRBottom::kFuturesFormC));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(pane->GetMainTable(), form);
    // Three levels a side: 卖③ to 买③, no 卖④.
    ASSERT_TRUE(PumpUntil([&] {
        const std::string t = RowText(*form, "卖③");
        return !t.empty() && t != NoValueText();
    })) << "the depth book never arrived; 最新 " << RowText(*form, "最新") << [&] {
        std::string types;
        for (const quoteserver::Seen& seen : server.Received())
            if (seen.payload.size() >= 2) {
                const auto& b = seen.payload;
                types += " " + std::to_string(b[0] | b[1] << 8);
                if ((b[0] | b[1] << 8) == 0x8FFE && b.size() >= 18) {
                    const std::size_t n = b[16] | b[17] << 8;
                    std::size_t at = 18 + 2 * n;
                    for (std::size_t i = 0; i < n && at < b.size(); ++i) {
                        const std::size_t len = b[18 + 2 * i] | b[19 + 2 * i] << 8;
                        char t[32];
                        std::snprintf(t, sizeof t, " [%04X:%zu]", b[at] | b[at + 1] << 8, len);
                        types += t;
                        if ((b[at] | b[at + 1] << 8) == 0x0C01 && len > 16) {
                            std::snprintf(t, sizeof t, "(%04X)", b[at + 16] | b[at + 17] << 8);
                            types += t;
                        }
                        at += len;
                    }
                }
            }
        return types;
    }();
    EXPECT_FALSE(RowText(*form, "买③").empty());
    EXPECT_TRUE(RowText(*form, "卖④").empty());
    const std::string last = RowText(*form, "最新");
    EXPECT_FALSE(last.empty());
    EXPECT_NE(last, NoValueText());
    // The stand-in pushes a moved book each second after the 0x0209: the levels follow it.
    const std::string third = RowText(*form, "卖③");
    EXPECT_TRUE(PumpUntil([&] { return RowText(*form, "卖③") != third; }, 6000)) << "still " << third;
    server.Stop();
}

TEST_F(RightPanelStandIn, AHongKongCodeFillsItsFormAndThenItsBrokerPage)
{
    Session session;
    quoteserver::Server& server = session.server;
    CCutRBottom* pane = OpenPanel(session, CodeInfo(0x2101, "00001"), 40000);
    ASSERT_NE(pane, nullptr);
    auto* form = dynamic_cast<CDrawRTable*>(pane->GetSlot(CCutRBottom::kHKForm));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(pane->GetMainTable(), form);
    ASSERT_TRUE(PumpUntil([&] {
        const std::string t = RowText(*form, "成交");
        return !t.empty() && t != NoValueText();
    })) << "no quote in the Hong Kong form";
    EXPECT_NE(RowText(*form, "卖①"), NoValueText());

    // The buy side's broker numbers: the tab's 0x0A05, answered and then pushed.
    pane->SelectTab(40014);
    auto* brokers = dynamic_cast<CDrawRTable*>(pane->GetSlot(CCutRBottom::kHKBrokerC));
    ASSERT_NE(brokers, nullptr);
    ASSERT_TRUE(PumpUntil([&] {
        std::string first;
        brokers->GetCellText(0, 1, first);
        return !first.empty();
    })) << "no broker listed";
    server.Stop();
}

TEST_F(RightPanelStandIn, TheMoneyFlowSnapshotOfTheStandInReachesThePieWindow)
{
    Session session;
    plat::Window top;
    plat::CreateParams p;
    p.style = plat::WS_POPUP;
    p.rect = {0, 0, 300, 300};
    ASSERT_TRUE(top.create(p));
    CWndPieChart pie;
    ASSERT_TRUE(pie.CreatePanel(top, plat::Rect{0, 0, 100, 100}, kPieChartPanelId));
    session.pageView.pie = &pie;
    CCutRBottom* pane = OpenPanel(session, CodeInfo(0x1101, "600000"), 40035);
    ASSERT_NE(pane, nullptr);
    auto* dragon = dynamic_cast<CDrawDragon*>(pane->GetSlot(CCutRBottom::kDragon));
    ASSERT_NE(dragon, nullptr);
    const int before = pie.GetUpdateCount();
    ASSERT_TRUE(PumpUntil([&] { return pie.GetLastKind() == 0x0B07; })) << "no snapshot at the pie";
    EXPECT_GT(pie.GetUpdateCount(), before);
    EXPECT_GT(dragon->GetBuyAmounts()[0], 0.0f);
    EXPECT_EQ(pie.GetAmounts()[0], dragon->GetBuyAmounts()[0]);
    session.pageView.pie = nullptr;
    pie.destroy();
    top.destroy();
    session.server.Stop();
}

} // namespace rightpanelstandintest_local

#endif
