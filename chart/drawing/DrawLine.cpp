#include "chart/drawing/DrawLine.h"

#include "chart/drawing/DrawRightLocation.h"

#include "chart/figures/DrawTechKLine.h"
#include "chart/figures/KtMinuteFigure.h"
#include "chart/painter/KtLinear.h"
#include "common/FolderBuilder.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/TradingMinutes.h"
#include "common/settings/PublicData.h"
#include "host/StockProvider.h"
#include "host/CommandIds.h"
#include "platform/base/Archive.h"
#include "platform/base/NumberText.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

#include <algorithm>
#include <vector>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

static_assert(CDrawLine::kCommonRecordSize + CDrawLine::kLineRecordSize == 225);

namespace {

// The third point's header word carries nothing; any value is written and it is skipped.
constexpr std::int32_t kDrawLineThirdHeader = 0;
constexpr std::uint32_t kDrawLineDefaultColor = 0x000000FF;
constexpr std::uint32_t kDrawLineInitialStyle = 1 | 2 | 4;
constexpr int kDrawLineNameBytes = CDrawLine::kToolNameSize - 1;
constexpr int kDrawLineSnapPixels = 8;
constexpr float kDrawLineNoBarWidth = 0.00001f;
// Dates stand below this; minute stamps above it.
constexpr double kDrawLineLastDate = 99991231.0;
constexpr int kDrawLine240Minutes = 12;
constexpr const char* kDrawLineItemFont = "图元内文本";
constexpr const char* kDrawLineBackground = "背景";

// The period code of each period flag.
constexpr int kDrawLineFlagPeriods[CDrawLine::kPeriodFlagCount] = {-1, 1, 2, 3, 4, 5, 11, 12, 6, 7, 8};

// Keys of the arrow moves and of the step.
constexpr std::uint32_t kDrawLineKeyLeft = 37, kDrawLineKeyUp = 38, kDrawLineKeyRight = 39, kDrawLineKeyDown = 40;
constexpr std::uint32_t kDrawLineKeyPlus = 107, kDrawLineKeyPlus2 = 187, kDrawLineKeyMinus = 109, kDrawLineKeyMinus2 = 189;

bool DrawLineReadText(const std::string& section, const char* key, const std::string& file, std::string* out)
{
    *out = plat::profile::readString(section, key, "", file);
    return !out->empty();
}

// The pen keys (and the extension keys when bits is given) of one file; true when "PenStyle"
// was there.
bool DrawLineReadPenKeys(const std::string& section, const std::string& file, DrawLinePen* pen,
                         std::uint32_t* bits)
{
    std::string text;
    const bool hasStyle = DrawLineReadText(section, "PenStyle", file, &text);
    if (hasStyle)
        pen->style = std::uint32_t(plat::profile::readInt(section, "PenStyle", 0, file));
    if (DrawLineReadText(section, "PenWidth", file, &text)) {
        pen->width = plat::profile::readInt(section, "PenWidth", 1, file);
        pen->widthY = 0;
    }
    if (DrawLineReadText(section, "PenColor", file, &text))
        pen->color = std::uint32_t(plat::profile::readInt(section, "PenColor", 0, file));
    if (bits) {
        for (auto [key, bit] : {std::pair{"LeftOpen", CDrawLine::kStyleLeftOpen},
                                std::pair{"RightOpen", CDrawLine::kStyleRightOpen}}) {
            if (!DrawLineReadText(section, key, file, &text))
                continue;
            if (text == "1")
                *bits |= bit;
            else
                *bits &= ~bit;
        }
    }
    return hasStyle;
}

void DrawLineLoadPen(const std::string& section, DrawLinePen* pen, std::uint32_t* bits)
{
    if (!DrawLineReadPenKeys(section, CDrawLine::UserSettingsFile(), pen, bits))
        DrawLineReadPenKeys(section, CPublicData::MainProfilePath(), pen, bits);
}

bool DrawLineWritePen(const std::string& section, const DrawLinePen& pen, const std::uint32_t* bits,
                      const std::string& file)
{
    if (file.empty() || !MakeFileDirectories(file))
        return false;
    bool ok = plat::profile::writeInt(section, "PenStyle", int(pen.style), file);
    ok = plat::profile::writeInt(section, "PenWidth", pen.width, file) && ok;
    ok = plat::profile::writeInt(section, "PenColor", int(pen.color), file) && ok;
    if (bits) {
        ok = plat::profile::writeString(section, "LeftOpen", (*bits & CDrawLine::kStyleLeftOpen) ? "1" : "0", file) && ok;
        ok = plat::profile::writeString(section, "RightOpen", (*bits & CDrawLine::kStyleRightOpen) ? "1" : "0", file) &&
             ok;
    }
    return ok;
}

bool DrawLineInvalid(const plat::Rect& r)
{
    return r.left == CDrawLine::kInvalidPixel || r.right == CDrawLine::kInvalidPixel;
}

plat::Font* DrawLineItemFont()
{
    CPublicData* data = GetPublicData();
    FontProperty* entry = data ? data->FindFontEntry(kDrawLineItemFont) : nullptr;
    return entry ? entry->pFont.get() : nullptr;
}

plat::Color DrawLineBackground()
{
    CPublicData* data = GetPublicData();
    const ColorProperty* entry = data ? data->FindColorEntry(kDrawLineBackground) : nullptr;
    return entry ? entry->crColor : 0;
}

struct DrawLineStamp {
    int year = 0, month = 0, day = 0, minuteOfDay = 0;
};

DrawLineStamp DrawLineSplitStamp(double x)
{
    const std::int64_t v = std::int64_t(x);
    DrawLineStamp s;
    s.year = int(v / 100000000 + 1990);
    s.month = int(v % 100000000 / 1000000);
    s.day = int(v % 1000000 / 10000);
    s.minuteOfDay = int((v % 10000) / 100 * 60 + v % 100);
    return s;
}

int DrawLinePackedDate(int year, int month, int day) { return year * 10000 + month * 100 + day; }

bool DrawLineHasMainFrame() { return ProviderOf(nullptr) != nullptr; }

const MarketTypeEntry* DrawLineTypeEntry(const CodeInfo* code)
{
    return code ? GetMarketTypeEntry(code->market) : nullptr;
}

constexpr int kDrawLineMonday = 1;

} // namespace

// --- construction and the name ---

CDrawLine::CDrawLine() { InitDefaults(plat::Rect{}); }

CDrawLine::CDrawLine(const plat::Rect& rect) : CKtDrawObj(rect) { InitDefaults(rect); }

CDrawLine::CDrawLine(const plat::Rect& rect, CKtMinuteFigure* owner) : CKtDrawObj(rect), m_pOwnerFigure(owner)
{
    InitDefaults(rect);
}

CDrawLine::~CDrawLine() = default;

void CDrawLine::InitDefaults(const plat::Rect& rect)
{
    AddStyle(kDrawLineInitialStyle);
    m_pen = {0, 1, 0, kDrawLineDefaultColor};
    m_ptGrab = {-1, -1};
    m_segment.pixels = rect;
    if (m_pOwnerFigure) {
        std::int32_t range[2] = {0, 0};
        m_segment = m_pOwnerFigure->RectToData(rect, range);
        m_segment.pixels = rect;
        m_nRangeMax = range[0];
        m_nRangeMin = range[1];
    }
    m_nKeyStep = kDefaultKeyStep;
    m_bPreviewPending = 0;
    m_ptPreviewGrab = m_ptGrab;
    m_previewSegment = m_segment;
    m_rcPreview = m_rect;
    m_defaultPen = {0, 1, 0, kDrawLineDefaultColor};
    DrawLineLoadPen(kAllLinesSection, &m_defaultPen, nullptr);
    m_nSavedPeriod = -1;
    m_nFill = 1;
    m_periodFlags.fill(1);
    m_defaultPeriodFlags.fill(1);
    const std::string file = UserSettingsFile();
    for (int i = 0; i < kPeriodFlagCount; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "PeriodStyle%d", i);
        m_defaultPeriodFlags[std::size_t(i)] = plat::profile::readInt(kAllLinesSection, key, 1, file);
    }
    m_thirdPoint = m_segment.second;
    m_nDraggedHandle = 0;
    m_bRemapOnDraw = 1;
}

void CDrawLine::SetToolName(const std::string& name)
{
    // Kept so that its GBK form fits the record's field with its terminating zero.
    const std::string gbk = plat::toGbk(name);
    m_strToolName = plat::fromGbk(plat::gbkCut(gbk, kDrawLineNameBytes));
}

// --- settings ---

std::string CDrawLine::UserSettingsFile() { return GetUserSettingIniPath(); }

void CDrawLine::LoadFontSettings(const std::string& section)
{
    std::string file = UserSettingsFile();
    if (!plat::profile::hasKey(section, "FontName", file))
        file = CPublicData::MainProfilePath();
    if (!plat::profile::hasKey(section, "FontName", file))
        return;
    m_font.name = plat::profile::readString(section, "FontName", "", file);
    m_font.size = plat::profile::readInt(section, "FontSize", m_font.size, file);
    m_font.type = plat::profile::readInt(section, "FontType", m_font.type, file);
}

void CDrawLine::LoadPenSettings(const std::string& section)
{
    std::uint32_t bits = GetStyle();
    DrawLineLoadPen(section, &m_pen, &bits);
    RemoveStyle(kStyleLeftOpen | kStyleRightOpen);
    AddStyle(bits & (kStyleLeftOpen | kStyleRightOpen));
}

bool CDrawLine::SavePenSettings(const std::string& section) const
{
    const std::uint32_t bits = GetStyle();
    return DrawLineWritePen(section, m_pen, &bits, UserSettingsFile());
}

bool CDrawLine::SavePenSettings(const std::string& section, const std::string& file) const
{
    return DrawLineWritePen(section, m_pen, nullptr, file);
}

bool CDrawLine::SaveDefaultsAs(const std::string& section, const std::string& file) const
{
    if (plat::equalsNoCase(section, "Text")) {
        const std::uint32_t bits = GetStyle();
        return DrawLineWritePen(section, m_pen, &bits, file);
    }
    return DrawLineWritePen(section, m_defaultPen, nullptr, file);
}

bool CDrawLine::SaveFontSettings(const std::string& section, const std::string& file) const
{
    if (file.empty() || !MakeFileDirectories(file))
        return false;
    bool ok = plat::profile::writeString(section, "FontName", m_font.name, file);
    ok = plat::profile::writeInt(section, "FontSize", m_font.size, file) && ok;
    return plat::profile::writeInt(section, "FontType", m_font.type, file) && ok;
}

bool CDrawLine::SaveRatioValues(
    const std::string& section, const double* values, int count, const std::string& file)
{
    std::string text;
    for (int i = 0; values && i < count && i < kRatioCount; ++i) {
        if (!(values[i] > 0)) continue;
        char one[64];
        plat::formatC(one, sizeof one, "%lf;", values[i]);
        text += one;
    }
    return plat::profile::writeString(section, "Percent", text, file);
}

bool CDrawLine::ReadPercentList(const std::string& section, double* values, int count)
{
    const std::string file = CPublicData::MainProfilePath();
    if (!values || count <= 0 || !plat::profile::hasKey(section, "Percent", file))
        return false;
    const std::string text = plat::profile::readString(section, "Percent", "", file);
    std::fill(values, values + count, 0.0);
    int n = 0;
    std::size_t at = 0;
    while (n < count && at < text.size()) {
        std::size_t end = text.find(';', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string part = text.substr(at, end - at);
        if (!part.empty())
            values[n++] = plat::atofC(part.c_str());
        at = end + 1;
    }
    return true;
}

bool CDrawLine::WritePercentList(const std::string& section, const double* values, int count)
{
    return SaveRatioValues(section, values, count, CPublicData::MainProfilePath());
}

void CDrawLine::SetExtension(bool left, bool right)
{
    RemoveStyle(kStyleLeftOpen | kStyleRightOpen);
    if (left)
        AddStyle(kStyleLeftOpen);
    if (right)
        AddStyle(kStyleRightOpen);
}

void CDrawLine::SetPeriodFlags(const std::int32_t* flags, int count)
{
    if (!flags)
        return;
    count = std::clamp(count, 0, kPeriodFlagCount);
    std::fill(m_periodFlags.begin(), m_periodFlags.begin() + count, 0);
    std::copy(flags, flags + count, m_periodFlags.begin());
}

CDrawLine::AnchorDialogHook& CDrawLine::AnchorDialog()
{
    static AnchorDialogHook hook = nullptr;
    return hook;
}

int CDrawLine::OpenAnchorDialog(PaneHost* view, int x, int y)
{
    static const char* const kNoDialog[] = {"文本", "向上箭头", "向下箭头", "斐波拉契线", "周期线", "预警线"};
    for (const char* name : kNoDialog)
        if (m_strToolName == name)
            return 0;
    m_bPreviewPending = 0;
    AnchorDialogHook hook = AnchorDialog();
    return hook ? hook(view, this, x, y) : CDrawRightLocation::Run(view, this, x, y);
}

// --- the record ---

void CDrawLine::Serialize(plat::Archive& ar)
{
    if (ar.isStoring()) {
        CKtDrawObj::Serialize(ar);
        ar.writeU32(m_pen.style);
        ar.writeI32(m_pen.width);
        ar.writeI32(m_pen.widthY);
        ar.writeU32(m_pen.color);
        ar.writeI32(m_ptGrab.x);
        ar.writeI32(m_ptGrab.y);
        ar.writeF64(m_segment.first.x);
        ar.writeF64(m_segment.first.y);
        ar.writeF64(m_segment.second.x);
        ar.writeF64(m_segment.second.y);
        ar.writeI32(m_nKeyStep);
        // The name field holds GBK, cut at a whole character.
        char gbk[kToolNameSize] = {};
        const std::string text = plat::toGbk(m_strToolName);
        const std::string_view cut = plat::gbkCut(text, kDrawLineNameBytes);
        std::memcpy(gbk, cut.data(), cut.size());
        ar.writeBytes(gbk, kToolNameSize);
        ar.writeI32(m_nToolId);
        ar.writeI32(m_nRangeMax);
        ar.writeI32(m_nRangeMin);
        ar.writeI32(m_nSavedPeriod);
        ar.writeI32(m_nFill);
        for (std::int32_t flag : m_periodFlags)
            ar.writeI32(flag);
        ar.writeI32(kDrawLineThirdHeader);
        ar.writeF64(m_thirdPoint.x);
        ar.writeF64(m_thirdPoint.y);
        return;
    }
    CKtDrawObj::Serialize(ar);
    // Read whole before taking anything, so a short record leaves the line as it was.
    DrawLinePen pen;
    plat::Point grab;
    LineSegment segment;
    std::int32_t keyStep = 0, toolId = 0, rangeMax = 0, rangeMin = 0, period = 0, fill = 0, header = 0;
    char name[kToolNameSize] = {};
    std::array<std::int32_t, kPeriodFlagCount> flags{};
    CDoublePoint third;
    bool ok = ar.readU32(pen.style) && ar.readI32(pen.width) && ar.readI32(pen.widthY) && ar.readU32(pen.color);
    ok = ok && ar.readI32(grab.x) && ar.readI32(grab.y);
    ok = ok && ar.readF64(segment.first.x) && ar.readF64(segment.first.y) && ar.readF64(segment.second.x) &&
         ar.readF64(segment.second.y);
    ok = ok && ar.readI32(keyStep) && ar.readBytes(name, kToolNameSize);
    ok = ok && ar.readI32(toolId) && ar.readI32(rangeMax) && ar.readI32(rangeMin) && ar.readI32(period) &&
         ar.readI32(fill);
    for (std::int32_t& flag : flags)
        ok = ok && ar.readI32(flag);
    ok = ok && ar.readI32(header) && ar.readF64(third.x) && ar.readF64(third.y);
    if (!ok)
        return;
    m_pen = pen;
    m_ptGrab = grab;
    segment.pixels = m_rect;
    m_segment = segment;
    m_nKeyStep = keyStep;
    m_strToolName = plat::fromGbk(std::string_view(name, ::strnlen(name, kToolNameSize)));
    m_nToolId = toolId;
    m_nRangeMax = rangeMax;
    m_nRangeMin = rangeMin;
    m_nSavedPeriod = period;
    m_nFill = fill;
    m_periodFlags = flags;
    m_thirdPoint = third;
    m_ptPreviewGrab = m_ptGrab;
    m_previewSegment = m_segment;
    m_rcPreview = m_rect;
}

// --- geometry ---

const LineSegment& CDrawLine::GetSegment() const
{
    return (GetShortFlags() & kStatePreview) ? m_previewSegment : m_segment;
}

bool CDrawLine::GetDrawnSegment(plat::Rect* segment)
{
    CMathBreakLine line;
    if (!segment || !GetMathLine(&line, 1) || line.IsEmpty())
        return false;
    *segment = line.GetSegment();
    return true;
}

bool CDrawLine::GetMathLine(CMathBreakLine* out, int line)
{
    if (!out)
        return false;
    *out = CMathBreakLine();
    if (line != 1)
        return false;
    const plat::Rect& r = (GetShortFlags() & kStatePreview) ? m_rcPreview : m_rect;
    *out = CMathBreakLine(r.left, r.top, r.right, r.bottom);
    return true;
}

bool CDrawLine::GetBreakLine(CMathBreakLine* out, const CDoublePoint&, const CDoublePoint&, std::uint32_t,
                             std::int32_t, std::int32_t)
{
    if (out)
        *out = CMathBreakLine();
    return false;
}

bool CDrawLine::MakeBreakLine(CMathBreakLine* out, const CDoublePoint& first, const CDoublePoint& second,
                              std::uint32_t style)
{
    if (!out)
        return false;
    *out = CMathBreakLine();
    if (!m_pOwnerFigure)
        return false;
    plat::Point a, b;
    m_pOwnerFigure->DataToPoint2(&a, first);
    m_pOwnerFigure->DataToPoint2(&b, second);
    if (a.x == kInvalidPixel || b.x == kInvalidPixel)
        return false;
    // Circles keep their segment even when its line misses the drawing area.
    return MakePixelBreakLine(out, a, b, style, m_strToolName == "圆" || m_strToolName == "圆弧");
}

bool CDrawLine::MakePixelBreakLine(CMathBreakLine* out, plat::Point a, plat::Point b, std::uint32_t style,
                                   bool keepMissing)
{
    if (!out)
        return false;
    *out = CMathBreakLine();
    if (!m_pOwnerFigure)
        return false;
    plat::Rect painter;
    m_pOwnerFigure->GetPainterRect(&painter);
    plat::Rect cross{0, 0, 0, 0};
    const int crossings = CMathLine(a.x, a.y, b.x, b.y).ClipToRect(painter, &cross);
    if (crossings < 2 && !keepMissing)
        return false;
    // The crossings in the order of the points, x and y each.
    if ((a.x > b.x && cross.left < cross.right) || (a.x < b.x && cross.left > cross.right))
        std::swap(cross.left, cross.right);
    if ((a.y > b.y && cross.top < cross.bottom) || (a.y < b.y && cross.top > cross.bottom))
        std::swap(cross.top, cross.bottom);
    // A kept line that misses the drawing area has nothing to extend to.
    if (crossings >= 2 && (style & kStyleLeftOpen))
        a = {cross.left, cross.top};
    if (crossings >= 2 && (style & kStyleRightOpen))
        b = {cross.right, cross.bottom};
    *out = CMathBreakLine(a, b);
    return true;
}

plat::Rect CDrawLine::GetExtendedRect() const
{
    plat::Rect r = m_rect;
    if (!m_pOwnerFigure)
        return r;
    const plat::Rect& inner = m_pOwnerFigure->GetInnerRect();
    const plat::Rect o = m_rect;
    if (HasStyle(kStyleLeftOpen)) {
        r.left = o.right < o.left ? inner.right : inner.left;
        r.top = o.bottom < o.top ? inner.bottom : inner.top;
    }
    if (HasStyle(kStyleRightOpen)) {
        r.right = o.right < o.left ? inner.left : inner.right;
        r.bottom = o.bottom < o.top ? inner.top : inner.bottom;
    }
    return r;
}

bool CDrawLine::Intersects(const plat::Rect* rect) const
{
    if (HasStyle(kStyleNoIntersect))
        return false;
    plat::Rect r = GetExtendedRect();
    r.normalize();
    r.inflate(1, 1);
    if (r.isEmpty() || !rect)
        return true;
    plat::Rect other = *rect;
    other.normalize();
    return !r.intersected(other).isEmpty();
}

bool CDrawLine::IsShownInPeriod() const
{
    if (m_periodFlags[0])
        return true;
    const int period = m_pOwnerFigure ? m_pOwnerFigure->GetDrawingPeriod() : -1;
    for (int i = 0; i < kPeriodFlagCount; ++i)
        if (kDrawLineFlagPeriods[i] == period)
            return m_periodFlags[std::size_t(i)] != 0;
    return true;
}

std::string CDrawLine::FormatPrice(double value) const
{
    if (!m_pOwnerFigure)
        return {};
    // The price axis's own divisor and decimals, on whichever figure the line lies: the label
    // reads as the axis does.
    if (const CKtLinear* linear = m_pOwnerFigure->GetLinear()) {
        std::int32_t divisor = 0, decimals = 0;
        linear->GetPriceScale(&divisor, &decimals);
        if (divisor != 0)
            value /= divisor;
        return linear->FormatValue(decimals, value);
    }
    if (const std::int32_t divisor = m_pOwnerFigure->GetValueUnit(); divisor != 0)
        value /= divisor;
    char format[16];
    std::snprintf(format, sizeof format, "%%.%dlf", int(m_pOwnerFigure->GetDecimals()));
    char text[64];
    plat::formatC(text, sizeof text, format, value);
    return text;
}

// --- drawing ---

void CDrawLine::DrawShape(plat::Dc* dc)
{
    if (!dc)
        return;
    for (int i = 1; i <= GetLineCount(); ++i) {
        CMathBreakLine line;
        if (!GetMathLine(&line, i) || line.IsEmpty())
            continue;
        const plat::Rect& s = line.GetSegment();
        dc->moveTo(s.left, s.top);
        dc->lineTo(s.right, s.bottom);
    }
}

void CDrawLine::DrawSelected(plat::Dc* dc)
{
    if (!dc || !m_pOwnerFigure)
        return;
    const int oldMode = dc->setBkMode(plat::TRANSPARENT);
    plat::Font* font = DrawLineItemFont();
    plat::Font oldFont;
    if (font)
        oldFont = dc->selectFont(*font);
    const plat::Pen oldPen = dc->selectPen(plat::Pen(int(m_pen.style), m_pen.width, DrawLineBackground() ^ 0x00FFFFFF));
    DrawShape(dc);
    dc->selectPen(oldPen);
    if (font)
        dc->selectFont(oldFont);
    dc->setBkMode(oldMode);
}

void CDrawLine::Draw(plat::Dc* dc, const plat::Rect* clip)
{
    if (!dc || !IsShownInPeriod() || !m_pOwnerFigure)
        return;
    if (m_bRemapOnDraw) {
        const plat::Rect r = m_pOwnerFigure->DataToRect(m_segment);
        if (DrawLineInvalid(r))
            return;
        m_rect = r;
        m_segment.pixels = r;
    }
    plat::Rect useClip = clip ? *clip : plat::Rect{};
    if (!m_rcClip.isEmpty())
        useClip = m_rcClip;
    const int oldMode = dc->setBkMode(plat::TRANSPARENT);
    plat::Font* font = DrawLineItemFont();
    plat::Font oldFont;
    if (font)
        oldFont = dc->selectFont(*font);
    if (m_bPreviewPending) {
        SetShortFlags(std::uint16_t(GetShortFlags() | kStatePreview));
        DrawSelected(dc);
        SetShortFlags(std::uint16_t(GetShortFlags() & ~kStatePreview));
    }
    const plat::Pen oldPen = dc->selectPen(plat::Pen(int(m_pen.style), m_pen.width, m_pen.color));
    DrawShape(dc);
    dc->selectPen(oldPen);
    if (m_pOwnerFigure->IsCurrentDrawObj(this))
        DrawTracker(dc, 1, &useClip);
    else
        m_bPreviewPending = 0;
    if (font)
        dc->selectFont(oldFont);
    dc->setBkMode(oldMode);
}

void CDrawLine::DrawTracker(plat::Dc* dc, int mode, const plat::Rect* clip)
{
    if (!dc || !m_pOwnerFigure || !Intersects(clip) || !HasStyle(kStyleTracker))
        return;
    if (mode < 1 || mode > 3)
        return;
    const plat::Rect& inner = m_pOwnerFigure->GetInnerRect();
    for (int i = 1; i <= GetHandleCount(); ++i) {
        plat::Point p;
        GetHandlePoint(&p, i);
        if (!inner.contains(p))
            continue;
        dc->patBlt(p.x - kTrackerOffset, p.y - kTrackerOffset, kTrackerSquare, kTrackerSquare, plat::DSTINVERT);
    }
}

// --- interaction ---

int CDrawLine::HitHandleSquares(int x, int y, PaneHost* view, int count) const
{
    for (int i = 1; i <= count; ++i) {
        plat::Point p;
        GetHandlePoint(&p, i);
        if (p.x == -1 && p.y == -1)
            continue;
        if (view)
            view->LPtoDPPoint(&p);
        plat::Rect square{p.x - kHandleHalf, p.y - kHandleHalf, p.x + kHandleHalf, p.y + kHandleHalf};
        if (view)
            view->DPtoLPRect(&square);
        if (x >= std::min(square.left, square.right) && x <= std::max(square.left, square.right) &&
            y >= std::min(square.top, square.bottom) && y <= std::max(square.top, square.bottom))
            return i;
    }
    return 0;
}

bool CDrawLine::BindThreeAnchors(int period, const CodeInfo* code)
{
    m_nBoundPeriod = period;
    if (code)
        m_boundCode = *code;
    const int recorded = m_nSavedPeriod;
    if (period == recorded || recorded == -1 || period == -1)
        return false;
    if (IsDayPeriod(period)) {
        if (IsDayPeriod(recorded))
            return false;
        m_segment.first.x = MinuteStampToDate(m_segment.first.x, code);
        m_segment.second.x = MinuteStampToDate(m_segment.second.x, code);
        m_thirdPoint.x = MinuteStampToDate(m_thirdPoint.x, code);
        return true;
    }
    if (!IsDayPeriod(recorded))
        return false;
    m_segment.first.x = DateToMinuteStamp(m_segment.first.x, period, code);
    m_segment.second.x = DateToMinuteStamp(m_segment.second.x, period, code);
    m_thirdPoint.x = DateToMinuteStamp(m_thirdPoint.x, period, code);
    return true;
}

int CDrawLine::BeginShapeHit(int x, int y, PaneHost* view, CMathBreakLine* line)
{
    if (const int handle = HitHandleSquares(x, y, view, GetHandleCount()))
        return handle;
    SetStartPoint(x, y);
    if (!GetMathLine(line, 1))
        *line = CMathBreakLine();
    return 0;
}

plat::Point* CDrawLine::AnchorHandlePoint(plat::Point* out, int handle, plat::Point other) const
{
    if (!out)
        return out;
    if (handle == 1)
        *out = {m_rect.left, m_rect.top};
    else if (handle == 2)
        *out = {m_rect.right, m_rect.bottom};
    else
        *out = other;
    return out;
}

std::intptr_t CDrawLine::EditPenAndStyle(const char* section, bool withPeriods)
{
    std::uint8_t pen[DrawLinePen::kSize] = {};
    m_pen.CopyTo(pen, int(sizeof pen));
    std::string name = section;
    std::uint32_t style = GetStyle();
    const DrawLineRequest records[] = {
        {kDrawLineObject, this, int(sizeof(CDrawLine))},
        {kDrawLineFigure, m_pOwnerFigure, int(sizeof(CKtMinuteFigure))},
        {kDrawLinePen, pen, int(sizeof pen)},
        {kDrawLineName, name.data(), int(name.size() + 1)},
        {kDrawLineStyle, &style, int(sizeof style)},
        {kDrawLinePeriods, m_periodFlags.data(), int(sizeof(std::int32_t) * kPeriodFlagCount)},
    };
    const std::intptr_t result = EditInView(std::span(records, withPeriods ? 6 : 5));
    if (result == 1)
        m_pen.CopyFrom(pen, int(sizeof pen));
    return result;
}

void CDrawLine::OpenFamilySheet(const char* section, bool withFill)
{
    if (!m_pOwnerFigure || !GetView())
        return;
    std::uint8_t pen[DrawLinePen::kSize] = {};
    m_pen.CopyTo(pen, int(sizeof pen));
    std::string name = section;
    std::vector<DrawLineRequest> records{
        {kDrawLineObject, this, int(sizeof(CDrawLine))},
        {kDrawLineFigure, m_pOwnerFigure, int(sizeof(CKtMinuteFigure))},
        {kDrawLinePen, pen, int(sizeof pen)},
        {kDrawLineName, name.data(), int(name.size() + 1)},
    };
    if (withFill)
        records.push_back({kDrawLineFill, &m_nFill, int(sizeof m_nFill)});
    records.push_back({kDrawLinePeriods, m_periodFlags.data(), int(sizeof(std::int32_t) * kPeriodFlagCount)});
    if (EditInView(records) == 1)
        m_pen.CopyFrom(pen, int(sizeof pen));
    SendSaveDrawings();
}

int CDrawLine::HitTest(int x, int y, PaneHost* view, int, int)
{
    if (const int handle = HitHandleSquares(x, y, view, GetLineCount()))
        return handle;
    if (view && (view->IsLastMouseMessage(plat::WM_LBUTTONDOWN) || view->IsLastMouseMessage(plat::WM_LBUTTONUP)))
        SetStartPoint(x, y);
    for (int i = 1; i <= GetLineCount(); ++i) {
        CMathBreakLine line;
        if (!GetMathLine(&line, i) || line.IsEmpty())
            continue;
        const plat::Rect& s = line.GetSegment();
        if (x >= std::min(s.left, s.right) && x <= std::max(s.left, s.right) && line.HitTest({x, y}))
            return -i;
    }
    return 0;
}

void CDrawLine::SetStartPoint(int x, int y)
{
    m_ptGrab = {x, y};
    m_ptPreviewGrab = {x, y};
    m_previewSegment = m_segment;
    m_rcPreview = m_rect;
    m_bPreviewPending = 1;
}

bool CDrawLine::MoveHandle(int handle, int x, int y, PaneHost* view)
{
    const bool release = view && view->IsLastMouseMessage(plat::WM_LBUTTONUP);
    plat::Rect r = m_rect;
    if (handle == 1 || handle == 2) {
        // A handle is committed while it moves.
        if (release)
            return true;
        if (handle == 1) {
            r.left = x;
            r.top = y;
        } else {
            r.right = x;
            r.bottom = y;
        }
        m_nDraggedHandle = handle;
        return SetRect(&r, view);
    }
    if (handle == 3) {
        m_ptThird = {x, y};
        return true;
    }
    if (handle > 3)
        return CKtDrawObj::MoveHandle(handle, x, y, view);
    if (handle == 0)
        return false;
    if (m_bPlacing)
        return MovePlacedCopy(x, y, view);
    if (release) {
        r.offset(x - m_ptGrab.x, y - m_ptGrab.y);
        m_ptGrab = {x, y};
        m_nDraggedHandle = 0;
        return SetRect(&r, view);
    }
    plat::Rect preview = m_rcPreview;
    preview.offset(x - m_ptPreviewGrab.x, y - m_ptPreviewGrab.y);
    m_ptPreviewGrab = {x, y};
    return TrackTo(&preview, view);
}

bool CDrawLine::GetEdgeLine(CMathBreakLine* out, int line)
{
    if (!out)
        return false;
    *out = CMathBreakLine();
    const LineSegment& s = GetSegment();
    const double x1 = s.first.x, y1 = s.first.y, x2 = s.second.x, y2 = s.second.y;
    switch (line) {
    case 1: return MakeBreakLine(out, {x1, y1}, {x2, y1}, GetStyle());
    case 3: return MakeBreakLine(out, {x2, y1}, {x2, y2}, GetStyle());
    case 5: return MakeBreakLine(out, {x2, y2}, {x1, y2}, GetStyle());
    case 7: return MakeBreakLine(out, {x1, y2}, {x1, y1}, GetStyle());
    default: return false;
    }
}

bool CDrawLine::MoveOneAnchor(int handle, int x, int y, PaneHost* view)
{
    if (m_bPlacing && handle < 0)
        return MovePlacedCopy(x, y, view);
    if (m_ptGrab.x == -1 && m_ptGrab.y == -1)
        return false;
    const bool release = view && view->IsLastMouseMessage(plat::WM_LBUTTONUP);
    if ((handle >= 1 && handle <= 8) || (handle < 0 && release)) {
        plat::Rect r = m_rect;
        r.offset(x - m_ptGrab.x, y - m_ptGrab.y);
        m_ptGrab = {x, y};
        return SetRect(&r, view);
    }
    if (handle < 0) {
        plat::Rect preview = m_rcPreview;
        preview.offset(x - m_ptPreviewGrab.x, y - m_ptPreviewGrab.y);
        m_ptPreviewGrab = {x, y};
        return TrackTo(&preview, view);
    }
    return false;
}

bool CDrawLine::MovePlacedCopy(int x, int y, PaneHost* view)
{
    plat::Rect r = m_rect;
    const plat::Point from = m_ptGrab;
    if (from.x != -1 || from.y != -1)
        r.offset(x - from.x, y - from.y);
    m_ptGrab = {x, y};
    if (m_ptThird.x != -1 || m_ptThird.y != -1) {
        plat::Point third = m_ptThird;
        if (from.x != -1 || from.y != -1)
            third = {third.x + x - from.x, third.y + y - from.y};
        // Three-anchor tools move their third point with them.
        if (SetRect3(&r, third, view))
            return true;
    }
    return SetRect(&r, view);
}

bool CDrawLine::MapCommit(const plat::Rect& rect, const LineSegment& reference, LineSegment* segment, plat::Rect* out)
{
    if (DrawLineInvalid(rect))
        return false;
    std::int32_t range[2] = {0, 0};
    LineSegment s = m_pOwnerFigure->RectToData(rect, range);
    m_nRangeMax = range[0];
    m_nRangeMin = range[1];
    plat::Rect r = rect;
    const int moved = m_pOwnerFigure->ClampSegmentToData(&s, &reference);
    if (moved != 0) {
        // The end pushed against the first or last bar stays there, the other keeps the width.
        const int w = rect.right - rect.left;
        r = m_pOwnerFigure->DataToRect(s);
        if (moved == 1 || moved == 4)
            r.right = r.left + w;
        else
            r.left = r.right - w;
        if (DrawLineInvalid(r))
            return false;
        s = m_pOwnerFigure->RectToData(r, range);
        m_nRangeMax = range[0];
        m_nRangeMin = range[1];
    }
    s.pixels = r;
    *segment = s;
    *out = r;
    return true;
}

bool CDrawLine::SetRect(const plat::Rect* rect, PaneHost* view)
{
    if (!rect)
        return false;
    if (*rect == m_rect) {
        m_bPreviewPending = 0;
        return false;
    }
    if (!view || !m_pOwnerFigure)
        return false;
    LineSegment segment;
    plat::Rect r;
    if (!MapCommit(*rect, m_segment, &segment, &r))
        return false;
    SnapDraggedEnd(&segment, &r);
    CommitSegment(segment, r, view);
    return true;
}

void CDrawLine::CommitSegment(const LineSegment& segment, const plat::Rect& rect, PaneHost* view)
{
    m_segment = segment;
    m_segment.pixels = rect;
    m_rect = rect;
    m_ptPreviewGrab = m_ptGrab;
    m_previewSegment = m_segment;
    m_rcPreview = m_rect;
    OnCommitted();
    m_bPreviewPending = 0;
    CKtMinuteFigure::InvalidateInView(this, view);
    NotifyChanged();
}

bool CDrawLine::TrackTo(const plat::Rect* rect, PaneHost* view)
{
    if (!rect || *rect == m_rcPreview || !view || !m_pOwnerFigure)
        return false;
    LineSegment segment;
    plat::Rect r;
    if (!MapCommit(*rect, m_previewSegment, &segment, &r))
        return false;
    m_previewSegment = segment;
    m_rcPreview = r;
    CKtMinuteFigure::InvalidateInView(this, view);
    return true;
}

void CDrawLine::SnapDraggedEnd(LineSegment* segment, plat::Rect* rect)
{
    if (!segment || !rect)
        return;
    if (m_nDraggedHandle == 1) {
        plat::Point p{rect->left, rect->top};
        SnapToBar(&segment->first, &p);
        rect->left = p.x;
        rect->top = p.y;
    } else if (m_nDraggedHandle == 2) {
        plat::Point p{rect->right, rect->bottom};
        SnapToBar(&segment->second, &p);
        rect->right = p.x;
        rect->bottom = p.y;
    }
}

void CDrawLine::SnapToBar(CDoublePoint* anchor, plat::Point* pixel)
{
    auto* kline = dynamic_cast<CDrawTechKLine*>(m_pOwnerFigure);
    const AnalisysObjData* data = kline ? kline->GetKLineData() : nullptr;
    if (!anchor || !pixel || !data || data->GetCount() == 0)
        return;
    const std::vector<StockDay>& bars = data->Bars();
    if (anchor->x > double(bars.back().date))
        return;
    const std::uint32_t date = std::uint32_t(anchor->x);
    const auto bar = std::find_if(bars.begin(), bars.end(), [date](const StockDay& d) { return d.date == date; });
    if (bar == bars.end())
        return;
    const std::int32_t first = bar->open >= bar->close ? bar->open : bar->close;
    const std::int32_t second = bar->open >= bar->close ? bar->close : bar->open;
    for (std::int32_t price : {bar->high, first, second, bar->low}) {
        plat::Point at;
        m_pOwnerFigure->DataToPoint2(&at, {double(bar->date), double(price)});
        if (std::abs(pixel->y - at.y) <= kDrawLineSnapPixels) {
            anchor->y = price;
            pixel->y = at.y;
            return;
        }
    }
}

int CDrawLine::OnToolKey(std::uint32_t key, std::uint32_t, std::uint32_t, PaneHost* view)
{
    if ((GetShortFlags() & kStateNoKeys) || !m_pOwnerFigure)
        return 0;
    const float width = m_pOwnerFigure->GetBarWidth();
    if (width == kDrawLineNoBarWidth)
        return 0;
    m_nKeyStep = std::floor(width) < 1.0f ? 1 : int(std::lround(width));
    const int step = m_nKeyStep;
    const bool ctrl = plat::getKeyState(plat::VK_CONTROL) < 0;
    plat::Rect r = m_rect;
    switch (key) {
    case kDrawLineKeyLeft: ctrl ? void(r.right -= step) : r.offset(-step, 0); break;
    case kDrawLineKeyUp: ctrl ? void(r.bottom -= step) : r.offset(0, -step); break;
    case kDrawLineKeyRight: ctrl ? void(r.right += step) : r.offset(step, 0); break;
    case kDrawLineKeyDown: ctrl ? void(r.bottom += step) : r.offset(0, step); break;
    case kDrawLineKeyPlus:
    case kDrawLineKeyPlus2:
        if (m_nKeyStep < kMaxKeyStep)
            ++m_nKeyStep;
        return 1;
    case kDrawLineKeyMinus:
    case kDrawLineKeyMinus2:
        if (m_nKeyStep > kDefaultKeyStep)
            --m_nKeyStep;
        return 1;
    default: return 0;
    }
    if (view)
        view->InvalidateObject(nullptr);
    ConstrainRect(&r);
    LineSegment segment;
    plat::Rect out;
    if (!MapCommit(r, m_segment, &segment, &out))
        return 0;
    // Both anchors on one bar is no line.
    if (segment.first.x == segment.second.x)
        return 0;
    m_segment = segment;
    m_rect = out;
    m_ptPreviewGrab = m_ptGrab;
    m_previewSegment = m_segment;
    m_rcPreview = m_rect;
    if (view)
        view->InvalidateObject(nullptr);
    NotifyChanged();
    return 1;
}

// --- the figure's hooks ---

std::intptr_t CDrawLine::EditInView(std::span<const DrawLineRequest> records, int* left, int* right)
{
    PaneHost* view = GetView();
    if (!view || !m_pOwnerFigure)
        return 0;
    if (left && right)
        return view->EditDrawLineProperty(left, right, records);
    return view->EditAllDrawLines(records);
}

void CDrawLine::SendSaveDrawings() const
{
    PaneHost* view = GetView();
    CKtBaseMainFrame* manager = ProviderOf(view ? view->GetViewWnd() : nullptr);
    if (auto* window = ProviderChildFrame(manager); window && window->exists())
        window->send(plat::WM_COMMAND, kCmdSaveDrawings, 0);
}

void CDrawLine::NotifyChanged()
{
    if (m_pOwnerFigure)
        m_pOwnerFigure->SerializeDrawLines(nullptr, true);
}

bool CDrawLine::IsDayPeriod(int period)
{
    return period == 6 || period == 7 || period == 8 || period == 13 || period == 14;
}

bool CDrawLine::GetBarsPerDay(int period, const CodeInfo* code, int* count)
{
    if (count)
        *count = 0;
    if (!DrawLineHasMainFrame())
        return false;
    if (IsDayPeriod(period))
        return true;
    int length = 1;
    switch (period) {
    case 2: length = 5; break;
    case 3: length = 15; break;
    case 4: length = 30; break;
    case 5: length = 60; break;
    case 11: length = 120; break;
    case 10: length = 180; break;
    case 12: length = 240; break;
    default: length = 1; break;
    }
    const MarketTypeEntry* entry = DrawLineTypeEntry(code);
    const int minutes = entry ? entry->minutes : 0;
    if (count)
        *count = (minutes + length - 1) / length;
    return true;
}

double CDrawLine::MinuteStampToDate(double x, const CodeInfo* code)
{
    if (!DrawLineHasMainFrame())
        return x;
    const DrawLineStamp s = DrawLineSplitStamp(x);
    int date = DrawLinePackedDate(s.year, s.month, s.day);
    const MarketTypeEntry* entry = DrawLineTypeEntry(code);
    // Night sessions belong to the next trading day's date; they go back to the evening's.
    if (entry && code && entry->periods[0][0] >= s.minuteOfDay &&
        (IsNightMarketA(code->market) || IsNightMarketB(code->market)))
        date = plat::addDays(date, plat::dayOfWeekPacked(date) == kDrawLineMonday ? -3 : -1);
    return double(date);
}

double CDrawLine::DateToMinuteStamp(double x, int period, const CodeInfo* code)
{
    if (!DrawLineHasMainFrame())
        return x;
    int bars = 0;
    if (GetBarsPerDay(period, code, &bars) && bars == 1)
        return x;
    const std::int64_t v = std::int64_t(x);
    const int year = int(v / 10000);
    if (year > 9999)
        return x;
    int date = int(v);
    const MarketTypeEntry* entry = DrawLineTypeEntry(code);
    const int start = entry ? entry->periods[0][0] : 0;
    const int end = entry ? entry->periods[1][1] : 0;
    const bool monday = plat::dayOfWeekPacked(date) == kDrawLineMonday;
    int back = 0;
    if (code && IsNightMarketA(code->market)) {
        if (monday)
            back = start <= 0 ? 3 : (end >= 0 ? 2 : 0);
        else
            back = start <= 0 ? 1 : 0;
    } else if (code && IsNightMarketB(code->market)) {
        if (start <= 0)
            back = monday ? 3 : 1;
    }
    date = plat::addDays(date, -back);
    int minute = start;
    while (minute < 0) {
        minute += 24 * 60;
        date = plat::addDays(date, -1);
    }
    date = plat::addDays(date, minute / (24 * 60));
    minute %= 24 * 60;
    const int y = date / 10000, m = date / 100 % 100, d = date % 100;
    return double(std::int64_t(y - 1990) * 100000000 + std::int64_t(m) * 1000000 + d * 10000 + minute / 60 * 100 +
                  minute % 60);
}

void CDrawLine::BindToData(int period, const CodeInfo* code)
{
    m_nBoundPeriod = period;
    if (code)
        m_boundCode = *code;
    const int recorded = m_nSavedPeriod;
    if (period == recorded || period == -1 || recorded == -1)
        return;
    int bars = 0;
    if (!GetBarsPerDay(period, code, &bars))
        return;
    if (IsDayPeriod(period) || bars == 1) {
        if (IsDayPeriod(recorded))
            return;
        if (m_segment.first.x < kDrawLineLastDate && m_segment.second.x < kDrawLineLastDate &&
            recorded == kDrawLine240Minutes)
            return;
        m_segment.first.x = MinuteStampToDate(m_segment.first.x, code);
        m_segment.second.x = MinuteStampToDate(m_segment.second.x, code);
    } else if (bars > 1 && IsDayPeriod(recorded)) {
        m_segment.first.x = DateToMinuteStamp(m_segment.first.x, period, code);
        m_segment.second.x = DateToMinuteStamp(m_segment.second.x, period, code);
    }
    m_previewSegment = m_segment;
}

std::unique_ptr<CDrawLine> CDrawLine::CloneState(std::unique_ptr<CDrawLine> target) const
{
    if (!target)
        return nullptr;
    // The record carries geometry, anchors, pen, options, tool id and name; the copy reads it
    // into its own fields, so nothing is shared with the source.
    plat::Archive out;
    const_cast<CDrawLine*>(this)->Serialize(out);
    if (out.failed())
        return nullptr;
    const std::int32_t ownId = target->m_nObjectId;
    plat::Archive in(out.data().data(), out.data().size());
    target->Serialize(in);
    if (in.failed())
        return nullptr;
    target->m_nObjectId = ownId;
    target->m_segment = m_segment;
    target->m_previewSegment = m_segment;
    target->m_font = m_font;
    target->m_nPointMode = m_nPointMode;
    target->m_bMultiStep = m_bMultiStep;
    target->m_nSequence = m_nSequence;
    target->m_ptThird = m_ptThird;
    target->m_nBoundPeriod = m_nBoundPeriod;
    target->m_boundCode = m_boundCode;
    target->m_defaultPen = m_defaultPen;
    target->m_defaultPeriodFlags = m_defaultPeriodFlags;
    target->SetShortFlags(GetShortFlags());
    return target;
}


void CDrawLine::OrderAnchorsByX()
{
    if (m_rect.right >= m_rect.left)
        return;
    m_rect = {m_rect.right, m_rect.bottom, m_rect.left, m_rect.top};
    std::swap(m_segment.first, m_segment.second);
    m_segment.pixels = m_rect;
}

// --- the horizontal tools ---

void CDrawLine::ClampToAxis(plat::Rect* rect) const
{
    if (!rect || !m_pOwnerFigure)
        return;
    CKtLinear* linear = m_pOwnerFigure->GetLinear();
    const int margin = linear ? linear->GetMarginRef()->right : 0;
    const int limit = m_pOwnerFigure->GetInnerRect().right - margin - kAxisGap;
    if (limit < rect->right) {
        rect->right = limit;
        rect->left = limit - kHorizontalWidth;
    } else if (rect->left < 0 || rect->right < 0) {
        rect->left = kAxisGap;
        rect->right = kAxisGap + kHorizontalWidth;
    } else if (rect->left == rect->right) {
        rect->right = rect->left + kHorizontalWidth;
    }
}

bool CDrawLine::MoveWholeOnly(int handle, int x, int y, PaneHost* view)
{
    ConstrainRect(&m_rect);
    // The ends cannot be moved one by one.
    if (handle >= 0)
        return false;
    if (m_bPlacing)
        return MovePlacedCopy(x, y, view);
    if (view && view->IsLastMouseMessage(plat::WM_LBUTTONUP)) {
        plat::Rect r = m_rect;
        r.offset(x - m_ptGrab.x, y - m_ptGrab.y);
        m_ptGrab = {x, y};
        return SetRect(&r, view);
    }
    plat::Rect preview = m_rcPreview;
    preview.offset(x - m_ptPreviewGrab.x, y - m_ptPreviewGrab.y);
    m_ptPreviewGrab = {x, y};
    return TrackTo(&preview, view);
}
