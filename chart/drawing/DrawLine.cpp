#include "chart/drawing/DrawLine.h"

#include "chart/drawing/LineOrderLink.h"
#include "chart/figures/KtMinuteFigure.h"
#include "platform/base/Archive.h"
#include "platform/base/NumberText.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"

#include <algorithm>
#include <cstdio>
#include <utility>

bool CDrawLine::SaveFontSettings(const std::string& section, const std::string& file) const
{
    bool ok = plat::profile::writeString(section, "FontName", m_font.name, file);
    ok = plat::profile::writeInt(section, "FontSize", m_font.size, file) && ok;
    return plat::profile::writeInt(section, "FontType", m_font.type, file) && ok;
}

bool CDrawLine::SavePenSettings(const std::string& section, const std::string& file) const
{
    bool ok = plat::profile::writeInt(section, "PenStyle", int(m_pen.style), file);
    ok = plat::profile::writeInt(section, "PenWidth", m_pen.width, file) && ok;
    return plat::profile::writeInt(section, "PenColor", int(m_pen.color), file) && ok;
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

// --- the figure side: owner, record and hooks ---

CDrawLine::CDrawLine(const plat::Rect& rect, CKtMinuteFigure* owner) : CKtDrawObj(rect), m_pOwnerFigure(owner)
{
    m_segment.pixels = rect;
}

CDrawLine::~CDrawLine() = default;

namespace {

// The third point's header word carries nothing; any value is written and it is skipped.
constexpr std::int32_t kDrawLineThirdHeader = 0;

bool DrawLineReadRect(plat::Archive& ar, plat::Rect& r)
{
    return ar.readI32(r.left) && ar.readI32(r.top) && ar.readI32(r.right) && ar.readI32(r.bottom);
}

} // namespace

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
        // The name field holds GBK, as the files of the original platform do.
        char gbk[kToolNameSize] = {};
        const std::string text = plat::toGbk(GetToolName());
        std::memcpy(gbk, text.data(), std::min(text.size(), std::size_t(kToolNameSize - 1)));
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
    SetToolName(plat::fromGbk(std::string_view(name, ::strnlen(name, kToolNameSize))));
    m_nToolId = toolId;
    m_nRangeMax = rangeMax;
    m_nRangeMin = rangeMin;
    m_nSavedPeriod = period;
    m_nFill = fill;
    m_periodFlags = flags;
    m_thirdPoint = third;
}

int CDrawLine::HitTest(int x, int y, CKtView* view, int extra1, int extra2)
{
    if (const int handle = CKtDrawObj::HitTest(x, y, view, extra1, extra2))
        return handle;
    plat::Rect body = m_rect;
    body.normalize();
    body = {body.left - kHandleHalf, body.top - kHandleHalf, body.right + kHandleHalf, body.bottom + kHandleHalf};
    return body.contains({x, y}) ? -1 : 0;
}

bool CDrawLine::MoveHandle(int handle, int x, int y, CKtView* view)
{
    plat::Rect r = m_rect;
    switch (handle) {
    case 1:
        r.left = x;
        r.top = y;
        break;
    case 2:
        r.right = x;
        r.bottom = y;
        break;
    case 3:
        m_ptThird = {x, y};
        return true;
    default:
        if (handle > 3)
            return CKtDrawObj::MoveHandle(handle, x, y, view);
        if (m_ptGrab.x != -1 || m_ptGrab.y != -1)
            r.offset(x - m_ptGrab.x, y - m_ptGrab.y);
        m_ptGrab = {x, y};
        break;
    }
    return SetRect(&r, view);
}

void CDrawLine::NotifyChanged()
{
    if (m_pOwnerFigure)
        m_pOwnerFigure->SerializeDrawLines(nullptr, true);
}

void CDrawLine::BindToData(int period, const CodeInfo* code)
{
    m_nBoundPeriod = period;
    if (code)
        m_boundCode = *code;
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
    target->m_font = m_font;
    target->m_nPointMode = m_nPointMode;
    target->m_bMultiStep = m_bMultiStep;
    target->m_nSequence = m_nSequence;
    target->m_ptThird = m_ptThird;
    target->m_nBoundPeriod = m_nBoundPeriod;
    target->m_boundCode = m_boundCode;
    target->SetShortFlags(GetShortFlags());
    return target;
}

CLineOrderLink* CDrawLine::GetOrderLink()
{
    if (!m_pOrderLink)
        m_pOrderLink = std::make_unique<CLineOrderLink>();
    return m_pOrderLink.get();
}

void CDrawLine::OrderAnchorsByX()
{
    if (m_rect.right >= m_rect.left)
        return;
    m_rect = {m_rect.right, m_rect.bottom, m_rect.left, m_rect.top};
    std::swap(m_segment.first, m_segment.second);
    m_segment.pixels = m_rect;
}
