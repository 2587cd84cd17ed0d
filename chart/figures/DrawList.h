// A grid of text items inside a view with a current item, keyboard and mouse moves and an
// optional multi-selection.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/objects/KtDrawObj.h"
#include "platform/paint/Font.h"
#include "platform/paint/Image.h"

struct ColorProperty;
struct FontProperty;

// Style bits of the list (in the object's style word).
inline constexpr std::uint32_t kListMarkCurrent = 0x100;
inline constexpr std::uint32_t kListChequered = 0x200;
inline constexpr std::uint32_t kListCellFitsText = 0x400;
inline constexpr std::uint32_t kListMultiSelect = 0x800;
inline constexpr std::uint32_t kListColumnMajor = 0x1000;
inline constexpr std::uint32_t kListCentre = 0x2000;
inline constexpr std::uint32_t kListMiddle = 0x4000;
inline constexpr std::uint32_t kListRowFitsText = 0x8000;
// The cursor of the list's handles.
inline constexpr int kListHandleCursor = 28550;
// Flag bit of OnToolKey: the Alt key is held (the context bit of a system key message).
inline constexpr std::uint32_t kListKeyAltDown = 0x2000;

class CDrawList : public CKtDrawObj {
public:
    CDrawList();
    CDrawList(const plat::Rect& rect, int columns, int rows, FontProperty* font, plat::Color* textColor,
              std::uint32_t style);

    const char* GetRuntimeClass() const override { return "CDrawList"; }
    int GetHandleCursor(int handle) const override { return kListHandleCursor; }
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    bool ResizeTo(plat::Point size, PaneHost* view) override;
    int HitTest(int x, int y, PaneHost* view, int act, int extra) override;
    void ApplyProperty(int flag, int view) override;
    int OnToolKey(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags, PaneHost* view) override;

    int LoadItems(const std::vector<std::string>& texts, PaneHost* view);
    int ToggleItem(int index, PaneHost* view);
    int GetCurrentItem() const;
    // Makes the item at index current; an index outside the items changes nothing.
    void SelectItem(int index, PaneHost* view);
    plat::Point PositionOfItem(int index) const;
    int ItemIndexAt(int column, int row) const;
    bool GetItemRect(int index, plat::Rect* out) const;
    bool CellRect(int column, int row, plat::Rect* out) const;
    void TextRect(plat::Rect* rect, int index, plat::Dc* dc) const;
    int IsSelected(int index) const;
    void ClearSelection(PaneHost* view);
    // Enter sent to the view window as a key-down; false without a view or its window.
    bool SendEnter(PaneHost* view) const;

    int GridColumns() const;
    int GridRows() const;
    plat::Point CurrentPosition() const { return {m_nCurColumn, m_nCurRow}; }
    int ItemCount() const { return int(m_items.size()); }
    const std::vector<std::uint32_t>& Selection() const { return m_selection; }
    int CellWidth() const { return m_nCellWidth; }
    int CellHeight() const { return m_nCellHeight; }

private:
    void Layout(int width, int height);
    void MeasureTexts(plat::Dc& dc);
    void InvalidateCurrent(PaneHost* view);
    int TextWidthOf(int index, plat::Dc* dc) const;
    plat::Font* ListFont() const;

    std::vector<std::string> m_items;
    std::vector<std::uint32_t> m_selection;
    std::int32_t m_nColumns = 0;
    std::int32_t m_nRows = 0;
    std::int32_t m_nCellWidth = 0;
    std::int32_t m_nCellHeight = 0;
    std::int32_t m_nTextWidth = 0;
    std::int32_t m_nTextHeight = 0;
    std::int32_t m_nCurColumn = 0;
    std::int32_t m_nCurRow = 0;
    std::int32_t m_nTextY = 0;
    std::int32_t m_nTextX = 0;
    std::int32_t m_nIconWidth = 0;
    std::optional<plat::Icon> m_marker;
    FontProperty* m_pFont = nullptr;
    plat::Color* m_pTextColor = nullptr;
    ColorProperty* m_pAltColor = nullptr;
    ColorProperty* m_pSelTextColor = nullptr;
    ColorProperty* m_pSelColor = nullptr;
};
