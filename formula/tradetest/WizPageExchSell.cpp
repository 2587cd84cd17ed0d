#include "formula/manager/OstNewWizDialog.h"
#include "common/TextFormat.h"
#include "formula/tradetest/WizPageExchBase.h"
#include "platform/base/NumberText.h"
#include "platform/controls/ControlConstants.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace formula {

namespace {

plat::DialogTemplate SellTemplate()
{
    plat::DialogTemplate t;
    t.id = kPageExchSell;
    t.style = plat::WS_CHILD;
    t.rect = {0, 0, 289, 196};
    t.groupBox("平仓条件(满足下列条件时按照收盘价全部平仓)", 32797, {4, 4, 281, 130});
    t.checkBox("买入", kIdSellCloseAfter, {12, 22, 30, 10});
    t.editText(kIdSellCloseAfterPeriods, {44, 20, 30, 12});
    t.ltext("个周期后，无论涨跌都平仓 (目标周期平仓)", plat::IDC_STATIC, {78, 22, 190, 10});
    t.checkBox("与买入价相比利润率达到", kIdSellTakeProfit, {12, 44, 100, 10});
    t.editText(kIdSellTakeProfitPercent, {114, 42, 30, 12});
    t.ltext("%  (目标利润止赢)", plat::IDC_STATIC, {148, 44, 100, 10});
    t.checkBox("与买入价相比损失率达到", kIdSellStopLoss, {12, 66, 100, 10});
    t.editText(kIdSellStopLossPercent, {114, 64, 30, 12});
    t.ltext("%  (最大损失止损)", plat::IDC_STATIC, {148, 66, 100, 10});
    t.checkBox("回落平仓，与最高价相比", kIdSellDrawdown, {12, 88, 100, 10});
    t.editText(kIdSellDrawdownPeriods, {114, 86, 24, 12}, plat::ES_NUMBER);
    t.ltext("天内股价回落达", plat::IDC_STATIC, {142, 88, 60, 10});
    t.editText(kIdSellDrawdownPercent, {204, 86, 24, 12});
    t.ltext("%", plat::IDC_STATIC, {232, 88, 10, 10});
    t.checkBox("横盘平仓，与买入价比在", kIdSellSideways, {12, 110, 100, 10});
    t.editText(kIdSellSidewaysPeriods, {114, 108, 24, 12}, plat::ES_NUMBER);
    t.ltext("天内涨幅小于", plat::IDC_STATIC, {142, 110, 60, 10});
    t.editText(kIdSellSidewaysPercent, {204, 108, 24, 12});
    t.ltext("%", plat::IDC_STATIC, {232, 110, 10, 10});
    return t;
}


} // namespace

CWizPageExchSell::CWizPageExchSell() : CWizPageExchEditing(SellTemplate(), "平仓设置") {}

void CWizPageExchSell::OnSetActive()
{
    SetWizardCaption();
    const TExchSell& s = m_settings;
    checkDlgButton(kIdSellCloseAfter, s.closeAfterOn ? 1 : 0);
    checkDlgButton(kIdSellTakeProfit, s.takeProfitOn ? 1 : 0);
    checkDlgButton(kIdSellStopLoss, s.stopLossOn ? 1 : 0);
    checkDlgButton(kIdSellDrawdown, s.drawdownOn ? 1 : 0);
    checkDlgButton(kIdSellSideways, s.sidewaysOn ? 1 : 0);
    setDlgItemText(kIdSellCloseAfterPeriods, FormatText("%.f", double(s.closeAfterPeriods)));
    setDlgItemText(kIdSellTakeProfitPercent, FormatText("%.f", double(s.takeProfitPercent)));
    setDlgItemText(kIdSellStopLossPercent, FormatText("%.f", double(s.stopLossPercent)));
    setDlgItemText(kIdSellDrawdownPeriods, std::to_string(s.drawdownPeriods));
    setDlgItemText(kIdSellDrawdownPercent, std::to_string(s.drawdownPercent));
    setDlgItemText(kIdSellSidewaysPeriods, std::to_string(s.sidewaysPeriods));
    setDlgItemText(kIdSellSidewaysPercent, std::to_string(s.sidewaysPercent));
}

bool CWizPageExchSell::Validate()
{
    struct Rule {
        int check, edit;
        bool decimal;
        const char* empty;
        const char* notPositive;
    };
    static const Rule rules[] = {
        {kIdSellCloseAfter, kIdSellCloseAfterPeriods, false, "平仓周期不能为空", "平仓周期必须大于0"},
        {kIdSellTakeProfit, kIdSellTakeProfitPercent, true, "目标利润止赢不能为空", "目标利润止赢必须大于0"},
        {kIdSellStopLoss, kIdSellStopLossPercent, true, "损失止损不能为空", "最大损失止损必须大于0"},
    };
    for (const Rule& r : rules) {
        if (!isDlgButtonChecked(r.check))
            continue;
        const std::string text = getDlgItemText(r.edit);
        if (text.empty()) {
            Warn(r.empty);
            return false;
        }
        if (r.decimal ? std::atof(text.c_str()) <= 0.0 : std::atol(text.c_str()) < 1) {
            Warn(r.notPositive);
            return false;
        }
    }
    bool any = false;
    for (int id : {kIdSellCloseAfter, kIdSellTakeProfit, kIdSellStopLoss, kIdSellDrawdown, kIdSellSideways})
        any = any || isDlgButtonChecked(id);
    if (!any) {
        Warn(kSellNone);
        return false;
    }
    return true;
}

int CWizPageExchSell::SaveControls()
{
    if (!exists())
        return 0;
    TExchSell& s = m_settings;
    s.closeAfterOn = isDlgButtonChecked(kIdSellCloseAfter) ? 1 : 0;
    s.takeProfitOn = isDlgButtonChecked(kIdSellTakeProfit) ? 1 : 0;
    s.stopLossOn = isDlgButtonChecked(kIdSellStopLoss) ? 1 : 0;
    s.drawdownOn = isDlgButtonChecked(kIdSellDrawdown) ? 1 : 0;
    s.sidewaysOn = isDlgButtonChecked(kIdSellSideways) ? 1 : 0;
    auto whole = [this](int id) { return std::atol(getDlgItemText(id).c_str()); };
    // The short fields keep what they can hold.
    auto shortOf = [](double v) { return static_cast<int16_t>(std::clamp<double>(v, INT16_MIN, INT16_MAX)); };
    auto cut = [this, shortOf](int id) { return shortOf(std::atof(getDlgItemText(id).c_str())); };
    // The three first values are whole numbers: a fraction is dropped.
    s.closeAfterPeriods = static_cast<float>(whole(kIdSellCloseAfterPeriods));
    s.takeProfitPercent = static_cast<float>(whole(kIdSellTakeProfitPercent));
    s.stopLossPercent = static_cast<float>(whole(kIdSellStopLossPercent));
    s.drawdownPeriods = shortOf(static_cast<double>(whole(kIdSellDrawdownPeriods)));
    s.drawdownPercent = cut(kIdSellDrawdownPercent);
    s.sidewaysPeriods = shortOf(static_cast<double>(whole(kIdSellSidewaysPeriods)));
    s.sidewaysPercent = cut(kIdSellSidewaysPercent);
    return ApplyToTest(nullptr);
}

bool CWizPageExchSell::OnKillActive(int direction)
{
    if (direction < kWizardBack)
        return true;
    if (!Validate())
        return false;
    const bool ok = SaveControls() != 0;
    ApplyToTest(nullptr);
    return ok;
}

} // namespace formula
