// Dc core: surfaces, selected objects, modes, coordinates, clipping and saved states.
#include "platform/paint/Dc.h"

#include <cmath>

#include "platform/paint/DcImpl.h"
#include "platform/paint/Screen.h"

namespace plat {

namespace {

bool is32Bit(QImage::Format f)
{
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

int regionKind(const QRegion& r)
{
    if (r.isEmpty())
        return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace

// --- Impl ---

QImage& Dc::Impl::img() const
{
    if (window)
        return *window;
    if (!s.bitmap.isNull())
        return *s.bitmap.image();
    return *stock.image();
}

QRegion Dc::Impl::effectiveClip() const
{
    QRegion r(surface());
    if (hasSys)
        r &= sys;
    if (s.hasClip)
        r &= s.clip;
    return r;
}

namespace {

// Device coordinates are held to 27 bits (GDI's own limit), so sums of them cannot overflow.
int held(double v)
{
    constexpr double kLimit = double(1 << 27);
    return int(std::lround(std::clamp(v, -kLimit, kLimit)));
}

} // namespace

int Dc::Impl::toDx(int x) const
{
    if (s.mapMode == MM_TEXT)
        return held(double(x) - s.winOrg.x + s.vpOrg.x);
    return held((double(x) - s.winOrg.x) * s.vpExt.cx / s.winExt.cx + s.vpOrg.x);
}

int Dc::Impl::toDy(int y) const
{
    if (s.mapMode == MM_TEXT)
        return held(double(y) - s.winOrg.y + s.vpOrg.y);
    return held((double(y) - s.winOrg.y) * s.vpExt.cy / s.winExt.cy + s.vpOrg.y);
}

int Dc::Impl::fromDx(int x) const
{
    if (s.mapMode == MM_TEXT)
        return held(double(x) - s.vpOrg.x + s.winOrg.x);
    return held((double(x) - s.vpOrg.x) * s.winExt.cx / s.vpExt.cx + s.winOrg.x);
}

int Dc::Impl::fromDy(int y) const
{
    if (s.mapMode == MM_TEXT)
        return held(double(y) - s.vpOrg.y + s.winOrg.y);
    return held((double(y) - s.vpOrg.y) * s.winExt.cy / s.vpExt.cy + s.winOrg.y);
}

QRect Dc::Impl::toDevice(int l, int t, int r, int b) const
{
    int x1 = toDx(l), x2 = toDx(r), y1 = toDy(t), y2 = toDy(b);
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    return QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1));
}

int Dc::Impl::dpi() const
{
    return logicalDpi();
}

void Dc::Impl::setMapExtents(int mode)
{
    const int d = dpi();
    switch (mode) {
    case MM_LOENGLISH: s.winExt = {100, 100}; s.vpExt = {d, -d}; break;
    case MM_HIENGLISH: s.winExt = {1000, 1000}; s.vpExt = {d, -d}; break;
    case MM_LOMETRIC: s.winExt = {254, 254}; s.vpExt = {d, -d}; break;
    case MM_HIMETRIC: s.winExt = {2540, 2540}; s.vpExt = {d, -d}; break;
    case MM_TWIPS: s.winExt = {1440, 1440}; s.vpExt = {d, -d}; break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC: break; // keep the extents in use, as GDI does
    default: s.winExt = {1, 1}; s.vpExt = {1, 1}; break;
    }
}

std::uint32_t Dc::Impl::rop2(int code, std::uint32_t p, std::uint32_t d)
{
    switch (code) {
    case R2_COPYPEN: return p | 0xFF000000u;
    case R2_XORPEN: return ((p ^ d) & 0xFFFFFFu) | 0xFF000000u;
    case R2_NOTXORPEN: return (~(p ^ d) & 0xFFFFFFu) | 0xFF000000u;
    case R2_NOT: return (~d & 0xFFFFFFu) | 0xFF000000u;
    case R2_NOP: return d;
    default: break;
    }
    // The code less one is the truth table of (pen, destination) bit pairs.
    const unsigned t = unsigned(code - 1) & 0xF;
    std::uint32_t r = 0;
    if (t & 1) r |= ~p & ~d;
    if (t & 2) r |= ~p & d;
    if (t & 4) r |= p & ~d;
    if (t & 8) r |= p & d;
    return (r & 0xFFFFFFu) | 0xFF000000u;
}

std::uint32_t Dc::Impl::rop3(std::uint32_t rop, std::uint32_t p, std::uint32_t s, std::uint32_t d)
{
    switch (rop) {
    case SRCCOPY: return s | 0xFF000000u;
    case SRCPAINT: return (s | d) | 0xFF000000u;
    case SRCAND: return (s & d) | 0xFF000000u;
    case SRCINVERT: return ((s ^ d) & 0xFFFFFFu) | 0xFF000000u;
    case NOTSRCCOPY: return (~s & 0xFFFFFFu) | 0xFF000000u;
    case PATCOPY: return p | 0xFF000000u;
    case PATINVERT: return ((p ^ d) & 0xFFFFFFu) | 0xFF000000u;
    case DSTINVERT: return (~d & 0xFFFFFFu) | 0xFF000000u;
    case BLACKNESS: return 0xFF000000u;
    case WHITENESS: return 0xFFFFFFFFu;
    default: break;
    }
    // Bits 16-23 of the code are the truth table indexed by (pattern, source, destination).
    const unsigned t = (rop >> 16) & 0xFF;
    std::uint32_t r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(t & (1u << i)))
            continue;
        r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return (r & 0xFFFFFFu) | 0xFF000000u;
}

void Dc::Impl::beginPainter(QPainter& p, const QRegion& clip) const
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setClipRegion(clip);
}

// --- construction ---

Dc::Dc(QImage& target) : d_(std::make_unique<Impl>())
{
    if (!is32Bit(target.format()))
        target = target.convertToFormat(QImage::Format_RGB32);
    // Every call works in buffer pixels; a scaled buffer would make QPainter calls disagree
    // with the pixel-level ones.
    if (target.devicePixelRatio() != 1.0)
        target.setDevicePixelRatio(1.0);
    d_->window = &target;
}

Dc::Dc() : d_(std::make_unique<Impl>())
{
    d_->stock = Bitmap(1, 1);
}

Dc::~Dc()
{
    if (d_ && d_->onRelease) {
        try {
            d_->onRelease();
        } catch (...) {
            // A failing window update must not escape a destructor.
        }
    }
}

bool Dc::isPrinting() const { return d_->printing; }
void Dc::setPrinting(bool printing) { d_->printing = printing; }

void Dc::setOnRelease(std::function<void()> fn) { d_->onRelease = std::move(fn); }

Size Dc::surfaceSize() const
{
    return {d_->img().width(), d_->img().height()};
}

QImage* Dc::targetImage() const
{
    return &d_->img();
}

// --- objects ---

Pen Dc::selectPen(const Pen& pen)
{
    Pen old = d_->s.pen;
    d_->s.pen = pen;
    return old;
}

Brush Dc::selectBrush(const Brush& brush)
{
    Brush old = d_->s.brush;
    d_->s.brush = brush;
    return old;
}

Font Dc::selectFont(const Font& font)
{
    Font old = d_->s.font;
    d_->s.font = font;
    return old;
}

Bitmap Dc::selectBitmap(const Bitmap& bitmap)
{
    if (d_->window)
        return {};
    Bitmap old = d_->s.bitmap.isNull() ? d_->stock : d_->s.bitmap;
    if (bitmap.isNull())
        return old;
    if (!is32Bit(bitmap.image()->format()))
        *bitmap.image() = bitmap.image()->convertToFormat(QImage::Format_RGB32);
    d_->s.bitmap = bitmap;
    // A clip set for the old surface no longer applies, as GDI resets it.
    d_->s.hasClip = false;
    d_->s.clip = QRegion();
    return old;
}

const Pen& Dc::pen() const { return d_->s.pen; }
const Brush& Dc::brush() const { return d_->s.brush; }
const Font& Dc::font() const { return d_->s.font; }
const Bitmap& Dc::bitmap() const
{
    static const Bitmap none;
    if (d_->window)
        return none;
    return d_->s.bitmap.isNull() ? d_->stock : d_->s.bitmap;
}

// --- colours and modes ---

Color Dc::setTextColor(Color c) { return std::exchange(d_->s.text, c & 0xFFFFFF); }
Color Dc::textColor() const { return d_->s.text; }
Color Dc::setBkColor(Color c) { return std::exchange(d_->s.bk, c & 0xFFFFFF); }
Color Dc::bkColor() const { return d_->s.bk; }

int Dc::setBkMode(int mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return std::exchange(d_->s.bkMode, mode);
}
int Dc::bkMode() const { return d_->s.bkMode; }

int Dc::setRop2(int rop)
{
    if (rop < R2_BLACK || rop > R2_WHITE)
        return 0;
    return std::exchange(d_->s.rop2, rop);
}
int Dc::rop2() const { return d_->s.rop2; }
unsigned Dc::setTextAlign(unsigned align) { return std::exchange(d_->s.align, align); }
unsigned Dc::textAlign() const { return d_->s.align; }

int Dc::setPolyFillMode(int mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return std::exchange(d_->s.fillMode, mode);
}
int Dc::polyFillMode() const { return d_->s.fillMode; }

int Dc::setStretchBltMode(int mode)
{
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return std::exchange(d_->s.stretchMode, mode);
}
int Dc::stretchBltMode() const { return d_->s.stretchMode; }

Point Dc::setBrushOrg(int x, int y) { return std::exchange(d_->s.brushOrg, Point{x, y}); }

// --- coordinates ---

int Dc::setMapMode(int mode)
{
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    int old = std::exchange(d_->s.mapMode, mode);
    d_->setMapExtents(mode);
    return old;
}
int Dc::mapMode() const { return d_->s.mapMode; }

Point Dc::setWindowOrg(int x, int y) { return std::exchange(d_->s.winOrg, Point{x, y}); }
Point Dc::windowOrg() const { return d_->s.winOrg; }
Point Dc::offsetWindowOrg(int dx, int dy)
{
    Point old = d_->s.winOrg;
    d_->s.winOrg = {old.x + dx, old.y + dy};
    return old;
}
Point Dc::setViewportOrg(int x, int y) { return std::exchange(d_->s.vpOrg, Point{x, y}); }
Point Dc::viewportOrg() const { return d_->s.vpOrg; }
Point Dc::offsetViewportOrg(int dx, int dy)
{
    Point old = d_->s.vpOrg;
    d_->s.vpOrg = {old.x + dx, old.y + dy};
    return old;
}

namespace {

// Isotropic mode keeps one unit the same size on both axes: the larger scale shrinks.
void makeIsotropic(Size& vp, const Size& win)
{
    double sx = std::abs(double(vp.cx) / win.cx);
    double sy = std::abs(double(vp.cy) / win.cy);
    if (sx > sy)
        vp.cx = int(std::lround((vp.cx < 0 ? -1 : 1) * sy * std::abs(win.cx)));
    else if (sy > sx)
        vp.cy = int(std::lround((vp.cy < 0 ? -1 : 1) * sx * std::abs(win.cy)));
}

} // namespace

Size Dc::setWindowExt(int cx, int cy)
{
    Size old = d_->s.winExt;
    if (cx == 0 || cy == 0 || (d_->s.mapMode != MM_ISOTROPIC && d_->s.mapMode != MM_ANISOTROPIC))
        return old;
    d_->s.winExt = {cx, cy};
    if (d_->s.mapMode == MM_ISOTROPIC)
        makeIsotropic(d_->s.vpExt, d_->s.winExt);
    return old;
}
Size Dc::windowExt() const { return d_->s.winExt; }

Size Dc::setViewportExt(int cx, int cy)
{
    Size old = d_->s.vpExt;
    if (cx == 0 || cy == 0 || (d_->s.mapMode != MM_ISOTROPIC && d_->s.mapMode != MM_ANISOTROPIC))
        return old;
    d_->s.vpExt = {cx, cy};
    if (d_->s.mapMode == MM_ISOTROPIC)
        makeIsotropic(d_->s.vpExt, d_->s.winExt);
    return old;
}
Size Dc::viewportExt() const { return d_->s.vpExt; }

Point Dc::lpToDp(Point p) const { return {d_->toDx(p.x), d_->toDy(p.y)}; }
Point Dc::dpToLp(Point p) const { return {d_->fromDx(p.x), d_->fromDy(p.y)}; }
Rect Dc::lpToDp(const Rect& r) const
{
    return {d_->toDx(r.left), d_->toDy(r.top), d_->toDx(r.right), d_->toDy(r.bottom)};
}
Rect Dc::dpToLp(const Rect& r) const
{
    return {d_->fromDx(r.left), d_->fromDy(r.top), d_->fromDx(r.right), d_->fromDy(r.bottom)};
}
void Dc::lpToDp(Point* pts, int n) const
{
    for (int i = 0; i < n; ++i)
        pts[i] = lpToDp(pts[i]);
}
void Dc::dpToLp(Point* pts, int n) const
{
    for (int i = 0; i < n; ++i)
        pts[i] = dpToLp(pts[i]);
}

// --- clipping ---

int Dc::selectClipRgn(const Region* rgn, int mode)
{
    State& s = d_->s;
    if (!rgn) {
        if (mode != RGN_COPY)
            return RGN_ERROR;
        s.hasClip = false;
        s.clip = QRegion();
        return regionKind(d_->effectiveClip());
    }
    const QRegion& r = rgn->qregion();
    QRegion cur = s.hasClip ? s.clip : QRegion(d_->surface());
    switch (mode) {
    case RGN_COPY: s.clip = r; break;
    case RGN_AND: s.clip = cur & r; break;
    case RGN_OR: s.clip = cur | r; break;
    case RGN_XOR: s.clip = cur ^ r; break;
    case RGN_DIFF: s.clip = cur - r; break;
    default: return RGN_ERROR;
    }
    s.hasClip = true;
    return regionKind(d_->effectiveClip());
}

int Dc::intersectClipRect(const Rect& r)
{
    State& s = d_->s;
    QRect dr = d_->toDevice(r.left, r.top, r.right, r.bottom);
    s.clip = s.hasClip ? (s.clip & dr) : QRegion(dr) & d_->surface();
    s.hasClip = true;
    return regionKind(d_->effectiveClip());
}

int Dc::excludeClipRect(const Rect& r)
{
    State& s = d_->s;
    QRect dr = d_->toDevice(r.left, r.top, r.right, r.bottom);
    QRegion cur = s.hasClip ? s.clip : QRegion(d_->surface());
    s.clip = cur - dr;
    s.hasClip = true;
    return regionKind(d_->effectiveClip());
}

int Dc::offsetClipRgn(int dx, int dy)
{
    State& s = d_->s;
    if (s.hasClip)
        s.clip.translate(int(std::lround(dx * d_->scaleX())), int(std::lround(dy * d_->scaleY())));
    return regionKind(d_->effectiveClip());
}

int Dc::getClipBox(Rect& r) const
{
    QRegion eff = d_->effectiveClip();
    QRect b = eff.boundingRect();
    if (eff.isEmpty()) {
        r = {};
        return NULLREGION;
    }
    r = dpToLp(Rect{b.left(), b.top(), b.right() + 1, b.bottom() + 1});
    r.normalize();
    return regionKind(eff);
}

bool Dc::hasClip() const { return d_->s.hasClip; }

Region Dc::clipRegion() const { return Region(d_->effectiveClip()); }

bool Dc::ptVisible(int x, int y) const
{
    return d_->effectiveClip().contains(d_->toDevicePt(x, y));
}

bool Dc::rectVisible(const Rect& r) const
{
    return d_->effectiveClip().intersects(d_->toDevice(r.left, r.top, r.right, r.bottom));
}

void Dc::setSystemClip(const Region* rgn)
{
    d_->hasSys = rgn != nullptr;
    d_->sys = rgn ? rgn->qregion() : QRegion();
}

// --- state ---

int Dc::saveDc()
{
    d_->saved.push_back(d_->s);
    return int(d_->saved.size());
}

bool Dc::restoreDc(int level)
{
    const int depth = int(d_->saved.size());
    int target = level < 0 ? depth + level + 1 : level;
    if (level == 0 || target < 1 || target > depth)
        return false;
    d_->s = d_->saved[size_t(target - 1)];
    d_->saved.resize(size_t(target - 1));
    return true;
}

int Dc::getDeviceCaps(int index) const
{
    const int dpi = d_->dpi();
    switch (index) {
    case HORZRES: return d_->img().width();
    case VERTRES: return d_->img().height();
    case HORZSIZE: return int(std::lround(d_->img().width() * 25.4 / dpi));
    case VERTSIZE: return int(std::lround(d_->img().height() * 25.4 / dpi));
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case LOGPIXELSX:
    case LOGPIXELSY: return dpi;
    default: return 0;
    }
}

} // namespace plat
