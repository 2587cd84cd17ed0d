// What the alarm tests share: a stand-in main program that answers the alarm windows' requests
// from a small instrument table and records what they send, and the library's alarm state
// reset around each test.
#pragma once

#include "formula/tree/FormulaTreeFixture.h"

#include "common/instruments/StockUserInfo.h"
#include "formula/alarms/DlgAlarmMan.h"
#include "formula/data/DragDataInfo.h"
#include "formula/data/ExchangeRecords.h"
#include "formula/manager/LibraryState.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace formulatest {

struct SentRequest {
    plat::WParam code = 0;
    plat::LParam argument = 0;
};

// The main window of the terminal as the alarm windows see it.
class AlarmMain : public plat::Window {
public:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage(formula::kMsgCompileDragData)) {
            drags.push_back(*reinterpret_cast<const formula::DragDataInfo*>(l));
            return 0;
        }
        if (msg != plat::registerMessage(formula::kMsgCompileData))
            return plat::Window::onMessage(msg, w, l);
        sent.push_back({w, l});
        switch (w) {
        case 0x13: return reinterpret_cast<plat::LParam>(Find(*reinterpret_cast<const CodeInfo*>(l)));
        case 0x17: return takeKeys;
        case 0x18:
            reinterpret_cast<plat::Window*>(l)->send(msg, 0, reinterpret_cast<plat::LParam>(&blockNames));
            return 0;
        case 0x19: calcSizes.push_back(reinterpret_cast<std::vector<std::unique_ptr<formula::AlarmCalcData>>*>(l)->size()); return 0;
        case 0x1F: {
            const auto it = blocks.find(*reinterpret_cast<const std::string*>(l));
            return it == blocks.end() ? 0 : plat::LParam(it->second.size());
        }
        case 0x1E: {
            const auto* record = reinterpret_cast<const formula::BlockCopyRecord*>(l);
            const auto it = blocks.find(*record->block);
            if (it == blocks.end() || it->second.size() > record->stocks->size())
                return 0;
            std::copy(it->second.begin(), it->second.end(), record->stocks->begin());
            return 1;
        }
        case 0x20:
            if (l != -1)
                reinterpret_cast<plat::Window*>(l)->send(msg, 0, reinterpret_cast<plat::LParam>(&selected));
            return plat::LParam(selected.size());
        default: return 0;
        }
    }
    // The table's record, or the default record for an unknown code.
    StockUserInfo* Find(const CodeInfo& code)
    {
        for (const auto& s : table)
            if (s->key == code)
                return s.get();
        return fallback;
    }
    StockUserInfo* Add(uint16_t market, const char* code, const char* name)
    {
        auto stock = std::make_unique<StockUserInfo>();
        stock->key = CodeInfo(market, code);
        stock->name = name;
        table.push_back(std::move(stock));
        return table.back().get();
    }
    std::vector<plat::WParam> Codes() const
    {
        std::vector<plat::WParam> out;
        for (const SentRequest& r : sent)
            out.push_back(r.code);
        return out;
    }

    std::vector<std::unique_ptr<StockUserInfo>> table;
    StockUserInfo* fallback = nullptr;
    std::vector<SentRequest> sent;
    std::vector<size_t> calcSizes;
    std::vector<formula::DragDataInfo> drags;
    std::vector<std::string> blockNames;
    std::map<std::string, std::vector<StockUserInfo*>> blocks;
    std::vector<StockUserInfo*> selected;
    plat::LParam takeKeys = 0;
};

class AlarmTest : public FormulaTreeTest {
protected:
    void SetUp() override
    {
        FormulaTreeTest::SetUp();
        formula::Library() = formula::LibraryState();
        formula::AlarmRunning() = 0;
        formula::AlarmCalcPeriod() = formula::kAlarmPeriodDefault;
        plat::test::useSimulatedTimers(true);
        shanghai = main.Add(0x1101, "000001", "上证指数");
        main.fallback = shanghai;
        shenzhen = main.Add(0x1201, "000001", "平安银行");
        pufa = main.Add(0x1101, "600000", "浦发银行");
        ASSERT_TRUE(main.create(plat::CreateParams{}));
        formula::Library().mainWindow = main.id();
    }
    void TearDown() override
    {
        plat::clearModalAnswers();
        plat::test::useSimulatedTimers(false);
        main.destroy();
        formula::Library() = formula::LibraryState();
        formula::AlarmRunning() = 0;
        formula::AlarmCalcPeriod() = formula::kAlarmPeriodDefault;
        FormulaTreeTest::TearDown();
    }
    // Queues an answer for the next message box and keeps its text.
    std::shared_ptr<std::string> NextBox(int answer = plat::IDOK)
    {
        auto told = std::make_shared<std::string>();
        plat::pushModalAnswer([told, answer](const plat::ModalRequest& r) {
            *told = r.text;
            return answer;
        });
        return told;
    }
    std::string SettingFile(const char* name) const { return (dir / "Setting" / name).string(); }
    plat::MsgId CompileData() const { return plat::registerMessage(formula::kMsgCompileData); }

    AlarmMain main;
    StockUserInfo* shanghai = nullptr;
    StockUserInfo* shenzhen = nullptr;
    StockUserInfo* pufa = nullptr;
};

} // namespace formulatest
