#include "dialogs/blocks/TorTreeCtrl.h"

#include "platform/controls/ControlConstants.h"
#include "platform/ui/Messages.h"

void CTorTreeCtrl::SetCheckTree(plat::TreeItem item, bool checked, bool withDescendants)
{
    if (!item) return;
    setCheck(item, checked);
    if (!withDescendants) return;
    for (plat::TreeItem child = getChildItem(item); child; child = getNextSiblingItem(child))
        SetCheckTree(child, checked, true);
}

void CTorTreeCtrl::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    ToggleOnBox(hitTest(p, &m_uHitFlags));
    (void)flags;
    defaultProc();
}

void CTorTreeCtrl::ToggleOnBox(plat::TreeItem item)
{
    if (!item || !(m_uHitFlags & plat::TVHT_ONITEMSTATEICON)) return;
    selectItem(item);
    SetCheckTree(item, !getCheck(item), true);
}

void CTorTreeCtrl::onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags)
{
    if (vk == plat::VK_SPACE) {
        if (const plat::TreeItem sel = getSelectedItem()) SetCheckTree(sel, !getCheck(sel), true);
        return;
    }
    TreeView::onKeyDown(vk, repeat, flags);
}

bool CTorTreeCtrl::onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result)
{
    if (msg == plat::WM_NOTIFY && l) {
        const auto* header = reinterpret_cast<const plat::NotifyHeader*>(l);
        if (header->code == plat::NM_CLICK) {
            // The press toggled the box already; the tree's own toggle would undo it.
            *result = (m_uHitFlags & plat::TVHT_ONITEMSTATEICON) ? 1 : 0;
            return true;
        }
        if (header->code == plat::TVN_KEYDOWN) {
            *result = 0;
            return true;
        }
    }
    return TreeView::onReflect(msg, w, l, result);
}
