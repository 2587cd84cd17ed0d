// One colour cell of the colour palette: a square of a colour inside its rectangle.
#pragma once

#include "platform/paint/Brush.h"
#include "platform/paint/Color.h"
#include "platform/paint/Geometry.h"

#include <memory>

namespace plat {
class Dc;
}

// r grown by d pixels on every side (shrunk for a negative d).
inline plat::Rect InflatedRect(plat::Rect r, int d)
{
    r.inflate(d, d);
    return r;
}

class CFOColorCellObj {
public:
    static constexpr plat::Color kDefaultColour = 0xFFFFFF;

    CFOColorCellObj() = default;
    virtual ~CFOColorCellObj() = default;
    CFOColorCellObj(const CFOColorCellObj&) = delete;
    CFOColorCellObj& operator=(const CFOColorCellObj&) = delete;

    // The point lies in the rectangle (right and bottom edges excluded).
    virtual bool HitTest(int x, int y) const;
    virtual void PrepareDC(plat::Dc* dc);
    virtual void Draw(plat::Dc* dc);
    virtual void DrawSelection(plat::Dc* dc);
    virtual void RestoreDC(plat::Dc* dc);

    void SetColor(plat::Color colour);
    plat::Color GetColor() const { return m_crColor; }
    void SetRect(const plat::Rect& r) { m_rcPosition = r; }
    const plat::Rect& GetRect() const { return m_rcPosition; }
    // The solid brush of the colour, made on first use.
    const plat::Brush& GetBrush();

    plat::Rect m_rcPosition;
    plat::Color m_crColor = kDefaultColour;
    std::unique_ptr<plat::Brush> m_pBrush;
    int m_nBorder = 1;

private:
    int m_nSavedDc = 0;
};
