#include "formula/engine/Expression.h"
#include "common/TextFormat.h"
#include "formula/engine/MapVariabile.h"
#include "formula/manager/OstNewWizDialog.h"
#include "formula/screening/ConditionChoice.h"
#include "formula/tradetest/ExchCalcMain.h"
#include "formula/tradetest/WizPageExchBase.h"
#include "platform/base/NumberText.h"
#include "platform/base/Time.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DateTimeCtrl.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace formula {

namespace {

inline constexpr const char* kBuyPickerFormat = "yyyy年MM月dd日 dddd";
inline constexpr const char* kBuyOperand = "5";
inline constexpr const char* kBuyDefaultAmount = "30";
inline constexpr const char* kEnterLong = "ENTERLONG";
inline constexpr const char* kExitLong = "EXITLONG";
inline constexpr int kKindBetween = 3;
inline constexpr int kKindKeepUp = 6;
inline constexpr int kKindKeepDown = 7;
inline constexpr int kBuyOperatorCount = 8;

const char* const kBuyOperators[kBuyOperatorCount] = {"大于", "小于", "等于", "介于", "上穿", "下破", "维持", "保持"};
const char* const kBuyModes[] = {"全部资金买入", "部分资金买入", "固定资金买入", "固定股数买入"};
const char* const kRepeatModes[] = {"不再买入", "同等买入", "递减买入", "递增买入"};

plat::DialogTemplate BuyTemplate()
{
    plat::DialogTemplate t;
    t.id = kPageExchBuy;
    t.style = plat::WS_CHILD;
    t.rect = {0, 0, 289, 196};
    t.groupBox("测试时间段", plat::IDC_STATIC, {4, 2, 281, 44});
    t.ltext("测试时间段", 32807, {10, 16, 40, 10});
    t.add(plat::DlgItemKind::DateTime, kIdBuyStart, {}, {52, 14, 104, 14}, plat::DTS_LONGDATEFORMAT);
    t.ltext("—", plat::IDC_STATIC, {160, 16, 8, 10});
    t.add(plat::DlgItemKind::DateTime, kIdBuyEnd, {}, {172, 14, 104, 14}, plat::DTS_LONGDATEFORMAT);
    t.ltext("测试结束时全部股票强制平仓，", kIdBuyForcedLabel, {10, 31, 112, 10});
    t.checkBox("强制平仓盈亏不计入测试结果", kIdBuyExcludeForced, {124, 30, 150, 10});
    t.groupBox("买入规则", plat::IDC_STATIC, {4, 50, 281, 74});
    t.ltext("条件", plat::IDC_STATIC, {10, 66, 18, 10});
    t.comboBox(kIdBuyLine, {30, 64, 66, 120}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    t.comboBox(kIdBuyOperator, {98, 64, 38, 120}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    t.comboBox(kIdBuyValue1, {138, 64, 44, 120}, plat::CBS_DROPDOWN | plat::WS_VSCROLL);
    t.ltext("与", kIdBuyAndLabel, {184, 66, 44, 10});
    t.comboBox(kIdBuyValue2, {228, 64, 36, 120}, plat::CBS_DROPDOWN | plat::WS_VSCROLL);
    t.ltext("之间", kIdBuyBetween, {266, 66, 17, 10});
    t.ltext("满足时，使用", plat::IDC_STATIC, {10, 88, 50, 10});
    t.comboBox(kIdBuyMode, {62, 86, 70, 120}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    t.ltext("每次投入", kIdBuyAmountLabel, {136, 88, 34, 10});
    t.editText(kIdBuyAmount, {172, 86, 44, 12});
    t.ltext("%的可用资金", kIdBuyAmountUnit, {220, 88, 60, 10});
    t.groupBox("连续信号", plat::IDC_STATIC, {4, 128, 281, 64});
    t.ltext("出现连续信号时", plat::IDC_STATIC, {10, 144, 60, 10});
    t.comboBox(kIdBuyRepeat, {72, 142, 60, 120}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    t.ltext("较上次递减百分之", kIdBuyRepeatLabel, {136, 144, 70, 10});
    t.editText(kIdBuyRepeatPercent, {208, 142, 40, 12});
    t.checkBox("忽略", kIdBuyIgnore, {10, 166, 30, 10});
    t.editText(kIdBuyIgnoreCount, {42, 164, 30, 12}, plat::ES_NUMBER);
    t.ltext("周期内发出的连续信号", kIdBuyIgnoreLabel, {76, 166, 100, 10});
    return t;
}

plat::DateTime BuyDayOf(int32_t date)
{
    plat::DateTime day{};
    int y = 0, m = 0, d = 0;
    if (plat::unpackDate(date, y, m, d)) {
        day.year = y;
        day.month = m;
        day.day = d;
    }
    return day;
}


// The combo's entry equal to the text; otherwise the text in its edit field, the first entry for
// an empty one.
void BuySelectOrWrite(plat::ComboBox* combo, const std::string& text)
{
    if (!combo)
        return;
    const int found = text.empty() ? -1 : combo->findStringExact(-1, text);
    if (found >= 0)
        combo->setCurSel(found);
    else if (text.empty())
        combo->setCurSel(combo->getCount() > 0 ? 0 : -1);
    else
        combo->setText(text);
}

} // namespace

plat::DateTime DayAYearBefore(const plat::DateTime& today)
{
    plat::DateTime day = today;
    day.year -= 1;
    day.day = std::min(day.day, plat::daysInMonth(day.year, day.month));
    return day;
}

CWizPageExchBuy::CWizPageExchBuy() : CWizPageExchEditing(BuyTemplate(), "买入设置") {}

bool CWizPageExchBuy::OnInitPage()
{
    CWizPageExchBase::OnInitPage();
    plat::DateTime first{}, last{};
    first.year = 1978;
    last.year = 2038;
    auto* start = itemAs<plat::DateTimeCtrl>(kIdBuyStart);
    auto* end = itemAs<plat::DateTimeCtrl>(kIdBuyEnd);
    for (plat::DateTimeCtrl* picker : {start, end})
        if (picker) {
            picker->setFormat(kBuyPickerFormat);
            picker->setRange(&first, &last);
        }
    const plat::DateTime today = plat::marketTime(plat::nowUtc());
    if (m_settings.testDays != 0) {
        if (start)
            start->setTime(BuyDayOf(TestStartDate));
        if (end)
            end->setTime(BuyDayOf(TestEndDate));
    } else {
        if (start)
            start->setTime(DayAYearBefore(today));
        if (end)
            end->setTime(today);
    }
    if (auto* op = itemAs<plat::ComboBox>(kIdBuyOperator))
        for (const char* name : kBuyOperators)
            op->addString(name);
    if (auto* mode = itemAs<plat::ComboBox>(kIdBuyMode))
        for (const char* name : kBuyModes)
            mode->addString(name);
    if (auto* repeat = itemAs<plat::ComboBox>(kIdBuyRepeat))
        for (const char* name : kRepeatModes)
            repeat->addString(name);
    Refresh();
    return true;
}

void CWizPageExchBuy::OnSetActive()
{
    SetWizardCaption();
    Refresh();
}

void CWizPageExchBuy::Refresh()
{
    if (!exists())
        return;
    // The lines of the stored formula itself; one not compiled yet is compiled for them.
    m_lines.clear();
    CExpression* formula = WizardTest ? WizardTest->Exp().formula : nullptr;
    CExpression* stored = formula ? LookupFormula(formula->GetName(), formula->GetKind()) : nullptr;
    if (stored && stored == formula) {
        if (!stored->IsCompiled())
            stored->Recompile();
        m_lines = OutputLines(stored);
    } else {
        m_lines = {kFirstLineName};
    }
    if (auto* lines = itemAs<plat::ComboBox>(kIdBuyLine)) {
        lines->resetContent();
        for (const std::string& line : m_lines)
            lines->addString(line);
        const int found = lines->findStringExact(-1, m_settings.lineName);
        lines->setCurSel(found >= 0 ? found : 0);
    }
    // The kinds beyond the list (the formula's own lines) show as its first entry.
    if (auto* op = itemAs<plat::ComboBox>(kIdBuyOperator))
        op->setCurSel(m_settings.condition.kind < kBuyOperatorCount ? m_settings.condition.kind : 0);
    if (auto* mode = itemAs<plat::ComboBox>(kIdBuyMode))
        mode->setCurSel(std::clamp<int>(m_settings.buyMode, 0, 3));
    LayOutCondition();
    LayOutAmount(true);
    checkDlgButton(kIdBuyExcludeForced, m_settings.excludeForced ? 1 : 0);
    BuySelectOrWrite(itemAs<plat::ComboBox>(kIdBuyValue1), m_settings.condition.value1);
    BuySelectOrWrite(itemAs<plat::ComboBox>(kIdBuyValue2), m_settings.condition.value2);
    setDlgItemText(kIdBuyAmount, FormatText("%.2f", m_settings.buyAmount));
    if (auto* repeat = itemAs<plat::ComboBox>(kIdBuyRepeat))
        repeat->setCurSel(std::clamp<int>(m_settings.repeatMode, 0, 3));
    setDlgItemText(kIdBuyRepeatPercent, FormatText("%.2f", m_settings.repeatPercent));
    checkDlgButton(kIdBuyIgnore, m_settings.ignoreRepeat ? 1 : 0);
    setDlgItemText(kIdBuyIgnoreCount, std::to_string(m_settings.ignoreCount));
    EnableRepeat();
}

void CWizPageExchBuy::LayOutCondition()
{
    const CExpression* formula = WizardTest ? WizardTest->Exp().formula : nullptr;
    if (formula && formula->GetKind() != kKindTech) {
        // The formula's own lines decide: the first buys, the second sells.
        const bool two = m_lines.size() >= 2;
        m_settings.lineName = two ? m_lines[0] : kEnterLong;
        m_settings.condition.value1 = two ? m_lines[1] : kExitLong;
        for (int id : {kIdBuyLine, kIdBuyOperator, kIdBuyValue1, kIdBuyAndLabel, kIdBuyValue2, kIdBuyBetween})
            ShowItem(id, false);
        return;
    }
    for (int id : {kIdBuyLine, kIdBuyOperator, kIdBuyValue1})
        ShowItem(id, true);
    auto* op = itemAs<plat::ComboBox>(kIdBuyOperator);
    int kind = op ? op->getCurSel() : -1;
    if (kind < 0) {
        kind = m_settings.condition.kind < kBuyOperatorCount ? m_settings.condition.kind : 0;
        if (op)
            op->setCurSel(kind);
    }
    if (kind == kKindBetween) {
        setDlgItemText(kIdBuyAndLabel, "与");
        ShowItem(kIdBuyAndLabel, true);
        ShowItem(kIdBuyValue2, true);
        ShowItem(kIdBuyBetween, true);
    } else if (kind == kKindKeepUp || kind == kKindKeepDown) {
        setDlgItemText(kIdBuyAndLabel, kind == kKindKeepUp ? "周期后上穿" : "周期后下破");
        ShowItem(kIdBuyAndLabel, true);
        ShowItem(kIdBuyValue2, true);
        ShowItem(kIdBuyBetween, false);
    } else {
        for (int id : {kIdBuyAndLabel, kIdBuyValue2, kIdBuyBetween})
            ShowItem(id, false);
    }
    FillFirstOperand();
}

void CWizPageExchBuy::FillFirstOperand()
{
    auto* op = itemAs<plat::ComboBox>(kIdBuyOperator);
    const int kind = op ? op->getCurSel() : 0;
    const auto* lines = itemAs<plat::ComboBox>(kIdBuyLine);
    const int chosen = lines ? lines->getCurSel() : -1;
    auto* value1 = itemAs<plat::ComboBox>(kIdBuyValue1);
    auto* value2 = itemAs<plat::ComboBox>(kIdBuyValue2);
    auto others = [&](plat::ComboBox* combo) {
        combo->resetContent();
        for (size_t i = 0; i < m_lines.size(); ++i)
            if (static_cast<int>(i) != chosen)
                combo->addString(m_lines[i]);
        combo->setText(kBuyOperand);
    };
    if (kind == kKindKeepUp || kind == kKindKeepDown) {
        // The first value counts periods; the second names the line crossed.
        if (value1) {
            value1->resetContent();
            value1->setText(kBuyOperand);
        }
        if (value2)
            others(value2);
        return;
    }
    if (value1)
        others(value1);
    if (kind == kKindBetween)
        FillSecondOperand();
}

void CWizPageExchBuy::FillSecondOperand()
{
    auto* value1 = itemAs<plat::ComboBox>(kIdBuyValue1);
    auto* value2 = itemAs<plat::ComboBox>(kIdBuyValue2);
    if (!value1 || !value2)
        return;
    const int skip = value1->findStringExact(-1, value1->text());
    value2->resetContent();
    for (int i = 0; i < value1->getCount(); ++i)
        if (i != skip)
            value2->addString(value1->getLBText(i));
    value2->setText(kBuyOperand);
}

void CWizPageExchBuy::LayOutAmount(bool resetAmount)
{
    const auto* mode = itemAs<plat::ComboBox>(kIdBuyMode);
    const int m = mode && mode->getCurSel() >= 0 ? mode->getCurSel() : m_settings.buyMode;
    const bool shown = m >= 1 && m <= 3;
    for (int id : {kIdBuyAmountLabel, kIdBuyAmount, kIdBuyAmountUnit})
        ShowItem(id, shown);
    if (!shown)
        return;
    setDlgItemText(kIdBuyAmountLabel, m == 3 ? "每次买入" : "每次投入");
    setDlgItemText(kIdBuyAmountUnit, m == 1 ? "%的可用资金" : m == 2 ? "元资金" : "股");
    if (resetAmount)
        setDlgItemText(kIdBuyAmount, kBuyDefaultAmount);
}

void CWizPageExchBuy::EnableRepeat()
{
    const auto* mode = itemAs<plat::ComboBox>(kIdBuyMode);
    const auto* repeat = itemAs<plat::ComboBox>(kIdBuyRepeat);
    const int m = mode ? mode->getCurSel() : 0;
    const int r = repeat ? repeat->getCurSel() : 0;
    const bool partial = m >= 1 && m <= 3;
    EnableItem(kIdBuyRepeat, partial);
    EnableItem(kIdBuyRepeatPercent, partial);
    const bool ignore = partial && r >= 1 && r <= 3;
    EnableItem(kIdBuyIgnore, ignore);
    EnableItem(kIdBuyIgnoreCount, ignore);
    const bool percent = r == 2 || r == 3;
    ShowItem(kIdBuyRepeatLabel, percent);
    ShowItem(kIdBuyRepeatPercent, percent);
    if (percent)
        setDlgItemText(kIdBuyRepeatLabel, r == 2 ? "较上次递减百分之" : "较上次递增百分之");
}

bool CWizPageExchBuy::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kIdBuyOperator:
        if (code == plat::CBN_SELCHANGE)
            LayOutCondition();
        return true;
    case kIdBuyLine:
        if (code == plat::CBN_SELCHANGE)
            FillFirstOperand();
        return true;
    case kIdBuyValue1:
        // The second value of "介于" offers what the first does not hold.
        if (code == plat::CBN_SELCHANGE || code == plat::CBN_EDITCHANGE || code == plat::CBN_KILLFOCUS) {
            const auto* op = itemAs<plat::ComboBox>(kIdBuyOperator);
            if (op && op->getCurSel() == kKindBetween)
                FillSecondOperand();
        }
        return true;
    case kIdBuyMode:
        if (code == plat::CBN_SELCHANGE) {
            LayOutAmount(true);
            EnableRepeat();
        }
        return true;
    case kIdBuyRepeat:
        if (code == plat::CBN_SELCHANGE)
            EnableRepeat();
        return true;
    default:
        return CWizPageExchEditing::onCommand(id, code, from);
    }
}

bool CWizPageExchBuy::OnKillActive(int direction)
{
    if (direction < kWizardBack)
        return true;
    return SaveControls() != 0;
}

int CWizPageExchBuy::SaveControls()
{
    if (!exists())
        return 0;
    m_settings.excludeForced = isDlgButtonChecked(kIdBuyExcludeForced) ? 1 : 0;
    m_settings.ignoreRepeat = isDlgButtonChecked(kIdBuyIgnore) ? 1 : 0;
    const auto* start = itemAs<plat::DateTimeCtrl>(kIdBuyStart);
    const auto* end = itemAs<plat::DateTimeCtrl>(kIdBuyEnd);
    if (!start || !end)
        return 0;
    const plat::DateTime first = start->getTime(), last = end->getTime();
    const int64_t days = plat::daysFromCivil(last.year, last.month, last.day) -
                         plat::daysFromCivil(first.year, first.month, first.day);
    // The library-wide dates are read by a running test: they change only while it takes updates.
    if (!WizardTest || WizardTest->UpdateEnabled()) {
        TestEndDate = plat::packDate(last);
        TestStartDate = plat::packDate(first);
    }
    if (days <= 0) {
        Warn(kBuyNoLength);
        return 0;
    }
    m_settings.testDays = static_cast<int32_t>(days);
    if (m_settings.ignoreRepeat) {
        const std::string count = getDlgItemText(kIdBuyIgnoreCount);
        if (count.empty()) {
            Warn(kBuyNoIgnore);
            return 0;
        }
        const long n = std::atol(count.c_str());
        if (n < 1) {
            Warn(kBuyBadIgnore);
            return 0;
        }
        m_settings.ignoreCount = static_cast<int16_t>(std::min<long>(n, INT16_MAX));
    }
    m_settings.repeatPercent = static_cast<float>(std::atof(getDlgItemText(kIdBuyRepeatPercent).c_str()));
    m_settings.buyAmount = static_cast<float>(std::atof(getDlgItemText(kIdBuyAmount).c_str()));
    const auto* mode = itemAs<plat::ComboBox>(kIdBuyMode);
    const auto* repeat = itemAs<plat::ComboBox>(kIdBuyRepeat);
    m_settings.buyMode = static_cast<int16_t>(std::max(mode ? mode->getCurSel() : 0, 0));
    m_settings.repeatMode = static_cast<int16_t>(std::max(repeat ? repeat->getCurSel() : 0, 0));
    const CExpression* formula = WizardTest ? WizardTest->Exp().formula : nullptr;
    if (!formula) {
        Warn(kBuyNoFormula);
        return 0;
    }
    switch (formula->GetKind()) {
    case kKindSystem:
        m_settings.condition.kind = kBuyKindTradingSystem;
        m_settings.lineName = kEnterLong;
        m_settings.condition.value1 = kExitLong;
        m_settings.condition.value2.clear();
        return ApplyToTest(nullptr);
    case kKindKColor: m_settings.condition.kind = kBuyKindColourKLine; break;
    case kKindExplorer: m_settings.condition.kind = kBuyKindConditionFormula; break;
    default: {
        const auto* op = itemAs<plat::ComboBox>(kIdBuyOperator);
        m_settings.condition.kind = static_cast<uint8_t>(std::max(op ? op->getCurSel() : 0, 0));
        break;
    }
    }
    m_settings.lineName = getDlgItemText(kIdBuyLine);
    m_settings.condition.value1 = getDlgItemText(kIdBuyValue1);
    m_settings.condition.value2 = getDlgItemText(kIdBuyValue2);
    return ApplyToTest(nullptr);
}

} // namespace formula
