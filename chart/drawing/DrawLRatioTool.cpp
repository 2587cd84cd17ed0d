#include "chart/drawing/DrawLRatioTool.h"

#include "chart/figures/KtMinuteFigure.h"
#include "platform/base/Archive.h"
#include "host/PaneHost.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kRatioToolFigureKind = 1;
constexpr int kRatioToolValuesKind = 4;
constexpr int kRatioToolPeriodKind = 128;
constexpr int kRatioToolStatesKind = 144;

} // namespace

// --- the record ---

void CDrawLRatioTool::Serialize(plat::Archive& ar)
{
    CDrawLine::Serialize(ar);
    SerializeArrays(ar, nullptr);
}

void CDrawLRatioTool::SerializeArrays(plat::Archive& ar, double* between)
{
    if (ar.isStoring()) {
        for (double v : m_ratios)
            ar.writeF64(v);
        if (between)
            ar.writeF64(*between);
        for (std::int32_t s : m_states)
            ar.writeI32(s);
        return;
    }
    if (ar.failed())
        return;
    double ratios[kRatioCount] = {};
    double middle = 0;
    std::int32_t states[kRatioCount] = {};
    bool ok = true;
    for (double& v : ratios)
        ok = ok && ar.readF64(v);
    if (between)
        ok = ok && ar.readF64(middle);
    for (std::int32_t& s : states)
        ok = ok && ar.readI32(s);
    if (!ok)
        return;
    std::copy(ratios, ratios + kRatioCount, m_ratios);
    std::copy(states, states + kRatioCount, m_states);
    if (between)
        *between = middle;
}

void CDrawLRatioTool::SetRatios(const double* values, int count)
{
    if (!values)
        return;
    count = std::clamp(count, 0, int(kRatioCount));
    std::fill(m_ratios, m_ratios + count, 0.0);
    std::copy(values, values + count, m_ratios);
}

void CDrawLRatioTool::SetRatioStates(const std::int32_t* states, int count)
{
    if (!states)
        return;
    count = std::clamp(count, 0, int(kRatioCount));
    std::fill(m_states, m_states + count, 0);
    std::copy(states, states + count, m_states);
}

int CDrawLRatioTool::CountRatios() const
{
    return int(std::count_if(m_ratios, m_ratios + kRatioCount, [](double v) { return v > 0; }));
}

void CDrawLRatioTool::OpenRatioSheet(const char* section)
{
    if (!m_pOwnerFigure || !GetView())
        return;
    std::uint8_t pen[DrawLinePen::kSize] = {};
    m_pen.CopyTo(pen, int(sizeof pen));
    std::string name = section;
    const DrawLineRequest records[] = {
        {kDrawLineObject, this, int(sizeof(CDrawLine))},
        {kRatioToolFigureKind, m_pOwnerFigure, int(sizeof(CKtMinuteFigure))},
        {kDrawLinePen, pen, int(sizeof pen)},
        {kDrawLineName, name.data(), int(name.size() + 1)},
        {kRatioToolValuesKind, m_ratios, int(sizeof m_ratios)},
        {kRatioToolPeriodKind, m_periodFlags.data(), int(sizeof(std::int32_t) * kPeriodFlagCount)},
        {kRatioToolStatesKind, m_states, int(sizeof m_states)},
    };
    if (EditInView(records) == 1)
        m_pen.CopyFrom(pen, int(sizeof pen));
    SendSaveDrawings();
}
