// The enhanced list: logical columns the user may hide and re-order over the visible columns of
// a report list, a store of every cell so hidden columns keep their contents, the sort state,
// the column layout in the application profile, and the drawing and pointer feedback.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "controls/lists/GfxHeaderCtrl.h"
#include "controls/lists/ListBaseDefs.h"
#include "platform/controls/ListView.h"
#include "platform/paint/Color.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/ImageList.h"

namespace plat {
class Dc;
struct DrawItemStruct;
}

// The header mark images: six 12 x 12 images on the mask colour.
inline constexpr std::uint32_t kIdbListSortMarks = 10319;
inline constexpr int kListSortMarkSize = 12;
inline constexpr plat::Color kListSortMarkMask = plat::rgb(192, 192, 192);

class CListBase {
public:
    // What the owner sorts with: the two items' owner data and the sort data.
    using CompareFunc = std::function<int(std::uintptr_t, std::uintptr_t, std::uintptr_t)>;

    struct COLUMN_DATA {
        std::uint8_t m_bHideable = 0;
        std::uint8_t m_bVisible = 1;
        int m_nWidth = 0;   // saved while hidden
        int m_nOrder = 0;   // display position among all logical columns
        LvColumn m_column;  // without LVCF_SUBITEM; LVCF_WIDTH with cx 0
    };
    struct ITEM_DATA {
        std::uintptr_t m_lParam = 0;  // the owner's data
        std::vector<std::unique_ptr<LvItemEx>> m_cells;  // by logical column, null where unset
    };

    explicit CListBase(plat::ListView* list);
    virtual ~CListBase();
    CListBase(const CListBase&) = delete;
    CListBase& operator=(const CListBase&) = delete;

    // The process-wide class of the list control library: 1 without header sort flags, 2 with
    // them. Here it is 2; tests force 1 to see the image marks.
    static int GetComCtlClass();
    static void SetComCtlClassForTests(int value);

    // --- columns (logical indices) ---
    int InsertColumn(int column, const LvColumn& col);
    bool DeleteColumn(int column);
    bool GetColumn(int column, LvColumn* col) const;
    bool SetColumn(int column, const LvColumn& col);
    int GetColumnWidth(int column) const;
    bool SetColumnWidth(int column, int width);
    int GetColumnOrderArray(int count, int* orders) const;
    bool SetColumnOrderArray(int count, const int* orders);
    int GetColumnCount() const { return static_cast<int>(m_aColumnData.size()); }

    // --- items ---
    int InsertItem(const LvItemEx& item);
    bool SetItem(const LvItemEx& item);
    bool GetItem(LvItemEx* item) const;
    // The text's length, 0 and an empty text when there is none.
    int GetItemText(int item, LvItemEx* sub) const;
    bool SetItemText(int item, int column, const std::string& text);
    bool DeleteItem(int item);
    bool DeleteAllItems();
    int FindItem(const LvFindInfo& find, int start = -1) const;
    bool SortItems(CompareFunc compare, std::uintptr_t data);
    std::uintptr_t GetItemOwnerData(int item) const;

    // --- looks and styles ---
    std::uint32_t SetExtendedStyle(std::uint32_t mask, std::uint32_t style);
    std::uint32_t GetExtendedStyle() const { return m_dwExtendedStyle; }
    void SetImageList(const plat::ImageList* images, int which);
    bool SetBkColor(plat::Color color);
    int HitTest(LvHitTestInfo* info) const;

    // --- notifications and messages the host forwards ---
    // True when used up (the parent does not hear it).
    bool OnGetDispInfo(plat::NmLvDispInfo& info);
    bool OnColumnClick(plat::NmListView& nm);
    bool OnHeaderNotify(plat::NmHeader& nm);
    // A right click on the header (list client point): the column menu.
    void OnHeaderContextMenu(plat::Point client);
    bool OnCommand(std::uint32_t id);
    void OnDestroy();
    void OnSetFocus();
    void OnKillFocus();
    void OnHScroll();
    plat::LParam OnCustomDraw(plat::NmLvCustomDraw& cd);
    // Mouse handlers: true skips the control's own handling.
    bool OnLButtonDown(std::uint32_t flags, plat::Point p);
    bool OnLButtonDblClk(std::uint32_t flags, plat::Point p);
    void OnLButtonUp(std::uint32_t flags, plat::Point p);
    void OnMouseMove(std::uint32_t flags, plat::Point p);
    bool OnEraseBkgnd(plat::Dc& dc);
    void OnSysColorChange();

    // --- owner operations ---
    void ShowColumn(int column, bool show);
    void EnableColumnHiding(int column, bool enable);
    bool IsColumnVisible(int column) const;
    void SetSortColumn(int sortColumn);
    int GetSortColumn() const { return m_nSortColumn; }
    bool RestoreState(const std::string& section, const std::string& prefix);
    bool SaveState(const std::string& section, const std::string& prefix);

    // --- drawing ---
    void DrawItem(const plat::DrawItemStruct& dis);
    void ShowHeaderSortImage(bool show, int sortColumn = 0);
    void ColorSortColumn(bool enable, int sortColumn = 0);
    void UpdateHeaderSortImages();
    void SetLabelColumnFormat(int fmt);
    void InvalidateNonItemArea();
    void UpdateHotItem(plat::Point p);
    // The rectangle of a row's cell: LVIR_BOUNDS, LVIR_ICON or LVIR_LABEL (column 0 corrected).
    bool GetSubItemRect(int item, int column, int kind, plat::Rect* rect) const;
    bool GetStateIconRect(int item, plat::Rect* rect) const;
    plat::Color GetSortColumnColor() const { return m_crSortColumn; }
    // The sort-column colour of a background.
    static plat::Color DeriveSortColumnColor(plat::Color background);
    const plat::Cursor* GetCurrentCursor() const { return m_pCurrentCursor; }
    CGfxHeaderCtrl& GetHeader() { return m_header; }
    const plat::ImageList* GetSortImages() const { return m_pHeaderImages.get(); }

    // Cell drawing a subclass may replace.
    virtual void DrawSmallIcon(plat::Dc& dc, const LvItemEx& cell, const plat::Rect& rect);
    virtual void DrawStateIcon(plat::Dc& dc, const LvItemEx& cell, const plat::Rect& rect);
    virtual void DrawSubItemText(plat::Dc& dc, const LvItemEx& cell, int format, int width, const plat::Rect& rect);

    // --- index mappings ---
    int PhysicalIndex(int logical) const;
    int LogicalIndex(int physical) const;
    int PhysicalOrder(int order) const;
    int LogicalOrder(int position) const;

protected:
    bool IsOwnerDrawn() const;
    bool HasStyle(std::uint32_t bits) const;
    ITEM_DATA* ItemDataOf(int item) const;
    // The text shown in a cell: the stored text, the parent's for a callback text.
    std::string CellText(int item, int column) const;
    void MoveColumnToOrder(int column, int order);
    // Puts the visible columns into the control in the order of their logical orders.
    void ApplyPhysicalOrder();
    bool ApplyState(const std::vector<std::uint8_t>& blob);
    void CreateSortImages();
    void ComputeSortColumnColor();
    plat::Color ListBkColor() const;
    bool IsSortColumnShown() const;

public:
    // Fields, in the order of the data model.
    int m_nVariant = 0;
    mutable int m_nIconXOff = 4;  // worked out on first use
    plat::ListView* m_pListCtrl = nullptr;
    std::vector<std::unique_ptr<COLUMN_DATA>> m_aColumnData;
    int m_nColumnHidingAllowed = 0;
    bool m_bSortIconEnabled = false;
    bool m_bColorSortColumn = false;
    std::unique_ptr<plat::ImageList> m_pHeaderImages;
    int m_iUpArrow = 0;
    int m_iDownArrow = 0;
    plat::Color m_crSortColumn = plat::rgb(255, 255, 255);
    int m_nSortColumn = 0;
    int m_nFormatOfSubItem0 = 0;
    mutable bool m_bIconXOffCalculated = false;
    std::uint32_t m_dwExtendedStyle = 0;
    int m_nHotItem = -1;
    plat::Color m_crHot;
    const plat::Cursor* m_pCurrentCursor = nullptr;
    std::optional<plat::Cursor> m_hcursorArrow;
    std::optional<plat::Cursor> m_hcursorHand;
    CompareFunc m_pfnCompare;
    std::uintptr_t m_lParamSort = 0;
    bool m_bOnGetDispinfo = false;

private:
    std::unordered_map<ITEM_DATA*, std::unique_ptr<ITEM_DATA>> m_items;  // owned here
    CGfxHeaderCtrl m_header;  // the item formats of the list's header
};
