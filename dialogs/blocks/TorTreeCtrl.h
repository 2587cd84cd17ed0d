// A check-box tree in which checking or clearing a node does the same to its whole subtree.
#pragma once

#include "platform/controls/TreeView.h"

#include <cstdint>

class CTorTreeCtrl : public plat::TreeView {
public:
    // The press on a box toggles its subtree: the handler sees the presses on the items.
    CTorTreeCtrl() { forwardItemMouse(true); }
    ~CTorTreeCtrl() override { destroy(); }
    // Sets the item's check and, when asked, every descendant's (depth first).
    void SetCheckTree(plat::TreeItem item, bool checked, bool withDescendants);
    // The hit-test flags of the last mouse press.
    std::uint32_t GetLastHitFlags() const { return m_uHitFlags; }

protected:
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
    bool onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override;

private:
    // Selects the item and toggles its subtree when the last press lay on its box.
    void ToggleOnBox(plat::TreeItem item);

    std::uint32_t m_uHitFlags = 0;
};
