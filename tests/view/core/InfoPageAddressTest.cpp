// The information action: the address built from F10.cfg for futures, gold and FX codes, the
// text fetched from a loopback server into the information view, and hosts that are refused.
#include "view/ViewCutPage.h"

#include "common/UrlText.h"
#include "info/ViewInfo.h"
#include "platform/base/Text.h"
#include "platform/system/LoopbackHttpServer.h"
#include "platform/ui/App.h"
#include "view/core/PageWorkTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace infopageaddresstest_local {

using pagework::PageWorkTest;
using frametest::WriteFile;

// The page's current instrument is the one of its record (no chart pane is needed).
class InfoPage : public CViewCutPage {
public:
    ~InfoPage() override { destroy(); }
    StockUserInfo* GetCurrentStock(int, int) override
    {
        const CodeInfo code(m_currentCode.market, std::string_view(m_currentCode.code, strnlen(m_currentCode.code, 6)));
        if (StockUserInfo* known = FindStockByCodeInfo(&code, false)) return known;
        if (!anyCode) return nullptr;
        loose.key = code;  // an instrument of a market that no table holds
        return &loose;
    }
    bool anyCode = false;
    StockUserInfo loose;
};

class InfoAddress : public PageWorkTest {
protected:
    void SetUp() override
    {
        PageWorkTest::SetUp();
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("大连", 0x4100, 20240105, 1, {{"商品", 0x4100, 3, 0}},
                      {{"豆一", 0x4100, "ab0001", 1, 0}, {"豆二", 0x4100, "ab1005", 2, 0},
                          {"豆粕", 0x4100, "a0001", 3, 0}})),
            nullptr);
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("金交所", 0x5900, 20240105, 1, {{"现货", 0x5900, 1, 0}},
                      {{"延期", 0x5900, "Au+T+D", 1, 0}})),
            nullptr);
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("人民币", 0x8700, 20240105, 1, {{"中间价", 0x8700, 1, 0}},
                      {{"美元", 0x8700, "USDCNY", 1, 0}})),
            nullptr);
        frame = Open("chart", plat::Rect{0, 0, 900, 600});
        infoFrame = Open("info", plat::Rect{0, 0, 900, 600});
        ASSERT_TRUE(frame && infoFrame);
        page = std::make_unique<InfoPage>();
        ASSERT_TRUE(page->createView(*frame, plat::Rect{0, 0, 800, 500}, plat::AFX_IDW_PANE_FIRST, nullptr));
        frame->setActiveView(page.get());
        ASSERT_TRUE(info.createChild(*infoFrame, plat::Rect{0, 0, 800, 500}, 1));
        services.quoteFrame = infoFrame;
    }
    void TearDown() override
    {
        server.stop();
        page.reset();
        PageWorkTest::TearDown();
    }
    void WriteConfig(const std::string& host)
    {
        WriteFile(dir / "Setting" / "F10.cfg",
            "[IP]\nip=" + host + "\n[parth1]\n期货=QH\n外汇=WH\n黄金=HJ\n[parth2]\n大连市场=DL\n上海黄金=SGE\n");
    }
    void Show(std::uint16_t market, const char* code)
    {
        formula::FormulaParamInfo r;
        r.first = 96;
        r.market = market;
        std::memcpy(r.code, code, std::min(std::strlen(code), sizeof r.code));  // six bytes, no terminator
        page->SetCurrentCode(&r);
    }
    // Runs the action and waits for the view to show the answer.
    std::string Fetch()
    {
        const std::size_t before = server.requests().size();
        EXPECT_EQ(page->KeyActions().OnKeyStockInfo(nullptr), 1024);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until && info.GetShownText() == shown) {
            plat::App::processEvents(10);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        shown = info.GetShownText();
        const auto requests = server.requests();
        return requests.size() > before ? requests.back().target : std::string();
    }
    static std::string Answer(const std::string& body)
    {
        return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }
    plat_test::LoopbackHttpServer server;
    CKtChildFrame* frame = nullptr;
    CKtChildFrame* infoFrame = nullptr;
    std::unique_ptr<InfoPage> page;
    CViewInfo info;
    std::string shown;
};

} // namespace infopageaddresstest_local
using namespace infopageaddresstest_local;

TEST_F(InfoAddress, FuturesGoldAndFxCodesFetchTheirTexts)
{
    ASSERT_GT(server.port(), 0);
    WriteConfig("127.0.0.1:" + std::to_string(server.port()));
    struct Case {
        std::uint16_t market;
        const char* code;
        const char* target;
    };
    const Case cases[] = {
        {0x4100, "ab0001", "/QH/DL/ab1.txt"},
        {0x4100, "ab1005", "/QH/DL/ab2.txt"},
        {0x4100, "a0001", "/QH/DL/a1.txt"},
        {0x5900, "Au+T+D", "/HJ/SGE/AuTD.txt"},
        {0x8700, "USDCNY", "/WH/rmb.txt"},
    };
    for (const Case& c : cases) {
        server.setRawAnswer(c.target, Answer(std::string("text of ") + c.code + "\nline two\n"));
        Show(c.market, c.code);
        EXPECT_EQ(Fetch(), c.target) << c.code;
        EXPECT_EQ(info.GetShownText(), std::string("text of ") + c.code + "\rline two\r") << c.code;
        // The page names the instrument it shows (it kept the fallback 000001).
        EXPECT_EQ(info.GetPageCodeInfo().codeText(), c.code);
        ASSERT_FALSE(services.opened.empty());
        EXPECT_EQ(services.opened.back(), (std::pair<int, bool>{28691, true})) << c.code;
    }
}

TEST_F(InfoAddress, AChineseElementArrivesPercentEncodedFromGbk)
{
    WriteFile(dir / "Setting" / "F10.cfg", "[IP]\nip=127.0.0.1:" + std::to_string(server.port()) +
                                               "\n[parth1]\n期货=期货资料\n");
    server.setRawAnswer("/" + UrlEncodeComponent(plat::toGbk("期货资料")), Answer("gbk path"));
    Show(0x4100, "ab0001");
    const std::string target = Fetch();
    EXPECT_EQ(target, "/%C6%DA%BB%F5%D7%CA%C1%CF");
    EXPECT_EQ(info.GetShownText(), "gbk path\r");
}

TEST_F(InfoAddress, AMissingFileShowsFail)
{
    WriteConfig("127.0.0.1:" + std::to_string(server.port()));
    server.setRawAnswer("/QH/DL/ab1.txt", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    Show(0x4100, "ab0001");
    Fetch();
    EXPECT_EQ(info.GetShownText(), "fail");
}

// The texts are filed by code alone: the Shanghai index 000001 would be shown the Shenzhen
// share's company profile. It shows that it has none; an index whose code no share carries and
// the share itself fetch theirs.
TEST_F(InfoAddress, AnIndexWhoseCodeIsAShareTooShowsNoProfile)
{
    ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20240105, 1, {{"上证指数", 0x110E, 2, 0}},
                  {{"上证指数", 0x110E, "000001", 3000, 0}, {"上证指数", 0x110E, "1A0001", 3000, 0}})),
        nullptr);
    ASSERT_NE(instrtest::Load(instrtest::WireMarket("深圳", 0x1200, 20240105, 1,
                  {{"深证成指", 0x120E, 1, 0}, {"深证A股", 0x1201, 1, 1}},
                  {{"深证成指", 0x120E, "399001", 10000, 0}, {"平安银行", 0x1201, "000001", 1000, 0}})),
        nullptr);
    WriteFile(dir / "Setting" / "F10.cfg", "[IP]\nip=127.0.0.1:" + std::to_string(server.port()) + "\n[parth1]\n国际指数=ZS\n");
    struct Case {
        std::uint16_t market;
        const char* code;
        const char* target;  // asked of the server, empty: nothing
        const char* shown;
    };
    const Case cases[] = {
        {0x1201, "000001", "/ZS/000001.txt", "share 000001\r"},
        {0x110E, "000001", "", kNoInfoText},
        {0x110E, "1A0001", "/ZS/1A0001.txt", "index 1A0001\r"},
        {0x120E, "399001", "/ZS/399001.txt", "index 399001\r"},
    };
    server.setRawAnswer("/ZS/000001.txt", Answer("share 000001\n"));
    server.setRawAnswer("/ZS/1A0001.txt", Answer("index 1A0001\n"));
    server.setRawAnswer("/ZS/399001.txt", Answer("index 399001\n"));
    for (const Case& c : cases) {
        Show(c.market, c.code);
        EXPECT_EQ(Fetch(), c.target) << c.market << " " << c.code;
        EXPECT_EQ(info.GetShownText(), c.shown) << c.market << " " << c.code;
        EXPECT_EQ(info.GetPageCodeInfo(), CodeInfo(c.market, c.code));
    }
}

TEST_F(InfoAddress, AHostWithOtherSignsBuildsNoAddress)
{
    for (const char* host : {"a/b@c", "127.0.0.1/x", "user@127.0.0.1", "h?q"}) {
        WriteConfig(host);
        Show(0x4100, "ab0001");
        EXPECT_EQ(page->KeyActions().BuildInfoAddress(), "") << host;
        EXPECT_EQ(page->KeyActions().OnKeyStockInfo(nullptr), 1024);
    }
    plat::App::processEvents(50);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(info.GetLoadedAddress(), "");
}

TEST_F(InfoAddress, EmptyElementsEndThePath)
{
    WriteFile(dir / "Setting" / "F10.cfg", "[IP]\nip=example.test\n[parth1]\n期货=QH\n");
    Show(0x4100, "ab0001");
    EXPECT_EQ(page->KeyActions().BuildInfoAddress(), "http://example.test/QH");
    WriteFile(dir / "Setting" / "F10.cfg", "[IP]\nip=example.test\n");
    EXPECT_EQ(page->KeyActions().BuildInfoAddress(), "http://example.test");
    // A Shanghai stock takes the international-index key.
    WriteFile(dir / "Setting" / "F10.cfg", "[IP]\nip=h\n[parth1]\n国际指数=ZS\n");
    Show(0x1101, "600000");
    EXPECT_EQ(page->KeyActions().BuildInfoAddress(), "http://h/ZS/600000.txt");
}

TEST_F(InfoAddress, TheSecondAndThirdElementsFollowTheMarketAndTheCode)
{
    WriteFile(dir / "Setting" / "F10.cfg",
        "[IP]\nip=h\n[parth1]\n外汇=WH\n黄金=HJ\n外盘=WP\n[parth2]\n纸黄金=PGOLD\n建行=JHGOLD\n农行=NHGOLD\n"
        "天通银=TTY\n国际黄金=WGJS\n伦敦金属交易所=LME\n芝加哥商品期货交易所=CBOT\n东京TOCOM=TOCOM\n"
        "香港HKEx=HKX\n直盘=ZP\n交叉盘=JXP\n");
    page->anyCode = true;
    struct Case {
        std::uint16_t market;
        const char* code;
        const char* address;
    };
    const Case cases[] = {
        {0x5600, "ZAUUSD", "http://h/HJ/PGOLD/ZHJ.txt"},
        {0x5600, "IUSJPY", "http://h/HJ/PGOLD/WH.txt"},
        {0x5600, "IEUR", "http://h/HJ/PGOLD/ZHWH.txt"},
        {0x5600, "USGAS", "http://h/HJ/PGOLD/NY.txt"},
        {0x5600, "XYZ", "http://h/HJ/PGOLD"},
        {0x5610, "X", "http://h/HJ/JHGOLD/JHGJS.txt"},
        {0x5620, "X", "http://h/HJ/NHGOLD/NHGJS.txt"},
        {0x5A00, "X", "http://h/HJ/TTY/TJ.txt"},
        {0x5C00, "XAU+", "http://h/HJ/WGJS/XAU.txt"},
        {0x5210, "CA3M", "http://h/WP/LME/CA3M.txt"},
        {0x5300, "CL1234", "http://h/WP/CBOT/CL.txt"},
        {0x5DD0, "JAU", "http://h/WP/TOCOM/JA.txt"},
        {0x5F00, "X", "http://h/WP/HKX/HKX.txt"},
        {0x8100, "EURUSD", "http://h/WH/ZP/EURUSD.txt"},
        {0x8200, "EURJPY", "http://h/WH/JXP/WH.txt"},
        {0x8400, "X", "http://h/WH/gjhl.txt"},
        {0x8900, "X", "http://h/WH/WH.txt"},
    };
    for (const Case& c : cases) {
        Show(c.market, c.code);
        EXPECT_EQ(page->KeyActions().BuildInfoAddress(), c.address) << std::hex << c.market << " " << c.code;
    }
}
