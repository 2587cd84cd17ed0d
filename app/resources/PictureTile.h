// One picture of a bar's bitmap strip, drawn in its tile with the tile's left edge as x 0.
#pragma once

#include "platform/paint/Color.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Font.h"
#include "platform/paint/PaintConstants.h"

#include <initializer_list>
#include <vector>

struct PictureTile {
    plat::Dc& dc;
    int x0;
    void line(int x1, int y1, int x2, int y2)
    {
        dc.moveTo(x0 + x1, y1);
        dc.lineTo(x0 + x2, y2);
        // GDI leaves the end pixel out; the pictures want it.
        dc.lineTo(x0 + x2 + (x2 >= x1 ? 1 : -1), y2);
    }
    void dot(int x, int y) { line(x, y, x, y); }
    void lines(std::initializer_list<plat::Point> pts) { dc.polyline(moved(pts)); }
    void polygon(std::initializer_list<plat::Point> pts) { dc.polygon(moved(pts)); }
    void rect(int l, int t, int r, int b) { dc.rectangle(x0 + l, t, x0 + r, b); }
    void fill(int l, int t, int r, int b, plat::Color c) { dc.fillSolidRect(plat::Rect{x0 + l, t, x0 + r, b}, c); }
    void ellipse(int l, int t, int r, int b) { dc.ellipse(x0 + l, t, x0 + r, b); }
    void arc(int l, int t, int r, int b, plat::Point s, plat::Point e)
    {
        dc.arc(plat::Rect{x0 + l, t, x0 + r, b}, plat::Point{x0 + s.x, s.y}, plat::Point{x0 + e.x, e.y});
    }
    // Bold text of `height` pixels at (x, y), on no background.
    void text(int x, int y, const char* s, int height, plat::Color c)
    {
        plat::LogFont lf;
        lf.height = -height;
        lf.weight = plat::FW_BOLD;
        lf.faceName = "Sans";
        const plat::Font font(lf);
        const plat::Font old = dc.selectFont(font);
        dc.setBkMode(plat::TRANSPARENT);
        dc.setTextColor(c);
        dc.textOut(x0 + x, y, s);
        dc.selectFont(old);
    }

private:
    std::vector<plat::Point> moved(std::initializer_list<plat::Point> pts) const
    {
        std::vector<plat::Point> out;
        for (plat::Point p : pts) out.push_back({x0 + p.x, p.y});
        return out;
    }
};
