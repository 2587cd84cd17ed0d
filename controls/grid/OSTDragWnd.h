// The floating copy of a grid header cell that follows the pointer while the cell is dragged.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/Window.h"

inline constexpr const char* kDragWndClassName = "OSTDragWnd";

class COSTDragWnd : public plat::Window {
public:
    COSTDragWnd();
    ~COSTDragWnd() override;

    // Draws the owner's fixed cell (row, column) over the whole client area; nothing when the
    // owner is not a grid.
    virtual void DrawContent(plat::Dc& dc);
    // A disabled top-most tool pop-up over rect (screen). With freeMovement 0 the pointer is
    // kept across the owner's width between clip's top and bottom until the window goes.
    virtual bool Create(const plat::Rect& rect, const plat::Rect& clip, plat::Window* owner, int row, int col,
                        int freeMovement, int spare);

    // The drag windows that exist now (one during a drag); the window owns itself once
    // created, so destroying it frees the object.
    static std::vector<COSTDragWnd*> LiveWindows();

protected:
    void onPaint(plat::Dc& dc) override;
    bool onEraseBkgnd(plat::Dc& dc) override { return true; }
    void onNcDestroy() override;

public:
    plat::WindowId m_owner = 0;
    int m_nRow = 0;
    int m_nCol = 0;
    int m_nFreeMovement = 0;
    int m_nSpare = 0;

private:
    bool m_bDeleting = false;  // deleted by its owner: the window's end must not free it again
};
