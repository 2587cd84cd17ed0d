#include "formula/tradetest/DlgExchParamSet.h"

#include "common/TextFormat.h"
#include "formula/data/GbkField.h"
#include "platform/base/NumberText.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"

#include <cmath>
#include <cstdlib>

namespace formula {

namespace {

inline constexpr int kParamSetRowStep = 10;
inline constexpr double kParamSetNoStep = 0.001;
const char* const kParamSetLabels[] = {"最小值", "最大值", "测试步长"};

plat::DialogTemplate ParamSetTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgExchParamSetId;
    t.caption = "参数优选设置";
    t.rect = {0, 0, 260, 150};
    for (int r = 0; r < kParamSetRows; ++r) {
        const int y = 8 + r * 26;
        t.checkBox("PARAM1", kIdParamSetMark + r, {8, y, 240, 10});
        for (int k = 0; k < 3; ++k) {
            t.ltext(kParamSetLabels[k], kIdParamSetLabel + kParamSetRowStep * r + k, {16 + k * 80, y + 13, 32, 10});
            t.editText(kIdParamSetEdit + kParamSetRowStep * r + k, {50 + k * 80, y + 11, 40, 12});
        }
    }
    t.ltext("计算次数统计", kIdParamSetCount, {8, 114, 240, 10});
    t.defPushButton("确定", kIdParamSetAccept, {140, 130, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {200, 130, 50, 14});
    return t;
}


} // namespace

CDlgExchParamSet::CDlgExchParamSet(plat::Window* parent, TExchOptimize* settings)
    : COstBaseDialog(ParamSetTemplate(), parent), m_pSettings(settings)
{
    if (settings)
        m_working.CopyFrom(*settings);
}

std::string CDlgExchParamSet::CountText() const
{
    if (!m_working.IsValid())
        return "无参数，无法进行优化设置!";
    return FormatText("总共要进行%lld次计算", static_cast<long long>(m_working.CombinationCount()));
}

void CDlgExchParamSet::EnableRow(int row, bool on)
{
    for (int k = 0; k < 3; ++k) {
        if (plat::Window* w = item(kIdParamSetLabel + kParamSetRowStep * row + k))
            w->enable(on);
        if (plat::Window* w = item(kIdParamSetEdit + kParamSetRowStep * row + k))
            w->enable(on);
    }
}

bool CDlgExchParamSet::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    m_loading = true;
    const bool valid = m_working.IsValid();
    const int shown = valid ? std::min<int>(m_working.paramCount, kParamSetRows) : 0;
    for (int r = 0; r < kParamSetRows; ++r) {
        const bool on = r < shown;
        const int ids[] = {kIdParamSetMark + r,
                           kIdParamSetLabel + kParamSetRowStep * r,
                           kIdParamSetLabel + kParamSetRowStep * r + 1,
                           kIdParamSetLabel + kParamSetRowStep * r + 2,
                           kIdParamSetEdit + kParamSetRowStep * r,
                           kIdParamSetEdit + kParamSetRowStep * r + 1,
                           kIdParamSetEdit + kParamSetRowStep * r + 2};
        for (int id : ids)
            if (plat::Window* w = item(id))
                w->show(on ? plat::SW_SHOW : plat::SW_HIDE);
        if (!on)
            continue;
        const TExchParamRange& range = m_working.ranges[r];
        setDlgItemText(kIdParamSetMark + r, ReadGbkField(range.name, sizeof range.name));
        setDlgItemText(kIdParamSetEdit + kParamSetRowStep * r, FormatText("%.2f", range.minValue));
        setDlgItemText(kIdParamSetEdit + kParamSetRowStep * r + 1, FormatText("%.2f", range.maxValue));
        // No step shows a twentieth of the range; the settings keep theirs.
        const double step = std::fabs(range.step) <= kParamSetNoStep
                                ? std::trunc(std::fabs(range.maxValue - range.minValue) / 20 + 0.5)
                                : range.step;
        setDlgItemText(kIdParamSetEdit + kParamSetRowStep * r + 2, FormatText("%.2f", step));
        const bool marked = m_working.IsMarked(r);
        checkDlgButton(kIdParamSetMark + r, marked ? 1 : 0);
        EnableRow(r, marked);
    }
    setDlgItemText(kIdParamSetCount, CountText());
    m_loading = false;
    return true;
}

void CDlgExchParamSet::ReadRow(int row)
{
    if (!m_working.IsValid() || row >= m_working.paramCount)
        return;
    m_dirty = 1;
    TExchParamRange& range = m_working.ranges[row];
    range.minValue = std::atof(getDlgItemText(kIdParamSetEdit + kParamSetRowStep * row).c_str());
    range.maxValue = std::atof(getDlgItemText(kIdParamSetEdit + kParamSetRowStep * row + 1).c_str());
    range.step = std::atof(getDlgItemText(kIdParamSetEdit + kParamSetRowStep * row + 2).c_str());
    setDlgItemText(kIdParamSetCount, CountText());
}

void CDlgExchParamSet::Accept()
{
    if (m_working.CombinationCount() <= kMaxCombinations) {
        if (m_pSettings)
            m_pSettings->CopyFrom(m_working);
        EndDialog(plat::IDOK);
        return;
    }
    const std::string text = FormatText("优化计算次数不能大于%d次!\n请您重新设置!", static_cast<int>(kMaxCombinations));
    plat::messageBox(this, text, "评测系统提示", plat::MB_OK | plat::MB_ICONWARNING);
}

bool CDlgExchParamSet::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    if (id == kIdParamSetAccept) {
        Accept();
        return true;
    }
    const int mark = static_cast<int>(id) - kIdParamSetMark;
    if (mark >= 0 && mark < kParamSetRows) {
        if (code == plat::BN_CLICKED && !m_loading) {
            m_dirty = 1;
            const bool on = isDlgButtonChecked(static_cast<int>(id)) != 0;
            if (mark < static_cast<int>(m_working.marks.size()))
                m_working.marks[mark] = on ? kMarkOptimised : kMarkKept;
            EnableRow(mark, on);
            setDlgItemText(kIdParamSetCount, CountText());
        }
        return true;
    }
    const int edit = static_cast<int>(id) - kIdParamSetEdit;
    if (edit >= 0 && edit < kParamSetRowStep * kParamSetRows && edit % kParamSetRowStep < 3) {
        if (code == plat::EN_CHANGE && !m_loading)
            ReadRow(edit / kParamSetRowStep);
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

} // namespace formula
