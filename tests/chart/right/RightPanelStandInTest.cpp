// The right-hand panel of a page view against the stand-in quote server on loopback, through the
// built communication library: the title, the quote form's prices and a tick list that gains a
// line with each push, rendered off screen.
#include "chart/right/CutRMainManager.h"
#include "host/CommandIds.h"
#include "tests/frame/session/StandInLoopback.h"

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
#include "common/comm/DataAnswer.h"
#include "data/comm/MarketInitQueue.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/system/Protect.h"
#include "platform/ui/App.h"
#include "tools/quoteserver/QuoteServer.h"
#include "chart/right/DrawDragon.h"
#include "chart/right/WndPieChart.h"
#include "view/ViewCutPage.h"

#if defined(ORVEX_TESSEL_LIB)

namespace rightpanelstandintest_local {

constexpr std::uint32_t kSeed = 1;

using loopbacktest::PumpUntil;

// Hands the answers of the quote connection to the page view, as the child frame does.
struct PanelViewNotify : loopbacktest::AnswerNotify {
    explicit PanelViewNotify(CViewCutPage& view)
        : loopbacktest::AnswerNotify([&view](const CommEventRecord& answer) {
              CommEventRecord copy = answer;
              view.OnAcceptData(0, &copy);
          })
    {
    }
};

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
        loopbacktest::UseBuiltCommLibrary(dir + "built/");
        loopbacktest::InstallStandInMarkets(kSeed);
    }
    void TearDown() override
    {
        loopbacktest::CloseStandInSession();
        CommSiteRecord() = savedSite;
        if (!writtenIni.empty())
            std::filesystem::remove(writtenIni);
        ClearAllBourses();
        plat::setProtectKeyDir("");
        plat::setProgramDirForTests("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void WriteStandIn(std::uint16_t port) { loopbacktest::WriteStandInServer(port, &writtenIni); }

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
        if (!loopbacktest::ConnectStandIn(window.id(), notify))
            return nullptr;
        StockUserInfo* stock = FindStockInfo(&key);
        if (!stock)
            return nullptr;
        frame.stock = stock;
        if (!pageView.MakePane().RightPaneManager(stock, 3))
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
    ASSERT_TRUE(loopbacktest::ConnectStandIn(window.id(), notify));

    const CodeInfo key(0x1101, "600000");
    StockUserInfo* stock = FindStockInfo(&key);
    ASSERT_NE(stock, nullptr);
    frame.stock = stock;
    ASSERT_TRUE(pageView.MakePane().RightPaneManager(stock, 3));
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
    // An instrument trades every 2 to 6 seconds: two more trades within 15 s.
    ASSERT_TRUE(PumpUntil([&] { return ticks->GetDataRowCount() >= first + 2; }, 15000))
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
    // The nearer of the stand-in's index futures contracts (they follow the market's month).
    const std::vector<std::uint8_t> contract = quoteserver::ListedExchangeCodes(0x4901).front();
    const std::string code(contract.begin() + 2, contract.begin() + 8);
    CCutRBottom* pane = OpenPanel(session, CodeInfo(0x4901, code.c_str()), 40000);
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
    // The stand-in pushes a moved book each second after the 0x0209: the levels follow it, their
    // orders each second, their prices as the quote moves (卖③'s volume stands beside it in the
    // right block).
    const auto level3 = [&] {
        std::string volume;
        for (int row = 0; row < form->GetRowList().GetSize(); ++row)
            if (form->GetRowList().GetAt(row)->title == "卖③")
                form->GetCellText(0, row + form->GetRowsPerBlock(), volume);
        return RowText(*form, "卖③") + " " + volume;
    };
    const std::string third = level3();
    EXPECT_TRUE(PumpUntil([&] { return level3() != third; }, 6000)) << "still " << third;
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
    ASSERT_TRUE(pie.CreatePanel(top, plat::Rect{0, 0, 100, 100}, kRightTabOrderSize));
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
