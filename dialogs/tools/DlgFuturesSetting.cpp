#include "dialogs/tools/DlgFuturesSetting.h"

#include "common/settings/IniFile.h"
#include "dialogs/tools/FuturesCalcConfig.h"
#include "platform/base/NumberText.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"

#include <cstdio>
#include <memory>

namespace {

constexpr const char* kFuturesSettingCaption = "费率设置";
constexpr const char* kFuturesNameTaken = "对不起，此名称已使用!";

plat::DialogTemplate FuturesSettingTemplate()
{
    using D = CDlgFuturesSetting;
    plat::DialogTemplate tpl;
    tpl.id = D::kDialogId;
    tpl.caption = kFuturesSettingCaption;
    tpl.rect = {0, 0, 220, 150};
    tpl.ltext("合约品种：", plat::IDC_STATIC, {10, 12, 44, 10});
    tpl.comboBox(D::kVarietyId, {56, 10, 80, 100}, plat::CBS_DROPDOWN);
    tpl.pushButton("增加", D::kAddId, {142, 9, 32, 14});
    tpl.pushButton("删除", D::kDeleteId, {178, 9, 32, 14});
    tpl.ltext("交易保证金：", plat::IDC_STATIC, {10, 32, 50, 10});
    tpl.editText(D::kMarginId, {62, 30, 60, 13});
    tpl.ltext("%", plat::IDC_STATIC, {126, 32, 10, 10});
    tpl.ltext("交易手续费：", plat::IDC_STATIC, {10, 50, 50, 10});
    tpl.editText(D::kFeeId, {62, 48, 60, 13});
    tpl.radioButton("‰", D::kPerMilleId, {126, 50, 24, 10}, plat::WS_GROUP | 0x00010000);
    tpl.radioButton("元/手", D::kPerHandId, {154, 50, 40, 10});
    tpl.ltext("每手单位：", plat::IDC_STATIC, {10, 68, 50, 10});
    tpl.editText(D::kUnitsId, {62, 66, 60, 13});
    tpl.ltext("吨", plat::IDC_STATIC, {126, 68, 10, 10});
    tpl.ltext("最小盈利：", plat::IDC_STATIC, {10, 86, 50, 10});
    tpl.editText(D::kMinProfitId, {62, 84, 60, 13});
    tpl.ltext("%", plat::IDC_STATIC, {126, 86, 10, 10});
    tpl.ltext("最大止损：", plat::IDC_STATIC, {10, 104, 50, 10});
    tpl.editText(D::kMaxLossId, {62, 102, 60, 13});
    tpl.ltext("%", plat::IDC_STATIC, {126, 104, 10, 10});
    tpl.defPushButton("确定", plat::IDOK, {50, 126, 50, 14});
    tpl.pushButton("取消", plat::IDCANCEL, {120, 126, 50, 14});
    return tpl;
}

}  // namespace

std::string TrimmedNumberText(const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    std::string text = buffer;
    if (text.find('.') == std::string::npos) return text;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

bool ParseSettingNumber(const std::string& text, float* value)
{
    const std::size_t first = text.find_first_not_of(' ');
    const std::string t = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
    for (char c : t)
        if ((c < '0' || c > '9') && c != '.') return false;
    if (value) *value = t.empty() ? 0.0f : float(plat::strtodC(t.c_str(), nullptr));
    return true;
}

CDlgFuturesSetting::CDlgFuturesSetting(plat::Window* parent) : COstBaseDialog(FuturesSettingTemplate(), parent)
{
    bindControl(kVarietyId, m_comboVariety);
}

CDlgFuturesSetting::~CDlgFuturesSetting() { destroy(); }

void CDlgFuturesSetting::describeModal(plat::ModalRequest& req) const
{
    req.className = "CDlgFuturesSetting";
    req.templateId = kDialogId;
    req.caption = kFuturesSettingCaption;
}

bool CDlgFuturesSetting::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    FillVarietyList();
    if (m_nIndex == -1) m_nIndex = 0;
    m_comboVariety.setCurSel(m_nIndex);
    ShowItem();
    if (m_pConfig) {
        setDlgItemText(kMinProfitId, TrimmedNumberText("%.3f", m_pConfig->GetMinProfit()));
        setDlgItemText(kMaxLossId, TrimmedNumberText("%.3f", m_pConfig->GetMaxLoss()));
    }
    return true;
}

void CDlgFuturesSetting::FillVarietyList()
{
    m_comboVariety.resetContent();
    if (!m_pConfig) return;
    for (int i = 0; i < m_pConfig->GetCount(); ++i) m_comboVariety.addString(m_pConfig->GetItem(i)->name);
}

void CDlgFuturesSetting::ShowItem()
{
    const CFSItem* item = m_pConfig ? m_pConfig->GetItem(m_nIndex) : nullptr;
    if (!item) return;
    m_comboVariety.setCurSel(m_nIndex);
    setDlgItemText(kMarginId, TrimmedNumberText("%.3f", item->marginRate));
    setDlgItemText(kFeeId, TrimmedNumberText("%.3f", item->fee));
    setDlgItemText(kUnitsId, TrimmedNumberText("%.2f", item->unitsPerHand));
    checkRadioButton(kPerMilleId, kPerHandId, item->feeKind == 1 ? kPerHandId : kPerMilleId);
}

bool CDlgFuturesSetting::RefuseName(const std::string& name)
{
    // A name the file could not keep as a key is refused as a taken one is.
    if (IsValidIniName(name) && !m_pConfig->HasName(name)) return false;
    plat::messageBox(this, kFuturesNameTaken, "提示", plat::MB_OK);
    return true;
}

void CDlgFuturesSetting::OnAdd()
{
    if (!m_pConfig) return;
    const std::string name = m_comboVariety.text();
    if (RefuseName(name)) return;
    auto item = std::make_unique<CFSItem>();
    item->name = name;
    m_nIndex = m_pConfig->AddItem(std::move(item));
    m_comboVariety.addString(name);
    ShowItem();
}

void CDlgFuturesSetting::OnDelete()
{
    if (!m_pConfig || !m_pConfig->GetItem(m_nIndex)) return;
    m_pConfig->RemoveItem(m_nIndex);
    m_comboVariety.deleteString(m_nIndex);
    if (m_nIndex >= m_pConfig->GetCount()) m_nIndex = m_pConfig->GetCount() - 1;
    if (m_nIndex >= 0) ShowItem();
    else m_comboVariety.setText({});
}

bool CDlgFuturesSetting::SaveItem()
{
    if (!m_pConfig) return false;
    const struct {
        int id;
        const char* refusal;
    } fields[] = {{kMarginId, "不合法的保证金比例!"},
                  {kFeeId, "不合法的交易手续费!"},
                  {kUnitsId, "不合法的手数单位!"},
                  {kMinProfitId, "不合法的最小盈利!"},
                  {kMaxLossId, "不合法的最大止损!"}};
    // Every field is checked before any is taken: a refused field leaves all as they were.
    float values[std::size(fields)] = {};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (ParseSettingNumber(getDlgItemText(fields[i].id), &values[i])) continue;
        plat::messageBox(this, fields[i].refusal, "提示", plat::MB_OK);
        return false;
    }
    CFSItem* item = m_pConfig->GetItem(m_nIndex);
    if (!item) {
        const std::string name = m_comboVariety.text();
        item = m_pConfig->FindItem(name);
        if (!item) {
            if (RefuseName(name)) return false;
            auto made = std::make_unique<CFSItem>();
            made->name = name;
            m_nIndex = m_pConfig->AddItem(std::move(made));
            item = m_pConfig->GetItem(m_nIndex);
        }
    }
    item->marginRate = values[0];
    item->fee = values[1];
    item->unitsPerHand = values[2];
    item->feeKind = isDlgButtonChecked(kPerHandId) ? 1 : 0;
    m_pConfig->SetMinProfit(values[3]);
    m_pConfig->SetMaxLoss(values[4]);
    return true;
}

void CDlgFuturesSetting::OnOK()
{
    if (SaveItem()) COstBaseDialog::OnOK();
}

bool CDlgFuturesSetting::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == kVarietyId) {
        if (code == plat::CBN_SELCHANGE) {
            m_nIndex = m_comboVariety.getCurSel();
            ShowItem();
        }
        return true;
    }
    if (code == plat::BN_CLICKED && id == kAddId) {
        OnAdd();
        return true;
    }
    if (code == plat::BN_CLICKED && id == kDeleteId) {
        OnDelete();
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}
