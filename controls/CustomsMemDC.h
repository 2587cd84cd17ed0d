// An off-screen drawing surface over a target Dc: callers draw in the target's coordinates and
// the picture is copied to the target in one piece when the surface goes.
#pragma once

#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Geometry.h"

class CCustomsMemDC {
public:
    // An empty rectangle means the target's clip box. A printing target is drawn into
    // directly.
    explicit CCustomsMemDC(plat::Dc& target, const plat::Rect& rect = {});
    ~CCustomsMemDC();
    CCustomsMemDC(const CCustomsMemDC&) = delete;
    CCustomsMemDC& operator=(const CCustomsMemDC&) = delete;

    // Where to draw: the memory surface, or the target itself when it is printing.
    plat::Dc& dc() { return m_bMemDC ? m_memDC : m_target; }
    plat::Dc* operator->() { return &dc(); }
    operator plat::Dc&() { return dc(); }
    const plat::Rect& GetRect() const { return m_rect; }
    bool IsMemDC() const { return m_bMemDC; }

private:
    plat::Dc& m_target;
    plat::Dc m_memDC;
    plat::Bitmap m_bitmap;
    plat::Bitmap m_oldBitmap;
    plat::Rect m_rect;
    bool m_bMemDC = false;
};
