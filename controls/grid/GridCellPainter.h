// How a grid's cells come out on screen: the extent of their texts, the texts and colours as
// drawn and as a reader takes them, the background of text cells, the value bars, the group
// headers and hitting a link cell.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "controls/grid/CellID.h"
#include "controls/grid/GridPushFlashes.h"
#include "platform/paint/Color.h"
#include "platform/paint/Geometry.h"

class CKtGridCtrl;
class qzTableColume;
struct GridDrawRequest;
struct GridFrameColours;
struct GridItemInfo;
namespace plat {
class Dc;
}

// What a cell's text is drawn in besides the text and a flash (the cell's own colour, its
// column's when that wins, the sign colours), read once: a describer that names many cells'
// colours reads it once for each column and asks it for each of the column's body cells.
struct GridTextColours {
    plat::Color cell = 0;
    bool columnWins = false;
    plat::Color column = 0;
    // Rise, fall, no sign colour of its own ("?"), flat.
    std::array<plat::Color, 4> signs {};
    // The colour a body text is drawn in, with the cell's flash (GetDrawnTextColour's).
    plat::Color Drawn(const std::string& text, const std::optional<PushFlash>& flash) const;
};

class GridCellPainter {
public:
    explicit GridCellPainter(CKtGridCtrl& grid) : m_grid(grid) {}
    GridCellPainter(const GridCellPainter&) = delete;
    GridCellPainter& operator=(const GridCellPainter&) = delete;

    plat::Size GetStringExtent(int row, int col, const std::string& text, plat::Dc* dc);
    plat::Size GetTextExtent(int row, int col, plat::Dc* dc);
    plat::Color GetGridBackColour() const;
    bool IsTextBoxColumn(const GridFrameColours* frame, qzTableColume* column) const;
    bool HasCellData(int row, int col);
    CCellID FindFirstEmptyRow(int col);
    // The colour a body cell's text is drawn in on screen: its sign colour, or the cell's or its
    // column's own, or the flash's.
    plat::Color GetDrawnTextColour(int row, int col);
    // The colours GetDrawnTextColour chooses among for a cell; for a body row the same for all
    // of a column's body cells.
    GridTextColours GetTextColours(int row, int col);
    // A body cell's text as drawn: without its sign where the column strips it.
    std::string GetDrawnText(int row, int col);
    // A cell's text as a reader takes it from the screen (exports, bar ranges): the header's
    // title; a body text without the leading marker its column turns into colour only, its sign
    // kept where the column shows one, as text or as its rise/fall mark.
    std::string GetShownText(int row, int col);
    // The background, selection highlight and drop-target frame of a body text cell, as the
    // text painter lays them (nothing of it when printing).
    void PaintTextCellBack(GridDrawRequest& request, const GridItemInfo& item);
    bool DrawCellValue(GridDrawRequest& request, GridItemInfo& item);
    bool DrawGroupHeader(plat::Dc& dc, int row, int col, const plat::Rect& rect, const GridItemInfo& item,
                         qzTableColume* column);
    bool HitTestLinkCell(plat::Point point, CCellID* cell);

private:
    CKtGridCtrl& m_grid;
};
