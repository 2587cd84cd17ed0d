// The report list's in-place editors: opening them over a cell, and committing their texts.
#include "controls/lists/GfxListCtrl.h"

#include "controls/lists/GfxEditorSupport.h"
#include "controls/lists/GfxInCombo.h"
#include "controls/lists/GfxInEdit.h"
#include "platform/controls/ControlConstants.h"

#include <algorithm>

namespace {

constexpr int kGfxEditorInset = 6;
constexpr int kGfxEditorNarrowColumn = 4;
constexpr int kGfxChoiceSizeHint = 128;

} // namespace

LXHDREX CGfxListCtrl::CellRequest(int kind, int row, int position) const
{
    LXHDREX info;
    info.kind = kind;
    info.ctrlId = int(controlId());
    info.row = row;
    info.columnId = GetColumnId(position);
    info.itemData = getItemData(row);
    return info;
}

bool CGfxListCtrl::EditorRect(int row, int position, int rightInset, plat::Rect* rect)
{
    if (!ensureVisible(row))
        return false;
    EnsureColumnVisible(position);
    if (position < 0 || position >= columnCount() || getColumnWidth(position) <= kGfxEditorNarrowColumn)
        return false;
    plat::Rect bounds, first;
    if (!getItemRect(row, &bounds, plat::LVIR_BOUNDS))
        return false;
    getSubItemRect(row, 0, &first);
    int left = first.left;
    for (int c = 0; c < position; ++c)
        left += getColumnWidth(c);
    plat::Rect rc{left + kGfxEditorInset, bounds.top + 1, left + getColumnWidth(position) - rightInset,
                  bounds.bottom - 2};
    rc.right = std::min(rc.right, clientRect().right);
    *rect = rc;
    return true;
}

bool CGfxListCtrl::EditorLook(int row, int position, const plat::Font** font, bool* hasColor, plat::Color* color)
{
    *hasColor = false;
    if (!(m_dwFlags & GFXS_CELLINFO))
        return false;
    LXHDREX info = CellRequest(LXHDREX_FORMAT, row, position);
    if (!RequestCellInfo(&info))
        return false;
    *font = &FontOfAnswer(info);
    *hasColor = (info.flags & LXHDREX_TEXTCOLOR) != 0;
    *color = info.color;
    return true;
}

CGfxInEdit* CGfxListCtrl::EditSubItem(int row, int position, bool caretAtMouse)
{
    plat::Rect rc;
    if (!EditorRect(row, position, kGfxEditorInset, &rc))
        return nullptr;
    std::uint32_t style = plat::WS_CHILD | plat::WS_VISIBLE;
    const int format = getColumnFormat(position);
    if (format == plat::LVCFMT_RIGHT)
        style |= plat::ES_MULTILINE | plat::ES_RIGHT;
    else if (format == plat::LVCFMT_CENTER)
        style |= plat::ES_MULTILINE | plat::ES_CENTER;
    const plat::Font* font = &m_fontNormal;
    bool hasColor = false;
    plat::Color color = 0;
    EditorLook(row, position, &font, &hasColor, &color);
    auto editor = std::make_unique<CGfxInEdit>(row, position, getItemText(row, position), caretAtMouse);
    if (!editor->Create(style, rc, *this, kGfxEditorId, *font))
        return nullptr;
    if (hasColor)
        GfxColourAllText(*editor, color);
    // The window owns the editor from here on.
    return editor.release();
}

CGfxInCombo* CGfxListCtrl::ComboSubItem(int row, int position, bool editable, bool caretAtMouse)
{
    plat::Rect rc;
    if (!EditorRect(row, position, 0, &rc))
        return nullptr;
    auto choices = std::make_unique<std::vector<std::string>>();
    LXHDREX request = CellRequest(LXHDREX_CHOICES, row, position);
    request.sizeHint = kGfxChoiceSizeHint;
    request.text = getItemText(row, position);
    request.choices = choices.get();
    if (!RequestCellInfo(&request))
        return nullptr;
    auto combo = std::make_unique<CGfxInCombo>(row, position, getItemText(row, position), std::move(choices),
                                               editable, caretAtMouse);
    combo->m_bFlat = m_pCategoryManager == nullptr;
    const plat::Font* font = &m_fontNormal;
    bool hasColor = false;
    plat::Color color = 0;
    EditorLook(row, position, &font, &hasColor, &color);
    combo->SetComboFont(*font);
    if (hasColor)
        combo->SetTextColor(color);
    if (!combo->Create(plat::WS_CHILD | plat::WS_VISIBLE, rc, *this, kGfxEditorId))
        return nullptr;
    return combo.release();
}

bool CGfxListCtrl::OpenCellEditor(int row, int position, bool caretAtMouse)
{
    if (IsCategoryRow(row))
        return false;
    const std::uint32_t bit = GfxColumnBit(GetColumnId(position));
    if (m_dwEditColumns & bit)
        return EditSubItem(row, position, caretAtMouse) != nullptr;
    if (m_dwDropListColumns & bit)
        return ComboSubItem(row, position, false, caretAtMouse) != nullptr;
    if (m_dwDropDownColumns & bit)
        return ComboSubItem(row, position, true, caretAtMouse) != nullptr;
    return false;
}

void CGfxListCtrl::OnEndLabelEdit(const plat::NmLvDispInfo& info)
{
    if (!info.hasText)
        return;
    const int position = info.item.iSubItem;
    std::vector<int> rows;
    if ((m_dwFlags & GFXS_MULTIEDIT) && getSelectedCount() > 1) {
        for (int row = getNextItem(-1, plat::LVNI_SELECTED); row >= 0; row = getNextItem(row, plat::LVNI_SELECTED))
            rows.push_back(row);
    } else {
        rows.push_back(info.item.iItem);
    }
    for (int row : rows) {
        LXHDREX commit = CellRequest(LXHDREX_COMMIT, row, position);
        commit.text = info.item.text;
        if (RequestCellInfo(&commit))
            SetItemTextEx(row, position, commit.itemData, info.item.text);
        else
            SetItemTextEx(row, position, commit.itemData);
    }
    if (rows.size() > 1)
        setFocus();
}

bool CGfxListCtrl::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    // The editors' commits come to the list itself.
    if (header && header->code == plat::LVN_ENDLABELEDIT && header->from == id()) {
        OnEndLabelEdit(*reinterpret_cast<const plat::NmLvDispInfo*>(header));
        *result = 0;
        return true;
    }
    return ListView::onNotify(w, header, result);
}
