// What the analysis page's key, mouse and mark tests share: a view window and a frame window
// that record what they are sent, a view that copies the records the page dispatches, formulas
// the page can find, and laid-out day pages.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "chart/PainterTestSupport.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/kline/TechDetailReport.h"
#include "chart/kline/TechPageTestSupport.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/PublicData.h"
#include "host/ReplayRecord.h"
#include "host/KeyInput.h"
#include "platform/base/Time.h"
#include "platform/ui/Input.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"
#include "view/core/OwnFormulaSupport.h"

namespace techinputtest {

using namespace techpagetest;

// Records every message and command it is sent.
class RecorderWindow : public plat::Window {
public:
    struct Got {
        plat::MsgId msg;
        plat::WParam w;
        plat::LParam l;
    };
    std::vector<Got> got;
    bool Has(plat::MsgId msg, plat::WParam w) const
    {
        for (const Got& g : got)
            if (g.msg == msg && g.w == w)
                return true;
        return false;
    }

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        got.push_back({msg, w, l});
        return 0;
    }
    bool onCommand(std::uint32_t id, std::uint32_t, plat::WindowId) override
    {
        got.push_back({plat::WM_COMMAND, id, 0});
        return true;
    }
    void onRButtonUp(std::uint32_t flags, plat::Point) override { got.push_back({plat::WM_RBUTTONUP, flags, 0}); }
};

// A provider whose frame window is the recorder.
class InputFrame : public TechFrame {
public:
    plat::WindowId GetFrameWnd() override { return window ? window->id() : 0; }
    RecorderWindow* window = nullptr;
};

// Copies the records the page hands its view while they still live.
class InputView : public intradaytest::TrendView {
public:
    int DispatchPageMessage(int code, void* record) override
    {
        codes.push_back(code);
        if (code == int(plat::registerMessage("OST_OPEN_DETAIL_REPORT")) && record)
            reports.push_back(*static_cast<TechDetailReportRequest*>(record));
        if (code == kReplayCommand && record)
            replays.push_back(*static_cast<ReplayRecord*>(record));
        if (code == 30010 && record)
            tips.push_back(*static_cast<DataTipInfo*>(record));
        return 1;
    }
    bool Dispatched(int code) const { return std::find(codes.begin(), codes.end(), code) != codes.end(); }
    std::vector<int> codes;
    std::vector<TechDetailReportRequest> reports;
    std::vector<ReplayRecord> replays;
    std::vector<DataTipInfo> tips;
};

class TechInputFixture : public TechPageFixture {
protected:
    void SetUp() override
    {
        TechPageFixture::SetUp();
        plat::setModalHook([](const plat::ModalRequest&) { return plat::IDOK; });
        BuildSharedObjectTable(GetPublicData(), {});
        plat::setModalHook(nullptr);
        for (const auto& [kind, name] :
             std::vector<std::pair<int, std::string>>{{1, "MA"}, {1, "VOL"}, {1, "KDJ"}, {8, "COLORA"}})
            Add(std::uint8_t(kind), name);
        for (RecorderWindow* w : {&viewWindow, &frameWindow}) {
            plat::CreateParams p;
            p.style = plat::WS_POPUP;
            p.rect = {0, 0, 800, 600};
            ASSERT_TRUE(w->create(p));
        }
        input.window = &viewWindow;
        tech.reset();
        auto own = std::make_unique<InputFrame>();
        provider = own.get();
        provider->window = &frameWindow;
        tech = std::move(own);
        GetPublicData()->ClearOptions(kOptionCrossActive, 0);
        ClearKeyInput();
        plat::clearModalAnswers();
    }
    void TearDown() override
    {
        plat::test::injectKey(viewWindow, plat::WM_KEYUP, plat::VK_CONTROL, 0);
        plat::test::injectKey(viewWindow, plat::WM_KEYUP, plat::VK_SHIFT, 0);
        plat::setModalHook(nullptr);
        ClearKeyInput();
        GetPublicData()->ClearOptions(kOptionCrossActive, 0);
        ClearVariableMap(GetPublicData()->GetVarMap1());
        ClearVariableMap(GetGlobalVariableMap());
        input.window = nullptr;
        viewWindow.destroy();
        frameWindow.destroy();
        TechPageFixture::TearDown();
    }
    formula::CExpression* Add(std::uint8_t kind, const std::string& name)
    {
        formulas[name] = std::make_unique<ownformula::OwnFormula>(name, kind);
        entries[name] = std::make_unique<ownformula::OwnValue>(formulas[name].get());
        GetPublicData()->GetVarMap1()->SetAt(FormulaTypedName(formulas[name].get()), entries[name].get());
        return formulas[name].get();
    }
    void Hold(std::uint32_t vk) { plat::test::injectKey(viewWindow, plat::WM_KEYDOWN, vk, 0); }
    void Release(std::uint32_t vk) { plat::test::injectKey(viewWindow, plat::WM_KEYUP, vk, 0); }
    // Weekday bars from the date on, close 1000 + i.
    static std::vector<WireBar> DayBars(int n, int from = 20230102)
    {
        std::vector<WireBar> bars;
        int d = from;
        for (int i = 0; i < n; ++i) {
            bars.push_back(Bar(std::uint32_t(d), 1000 + i));
            d = plat::addDays(d, plat::dayOfWeekPacked(d) == 5 ? 3 : 1);
        }
        return bars;
    }
    // A day page of n bars laid out on 800 x 600.
    std::unique_ptr<CCutTechAnalysis> DayPage(int n, StockUserInfo* stock = nullptr, int figures = 3)
    {
        if (!stock)
            stock = Stock(0x1101, "600000");
        auto page = std::make_unique<CCutTechAnalysis>(plat::Rect{0, 0, 800, 600}, &input, stock, figures, 6, 0, 0,
                                                       nullptr);
        Deliver(*page, KLineReply(page->GetHandle(), stock->key, 6, DayBars(n)), &input);
        const plat::Rect rect{0, 0, 800, 600};
        page->SetRect(&rect, &input);
        return page;
    }
    // A point over the bar in the main figure, at its close.
    static plat::Point Over(CCutTechAnalysis& page, int index)
    {
        CDrawTechKLine* main = page.GetMainFigure();
        const StockDay& bar = page.GetMainData()->Bars()[std::size_t(index)];
        const plat::Rect draw = main->GetLinear()->GetDrawRect();
        return {main->GetBarXAbs(index), draw.bottom - main->GetLinear()->ValueToY(double(bar.close))};
    }

    RecorderWindow viewWindow;
    RecorderWindow frameWindow;
    InputView input;
    InputFrame* provider = nullptr;
    std::map<std::string, std::unique_ptr<ownformula::OwnFormula>> formulas;
    std::map<std::string, std::unique_ptr<ownformula::OwnValue>> entries;
};

} // namespace techinputtest
