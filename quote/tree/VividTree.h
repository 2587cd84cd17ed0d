// The block tree of the tree quote page: blocks with their instruments, painted by the tree
// itself, with a multiple selection inside one block and drag-and-drop between blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls/TreeView.h"
#include "platform/paint/Color.h"

class TreeQuotePage;
struct StockUserInfo;
struct StuTreeQuotedata;

class VividTree : public plat::TreeView {
public:
    // Owner flags: tell the owner about drops and right-button releases; no dragging and no
    // double-click action.
    static constexpr std::uint32_t kOwnerNotify = 0x1000;
    static constexpr std::uint32_t kOwnerNoDrag = 0x2000;
    // Select-ex mask and state bits.
    static constexpr std::uint32_t kSelCaret = 1;
    static constexpr std::uint32_t kSelSelected = 2;
    // The mouse state while the left button is down in the tree (WM_LBUTTONDOWN).
    static constexpr int kMouseLeftDown = 0x0201;
    // The text of every instrument row; every other row is a block row.
    static constexpr const char* kStockRowText = "数据保存";
    static constexpr int kStockRowLines = 2;
    static constexpr std::uint32_t kDragCursorId = 3017;
    // Distance from the top or bottom edge within which a drag scrolls.
    static constexpr int kDragScrollZone = 15;
    static constexpr int kPaintInset = 5;

    VividTree();
    ~VividTree() override;

    bool Create(std::uint32_t style, const plat::Rect& rect, plat::Window& parent, std::uint32_t id);

    // An integer the owner keeps in the tree; the tree does not use it.
    virtual void SetOwnerValue(int value) { m_nOwnerValue = value; }
    virtual int GetOwnerValue() const { return m_nOwnerValue; }

    // Rows.
    bool IsBlockRow(plat::TreeItem row) const;
    StuTreeQuotedata* GetRecord(plat::TreeItem row) const;
    // A record that can be drawn and dragged: row id above 9999, first field, divisor and
    // decimals not negative.
    static bool IsValidRecord(const StuTreeQuotedata* record);
    // The texts of an instrument row: price (blank sign), change against the reference and
    // the percentage of the previous close (no leading "+"; the no-data text without a
    // previous close).
    struct QuoteTexts {
        std::string price, change, percent;
    };
    static QuoteTexts FormatQuoteTexts(const StuTreeQuotedata& record, int reference);
    // The reference of the change: the first reference price where the market uses it, else
    // the second, else the instrument's previous close in the stock table, else the record's.
    static int ReferencePrice(const StuTreeQuotedata& record);
    // The row's block: the row itself for a top-level row, else its parent.
    plat::TreeItem BlockOf(plat::TreeItem row) const;
    plat::TreeItem InsertBlockRow(const std::string& name, plat::TreeItem after = plat::TVI_LAST);
    plat::TreeItem InsertStockRow(plat::TreeItem block, StuTreeQuotedata* record,
                                  plat::TreeItem after = plat::TVI_LAST);

    // Selection: instrument rows with the selected state while the tree has the focus or
    // shows the selection always, blocks in order and rows in order within each block.
    bool IsRowSelected(plat::TreeItem row) const;
    int GetSelectedCount() const;
    plat::TreeItem GetSelectedRow(int index) const;
    std::vector<plat::TreeItem> GetSelectedRows() const;
    bool SelectItemEx(plat::TreeItem row, std::uint32_t state, std::uint32_t mask);
    void DeselectAllExcept(plat::TreeItem row);
    bool CanJoin(plat::TreeItem row, bool strict) const;
    void RemoveDuplicates(plat::TreeItem& target);
    bool CheckDuplicate(plat::TreeItem dragged, plat::TreeItem target);
    // Rewrites the row's block file (and the old block's when it differs); false when a write
    // failed (the user was told, the old file stays whole).
    bool RewriteBlockFiles(plat::TreeItem row, plat::TreeItem oldBlock);
    void RestoreExpansion();

    // State, in this order; the page sets the rename and sort fields.
    std::uint32_t m_dwOwnerFlags = 0;
    int m_bRenamePending = 0;
    int m_nSortState = 0;
    plat::Color m_crBand = 0;
    plat::Color m_crSelBand = 0;
    int m_bExpandSelf = 1;
    plat::Rect m_rcClient;
    int m_nCanvasX0 = 0;
    int m_nCanvasWidth = 0;
    int m_nCanvasY0 = 0;
    int m_nCanvasHeight = 0;
    int m_nMouseState = 0;
    int m_bDragging = 0;
    plat::Point m_ptDown;
    plat::Point m_ptLast;
    plat::TreeItem m_hDragItem = 0;

protected:
    // Writes one block's whole list; the default replaces the block file.
    virtual bool WriteBlockList(const std::string& block, const std::vector<StockUserInfo*>& list);

    void onPaint(plat::Dc& dc) override;
    bool onEraseBkgnd(plat::Dc& dc) override { return true; }
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onLButtonUp(std::uint32_t flags, plat::Point p) override;
    void onLButtonDblClk(std::uint32_t flags, plat::Point p) override;
    void onRButtonDown(std::uint32_t flags, plat::Point p) override;
    void onRButtonUp(std::uint32_t flags, plat::Point p) override;
    void onMouseMove(std::uint32_t flags, plat::Point p) override;
    bool onSetCursor(plat::WindowId window, int hitTest, plat::MsgId mouseMsg) override;
    void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
    void onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override {}
    bool preTranslateMessage(plat::Msg& msg) override;
    bool onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override;

private:
    TreeQuotePage* Page() const;
    void PaintRow(plat::Dc& dc, plat::TreeItem row, plat::TreeItem dropTarget);
    void PaintStock(plat::Dc& dc, const StuTreeQuotedata& record, const plat::Rect& rc, int left,
                    int right, bool selected);
    void HandleLeftDown(std::uint32_t flags, plat::Point p);
    void DropSingle(plat::TreeItem target);
    void DropMulti(plat::TreeItem target);
    void EndDrag();
    bool SameInstrument(plat::TreeItem a, plat::TreeItem b) const;
    plat::LParam SendSelectionNotify(int code, plat::TreeItem row, bool selecting);
    void DragScroll(plat::Point p);
    void ShowCursorFor(plat::Point p);
    void CopyRows(plat::TreeItem from, plat::TreeItem to);

    int m_nOwnerValue = 0;
};
