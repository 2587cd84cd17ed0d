#include "comm/settings/DlgDialParam.h"

#include "comm/settings/DialupText.h"
#include "platform/controls/DataExchange.h"

namespace {

plat::DialogTemplate DialParamTemplate()
{
    plat::DialogTemplate t;
    t.id = kIddDialParam;
    t.caption = "连接到";
    t.rect = {0, 0, 220, 130};
    t.ltext("", kIdcDialEntryName, {10, 8, 200, 10});
    t.ltext("用户名(&U):", plat::IDC_STATIC, {10, 26, 60, 10});
    t.editText(kIdcDialUserName, {75, 24, 135, 13});
    t.ltext("密码(&P):", plat::IDC_STATIC, {10, 44, 60, 10});
    t.editText(kIdcDialPassword, {75, 42, 135, 13}, plat::ES_PASSWORD);
    t.checkBox("保存密码(&S)", kIdcDialSavePassword, {75, 60, 135, 10});
    t.ltext("拨号(&N):", plat::IDC_STATIC, {10, 78, 60, 10});
    t.editText(kIdcDialPhoneNumber, {75, 76, 135, 13});
    t.defPushButton("拨号(&D)", plat::IDOK, {100, 106, 52, 14});
    t.pushButton("取消", plat::IDCANCEL, {158, 106, 52, 14});
    return t;
}

}  // namespace

CDlgDialParam::CDlgDialParam(RasDialParams* params, plat::Window* parent)
    : COstBaseDialog(DialParamTemplate(), parent), m_pParams(params)
{
}

void CDlgDialParam::doDataExchange(plat::DataExchange& dx)
{
    plat::ddxText(dx, kIdcDialUserName, m_strUserName);
    plat::ddxText(dx, kIdcDialPassword, m_strPassword);
    plat::ddxText(dx, kIdcDialPhoneNumber, m_strPhoneNumber);
    plat::ddxCheck(dx, kIdcDialSavePassword, m_bSavePassword);
}

bool CDlgDialParam::OnInitDialog()
{
    const RasDialParams& p = *m_pParams;
    m_strEntryName = DialupField(p, RasDialParams::kEntryName, RasDialParams::kEntryNameWidth);
    m_strUserName = DialupField(p, RasDialParams::kUserName, RasDialParams::kUserNameWidth);
    m_strPassword = DialupField(p, RasDialParams::kPassword, RasDialParams::kPasswordWidth);
    m_strPhoneNumber = DialupField(p, RasDialParams::kPhoneNumber, RasDialParams::kPhoneNumberWidth);
    if (m_strPhoneNumber.empty())
        m_strPhoneNumber = kDefaultPhoneNumber;
    setDlgItemText(kIdcDialEntryName, m_strEntryName);
    updateData(false);
    return true;
}

void CDlgDialParam::OnOK()
{
    RasDialParams& p = *m_pParams;
    SetDialupField(p, RasDialParams::kUserName, RasDialParams::kUserNameWidth, m_strUserName);
    SetDialupField(p, RasDialParams::kPassword, RasDialParams::kPasswordWidth, m_strPassword);
    if (m_strPhoneNumber.empty() || m_strPhoneNumber[0] != '<')
        SetDialupField(p, RasDialParams::kPhoneNumber, RasDialParams::kPhoneNumberWidth, m_strPhoneNumber);
    COstBaseDialog::OnOK();
}
