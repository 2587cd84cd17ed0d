// A device context: GDI-style drawing on a 32-bit back buffer, with GDI's semantics where the
// system relies on them (exclusive right/bottom edges, line end points, raster operations,
// text alignment and draw-text flags, clipping, map modes, saved states).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/paint/Bitmap.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Color.h"
#include "platform/paint/Font.h"
#include "platform/paint/Geometry.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Pen.h"
#include "platform/paint/Region.h"

class QImage;

namespace plat {

// One corner of a gradient: position and 16-bit channels (the high byte counts).
struct TriVertex {
    int x = 0;
    int y = 0;
    std::uint16_t red = 0;
    std::uint16_t green = 0;
    std::uint16_t blue = 0;
    std::uint16_t alpha = 0;
};
struct GradientRect {
    unsigned upperLeft = 0;
    unsigned lowerRight = 0;
};

struct BlendFunction {
    std::uint8_t blendOp = AC_SRC_OVER;
    std::uint8_t blendFlags = 0;
    std::uint8_t sourceConstantAlpha = 255;
    std::uint8_t alphaFormat = 0; // AC_SRC_ALPHA: the source carries per-pixel alpha
};

class Dc {
public:
    // Draws into a caller's image (a window's back buffer); the image must outlive the Dc.
    // It is converted to 32-bit RGB when it has another format, and drawn in its pixels
    // (a device pixel ratio is reset to 1).
    explicit Dc(QImage& target);
    // A memory Dc: draws into the bitmap selected into it (a 1x1 stock bitmap at first).
    Dc();
    ~Dc();
    Dc(const Dc&) = delete;
    Dc& operator=(const Dc&) = delete;

    // Size of the surface in device pixels.
    Size surfaceSize() const;

    // --- objects: each select returns the one selected before ---
    Pen selectPen(const Pen& pen);
    Brush selectBrush(const Brush& brush);
    Font selectFont(const Font& font);
    Bitmap selectBitmap(const Bitmap& bitmap); // memory Dc only; a window Dc returns an empty one
    const Pen& pen() const;
    const Brush& brush() const;
    const Font& font() const;
    const Bitmap& bitmap() const;

    // --- colours and modes: each set returns the previous value ---
    Color setTextColor(Color c);
    Color textColor() const;
    Color setBkColor(Color c);
    Color bkColor() const;
    int setBkMode(int mode); // TRANSPARENT or OPAQUE
    int bkMode() const;
    int setRop2(int rop); // R2_*
    int rop2() const;
    unsigned setTextAlign(unsigned align); // TA_*
    unsigned textAlign() const;
    int setPolyFillMode(int mode); // ALTERNATE or WINDING
    int polyFillMode() const;
    int setStretchBltMode(int mode);
    int stretchBltMode() const;
    Point setBrushOrg(int x, int y);

    // --- coordinates ---
    int setMapMode(int mode);
    int mapMode() const;
    Point setWindowOrg(int x, int y);
    Point windowOrg() const;
    Point offsetWindowOrg(int dx, int dy);
    Point setViewportOrg(int x, int y);
    Point viewportOrg() const;
    Point offsetViewportOrg(int dx, int dy);
    Size setWindowExt(int cx, int cy);     // MM_ISOTROPIC / MM_ANISOTROPIC only
    Size windowExt() const;
    Size setViewportExt(int cx, int cy);   // MM_ISOTROPIC / MM_ANISOTROPIC only
    Size viewportExt() const;
    Point lpToDp(Point p) const;
    Point dpToLp(Point p) const;
    Rect lpToDp(const Rect& r) const;
    Rect dpToLp(const Rect& r) const;
    void lpToDp(Point* pts, int n) const;
    void dpToLp(Point* pts, int n) const;

    // --- lines (the end point of a line is not drawn, as GDI does) ---
    Point moveTo(int x, int y); // returns the previous position
    Point moveTo(Point p) { return moveTo(p.x, p.y); }
    bool lineTo(int x, int y);
    bool lineTo(Point p) { return lineTo(p.x, p.y); }
    Point currentPosition() const;
    bool polyline(const Point* pts, int n);
    bool polyline(const std::vector<Point>& pts) { return polyline(pts.data(), int(pts.size())); }

    // --- shapes: outlined with the pen, filled with the brush; right/bottom exclusive ---
    bool rectangle(int l, int t, int r, int b);
    bool rectangle(const Rect& r) { return rectangle(r.left, r.top, r.right, r.bottom); }
    bool roundRect(const Rect& r, int ellipseWidth, int ellipseHeight);
    bool ellipse(const Rect& r);
    bool ellipse(int l, int t, int r, int b) { return ellipse(Rect{l, t, r, b}); }
    // Arcs run counter-clockwise from the ray through start to the ray through end.
    bool arc(const Rect& r, Point start, Point end);
    bool pie(const Rect& r, Point start, Point end);
    bool chord(const Rect& r, Point start, Point end);
    bool polygon(const Point* pts, int n);
    bool polygon(const std::vector<Point>& pts) { return polygon(pts.data(), int(pts.size())); }

    // --- fills (no pen; these ignore the line raster operation, as GDI's do) ---
    void fillRect(const Rect& r, const Brush& brush);
    // Also leaves the background colour set to c, as the class library's helper does.
    void fillSolidRect(const Rect& r, Color c);
    void fillSolidRect(int x, int y, int cx, int cy, Color c) { fillSolidRect(Rect{x, y, x + cx, y + cy}, c); }
    void frameRect(const Rect& r, const Brush& brush);
    void invertRect(const Rect& r);
    void draw3dRect(const Rect& r, Color topLeft, Color bottomRight);
    void draw3dRect(int x, int y, int cx, int cy, Color topLeft, Color bottomRight)
    {
        draw3dRect(Rect{x, y, x + cx, y + cy}, topLeft, bottomRight);
    }
    // BDR_*/EDGE_* with BF_*; with BF_ADJUST the rectangle shrinks by what was drawn.
    bool drawEdge(Rect& r, unsigned edge, unsigned flags);
    // A dotted frame drawn by inverting; drawing it twice removes it.
    void drawFocusRect(const Rect& r);
    // Scroll arrows and check/radio/push buttons (DFC_*, DFCS_*).
    bool drawFrameControl(const Rect& r, unsigned type, unsigned state);
    bool fillRgn(const Region& rgn, const Brush& brush);
    bool frameRgn(const Region& rgn, const Brush& brush, int w, int h);
    bool invertRgn(const Region& rgn);
    // Fills with the brush from (x, y) outward: up to the border colour (FLOODFILLBORDER) or
    // over the area of that colour (FLOODFILLSURFACE).
    bool floodFill(int x, int y, Color border) { return extFloodFill(x, y, border, FLOODFILLBORDER); }
    bool extFloodFill(int x, int y, Color c, int type);
    Color setPixel(int x, int y, Color c); // returns the colour set, kNoColor when clipped
    Color getPixel(int x, int y) const;    // kNoColor outside the surface or the clip
    // Rectangles of a two-colour gradient (GRADIENT_FILL_RECT_H or _V).
    bool gradientFill(const TriVertex* vertices, int nVertices, const GradientRect* rects, int nRects,
                      unsigned mode);
    bool gradientFillRect(const Rect& r, Color from, Color to, bool vertical);
    // The polygon's inside (no outline) filled with a linear gradient from `from` to `to`, each
    // stop a colour with its alpha (0..255), blended over the pixels already there.
    bool fillPolygonGradient(const Point* pts, int n, Point from, Color fromColor, int fromAlpha, Point to,
                             Color toColor, int toAlpha);
    // The inside of the ellipse inscribed in the box (normalised first; no outline) in one colour
    // at an alpha (0..255), blended over the pixels already there.
    bool fillEllipseAlpha(const Rect& box, Color color, int alpha);

    // --- text ---
    bool textOut(int x, int y, std::string_view text);
    // ETO_OPAQUE fills rect with the background colour; ETO_CLIPPED clips to it. dx: advances.
    bool extTextOut(int x, int y, unsigned options, const Rect* rect, std::string_view text,
                    const int* dx = nullptr);
    // Returns the text height; DT_CALCRECT sets rect's right/bottom and draws nothing.
    int drawText(std::string_view text, Rect& rect, unsigned format);
    Size getTextExtent(std::string_view text) const;
    TextMetrics getTextMetrics() const;
    // Advance widths of the characters first..last (code points).
    bool getCharWidth(char32_t first, char32_t last, int* widths) const;

    // --- blits (source coordinates are the source Dc's logical ones) ---
    bool bitBlt(int x, int y, int w, int h, const Dc& src, int sx, int sy, std::uint32_t rop);
    bool stretchBlt(int x, int y, int w, int h, const Dc& src, int sx, int sy, int sw, int sh,
                    std::uint32_t rop);
    bool patBlt(int x, int y, int w, int h, std::uint32_t rop);
    // Copies every source pixel except those of the key colour.
    bool transparentBlt(int x, int y, int w, int h, const Dc& src, int sx, int sy, int sw, int sh,
                        Color key);
    bool alphaBlend(int x, int y, int w, int h, const Dc& src, int sx, int sy, int sw, int sh,
                    BlendFunction blend);
    // Draws a bitmap at (x, y) using its own alpha when it has one.
    bool drawBitmap(int x, int y, const Bitmap& bmp);
    bool drawBitmap(const Rect& dest, const Bitmap& bmp, const Rect& srcRect, int constantAlpha = 255);

    // --- clipping: rectangles in logical units, regions in device pixels ---
    int selectClipRgn(const Region* rgn, int mode = RGN_COPY); // null: no clip
    int intersectClipRect(const Rect& r);
    int intersectClipRect(int l, int t, int r, int b) { return intersectClipRect(Rect{l, t, r, b}); }
    int excludeClipRect(const Rect& r);
    int excludeClipRect(int l, int t, int r, int b) { return excludeClipRect(Rect{l, t, r, b}); }
    int offsetClipRgn(int dx, int dy);
    int getClipBox(Rect& r) const; // logical units
    bool hasClip() const;
    Region clipRegion() const;     // device pixels (the whole surface when there is no clip)
    bool ptVisible(int x, int y) const;
    bool rectVisible(const Rect& r) const;
    // The window system's clip (the paint event's update region), in device pixels; the
    // Dc's own clipping is always inside it and selectClipRgn(nullptr) keeps it.
    void setSystemClip(const Region* rgn);

    // --- state ---
    int saveDc();            // returns the new depth (1 for the first save)
    bool restoreDc(int level); // level > 0: that save; < 0: relative (-1 = the last)

    int getDeviceCaps(int index) const;
    // A printer's Dc (and a print preview's page Dc) says so; painters then leave out
    // backgrounds and use black text. Off for window and memory Dcs.
    bool isPrinting() const;
    void setPrinting(bool printing);

    // The image being drawn into (the window buffer or the selected bitmap).
    QImage* targetImage() const;
    // Called when the Dc goes away, so a window can show what was drawn outside a paint event.
    void setOnRelease(std::function<void()> fn);

    // The inside, for the rest of the drawing layer (images, image lists).
    struct State;
    struct Impl;
    Impl& impl() const { return *d_; }

private:
    std::unique_ptr<Impl> d_;
};

} // namespace plat
