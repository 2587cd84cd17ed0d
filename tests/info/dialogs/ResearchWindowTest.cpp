// The research-report window against the web stand-in: the request it builds from the session's
// limits, the page it writes and has the child frame show, its failures, stopping, and the
// registry's purge of old windows.
#include "info/dialogs/NalStockYjbg.h"

#include "common/instruments/StockUserInfo.h"
#include "formula/data/DragDataInfo.h"
#include "frame/FrameTestSupport.h"
#include "info/service/InfoServiceUser.h"
#include "platform/base/Path.h"
#include "platform/controls/ControlConstants.h"
#include "tools/common/StandInClock.h"
#include "tools/webserver/ResearchWebServer.h"

#include "tests/info/news/NewsTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using newstest::WaitFor;

namespace {

constexpr const char* kResearchTemplates =
    "[HTML_BODY]<html><title>@@@TITLE@@@</title>@@@CODE@@@</html>[END]\r\n"
    "[BODY_TABLE]<table>@@@CODE@@@</table>[END]\r\n"
    "[TABLE_TR]<tr>@@@CODE@@@</tr>[END]\r\n"
    "[TABLE_TITLETD]<th>@@@CODE@@@</th>[END]\r\n"
    "[TABLE_CODETD]<td>@@@CODE@@@</td>[END]\r\n"
    "[TABLE_HREFTD]<td><a href=\"@@@HREFADDRESS@@@\">@@@CODE@@@</a></td>[END]\r\n";

class ResearchShowFrame : public CKtChildFrame {
public:
    std::vector<std::pair<plat::WParam, std::string>> shown;
    std::vector<CodeInfo> shownCodes;
    plat::LParam OnCompileDragData(plat::WParam w, plat::LParam l) override
    {
        const auto* record = reinterpret_cast<const formula::DragDataInfo*>(l);
        shown.emplace_back(w, record->GetText());
        shownCodes.push_back(CodeInfo::fromBytes(record->code));
        return 1;
    }
};

class ResearchWindowTest : public frametest::FrameTest {
protected:
    static void SetUpTestSuite()
    {
        newstest::EnsureApp();
        frametest::FrameTest::SetUpTestSuite();
    }
    void SetUp() override
    {
        frametest::FrameTest::SetUp();
        ASSERT_TRUE(standin::SetClock("2027-01-04 02:00"));
        frame = Open<ResearchShowFrame>("child", plat::Rect{0, 0, 600, 400});
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(server.start());
        std::ofstream(dir / "Setting" / "Style_HTML.dat", std::ios::binary) << kResearchTemplates;
        std::ofstream(dir / "Setting" / "Brannock.ini", std::ios::binary)
            << "[SETURL]\nCodeUrl=/yjbg/list?codes=[CODES]&topcount=[TOPCOUNT]\nFileUrl=/yjbg/file?wj=[WJ]\n";
        CInfoServiceUser& user = GetInfoServiceUser();
        user.m_strResearchUrl = server.url("");
        user.m_nResearchMaxCodes = 2;
        user.m_nResearchTopCount = 5;
        for (int i = 0; i < 5; ++i) {
            auto stock = std::make_unique<StockUserInfo>();
            stock->key = CodeInfo(0x1000, "60000" + std::to_string(i));
            stocks.push_back(std::move(stock));
        }
    }
    void TearDown() override
    {
        CloseResearchReportWindows();
        GetInfoServiceUser().ResetUserRecord();
        server.stop();
        standin::Clock() = {};
        frametest::FrameTest::TearDown();
    }
    std::vector<StockUserInfo*> List()
    {
        std::vector<StockUserInfo*> list;
        for (auto& s : stocks) list.push_back(s.get());
        return list;
    }
    ResearchShowFrame* frame = nullptr;
    webserver::Server server;
    std::vector<std::unique_ptr<StockUserInfo>> stocks;
};

TEST_F(ResearchWindowTest, ASearchAsksForTheSessionsCodesWritesThePageAndCloses)
{
    CNalStockYjbg* window = GetResearchReportWindow(nullptr, true);
    ASSERT_NE(window, nullptr);
    const plat::WindowId id = window->id();
    window->StartSearch(List());
    EXPECT_EQ(window->GetCodes(), "600000,600001,");
    EXPECT_EQ(window->getDlgItemText(plat::IDOK), "停止");
    ASSERT_TRUE(WaitFor([&] { return !plat::isWindow(id); }, 15000));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/yjbg/list?codes=600000,600001&topcount=5");
    const std::string page = plat::withSlash(plat::programDir()) + "Setting/SearChHtml.html";
    ASSERT_EQ(frame->shown.size(), 1u);
    EXPECT_EQ(frame->shown[0].first, 0x100Bu);
    EXPECT_EQ(frame->shown[0].second, page);
    std::string text;
    ASSERT_TRUE(plat::readFile(page, text));
    EXPECT_NE(text.find("<title>研报检索</title>"), std::string::npos);
    // The service's GBK titles are UTF-8 on the page, with the asked shares and the stand-in's
    // trading days.
    EXPECT_NE(text.find("年度策略"), std::string::npos);
    for (const char* shown : {"600000", "600001", "20270104", "20261231", "20261230"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown;
}

// The shown page stands for the one instrument searched (the info page then takes it, so that
// its F10 and its next search are that instrument's); a page of several names none.
TEST_F(ResearchWindowTest, TheShownPageNamesTheOneInstrumentSearched)
{
    struct Case {
        std::vector<StockUserInfo*> stocks;
        CodeInfo named;
    };
    const Case cases[] = {
        {{stocks[3].get()}, stocks[3]->key},
        {{nullptr, stocks[2].get()}, stocks[2]->key},
        {{stocks[0].get(), stocks[1].get()}, CodeInfo()},
    };
    for (const Case& c : cases) {
        const std::size_t before = frame->shownCodes.size();
        CNalStockYjbg* window = GetResearchReportWindow(nullptr, true);
        ASSERT_NE(window, nullptr);
        const plat::WindowId id = window->id();
        window->StartSearch(c.stocks);
        ASSERT_TRUE(WaitFor([&] { return !plat::isWindow(id); }, 15000)) << c.named.codeText();
        ASSERT_EQ(frame->shownCodes.size(), before + 1) << c.named.codeText();
        EXPECT_EQ(frame->shownCodes.back(), c.named) << frame->shownCodes.back().codeText();
    }
}

TEST_F(ResearchWindowTest, FailuresStayInTheStatusLine)
{
    struct Case {
        const char* name;
        std::string service;
        std::vector<StockUserInfo*> stocks;
        std::string status;
    };
    const Case cases[] = {
        {"no service address", "", {stocks[0].get()}, "获取URL失败！"},
        {"no web address", "file:///etc", {stocks[0].get()}, "获取URL失败！"},
    };
    for (const Case& c : cases) {
        GetInfoServiceUser().m_strResearchUrl = c.service;
        CNalStockYjbg* window = GetResearchReportWindow(nullptr, true);
        window->StartSearch(c.stocks);
        ASSERT_TRUE(WaitFor([&] { return window->GetRunState() == CNalStockYjbg::kIdle && !window->IsWorkerActive(); }))
            << c.name;
        newstest::WaitFor([&] { return window->getDlgItemText(CNalStockYjbg::kStatusId) == c.status; }, 2000);
        EXPECT_EQ(window->getDlgItemText(CNalStockYjbg::kStatusId), c.status) << c.name;
        EXPECT_EQ(window->getDlgItemText(plat::IDOK), "开始") << c.name;
        EXPECT_TRUE(window->exists()) << c.name;
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ResearchWindowTest, WithoutThePageTemplatesNoEmptyPageIsShown)
{
    const std::filesystem::path templates = dir / "Setting" / "Style_HTML.dat";
    std::filesystem::remove(templates);
    const std::string page = plat::withSlash(plat::programDir()) + "Setting/SearChHtml.html";
    std::filesystem::remove(page);
    CNalStockYjbg* window = GetResearchReportWindow(nullptr, true);
    window->StartSearch({stocks[0].get()});
    ASSERT_TRUE(WaitFor([&] { return window->GetRunState() == CNalStockYjbg::kIdle && !window->IsWorkerActive(); }));
    newstest::WaitFor([&] { return window->getDlgItemText(CNalStockYjbg::kStatusId) == "获取数据失败！"; }, 2000);
    EXPECT_EQ(window->getDlgItemText(CNalStockYjbg::kStatusId), "获取数据失败！");
    EXPECT_EQ(window->getDlgItemText(plat::IDOK), "开始");
    EXPECT_TRUE(window->exists());
    EXPECT_FALSE(std::filesystem::exists(page));
    EXPECT_TRUE(frame->shown.empty());
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(ResearchWindowTest, OnlyNullStocksCloseAndAnEmptyListStaysIdle)
{
    CNalStockYjbg* idle = GetResearchReportWindow(nullptr, true);
    idle->StartSearch({});
    EXPECT_TRUE(idle->exists());
    EXPECT_EQ(idle->GetRunState(), CNalStockYjbg::kIdle);
    CNalStockYjbg* none = GetResearchReportWindow(nullptr, true);
    none->StartSearch({nullptr, nullptr});
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "没有要检索的股票信息！");
    EXPECT_FALSE(none->exists());
}

TEST_F(ResearchWindowTest, AnsweringNoToStopKeepsTheSearchRunning)
{
    server.setMode(webserver::Mode::holdBody);
    CNalStockYjbg* window = GetResearchReportWindow(nullptr, true);
    window->StartSearch(List());
    ASSERT_TRUE(server.waitForHeldBody(10000));
    plat::setModalHook([](const plat::ModalRequest&) { return plat::IDNO; });
    window->pressButton(plat::IDOK);
    EXPECT_EQ(window->getDlgItemText(plat::IDOK), "停止");
    EXPECT_EQ(window->GetRunState(), CNalStockYjbg::kWorkerRunning);
    plat::setModalHook([](const plat::ModalRequest&) { return plat::IDYES; });
    window->pressButton(plat::IDOK);
    EXPECT_EQ(window->GetRunState(), CNalStockYjbg::kStopRequested);
    server.setMode(webserver::Mode::answer);
    server.stop();
    ASSERT_TRUE(WaitFor([&] { return !window->IsWorkerActive(); }, 15000));
    EXPECT_TRUE(frame->shown.empty());
}

TEST_F(ResearchWindowTest, AnEleventhWindowClosesTheTenLiveOnes)
{
    std::vector<plat::WindowId> ids;
    for (int i = 0; i < 10; ++i) ids.push_back(GetResearchReportWindow(nullptr, true)->id());
    for (plat::WindowId id : ids) EXPECT_TRUE(plat::isWindow(id));
    CNalStockYjbg* newest = GetResearchReportWindow(nullptr, true);
    for (plat::WindowId id : ids) EXPECT_FALSE(plat::isWindow(id));
    EXPECT_TRUE(newest->exists());
    EXPECT_EQ(ResearchReportWindows().size(), 1u);
}

} // namespace
