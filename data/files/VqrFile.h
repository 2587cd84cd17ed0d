// Import source of ".vqr" day-data exchange files, the format the exporter writes.
#pragma once

#include "data/files/DornFile.h"

constexpr int32_t kVqrMagic = 12344321;
constexpr int kVqrFileHeaderSize = 20;
constexpr int16_t kVqrHeadSize = 28;
constexpr int16_t kVqrRecordSize = 30;
constexpr int kVqrHeadCodeAt = 4;
constexpr int kVqrHeadLengthAt = 24;
// The further value of an imported bar.
constexpr int32_t kVqrFurtherValue = 0x7FFFFFFF;

class CVqrFile : public CDornFile {
public:
    // The stored records as bars; the unit is not used.
    const std::vector<StockDay>* GetDayBars(const uint8_t* request, int length, int priceUnit) override;
    const std::vector<uint8_t>* GetRecords(const CodeInfo& code) override;
    bool ReadBlockCode(int64_t offset, CodeInfo& code) override;
    // The length is the head's 32-bit word at 24 (the exporter writes it whole).
    int32_t MeasureBlock(int64_t& offset) override;

protected:
    const char* Extension() const override { return ".vqr"; }
    bool CheckHeader() const override;
    void SetRecordSizes() override;
};
