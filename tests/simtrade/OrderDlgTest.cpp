// The order ticket window against the stand-in order server.
#include "simtrade/ticket/OrderDlg.h"

#include "simtrade/ExchangeData.h"
#include "simtrade/request/DownloadFileCtrl.h"
#include "simtrade/request/ExchangeRequests.h"
#include "simtrade/skin/RenderManager.h"
#include "simtrade/skin/SkinResources.h"
#include "simtrade/ticket/TicketPaint.h"
#include "tools/simtradeserver/SimTradeServer.h"

#include "TicketGif.h"

#include "platform/base/Path.h"
#include "platform/controls/ControlConstants.h"
#include "platform/paint/Dc.h"
#include "platform/ui/App.h"
#include "platform/ui/TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

namespace {

class OrderDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = (std::filesystem::temp_directory_path() / ("orvex-ticket-" + std::to_string(::getpid()))).string() + "/";
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir + "Setting");
        std::filesystem::create_directories(m_dir + "Res/Main");
        const auto gif = ticket_test::ThreeFrameGif();
        std::ofstream(m_dir + "Res/Main/loading.gif", std::ios::binary)
            .write(reinterpret_cast<const char*>(gif.data()), std::streamsize(gif.size()));
        plat::setProgramDirForTests(m_dir);  // the skin's work directory
        EnsureSkinResources(m_dir);          // the test's animation stays
        plat::test::useSimulatedTimers(true);
        std::ofstream(m_dir + "Setting/Config.ini")
            << "[ServerInfo0]\nAddrType=1\nOrderAddress=127.0.0.1\nOrderPort=" << 1 << "\nCodeNumber=1\n[valid]\n0=4\n"
            << "[CodeList]\nEURUSD=EURUSD,欧元美元,0.0010\nGBPUSD=GBPUSD,英镑美元,0.0010\n[Error]\n12=保证金不足\n";
        // The market the test sets: the seeded one would follow the day.
        m_server.setPrice("EURUSD", 1.0850, 1.0848);
        ASSERT_TRUE(m_server.start());
        LoadExchangeData(m_data, m_dir);
        m_data.orderPort = m_server.orderPort();
        m_data.orderHost = "127.0.0.1";
        m_data.infoHost = "127.0.0.1";
        m_data.infoPort = m_server.infoPort();
        m_data.account = "13900000000";
        m_data.writeLog = nullptr;
        m_data.instruments[0].buyPrice = 1.2;
        m_data.instruments[0].sellPrice = 1.1998;
        m_data.instruments[0].spread = 0.0002;
        m_data.instruments[1].buyPrice = 1.3;
        ASSERT_TRUE(m_owner.createPopup(0, plat::Rect{0, 0, 400, 300}));
        ASSERT_TRUE(m_request.Create(m_owner));
        m_data.requestWindow = &m_request;
        m_request.StartRequest(LoginUrl(m_data, "13900000000", "pass99"));  // a session for the orders
        ASSERT_TRUE(Settle());
        ASSERT_EQ(m_data.loginToken, "T1");
        ASSERT_TRUE(m_ticket.Create(m_owner));
        m_ticket.showNotice = [this](const std::string& t) { m_notices.push_back(t); };
    }
    void TearDown() override
    {
        m_ticket.destroy();
        m_request.destroy();
        m_owner.destroy();
        m_server.stop();
        plat::test::useSimulatedTimers(false);
        CRenderManager::GetInstance()->ClearImage();
        plat::setProgramDirForTests("");
        std::filesystem::remove_all(m_dir);
    }
    bool Settle()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (m_request.RunningRequests() != 0 || plat::postedMessagesWaiting()) {
            if (std::chrono::steady_clock::now() > end) return false;
            plat::App::processEvents(20);
        }
        return true;
    }
    static bool WaitFor(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            plat::App::processEvents(10);
        }
        return true;
    }
    int Seen(const std::string& what) const
    {
        const auto r = m_server.requests();
        return int(std::count_if(r.begin(), r.end(), [&](const std::string& t) { return t.find(what) != std::string::npos; }));
    }
    int Orders() const { return Seen("placeorder="); }
    bool TimerRuns(std::uint32_t timer) const { return plat::test::hasSimulatedTimer(m_ticket.id(), timer); }
    // The ticket's own painting on a white page of its size.
    QImage Painted()
    {
        const plat::Rect r = m_ticket.clientRect();
        QImage page(r.width(), r.height(), QImage::Format_RGB32);
        page.fill(Qt::white);
        plat::Dc dc(page);
        m_ticket.DrawFrame(dc, r.width(), r.height());
        return page;
    }
    // Pixels of a colour in a band of rows.
    static int CountColour(const QImage& page, int top, int bottom, plat::Color c)
    {
        int n = 0;
        for (int y = std::max(0, top); y < std::min(page.height(), bottom); ++y)
            for (int x = 0; x < page.width(); ++x) n += plat::fromPixel(page.pixel(x, y)) == c;
        return n;
    }

    std::string m_dir;
    SimTradeServer m_server{"13900000000", "pass99"};
    ExchangeData m_data;
    plat::Window m_owner;
    CDownloadFileCtrl m_request{m_data};
    COrderDlg m_ticket{m_data};
    std::vector<std::string> m_notices;
};

} // namespace

TEST_F(OrderDlgTest, ShowsThePriceWithItsDecimalsAndSendsOneOrderUntilItsResult)
{
    EXPECT_EQ(m_ticket.Decimals(), (std::vector<int>{4}));
    m_ticket.Open(OrderParam{});
    EXPECT_EQ(m_ticket.Price().text(), "1.2000");
    OrderParam gbp;
    gbp.name = "gbpusd";  // chosen by name without regard to case
    m_ticket.Open(gbp);
    EXPECT_EQ(m_ticket.Price().text(), "1.30000");  // no decimals entry: 5

    m_ticket.Open(OrderParam{});
    EXPECT_TRUE(m_ticket.Submit());
    EXPECT_FALSE(m_ticket.Submit());  // a double click sends once
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Orders(), 1);
    ASSERT_FALSE(m_notices.empty());
    EXPECT_EQ(m_notices.back(), "新订单 MarketOpen    成功！");
    EXPECT_FALSE(m_ticket.Loading());

    m_server.setOrderReply("12");
    m_ticket.Open(OrderParam{});
    EXPECT_TRUE(m_ticket.Submit());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_ticket.StatusText(), "提交失败:保证金不足");
}

TEST_F(OrderDlgTest, ClosingAndLimitTicketsCheckTheirFields)
{
    OrderParam close;
    close.kind = 1;
    close.name = "EURUSD";
    close.lots = "2";
    close.side = 0;
    close.orderId = "77";
    m_ticket.Open(close);
    EXPECT_EQ(m_ticket.TypeList().text(), "市价平仓");
    EXPECT_FALSE(m_ticket.BuyChecked());  // closing a buy sells
    m_ticket.Lots().setText("3");
    EXPECT_FALSE(m_ticket.Submit());
    EXPECT_EQ(m_notices.back(), "平仓手数不符合条件！");

    OrderParam limit;
    limit.kind = 2;
    m_ticket.Open(limit);
    m_ticket.Lots().setText("1");
    m_ticket.Price().setText("1.2000");
    EXPECT_FALSE(m_ticket.Submit());
    EXPECT_EQ(m_notices.back(), "指定价格不符合条件！");
    m_ticket.Price().setText("1.1900");
    m_ticket.StopLoss().setText("1.1890");
    EXPECT_FALSE(m_ticket.Submit());
    EXPECT_EQ(m_notices.back(), "止损价格不符合条件！");
    m_ticket.Lots().setText("0");
    m_ticket.StopLoss().setText("0.00");
    EXPECT_FALSE(m_ticket.Submit());
    EXPECT_EQ(m_notices.back(), "交易手数必须为正整数！");
    EXPECT_EQ(m_ticket.Lots().text(), "1");
    EXPECT_EQ(Orders(), 0);
}

TEST_F(OrderDlgTest, TheLoadingAnimationRunsFromTheSubmitUntilAnyCommand)
{
    const plat::Color red = plat::rgb(255, 0, 0), green = plat::rgb(0, 255, 0);
    ASSERT_EQ(m_ticket.LoadingImage().FrameCount(), 3);
    const int h = m_ticket.clientRect().height();
    m_server.setOrderReply("12");
    m_ticket.Open(OrderParam{});
    EXPECT_FALSE(TimerRuns(kTicketLoadingTimer));
    ASSERT_TRUE(m_ticket.Submit());
    EXPECT_EQ(plat::test::simulatedTimerInterval(m_ticket.id(), kTicketLoadingTimer), kTicketLoadingMs);
    EXPECT_EQ(plat::fromPixel(Painted().pixel(1, h - 50)), red);  // the first frame while loading
    plat::test::advanceSimulatedTime(kTicketLoadingMs);
    EXPECT_EQ(m_ticket.LoadingImage().CurrentFrame(), 1);
    EXPECT_EQ(plat::fromPixel(Painted().pixel(1, h - 50)), green);
    plat::test::advanceSimulatedTime(2 * kTicketLoadingMs);
    EXPECT_EQ(m_ticket.LoadingImage().CurrentFrame(), 0);  // back to the first after the last

    // A control's notification stops the animation where it is; the ticket still loads.
    m_ticket.send(plat::WM_COMMAND, plat::makeWParam(1024, plat::CBN_EDITCHANGE), plat::LParam(m_ticket.Lots().id()));
    EXPECT_FALSE(TimerRuns(kTicketLoadingTimer));
    plat::test::advanceSimulatedTime(kTicketLoadingMs);
    EXPECT_EQ(m_ticket.LoadingImage().CurrentFrame(), 0);
    EXPECT_TRUE(m_ticket.Loading());

    // The result (1128) ends the loading: the status text shows in red instead of the frame.
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(m_ticket.Loading());
    EXPECT_EQ(m_ticket.StatusText(), "提交失败:保证金不足");
    const QImage page = Painted();
    EXPECT_NE(plat::fromPixel(page.pixel(1, h - 50)), red);
    EXPECT_GT(CountColour(page, h - 66, h - 45, plat::rgb(200, 0, 0)), 0);
    EXPECT_GT(CountColour(page, h - 70, h - 69, kTicketFrameColor), 100);  // the rounded box's top

    // A new submit starts it again and the result stops it too.
    ASSERT_TRUE(m_ticket.Submit());
    EXPECT_TRUE(TimerRuns(kTicketLoadingTimer));
    m_ticket.send(plat::WM_COMMAND, plat::makeWParam(kCmdOrderResult, 0), plat::LParam(12));
    EXPECT_FALSE(TimerRuns(kTicketLoadingTimer));
    EXPECT_FALSE(m_ticket.Loading());
    ASSERT_TRUE(Settle());
}

TEST_F(OrderDlgTest, ThePriceTimerRunsAfterAnOpeningWithTheRefreshFlagAndAsksOnlyForMarketOpen)
{
    m_ticket.Open(OrderParam{});
    EXPECT_FALSE(TimerRuns(kTicketPriceTimer));
    plat::test::advanceSimulatedTime(3 * kTicketPriceMs);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Seen("getnewpriceall"), 0);

    m_ticket.SetPriceRefresh(true);
    m_ticket.Open(OrderParam{});
    EXPECT_FALSE(m_ticket.PriceRefresh());  // one opening takes the flag
    EXPECT_EQ(plat::test::simulatedTimerInterval(m_ticket.id(), kTicketPriceTimer), kTicketPriceMs);
    m_data.instruments[0].buyPrice = 1.2345;
    plat::test::advanceSimulatedTime(kTicketPriceMs);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Seen("getnewpriceall"), 1);
    EXPECT_EQ(m_ticket.Price().text(), "1.2345");

    // The timer runs on, but a limit ticket keeps its own price and asks for none.
    OrderParam limit;
    limit.kind = 2;
    m_ticket.Open(limit);
    m_ticket.Price().setText("1.1000");
    plat::test::advanceSimulatedTime(2 * kTicketPriceMs);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Seen("getnewpriceall"), 1);
    EXPECT_EQ(m_ticket.Price().text(), "1.1000");
    EXPECT_TRUE(TimerRuns(kTicketPriceTimer));
}

TEST_F(OrderDlgTest, TheTypeListSwitchesBetweenMarketAndLimitOpen)
{
    m_ticket.Open(OrderParam{});
    m_ticket.TypeList().chooseItem(1);
    EXPECT_EQ(m_ticket.Param().kind, 2);
    EXPECT_TRUE(m_ticket.Price().isEnabled());
    EXPECT_EQ(m_ticket.Price().text(), "0.00");
    EXPECT_TRUE(m_ticket.StopLoss().isVisible());
    EXPECT_TRUE(m_ticket.TakeProfit().isEnabled());
    m_ticket.TypeList().chooseItem(0);
    EXPECT_EQ(m_ticket.Param().kind, 0);
    EXPECT_FALSE(m_ticket.Price().isEnabled());
    EXPECT_EQ(m_ticket.Price().text(), "1.2000");
    EXPECT_FALSE(m_ticket.StopLoss().isVisible());

    // A closing ticket's type is its own: the list is not the user's to change.
    OrderParam close;
    close.kind = 3;
    m_ticket.Open(close);
    EXPECT_FALSE(m_ticket.TypeList().isEnabled());
    EXPECT_EQ(m_ticket.TypeList().text(), "指价平仓");
}

TEST_F(OrderDlgTest, PriceFieldsTakeOnlyDigitsAndThePoint)
{
    m_ticket.Open(OrderParam{});
    m_ticket.TypeList().chooseItem(1);
    for (plat::Edit* field : {&m_ticket.Price(), &m_ticket.StopLoss(), &m_ticket.TakeProfit()}) {
        field->setText("");
        field->setFocus();
        ASSERT_TRUE(WaitFor([&] { return plat::Window::focus() == field->id(); })) << field->controlId();
        const struct {
            std::uint32_t vk;
            const char* text;
        } keys[] = {{'1', "1"},
                    {'A', "a"},
                    {plat::VK_OEM_PERIOD, "."},
                    {plat::VK_ADD, "+"},
                    {plat::VK_NUMPAD5, "5"},
                    {plat::VK_SPACE, " "},
                    {plat::VK_OEM_MINUS, "-"},
                    {plat::VK_DECIMAL, "."},
                    {plat::VK_BACK, ""}};
        for (const auto& k : keys) plat::test::injectKeyStroke(m_ticket, k.vk, 0, k.text);
        EXPECT_EQ(field->text(), "1.5");  // the last point typed and taken back
    }
}

TEST_F(OrderDlgTest, PaintsTheTitleLabelsAndLimitsOfTheKind)
{
    // The pure texts are checked in OrderCheckTest; here the ticket hands them its own state.
    const QImage market = Painted();
    const int w = market.width(), h = market.height();
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {w / 2, h - 1}})
        EXPECT_EQ(plat::fromPixel(market.pixel(x, y)), kTicketFrameColor) << x << "," << y;
    const plat::Color black = plat::rgb(0, 0, 0);
    EXPECT_GT(CountColour(market, 5, 25, black), 0);    // the title
    EXPECT_EQ(CountColour(market, 244, 300, black), 0);  // no stop rows for a market open

    m_ticket.TypeList().chooseItem(1);
    m_ticket.Price().setText("1.1900");
    EXPECT_GT(CountColour(Painted(), 244, 300, black), 0);  // the stop rows' labels and limits

    // A closing ticket is titled with its order id.
    OrderParam close;
    close.kind = 1;
    close.orderId = "77";
    m_ticket.Open(close);
    EXPECT_EQ(TicketTitle(m_ticket.Param().kind, m_ticket.Param().orderId), "单号：77");
}

TEST_F(OrderDlgTest, ControlsStandInTheirPlaces)
{
    const plat::Rect client = m_ticket.clientRect();
    const int w = client.width(), h = client.height();
    const struct {
        std::uint32_t id;
        plat::Rect place;
    } places[] = {
        {1018, {100, 160, 200, 186}},      {1019, {200, 160, 300, 186}},
        {1023, {100, 200, 200, 226}},      {1017, {100, 240, 200, 266}},
        {1020, {100, 280, 200, 306}},      {kTicketClose, {w - 28, 1, w - 1, 28}},
        {kTicketSubmit, {60, h - 40, 146, h - 10}}, {kTicketCancel, {180, h - 40, 266, h - 10}},
    };
    for (const auto& p : places) {
        const plat::Window* control = m_ticket.childById(p.id);
        ASSERT_NE(control, nullptr) << p.id;
        EXPECT_EQ(control->rectInParent(), p.place) << p.id;
    }
    for (std::uint32_t combo : {1009u, 1010u, 1024u}) {
        ASSERT_NE(m_ticket.childById(combo), nullptr) << combo;
        EXPECT_EQ(m_ticket.childById(combo)->rectInParent().left, 100) << combo;
    }
}

TEST_F(OrderDlgTest, TheControlsAreTheSkinsWithTheImagesOfTheTable)
{
    EXPECT_EQ(m_ticket.TemplateId(), kTicketTemplate);
    EXPECT_EQ(m_ticket.style() & plat::WS_CAPTION, 0u);
    const std::string login[4] = {"Res\\Button\\login_btn_normal.png", "Res\\Button\\login_btn_highlight.png",
                                  "Res\\Button\\login_btn_down.png", "Res\\Button\\login_btn_focus.png"};
    const struct {
        CSkinButton& button;
        std::string normal, hot;
    } pushes[] = {{m_ticket.SubmitButton(), login[0], login[1]},
                  {m_ticket.CancelButton(), login[0], login[1]},
                  {m_ticket.CloseButton(), "Res\\button\\button_close_normal.png", "Res\\button\\button_close_hot.png"}};
    for (const auto& p : pushes) {
        EXPECT_EQ(p.button.ButtonType(), CSkinButton::kPush) << p.button.controlId();
        EXPECT_EQ(p.button.BackImage(0), p.normal) << p.button.controlId();
        EXPECT_EQ(p.button.BackImage(1), p.hot) << p.button.controlId();
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m_ticket.SubmitButton().BackImage(i), login[i]) << i;
    const std::string radio[4] = {"Res\\Button\\radiobtn_normal.png", "Res\\Button\\radiobtn_highlight.png",
                                  "Res\\Button\\radiobtn_tick_normal.png", "Res\\Button\\radiobtn_tick_highlight.png"};
    for (CSkinButton* b : {&m_ticket.BuyButton(), &m_ticket.SellButton()}) {
        EXPECT_EQ(b->ButtonType(), CSkinButton::kRadio) << b->controlId();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(b->CheckImage(i), radio[i]) << b->controlId();
        EXPECT_EQ(b->TextColor(), plat::rgb(0, 0, 0)) << "readable on the light body";
    }
    EXPECT_TRUE(m_ticket.BuyChecked());

    const CRenderManager& skin = *CRenderManager::GetInstance();
    const struct {
        CSkinComboBox& combo;
        int font;
    } combos[] = {{m_ticket.TypeList(), 0}, {m_ticket.Instrument(), 1}, {m_ticket.Lots(), 1}};
    for (const auto& c : combos) {
        EXPECT_EQ(c.combo.FrameImage(0), "Res\\ComboBox\\frameBorderEffect_normalDraw.png");
        EXPECT_EQ(c.combo.FrameImage(1), "Res\\ComboBox\\frameBorderEffect_mouseDownDraw.png");
        EXPECT_EQ(c.combo.ArrowImage(0), "Res\\ComboBox\\login_inputbtn_normal.png");
        EXPECT_EQ(c.combo.ArrowImage(2), "Res\\ComboBox\\login_inputbtn_down.png");
        EXPECT_EQ(c.combo.ArrowWidth(), 23);
        EXPECT_EQ(c.combo.ItemHeight(), 24);
        EXPECT_EQ(c.combo.font().logFont(), skin.GetFont(c.font).logFont()) << c.combo.controlId();
    }
    for (CSkinEdit* e : {&m_ticket.Price(), &m_ticket.StopLoss(), &m_ticket.TakeProfit()}) {
        EXPECT_EQ(e->FrameImage(0), "Res\\Edit\\frameBorderEffect_normalDraw.png");
        EXPECT_EQ(e->FrameImage(1), "Res\\Edit\\frameBorderEffect_mouseDownDraw.png");
        EXPECT_EQ(e->font().logFont(), skin.GetFont(1).logFont());
    }
    // The fonts are the client's, registered by the ticket alone (no trading window here).
    EXPECT_EQ(skin.GetFont(0).logFont().height, -14);
    EXPECT_EQ(skin.GetFont(2).logFont().height, -18);

    // Every picture the ticket names is one the client writes when it is missing.
    std::vector<std::string> named{kTicketTitleImage, kTicketLoadingImage};
    for (const auto& p : pushes)
        for (int i = 0; i < 4; ++i) named.push_back(p.button.BackImage(i));
    for (const std::string& r : radio) named.push_back(r);
    for (int i = 0; i < 3; ++i) named.push_back(m_ticket.Lots().ArrowImage(i));
    for (int i = 0; i < 2; ++i) named.push_back(m_ticket.Lots().FrameImage(i)), named.push_back(m_ticket.Price().FrameImage(i));
    std::filesystem::remove(m_dir + "Res/Main/loading.gif");
    CRenderManager::GetInstance()->ClearImage();
    std::filesystem::remove_all(m_dir + "Res");
    EnsureSkinResources(m_dir);
    for (const std::string& path : named) EXPECT_NE(CRenderManager::GetInstance()->GetImage(path), nullptr) << path;
    // The written animation runs: eight frames, the lit dot moving on.
    CGIFImage loading;
    ASSERT_TRUE(loading.Load(CRenderManager::GetInstance()->FullPath(kTicketLoadingImage)));
    ASSERT_EQ(loading.FrameCount(), 8);
    EXPECT_EQ(loading.FrameSize(), (plat::Size{32, 32}));
    auto frame = [&] {
        QImage page(32, 32, QImage::Format_RGB32);
        page.fill(Qt::white);
        plat::Dc dc(page);
        loading.Draw(dc, 0, 0);
        return page;
    };
    const QImage first = frame();
    loading.NextFrame();
    const QImage second = frame();
    EXPECT_NE(first, second);
    EXPECT_EQ(plat::fromPixel(first.pixel(0, 0)), kTicketBodyColor);
    EXPECT_GT(CountColour(first, 0, 32, plat::rgb(0, 122, 204)), 0);  // the lit dot
}

TEST_F(OrderDlgTest, TheSkinnedPaintCoversTheTicketAndDrawsTheTitleFromTheCache)
{
    const CImageEx* title = CRenderManager::GetInstance()->GetImage(kTicketTitleImage);
    ASSERT_NE(title, nullptr);
    const plat::Color titleColour = title->Image().pixel(title->GetWidth() / 2, title->GetHeight() / 2);
    const QImage page = Painted();
    const int w = page.width(), h = page.height();
    EXPECT_EQ(plat::fromPixel(page.pixel(w - 40, 13)), titleColour);
    // Nothing of the white page is left: the fill comes first.
    EXPECT_EQ(CountColour(page, 0, h, plat::rgb(255, 255, 255)), 0);
    EXPECT_EQ(plat::fromPixel(page.pixel(w / 2, h - 60)), kTicketBodyColor);

    // The picture is the cache's: gone from the disk, the ticket still paints it.
    std::filesystem::remove(m_dir + "Res/Main/title_back.png");
    EXPECT_EQ(plat::fromPixel(Painted().pixel(w - 40, 13)), titleColour);

    // The real paint goes through the skinned hook too.
    m_ticket.Open(OrderParam{});
    const QImage shown = plat::test::renderWindow(m_ticket);
    EXPECT_EQ(plat::fromPixel(shown.pixel(w - 40, 13)), titleColour);
    EXPECT_EQ(plat::fromPixel(shown.pixel(0, h / 2)), kTicketFrameColor);
}

// A new submit takes the last result's red text off the shown ticket, whatever comes of it: a
// refusal of the input (its own box) or a new request (the loading frame in its place).
TEST_F(OrderDlgTest, ANewSubmitTakesTheLastFailureOffTheScreen)
{
    const plat::Rect foot{5, m_ticket.clientRect().height() - 66, m_ticket.clientRect().width() - 5,
                          m_ticket.clientRect().height() - 45};
    const auto redOnScreen = [&] {
        const QImage shown = plat::test::renderWindow(m_ticket);
        return CountColour(shown.copy(foot.left, foot.top, foot.width(), foot.height()), 0, foot.height(),
                           plat::rgb(200, 0, 0));
    };
    struct Case {
        const char* what;
        const char* lots;
        bool sent;
    };
    const Case cases[] = {
        {"lots refused by the ticket", "0", false},
        {"an order sent again", "1", true},
    };
    m_server.setOrderReply("12");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_ticket.Open(OrderParam{});
        m_ticket.Lots().setText("1");
        ASSERT_TRUE(m_ticket.Submit());
        ASSERT_TRUE(Settle());
        ASSERT_EQ(m_ticket.StatusText(), "提交失败:保证金不足");
        ASSERT_GT(redOnScreen(), 0);
        m_ticket.Lots().setText(c.lots);
        EXPECT_EQ(m_ticket.Submit(), c.sent);
        EXPECT_EQ(m_ticket.StatusText(), "");
        EXPECT_EQ(redOnScreen(), 0);
        ASSERT_TRUE(Settle());
    }
}

// Escape leaves the ticket from whichever of its fields holds the keyboard, as 取消 does, and gives
// the keyboard back to the window the ticket belongs to; the order is not sent.
TEST_F(OrderDlgTest, EscapeLeavesTheTicketFromAnyField)
{
    m_owner.show(plat::SW_SHOW);
    OrderParam limit;
    limit.kind = 2;
    const struct {
        const char* what;
        plat::Window* field;
    } cases[] = {{"the type list", &m_ticket.TypeList()}, {"the lots", &m_ticket.Lots()},
                 {"the price", &m_ticket.Price()},       {"the stop loss", &m_ticket.StopLoss()},
                 {"the ticket itself", &m_ticket}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_ticket.Open(limit);
        ASSERT_TRUE(m_ticket.isVisible());
        c.field->setFocus();
        plat::Msg escape{c.field->id(), plat::WM_KEYDOWN, plat::VK_ESCAPE, 0, {}};
        EXPECT_TRUE(c.field->preTranslateChain(escape));
        EXPECT_FALSE(m_ticket.isVisible());
        EXPECT_EQ(plat::Window::focus(), m_owner.id());
    }
    EXPECT_EQ(Orders(), 0);
}
