// What the block-analysis tests share: a stand-in main program that builds the tab list, fills a
// tab's blocks when asked, hands out per-instrument values for a computation and records what
// the windows send; instruments of its own table.
#pragma once

#include "formula/tree/FormulaTreeFixture.h"

#include "common/instruments/StockUserInfo.h"
#include "formula/data/DragDataInfo.h"
#include "formula/data/ExchangeRecords.h"
#include "formula/manager/LibraryState.h"
#include "platform/ui/ModalHook.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace formulatest {

struct BlockSent {
    plat::WParam code = 0;
    plat::LParam argument = 0;
};

class BlockMain : public plat::Window {
public:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage(formula::kMsgCompileDragData)) {
            drags.push_back({w, *reinterpret_cast<const formula::DragDataInfo*>(l)});
            return 0;
        }
        if (msg != plat::registerMessage(formula::kMsgCompileData))
            return plat::Window::onMessage(msg, w, l);
        sent.push_back({w, l});
        switch (w) {
        case 0x16: dialog = reinterpret_cast<plat::Window*>(l); return 0;
        case 0x0A:
            if (l == 0) {
                if (dialog)
                    dialog->send(msg, 0, reinterpret_cast<plat::LParam>(&tabs));
            } else {
                for (auto& block : later[int(l)])
                    tabs[size_t(l)]->blocks.push_back(std::move(block));
                later.erase(int(l));
                if (dialog)
                    dialog->send(msg, 2, l);
            }
            return 0;
        case 0x0B: {
            formula::BlockTypeInfo& tab = *tabs[size_t(l)];
            tab.stocks.clear();
            tab.results.clear();
            tab.otherData.clear();
            for (const auto& block : tab.blocks)
                for (StockUserInfo* s : block->stocks)
                    if (std::find(tab.stocks.begin(), tab.stocks.end(), s) == tab.stocks.end())
                        tab.stocks.push_back(s);
            for (StockUserInfo* s : tab.stocks) {
                tab.results.push_back(std::make_unique<formula::BlockCalcRet>(values[s]));
                auto weight = std::make_unique<formula::BlockOtherData>();
                weight->value = weights.count(s) ? weights[s] : 1.0;
                tab.otherData.push_back(std::move(weight));
            }
            if (answerAtOnce && dialog)
                dialog->send(msg, 1, l);
            return 0;
        }
        case 0x13: {
            const auto* code = reinterpret_cast<const CodeInfo*>(l);
            for (const auto& s : table)
                if (code && s->key == *code)
                    return reinterpret_cast<plat::LParam>(s.get());
            return reinterpret_cast<plat::LParam>(fallback);
        }
        default: return 0;
        }
    }
    StockUserInfo* Add(uint16_t market, const std::string& code, const std::string& name)
    {
        auto stock = std::make_unique<StockUserInfo>();
        stock->key = CodeInfo(market, code);
        stock->name = name;
        table.push_back(std::move(stock));
        return table.back().get();
    }
    formula::BlockTypeInfo& Tab(const std::string& name)
    {
        tabs.push_back(std::make_unique<formula::BlockTypeInfo>());
        tabs.back()->name = name;
        return *tabs.back();
    }
    static std::unique_ptr<formula::BlockInfo> Block(const std::string& name, std::vector<StockUserInfo*> stocks)
    {
        auto block = std::make_unique<formula::BlockInfo>();
        block->name = name;
        block->stocks = std::move(stocks);
        return block;
    }
    std::vector<plat::WParam> Codes() const
    {
        std::vector<plat::WParam> out;
        for (const BlockSent& s : sent)
            out.push_back(s.code);
        return out;
    }
    std::vector<plat::LParam> ArgumentsOf(plat::WParam code) const
    {
        std::vector<plat::LParam> out;
        for (const BlockSent& s : sent)
            if (s.code == code)
                out.push_back(s.argument);
        return out;
    }

    formula::BlockTypeList tabs;
    std::map<int, std::vector<std::unique_ptr<formula::BlockInfo>>> later; // blocks of tab n, given on 0x0A n
    std::map<StockUserInfo*, formula::BlockCalcRet> values;
    std::map<StockUserInfo*, double> weights;
    std::vector<std::unique_ptr<StockUserInfo>> table;
    StockUserInfo* fallback = nullptr;
    plat::Window* dialog = nullptr;
    bool answerAtOnce = true;
    std::vector<BlockSent> sent;
    std::vector<std::pair<plat::WParam, formula::DragDataInfo>> drags;
};

class BlockAnalysisTest : public FormulaTreeTest {
protected:
    void SetUp() override
    {
        FormulaTreeTest::SetUp();
        formula::Library() = formula::LibraryState();
        ASSERT_TRUE(main.create(plat::CreateParams{}));
        formula::Library().mainWindow = main.id();
    }
    void TearDown() override
    {
        plat::clearModalAnswers();
        plat::setModalHook(nullptr);
        main.destroy();
        formula::Library() = formula::LibraryState();
        FormulaTreeTest::TearDown();
    }
    std::string SettingFile(const char* name) const { return (dir / "Setting" / name).string(); }
    void WriteSetting(const char* name, const std::string& bytes) const
    {
        std::ofstream(SettingFile(name), std::ios::binary) << bytes;
    }
    std::string ReadSetting(const char* name) const
    {
        std::ifstream in(SettingFile(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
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

    BlockMain main;
};

} // namespace formulatest
