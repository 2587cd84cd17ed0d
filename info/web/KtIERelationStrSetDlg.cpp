#include "info/web/KtIERelationStrSetDlg.h"

#include "common/settings/PublicData.h"
#include "info/web/KtHtmlManView.h"
#include "platform/base/Profile.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Resources.h"

namespace {

plat::DialogTemplate RelationTemplate()
{
    plat::DialogTemplate t;
    t.id = CKtIERelationStrSetDlg::kTemplateId;
    t.caption = "设置";
    t.rect = {0, 0, 222, 108};
    t.fontFace = "MS Shell Dlg";
    t.fontPointSize = 8;
    t.ltext("关联名称:", plat::IDC_STATIC, {12, 16, 38, 8});
    t.comboBox(CKtIERelationStrSetDlg::kNameComboId, {52, 14, 159, 104},
               plat::CBS_DROPDOWN | plat::CBS_SORT | plat::CBS_AUTOHSCROLL);
    t.ltext("关联字串:", plat::IDC_STATIC, {12, 34, 38, 8});
    t.editText(CKtIERelationStrSetDlg::kStringEditId, {52, 32, 159, 14});
    t.pushButton("加", CKtIERelationStrSetDlg::kAddButtonId, {167, 48, 21, 14});
    t.pushButton("删", CKtIERelationStrSetDlg::kDeleteButtonId, {190, 48, 21, 14});
    t.ltext("注：关联字串可用%s代替当前的代码。", plat::IDC_STATIC, {12, 64, 200, 8});
    t.defPushButton("确定", plat::IDOK, {110, 84, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {161, 84, 50, 14});
    return t;
}

} // namespace

CKtIERelationStrSetDlg::CKtIERelationStrSetDlg(plat::Window* parent) : COstBaseDialog(RelationTemplate(), parent)
{
    bindControl(kNameComboId, m_combo);
    bindControl(kStringEditId, m_edit);
}

CKtIERelationStrSetDlg::~CKtIERelationStrSetDlg() { destroy(); }

std::string CKtIERelationStrSetDlg::ProfilePath() { return CPublicData::MainProfilePath(); }

bool CKtIERelationStrSetDlg::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    if (m_pPair) {
        m_combo.setText(m_pPair->caption);
        m_edit.setText(m_pPair->association);
        if (!m_pPair->caption.empty() && !m_pPair->association.empty())
            plat::profile::writeString(kRelationSection, m_pPair->caption, m_pPair->association, ProfilePath());
    }
    for (const std::string& name : plat::profile::keyNames(kRelationSection, ProfilePath())) m_combo.addString(name);
    return true;
}

void CKtIERelationStrSetDlg::OnSelectName()
{
    const int sel = m_combo.getCurSel();
    if (sel < 0) return;
    m_edit.setText(plat::profile::readString(kRelationSection, m_combo.getLBText(sel), "", ProfilePath()));
}

void CKtIERelationStrSetDlg::OnAdd()
{
    const std::string name = m_combo.text();
    const std::string value = m_edit.text();
    if (name.empty()) {
        plat::messageBox(this, "\"关联名称\"不能为空!");
        m_combo.setFocus();
        return;
    }
    if (value.empty()) {
        plat::messageBox(this, "\"关联字串\"不能为空!");
        m_edit.setFocus();
        return;
    }
    plat::profile::writeString(kRelationSection, name, value, ProfilePath());
    plat::messageBox(this, "加入成功!");
}

void CKtIERelationStrSetDlg::OnDelete()
{
    const int sel = m_combo.getCurSel();
    if (sel >= 0) {
        plat::profile::deleteKey(kRelationSection, m_combo.getLBText(sel), ProfilePath());
        m_combo.deleteString(sel);
    }
    m_combo.setCurSel(-1);
    m_combo.setText({});
    m_edit.setText({});
}

void CKtIERelationStrSetDlg::onOK()
{
    if (m_pPair) {
        m_pPair->caption = m_combo.text();
        m_pPair->association = m_edit.text();
        if (!m_pPair->caption.empty() && !m_pPair->association.empty())
            plat::profile::writeString(kRelationSection, m_pPair->caption, m_pPair->association, ProfilePath());
    }
    endDialog(plat::IDOK);
}

bool CKtIERelationStrSetDlg::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kNameComboId:
        if (code == plat::CBN_SELCHANGE) OnSelectName();
        return true;
    case kAddButtonId:
        OnAdd();
        return true;
    case kDeleteButtonId:
        OnDelete();
        return true;
    default:
        return COstBaseDialog::onCommand(id, code, from);
    }
}
