#include "chart/drawing/DlgSetStall.h"

#include "chart/drawing/DrawLine.h"
#include "chart/figures/KtMinuteFigure.h"
#include "platform/base/NumberText.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/PropertySheet.h"
#include "platform/ui/Messages.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr double kStallZero = 1e-7;
constexpr const char* kStallTooMany = "此画线最多只能添加12个！！！";
constexpr const char* kStallNewValue = "-1";
constexpr const char* kStallRatioTools[] = {"黄金分割线", "波段线", "百分比线"};

std::string StallNumber(int n) { return std::to_string(n); }

std::string StallValue(double v)
{
    char text[64];
    plat::formatC(text, sizeof text, "%lf", v);
    return text;
}

} // namespace

CDlgSetStall::CDlgSetStall(PaneHost* view, CDrawLine* line) : CDrawLinePage(kTemplateId, "档位", view, line)
{
    m_states.fill(-1);
    plat::DialogTemplate tpl = dialogTemplate();
    tpl.add(plat::DlgItemKind::ListView, kListId, {}, {8, 8, 170, 120},
            plat::LVS_REPORT | plat::LVS_SHOWSELALWAYS | 0x00010000);
    tpl.editText(kEditorId, {0, 0, 60, 12});
    tpl.pushButton("添加", kAddId, {184, 8, 30, 14});
    tpl.pushButton("删除", kDeleteId, {184, 28, 30, 14});
    tpl.pushButton("默认", kDefaultId, {184, 48, 30, 14});
    setTemplate(std::move(tpl));
    bindControl(kListId, m_list);
    bindControl(kEditorId, m_editor);
}

bool CDlgSetStall::onInitDialog()
{
    CDrawLinePage::onInitDialog();
    if (m_second.size() >= sizeof m_states)
        std::memcpy(m_states.data(), m_second.data(), sizeof m_states);
    setModified(true);
    if (plat::PropertySheet* owner = sheet())
        if (plat::Window* apply = owner->button(plat::ID_APPLY_NOW))
            apply->enable(true);
    m_editor.show(plat::SW_HIDE);
    m_list.setExtendedStyle(plat::LVS_EX_FULLROWSELECT | plat::LVS_EX_CHECKBOXES | plat::LVS_EX_GRIDLINES);
    m_list.insertColumn(0, "序号", plat::LVCFMT_CENTER, 60);
    m_list.insertColumn(1, "分线比例", plat::LVCFMT_RIGHT, 100);
    m_nRows = 0;
    for (int i = 0; i < kRatioCount; ++i) {
        const double v = m_ratios[std::size_t(i)];
        const std::int32_t state = m_states[std::size_t(i)];
        if (std::fabs(v) <= kStallZero && state == -1)
            continue;
        const int row = m_list.insertItem(-1, StallNumber(m_nRows));
        m_list.setItemText(row, kValueColumn, StallValue(v));
        m_list.setCheck(row, state != 0);
        ++m_nRows;
    }
    if (plat::Window* def = item(kDefaultId))
        def->show(plat::SW_HIDE);
    bool ratioTool = false;
    if (m_pLine)
        for (const char* name : kStallRatioTools)
            ratioTool = ratioTool || m_pLine->GetToolName() == name;
    for (int id : {kAddId, kDeleteId})
        if (plat::Window* button = item(id))
            button->enable(ratioTool);
    return true;
}

void CDlgSetStall::AddRow()
{
    const int count = m_list.getItemCount();
    if (count >= kRatioCount) {
        plat::messageBox(this, kStallTooMany, {}, plat::MB_OK);
        return;
    }
    const int row = m_list.insertItem(-1, StallNumber(count));
    m_list.setItemText(row, kValueColumn, kStallNewValue);
    m_list.setCheck(row, false);
    setModified(true);
}

void CDlgSetStall::Renumber()
{
    const int count = m_list.getItemCount();
    for (int i = 0; i < count; ++i)
        m_list.setItemText(i, 0, StallNumber(i));
    m_nRows = count;
}

void CDlgSetStall::DeleteSelectedRow()
{
    const int mark = m_list.getSelectionMark();
    if (mark < 0 || mark >= m_list.getItemCount())
        return;
    m_list.deleteItem(mark);
    Renumber();
    setModified(true);
}

void CDlgSetStall::BeginEdit(int row, int column)
{
    if (column != kValueColumn || row < 0 || row >= m_list.getItemCount())
        return;
    setModified(true);
    plat::Rect cell;
    m_list.getSubItemRect(row, column, &cell);
    m_nEditRow = row;
    m_nEditColumn = column;
    m_editor.setParent(m_list);
    m_editor.moveWindow(cell);
    m_editor.setText(m_list.getItemText(row, column));
    m_editor.show(plat::SW_SHOW);
    m_editor.setFocus();
    m_editor.setSel(0, -1);
}

void CDlgSetStall::EndEdit()
{
    if (m_nEditRow < 0)
        return;
    std::string text = m_editor.text();
    if (text.empty())
        text = "0";
    m_list.setItemText(m_nEditRow, m_nEditColumn, text);
    m_nEditRow = m_nEditColumn = -1;
    m_editor.show(plat::SW_HIDE);
}

bool CDlgSetStall::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kAddId: AddRow(); return true;
    case kDeleteId: DeleteSelectedRow(); return true;
    case kEditorId:
        if (code == plat::EN_KILLFOCUS)
            EndEdit();
        return true;
    default: return CDrawLinePage::onCommand(id, code, from);
    }
}

bool CDlgSetStall::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (!header || header->idFrom != std::uintptr_t(kListId))
        return CDrawLinePage::onNotify(w, header, result);
    auto* item = reinterpret_cast<plat::NmListView*>(header);
    if (header->code == plat::NM_DBLCLK)
        BeginEdit(item->iItem, item->iSubItem);
    else if (header->code == plat::LVN_ITEMCHANGED && (item->uChanged & plat::LVIF_STATE))
        setModified(true);
    return false;
}

bool CDlgSetStall::preTranslateMessage(plat::Msg& msg)
{
    // Enter in the editor ends the edit and goes no further (the sheet stays open).
    if (msg.message == plat::WM_KEYDOWN && msg.wParam == plat::VK_RETURN && m_nEditRow >= 0 &&
        msg.window == m_editor.id()) {
        EndEdit();
        return true;
    }
    return CDrawLinePage::preTranslateMessage(msg);
}

bool CDlgSetStall::onApply()
{
    const int count = m_list.exists() ? m_list.getItemCount() : 0;
    for (int i = 0; i < kRatioCount; ++i) {
        if (i < count) {
            m_ratios[std::size_t(i)] = plat::atofC(m_list.getItemText(i, kValueColumn).c_str());
            m_states[std::size_t(i)] = m_list.getCheck(i) ? 1 : 0;
        } else {
            m_ratios[std::size_t(i)] = 0.0;
            m_states[std::size_t(i)] = -1;
        }
    }
    if (m_second.size() >= sizeof m_states)
        std::memcpy(m_second.data(), m_states.data(), sizeof m_states);
    if (m_pView && m_pLine) {
        m_pLine->SetRatioStates(m_states.data(), kRatioCount);
        m_pLine->SetRatios(m_ratios.data(), kRatioCount);
        if (m_pLine->m_pOwnerFigure)
            CKtMinuteFigure::InvalidateInView(m_pLine->m_pOwnerFigure, m_pView);
    }
    return CDrawLinePage::onApply();
}
