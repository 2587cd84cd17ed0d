// Dc text: text out with the alignment flags, draw text with the DT_ flags, extents and metrics.
#include "platform/paint/Dc.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <list>
#include <unordered_map>
#include <vector>

#include "platform/paint/DcImpl.h"

namespace plat {

namespace {

QColor qcolor(Color c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

QString qstr(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

const QString kEllipsis = QStringLiteral("...");

// The fonts text is measured and shaped in, each by a number of its own: the caches below key
// their texts by that number, so a look-up hashes and compares the text alone, not the font.
// A font drawn again is most often a copy of one seen (the Dc's font shares its data), found by
// that before it is compared field by field. Per thread; when it grows large it starts again
// and the caches keyed by it empty (their generation moves on).
class FontSlots {
public:
    static constexpr size_t kMostFonts = 256;
    static constexpr size_t kMostCopies = 4; // copies of one font remembered for the quick find

    // dpi: of the surface a font sized in points is drawn on (0 when only measured).
    int slotOf(const QFont& font, int dpi)
    {
        for (size_t i = 0; i < fonts_.size(); ++i) {
            if (fonts_[i].dpi != dpi)
                continue;
            for (const QFont& copy : fonts_[i].copies)
                if (copy.isCopyOf(font))
                    return int(i);
        }
        for (size_t i = 0; i < fonts_.size(); ++i) {
            Slot& slot = fonts_[i];
            if (slot.dpi != dpi || !(slot.copies.front() == font))
                continue;
            if (slot.copies.size() >= kMostCopies)
                slot.copies.erase(slot.copies.begin() + 1);
            slot.copies.push_back(font);
            return int(i);
        }
        if (fonts_.size() >= kMostFonts) {
            fonts_.clear();
            ++generation_;
        }
        fonts_.push_back(Slot{{font}, dpi});
        return int(fonts_.size() - 1);
    }
    unsigned generation() const { return generation_; }

private:
    struct Slot {
        std::vector<QFont> copies; // the first is the font the slot was made for
        int dpi = 0;
    };
    std::vector<Slot> fonts_;
    unsigned generation_ = 0;
};

FontSlots& fontSlots()
{
    thread_local FontSlots table;
    return table;
}

struct FontTextKey {
    int font = 0; // the font's slot
    QString text;
    bool operator==(const FontTextKey& o) const { return font == o.font && text == o.text; }
};
struct FontTextHash {
    size_t operator()(const FontTextKey& k) const { return qHash(k.text, size_t(k.font)); }
};

// Text widths by font and text: a table measures the same few strings in the same fonts at every
// paint, and each measure shapes its text anew. Per thread, and emptied when it grows large.
int CachedAdvance(const QFontMetrics& fm, const QFont& font, const QString& text)
{
    constexpr size_t kMostWidths = 8192;
    thread_local std::unordered_map<FontTextKey, int, FontTextHash> widths;
    thread_local unsigned generation = 0;
    FontSlots& fonts = fontSlots();
    FontTextKey key{fonts.slotOf(font, 0), text};
    if (generation != fonts.generation()) {
        widths.clear();
        generation = fonts.generation();
    }
    if (const auto it = widths.find(key); it != widths.end())
        return it->second;
    if (widths.size() >= kMostWidths)
        widths.clear();
    const int w = fm.horizontalAdvance(text);
    widths.emplace(std::move(key), w);
    return w;
}

// A line under, through or over a stretch of text, relative to the baseline's left end.
struct DecorationLine {
    qreal x1 = 0, x2 = 0, y = 0, width = 0;
};

// A text shaped once: its glyphs placed on a line whose baseline lies ascent below the top,
// and the lines its font's decorations draw.
struct ShapedText {
    QList<QGlyphRun> runs;
    qreal ascent = 0;
    std::vector<DecorationLine> decorations;
};

// The painter draws a decorated text's lines stretch by stretch, one stretch to each face the
// text falls back to, each from that face's metrics: the underline its position rounded up and
// half a pixel down (within the descent), the strike-out a third of the ascent up, the overline
// at the ascent; each from the stretch's left pixel to the pixel its advance ends in.
std::vector<DecorationLine> decorationsOf(const QFont& font, const QList<QGlyphRun>& runs, qreal advance)
{
    std::vector<DecorationLine> lines;
    struct Glyph {
        qreal x;
        int run;
    };
    std::vector<Glyph> glyphs;
    for (int r = 0; r < int(runs.size()); ++r)
        for (const QPointF& at : runs[r].positions())
            glyphs.push_back({at.x(), r});
    std::stable_sort(glyphs.begin(), glyphs.end(), [](const Glyph& a, const Glyph& b) { return a.x < b.x; });
    for (size_t i = 0; i < glyphs.size();) {
        size_t j = i + 1;
        while (j < glyphs.size() && glyphs[j].run == glyphs[i].run)
            ++j;
        const qreal from = glyphs[i].x, to = j < glyphs.size() ? glyphs[j].x : advance;
        const QRawFont face = runs[glyphs[i].run].rawFont();
        const qreal x1 = std::floor(from), x2 = std::floor(to), thick = face.lineThickness();
        if (font.underline()) {
            const qreal offset = face.underlinePosition();
            qreal y = std::ceil(offset) + 0.5;
            if (offset <= face.descent())
                y = std::min(y, face.descent() - 0.5);
            lines.push_back({x1, x2, y, thick});
        }
        if (font.strikeOut())
            lines.push_back({x1, x2, -face.ascent() / 3.0, thick});
        if (font.overline())
            lines.push_back({x1, x2, -face.ascent(), thick});
        i = j;
    }
    return lines;
}

// Shaped texts by font and text, the least recently drawn dropped first: a table draws the
// same cell texts at every paint and shaping them is most of what a paint costs. Per thread.
class ShapedTextCache {
public:
    static constexpr size_t kMostTexts = 4096;

    // font: the painter's, as resolved for its surface.
    const ShapedText& get(const QFont& font, QPaintDevice* device, const QString& text)
    {
        FontSlots& fonts = fontSlots();
        FontTextKey key{fonts.slotOf(font, device->logicalDpiY()), text};
        if (generation_ != fonts.generation()) {
            index_.clear();
            order_.clear();
            generation_ = fonts.generation();
        }
        if (const auto it = index_.find(key); it != index_.end()) {
            order_.splice(order_.begin(), order_, it->second);
            return it->second->second;
        }
        if (index_.size() >= kMostTexts) {
            index_.erase(order_.back().first);
            order_.pop_back();
        }
        ShapedText shaped;
        QTextLayout layout(text, font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(Qt::LeftToRight);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        shaped.ascent = line.isValid() ? line.ascent() : 0;
        shaped.runs = layout.glyphRuns();
        // The runs would draw the font's lines themselves, and off where the painter is moved:
        // they are drawn below as the painter's own text draws them.
        for (QGlyphRun& run : shaped.runs) {
            run.setUnderline(false);
            run.setStrikeOut(false);
            run.setOverline(false);
        }
        if (font.underline() || font.strikeOut() || font.overline())
            shaped.decorations =
                decorationsOf(font, shaped.runs, line.isValid() ? line.horizontalAdvance() : 0);
        order_.emplace_front(key, std::move(shaped));
        index_.emplace(std::move(key), order_.begin());
        return order_.front().second;
    }
    size_t size() const { return index_.size(); }

private:
    using Entry = std::pair<FontTextKey, ShapedText>;
    std::list<Entry> order_;
    std::unordered_map<FontTextKey, std::list<Entry>::iterator, FontTextHash> index_;
    unsigned generation_ = 0; // of the font slots the keys were made with
};

ShapedTextCache& shapedTexts()
{
    thread_local ShapedTextCache cache;
    return cache;
}

// What the glyph runs draw the same as QPainter::drawText: one line of left-to-right text
// without control characters or marks placed over a letter, moved but not turned or scaled.
bool drawsAsShaped(const QPainter& p, const QFont& font, const QString& text)
{
    if (p.layoutDirection() == Qt::RightToLeft || p.transform().type() > QTransform::TxTranslate || !p.device())
        return false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || u == 0x2028 || u == 0x2029 || (u >= 0x202A && u <= 0x202E) ||
            (u >= 0x2066 && u <= 0x2069) || c.direction() == QChar::DirR || c.direction() == QChar::DirAL)
            return false;
        if (c.isMark() || u == 0x200D)
            return false;
    }
    return true;
}

// QPainter::drawText at a baseline point in the painter's font, with the text's shaping kept
// for the next paint.
void drawLine(QPainter& p, QPoint baseline, const QString& text)
{
    if (text.isEmpty())
        return;
    const QFont& font = p.font();
    if (!drawsAsShaped(p, font, text)) {
        p.drawText(baseline, text);
        return;
    }
    const ShapedText& shaped = shapedTexts().get(font, p.device(), text);
    const QPointF origin(baseline.x(), baseline.y() - shaped.ascent);
    for (const QGlyphRun& run : shaped.runs)
        p.drawGlyphRun(origin, run);
    if (shaped.decorations.empty())
        return;
    const QPen before = p.pen();
    const QBrush brush = p.brush();
    p.setBrush(Qt::NoBrush);
    QPen pen = before;
    pen.setStyle(Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    // Drawn on the surface's own pixels, as the painter draws its text's lines when only moved.
    const QTransform moved = p.transform();
    const QPointF at = moved.map(QPointF(baseline));
    p.resetTransform();
    for (const DecorationLine& d : shaped.decorations) {
        pen.setWidthF(d.width);
        p.setPen(pen);
        p.drawLine(QLineF(at.x() + d.x1, at.y() + d.y, at.x() + d.x2, at.y() + d.y));
    }
    p.setTransform(moved);
    p.setPen(before);
    p.setBrush(brush);
}

// One line of draw text, after the prefix characters are taken out.
struct TextLine {
    QString text;
    int underline = -1; // index of the character the prefix marks
};

TextLine stripPrefix(const QString& in, unsigned format)
{
    TextLine out;
    if (format & DT_NOPREFIX) {
        out.text = in;
        return out;
    }
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == u'&' && i + 1 < in.size()) {
            ++i;
            if (in[i] != u'&' && !(format & DT_HIDEPREFIX) && out.underline < 0)
                out.underline = int(out.text.size());
        } else if (in[i] == u'&') {
            continue; // a lone & at the end shows nothing
        }
        out.text += in[i];
    }
    return out;
}

bool isCjk(QChar c) { return c.unicode() >= 0x2E80; }

// Greedy word wrap: breaks after spaces and around CJK characters (which need no spaces).
std::vector<TextLine> wrap(const TextLine& para, const QFontMetrics& fm, int maxWidth)
{
    std::vector<TextLine> lines;
    const QString& t = para.text;
    if (t.isEmpty()) {
        lines.push_back(para);
        return lines;
    }
    qsizetype start = 0;
    while (start < t.size()) {
        qsizetype lastBreak = -1; // index just past a break opportunity
        qsizetype i = start;
        for (; i < t.size(); ++i) {
            if (i > start && (t[i - 1] == u' ' || isCjk(t[i - 1]) || isCjk(t[i])))
                lastBreak = i;
            if (fm.horizontalAdvance(t.mid(start, i - start + 1)) > maxWidth && lastBreak > start)
                break;
        }
        qsizetype end = i < t.size() ? lastBreak : t.size();
        TextLine line;
        line.text = t.mid(start, end - start);
        while (line.text.endsWith(u' ') && end < t.size())
            line.text.chop(1);
        if (para.underline >= start && para.underline < end)
            line.underline = int(para.underline - start);
        lines.push_back(line);
        start = end;
        while (start < t.size() && t[start] == u' ')
            ++start;
    }
    return lines;
}

// font: the metrics' own, for the kept width of a text that fits (the common case, each paint).
QString endEllipsis(const QString& s, const QFontMetrics& fm, const QFont& font, int avail)
{
    if (CachedAdvance(fm, font, s) <= avail)
        return s;
    // The longest head that still fits with the dots.
    qsizetype lo = 0, hi = s.size();
    while (lo < hi) {
        qsizetype mid = (lo + hi + 1) / 2;
        if (fm.horizontalAdvance(s.left(mid) + kEllipsis) <= avail)
            lo = mid;
        else
            hi = mid - 1;
    }
    if (lo > 0 && s[lo - 1].isHighSurrogate())
        --lo;
    return s.left(lo) + kEllipsis;
}

QString pathEllipsis(const QString& s, const QFontMetrics& fm, const QFont& font, int avail)
{
    if (CachedAdvance(fm, font, s) <= avail)
        return s;
    qsizetype sep = std::max(s.lastIndexOf(u'/'), s.lastIndexOf(u'\\'));
    if (sep <= 0)
        return endEllipsis(s, fm, font, avail);
    const QString tail = s.mid(sep);
    for (qsizetype n = sep; n >= 0; --n) {
        QString t = s.left(n) + kEllipsis + tail;
        if (fm.horizontalAdvance(t) <= avail)
            return t;
    }
    return endEllipsis(kEllipsis + tail, fm, font, avail);
}

QString expandTabs(const QString& s)
{
    QString out;
    for (QChar c : s) {
        if (c == u'\t') {
            do
                out += u' ';
            while (out.size() % 8);
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QFont Dc::Impl::deviceFont() const
{
    const QFont& f = s.font.qfont();
    if (s.mapMode == MM_TEXT)
        return f;
    const double sy = std::abs(scaleY()), sx = std::abs(scaleX());
    if (std::abs(sy - 1.0) < 1e-9 && std::abs(sx - 1.0) < 1e-9)
        return f;
    QFont g = f;
    g.setPixelSize(std::max(1, int(std::lround(f.pixelSize() * sy))));
    return g;
}

// --- text out ---

bool Dc::textOut(int x, int y, std::string_view text)
{
    return extTextOut(x, y, 0, nullptr, text, nullptr);
}

bool Dc::extTextOut(int x, int y, unsigned options, const Rect* rect, std::string_view text, const int* dx)
{
    Impl& im = *d_;
    State& s = im.s;
    const bool updateCp = s.align & TA_UPDATECP;
    if (updateCp) {
        x = s.cur.x;
        y = s.cur.y;
    }
    const QString q = qstr(text);
    const QFont font = im.deviceFont();
    const QFontMetrics fm(font);
    QRegion clip = im.effectiveClip();
    QRect optRect;
    if (rect) {
        optRect = im.toDevice(rect->left, rect->top, rect->right, rect->bottom);
        if (options & ETO_CLIPPED)
            clip &= optRect;
    }
    // Advances: given per character (logical units) or the font's own.
    std::vector<int> adv;
    QStringList chars;
    for (qsizetype i = 0; i < q.size(); ++i) {
        qsizetype n = (q[i].isHighSurrogate() && i + 1 < q.size()) ? 2 : 1;
        chars << q.mid(i, n);
        i += n - 1;
    }
    int width = 0;
    if (dx) {
        for (qsizetype i = 0; i < chars.size(); ++i) {
            adv.push_back(int(std::lround(dx[i] * std::abs(im.scaleX()))));
            width += adv.back();
        }
    } else {
        width = CachedAdvance(fm, font, q);
    }
    const QPoint ref = im.toDevicePt(x, y);
    int left = 0;
    if ((s.align & TA_CENTER) == TA_CENTER)
        left = -width / 2;
    else if (s.align & TA_RIGHT)
        left = -width;
    int baseline = fm.ascent();
    if ((s.align & TA_BASELINE) == TA_BASELINE)
        baseline = 0;
    else if (s.align & TA_BOTTOM)
        baseline = -fm.descent();

    if (updateCp && (s.align & TA_CENTER) != TA_CENTER) {
        const int lw = int(std::lround(width / std::abs(im.scaleX())));
        s.cur.x += (s.align & TA_RIGHT) ? -lw : lw;
    }
    if (clip.isEmpty())
        return true;
    QPainter p(&im.img());
    im.beginPainter(p, clip);
    if ((options & ETO_OPAQUE) && rect)
        p.fillRect(optRect, qcolor(s.bk));
    p.translate(ref);
    const int esc = s.font.logFont().escapement;
    if (esc != 0)
        p.rotate(-esc / 10.0);
    if (!q.isEmpty()) {
        if (s.bkMode == OPAQUE)
            p.fillRect(QRect(left, baseline - fm.ascent(), width, fm.height()), qcolor(s.bk));
        p.setFont(font);
        p.setPen(qcolor(s.text));
        if (dx) {
            int cx = left;
            for (qsizetype i = 0; i < chars.size(); ++i) {
                drawLine(p, QPoint(cx, baseline), chars[i]);
                cx += adv[size_t(i)];
            }
        } else {
            drawLine(p, QPoint(left, baseline), q);
        }
    }
    p.end();
    return true;
}

// --- draw text ---

int Dc::drawText(std::string_view text, Rect& rect, unsigned format)
{
    Impl& im = *d_;
    State& s = im.s;
    const QFont font = im.deviceFont();
    const QFontMetrics fm(font);
    const QRect dr = im.toDevice(rect.left, rect.top, rect.right, rect.bottom);
    const int lineH = fm.height() + ((format & DT_EXTERNALLEADING) ? std::max(0, fm.leading()) : 0);
    QString all = qstr(text);
    if (format & DT_EXPANDTABS)
        all = expandTabs(all);

    std::vector<TextLine> lines;
    if (format & DT_SINGLELINE) {
        all.remove(u'\r');
        all.remove(u'\n');
        lines.push_back(stripPrefix(all, format));
    } else {
        all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        all.replace(u'\r', u'\n');
        const QStringList paras = all.split(u'\n');
        for (const QString& para : paras) {
            TextLine pl = stripPrefix(para, format);
            if (format & DT_WORDBREAK) {
                for (TextLine& l : wrap(pl, fm, dr.width()))
                    lines.push_back(std::move(l));
            } else {
                lines.push_back(pl);
            }
        }
    }
    if (text.empty())
        lines.clear();

    const bool ellipsis = format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS);
    if (ellipsis && !(format & DT_CALCRECT)) {
        for (TextLine& l : lines) {
            QString e = (format & DT_PATH_ELLIPSIS) ? pathEllipsis(l.text, fm, font, dr.width())
                                                    : endEllipsis(l.text, fm, font, dr.width());
            if (e != l.text) {
                if (l.underline >= int(e.size()) - 3)
                    l.underline = -1;
                l.text = e;
            }
        }
    }
    int maxW = 0;
    for (const TextLine& l : lines)
        maxW = std::max(maxW, CachedAdvance(fm, font, l.text));
    const int totalH = int(lines.size()) * lineH;

    if (format & DT_CALCRECT) {
        // The rectangle keeps its top-left corner and takes the text's size.
        const int devL = dr.left(), devT = dr.top();
        const bool flipX = im.toDx(rect.left) > im.toDx(rect.right);
        const bool flipY = im.toDy(rect.top) > im.toDy(rect.bottom);
        if (!flipX)
            rect.right = im.fromDx(devL + maxW);
        else
            rect.left = im.fromDx(devL + maxW);
        if (!flipY)
            rect.bottom = im.fromDy(devT + totalH);
        else
            rect.top = im.fromDy(devT + totalH);
        return int(std::lround(totalH / std::abs(im.scaleY())));
    }

    int top = dr.top();
    if (format & DT_SINGLELINE) {
        const int boxH = dr.height();
        if (format & DT_BOTTOM)
            top = dr.top() + boxH - totalH;
        else if (format & DT_VCENTER)
            top = dr.top() + (boxH - totalH) / 2;
    }
    QRegion clip = im.effectiveClip();
    if (!(format & DT_NOCLIP))
        clip &= dr;
    if (!lines.empty() && !clip.isEmpty()) {
        QPainter p(&im.img());
        im.beginPainter(p, clip);
        p.setFont(font);
        int y = top;
        for (const TextLine& l : lines) {
            const int w = CachedAdvance(fm, font, l.text);
            int x = dr.left();
            if (format & DT_CENTER)
                x = dr.left() + (dr.width() - w) / 2;
            else if (format & DT_RIGHT)
                x = dr.left() + dr.width() - w;
            if (s.bkMode == OPAQUE && !l.text.isEmpty())
                p.fillRect(QRect(x, y, w, fm.height()), qcolor(s.bk));
            p.setPen(qcolor(s.text));
            drawLine(p, QPoint(x, y + fm.ascent()), l.text);
            if (l.underline >= 0 && l.underline < l.text.size()) {
                const int ux = x + fm.horizontalAdvance(l.text.left(l.underline));
                const int uw = fm.horizontalAdvance(l.text.mid(l.underline, 1));
                p.fillRect(QRect(ux, y + fm.ascent() + 1, uw, 1), qcolor(s.text));
            }
            y += lineH;
        }
    }
    int result = totalH;
    if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)))
        result = top - dr.top() + totalH;
    return int(std::lround(result / std::abs(im.scaleY())));
}

// --- measuring ---

Size Dc::getTextExtent(std::string_view text) const
{
    const QFont font = d_->deviceFont();
    const QFontMetrics fm(font);
    const int w = CachedAdvance(fm, font, qstr(text));
    return {int(std::lround(w / std::abs(d_->scaleX()))), int(std::lround(fm.height() / std::abs(d_->scaleY())))};
}

TextMetrics Dc::getTextMetrics() const
{
    TextMetrics tm = d_->s.font.metrics();
    if (d_->s.mapMode == MM_TEXT)
        return tm;
    const QFontMetrics fm(d_->deviceFont());
    const double sy = std::abs(d_->scaleY()), sx = std::abs(d_->scaleX());
    tm.ascent = int(std::lround(fm.ascent() / sy));
    tm.descent = int(std::lround(fm.descent() / sy));
    tm.height = tm.ascent + tm.descent;
    tm.internalLeading = int(std::lround(tm.internalLeading / 1.0));
    tm.externalLeading = int(std::lround(std::max(0, fm.leading()) / sy));
    tm.aveCharWidth = int(std::lround(fm.averageCharWidth() / sx));
    tm.maxCharWidth = int(std::lround(fm.maxWidth() / sx));
    return tm;
}

bool Dc::getCharWidth(char32_t first, char32_t last, int* widths) const
{
    if (!widths || last < first)
        return false;
    const QFontMetrics fm(d_->deviceFont());
    for (char32_t c = first; c <= last; ++c) {
        const QString s = QString::fromUcs4(&c, 1);
        *widths++ = int(std::lround(fm.horizontalAdvance(s) / std::abs(d_->scaleX())));
    }
    return true;
}

} // namespace plat
