// The pages of the trading-system test wizard: the base that hands a page's settings copy to
// the test and turns Enter into the wizard's Next, and the six pages over it.
#pragma once

#include "controls/BaseListCtrl.h"
#include "formula/data/ExchangeRecords.h"
#include "formula/editor/EditEidolon.h"
#include "formula/manager/ExpTabCtrl.h"
#include "formula/manager/OstNewWizPage.h"
#include "formula/tradetest/ExchSettings.h"
#include "formula/tradetest/RichEditCtrlResult.h"
#include "platform/base/Time.h"
#include "platform/controls/ListView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct StockUserInfo;

namespace formula {

class CExchCalcMain;

// The same calendar date a year back (29 February becomes the 28th).
plat::DateTime DayAYearBefore(const plat::DateTime& today);

// The wizard's test while the wizard is open.
extern CExchCalcMain* WizardTest;

inline constexpr int32_t kPageExchSelIndicator = 134;
inline constexpr int32_t kPageExchBuy = 135;
inline constexpr int32_t kPageExchSell = 136;
inline constexpr int32_t kPageExchModel = 137;
inline constexpr int32_t kPageExchResult = 138;
inline constexpr int32_t kPageUnionExchResult = 7121;
inline constexpr const char* kExchPrompt = "评测系统提示";
inline constexpr const char* kExchBadData = "内部数据设置错误!";

// Page 134.
inline constexpr int kIdSelTabs = 1080;
inline constexpr int kIdSelPeriodLabel = 7056;
inline constexpr int kIdSelPeriod = 32796;
inline constexpr int kIdSelExRights = 7118;
inline constexpr int kIdSelGuideFrame = 1093;
inline constexpr int kIdSelFind = 1640;
inline constexpr int kIdSelGuideButton = 1639;
inline constexpr int kIdSelNote = 1895;
inline constexpr int kIdSelGuide = 1001;
// Page 135.
inline constexpr int kIdBuyStart = 1019;
inline constexpr int kIdBuyEnd = 1020;
inline constexpr int kIdBuyForcedLabel = 7056;
inline constexpr int kIdBuyExcludeForced = 1838;
inline constexpr int kIdBuyLine = 1351;
inline constexpr int kIdBuyOperator = 1465;
inline constexpr int kIdBuyValue1 = 1258;
inline constexpr int kIdBuyAndLabel = 1805;
inline constexpr int kIdBuyValue2 = 1278;
inline constexpr int kIdBuyBetween = 1806;
inline constexpr int kIdBuyMode = 1407;
inline constexpr int kIdBuyAmountLabel = 1835;
inline constexpr int kIdBuyAmount = 1834;
inline constexpr int kIdBuyAmountUnit = 1836;
inline constexpr int kIdBuyRepeat = 1839;
inline constexpr int kIdBuyRepeatLabel = 1871;
inline constexpr int kIdBuyRepeatPercent = 1841;
inline constexpr int kIdBuyIgnore = 1847;
inline constexpr int kIdBuyIgnoreCount = 1840;
inline constexpr int kIdBuyIgnoreLabel = 1872;
// Page 136: the five rules' check boxes and edits.
inline constexpr int kIdSellCloseAfter = 1194;
inline constexpr int kIdSellTakeProfit = 1185;
inline constexpr int kIdSellStopLoss = 1184;
inline constexpr int kIdSellDrawdown = 1186;
inline constexpr int kIdSellSideways = 1187;
inline constexpr int kIdSellCloseAfterPeriods = 1195;
inline constexpr int kIdSellTakeProfitPercent = 1189;
inline constexpr int kIdSellStopLossPercent = 1188;
inline constexpr int kIdSellDrawdownPeriods = 1190;
inline constexpr int kIdSellDrawdownPercent = 1191;
inline constexpr int kIdSellSidewaysPeriods = 1192;
inline constexpr int kIdSellSidewaysPercent = 1193;
// Page 137.
inline constexpr int kIdModelPerStock = 1842;
inline constexpr int kIdModelWholeMarket = 1843;
inline constexpr int kIdModelMaxHeldLabel = 1888;
inline constexpr int kIdModelMaxHeld = 1847;
inline constexpr int kIdModelMaxHeldUnit = 1889;
inline constexpr int kIdModelManyGroup = 1890;
inline constexpr int kIdModelBuyAll = 1166;
inline constexpr int kIdModelBuyLimited = 1845;
inline constexpr int kIdModelMaxBuy = 1846;
inline constexpr int kIdModelMaxBuyUnit = 1892;
inline constexpr int kIdModelOverLimit = 1891;
inline constexpr int kIdModelRandom = 1856;
inline constexpr int kIdModelByIndicator = 106;
inline constexpr int kIdModelLargestFirst = 1874;
inline constexpr int kIdModelSmallestFirst = 1794;
inline constexpr int kIdModelIndicator = 1873;
inline constexpr int kIdModelCapitalLabel = 1372;
inline constexpr int kIdModelCapital = 1163;
inline constexpr int kIdModelCapitalUnit = 32804;
inline constexpr int kIdModelFeeLabel = 1373;
inline constexpr int kIdModelFee = 1164;
inline constexpr int kIdModelStocks = 1335;
inline constexpr int kIdModelAdd = 1014;
inline constexpr int kIdModelDelete = 1016;
inline constexpr int kIdModelGroups = 1654;
inline constexpr int kIdModelGroupNames = 1364;
inline constexpr int kIdModelOthers = 1893;
inline constexpr const char* kCapitalPerStock = "每只股票投入资金:";
inline constexpr const char* kCapitalAllStocks = "全部股票共投入资金:";
// Page 138.
inline constexpr int kIdResultFrame = 1409;
inline constexpr int kIdResultOptimize = 1403;
inline constexpr int kIdResultSaveDefault = 1334;
inline constexpr int kIdResultReport = 50000;
// Page 7121.
inline constexpr int kIdExchRunList = 7040;
inline constexpr int kIdExchReoptimize = 7092;
inline constexpr int kIdExchRunsSave = 7093;

// "测试时间长度不能为0!" and the other texts of the buy page's checks.
inline constexpr const char* kBuyNoLength = "测试时间长度不能为0!";
inline constexpr const char* kBuyNoIgnore = "请填写忽略周期";
inline constexpr const char* kBuyBadIgnore = "忽略周期必须大于0";
inline constexpr const char* kBuyNoFormula = "公式数据不正确!";
inline constexpr const char* kSelNoFormula = "请选择指标!";
inline constexpr const char* kSellNone = "平仓条件不能为空";
inline constexpr const char* kModelNoStocks = "股票不能为空";

class CWizPageExchBase : public COstNewWizPage {
public:
    CWizPageExchBase(plat::DialogTemplate tpl, const std::string& title);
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
    const std::string& Title() const { return m_title; }
    // "系统评测-" + the test's formula name + "-" + the title (no formula: without the name).
    std::string WizardCaption() const;

protected:
    void SetWizardCaption();
    void ShowItem(int id, bool show);
    void EnableItem(int id, bool on);
    // A warning box with the test's caption.
    void Warn(const std::string& text);

    bool OnInitPage() override;
    bool preTranslateMessage(plat::Msg& msg) override;
    void onKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags) override;

    TExchHead* m_pSettings = nullptr;

private:
    std::string m_title;
};

// A page that edits its own copy of one settings object.
template <class T>
class CWizPageExchEditing : public CWizPageExchBase {
public:
    CWizPageExchEditing(plat::DialogTemplate tpl, const std::string& title) : CWizPageExchBase(std::move(tpl), title)
    {
        m_pSettings = &m_settings;
    }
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

// Step ①: the formula, its period, the ex-rights option and its parameters.
class CWizPageExchSelIndicator : public CWizPageExchEditing<TExchExp> {
public:
    CWizPageExchSelIndicator();
    ~CWizPageExchSelIndicator() override;
    CExpTabCtrl& Tabs() { return m_tabs; }
    CEditEidolon& Guide() { return m_guide; }
    // The formula tree's notice (0x468): wParam 0x800000 with a formula.
    void OnFormulaSelected(plat::WParam w, plat::LParam l);

protected:
    bool OnInitPage() override;
    void OnSetActive() override;
    bool OnKillActive(int direction) override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    CExpTabCtrl m_tabs;
    CEditEidolon m_guide;
};

// Step ②: the test period, forced closing, the buy condition, the amount and repeated signals.
class CWizPageExchBuy : public CWizPageExchEditing<TExchBuy> {
public:
    CWizPageExchBuy();
    // Shows the settings copy in the controls (also after the formula changed).
    void Refresh();
    int SaveControls() override;

protected:
    bool OnInitPage() override;
    void OnSetActive() override;
    bool OnKillActive(int direction) override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;

private:
    void LayOutCondition();
    void LayOutAmount(bool resetAmount);
    void EnableRepeat();
    // The value combos: 1258 from the other lines, then 1278 from 1258.
    void FillFirstOperand();
    void FillSecondOperand();
    std::vector<std::string> m_lines; // the formula's output lines as combo 1351 lists them
};

// Step ③: the close rules.
class CWizPageExchSell : public CWizPageExchEditing<TExchSell> {
public:
    CWizPageExchSell();
    bool Validate();
    int SaveControls() override;

protected:
    void OnSetActive() override;
    bool OnKillActive(int direction) override;
};

// Step ④: the market model, capital, fee and the stocks to test.
class CWizPageExchModel : public CWizPageExchEditing<TExchModel> {
public:
    CWizPageExchModel();
    ~CWizPageExchModel() override;
    int SaveControls() override;
    // A stock chosen in the keyboard lookup ("Compile Drag Data"): 0 taken or refused, -1 none.
    plat::LParam OnStockChosen(plat::LParam l);
    const std::vector<StockUserInfo*>& Stocks() const { return m_stocks; }
    const std::vector<StockArea*>& Groups() const { return m_groups; }
    plat::ListView& List() { return m_list; }

protected:
    bool OnInitPage() override;
    void OnSetActive() override;
    bool OnKillActive(int direction) override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    bool preTranslateMessage(plat::Msg& msg) override;

private:
    void ReadRadios();
    void ShowWholeMarket(bool show);
    void ShowIndicator();
    void FillList();
    void ClearGroups();
    void ShowGroupNames();
    // Offers a key message to the main program's keyboard lookup: true when it took it.
    bool OfferKey(plat::Msg& msg);

    std::vector<StockUserInfo*> m_stocks; // the main program's records
    std::vector<StockArea*> m_groups;     // owned
    int m_radios[4] = {};                 // perStock, buyAll, option1, option2: 0 the first button
    int m_clicked = -1;
    plat::ListView m_list;
};

// Step ⑤: the whole settings as a report, and the parameter ranges to optimise.
class CWizPageExchResult : public CWizPageExchBase {
public:
    CWizPageExchResult();
    ~CWizPageExchResult() override;
    const TExchOptimize& Copy() const { return m_optimize; }
    CRichEditCtrlResult& Report() { return m_report; }

protected:
    bool OnInitPage() override;
    void OnSetActive() override;
    bool OnKillActive(int direction) override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;

private:
    void WriteReport();
    TExchOptimize m_optimize;
    CRichEditCtrlResult m_report;
};

// The runs of an optimisation; exists from the end of such a run until the user leaves it.
class CWizPageUnionExchCaclResult : public CWizPageExchBase {
public:
    CWizPageUnionExchCaclResult();
    ~CWizPageUnionExchCaclResult() override;
    int ApplyToTest(CExchCalcMain*) override { return 1; }
    // The columns; false without a test.
    bool PrepareList();
    void FillList();
    void ClearList();
    // The selected run in the single-result window.
    void ShowSelectedRun();
    // Sorts by the column, the largest value first.
    void SortByColumn(int column);
    CBaseListCtrl& RunList() { return m_list; }

protected:
    bool OnInitPage() override;
    void OnSetActive() override;
    bool OnKillActive(int direction) override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;

private:
    CBaseListCtrl m_list;
};

} // namespace formula
