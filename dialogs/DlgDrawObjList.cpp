#include "dialogs/DlgDrawObjList.h"

#include "chart/drawing/DrawLine.h"
#include "chart/figures/KtMinuteFigure.h"
#include "platform/controls/ControlConstants.h"
#include "host/PaneHost.h"

namespace {

constexpr plat::DluRect kDrawListRect{0, 0, 186, 150};
constexpr plat::DluRect kDrawListBoxRect{7, 7, 112, 136};
constexpr plat::DluRect kDrawListProperties{128, 7, 50, 14};
constexpr plat::DluRect kDrawListDelete{128, 27, 50, 14};
constexpr plat::DluRect kDrawListDeleteAll{128, 47, 50, 14};
constexpr plat::DluRect kDrawListClose{128, 129, 50, 14};
// The figure's drawing actions the dialog runs.
constexpr int kActionProperties = 0;
constexpr int kActionDelete = 2;
constexpr int kActionDeleteAll = 3;

plat::DialogTemplate DrawObjListTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CDlgDrawObjList::kDialogId;
    tpl.caption = "画线列表";
    tpl.rect = kDrawListRect;
    tpl.add(plat::DlgItemKind::ListBox, CDlgDrawObjList::kListId, {}, kDrawListBoxRect,
            plat::LBS_NOTIFY | plat::LBS_OWNERDRAWFIXED | plat::LBS_HASSTRINGS | plat::WS_VSCROLL | 0x00010000,
            0x00000200);
    tpl.pushButton("属性...", CDlgDrawObjList::kPropertiesId, kDrawListProperties);
    tpl.pushButton("删除", CDlgDrawObjList::kDeleteId, kDrawListDelete);
    tpl.pushButton("删除所有", CDlgDrawObjList::kDeleteAllId, kDrawListDeleteAll);
    tpl.pushButton("关闭", CDlgDrawObjList::kCloseId, kDrawListClose);
    return tpl;
}

// Drawing number i of the figure's list, or null.
CDrawLine* DrawingAt(CKtMinuteFigure* figure, int index)
{
    auto& objects = figure->DrawObjects();
    if (index < 0 || index >= int(objects.size()))
        return nullptr;
    return objects[std::size_t(index)].get();
}

} // namespace

CDlgDrawObjList::CDlgDrawObjList(CKtMinuteFigure* figure, plat::Window* parent)
    : COstBaseDialog(DrawObjListTemplate(), parent), m_pFigure(figure), m_pParent(parent)
{
    bindControl(kListId, m_list);
}

PaneHost* CDlgDrawObjList::ParentView() const { return dynamic_cast<PaneHost*>(m_pParent); }

bool CDlgDrawObjList::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    FillList();
    if (m_list.exists() && m_list.getCount() > 0)
        m_list.setCurSel(0);
    return true;
}

void CDlgDrawObjList::FillList()
{
    if (!m_pFigure || !m_list.exists())
        return;
    for (const auto& object : m_pFigure->DrawObjects()) {
        if (!object)
            continue;
        CKtListBox::ListData record;
        record.byType = CKtListBox::kKindDrawObject;
        record.dwValue = object->m_pen.color;
        record.strText = object->GetToolName();
        m_list.InsertItemWithData(m_list.getCount(), record);
    }
}

void CDlgDrawObjList::OnProperties()
{
    PaneHost* view = ParentView();
    const int index = m_list.exists() ? m_list.getCurSel() : -1;
    if (!m_pFigure || !view || index < 0)
        return;
    if (CDrawLine* object = DrawingAt(m_pFigure, index))
        m_pFigure->SelectDrawObj(object, view, kActionProperties, 0);
}

void CDlgDrawObjList::OnDelete()
{
    PaneHost* view = ParentView();
    const int index = m_list.exists() ? m_list.getCurSel() : -1;
    if (!m_pFigure || !view || index < 0)
        return;
    m_list.DeleteItemWithData(index);
    if (CDrawLine* object = DrawingAt(m_pFigure, index))
        m_pFigure->SelectDrawObj(object, view, kActionDelete, 0);
}

void CDlgDrawObjList::OnDeleteAll()
{
    PaneHost* view = ParentView();
    if (!m_pFigure || !view)
        return;
    if (m_list.exists()) {
        m_list.resetContent();
        m_list.FreeItemData();
    }
    // Alert lines go too (flag 1); the figure acts for its own view.
    m_pFigure->OnToolCursor(0, kActionDeleteAll, 1);
}

bool CDlgDrawObjList::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == std::uint32_t(kListId)) {
        if (code == plat::LBN_DBLCLK)
            OnProperties();
        return true;
    }
    if (code == plat::BN_CLICKED) {
        switch (id) {
        case kPropertiesId: OnProperties(); return true;
        case kDeleteId: OnDelete(); return true;
        case kDeleteAllId: OnDeleteAll(); return true;
        default: break;
        }
    }
    return COstBaseDialog::onCommand(id, code, from);
}
