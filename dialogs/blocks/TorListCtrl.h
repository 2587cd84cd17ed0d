// The owner-painted list of the option T-quote and its flat header: every cell drawn from a
// style record of its own, numbers with fixed decimals, a placeholder while the list is empty,
// a dotted line under every second row and a notice to the parent on sideways scrolling.
#pragma once

#include "platform/controls/ListView.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/ImageList.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The WM_NOTIFY code the list sends its parent after it scrolled sideways.
inline constexpr int kTorListHScrollCode = 1025;
// Drawn while the list has no rows.
inline constexpr const char* kTorListEmptyText = "请选择显示记录.";
// The dotted line under odd rows and the header's text (Windows colour values).
inline constexpr plat::Color kTorListSeparatorColor = 0xFF000A;
inline constexpr plat::Color kTorHeaderTextColor = 0xFF0000;

// How one cell of a row draws; only the first cell's enabled flag counts (0 greys the row).
struct ListCellStyle {
    int enabled = 1;
    int reserved = 0;
    int image = -1;
    plat::Color textColor = 0;
    plat::Color backColor = 0xFFFFFF;
    int bold = 0;
};

class CTorListCtrl;

// The list's header: flat items with an image, a bitmap and centred blue text, columns kept at
// their width while the fixed-widths flag is set.
class CTorHeaderCtrl {
public:
    CTorHeaderCtrl();
    CTorHeaderCtrl(const CTorHeaderCtrl&) = delete;
    CTorHeaderCtrl& operator=(const CTorHeaderCtrl&) = delete;

    // Binds to the list's header; false without a list window.
    bool SubclassWindow(CTorListCtrl& list);
    bool IsBound() const { return m_pList != nullptr; }

    // The header's image list (kept by reference); records the size of its image 0.
    void SetImageList(const plat::ImageList* images);
    // A column's image (0: none) and bitmap, at the left or the right edge.
    void SetItemImage(int col, int image, bool onRight = false);
    void SetItemBitmap(int col, const plat::Bitmap& bitmap, bool onRight = false);
    // A column drawn by the header's owner-draw operation.
    void SetItemOwnerDraw(int col, bool on);

    // Reads the four system colours again (at construction and on a system colour change).
    void ReadSystemColors();
    // Draws the header into dc over its client rectangle clipped to clip.
    void Paint(plat::Dc& dc, const plat::Rect& clip);
    // Draws one item's image, bitmap and text within rc.
    void DrawHeaderItem(plat::Dc& dc, const plat::Rect& rc, int item);
    // An owner-drawn item: the list's header owner draw (none here; a subclass may draw).
    virtual void DrawItem(const plat::DrawItemStruct& dis) { (void)dis; }
    virtual ~CTorHeaderCtrl() = default;

    // The begin-track notices: true swallows them while the widths are fixed.
    bool OnBeginTrack() const { return m_bFixedWidths != 0; }

    int m_bFixedWidths = 1;
    int m_bDoubleBuffer = 0;
    int m_nSpacing = 2;
    int m_cxImage = 0;
    int m_cyImage = 0;
    int m_bWidenLayout = 0;
    plat::Color m_clrBtnHilite = 0;
    plat::Color m_clrBtnShadow = 0;
    plat::Color m_clrBtnFace = 0;
    plat::Color m_clrBtnText = 0;

private:
    struct ItemLook {
        int image = 0;
        bool imageOnRight = false;
        plat::Bitmap bitmap;
        bool bitmapOnRight = false;
        bool ownerDraw = false;
    };
    CTorListCtrl* m_pList = nullptr;
    const plat::ImageList* m_pImages = nullptr;
    std::map<int, ItemLook> m_items;
};

class CTorListCtrl : public plat::ListView {
public:
    CTorListCtrl();
    ~CTorListCtrl() override;

    // Inserts a row with a fresh style array sized to the columns; -1 for a negative index or
    // a failed insert.
    int InsertRow(int row, const std::string& text);
    // The value with that many decimals ("%.2f"; "%.f" for 0).
    int SetCellNumber(int row, int col, float value, int decimals);
    // 0 when row or column is out of range; else sets the text and redraws the cell now.
    int SetCellText(int row, int col, const std::string& text);
    // 0 when out of range; column 0 ends where column 1 begins.
    int GetCellRect(int row, int col, int portion, plat::Rect* rect) const;
    int GetColumnCount() const { return columnCount(); }
    void DeleteAllRows();
    // A cell's style record; null when out of range.
    ListCellStyle* GetCellStyle(int row, int col);

    // Reads the eleven system colours again.
    void ReadSystemColors();
    CTorHeaderCtrl& GetHeader() { return m_header; }
    // The sideways scroll position in pixels, as the last scroll left it.
    int GetHScrollPos() const { return m_nHScrollPos; }
    plat::ImageList m_imageList;

protected:
    int onCreate() override;
    void onDestroy() override;
    bool onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    void onPaintEmpty(plat::Dc& dc, const plat::Rect& area) override;
    void onPaintOver(plat::Dc& dc, const plat::Rect& area) override;

private:
    std::vector<ListCellStyle>* RowStyles(int row) const;
    void FreeRowStyles();
    void BindHeader();
    plat::LParam OnCustomDraw(plat::NmLvCustomDraw& cd);
    void DrawCell(plat::Dc& dc, int row, int col, const plat::Rect& cell);

    CTorHeaderCtrl m_header;
    bool m_bHeaderSubclassed = false;
    int m_nHScrollPos = 0;
    // Button face, highlight, shadow, face, shadow, button text, grey text, highlight,
    // highlight text, window, window text.
    plat::Color m_colors[11] = {};
    std::vector<std::unique_ptr<std::vector<ListCellStyle>>> m_styles;
};
