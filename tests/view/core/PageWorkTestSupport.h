// What the tests of page requests, opening by code, pane views and side panes share: a frame
// with a stock table, request probes, recording page-open services and a recording tool bar.
#pragma once

#include "app/bars/DlgToolBarRight.h"
#include "chart/CutPane.h"
#include "chart/CutRMainManager.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/StockLookup.h"
#include "frame/FrameTestSupport.h"
#include "view/ViewCutPage.h"
#include "view/core/PageOpenServices.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pagework {

using namespace frametest;

// A pane that answers a fixed request and counts what it was asked.
struct RequestPane : CCutPane {
    explicit RequestPane(std::vector<std::uint8_t> request = {}) : bytes(std::move(request)) {}
    std::uint8_t* GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type, int reserved,
        std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths) override
    {
        ++calls;
        serials.push_back(serial);
        if (outLength) *outLength = int(bytes.size());
        return bytes.empty() ? nullptr : bytes.data();
    }
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> serials;
    int calls = 0;
};

// The right-hand manager with a request of its own.
struct RequestManager : CCutRMainManager {
    RequestManager(int kind, std::vector<std::uint8_t> request)
        : CCutRMainManager(kind, nullptr, nullptr), bytes(std::move(request)) {}
    std::uint8_t* GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type, int reserved,
        std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths) override
    {
        serials.push_back(serial);
        if (outLength) *outLength = int(bytes.size());
        return bytes.data();
    }
    CKtDrawObj* FindTabFigure(std::uint32_t id) override { return id == 40004 ? this : nullptr; }
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> serials;
};

// Gives a view a current pane of its own.
inline RequestPane* GivePane(CKtView& view, std::vector<std::uint8_t> request = {}, ViewPane slot = ViewPane::ShSzIndex)
{
    auto pane = std::make_unique<RequestPane>(std::move(request));
    RequestPane* raw = pane.get();
    view.Panes().SetOwn(slot, std::move(pane));
    view.SetCurrentPane(raw);
    return raw;
}

// What the page-open services were asked.
struct RecordingPageServices : PageOpenServices {
    PageFrame* OpenPageFrame(int viewType, bool create) override
    {
        opened.emplace_back(viewType, create);
        return quoteFrame;
    }
    void PostPageHint(const std::string& text) override { hints.push_back(text); }
    PageFrame* LoadPageLayout(PageFrame* frame, const std::string& name, const CodeInfo* code) override
    {
        layouts.push_back(name);
        return layoutFrame;
    }
    void OfferNewPage(const std::string& name) override { offers.push_back(name); }
    CKtChildFrame* quoteFrame = nullptr;
    CKtChildFrame* layoutFrame = nullptr;
    std::vector<std::pair<int, bool>> opened;
    std::vector<std::string> hints;
    std::vector<std::string> layouts;
    std::vector<std::string> offers;
};

// The right-hand tool bar's calls.
struct RecordingToolBar : CDlgToolBarRight {
    void OnPageTypeChanged(int show, int type, const StockUserInfo* record) override { shows.push_back({show, type}); }
    void OnInstrumentChanged(std::uint16_t market) override { markets.push_back(market); }
    std::vector<std::pair<int, int>> shows;
    std::vector<std::uint16_t> markets;
};

// A main frame with child frames, the Shanghai table (indices 1A0001, 1A0002; shares 600000,
// 600015, 600007) and the recording services.
class PageWorkTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ClearAllBourses();
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20051215, 1,
                      {{"指数", 0x1100, 2, 0}, {"A股", 0x1101, 3, 2}},
                      {{"上证指数", 0x1100, "1A0001", 1, 0},
                       {"A股指数", 0x1100, "1A0002", 2, 0},
                       {"浦发银行", 0x1101, "600000", 3, 0},
                       {"华夏银行", 0x1101, "600015", 4, 0},
                       {"中国国贸", 0x1101, "600007", 5, 0}})),
            nullptr);
        SetPageOpenServicesForTests(&services);
    }
    void TearDown() override
    {
        SetPageOpenServicesForTests(nullptr);
        FrameTest::TearDown();
        ClearAllBourses();
    }
    static StockUserInfo* Stock(const char* code) { return FindStockByCodeText(code, 0x1100, kFindByCode, false); }
    static formula::FormulaParamInfo Record(int kind, const StockUserInfo* stock, std::int32_t period = 0)
    {
        formula::FormulaParamInfo r;
        r.first = kind;
        r.second = period;
        if (stock) {
            r.market = stock->key.market;
            std::copy(std::begin(stock->key.code), std::end(stock->key.code), r.code);
        }
        return r;
    }
    RecordingPageServices services;
};

} // namespace pagework
