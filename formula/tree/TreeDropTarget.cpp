#include "formula/tree/TreeDropTarget.h"

#include "formula/tree/TreeCtrlFormula.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ScrollInfo.h"

namespace formula {

namespace {

// Only the UI thread drags.
CTreeCtrlFormula* g_dragSource = nullptr;

} // namespace

CTreeDropTarget::~CTreeDropTarget()
{
    if (g_dragSource == &m_tree)
        g_dragSource = nullptr;
}

void CTreeDropTarget::SetDragSource(CTreeCtrlFormula* tree) { g_dragSource = tree; }

CTreeCtrlFormula* CTreeDropTarget::DragSource() { return g_dragSource; }

uint32_t CTreeDropTarget::OnDragEnter(uint32_t keyState)
{
    return (keyState & kDropShiftKey) ? kDropEffectMove : kDropEffectCopy;
}

uint32_t CTreeDropTarget::OnDragOver(uint32_t keyState, plat::Point screenPt)
{
    const uint32_t effect = OnDragEnter(keyState);
    m_target = dynamic_cast<CTreeCtrlFormula*>(plat::Window::fromId(plat::windowFromPoint(screenPt)));
    if (!m_target)
        return effect;
    const plat::Point p = m_target->screenToClient(screenPt);
    if (const plat::TreeItem item = m_target->hitTest(p)) {
        m_target->expand(item, plat::TVE_EXPAND);
        m_target->SetDropHighlight(item);
    }
    const plat::Rect client = m_target->clientRect();
    if (p.y > client.bottom - kDropScrollMargin)
        m_target->send(plat::WM_VSCROLL, plat::SB_LINEDOWN, 0);
    else if (p.y < client.top + kDropScrollMargin)
        m_target->send(plat::WM_VSCROLL, plat::SB_LINEUP, 0);
    if (p.x > client.right - kDropScrollMargin)
        m_target->send(plat::WM_HSCROLL, plat::SB_LINERIGHT, 0);
    else if (p.x < client.left + kDropScrollMargin)
        m_target->send(plat::WM_HSCROLL, plat::SB_LINELEFT, 0);
    return effect;
}

void CTreeDropTarget::OnDragLeave()
{
    if (m_target)
        m_target->SetDropHighlight(0);
}

bool CTreeDropTarget::OnDrop()
{
    CTreeCtrlFormula* source = g_dragSource;
    CTreeCtrlFormula* target = m_target ? m_target : &m_tree;
    if (!source)
        return false;
    const plat::TreeItem dragged = source->getSelectedItem();
    const plat::TreeItem onto = target->DropHighlight();
    if (!dragged || !onto || !target->CanDropOn(dragged, onto, source))
        return false;
    m_newItem = target->AdoptSubtree(*source, dragged, onto);
    source->deleteItem(dragged);
    target->SetDropHighlight(0);
    return true;
}

} // namespace formula
