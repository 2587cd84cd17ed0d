// The trading-system test wizard over the stand-in main window: made with a test's settings,
// its buttons pressed, its steps clicked and its runs served to their end.
#pragma once

#include "ExchFixture.h"

#include "formula/tradetest/DlgSingleExchCalcResult.h"
#include "formula/tradetest/SheetExchMain.h"
#include "formula/tradetest/WizPageExchBase.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/Input.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"

namespace formulatest {

using namespace formula;

class SheetExchMainTest : public ExchTest {
protected:
    void SetUp() override
    {
        ExchTest::SetUp();
        plat::test::resetInjectedState();
    }
    void TearDown() override
    {
        wizard.reset();
        plat::clearModalAnswers();
        ExchTest::TearDown();
    }

    CSheetExchMain& Make(CExpression* f, const std::vector<StockUserInfo*>& stocks)
    {
        wizard = std::make_unique<CSheetExchMain>(host.get());
        Configure(wizard->Test(), f, stocks);
        // The close page lets no test go without a rule: one that flat prices never meet.
        TExchSell sell = wizard->Test().Sell();
        sell.drawdownOn = 1;
        wizard->Test().ApplySettings(&sell);
        EXPECT_TRUE(wizard->Create(host.get()));
        wizard->show(plat::SW_SHOW);
        return *wizard;
    }
    // A stock whose line buys on the first bar.
    StockUserInfo* Stock(const std::string& code)
    {
        ScriptedStock s;
        s.closes.assign(20, 1000);
        s.line.assign(20, 0);
        s.line[0] = 1;
        return main.AddStock(code, "浦发银行", s);
    }
    // Back, Next, "执行" enabled.
    std::string Buttons() const
    {
        std::string s;
        for (int id : {kIdWizardBack, kIdWizardNext, kIdWizardFinish})
            s += wizard->item(id)->isEnabled() ? "1" : "0";
        return s;
    }
    std::string FinishText() const { return wizard->getDlgItemText(kIdWizardFinish); }
    void Press(int id) { wizard->send(plat::WM_COMMAND, static_cast<plat::WParam>(id), 0); }
    plat::LParam Notice(plat::WParam w, plat::LParam l)
    {
        return wizard->send(plat::registerMessage("Compile Data"), w, l);
    }
    void ClickStep(int index)
    {
        const plat::Rect r = wizard->Strip().GetItem(index)->rect;
        const plat::Point p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        plat::test::injectMouse(wizard->Strip(), plat::WM_LBUTTONDOWN, p);
        plat::test::injectMouse(wizard->Strip(), plat::WM_LBUTTONUP, p);
    }
    // Serves the UI thread until the run has ended and its end notice was handled.
    void RunToEnd()
    {
        for (int i = 0; i < 100000 && (!wizard->Test().IsWorkerDone() || FinishText() == kExchTextStop); ++i)
            plat::App::processEvents(5);
        plat::App::processEvents();
    }
    int ActiveId() const { return wizard->GetActivePage() ? wizard->GetActivePage()->m_pageId : 0; }

    std::unique_ptr<CSheetExchMain> wizard;
};

} // namespace formulatest
