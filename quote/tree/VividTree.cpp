#include "quote/tree/VividTree.h"

#include "quote/tree/TreeGradientFill.h"

#include "common/FolderBuilder.h"
#include "common/ValueFormat.h"
#include "common/blocks/BlockFiles.h"
#include "common/settings/PublicData.h"
#include "controls/grid/GridPaintSupport.h"
#include "controls/resources/ListControlResources.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/ReferencePrice.h"
#include "platform/base/NumberText.h"
#include "platform/base/Text.h"
#include "platform/controls/MessageBox.h"
#include "platform/paint/Dc.h"
#include "platform/ui/App.h"
#include "platform/ui/Input.h"
#include "quote/tree/TreeQuotePage.h"
#include "quote/tree/StuTreeQuotedata.h"

#include <algorithm>
#include <cstdio>

namespace {

using plat::TreeItem;

constexpr const char* kVtPromptTitle = "提示";
constexpr const char* kVtOnlyDefaultOrder = "只有默认排序状态下能执行该操作!";
constexpr const char* kVtAlreadyInBlock = "商品已存在该板块中!";
constexpr const char* kVtBlockNotSaved = "板块文件保存失败，板块保持原样!";
constexpr const char* kVtExpansionSection = "综合";
constexpr const char* kVtExpansionFile = "UserSeting/MultiSeting.ini";

constexpr const char* kVtBack = "背景";
constexpr const char* kVtBandBlock = "个股报价表头背景左";
constexpr const char* kVtBandSelected = "个股报价选中背景";
constexpr const char* kVtHeaderText = "个股报价表头字体颜色";
constexpr const char* kVtNameText = "个股报价商品字体颜色";
constexpr const char* kVtCodeText = "个股报价商品代码颜色";
constexpr const char* kVtSeparator = "个股报价分割线颜色";
constexpr const char* kVtRise = "上涨";
constexpr const char* kVtFall = "下跌";
constexpr const char* kVtFlat = "平盘";
constexpr const char* kVtHeaderFont = "个股行情表头字体";
constexpr const char* kVtNameFont = "个股行情商品报价字体";
constexpr const char* kVtPriceFont = "个股行情商品最新价字体";
constexpr const char* kVtCodeFont = "个股行情商品代码字体";
constexpr const char* kVtDataFont = "个股行情商品数据字体";

// A vertical range of exactly 0 to 100 is what an empty tree reports.
constexpr int kVtEmptyRangeMax = 100;
constexpr double kVtFlashReach = 2.3;

void VtDropLeadingPlus(std::string& text)
{
    if (!text.empty() && text.front() == '+') text.erase(0, 1);
}

void VtDrawLineText(plat::Dc& dc, const std::string& text, plat::Rect rc, unsigned align,
                  const char* font, plat::Color colour)
{
    if (const plat::Font* f = gridpaint::NamedFont(font)) dc.selectFont(*f);
    dc.setTextColor(colour);
    dc.drawText(text, rc, align | plat::DT_VCENTER | plat::DT_SINGLELINE);
}

// The default scheme gives the list's header band, its selected band and its texts one colour:
// a text in the colour of the band under it takes its default, else the band's inverse.
plat::Color VtReadable(plat::Color text, plat::Color band, plat::Color fallback)
{
    if (text != band) return text;
    return fallback != band ? fallback : plat::Color(~band & 0xFFFFFF);
}

} // namespace

VividTree::VividTree() = default;

VividTree::~VividTree() { destroy(); }

bool VividTree::Create(std::uint32_t style, const plat::Rect& rect, plat::Window& parent,
                       std::uint32_t id)
{
    if (!create(style, rect, parent, id, 0)) return false;
    setSelfDrawn(true);
    return true;
}

TreeQuotePage* VividTree::Page() const
{
    return dynamic_cast<TreeQuotePage*>(parent());
}

// --- rows -----------------------------------------------------------------------------------

bool VividTree::IsBlockRow(TreeItem row) const { return row && getItemText(row) != kStockRowText; }

StuTreeQuotedata* VividTree::GetRecord(TreeItem row) const
{
    if (!row || IsBlockRow(row)) return nullptr;
    return reinterpret_cast<StuTreeQuotedata*>(getItemData(row));
}

bool VividTree::IsValidRecord(const StuTreeQuotedata* record)
{
    return record && record->m_nTimerId >= kTreeRowIdFirst && record->FirstField() >= 0 &&
           record->m_nUnit >= 0 && record->m_nDecimals >= 0;
}

TreeItem VividTree::BlockOf(TreeItem row) const
{
    if (!row) return 0;
    const TreeItem parentRow = getParentItem(row);
    return parentRow ? parentRow : row;
}

TreeItem VividTree::InsertBlockRow(const std::string& name, TreeItem after)
{
    return insertItem(name, plat::TVI_ROOT, after);
}

TreeItem VividTree::InsertStockRow(TreeItem block, StuTreeQuotedata* record, TreeItem after)
{
    const TreeItem row = insertItem(kStockRowText, block, after);
    if (!row) return 0;
    setItemData(row, reinterpret_cast<std::uintptr_t>(record));
    setItemIntegral(row, kStockRowLines);
    return row;
}

// --- selection ------------------------------------------------------------------------------

bool VividTree::IsRowSelected(TreeItem row) const
{
    if (!row) return false;
    const bool shown = (style() & plat::TVS_SHOWSELALWAYS) || (exists() && focus() == id());
    return shown && getItemState(row, plat::TVIS_SELECTED) != 0;
}

std::vector<TreeItem> VividTree::GetSelectedRows() const
{
    std::vector<TreeItem> rows;
    for (TreeItem block = getRootItem(); block; block = getNextSiblingItem(block))
        for (TreeItem row = getChildItem(block); row; row = getNextSiblingItem(row))
            if (!IsBlockRow(row) && IsRowSelected(row)) rows.push_back(row);
    return rows;
}

int VividTree::GetSelectedCount() const { return static_cast<int>(GetSelectedRows().size()); }

TreeItem VividTree::GetSelectedRow(int index) const
{
    const std::vector<TreeItem> rows = GetSelectedRows();
    return index >= 0 && index < static_cast<int>(rows.size()) ? rows[index] : 0;
}

plat::LParam VividTree::SendSelectionNotify(int code, TreeItem row, bool selecting)
{
    plat::NmTreeView nm;
    nm.hdr.code = code;
    plat::TvItem& item = selecting ? nm.itemNew : nm.itemOld;
    item.mask = plat::TVIF_HANDLE | plat::TVIF_PARAM;
    item.hItem = row;
    item.lParam = getItemData(row);
    return notifyParent(nm.hdr);
}

bool VividTree::SelectItemEx(TreeItem row, std::uint32_t state, std::uint32_t mask)
{
    if (!row) return false;
    if (mask & kSelCaret) {
        const TreeItem old = getSelectedItem();
        const bool oldSelected = old && old != row && getItemState(old, plat::TVIS_SELECTED);
        if ((state & kSelCaret) && old != row) {
            selectItem(row);
            if (oldSelected) setItemState(old, plat::TVIS_SELECTED, plat::TVIS_SELECTED);
        }
    }
    if (mask & kSelSelected) {
        const bool want = (state & kSelSelected) != 0;
        const bool now = getItemState(row, plat::TVIS_SELECTED) != 0;
        if (want != now) {
            if (SendSelectionNotify(plat::TVN_SELCHANGING, row, want) != 0) return false;
            setItemState(row, want ? plat::TVIS_SELECTED : 0, plat::TVIS_SELECTED);  // TVIF_STATE
            SendSelectionNotify(plat::TVN_SELCHANGED, row, want);
        }
    }
    invalidateItems();
    return true;
}

void VividTree::DeselectAllExcept(TreeItem keep)
{
    // Every row shown, the ones scrolled out of the client area as well.
    for (TreeItem block = getRootItem(); block; block = getNextSiblingItem(block)) {
        if (block != keep && getItemState(block, plat::TVIS_SELECTED)) SelectItemEx(block, 0, kSelSelected);
        if (!isExpanded(block)) continue;
        for (TreeItem row = getChildItem(block); row; row = getNextSiblingItem(row))
            if (row != keep && getItemState(row, plat::TVIS_SELECTED)) SelectItemEx(row, 0, kSelSelected);
    }
}

bool VividTree::CanJoin(TreeItem row, bool strict) const
{
    if (!row) return false;
    const bool top = getParentItem(row) == 0;
    if (top && strict) return false;
    const TreeItem block = BlockOf(row);
    for (TreeItem selected : GetSelectedRows())
        if (BlockOf(selected) != block) return false;
    return true;
}

// One instrument is one code: two rows are the same instrument when their records carry the
// same market word and code.
bool VividTree::SameInstrument(TreeItem a, TreeItem b) const
{
    const StuTreeQuotedata* ra = GetRecord(a);
    const StuTreeQuotedata* rb = GetRecord(b);
    return ra && rb && ra->m_StockInfo.key == rb->m_StockInfo.key;
}

void VividTree::RemoveDuplicates(TreeItem& target)
{
    const TreeItem block = BlockOf(target);
    for (TreeItem selected : GetSelectedRows()) {
        for (TreeItem row = getChildItem(block); row; row = getNextSiblingItem(row)) {
            if (row == selected || !SameInstrument(row, selected)) continue;
            if (row == target) target = getNextSiblingItem(target);
            deleteItem(row);
            break;
        }
    }
}

bool VividTree::CheckDuplicate(TreeItem dragged, TreeItem target)
{
    const TreeItem block = BlockOf(target);
    if (!block || getParentItem(dragged) == block) return true;
    for (TreeItem row = getChildItem(block); row; row = getNextSiblingItem(row)) {
        if (!SameInstrument(row, dragged)) continue;
        plat::messageBox(this, kVtAlreadyInBlock, kVtPromptTitle, plat::MB_OK);
        return false;
    }
    return true;
}

// --- block files and expansion ------------------------------------------------------------------

bool VividTree::WriteBlockList(const std::string& block, const std::vector<StockUserInfo*>& list)
{
    return ReplaceBlockStocks(block, list);
}

bool VividTree::RewriteBlockFiles(TreeItem row, TreeItem oldBlock)
{
    TreeQuotePage* page = Page();
    const TreeItem block = BlockOf(row);
    if (!page || !block) return false;
    bool ok = true;
    auto rewrite = [&](TreeItem b) {
        std::vector<StockUserInfo*> list;
        page->CollectBlockStocks(list, b);
        if (WriteBlockList(getItemText(b), list)) return;
        ok = false;
        plat::messageBox(this, kVtBlockNotSaved, kVtPromptTitle, plat::MB_OK);
    };
    rewrite(block);
    if (oldBlock && oldBlock != block && getParentItem(oldBlock) == 0) rewrite(oldBlock);
    return ok;
}

void VividTree::RestoreExpansion()
{
    CPublicData* pd = GetPublicData();
    const std::string file = GetUserDataPath(kFolderSetting) + kVtExpansionFile;
    for (TreeItem block = getRootItem(); block; block = getNextSiblingItem(block)) {
        std::string value;
        if (pd) pd->ReadIniString(kVtExpansionSection, getItemText(block), value, file);
        expand(block, value.empty() || value == "1" ? plat::TVE_EXPAND : plat::TVE_COLLAPSE);
    }
    if (TreeQuotePage* page = Page()) page->SaveTabEntries();
    invalidateItems();
}

// --- painting -----------------------------------------------------------------------------------

int VividTree::ReferencePrice(const StuTreeQuotedata& record)
{
    if (record.RefPrice1() != 0 && UsesReferencePrice(&record.m_StockInfo.key))
        return record.RefPrice1();
    if (record.RefPrice2() != 0) return record.RefPrice2();
    // Only the instrument's own entry: the table's default record belongs to another one.
    if (const StockUserInfo* entry = FindStockByCodeInfo(&record.m_StockInfo.key, false))
        if (entry->preClose != 0) return entry->preClose;
    return record.m_StockInfo.preClose;
}

void VividTree::onPaint(plat::Dc& dc)
{
    m_rcClient = clientRect();
    const int itemHeight = getItemHeight();
    plat::ScrollInfo si;
    if (getTreeScrollInfo(plat::SB_HORZ, &si)) {
        m_nCanvasX0 = -si.nPos;
        m_nCanvasWidth = std::max(m_rcClient.width(), si.nMax + 1);
    } else {
        m_nCanvasX0 = m_rcClient.left;
        m_nCanvasWidth = m_rcClient.width();
    }
    if (getTreeScrollInfo(plat::SB_VERT, &si)) {
        const int max = si.nMin == 0 && si.nMax == kVtEmptyRangeMax ? 0 : si.nMax;
        m_nCanvasY0 = -si.nPos * itemHeight;
        m_nCanvasHeight = std::max(m_rcClient.height(), (max + 2) * (itemHeight + 1));
    } else {
        m_nCanvasY0 = m_rcClient.top;
        m_nCanvasHeight = m_rcClient.height();
    }

    dc.selectFont(font());
    dc.setBkMode(plat::TRANSPARENT);
    dc.fillSolidRect(m_rcClient, gridpaint::NamedColour(kVtBack, 0x000000));

    const TreeItem dropTarget = m_bDragging ? hitTest(m_ptLast) : 0;
    for (TreeItem row = getFirstVisibleItem(); row; row = getNextVisibleItem(row)) {
        plat::Rect rc;
        if (!getItemRect(row, &rc, true) || rc.top >= m_rcClient.bottom) break;
        PaintRow(dc, row, dropTarget);
    }
}

void VividTree::PaintRow(plat::Dc& dc, TreeItem row, TreeItem dropTarget)
{
    plat::Rect rc;
    getItemRect(row, &rc, true);
    const int left = kPaintInset;
    const int right = m_nCanvasX0 + m_nCanvasWidth - kPaintInset;
    const bool top = getParentItem(row) == 0;
    const bool selected = IsRowSelected(row);
    m_crBand = gridpaint::NamedColour(kVtBandBlock, plat::rgb(40, 40, 48));
    m_crSelBand = gridpaint::NamedColour(kVtBandSelected, plat::rgb(54, 57, 59));
    if (top || itemHasChildren(row) || selected)
        dc.fillSolidRect(plat::Rect{m_nCanvasX0, rc.top, m_nCanvasX0 + m_nCanvasWidth, rc.bottom},
                         selected ? m_crSelBand : m_crBand);
    rc.top += 1;
    rc.bottom -= 1;

    const bool isTarget = m_bDragging && row == dropTarget;
    auto separator = [&] {
        gridpaint::Line(dc, gridpaint::NamedPen(kVtSeparator, plat::rgb(80, 80, 80), false),
                        kPaintInset, rc.bottom, right, rc.bottom);
        if (isTarget && !selected)
            gridpaint::Line(dc, gridpaint::NamedPen(kVtHeaderText, 0xFFFFFF, false), kPaintInset,
                            rc.bottom - 1, right, rc.bottom - 1);
    };

    if (!top && !IsBlockRow(row)) {
        const StuTreeQuotedata* record = GetRecord(row);
        if (!IsValidRecord(record)) return;
        PaintStock(dc, *record, rc, left, right, selected);
        separator();
        return;
    }
    const std::string text = (isExpanded(row) ? "▼ " : "> ") + getItemText(row);
    VtDrawLineText(dc, text, plat::Rect{left, rc.top, right, rc.bottom}, plat::DT_LEFT, kVtHeaderFont,
                 VtReadable(gridpaint::NamedColour(kVtHeaderText, 0xFFFFFF), selected ? m_crSelBand : m_crBand,
                            0xFFFFFF));
    separator();
}

void VividTree::PaintStock(plat::Dc& dc, const StuTreeQuotedata& record, const plat::Rect& rc,
                           int left, int right, bool selected)
{
    const int w = right - left;
    const int itemHeight = getItemHeight();
    const plat::Color band = selected ? gridpaint::NamedColour(kVtBandSelected, plat::rgb(54, 57, 59))
                                      : gridpaint::NamedColour(kVtBack, 0x000000);
    if (record.m_nFlash == kTreeFlashFall || record.m_nFlash == kTreeFlashRise) {
        const plat::Color to = record.m_nFlash == kTreeFlashFall ? gridpaint::NamedColour(kVtFall, gridpaint::kFallDefault)
                                                                 : gridpaint::NamedColour(kVtRise, gridpaint::kRiseDefault);
        const plat::Rect flash{left + w / 2, rc.top, right, rc.bottom};
        FillTreeGradientRectScaled(&dc, &flash, band, to, false, kVtFlashReach);
    }
    const int price = record.NewPrice();
    const int preClose = record.m_StockInfo.preClose;
    const plat::Color valueColour = price == 0        ? gridpaint::NamedColour(kVtFlat, gridpaint::kFlatDefault)
                                    : price > preClose ? gridpaint::NamedColour(kVtRise, gridpaint::kRiseDefault)
                                    : price < preClose ? gridpaint::NamedColour(kVtFall, gridpaint::kFallDefault)
                                                       : gridpaint::NamedColour(kVtFlat, gridpaint::kFlatDefault);
    const QuoteTexts texts = FormatQuoteTexts(record, ReferencePrice(record));
    const plat::Rect line1{left, rc.top, right, rc.top + itemHeight};
    VtDrawLineText(dc, record.m_StockInfo.GetName(), line1, plat::DT_LEFT, kVtNameFont,
                   VtReadable(gridpaint::NamedColour(kVtNameText, 0xFFFFFF), band, 0xFFFFFF));
    VtDrawLineText(dc, texts.price, plat::Rect{left + (w / 3) * 2, line1.top, right, line1.bottom},
                   plat::DT_RIGHT, kVtPriceFont, valueColour);
    const plat::Rect line2{left, rc.top + itemHeight, right, rc.top + 2 * itemHeight};
    VtDrawLineText(dc, record.m_StockInfo.key.codeText(), line2, plat::DT_LEFT, kVtCodeFont,
                   VtReadable(gridpaint::NamedColour(kVtCodeText, 0xFFFFFF), band, 0xFFFFFF));
    VtDrawLineText(dc, texts.change, plat::Rect{left + w / 2, line2.top, right, line2.bottom},
                   plat::DT_LEFT, kVtDataFont, valueColour);
    VtDrawLineText(dc, texts.percent, plat::Rect{left + w / 2 + w / 5, line2.top, right, line2.bottom},
                   plat::DT_RIGHT, kVtDataFont, valueColour);
}

VividTree::QuoteTexts VividTree::FormatQuoteTexts(const StuTreeQuotedata& record, int reference)
{
    QuoteTexts texts;
    FormatLongValue(record.NewPrice(), 0, record.m_nUnit, record.m_nDecimals, texts.price, kFmtNoPlus);
    // No price yet, or nothing to measure it against: no change, as in the quote table, not
    // minus the close and -100 %.
    texts.change = NoValueText();
    texts.percent = NoValueText();
    if (record.NewPrice() == 0 || reference == 0) return texts;
    const int change = record.NewPrice() - reference;
    FormatLongValue(change, 0, record.m_nUnit, record.m_nDecimals, texts.change, 0);
    VtDropLeadingPlus(texts.change);
    // No previous close, no percentage: the no-data text instead of a division by zero.
    const int preClose = record.m_StockInfo.preClose;
    if (preClose != 0) {
        char buf[64];
        plat::formatC(buf, sizeof buf, "%+.2f%%", change * 100.0 / preClose);
        texts.percent = buf;
        VtDropLeadingPlus(texts.percent);
    }
    return texts;
}

// --- mouse --------------------------------------------------------------------------------------

void VividTree::HandleLeftDown(std::uint32_t flags, plat::Point p)
{
    m_nMouseState = kMouseLeftDown;
    m_ptDown = p;
    TreeQuotePage* page = Page();
    if (m_bRenamePending) {
        if (page) page->OnEndRename();
        return;
    }
    const TreeItem row = hitTest(p);
    if (!row) return;
    if (!(flags & plat::MK_CONTROL)) {
        const int count = GetSelectedCount();
        if (count > 1 && IsRowSelected(row)) {
            // The selection stays: a drag of all of it may follow.
        } else if (count < 2) {
            // The single selection goes with the caret: a drag that follows carries this row
            // alone, not the one selected before as well.
            selectItem(row);
            invalidateItems();
        } else {
            SelectItemEx(row, kSelCaret | kSelSelected, kSelCaret | kSelSelected);
            DeselectAllExcept(row);
        }
    } else {
        setCapture();
        bool released = false;
        plat::trackInput(*this, [&](plat::Msg& m) {
            if (m.message != plat::WM_LBUTTONUP) return plat::TrackAction::Dispatch;
            released = true;
            return plat::TrackAction::Stop;
        });
        if (capture() == id()) releaseCapture();
        if (!exists() || !released || !CanJoin(row, true)) return;
        const bool wasSelected = getItemState(row, plat::TVIS_SELECTED) != 0;
        SelectItemEx(row, kSelCaret | (wasSelected ? 0 : kSelSelected), kSelCaret | kSelSelected);
        setFocus();
        plat::NmTreeView nm;
        nm.hdr.code = plat::NM_CLICK;
        nm.itemNew.hItem = row;
        nm.itemNew.lParam = getItemData(row);
        notifyParent(nm.hdr);
    }
    if (!page || !exists()) return;
    page->OnLButtonDown(flags, p.x, p.y);
    if (exists() && getParentItem(row) == 0) page->SaveExpandState(false);
}

void VividTree::onLButtonDown(std::uint32_t flags, plat::Point p) { HandleLeftDown(flags, p); }

void VividTree::onMouseMove(std::uint32_t flags, plat::Point p)
{
    m_ptLast = p;
    if (m_nMouseState != kMouseLeftDown || !(flags & plat::MK_LBUTTON) || p == m_ptDown ||
        (flags & plat::MK_CONTROL))
        return;
    if (!m_bDragging) {
        if (m_dwOwnerFlags & kOwnerNoDrag) return;
        m_hDragItem = getSelectedItem();
        if (!m_hDragItem) return;
        m_bDragging = 1;
        setCapture();
        invalidateItems();
        return;
    }
    DragScroll(p);
    ShowCursorFor(p);
    if (IsBlockRow(m_hDragItem) && getParentItem(m_hDragItem) == 0) {
        for (TreeItem block = getRootItem(); block; block = getNextSiblingItem(block))
            expand(block, plat::TVE_COLLAPSE);
    } else if (const TreeItem under = hitTest(p); under && getParentItem(under) == 0) {
        expand(under, plat::TVE_EXPAND);
    }
    invalidateItems();
}

void VividTree::DragScroll(plat::Point p)
{
    plat::ScrollInfo si;
    if (!getTreeScrollInfo(plat::SB_VERT, &si)) return;
    const plat::Rect client = clientRect();
    int code = -1;
    int pos = si.nPos;
    if (p.y < kDragScrollZone && pos > 0) {
        pos -= 1;
        code = plat::SB_LINEUP;
    } else if (p.y > client.bottom - kDragScrollZone && pos < si.nMax) {
        pos += 1;
        code = plat::SB_LINEDOWN;
    }
    if (code < 0) return;
    pos = setTreeScrollPos(plat::SB_VERT, pos);
    send(plat::WM_VSCROLL, plat::makeWParam(static_cast<std::uint32_t>(code), static_cast<std::uint32_t>(pos)), 0);
}

// While a drag runs with the button down: the forbidden cursor over a selected row, the drag
// cursor elsewhere; otherwise the arrow. The drag holds the capture, so moves set it too.
void VividTree::ShowCursorFor(plat::Point p)
{
    if (m_bDragging && m_nMouseState == kMouseLeftDown) {
        const TreeItem under = hitTest(p);
        if (under && IsRowSelected(under)) {
            plat::setCursor(plat::Cursor::standard(plat::IDC_NO));
            return;
        }
        RegisterListControlResources();
        plat::setCursor(plat::resources::cursor(kDragCursorId).value_or(plat::Cursor()));
        return;
    }
    plat::setCursor(plat::Cursor::standard(plat::IDC_ARROW));
}

bool VividTree::onSetCursor(plat::WindowId, int, plat::MsgId)
{
    ShowCursorFor(screenToClient(plat::getCursorPos()));
    return true;
}

void VividTree::onLButtonUp(std::uint32_t flags, plat::Point p)
{
    m_nMouseState = 0;
    if (!m_bDragging) {
        const TreeItem row = hitTest(p);
        if (!row) return;
        if (GetSelectedCount() > 1) DeselectAllExcept(row);
        SelectItemEx(row, kSelCaret, kSelCaret);
        setFocus();
        expand(row, plat::TVE_TOGGLE);
        invalidateItems();
        return;
    }
    const TreeItem target = hitTest(p);
    if (target == m_hDragItem) {
        EndDrag();
        return;
    }
    if (m_nSortState != 0) {
        plat::messageBox(this, kVtOnlyDefaultOrder, kVtPromptTitle, plat::MB_OK);
        EndDrag();
        return;
    }
    if (GetSelectedCount() <= 1) {
        if (!target) {
            EndDrag();
            return;
        }
        DropSingle(target);
        return;
    }
    DropMulti(target);
}

void VividTree::EndDrag()
{
    m_bDragging = 0;
    m_hDragItem = 0;
    if (capture() == id()) releaseCapture();
    ShowCursorFor(m_ptLast);
    invalidateItems();
}

void VividTree::CopyRows(TreeItem from, TreeItem to)
{
    for (TreeItem row = getChildItem(from); row; row = getNextSiblingItem(row))
        InsertStockRow(to, GetRecord(row));
}

void VividTree::DropSingle(TreeItem target)
{
    const TreeItem drag = m_hDragItem;
    StuTreeQuotedata* record = GetRecord(drag);
    const bool movable = record ? IsValidRecord(record) : (drag && IsBlockRow(drag));
    if (!movable) {
        EndDrag();
        return;
    }
    const TreeItem oldBlock = getParentItem(drag);
    TreeItem newRow = 0;
    if (getParentItem(target) == 0) {
        if (!CheckDuplicate(drag, target)) {
            EndDrag();
            return;
        }
        if (!record) {
            const std::string name = getItemText(drag);
            if (!plat::equalsNoCase(name, getItemText(target))) {
                const TreeItem block = InsertBlockRow(name, target);
                CopyRows(drag, block);
                m_hDragItem = 0;
                deleteItem(drag);
                RestoreExpansion();
            }
        } else {
            newRow = InsertStockRow(target, record, plat::TVI_FIRST);
        }
    } else if (record && CheckDuplicate(drag, target)) {
        newRow = InsertStockRow(getParentItem(target), record, target);
    }
    if (newRow) {
        m_hDragItem = 0;
        deleteItem(drag);
        RewriteBlockFiles(newRow, oldBlock);
        SelectItemEx(newRow, kSelCaret, kSelCaret);
    }
    EndDrag();
    if ((m_dwOwnerFlags & kOwnerNotify) && Page()) Page()->NotifyMiniWindow(kMiniRefreshTree, 0);
}

void VividTree::DropMulti(TreeItem target)
{
    if (!target || IsRowSelected(target)) {
        EndDrag();
        return;
    }
    const std::vector<TreeItem> rows = GetSelectedRows();
    const TreeItem sourceBlock = BlockOf(rows.front());
    std::vector<StuTreeQuotedata*> records;
    for (TreeItem row : rows) records.push_back(GetRecord(row));
    TreeItem targetBlock = 0;
    TreeItem after = plat::TVI_FIRST;
    if (getParentItem(target) == 0) {
        targetBlock = target;
        if (!CanJoin(target, false)) RemoveDuplicates(target);
    } else {
        targetBlock = getParentItem(target);
        const TreeItem original = target;
        if (!CanJoin(target, false)) RemoveDuplicates(target);
        after = target == original ? target : plat::TVI_LAST;
    }
    std::vector<TreeItem> made;
    for (StuTreeQuotedata* record : records) {
        const TreeItem row = InsertStockRow(targetBlock, record, after);
        if (!row) continue;
        made.push_back(row);
        after = row;
    }
    m_hDragItem = 0;
    for (TreeItem row : rows) deleteItem(row);
    for (std::size_t i = 0; i < made.size(); ++i)
        SelectItemEx(made[i], i == 0 ? kSelCaret | kSelSelected : kSelSelected,
                     i == 0 ? kSelCaret | kSelSelected : kSelSelected);
    if (!made.empty()) RewriteBlockFiles(made.front(), sourceBlock);
    EndDrag();
    if ((m_dwOwnerFlags & kOwnerNotify) && Page()) Page()->NotifyMiniWindow(kMiniRefreshTree, 0);
}

void VividTree::onRButtonDown(std::uint32_t flags, plat::Point p)
{
    m_nMouseState = 0;
    const TreeItem row = hitTest(p);
    if (!row) return;
    if (!IsRowSelected(row)) {
        if (GetSelectedCount() > 1) DeselectAllExcept(row);
        SelectItemEx(row, kSelCaret, kSelCaret);
    }
    setFocus();
    if (getParentItem(row) == 0) return;
    expand(row, plat::TVE_TOGGLE);
    if (TreeQuotePage* page = Page()) page->OnLButtonDown(flags, p.x, p.y);
}

void VividTree::onRButtonUp(std::uint32_t, plat::Point)
{
    m_nMouseState = 0;
    if ((m_dwOwnerFlags & kOwnerNotify) && parent()) parent()->send(plat::WM_RBUTTONUP, 0, 0);
}

void VividTree::onLButtonDblClk(std::uint32_t flags, plat::Point p)
{
    const TreeItem row = hitTest(p);
    if (!row) return;
    HandleLeftDown(flags, p);
    if (!exists() || getParentItem(row) == 0 || (m_dwOwnerFlags & kOwnerNoDrag)) return;
    if (TreeQuotePage* page = Page()) page->OnLButtonDblClk(flags, p.x, p.y);
    m_nMouseState = 0;
    m_bDragging = 0;
}

// --- keys -----------------------------------------------------------------------------------------

void VividTree::onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags)
{
    if (vk == plat::VK_LEFT || vk == plat::VK_RIGHT) return;
    if (vk != plat::VK_F10) TreeView::onKeyDown(vk, repeat, flags);
    if (TreeQuotePage* page = Page()) page->OnKeyDown(vk, repeat, flags);
    invalidateItems();
}

bool VividTree::preTranslateMessage(plat::Msg& msg)
{
    if (msg.window != id()) return false;
    switch (msg.message) {
    case plat::WM_KEYDOWN:
    case plat::WM_SYSKEYDOWN:
        if (msg.wParam == plat::VK_F10) {
            onKeyDown(plat::VK_F10, 1, 0);
            return true;
        }
        if (msg.message != plat::WM_KEYDOWN) return false;
        if (msg.wParam == plat::VK_RETURN) {
            if (m_bRenamePending)
                if (TreeQuotePage* page = Page()) page->OnEndRename();
            return true;
        }
        return msg.wParam == plat::VK_ESCAPE;
    case plat::WM_CHAR:
    case plat::WM_CONTEXTMENU:
        return true;
    default:
        return false;
    }
}

bool VividTree::onReflect(plat::MsgId msg, plat::WParam, plat::LParam l, plat::LParam* result)
{
    if (msg != plat::WM_NOTIFY || !m_bExpandSelf || !l) return false;
    const auto* header = reinterpret_cast<const plat::NotifyHeader*>(l);
    if (header->from != id()) return false;
    if (header->code != plat::TVN_ITEMEXPANDING && header->code != plat::TVN_ITEMEXPANDED) return false;
    *result = 0;  // expansion allowed, the parent is not asked
    return true;
}
