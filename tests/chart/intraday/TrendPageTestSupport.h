// What the intraday keyboard, overlay and multi-day tests share: a view with a window, a code
// list and a popup, a page that records where its cross cursor went, the request round on the
// simulated clock and history-day answers.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "chart/intraday/CutStockTrend.h"
#include "chart/intraday/IntradayTestSupport.h"
#include "chart/intraday/TrendDetailReport.h"
#include "common/FolderBuilder.h"
#include "platform/base/Profile.h"
#include "platform/controls/Menu.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"

namespace trendpagetest {

using namespace intradaytest;

class PageView : public TrendView {
public:
    StockUserInfo* StepCode(StockUserInfo* current, int next) override
    {
        if (list.empty())
            return nullptr;
        at = (next ? at + 1 : at + int(list.size()) - 1) % int(list.size());
        return list[std::size_t(at)];
    }
    int TrackPopup(const void*, int x, int y, plat::Menu* menu, plat::Window* owner, int, void*) override
    {
        ++popups;
        return menu ? int(menu->trackPopupMenu(plat::TPM_RETURNCMD, x, y, owner)) : 0;
    }
    int DispatchPageMessage(int code, void* record) override
    {
        if (plat::MsgId(code) == TrendDetailReportMessage() && record) {
            detailKinds.push_back(static_cast<TrendDetailReportRequest*>(record)->kind);
            details.push_back(*static_cast<TrendDetailReportRequest*>(record));
        }
        return TrendView::DispatchPageMessage(code, record);
    }
    void GetViewRect(plat::Rect* rc) override
    {
        if (rc)
            *rc = {0, 0, 400, 300};
    }
    std::vector<StockUserInfo*> list;
    int at = 0;
    int popups = 0;
    std::vector<std::int32_t> detailKinds;
    std::vector<TrendDetailReportRequest> details;
};

// The cross cursor goes where the keys put it, as the mouse part of the page moves it.
class KeyPage : public CCutStockTrend {
public:
    using CCutStockTrend::CCutStockTrend;
    void MoveCrossCursor(int barIndex, int y, PaneHost* view) override
    {
        moves.push_back(barIndex);
        m_nCrossBarIndex = barIndex;
    }
    int CrossIndex() const { return m_nCrossBarIndex; }
    std::vector<int> moves;
};

class TrendPageFixture : public IntradayFixture {
protected:
    void SetUp() override
    {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        IntradayFixture::SetUp();
        plat::test::useSimulatedTimers(true);
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = {0, 0, 400, 300};
        ASSERT_TRUE(window.create(p));
        pageView.window = &window;
        pageView.SetKind(kTrendSubNone);
        std::filesystem::create_directories(box.dir() + "Setting/UserSeting");
        std::ofstream(GetUserSettingIniPath()) << "";
        plat::clearModalAnswers();
    }
    void TearDown() override
    {
        plat::setMenuTrackHook({});
        plat::clearModalAnswers();
        window.destroy();
        plat::test::useSimulatedTimers(false);
    }
    std::unique_ptr<KeyPage> Page(StockUserInfo* stock, std::uint32_t style = 0x3000)
    {
        return std::make_unique<KeyPage>(plat::Rect{0, 0, 400, 300}, &pageView, stock, int(style));
    }
    // The page's day: n minutes at 10000 + i.
    void FillDay(CCutStockTrend& page, int n)
    {
        std::vector<Item> items;
        for (int i = 0; i < n; ++i)
            items.push_back({10000 + i, std::uint32_t(100 * (i + 1))});
        Deliver(page, TrendAnswer(0x0E06, page.GetHandle(), page.GetStock()->key, Quote{10000, 10500, 9500, 10100, 100},
                                  items, kDate),
                &pageView);
    }
    // The round sent after the grace period: the combined requests that are not only registrations.
    std::vector<std::vector<std::uint8_t>> SentRequests()
    {
        batch.Fire();
        std::vector<std::vector<std::uint8_t>> out;
        for (const auto& p : sender.sent) {
            bool onlyRegistrations = true;
            for (const auto& part : SubRequests(p.bytes))
                if (charttest::U16At(part, 0) != 0x0A01 && charttest::U16At(part, 0) != 0x0A0A)
                    onlyRegistrations = false;
            if (!onlyRegistrations)
                out.push_back(p.bytes);
        }
        sender.sent.clear();
        return out;
    }
    // A history day (0x0304): date, previous close, n items at `price` with volumes rising.
    static std::vector<std::uint8_t> HistoryDay(std::uint32_t owner, const CodeInfo& code, std::int32_t date,
                                                std::int32_t price, int n, std::int32_t open = 0)
    {
        std::vector<std::uint8_t> b = AnswerHead(140 + 20 * std::size_t(n), 0x0304, owner, code);
        Put32(b, 16, std::uint32_t(date));
        Put32(b, 20, 9000);
        Put32(b, 24, std::uint32_t(open));
        Put16(b, 136, std::uint16_t(n));
        for (int i = 0; i < n; ++i) {
            Put32(b, 140 + 20 * std::size_t(i), std::uint32_t(price));
            Put32(b, 140 + 20 * std::size_t(i) + 4, std::uint32_t(100 * (i + 1)));
        }
        return b;
    }
    static int ReadDaysSetting() { return plat::profile::readInt("多日分时", "多日分时参数", -100, GetUserSettingIniPath()); }

    plat::Window window;
    PageView pageView;
    charttest::RecordingSender sender;
    TrendBatchTimers batch;
};

} // namespace trendpagetest
