#include "formula/manager/SelUnionDlg.h"

#include "formula/screening/DlgUnionList.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ListBox.h"

namespace formula {

namespace {

plat::DialogTemplate SelUnionTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgSelUnionId;
    t.caption = "请选择组合条件";
    t.rect = {0, 0, 180, 130};
    t.add(plat::DlgItemKind::ListBox, kIdSelUnionList, {}, {7, 7, 110, 116},
          plat::LBS_NOTIFY | plat::WS_BORDER | plat::WS_VSCROLL | 0x00010000);
    t.defPushButton("确定", plat::IDOK, {124, 7, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {124, 27, 50, 14});
    t.pushButton("删除(&R)", kIdSelUnionDelete, {124, 47, 50, 14});
    return t;
}

plat::DialogTemplate InputUnionNameTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgInputUnionNameId;
    t.caption = "保存组合条件";
    t.rect = {0, 0, 186, 62};
    t.ltext("请输入组合条件名：", plat::IDC_STATIC, {10, 8, 166, 10});
    t.editText(kIdUnionName, {10, 22, 166, 13});
    t.defPushButton("确定", plat::IDOK, {76, 42, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {130, 42, 50, 14});
    return t;
}

} // namespace

CSelUnionDlg::CSelUnionDlg(CDlgUnionList* parent) : COstBaseDialog(SelUnionTemplate(), parent), m_owner(parent) {}

bool CSelUnionDlg::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    auto* list = itemAs<plat::ListBox>(kIdSelUnionList);
    if (!list || !m_owner)
        return true;
    for (const auto& condition : m_owner->Conditions()) {
        if (!condition)
            continue;
        const int at = list->addString(condition->name);
        list->setItemData(at, reinterpret_cast<std::uintptr_t>(condition.get()));
    }
    if (list->getCount() > 0)
        list->setCurSel(0);
    return true;
}

UnionSelCondition* CSelUnionDlg::SelectedCondition() const
{
    const auto* list = itemAs<plat::ListBox>(kIdSelUnionList);
    const int at = list ? list->getCurSel() : -1;
    return at >= 0 ? reinterpret_cast<UnionSelCondition*>(list->getItemData(at)) : nullptr;
}

void CSelUnionDlg::onOK()
{
    UnionSelCondition* condition = SelectedCondition();
    if (!condition || !m_owner)
        return; // nothing chosen: the dialog stays
    m_owner->LoadUnion(*condition);
    m_owner->RebuildTree();
    endDialog(plat::IDOK);
}

void CSelUnionDlg::DeleteSelected()
{
    auto* list = itemAs<plat::ListBox>(kIdSelUnionList);
    UnionSelCondition* condition = SelectedCondition();
    if (!list || !condition || !m_owner)
        return;
    const int at = list->getCurSel();
    if (m_owner->RemoveCondition(condition))
        list->deleteString(at);
}

bool CSelUnionDlg::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    if (id == kIdSelUnionList && code == plat::LBN_DBLCLK) {
        onOK();
        return true;
    }
    if (id == kIdSelUnionDelete) {
        DeleteSelected();
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

CDlgInputUnionName::CDlgInputUnionName(plat::Window* parent) : COstBaseDialog(InputUnionNameTemplate(), parent) {}

bool CDlgInputUnionName::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    setDlgItemText(kIdUnionName, m_name);
    return true;
}

void CDlgInputUnionName::onOK()
{
    m_name = getDlgItemText(kIdUnionName);
    endDialog(plat::IDOK);
}

} // namespace formula
