// A trading-system test over a stand-in main window that answers the engine's requests from
// scripted bars, and a window that keeps the notices of a run.
#pragma once

#include "../tree/FormulaTreeFixture.h"

#include "common/instruments/StockUserInfo.h"
#include "formula/data/CompileDataRequests.h"
#include "formula/engine/NumericValue.h"
#include "formula/manager/LibraryState.h"
#include "formula/tradetest/ExchCalcMain.h"
#include "formula/tradetest/ExchStatistics.h"
#include "platform/ui/App.h"

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace formulatest {

inline constexpr uint32_t kFirstBarDate = 20240102;

// One stock's answer: closes in price units (high and low equal the close unless given) and the
// tested line; the value lines only when the condition names them.
struct ScriptedStock {
    std::vector<int32_t> closes;
    std::vector<double> line;
    std::vector<double> line1;
    std::vector<int32_t> highs, lows;
    int answer = 0;
};

inline void PutBar(std::vector<uint8_t>& out, uint32_t date, int32_t high, int32_t low, int32_t close)
{
    uint8_t bar[formula::kBarRecordSize] = {};
    std::memcpy(bar, &date, 4);
    std::memcpy(bar + 4, &close, 4);
    std::memcpy(bar + 8, &high, 4);
    std::memcpy(bar + 12, &low, 4);
    std::memcpy(bar + 16, &close, 4);
    out.insert(out.end(), bar, bar + sizeof bar);
}

// The stock's bar records as the main program answers them.
inline std::vector<uint8_t> MakeRecords(const ScriptedStock& s)
{
    std::vector<uint8_t> records;
    for (size_t j = 0; j < s.closes.size(); ++j)
        PutBar(records, kFirstBarDate + uint32_t(j), j < s.highs.size() ? s.highs[j] : s.closes[j],
               j < s.lows.size() ? s.lows[j] : s.closes[j], s.closes[j]);
    return records;
}

// The stock's data as the walks read it (divisor 100).
inline formula::ExchStockData MakeData(const ScriptedStock& s)
{
    formula::ExchStockData d;
    d.SetBars(MakeRecords(s).data(), int(s.closes.size()));
    d.lines[0] = s.line;
    d.lines[1] = s.line1;
    d.divisor = 100;
    return d;
}

// Answers "Compile Data" 0x42 (scripted bars and lines), 0x44 (100) and 0x13 (the table's record,
// or a default record for a code it does not know).
class StandInMain : public plat::Window {
public:
    std::map<std::string, ScriptedStock> scripts;
    std::vector<std::unique_ptr<StockUserInfo>> table;
    StockUserInfo defaultRecord;
    std::function<void(const std::string& code)> onStock; // called before each 0x42 answer
    // Answers the codes the stand-in does not serve itself (0 without it).
    std::function<plat::LParam(plat::WParam w, plat::LParam l)> onOther;
    int stockRequests = 0;
    // The requests in arrival order: "13 600000", "42 600000", "44" (the divisor names no code).
    std::vector<std::string> requests;
    // What the last stock request asked for (its pointers are the engine's and stay out).
    struct Asked {
        std::string lineName, value1Text, value2Text;
        int32_t endDate = 0, startDate = 0, lineCapacity = 0, barCapacity = -1, reserved = 0, periodCode = 0,
                exRights = 0, buffersCapacity = 0;
        bool formulaGiven = false;
    } asked;

    StandInMain() { defaultRecord.key = CodeInfo(0x1101, "000001"); }

    StockUserInfo* AddStock(const std::string& code, const std::string& name, const ScriptedStock& script)
    {
        auto s = std::make_unique<StockUserInfo>();
        s->key = CodeInfo(0x1101, code);
        s->setName(name);
        table.push_back(std::move(s));
        scripts[code] = script;
        return table.back().get();
    }

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg != plat::registerMessage("Compile Data"))
            return plat::Window::onMessage(msg, w, l);
        if (w == 0x44) {
            requests.push_back("44");
            return 100;
        }
        if (w == 0x13) {
            const auto* code = reinterpret_cast<const CodeInfo*>(l);
            requests.push_back("13 " + (code ? code->codeText() : std::string()));
            for (const auto& s : table)
                if (code && s->key == *code)
                    return reinterpret_cast<plat::LParam>(s.get());
            return reinterpret_cast<plat::LParam>(&defaultRecord);
        }
        if (w != 0x42)
            return onOther ? onOther(w, l) : 0;
        ++stockRequests;
        auto* request = reinterpret_cast<formula::TExchStockRequest*>(l);
        const std::string code = CodeInfo::fromBytes(request->code).codeText();
        requests.push_back("42 " + code);
        auto text = [](const std::string* t) { return t ? *t : std::string("(none)"); };
        asked = {text(request->lineName),
                 text(request->value1Text),
                 text(request->value2Text),
                 int32_t(request->endDate),
                 int32_t(request->startDate),
                 request->lineCapacity,
                 request->barCapacity,
                 request->reserved,
                 request->periodCode,
                 request->exRights,
                 request->lines->capacity,
                 request->formula != nullptr};
        if (onStock)
            onStock(code);
        auto it = scripts.find(code);
        if (it == scripts.end())
            return 100;
        const ScriptedStock& s = it->second;
        bars_[code] = MakeRecords(s);
        request->bars = bars_[code].data();
        formula::TExchLineBuffers& lines = *request->lines;
        auto fill = [&](int k, const std::vector<double>& values) {
            std::vector<formula::DoubleValue> source;
            for (size_t i = 0; i < std::min<size_t>(values.size(), size_t(lines.capacity)); ++i)
                source.emplace_back(values[i]);
            lines.SetLine(source.data(), int(source.size()), k);
        };
        fill(0, s.line);
        fill(1, s.line1);
        return s.answer;
    }

private:
    std::map<std::string, std::vector<uint8_t>> bars_;
};

// Keeps the notices of a run: (wParam, lParam) in arrival order.
class NoticeWindow : public plat::Window {
public:
    std::vector<std::pair<plat::WParam, plat::LParam>> got;
    static plat::MsgId Message() { return plat::registerMessage("Exch Test Notice"); }

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == Message()) {
            got.emplace_back(w, l);
            return 0;
        }
        return plat::Window::onMessage(msg, w, l);
    }
};

class ExchTest : public FormulaTreeTest {
protected:
    void SetUp() override
    {
        FormulaTreeTest::SetUp();
        savedMain = formula::Library().mainWindow;
        ASSERT_TRUE(main.create(plat::CreateParams{}));
        ASSERT_TRUE(notices.create(plat::CreateParams{}));
        formula::Library().mainWindow = main.id();
        formula::CommissionRate = 0.0035;
        formula::TestStartDate = 20240102;
        formula::TestEndDate = 20241231;
    }
    void TearDown() override
    {
        formula::Library().mainWindow = savedMain;
        FormulaTreeTest::TearDown();
    }

    // A formula in the shared map with numeric parameters (name, value, min, max, step).
    struct Param {
        const char* name;
        double value, min, max, step;
    };
    formula::CExpression* AddTestFormula(const std::string& name, int kind, const std::vector<Param>& params = {})
    {
        formula::CExpression* f = AddFormula(name, kind)->GetExpression();
        for (const Param& p : params) {
            auto* n = new formula::CNumericValue(p.value);
            n->SetMin(p.min);
            n->SetMax(p.max);
            n->SetStep(p.step);
            f->AddParam(p.name, n);
        }
        return f;
    }

    // A test of the formula over the stocks, per-stock model, capital 100000, condition "> 0".
    std::unique_ptr<formula::CExchCalcMain> MakeTest(formula::CExpression* formula,
                                                     const std::vector<StockUserInfo*>& stocks)
    {
        auto test = std::make_unique<formula::CExchCalcMain>();
        Configure(*test, formula, stocks);
        return test;
    }
    // The same settings for a test made elsewhere (the wizard's own).
    void Configure(formula::CExchCalcMain& target, formula::CExpression* formula, const std::vector<StockUserInfo*>& stocks)
    {
        formula::CExchCalcMain* test = &target;
        test->SetFormula(formula);
        formula::TExchModel model;
        model.stocks = stocks;
        test->ApplySettings(&model);
        formula::TExchBuy buy;
        buy.testDays = 400;
        buy.lineName = "ENTER";
        buy.condition.kind = 0;
        buy.condition.value1 = "0";
        test->ApplySettings(&buy);
        formula::TExchSell sell;
        sell.closeAfterOn = 0;
        test->ApplySettings(&sell);
        test->SetNotifyTarget(notices.id(), NoticeWindow::Message());
    }

    // Starts the run and serves the UI thread until the worker has left, then takes the notices.
    int Run(formula::CExchCalcMain& test)
    {
        if (test.Start() != 0)
            return -1;
        for (int i = 0; i < 100000 && !test.IsWorkerDone(); ++i)
            plat::App::processEvents(5);
        plat::App::processEvents();
        return test.RunState();
    }

    // The code of the run's last notice (7774 finished, 7773 failed) and its value.
    std::pair<plat::WParam, plat::LParam> LastNotice() const
    {
        return notices.got.empty() ? std::pair<plat::WParam, plat::LParam>{0, 0} : notices.got.back();
    }

    StandInMain main;
    NoticeWindow notices;
    plat::WindowId savedMain = 0;
};

} // namespace formulatest
