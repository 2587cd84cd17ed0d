// The intraday page's part of the page file: its line ids and the formulas of its five figures.
#include "chart/intraday/CutStockTrend.h"

#include <algorithm>

#include "chart/figures/TechAnalysisObj.h"
#include "chart/intraday/DrawTBuySellPower.h"
#include "chart/intraday/DrawTStockTrend.h"
#include "chart/intraday/DrawTTotalHolding.h"
#include "chart/intraday/DrawTVolume.h"
#include "chart/intraday/DrawTVolumeRatio.h"
#include "common/settings/FormulaLinks.h"
#include "formula/engine/Expression.h"
#include "host/pagefile/PageFile.h"
#include "platform/base/Archive.h"
#include "host/PaneHost.h"

namespace {

constexpr std::int32_t kTrendArchiveFormulaTag = -9999;

} // namespace

std::array<CDrawTechKLine*, 5> CCutStockTrend::FormulaFigures() const
{
    return {m_pTrend, m_pVolume, m_pVolRatio, m_pBuySell, m_pHolding};
}

void CCutStockTrend::StoreRecord(plat::Archive& ar, const std::array<FigureFormulaName, 5>& formulas)
{
    StoreTrendRecord(ar, {RecordHead(), m_pStock.get(), m_lineMain.Ids()}, formulas);
}

void CCutStockTrend::Serialize(plat::Archive& ar)
{
    if (ar.isStoring()) {
        std::array<FigureFormulaName, 5> names;
        const std::array<CDrawTechKLine*, 5> figures = FormulaFigures();
        for (std::size_t k = 0; k < figures.size(); ++k) {
            CTechAnalysisObj* tech = figures[k] ? figures[k]->GetTechAnalysisObj() : nullptr;
            if (const formula::CExpression* expression = tech ? tech->GetExpression() : nullptr)
                names[k] = {expression->GetName(), std::int32_t(expression->GetKind())};
        }
        StoreRecord(ar, names);
        return;
    }
    CCutBase::Serialize(ar);
    const bool formulas = GetPageFileVersion() >= kTrendRecordFormulaVersion;
    std::int32_t n = 0;
    // A count past the data fails at the first read beyond the end (the archive's failure is
    // sticky); nothing is allocated by the count.
    if (!ar.readI32(n) || n < 0)
        return;
    for (std::int32_t i = 0; i < n; ++i) {
        std::int16_t id = 0;
        if (!ar.readI16(id))
            return;
        m_lineMain.AddSets({id});
    }
    if (!formulas)
        return;
    std::int32_t m = 0;
    if (!ar.readI32(m) || m < 0)
        return;
    const std::array<CDrawTechKLine*, 5> figures = FormulaFigures();
    for (std::int32_t k = 0; k < m; ++k) {
        std::int32_t flag = 0;
        if (!ar.readI32(flag))
            return;
        if (flag != 1)
            continue;
        std::string name;
        std::int32_t type = 0;
        if (!ar.readString(name) || !ar.readI32(type))
            return;
        // Entries past the five figures are read and left.
        if (k >= kTrendRecordFigures)
            continue;
        if (formula::CExpression* expression = FindFormulaExpression(name, std::uint8_t(type))) {
            const FormulaAttachRecord record{kTrendArchiveFormulaTag, figures[std::size_t(k)], expression};
            AttachFormula(&record);
        }
    }
}

bool CCutStockTrend::CopyRecord(plat::Archive& in, plat::Archive& out)
{
    if (!CCutBase::CopyRecord(in, out))
        return false;
    std::int32_t n = 0;
    if (!in.readI32(n) || n < 0)
        return false;
    out.writeI32(n);
    for (std::int32_t i = 0; i < n; ++i) {
        std::int16_t id = 0;
        if (!in.readI16(id))
            return false;
        out.writeI16(id);
    }
    if (GetPageFileVersion() < kTrendRecordFormulaVersion)
        return out.ok();
    std::int32_t m = 0;
    if (!in.readI32(m) || m < 0)
        return false;
    out.writeI32(m);
    for (std::int32_t k = 0; k < m; ++k) {
        std::int32_t flag = 0;
        if (!in.readI32(flag))
            return false;
        out.writeI32(flag);
        if (flag != 1)
            continue;
        std::string name;
        std::int32_t type = 0;
        if (!in.readString(name) || !in.readI32(type))
            return false;
        out.writeString(name);
        out.writeI32(type);
    }
    return out.ok();
}

void CCutStockTrend::ResetFormulaBars(std::size_t count)
{
    m_pBars.assign(count, StockDay{});
    for (CDrawTechKLine* figure : FormulaFigures())
        if (figure)
            figure->RebindBars(m_pBars.empty() ? nullptr : m_pBars.data());
}

int CCutStockTrend::AttachFormula(const FormulaAttachRecord* record)
{
    if (!record || record->tag != kTrendArchiveFormulaTag)
        return 0;
    if (record->figure && record->expression)
        record->figure->SetIndicatorByExpression(std::string(), record->expression);
    RecomputeFormulas(0, true);
    return 0;
}

void CCutStockTrend::RecomputeFormulas(int first, bool whole)
{
    const std::array<CDrawTechKLine*, 5> figures = FormulaFigures();
    if (std::none_of(figures.begin(), figures.end(),
                     [](CDrawTechKLine* figure) { return figure && figure->GetTechAnalysisObj(); }))
        return;
    first = std::max(first, 0);
    // The formulas read the data source, so it gets the minutes from the first changed one.
    RebuildFormulaBars(m_nFilled, first);
    KLineDataNotice reply;
    reply.count = std::min(m_nFilled, int(m_pBars.size()));
    reply.firstChanged = first;
    reply.bars = m_pBars.empty() ? nullptr : m_pBars.data();
    for (CDrawTechKLine* figure : figures) {
        if (!figure || !figure->GetTechAnalysisObj())
            continue;
        figure->SetDataSource(m_source.get());
        figure->OnBarsReplaced(reply, this, m_pView, whole ? 2 : 0);
    }
}
