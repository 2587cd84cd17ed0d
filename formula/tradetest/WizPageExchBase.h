// The pages of the trading-system test wizard: the base that hands a page's settings copy to
// the test and turns Enter into the wizard's Next, and the six pages over it.
#pragma once

#include "formula/manager/OstNewWizPage.h"
#include "formula/tradetest/ExchSettings.h"

#include <cstdint>
#include <memory>
#include <string>

class CBaseListCtrl;

namespace formula {

class CExchCalcMain;

// The wizard's test while the wizard is open.
extern CExchCalcMain* WizardTest;

inline constexpr int32_t kPageExchSelIndicator = 134;
inline constexpr int32_t kPageExchBuy = 135;
inline constexpr int32_t kPageExchSell = 136;
inline constexpr int32_t kPageExchModel = 137;
inline constexpr int32_t kPageExchResult = 138;
inline constexpr int32_t kPageUnionExchResult = 7121;
inline constexpr int kIdExchPageTitle = 7040;
inline constexpr int kIdExchRunList = 7090;

class CWizPageExchBase : public COstNewWizPage {
public:
    CWizPageExchBase(int32_t id, const std::string& title);
    ~CWizPageExchBase() override;

    // Copies the page's settings into the test (WizardTest when null): the copy's result.
    virtual int ApplyToTest(CExchCalcMain* test);
    // As ApplyToTest, then the optimisation settings of WizardTest take the formula's
    // parameters; 1 only when both succeed.
    virtual int ApplyFormulaToTest(CExchCalcMain* test);
    // Reads the controls into the settings copy; true lets the page go.
    virtual int SaveControls() { return 0; }
    virtual int LoadPageSettings(const TExchHead* settings) { return 0; }

    const TExchHead* PageSettings() const { return m_pSettings; }

protected:
    bool OnInitPage() override;
    bool preTranslateMessage(plat::Msg& msg) override;
    void onKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags) override;

    TExchHead* m_pSettings = nullptr;
};

// A page that edits its own copy of one settings object.
template <class T>
class CWizPageExchEditing : public CWizPageExchBase {
public:
    CWizPageExchEditing(int32_t id, const std::string& title) : CWizPageExchBase(id, title) { m_pSettings = &m_settings; }
    int LoadPageSettings(const TExchHead* settings) override
    {
        const auto* typed = dynamic_cast<const T*>(settings);
        if (!typed)
            return 0;
        m_settings = *typed;
        return 1;
    }
    const T& Copy() const { return m_settings; }

protected:
    T m_settings;
};

class CWizPageExchSelIndicator : public CWizPageExchEditing<TExchExp> {
public:
    CWizPageExchSelIndicator() : CWizPageExchEditing(kPageExchSelIndicator, "选择方法") {}
};

class CWizPageExchBuy : public CWizPageExchEditing<TExchBuy> {
public:
    CWizPageExchBuy() : CWizPageExchEditing(kPageExchBuy, "买入设置") {}
    // Shows the settings copy in the controls.
    virtual void RefreshControls() {}
};

class CWizPageExchSell : public CWizPageExchEditing<TExchSell> {
public:
    CWizPageExchSell() : CWizPageExchEditing(kPageExchSell, "平仓设置") {}
};

class CWizPageExchModel : public CWizPageExchEditing<TExchModel> {
public:
    CWizPageExchModel() : CWizPageExchEditing(kPageExchModel, "市场模型设置") {}
};

// Reads the wizard's test itself.
class CWizPageExchResult : public CWizPageExchBase {
public:
    CWizPageExchResult();
    int ApplyToTest(CExchCalcMain*) override { return 1; }

protected:
    bool OnInitPage() override;
};

// The runs of an optimisation; exists from the end of such a run until the user leaves it.
class CWizPageUnionExchCaclResult : public CWizPageExchBase {
public:
    CWizPageUnionExchCaclResult();
    ~CWizPageUnionExchCaclResult() override;
    int ApplyToTest(CExchCalcMain*) override { return 1; }
    // One row per run of the test (item data the run key); false when the list is not there.
    bool FillRuns(const CExchCalcMain& test);
    // The key of the selected run, or of the first one; -1 without rows.
    int SelectedRunKey() const;
    CBaseListCtrl& RunList() { return *m_list; }

protected:
    bool OnInitPage() override;

private:
    std::unique_ptr<CBaseListCtrl> m_list;
};

} // namespace formula
