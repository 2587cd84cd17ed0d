#include "dialogs/DlgGannParams.h"

#include "platform/base/NumberText.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr plat::DluRect kSquareRect{0, 0, 220, 130};
constexpr plat::DluRect kHexagonRect{0, 0, 200, 96};
constexpr plat::DluRect kGannOkRect{50, 0, 50, 14};
constexpr plat::DluRect kGannCancelRect{110, 0, 50, 14};
constexpr const char* kGannCaption = "提示";
constexpr const char* const kGannSteps[] = {"0.001", "0.01", "0.1", "1", "10", "100", "1000"};
constexpr const char* const kGannCells[] = {"7 *", "9", "11", "13", "15", "17", "19", "21", "23", "25 *"};
// The cell counts the list marks with a star.
constexpr int kGannStarCellsLow = 7;
constexpr int kGannStarCellsHigh = 25;

plat::DluRect Row(int x, int y, int cx, int cy = 12) { return plat::DluRect{x, y, cx, cy}; }

plat::DialogTemplate SquareTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CDlgGannSquareParam::kDialogId;
    tpl.caption = "江恩正方参数设置";
    tpl.rect = kSquareRect;
    tpl.ltext("起始价:", plat::IDC_STATIC, Row(8, 10, 50));
    tpl.editText(CDlgGannSquareParam::kStartPriceId, Row(60, 8, 80));
    tpl.ltext("步长:", plat::IDC_STATIC, Row(8, 28, 50));
    tpl.comboBox(CDlgGannSquareParam::kStepId, Row(60, 26, 80, 80), plat::CBS_DROPDOWN);
    tpl.ltext("格数:", plat::IDC_STATIC, Row(8, 46, 50));
    tpl.comboBox(CDlgGannSquareParam::kCellsId, Row(60, 44, 80, 80), plat::CBS_DROPDOWNLIST);
    tpl.ltext("算法:", plat::IDC_STATIC, Row(8, 64, 50));
    tpl.comboBox(CDlgGannSquareParam::kAlgorithmId, Row(60, 62, 80, 60), plat::CBS_DROPDOWNLIST);
    tpl.ltext("排列:", plat::IDC_STATIC, Row(8, 82, 50));
    tpl.comboBox(CDlgGannSquareParam::kArrangementId, Row(60, 80, 80, 60), plat::CBS_DROPDOWNLIST);
    tpl.checkBox("显示编号", CDlgGannSquareParam::kShowNumbersId, Row(150, 8, 60));
    plat::DluRect ok = kGannOkRect, cancel = kGannCancelRect;
    ok.y = cancel.y = 106;
    tpl.defPushButton("确定", plat::IDOK, ok);
    tpl.pushButton("取消", plat::IDCANCEL, cancel);
    return tpl;
}

plat::DialogTemplate HexagonTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CDlgGannHexagon::kDialogId;
    tpl.caption = "江恩六角参数设置";
    tpl.rect = kHexagonRect;
    tpl.ltext("日期:", plat::IDC_STATIC, Row(8, 10, 50));
    tpl.add(plat::DlgItemKind::DateTime, CDlgGannHexagon::kDateId, {}, Row(60, 8, 90, 13));
    tpl.ltext("起始价位:", plat::IDC_STATIC, Row(8, 30, 50));
    tpl.editText(CDlgGannHexagon::kStartPriceId, Row(60, 28, 90));
    tpl.ltext("变换系数:", plat::IDC_STATIC, Row(8, 50, 50));
    tpl.comboBox(CDlgGannHexagon::kFactorId, Row(60, 48, 90, 80), plat::CBS_DROPDOWN);
    plat::DluRect ok = kGannOkRect, cancel = kGannCancelRect;
    ok.x -= 10;
    cancel.x -= 10;
    ok.y = cancel.y = 72;
    tpl.defPushButton("确定", plat::IDOK, ok);
    tpl.pushButton("取消", plat::IDCANCEL, cancel);
    return tpl;
}

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string Fixed3(double value)
{
    char text[64];
    plat::formatC(text, sizeof text, "%.3f", value);
    return text;
}

void GannWarning(plat::Window* owner, const char* text)
{
    plat::messageBox(owner, text, kGannCaption, plat::MB_OK | plat::MB_ICONWARNING);
}

// The checked value of a text; false (and a warning) when it is not a number.
bool ReadGannNumber(plat::Window* owner, const std::string& text, bool decimals, const char* warning, double* out)
{
    if (!IsGannNumberText(text, decimals)) {
        GannWarning(owner, warning);
        return false;
    }
    *out = plat::atofC(Trimmed(text).c_str());
    return true;
}

} // namespace

bool IsGannNumberText(const std::string& text, bool decimals)
{
    for (char c : Trimmed(text)) {
        if ((c >= '0' && c <= '9') || c == '+' || c == '-')
            continue;
        if (c == '.' && decimals)
            continue;
        return false;
    }
    return true;
}

CDlgGannSquareParam::CDlgGannSquareParam(GannSquareParams* record, plat::Window* parent)
    : COstBaseDialog(SquareTemplate(), parent), m_pRecord(record)
{
    bindControl(kStepId, m_comboStep);
    bindControl(kCellsId, m_comboCells);
    bindControl(kAlgorithmId, m_comboAlgorithm);
    bindControl(kArrangementId, m_comboArrangement);
    bindControl(kShowNumbersId, m_checkNumbers);
    bindControl(kStartPriceId, m_editStartPrice);
}

bool CDlgGannSquareParam::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    for (const char* step : kGannSteps)
        m_comboStep.addString(step);
    for (const char* cells : kGannCells)
        m_comboCells.addString(cells);
    m_comboAlgorithm.addString("阻力位");
    m_comboAlgorithm.addString("支撑位");
    m_comboArrangement.addString("逆时针排列 *");
    m_comboArrangement.addString("普通排列");
    if (!m_pRecord)
        return true;
    m_comboStep.setText(Fixed3(m_pRecord->step));
    char cells[32];
    const int n = m_pRecord->cells;
    std::snprintf(cells, sizeof cells, n == kGannStarCellsLow || n == kGannStarCellsHigh ? "%d *" : "%d", n);
    m_comboCells.setCurSel(m_comboCells.findStringExact(-1, cells));
    m_comboAlgorithm.setCurSel(m_pRecord->algorithm != 0 ? 1 : 0);
    m_editStartPrice.setText(Fixed3(m_pRecord->startPrice));
    m_comboArrangement.setCurSel(m_pRecord->arrangement != 0 ? 1 : 0);
    checkDlgButton(kShowNumbersId, m_pRecord->showNumbers != 0 ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    return true;
}

void CDlgGannSquareParam::OnOK()
{
    if (!m_pRecord)
        return;
    double value = 0;
    if (!ReadGannNumber(this, m_comboStep.text(), true, "步长输入不合法!", &value))
        return;
    m_pRecord->step = value;
    const int sel = m_comboCells.getCurSel();
    std::string cells = sel >= 0 ? m_comboCells.getLBText(sel) : m_comboCells.text();
    while (!cells.empty() && cells.back() == ' ')
        cells.pop_back();
    if (!cells.empty() && cells.back() == '*')
        cells.pop_back();
    if (!ReadGannNumber(this, cells, false, "格数输入不合法!", &value))
        return;
    m_pRecord->cells = std::int32_t(value);
    m_pRecord->algorithm = std::max(0, m_comboAlgorithm.getCurSel());
    if (!ReadGannNumber(this, m_editStartPrice.text(), true, "起始价格输入不合法!", &value))
        return;
    m_pRecord->startPrice = value;
    m_pRecord->arrangement = std::max(0, m_comboArrangement.getCurSel());
    m_pRecord->showNumbers = isDlgButtonChecked(kShowNumbersId) == plat::BST_CHECKED ? 1 : 0;
    COstBaseDialog::OnOK();
}

CDlgGannHexagon::CDlgGannHexagon(GannHexagonParams* record, plat::Window* parent)
    : COstBaseDialog(HexagonTemplate(), parent), m_pRecord(record)
{
    bindControl(kDateId, m_date);
    bindControl(kStartPriceId, m_editStartPrice);
    bindControl(kFactorId, m_comboFactor);
}

bool CDlgGannHexagon::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    for (const char* factor : kGannSteps)
        m_comboFactor.addString(factor);
    if (!m_pRecord)
        return true;
    plat::DateTime date;
    date.year = m_pRecord->startDate / 10000;
    date.month = m_pRecord->startDate / 100 % 100;
    date.day = m_pRecord->startDate % 100;
    m_date.setTime(date);
    m_editStartPrice.setText(Fixed3(m_pRecord->startPrice));
    m_comboFactor.setText(Fixed3(m_pRecord->factor));
    return true;
}

void CDlgGannHexagon::OnOK()
{
    // The view always passes a record; without one there is nothing to write.
    if (!m_pRecord)
        return;
    double value = 0;
    if (!ReadGannNumber(this, m_editStartPrice.text(), true, "起始价格输入不合法!", &value))
        return;
    m_pRecord->startPrice = value;
    if (!ReadGannNumber(this, m_comboFactor.text(), true, "变换系数输入不合法!", &value))
        return;
    m_pRecord->factor = value;
    const plat::DateTime date = m_date.getTime();
    m_pRecord->startDate = date.year * 10000 + date.month * 100 + date.day;
    COstBaseDialog::OnOK();
}
