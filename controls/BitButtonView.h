// What a bitmap-button bar asks of the view it sits in: its window, its mapping and the page
// that takes the button commands. The program's views implement it.
#pragma once

namespace plat {
class Dc;
class Window;
struct Rect;
}

class BitButtonView {
public:
    virtual ~BitButtonView() = default;

    // Hands a button command (or another page request) to the view's page.
    virtual int DispatchPageMessage(int kind, void* record) = 0;
    // Repaints the object, or the whole view for null.
    virtual void InvalidateObject(void* object) = 0;
    // Sets up the view's mapping on a Dc of its window.
    virtual void PrepareDC(plat::Dc* dc, int flag) = 0;
    // Logical to device coordinates of the view.
    virtual void LPtoDPRect(plat::Rect* rc) = 0;
    // The window the view draws in; null without one.
    virtual plat::Window* GetViewWnd() = 0;
};
