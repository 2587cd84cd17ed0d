#include "formula/screening/DlgUnionConSelStock.h"

#include "formula/screening/DlgFormulaBrowser.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"

#include <algorithm>
#include <cstdio>

namespace formula {

namespace {

constexpr const char* kEmptyNameText = "名称不能为空！";
constexpr const char* kEmptyUnionText = "组合条件为空，确认是否删除？";
constexpr const char* kEditorCaption = "提示";
constexpr const char* kToggleExpand = "高级设定&G>>";

plat::DialogTemplate UnionConTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgUnionConSelStockId;
    t.caption = "条件组合";
    t.rect = {0, 0, 286, 236};
    t.ltext("组合条件名称", plat::IDC_STATIC, {7, 9, 50, 10});
    t.editText(kIdUnionConName, {60, 7, 150, 13});
    t.groupBox("当前组合条件", plat::IDC_STATIC, {7, 24, 272, 150});
    t.add(plat::DlgItemKind::TreeView, kIdUnionConTree, {}, {13, 36, 200, 132},
          plat::WS_BORDER | plat::TVS_HASBUTTONS | plat::TVS_HASLINES | plat::TVS_LINESATROOT |
              plat::TVS_SHOWSELALWAYS);
    t.pushButton("条件相与&Y", kIdUnionConAll, {219, 36, 54, 14});
    t.pushButton("条件相或&H", kIdUnionConAny, {219, 54, 54, 14});
    t.pushButton("修改条件&X", kIdUnionConModify, {219, 80, 54, 14});
    t.pushButton("新增条件&N", kIdUnionConAdd, {219, 98, 54, 14});
    t.pushButton("删除条件&S", kIdUnionConDelete, {219, 116, 54, 14});
    t.defPushButton("确定&Q", plat::IDOK, {160, 180, 54, 14});
    t.pushButton("取消&T", plat::IDCANCEL, {222, 180, 54, 14});
    t.pushButton("高级设定&G<<", kIdUnionConToggle, {7, 180, 60, 14});
    t.ltext("", kIdUnionConMarker, {7, 198, 2, 2});
    t.groupBox("时间阶段设定", plat::IDC_STATIC, {7, 200, 272, 30});
    t.ltext("向前", plat::IDC_STATIC, {13, 213, 18, 10});
    t.editText(kIdUnionConFirstDay, {33, 211, 30, 13}, plat::ES_NUMBER);
    t.ltext("天至", plat::IDC_STATIC, {66, 213, 18, 10});
    t.editText(kIdUnionConLastDay, {86, 211, 30, 13}, plat::ES_NUMBER);
    t.ltext("天之间", plat::IDC_STATIC, {119, 213, 26, 10});
    t.pushButton("新增&Z", kIdUnionConNewPeriod, {160, 211, 50, 14});
    t.pushButton("重设&C", kIdUnionConResetPeriod, {222, 211, 50, 14});
    return t;
}

bool IsLookBack(const UnionSelConditionSub& group) { return group.firstDay != 0 && group.lastDay != 0; }

// The editor's labels: a look-back group keeps the wording these files carry with it.
std::string JoinTitle(const UnionSelConditionSub& group, uint8_t join)
{
    if (!IsLookBack(group))
        return join == kJoinAll ? kGroupAllTitle : kGroupAnyTitle;
    char text[128];
    std::snprintf(text, sizeof text,
                  join == kJoinAll ? "向前%i-%i天之间,下列条件之一成立" : "向前%i-%i天之间,下列条件同时成立",
                  int(group.firstDay), int(group.lastDay));
    return text;
}

std::string DayText(int16_t day) { return day ? std::to_string(day) : std::string(); }

} // namespace

CDlgUnionConSelStock::CDlgUnionConSelStock(plat::Window* parent) : COstBaseDialog(UnionConTemplate(), parent)
{
    bindControl(kIdUnionConTree, m_tree);
}

CDlgUnionConSelStock::~CDlgUnionConSelStock()
{
    destroy();
    m_tree.destroy();
}

void CDlgUnionConSelStock::SetUnion(UnionSelCondition* condition, bool isNew)
{
    m_pUnion = condition;
    m_bNewCondition = isNew;
}

bool CDlgUnionConSelStock::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    m_tree.SetUp();
    m_edit.FreeGroups();
    m_edit.name.clear();
    if (m_bNewCondition || !m_pUnion) {
        AddStartGroup(m_edit);
    } else {
        m_edit.Copy(*m_pUnion);
        setDlgItemText(kIdUnionConName, m_edit.name);
    }
    FillUnionTree(m_tree, m_edit);
    if (const plat::TreeItem first = m_tree.getRootItem())
        m_tree.selectItem(first);
    OnSelectionChanged();
    Collapse();
    return true;
}

void CDlgUnionConSelStock::Collapse()
{
    // The lower section stays out of view and its toggle hidden.
    plat::Window* marker = item(kIdUnionConMarker);
    if (plat::Window* toggle = item(kIdUnionConToggle)) {
        toggle->setText(kToggleExpand);
        toggle->show(plat::SW_HIDE);
    }
    if (!marker)
        return;
    const int cut = clientRect().bottom - screenToClient(marker->windowRect()).top;
    const plat::Rect outer = windowRect();
    if (cut > 0)
        moveWindow(outer.left, outer.top, outer.width(), outer.height() - cut);
}

void CDlgUnionConSelStock::OnSelectionChanged()
{
    const UnionSelection at = SelectionOf(m_tree);
    for (int id : {kIdUnionConDelete, kIdUnionConModify})
        if (plat::Window* w = item(id))
            w->enable(at.condition != nullptr);
    setDlgItemText(kIdUnionConFirstDay, at.group ? DayText(at.group->firstDay) : std::string());
    setDlgItemText(kIdUnionConLastDay, at.group ? DayText(at.group->lastDay) : std::string());
}

void CDlgUnionConSelStock::OnAdd()
{
    const UnionSelection at = SelectionOf(m_tree);
    if (!at.group)
        return;
    // The editor belongs to the owner of this dialog's owner (the screening dialog's own owner).
    plat::Window* owner = plat::Window::fromId(this->owner());
    if (plat::Window* above = owner ? plat::Window::fromId(owner->owner()) : nullptr)
        owner = above;
    CDlgFormulaBrowser editor(owner, nullptr);
    editor.SetConditionMode(true);
    if (editor.DoModal() != plat::IDOK)
        return;
    // Duplicates are let in here.
    AppendCondition(m_tree, at, editor.m_condition.info);
}

void CDlgUnionConSelStock::OnDelete()
{
    const UnionSelection at = SelectionOf(m_tree);
    if (at.condition) {
        RemoveSelectedCondition(m_tree, at);
    } else if (at.group && IsLookBack(*at.group)) {
        auto& groups = m_edit.groups;
        const auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.get() == at.group; });
        if (it != groups.end()) {
            m_tree.deleteItem(at.groupItem);
            groups.erase(it);
        }
    }
    OnSelectionChanged();
}

void CDlgUnionConSelStock::OnJoin(uint8_t join)
{
    const UnionSelection at = SelectionOf(m_tree);
    if (at.group)
        SetGroupJoin(m_tree, at, join, JoinTitle(*at.group, join));
}

void CDlgUnionConSelStock::onOK()
{
    const std::string name = getDlgItemText(kIdUnionConName);
    if (name.empty()) {
        plat::messageBox(this, kEmptyNameText, kEditorCaption, plat::MB_OK);
        if (plat::Window* edit = item(kIdUnionConName))
            gotoDlgCtrl(edit);
        return;
    }
    if (!UnionHasConditions(&m_edit) &&
        plat::messageBox(this, kEmptyUnionText, kEditorCaption, plat::MB_YESNO | plat::MB_DEFBUTTON2) != plat::IDYES)
        return;
    m_edit.name = name;
    if (m_bNewCondition || !m_pUnion) {
        m_made = std::make_unique<UnionSelCondition>();
        m_made->Copy(m_edit);
    } else {
        m_pUnion->Copy(m_edit);
    }
    EndDialog(plat::IDOK);
}

bool CDlgUnionConSelStock::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kIdUnionConAdd:
        OnAdd();
        return true;
    case kIdUnionConModify:
        EditSelectedCondition(this, m_tree, SelectionOf(m_tree));
        return true;
    case kIdUnionConDelete:
        OnDelete();
        return true;
    case kIdUnionConAll:
        OnJoin(kJoinAll);
        return true;
    case kIdUnionConAny:
        OnJoin(kJoinAny);
        return true;
    default:
        return COstBaseDialog::onCommand(id, code, from);
    }
}

bool CDlgUnionConSelStock::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (header && header->idFrom == uint32_t(kIdUnionConTree)) {
        if (header->code == plat::TVN_SELCHANGED) {
            OnSelectionChanged();
            return true;
        }
        if (header->code == plat::NM_DBLCLK) {
            EditSelectedCondition(this, m_tree, SelectionOf(m_tree));
            return true;
        }
    }
    return COstBaseDialog::onNotify(w, header, result);
}

} // namespace formula
