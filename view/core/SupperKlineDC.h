// A memory drawing context over a view's bitmap that copies its rectangle back to the window
// when it goes (the K-line charts' flicker-free repaint).
#pragma once

#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Geometry.h"

#include <memory>

namespace plat {
class ClientDc;
class Window;
} // namespace plat

class CSupperKlineDC : public plat::Dc {
public:
    // Each argument may be null; the rectangle defaults to the window's client area.
    CSupperKlineDC(plat::Window* window, plat::Bitmap* bitmap, const plat::Rect* rect);
    ~CSupperKlineDC();
    CSupperKlineDC(const CSupperKlineDC&) = delete;
    CSupperKlineDC& operator=(const CSupperKlineDC&) = delete;

    plat::Rect GetTargetRect() const { return m_rcTarget; }

private:
    plat::Bitmap m_oldBitmap;
    std::unique_ptr<plat::ClientDc> m_pTarget;
    plat::Rect m_rcTarget;
};
