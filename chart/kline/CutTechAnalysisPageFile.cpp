// The technical-analysis page's part of the page file (style, period, zoom, pane ratios and each
// pane's formulas) and its entry of a split-layout record.
#include "chart/kline/CutTechAnalysis.h"

#include <algorithm>
#include <cstring>

#include "chart/figures/DrawTechKLine.h"
#include "chart/objects/DragObjManager.h"
#include "chart/objects/SplitLayoutRecord.h"
#include "common/AppServices.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/FormulaLinks.h"
#include "host/pagefile/PageFile.h"
#include "platform/base/Archive.h"
#include "platform/base/Text.h"
#include "host/PaneHost.h"

namespace techpagefile_local {

// The fields that came with the file versions.
constexpr int kMultiPeriodVersion = 6;
constexpr int kRatiosVersion = 4;
constexpr const char* kNetValueName = "净值";
constexpr const char* kSetSection = "日线初始指标组合";
constexpr int kViewStateSplit = 2;

// The split-layout entry: style byte, period, period name (GBK, zero-ended in 32 bytes), zoom,
// pane count, then per pane its object count and per object its kind byte and name (32 bytes).
constexpr int kLayoutStyleAt = 0;
constexpr int kLayoutPeriodAt = 1;
constexpr int kLayoutNameAt = 5;
constexpr int kLayoutNameSize = 32;
constexpr int kLayoutRatioAt = kLayoutNameAt + kLayoutNameSize;
constexpr int kLayoutPaneCountAt = kLayoutRatioAt + 4;
constexpr int kLayoutPanesAt = kLayoutPaneCountAt + 4;
constexpr int kLayoutEntrySize = 1 + kLayoutNameSize;

CDrawTechKLine* FigureIn(const CDragObjManager* pane, int index)
{
    return pane ? dynamic_cast<CDrawTechKLine*>(pane->GetObjectAt(index)) : nullptr;
}

// A GBK text cut to fit the field with its terminator.
void PutName(SplitLayoutRecord& record, int at, const std::string& utf8)
{
    std::string gbk = plat::toGbk(utf8);
    if (gbk.size() >= std::size_t(kLayoutNameSize))
        gbk.resize(kLayoutNameSize - 1);
    std::copy(gbk.begin(), gbk.end(), record.bytes.begin() + at);
}

} // namespace techpagefile_local

using namespace techpagefile_local;

void CCutTechAnalysis::Serialize(plat::Archive& ar)
{
    CCutBase::Serialize(ar);
    const int version = GetPageFileVersion();
    if (ar.isStoring()) {
        RemoveOverlayFigures();
        if (zoom.GetLevel() == 0)
            zoom.SetLevel(1);
        ar.writeU8(layoutStyle);
        ar.writeI32(barPeriod.code);
        ar.writeString(barPeriod.name);
        ar.writeI32(zoom.GetLevel());
        if (version > kMultiPeriodVersion) {
            ar.writeI32(barPeriod.multiType);
            ar.writeU16(barPeriod.record.unitCode);
            ar.writeU16(barPeriod.record.multiplier);
        }
        ar.writeI32(std::int32_t(panes.size()));
        if (version > kRatiosVersion)
            for (float ratio : paneRatioState.Current())
                ar.writeF32(ratio);
        for (const auto& pane : panes) {
            ar.writeI32(pane->GetObjCount());
            for (int i = 0; i < pane->GetObjCount(); ++i) {
                CDrawTechKLine* figure = FigureIn(pane.get(), i);
                if (!figure || !figure->GetTechAnalysisObj()) {
                    ar.writeI32(0);
                    continue;
                }
                ar.writeI32(1);
                ar.writeString(IndicatorNameOf(figure));
                ar.writeI32(IndicatorKindOf(figure) & 0xFF);
                ar.writeI32(figure->GetObjectId());
            }
        }
        PaneHost* view = GetView();
        if (view && view->TestState(kViewStateSplit))
            return;
        std::string text;
        if (indicatorSets.BuildIndicatorSetText(&text) && !text.empty())
            if (AppServices* app = GetAppServices())
                app->WriteProfileString(kSetSection, kSetSection, text);
        indicatorSets.SaveRatios();
        return;
    }

    std::uint8_t style = 0;
    std::int32_t code = 0, ratio = 0;
    std::string name;
    if (!ar.readU8(style) || !ar.readI32(code) || !ar.readString(name) || !ar.readI32(ratio))
        return;
    layoutStyle = style;
    barPeriod.code = code;
    barPeriod.name = name;
    zoom.SetLevel(ratio);
    if (version > kMultiPeriodVersion) {
        std::int32_t type = 0;
        std::uint16_t unit = 0, multiple = 0;
        if (!ar.readI32(type) || !ar.readU16(unit) || !ar.readU16(multiple))
            return;
        barPeriod.multiType = type;
        barPeriod.record.unitCode = unit;
        barPeriod.record.multiplier = multiple;
    }
    // The deletions and moves below share the panes anew: the ratios come back at the end.
    std::array<float, 36> ratios = paneRatioState.Current();
    RemoveOverlayFigures();
    for (CDrawTechKLine* figure : Figures())
        paneEdits.DeleteFigure(figure->GetObjectId(), 2);
    klineFigure = nullptr;
    secondFigure = nullptr;
    std::int32_t paneCount = 0;
    if (!ar.readI32(paneCount) || paneCount < 0)
        return;
    if (version > kRatiosVersion) {
        std::array<float, 36> read{};
        for (float& each : read)
            if (!ar.readF32(each))
                return;
        ratios = read;
    }
    CDrawTechKLine* last = nullptr;
    const bool fund = GetStock() && IsStockType4Or8(GetStock()->key.market);
    // Counts are not trusted: each read fails at the end of the data (the failure sticks).
    for (std::int32_t p = 0; p < paneCount && ar.ok(); ++p) {
        std::int32_t objects = 0;
        if (!ar.readI32(objects) || objects < 0)
            break;
        std::int32_t paneId = 0;
        for (std::int32_t o = 0; o < objects; ++o) {
            std::int32_t flag = 0;
            if (!ar.readI32(flag))
                break;
            if (flag != 1)
                continue;
            std::string formulaName;
            std::int32_t kind = 0, id = 0;
            if (!ar.readString(formulaName) || !ar.readI32(kind) || !ar.readI32(id))
                break;
            formula::CExpression* expression = FindFormulaExpression(formulaName, std::uint8_t(kind));
            const bool splitter = !(p + 1 == paneCount && paneCount > 1);
            CDrawTechKLine* figure = CreateFigure(formulaName, mainData, id, splitter, true, false, expression);
            if (!figure)
                continue;
            if (figure->GetObjectId() == kMainKLineObjectId) {
                klineFigure = figure;
                if (mainData)
                    mainData->SetFigure(figure);
            } else if (p + 1 == paneCount) {
                secondFigure = figure;
                figure->SetSelectionMark(1);
            }
            if (paneId == 0) {
                paneId = figure->GetObjectId();
            } else {
                figure->SetOverlaid(true);
                paneEdits.MoveFigure(figure->GetObjectId(), paneId, false);
            }
            if (formulaName == kNetValueName)
                figure->Show(fund, nullptr, true);
            last = figure;
        }
    }
    if (!klineFigure)
        klineFigure = last;
    if (!secondFigure)
        secondFigure = last;
    for (CDrawTechKLine* figure : Figures())
        BindFigure(figure, DataOf(figure), -1);
    paneRatioState.Current() = ratios;
    m_bCrossShown = 0;
    m_nCrossBarIndex = -1;
    if (PaneHost* view = GetView()) {
        view->RemoveAllDrawObjects();
        AttachToView(view, true);
    }
    SetPageRect(&m_rect, GetView(), 0);
    zoom.ZoomKLine(0, GetView(), 0);
}

bool CCutTechAnalysis::CopyRecord(plat::Archive& in, plat::Archive& out)
{
    if (!CCutBase::CopyRecord(in, out))
        return false;
    const int version = GetPageFileVersion();
    std::uint8_t style = 0;
    std::int32_t code = 0, ratio = 0;
    std::string name;
    if (!in.readU8(style) || !in.readI32(code) || !in.readString(name) || !in.readI32(ratio))
        return false;
    out.writeU8(style);
    out.writeI32(code);
    out.writeString(name);
    out.writeI32(ratio);
    if (version > kMultiPeriodVersion) {
        std::int32_t type = 0;
        std::uint16_t unit = 0, multiple = 0;
        if (!in.readI32(type) || !in.readU16(unit) || !in.readU16(multiple))
            return false;
        out.writeI32(type);
        out.writeU16(unit);
        out.writeU16(multiple);
    }
    std::int32_t paneCount = 0;
    if (!in.readI32(paneCount) || paneCount < 0)
        return false;
    out.writeI32(paneCount);
    if (version > kRatiosVersion)
        for (std::size_t i = 0; i < TechPaneRatios::kCount; ++i) {
            float each = 0;
            if (!in.readF32(each))
                return false;
            out.writeF32(each);
        }
    for (std::int32_t p = 0; p < paneCount; ++p) {
        std::int32_t objects = 0;
        if (!in.readI32(objects) || objects < 0)
            return false;
        out.writeI32(objects);
        for (std::int32_t o = 0; o < objects; ++o) {
            std::int32_t flag = 0;
            if (!in.readI32(flag))
                return false;
            out.writeI32(flag);
            if (flag != 1)
                continue;
            std::string formulaName;
            std::int32_t kind = 0, id = 0;
            if (!in.readString(formulaName) || !in.readI32(kind) || !in.readI32(id))
                return false;
            out.writeString(formulaName);
            out.writeI32(kind);
            out.writeI32(id);
        }
    }
    return out.ok();
}

void CCutTechAnalysis::SaveLayout(SplitLayoutRecord* record, void* pointer)
{
    if (!record || pointer)
        return;
    record->bytes[kLayoutStyleAt] = layoutStyle;
    record->SetInt(kLayoutPeriodAt, barPeriod.code);
    std::fill(record->bytes.begin() + kLayoutNameAt, record->bytes.begin() + kLayoutRatioAt, 0);
    PutName(*record, kLayoutNameAt, barPeriod.name);
    record->SetInt(kLayoutRatioAt, zoom.GetLevel());
    // The pane list: cleared, then filled while it fits before the record's own values.
    std::fill(record->bytes.begin() + kLayoutPanesAt, record->bytes.begin() + SplitLayoutRecord::kFirstValueOffset,
              0);
    int at = kLayoutPanesAt;
    int stored = 0;
    for (const auto& pane : panes) {
        std::vector<CDrawTechKLine*> shown;
        for (int i = 0; i < pane->GetObjCount(); ++i)
            if (CDrawTechKLine* figure = FigureIn(pane.get(), i); figure && figure->GetTechAnalysisObj())
                shown.push_back(figure);
        const int size = 4 + int(shown.size()) * kLayoutEntrySize;
        if (at + size > SplitLayoutRecord::kFirstValueOffset)
            break;
        record->SetInt(at, std::int32_t(shown.size()));
        at += 4;
        for (CDrawTechKLine* figure : shown) {
            record->bytes[std::size_t(at)] = std::uint8_t(IndicatorKindOf(figure) & 0xFF);
            PutName(*record, at + 1, IndicatorNameOf(figure));
            at += kLayoutEntrySize;
        }
        ++stored;
    }
    record->SetInt(kLayoutPaneCountAt, stored);
}
