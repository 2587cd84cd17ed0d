// The drop target of a formula tree: takes a formula item dragged from a formula tree of this
// process into a group of a manager tree.
#pragma once

#include "platform/controls/TreeView.h"

#include <cstdint>

namespace formula {

class CTreeCtrlFormula;

inline constexpr uint32_t kDropEffectCopy = 1;
inline constexpr uint32_t kDropEffectMove = 2;
inline constexpr uint32_t kDropShiftKey = 4;
inline constexpr int kDropScrollMargin = 10;

class CTreeDropTarget {
public:
    explicit CTreeDropTarget(CTreeCtrlFormula& tree) : m_tree(tree) {}
    ~CTreeDropTarget();
    CTreeDropTarget(const CTreeDropTarget&) = delete;
    CTreeDropTarget& operator=(const CTreeDropTarget&) = delete;

    // Move with Shift held, else copy.
    uint32_t OnDragEnter(uint32_t keyState);
    // The tree under the screen point becomes the target: its item there is expanded and
    // highlighted, and the tree scrolls near its edges.
    uint32_t OnDragOver(uint32_t keyState, plat::Point screenPt);
    // Moves the source tree's selected item under the target's highlighted one; false when the
    // drag has no known source or the target refuses it.
    bool OnDrop();
    void OnDragLeave();

    // A drag of this process records its tree; drops know no other source.
    static void SetDragSource(CTreeCtrlFormula* tree);
    static CTreeCtrlFormula* DragSource();
    CTreeCtrlFormula* TargetTree() const { return m_target; }
    plat::TreeItem NewItem() const { return m_newItem; }

private:
    CTreeCtrlFormula& m_tree;
    CTreeCtrlFormula* m_target = nullptr;
    plat::TreeItem m_newItem = 0;
};

} // namespace formula
