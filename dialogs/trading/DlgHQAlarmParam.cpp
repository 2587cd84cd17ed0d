#include "dialogs/trading/DlgHQAlarmParam.h"

#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/MarketTypes.h"
#include "common/HqAlarmStockPriData.h"
#include "host/WorkspaceFrames.h"
#include "platform/controls/MessageBox.h"

#include <cstdlib>

namespace alarmparam_detail {

constexpr const char* kCaption = "提示";
constexpr const char* kNoName = "___";

plat::DialogTemplate AlarmParamTemplate()
{
    plat::DialogTemplate t;
    t.id = CDlgHQAlarmParam::kDialogId;
    t.caption = "修改绝对预警条件";
    t.rect = {0, 0, 160, 84};
    t.ltext({}, CDlgHQAlarmParam::kLabelId, {8, 8, 144, 10});
    t.ltext("上破价:", plat::IDC_STATIC, {8, 26, 34, 10});
    t.editText(CDlgHQAlarmParam::kUpperId, {44, 24, 88, 12});
    t.ltext("元", plat::IDC_STATIC, {136, 26, 12, 10});
    t.ltext("下破价:", plat::IDC_STATIC, {8, 44, 34, 10});
    t.editText(CDlgHQAlarmParam::kLowerId, {44, 42, 88, 12});
    t.ltext("元", plat::IDC_STATIC, {136, 44, 12, 10});
    t.defPushButton("确定", plat::IDOK, {28, 64, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {84, 64, 50, 14});
    return t;
}

// False (with the message shown) when the text is no price.
bool ReadPriceText(plat::Window* owner, std::string text, bool trim, const char* invalid, const char* negative,
                   double* value)
{
    if (trim) text.erase(0, text.find_first_not_of(" \t\r\n"));
    if (!IsDecimalText(text)) {
        plat::messageBox(owner, invalid, kCaption, plat::MB_OK | plat::MB_ICONWARNING);
        return false;
    }
    if (!text.empty() && text.front() == '-') {
        plat::messageBox(owner, negative, kCaption, plat::MB_OK | plat::MB_ICONWARNING);
        return false;
    }
    *value = std::atof(text.c_str());
    return true;
}

} // namespace alarmparam_detail

CDlgHQAlarmParam::CDlgHQAlarmParam(plat::Window* parent, HqAlarmStockPriData* record)
    : COstBaseDialog(alarmparam_detail::AlarmParamTemplate(), parent), m_pRecord(record)
{
    if (record) {
        m_dUpperPrice = record->m_dUpperPrice;
        m_dLowerPrice = record->m_dLowerPrice;
    }
}

bool CDlgHQAlarmParam::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    if (!WorkspaceHasFrame() || !m_pRecord || !item(kLabelId)) return true;
    const StockUserInfo* stock = FindStockByCodeInfo(&m_pRecord->m_code, false);
    const std::string name = stock ? stock->name : std::string(alarmparam_detail::kNoName);
    setDlgItemText(kLabelId, name + " " + m_pRecord->m_code.codeText());
    const int decimals = GetPriceDecimals(&m_pRecord->m_code);
    setDlgItemText(kUpperId, FormatFixedPrice(m_dUpperPrice, decimals));
    setDlgItemText(kLowerId, FormatFixedPrice(m_dLowerPrice, decimals));
    return true;
}

bool CDlgHQAlarmParam::ApplyPrices()
{
    using namespace alarmparam_detail;
    double upper = 0.0, lower = 0.0;
    if (!ReadPriceText(this, getDlgItemText(kUpperId), true, "上破价输入不合法!", "上破价不能小于0,请重新输入!", &upper))
        return false;
    if (!ReadPriceText(this, getDlgItemText(kLowerId), false, "下破价输入不合法!", "下破价不能小于0,请重新输入!", &lower))
        return false;
    m_dUpperPrice = upper;
    m_dLowerPrice = lower;
    if (m_pRecord) {
        m_pRecord->m_dUpperPrice = upper;
        m_pRecord->m_dLowerPrice = lower;
    }
    return true;
}

void CDlgHQAlarmParam::OnOK()
{
    if (ApplyPrices()) COstBaseDialog::OnOK();
}
