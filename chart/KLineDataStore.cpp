// Reading a data set's bars from the local data store. Kept out of unity batches: the store's
// headers and the figures' headers name different record sizes alike.
#include "chart/KLineData.h"

#include <algorithm>

#include "chart/CutTechAnalysis.h"
#include "data/files/DataExtraction.h"
#include "data/store/DataManagerBase.h"
#include "data/store/StoreSources.h"

namespace {

std::int16_t I16At(const std::uint8_t* p, int at) { return std::int16_t(p[at] | (p[at + 1] << 8)); }

void PutU16(std::uint8_t* p, int at, std::uint16_t v)
{
    p[at] = std::uint8_t(v);
    p[at + 1] = std::uint8_t(v >> 8);
}

} // namespace

LocalStoreCommand AnalisysObjData::BuildLocalStoreCommand(
    const std::uint8_t* header) const
{
    LocalStoreCommand command{};
    PutU16(command.data(), 0, kLocalStoreReadBars);
    command[2] = 0;
    PutU16(command.data(), 16, 3);
    if (header)
        std::copy(header, header + kBarRequestHeaderSize, command.begin() + kRequestHeadSize);
    m_code.toBytes(command.data() + kRequestHeadSize + 12);
    return command;
}

int AnalisysObjData::ReadFromLocalStore(const std::uint8_t* header, const AnalisysObjData* mainBlock)
{
    if (!header || !mainBlock)
        return 0;
    const LocalStoreCommand command = BuildLocalStoreCommand(header);
    // The raw bars: as stored, before ex-rights adjustment and period conversion.
    std::vector<StockDay> raw = CDataManagerBase::ReadRequestFile(command.data(), int(command.size()), 0);
    if (raw.empty())
        return 0;
    if (!SetBackupBars(raw.data(), int(raw.size())))
        return 0;
    const int adjust = mainBlock->m_pPage ? mainBlock->m_pPage->Marks().exRightsAdjust : 0;
    RestoreBackup();
    const std::uint8_t* body = command.data() + kRequestHeadSize;
    BarPeriod period;
    period.multiple = I16At(body, 0);
    period.kind = std::uint16_t(I16At(body, 10));
    period.code = m_code;
    if (const std::vector<StockDay>* out =
            ExtractDataForThread(m_bars.data(), GetCount(), &period, 0, adjust, true)) {
        if (!out->empty()) {
            const std::vector<StockDay> adjusted = *out;
            SetBars(adjusted.data(), int(adjusted.size()));
        }
    }
    return 1;
}

