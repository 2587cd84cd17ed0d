#include "host/pagefile/ChartRecord.h"

#include "common/instruments/StockUserInfo.h"
#include "host/pagefile/PageFile.h"
#include "platform/base/Archive.h"

void StoreDrawObjectHead(plat::Archive& ar, const DrawObjectHead& head)
{
    ar.writeI32(head.id);
    for (const plat::Rect* r : {&head.rect, &head.rectSaved}) {
        ar.writeI32(r->left);
        ar.writeI32(r->top);
        ar.writeI32(r->right);
        ar.writeI32(r->bottom);
    }
    ar.writeU32(head.minWidth);
    ar.writeU32(head.minHeight);
    ar.writeU32(head.style);
    ar.writeU8(head.visible);
}

void StorePaneStock(plat::Archive& ar, const StockUserInfo* stock)
{
    ar.writeU8(stock ? 1 : 0);
    if (stock)
        stock->Serialize(ar.writer());
}

TrendRecordState NewTrendRecordState(std::int32_t id, const StockUserInfo* stock)
{
    TrendRecordState state;
    state.head.id = id;
    state.head.style = kTrendStyleAlways | std::uint32_t(kTrendCreateFlag);
    state.stock = stock;
    return state;
}

void StoreTrendRecord(plat::Archive& ar, const TrendRecordState& state, const TrendFigureFormulas& formulas)
{
    StoreDrawObjectHead(ar, state.head);
    StorePaneStock(ar, state.stock);
    ar.writeI32(std::int32_t(state.lineIds.size()));
    for (std::int16_t id : state.lineIds)
        ar.writeI16(id);
    if (GetPageFileVersion() < kTrendRecordFormulaVersion)
        return;
    ar.writeI32(kTrendRecordFigures);
    for (const TrendFigureFormula& each : formulas) {
        if (each.name.empty()) {
            ar.writeI32(0);
            continue;
        }
        ar.writeI32(1);
        ar.writeString(each.name);
        ar.writeI32(each.kind);
    }
}
