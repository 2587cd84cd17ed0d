// The general report list: columns described by a column manager and kept per list name, rows
// it can draw itself in the list colour scheme, and per-cell fonts and colours asked of its
// owner with GFXM_CELLINFO.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/lists/Background.h"
#include "controls/lists/GfxCategoryManager.h"
#include "controls/lists/GfxColumnManager.h"
#include "controls/lists/GfxHeaderCtrl.h"
#include "controls/lists/GfxListDefs.h"
#include "controls/lists/GfxListTip.h"
#include "platform/controls/ListView.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Font.h"
#include "platform/paint/Image.h"
#include "platform/paint/ImageList.h"
#include "platform/paint/Pen.h"

class CGfxInCombo;
class CGfxInEdit;

namespace plat {
struct PrintInfo;
}

// The profile entry of the list font: one 60-byte LOGFONT record.
inline constexpr const char* kGfxFontSection = "Gfx-系统";
inline constexpr const char* kGfxFontEntry = "Gfx-列表字体";
inline constexpr std::size_t kGfxLogFontBytes = 60;
// Reads the record field by field; false for any other length.
bool ReadGfxLogFont(const std::vector<std::uint8_t>& bytes, plat::LogFont& lf);
std::vector<std::uint8_t> WriteGfxLogFont(const plat::LogFont& lf);

inline constexpr const char* kGfxDefaultEmptyText = "请求数据中，请稍候...";

class CGfxListCtrl : public plat::ListView, public CBackground {
public:
    CGfxListCtrl();
    ~CGfxListCtrl() override;

    // --- set-up and rows ---
    // Takes the records (the array is empty afterwards); a leading empty column goes first.
    void SetupList(std::vector<std::unique_ptr<ColParam>>& columns, const std::string& listName,
                   bool applyStyle, int rowHeight, bool wideLeadingColumn);
    int InsertItemEx(int index, std::uintptr_t itemData);
    // Cells by column id; false without a column manager or for an id not shown.
    bool SetItemInt(int row, int columnId, int value);
    bool SetItemString(int row, int columnId, const std::string& text);
    bool SetItemDouble(int row, int columnId, float value, int decimals);
    std::string GetItemTextById(int row, int columnId) const;
    bool GetCellText(int row, int position, std::string& text) const;
    bool SetItemImage(int row, int position, int image);
    bool SetItemTextEx(int row, int position, std::uintptr_t itemData, const std::string& text);
    bool SetItemTextEx(int row, int position, std::uintptr_t itemData);
    bool DeleteItemEx(int row, std::uintptr_t itemData);
    void ResetContent();

    // --- columns ---
    int InsertColumnEx(int position, const std::string& heading, int align, int width, int columnFlags);
    int GetColumnId(int position) const;
    int GetColumnCount() const;
    void DeleteAllColumns();
    int MoveColumn(int& from, int& to);
    void SetHeaderImage(int position, int image);
    void SetHeaderImageList(const plat::ImageList* images);
    void EnableHeaderDrag(bool on);
    void CreateColumnManager();
    CGfxColumnManager* GetColumnManager() const { return m_pColumnManager.get(); }
    void ApplyColumns();
    void SyncColumnManager();
    // Whether the list has its header (a report list's window exists).
    bool HasHeader() const;
    CGfxHeaderCtrl& GetHeaderCtrl() { return m_header; }
    CGfxListTip& GetTitleTip() { return m_tip; }
    // ORs the column's bit into the masks its GFXC_* flags name (the header's three included).
    void AddColumnKinds(int columnId, int columnFlags);

    // --- appearance ---
    void ModifyFlags(std::uint32_t remove, std::uint32_t add, std::uint32_t swpFlags);
    void ModifyExtStyle(std::uint32_t remove, std::uint32_t add, std::uint32_t swpFlags);
    std::uint32_t GetFlags() const { return m_dwFlags; }
    void SetRowHeight(int height, bool categoryRows);
    int GetRowHeight() const { return m_nRowHeight; }
    void SetListFont(const plat::LogFont& lf, bool recalcHeight);
    bool GetListFont(plat::LogFont* lf) const;
    void EnableColorScheme(bool on);
    void OnSchemeChanged() override;
    void SetEmptyText(const std::string& text);
    const std::string& GetEmptyText() const { return m_strEmptyText; }
    // -1 removes the background bitmap; the bitmap resource of that id or name otherwise.
    bool SetBkImage(std::uint32_t resourceId);
    bool SetBkImage(const std::string& name);
    void SetColumnImageList(const plat::ImageList* images) { m_pColumnImages = images; }
    void SetFocusColumn(int position) { m_nFocusColumn = position; }
    int GetFocusColumn() const { return m_nFocusColumn; }

    // --- selection ---
    void SelectFirstItem();
    void SelectLastItem();
    void SelectNextItem();
    void SelectPrevItem();
    bool CanSelectPrev() const;
    bool CanSelectNext() const;

    void AttachHeader();
    // The longest leading part of the text that fits with "..." (whole characters only).
    static std::string FitText(plat::Dc& dc, const std::string& text, int width, int offset);

    // --- printing (the owner's print code calls these with its printer's Dc) ---
    void BeginPrinting(plat::Dc& dc, plat::PrintInfo& info);
    void PrintPage(plat::Dc& dc, plat::PrintInfo& info);
    void EndPrinting(plat::Dc& dc, plat::PrintInfo& info);
    int GetRowsPerPage() const { return m_nRowsPerPage; }
    plat::Rect m_rcPrintMargins;  // millimetres: left, top, right, bottom

    // --- the owner ---
    plat::LParam RequestCellInfo(LXHDREX* info);
    plat::LParam ApplyCellInfo(LXHDREX* info, plat::Dc& dc);

    // The cell under a client point: row, column position and the cell's rectangle (its right
    // edge within the client area); false for none.
    bool CellFromPoint(plat::Point pt, int* row, int* column, plat::Rect* cell) const;

    // --- sorting and interaction ---
    // Sorts by the column at that position (nothing without GFXS_AUTOSORT or for a column not
    // defined sortable); the header shows the mark.
    void SortColumn(int position, bool ascending);
    // The header menu's sorts of the menu column (the header item last right-clicked).
    void OnSortAscending();
    void OnSortDescending();
    // The header menu's column chooser and column format dialogs.
    void OnCustomizeColumns();
    void OnFormatColumn();
    void SetMenuColumn(int position) { m_nMenuColumn = position; }
    int GetMenuColumn() const { return m_nMenuColumn; }
    // The header's context menu at a screen point: the menu column is the header item there.
    void ShowHeaderMenu(plat::Point screen);
    // Whether the header menu's command is enabled now.
    bool IsCommandEnabled(std::uint32_t id) const;
    // Rows as lines, cells split by tabs: the selected rows, or the first ten.
    std::string GetClipboardText(bool selectedOnly) const;
    bool CopyToClipboard(bool selectedOnly);
    bool EnsureColumnVisible(int position);
    bool GetCellRect(int row, int position, plat::Rect* rect) const;
    // The row under a client point (-1 for none) and its column position.
    int HitTestEx(plat::Point pt, int* column) const;
    // Editor navigation (GFXM_EDITNAV); 0.
    plat::LParam OnEditNavigate(int code, const GfxEditNavCell& cell);

    // --- drawing ---
    virtual void DrawItem(const plat::DrawItemStruct& dis);
    // Rows in category view: a category's row with its open/close box and title; the others
    // as in ordinary view.
    virtual void DrawItemAlternate(const plat::DrawItemStruct& dis);
    void MeasureItem(plat::MeasureItemStruct& mis) const;

    // Column-kind masks: bit 1 << id.
    std::uint32_t m_dwDropListColumns = 0;
    std::uint32_t m_dwDropDownColumns = 0;
    std::uint32_t m_dwEditColumns = 0;
    std::uint32_t m_dwNumericColumns = 0;
    std::uint32_t m_dwCurrencyColumns = 0;
    std::uint32_t m_dwImageColumns = 0;

protected:
    int onCreate() override;
    bool onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override;
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    void onPaintEmpty(plat::Dc& dc, const plat::Rect& area) override;
    void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
    void onMouseMove(std::uint32_t flags, plat::Point p) override;
    void onDestroy() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    // Opens the in-place editor of a cell by its column kind; false when none opens (a category
    // row, a column of no editing kind, a cell that cannot be shown).
    virtual bool OpenCellEditor(int row, int position, bool caretAtMouse);

private:
    int PositionOfId(int columnId) const;
    bool UseBkImage(const std::optional<plat::Image>& image);
    void TileBackground(plat::Dc& dc, const plat::Rect& row, bool lastRow);
    void TileSelected(plat::Dc& dc, const plat::Rect& row);
    void RemeasureRows();
    void ShowStyleChange(std::uint32_t swpFlags);
    void SelectAndShow(int row);
    bool OnOwnNotify(plat::NotifyHeader& header, plat::LParam* result);
    void MoveFocusColumn(int row, int to);
    bool IsEditorColumn(int position) const;
    void DrawPrintCell(plat::Dc& dc, const plat::Rect& cell, const std::string& text, int format,
                       bool header, int margin);

    CGfxHeaderCtrl m_header;
    std::unique_ptr<CGfxColumnManager> m_pColumnManager;
    plat::Color m_crText = 0;
    plat::Color m_crSelBk = 0;
    plat::Color m_crTextBk = 0;
    plat::Color m_crBk = 0;
    plat::Color m_crCategoryBk = 0;
    int m_nFocusColumn = -1;
    int m_nRowHeight = 17;
    int m_nCategoryRowHeight = 16;
    int m_nMenuColumn = -1;
    plat::Pen m_penGrid;
    plat::Pen m_penCategory;
    bool m_bHasFont = false;
    plat::Font m_fontNormal, m_fontUnderline, m_fontBold, m_fontItalic;
    bool m_bHasPrintFont = false;
    plat::Font m_printNormal, m_printBold, m_printItalic, m_printUnderline;
    int m_nRowsPerPage = 1;
    plat::Rect m_rcPrintDraw;
    bool m_bTileUnderSelection = true;
    bool m_bUseScheme = true;
    plat::Bitmap m_bkBitmap;
    int m_nTileWidth = 0;
    int m_nTileHeight = 0;
    plat::ImageList m_tileImages;
    std::string m_strEmptyText = kGfxDefaultEmptyText;
    std::uint32_t m_dwFlags = kGfxDefaultStyle;
    const plat::ImageList* m_pColumnImages = nullptr;
    CGfxListTip m_tip;

    // --- in-place editors ---
public:
    // An editor over the cell (it deletes itself when the edit ends); null for a row that
    // cannot be shown, a column of 4 pixels or less, or (combo) when the owner gives no choices.
    CGfxInEdit* EditSubItem(int row, int position, bool caretAtMouse);
    CGfxInCombo* ComboSubItem(int row, int position, bool editable, bool caretAtMouse);
    // An editor's new text (LVN_ENDLABELEDIT): the owner accepts it per row or the cell goes
    // back to callback text.
    void OnEndLabelEdit(const plat::NmLvDispInfo& info);

protected:
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;

private:
    // A cell-information request for a cell, filled as the owner expects it.
    LXHDREX CellRequest(int kind, int row, int position) const;
    // The font an owner's answer names (the normal list font when it names none).
    const plat::Font& FontOfAnswer(const LXHDREX& info) const;
    // The editor's rectangle over a cell (right inset given), after making it visible.
    bool EditorRect(int row, int position, int rightInset, plat::Rect* rect);
    // The owner's font and text colour for a cell's editor; false without an answer.
    bool EditorLook(int row, int position, const plat::Font** font, bool* hasColor, plat::Color* color);

    // --- scroll bars ---
public:
    // With GFXS_SCROLLBARS both bars show, the vertical enabled when the rows fill a page, the
    // horizontal when row 0 is at least as wide as the client area (off without rows).
    void UpdateScrollBars();

protected:
    void onSize(std::uint32_t type, int cx, int cy) override;

private:
    int m_nClientWidth = 0;

    // --- category view ---
public:
    void EnableCategoryView(bool on);
    CGfxCategoryManager* GetCategoryManager() const { return m_pCategoryManager.get(); }
    void CreateCategoryManager();
    // Whether the row is a category's own row.
    bool IsCategoryRow(int row) const;
    // Opens a closed category's row, closes an open one.
    void ToggleCategory(int row);

protected:
    void onLButtonDblClk(std::uint32_t flags, plat::Point p) override;

private:
    std::unique_ptr<CGfxCategoryManager> m_pCategoryManager;
};
