#include "dialogs/blocks/TaxDlg.h"

#include "platform/controls/DataExchange.h"

namespace {

constexpr const char* kTaxCaption = "税率(买入卖出税率和)修改";

plat::DialogTemplate TaxTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CTaxDlg::kDialogId;
    tpl.caption = kTaxCaption;
    tpl.rect = {0, 0, 160, 62};
    tpl.ltext("千分之", plat::IDC_STATIC, {10, 14, 30, 10});
    tpl.editText(CTaxDlg::kRateEditId, {44, 12, 100, 14});
    tpl.defPushButton("确定", plat::IDOK, {30, 38, 50, 14});
    tpl.pushButton("取消", plat::IDCANCEL, {90, 38, 50, 14});
    return tpl;
}

}  // namespace

CTaxDlg::CTaxDlg(plat::Window* parent) : COstBaseDialog(TaxTemplate(), parent) {}

CTaxDlg::~CTaxDlg() { destroy(); }

void CTaxDlg::describeModal(plat::ModalRequest& req) const
{
    req.className = "CTaxDlg";
    req.templateId = kDialogId;
    req.caption = kTaxCaption;
}

void CTaxDlg::doDataExchange(plat::DataExchange& dx) { plat::ddxText(dx, kRateEditId, m_fRate); }

bool CTaxDlg::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    updateData(false);
    return true;
}

// The exchange already ran (a text that is no number kept the dialog open).
void CTaxDlg::OnOK() { COstBaseDialog::OnOK(); }
