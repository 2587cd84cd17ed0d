// The colour palette's logic and drawing: 48 colour cells, a more-colours button and a
// line-style button, drawn into the window that owns it and reported to it by posted messages.
#pragma once

#include "controls/FOColorCellObj.h"
#include "platform/paint/Font.h"
#include "platform/ui/Messages.h"

#include <array>
#include <string>

namespace plat {
class Dc;
class Window;
}

// What the palette posts to its notify window (wParam the current colour, lParam 0).
inline constexpr plat::MsgId kPaletteColourChosen = 1244;
inline constexpr plat::MsgId kPaletteCancelled = 1245;
inline constexpr plat::MsgId kPaletteMoreColours = 1246;
inline constexpr plat::MsgId kPaletteLineStyle = 1248;

class CFODropColorPaletteControl {
public:
    static constexpr int kCellCount = 48;
    static constexpr int kSwatchWidth = 21;

    CFODropColorPaletteControl();
    virtual ~CFODropColorPaletteControl() = default;
    CFODropColorPaletteControl(const CFODropColorPaletteControl&) = delete;
    CFODropColorPaletteControl& operator=(const CFODropColorPaletteControl&) = delete;

    virtual bool Create(plat::Window* owner, plat::Color colour, const plat::Rect& rect, bool popup);
    virtual void Layout();
    virtual void LayoutCells(const plat::Rect& rect);
    virtual void LoadDefaultColors();
    virtual void OnDraw(plat::Dc* dc);
    // The owner's client area changed.
    virtual void Relayout(const plat::Rect& client);
    // Makes the colour of the cell at a point current; true when a cell was hit.
    virtual bool SelectAt(int x, int y);
    virtual void Pick(plat::Color colour, plat::LParam l = 0);
    virtual void Cancel(plat::Color colour, plat::LParam l = 0);
    virtual void DrawFrame(plat::Dc* dc, const plat::Rect& rect, int style);
    virtual void DrawButtons(plat::Dc* dc, bool showSwatch);
    virtual void DrawHotFrame(plat::Dc* dc, const plat::Rect& rect);

    // Input from the owner window (client coordinates; keys by VK_* code).
    void OnLButtonDown(plat::Point p);
    void OnMouseMove(plat::Point p);
    void OnLButtonUp(plat::Point p);
    void OnKeyDown(std::uint32_t vk, bool shift);

    void SetLineStyleButton(bool show, bool redraw);
    bool IsLineStyleButtonShown() const { return m_bShowLineStyle; }
    plat::Color GetCurrentColor() const { return m_crCurrent; }
    // The cell showing the current colour (the last such), -1 when none does.
    int GetSelectedCell() const;
    CFOColorCellObj& GetCell(int index) { return m_Cells[std::size_t(index)]; }
    const plat::Rect& GetButtonRect() const { return m_rcFullButton; }
    const plat::Rect& GetCellArea() const { return m_rcCells; }
    bool IsMoreHot() const { return m_bMoreHot; }
    bool IsLineStyleHot() const { return m_bLineStyleHot; }
    // Something was posted to the owner since the palette was created.
    bool HasPosted() const { return m_bPosted; }

    // The default colours, column by column (cell (r, c) takes entry c * 6 + r).
    static const std::array<plat::Color, kCellCount>& DefaultColors();

private:
    void Post(plat::MsgId msg, plat::Color colour, plat::LParam l);
    void HideOwnerIfPopup();
    void InvalidateCell(int index);
    void InvalidateButtons();
    void SetCurrentColor(plat::Color colour);
    plat::Rect LineStyleHalf() const;
    plat::Rect MorePart() const;

public:
    std::array<CFOColorCellObj, kCellCount> m_Cells;
    plat::Rect m_rcCells;
    plat::Rect m_rcControl;
    plat::Rect m_rcButton;
    plat::Rect m_rcFullButton;
    plat::Rect m_rcSeparator;
    plat::Color m_crCurrent = 0;
    plat::Window* m_pOwner = nullptr;
    bool m_bPopup = false;
    bool m_bMoreHot = false;
    bool m_bLineStyleHot = false;
    std::string m_strMoreText = "更多颜色...";
    int m_nRows = 6;
    int m_nColumns = 8;
    bool m_bShowMore = true;
    int m_nSideMargin = 2;
    int m_nFrameStyle = 2;
    plat::Font m_Font;
    bool m_bShowLineStyle = true;

private:
    bool m_bPosted = false;
};
