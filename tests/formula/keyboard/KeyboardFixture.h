// The keyboard lookup over a small instrument table, a few indicators and a window that keeps
// what the lookup sends it.
#pragma once

#include "../tree/FormulaTreeFixture.h"

#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/StockUserInfo.h"
#include "formula/data/DragDataInfo.h"
#include "formula/keyboard/WndKeyboard.h"
#include "formula/manager/LibraryState.h"
#include "platform/base/Profile.h"
#include "platform/ui/App.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace formulatest {

struct StockRow {
    const char* code;
    const char* name;
    const char* abbrev;
};

// A market table of the rows, in order.
inline std::unique_ptr<CKtBourseInfo> MakeBourse(uint16_t market, const std::vector<StockRow>& rows)
{
    auto bourse = std::make_unique<CKtBourseInfo>(market);
    bourse->PrepareStockArray(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        StockUserInfo* s = bourse->GetStockAt(static_cast<int>(i));
        s->key = CodeInfo(market, rows[i].code);
        s->setName(rows[i].name);
        s->setPinyinText(rows[i].abbrev);
    }
    bourse->SetStockCount(static_cast<int>(rows.size()));
    return bourse;
}

// Keeps every "Compile Drag Data" it gets: the code and a copy of the record (or the formula).
class DragTarget : public plat::Window {
public:
    struct Got {
        plat::WParam code = 0;
        formula::DragDataInfo record;
        plat::LParam raw = 0;
    };
    std::vector<Got> got;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage("Compile Drag Data")) {
            Got g;
            g.code = w;
            g.raw = l;
            if (w != 0x1002 && l)
                std::memcpy(&g.record, reinterpret_cast<const void*>(l), sizeof g.record);
            got.push_back(g);
            return 0;
        }
        return plat::Window::onMessage(msg, w, l);
    }
};

class KeyboardTest : public FormulaTreeTest {
protected:
    void SetUp() override
    {
        FormulaTreeTest::SetUp();
        savedMain = formula::Library().mainWindow;
        formula::Library().mainWindow = host->id();
        ASSERT_TRUE(target.create(plat::CreateParams{}));
        shanghai = MakeBourse(0x1101, {{"600000", "浦发银行", "PFYH"}, {"600036", "招商银行", "ZSYH"}});
        shenzhen = MakeBourse(0x1201, {{"000001", "平安银行", "PAYH"}, {"000100", "TCL科技", "TCLKJ"}});
        AddFormula("MACD", 1, 16, "平滑异同平均");
        AddFormula("TLFX", 1, 16, "其他");
        AddFormula("TAO", 1, 16, "套利分析");
        AddFormula("HIDE", 1, 16 | 0x20000000, "隐藏");
    }
    void TearDown() override
    {
        keyboard.reset();
        formula::Library().mainWindow = savedMain;
        FormulaTreeTest::TearDown();
    }

    // The settings files of the shortcuts, written before the window is made.
    void WriteShortcuts(const std::vector<std::pair<std::string, std::string>>& keys)
    {
        const std::string setting = (dir / "Setting").string() + "/";
        plat::profile::writeString("页面风格", std::string_view("当前风格"), std::string_view("经典"),
                                   setting + "windowstyle.ini");
        for (const auto& [key, value] : keys)
            plat::profile::writeString("经典", std::string_view(key), std::string_view(value), setting + "KeyShortCut.ini");
    }

    formula::CWndKeyboard& MakeKeyboard()
    {
        keyboard = std::make_unique<formula::CWndKeyboard>();
        EXPECT_TRUE(keyboard->CreateHidden(*host));
        formula::ExpressRequest request(0x500);
        std::vector<formula::KtStockPosition*> ranges;
        formula::KtStockPosition a, b;
        a.count = 2;
        a.marketType = 0x1101;
        a.bourse = shanghai.get();
        b.count = 2;
        b.marketType = 0x1201;
        b.bourse = shenzhen.get();
        ranges = {&a, nullptr, &b};
        request.data = &ranges;
        keyboard->List().OnExpressRequest(0x500, request);
        return *keyboard;
    }

    // Lets the worker's newest pass reach the list.
    bool WaitForPass(formula::CKeyboardDataList& list)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (list.ShownPass() != list.LatestPass() && std::chrono::steady_clock::now() < until)
            plat::App::processEvents(5);
        return list.ShownPass() == list.LatestPass();
    }

    std::vector<std::string> Lines(const formula::CKeyboardDataList& list) const
    {
        std::vector<std::string> lines;
        for (int i = 0; i < list.getCount(); ++i)
            lines.push_back(list.getText(i));
        return lines;
    }

    std::vector<std::string> Search(uint16_t mode, const std::string& text)
    {
        formula::CKeyboardDataList& list = keyboard->List();
        list.SetSearchMode(mode);
        list.StartSearch(""); // a new mode alone starts no search
        list.StartSearch(text);
        EXPECT_TRUE(WaitForPass(list)) << text;
        return Lines(list);
    }

    plat::WindowId savedMain = 0;
    DragTarget target;
    std::unique_ptr<CKtBourseInfo> shanghai, shenzhen;
    std::unique_ptr<formula::CWndKeyboard> keyboard;
};

} // namespace formulatest
