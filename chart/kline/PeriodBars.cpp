// Kept out of unity batches: the store's headers and the figures' headers name different
// record sizes alike.
#include "chart/kline/PeriodBars.h"

#include <vector>

#include "chart/KLineData.h"
#include "data/files/DataExtraction.h"
#include "data/store/StoreSources.h"

bool ConvertBarsToPeriod(AnalisysObjData* block, std::uint16_t unit, std::uint16_t multiple)
{
    if (!block || block->GetCount() == 0)
        return false;
    BarPeriod wanted;
    wanted.multiple = std::int16_t(multiple);
    wanted.kind = unit;
    wanted.code = block->GetCode();
    const std::vector<StockDay>* out = ExtractDataForThread(block->Bars().data(), block->GetCount(), &wanted, 0, 0, true);
    if (!out || out->empty())
        return false;
    const std::vector<StockDay> converted = *out;
    return block->SetBars(converted.data(), int(converted.size())) != nullptr;
}
