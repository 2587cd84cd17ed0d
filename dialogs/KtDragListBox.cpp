#include "dialogs/KtDragListBox.h"

#include "common/settings/PublicData.h"
#include "controls/OwnerDrawFrame.h"
#include "dialogs/settings/CommonTechSetDlg.h"
#include "dialogs/settings/DlgTableColSetting.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/paint/Dc.h"

void CKtDragListBox::dropped(int source, plat::Point p)
{
    drawInsert(-1);
    int dest = itemFromPt(p, true);
    if (source == -1 || dest == -1 || dest == source || dest == source + 1) return;
    const int fixed = m_byMode == kModeReorder ? 0 : kFixedRows;
    if (source < fixed || dest < fixed) return;
    const std::string text = getText(source);
    const std::uintptr_t data = getItemData(source);
    deleteString(source);
    if (source < dest) --dest;
    dest = insertString(dest, text);
    setItemData(dest, data);
    setCurSel(dest);
}

void CKtDragListBox::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    if (m_byMode == kModeColumns) {
        const plat::LParam hit = send(plat::LB_ITEMFROMPOINT, 0, plat::makeLParam(p.x, p.y));
        const int row = int(plat::loWord(std::uintptr_t(hit)));
        const int selected = getCurSel();
        if (row != selected) {
            if (auto* dlg = dynamic_cast<CDlgTableColSetting*>(parent())) dlg->StoreColumnEdits(selected);
        }
    }
    plat::DragListBox::onLButtonDown(flags, p);
}

void CKtDragListBox::onLButtonDblClk(std::uint32_t flags, plat::Point p)
{
    plat::DragListBox::onLButtonDblClk(flags, p);
    if (m_byMode != kModeIndicators || !exists()) return;
    if (auto* dlg = dynamic_cast<CCommonTechSetDlg*>(parent())) dlg->TransferIndicator(this, "");
}

void CKtDragListBox::DrawRow(const plat::DrawItemStruct& dis)
{
    if (!dis.dc || !dis.itemData) return;
    const auto* record = reinterpret_cast<const CCommonTechSetDlg::ListData*>(dis.itemData);
    plat::Dc& dc = *dis.dc;
    const plat::Rect row = dis.rcItem;
    dc.setBkMode(plat::TRANSPARENT);
    int iconWidth = 0;
    if (m_byMode == kModeIndicators) {
        iconWidth = kIndicatorIconWidth;
        if (const SharedImageList* shared = GetPublicData()->m_pImageList)
            shared->images.draw(dc, kIndicatorImage, row.left, row.top, plat::ILD_TRANSPARENT);
    }
    if (!record->strText.empty()) {
        const plat::Font oldFont = dc.selectFont(font());
        const plat::Color oldText = dc.setTextColor(plat::rgb(0, 0, 0));
        plat::Rect t = row;
        t.left += iconWidth + 2;
        dc.drawText(record->strText, t, plat::DT_LEFT | plat::DT_VCENTER | plat::DT_SINGLELINE);
        dc.setTextColor(oldText);
        dc.selectFont(oldFont);
    }
    plat::Rect frame = row;
    frame.left += iconWidth;
    DrawRowSelectionFrame(dc, dis, frame);
}

bool CKtDragListBox::onReflect(plat::MsgId msg, plat::WParam, plat::LParam l, plat::LParam* result)
{
    if (msg != plat::WM_DRAWITEM || !l) return false;
    DrawRow(*reinterpret_cast<const plat::DrawItemStruct*>(l));
    *result = 1;
    return true;
}
