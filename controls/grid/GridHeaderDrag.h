// Dragging a grid's column headers to move columns and its rows by their name cell, and the
// picture of the focus cell for cell drag and drop.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/paint/Geometry.h"

class CKtGridCtrl;
namespace plat {
class ImageList;
struct Msg;
}

class GridHeaderDrag {
public:
    explicit GridHeaderDrag(CKtGridCtrl& grid) : m_grid(grid) {}
    GridHeaderDrag(const GridHeaderDrag&) = delete;
    GridHeaderDrag& operator=(const GridHeaderDrag&) = delete;

    // The drag of the pressed header (a column) or name cell (a row) until the button is
    // released: true when the mouse moved and the drag moved a column, a row or handed a row
    // to the host.
    bool Track(std::uint32_t flags, int x, int y);
    // The focus cell's picture and its hot spot; null without a focus cell.
    std::unique_ptr<plat::ImageList> CellImage(plat::Point* hotSpot);

private:
    // The insert column of a column drag (the drop marker drawn), -1 otherwise; the point of
    // msg is in client coordinates, dragRect on the screen.
    int DropFeedback(plat::Rect* marker, const plat::Rect& dragRect, const plat::Msg& msg);

    CKtGridCtrl& m_grid;
};
