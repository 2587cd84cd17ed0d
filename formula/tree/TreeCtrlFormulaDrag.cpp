// Dragging formula items: the capture loop that moves a formula into another group or hands it
// to the main window, and the moves of items between groups and trees.
#include "formula/tree/TreeCtrlFormula.h"

#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/manager/LibraryState.h"
#include "formula/manager/QuillonResources.h"
#include "formula/tree/TreeDropTarget.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ReadyImage.h"
#include "platform/controls/Resources.h"
#include "platform/frame/Sound.h"
#include "platform/paint/Dc.h"
#include "platform/ui/App.h"
#include "platform/ui/DragImage.h"
#include "platform/ui/Input.h"

namespace formula {

namespace {

// The text cut to at most maxChars UTF-8 characters.
std::string CutText(const std::string& text, size_t maxChars)
{
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        if (chars++ == maxChars)
            return text.substr(0, i);
    }
    return text;
}

// The picture under the pointer: the item's text on a light strip.
plat::Bitmap DragPicture(const plat::TreeView& tree, const std::string& text, const plat::Rect& textRect)
{
    const int w = std::max(1, textRect.right - textRect.left), h = std::max(1, textRect.bottom - textRect.top);
    plat::Bitmap picture(w, h);
    plat::Dc dc;
    dc.selectBitmap(picture);
    dc.fillSolidRect(plat::Rect{0, 0, w, h}, plat::rgb(255, 255, 225));
    dc.selectFont(tree.font());
    dc.setBkMode(plat::TRANSPARENT);
    plat::Rect r{0, 0, w, h};
    dc.drawText(text, r, plat::DT_SINGLELINE | plat::DT_VCENTER | plat::DT_NOPREFIX);
    dc.selectBitmap(plat::Bitmap());
    return picture;
}

const std::vector<std::string> kDragCursorRows = {
    "X               ", "XX              ", "XoX             ", "XooX            ",
    "XoooX           ", "XooooX          ", "XoooooX         ", "XooooooX        ",
    "XoooooXXX       ", "XooXooX         ", "XoX XooX        ", "XX  XXXXXXXX    ",
    "X    XooooooX   ", "     XooooooX   ", "     XooooooX   ", "     XXXXXXXX   "};

plat::Cursor DragCursor()
{
    // Registered once under the library's module.
    if (!plat::resources::contains(plat::ResourceKind::Cursor, kIdcFormulaDrag, {}, kQuillonModule))
        plat::resources::addCursor(
            kIdcFormulaDrag, plat::resources::readyImage(plat::Cursor::fromPattern(kDragCursorRows, {0, 0}).image()),
            {0, 0}, kQuillonModule);
    return plat::resources::cursor(kIdcFormulaDrag, kQuillonModule).value_or(plat::Cursor());
}

} // namespace

plat::TreeItem CTreeCtrlFormula::DropHighlight() const { return m_dropItem; }

void CTreeCtrlFormula::SetDropHighlight(plat::TreeItem item)
{
    if (m_dropItem == item)
        return;
    if (m_dropItem)
        setItemState(m_dropItem, 0, plat::TVIS_DROPHILITED);
    m_dropItem = item;
    if (item)
        setItemState(item, plat::TVIS_DROPHILITED, plat::TVIS_DROPHILITED);
}

bool CTreeCtrlFormula::IsBelow(plat::TreeItem item, plat::TreeItem ancestor) const
{
    for (plat::TreeItem p = getParentItem(item); p; p = getParentItem(p))
        if (p == ancestor)
            return true;
    return false;
}

plat::TreeItem CTreeCtrlFormula::CopyItem(plat::TreeItem from, plat::TreeItem parent, plat::TreeItem after,
                                          size_t maxChars)
{
    int image = 0, selected = 0;
    getItemImage(from, &image, &selected);
    const std::string text = maxChars ? CutText(getItemText(from), maxChars) : getItemText(from);
    const plat::TreeItem copy = insertItem(text, image, selected, parent, after);
    setItemState(copy, getItemState(from, 0xFFFF), 0xFFFF & ~plat::TVIS_SELECTED & ~plat::TVIS_DROPHILITED);
    setItemHasChildren(copy, getChildItem(from) != 0);
    if (CTreeGroup* record = RecordOf(from)) {
        // The record now names the copy.
        record->item = copy;
        setItemData(copy, reinterpret_cast<std::uintptr_t>(record));
        setItemData(from, 0);
    }
    return copy;
}

plat::TreeItem CTreeCtrlFormula::MoveSubtree(plat::TreeItem item, plat::TreeItem newParent)
{
    const plat::TreeItem copy = CopyItem(item, newParent, plat::TVI_SORT, kMovedTextMax);
    selectItem(copy);
    std::vector<plat::TreeItem> children;
    for (plat::TreeItem c = getChildItem(item); c; c = getNextSiblingItem(c))
        children.push_back(c);
    for (plat::TreeItem c : children) {
        MoveSubtree(c, copy);
        deleteItem(c);
    }
    return copy;
}

bool CTreeCtrlFormula::CanDropOn(plat::TreeItem dragged, plat::TreeItem target, const CTreeCtrlFormula* source) const
{
    if (!source)
        source = this;
    if (m_mode != kTreeManager || !dragged || !target)
        return false;
    const CTreeGroup* moved = source->RecordOf(dragged);
    if (!moved || moved->type != kItemFormula)
        return false;
    const CTreeGroup* onto = RecordOf(target);
    if (onto && onto->type != kItemGroup)
        return false;
    return !(source == this && getParentItem(dragged) == target);
}

plat::TreeItem CTreeCtrlFormula::AdoptSubtree(CTreeCtrlFormula& source, plat::TreeItem from, plat::TreeItem parent)
{
    if (!images() && source.images())
        setImageList(source.images());
    int image = 0, selected = 0;
    source.getItemImage(from, &image, &selected);
    const plat::TreeItem copy = insertItem(source.getItemText(from), image, selected, parent, plat::TVI_LAST);
    setItemBold(copy, source.isBold(from));
    if (CTreeGroup* record = source.RecordOf(from)) {
        // The record changes owner with its item.
        auto owned = std::find_if(source.m_records.begin(), source.m_records.end(),
                                  [&](const std::unique_ptr<CTreeGroup>& r) { return r.get() == record; });
        if (owned != source.m_records.end()) {
            m_records.push_back(std::move(*owned));
            source.m_records.erase(owned);
        }
        record->item = copy;
        setItemData(copy, reinterpret_cast<std::uintptr_t>(record));
        source.setItemData(from, 0);
    }
    for (plat::TreeItem c = source.getChildItem(from); c; c = source.getNextSiblingItem(c))
        AdoptSubtree(source, c, copy);
    return copy;
}

int CTreeCtrlFormula::DragLoop(plat::Point screenPt)
{
    const plat::Point start = screenToClient(screenPt);
    m_dragEnd = screenPt;
    const plat::TreeItem item = hitTest(start);
    if (!item)
        return 0;
    plat::Rect textRect;
    getItemRect(item, &textRect, true);
    const bool arranging = m_mode == kTreeManager || m_mode == kTreeReadOnly;
    if (arranging) {
        const CTreeGroup* record = RecordOf(item);
        if ((record && record->type != kItemFormula) || !textRect.contains(start))
            return 0;
        CTreeDropTarget::SetDragSource(this);
    }
    plat::DragImage image;
    const plat::Bitmap picture = DragPicture(*this, getItemText(item), textRect);
    const plat::Rect textOnScreen = clientToScreen(textRect);
    const plat::Point hotSpot{start.x - textRect.left, start.y - textRect.top};
    bool moved = false;
    int lastY = start.y;
    plat::TreeItem target = 0;

    setCapture();
    plat::trackInput(*this, [&](plat::Msg& msg) {
        switch (msg.message) {
        case plat::WM_KEYDOWN:
            if (msg.wParam != plat::VK_ESCAPE)
                return plat::TrackAction::Dispatch;
            [[fallthrough]];
        case plat::WM_LBUTTONUP:
        case plat::WM_RBUTTONDOWN:
            m_dragEnd = msg.pt;
            plat::setCursor(plat::Cursor());
            return plat::TrackAction::Stop;
        case plat::WM_MOUSEMOVE: {
            if ((msg.wParam & (plat::MK_LBUTTON | plat::MK_RBUTTON | plat::MK_MBUTTON)) != plat::MK_LBUTTON)
                return plat::TrackAction::Dispatch;
            m_dragEnd = msg.pt;
            if (textOnScreen.contains(msg.pt))
                return plat::TrackAction::Consume;
            moved = true;
            if (!image.isShown())
                image.begin(picture, hotSpot, msg.pt);
            else
                image.moveTo(msg.pt);
            if (!windowRect().contains(msg.pt))
                plat::setCursor(DragCursor());
            if (arranging) {
                const plat::Point p = screenToClient(msg.pt);
                if (const plat::TreeItem under = hitTest(p)) {
                    target = under;
                    const CTreeGroup* record = RecordOf(under);
                    SetDropHighlight(record && record->type == kItemGroup ? under : 0);
                    if (p.y > lastY) {
                        if (const plat::TreeItem next = getNextVisibleItem(under))
                            ensureVisible(next);
                    } else if (const plat::TreeItem first = getFirstVisibleItem()) {
                        ensureVisible(first);
                    }
                }
                lastY = p.y;
            }
            return plat::TrackAction::Consume;
        }
        default: return plat::TrackAction::Dispatch;
        }
    });
    if (plat::Window::capture() == id())
        plat::Window::releaseCapture();
    image.end();
    SetDropHighlight(0);

    if (!moved)
        return 0;
    if (!windowRect().contains(m_dragEnd))
        return 1;
    if (arranging && target) {
        const CTreeGroup* onto = RecordOf(target);
        const bool group = onto && onto->type == kItemGroup;
        if (!group || target == item || IsBelow(target, item) || getParentItem(item) == target) {
            plat::messageBeep(0);
        } else {
            MoveSubtree(item, target);
            deleteItem(item);
        }
    }
    return 0;
}

void CTreeCtrlFormula::HandOverDrag(plat::TreeItem item)
{
    if (m_mode == kTreePickText || m_mode == kTreePickFormula) {
        OnActivate(getSelectedItem());
        return;
    }
    // A manager tree of this process under the release takes the formula into a group.
    auto* tree = dynamic_cast<CTreeCtrlFormula*>(plat::Window::fromId(plat::windowFromPoint(m_dragEnd)));
    if (tree && tree != this && tree->mode() == kTreeManager) {
        CTreeDropTarget& drop = tree->DropTarget();
        if (CTreeDropTarget::DragSource() == this && getSelectedItem() == item) {
            drop.OnDragOver(0, m_dragEnd);
            if (!drop.OnDrop())
                plat::messageBeep(0);
            drop.OnDragLeave();
        }
        return;
    }
    plat::Window* main = plat::Window::fromId(Library().mainWindow);
    if (!main)
        return;
    const plat::MsgId drag = plat::registerMessage(kMsgCompileDragData);
    CExpression* formula = FormulaOf(item);
    if (formula && !formula->HasStyle(kStyleDragByText)) {
        main->send(drag, kDragFormula, reinterpret_cast<plat::LParam>(formula));
    } else {
        const std::string text = getItemText(item);
        main->send(drag, kDragItemText, reinterpret_cast<plat::LParam>(&text));
    }
    main->setFocus();
}

} // namespace formula
