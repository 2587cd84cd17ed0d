#include "data/files/VqrFile.h"
#include "common/comm/RequestHeader.h"

#include <cstring>

#include "data/store/StoreSources.h"
#include "platform/base/BinaryRecord.h"

namespace {

// A record holds the first 28 bytes of a bar image.
constexpr int kVqrBarBytes = 28;

}  // namespace

void CVqrFile::SetRecordSizes()
{
    m_headSize = kVqrHeadSize;
    m_recordSize = kVqrRecordSize;
}

bool CVqrFile::CheckHeader() const
{
    int32_t magic = 0;
    return FileLength() > 19 && WordAt(0, magic) && magic == kVqrMagic;
}

int32_t CVqrFile::MeasureBlock(int64_t& offset)
{
    const uint8_t* head = BytesAt(offset, kVqrHeadSize);
    if (!head)
        return 0;
    plat::RecordReader r(head, kVqrHeadSize);
    int32_t marker = 0;
    int32_t length = 0;
    r.i32(marker);
    r.seek(kVqrHeadLengthAt);
    r.i32(length);
    if (marker != kDayBlockMarker || length < 0)
        return 0;
    offset += kVqrHeadSize + static_cast<int64_t>(length);
    return length;
}

bool CVqrFile::ReadBlockCode(int64_t offset, CodeInfo& code)
{
    const uint8_t* head = BytesAt(offset, kVqrHeadSize);
    if (!head)
        return false;
    code = CodeInfo::fromBytes(head + kVqrHeadCodeAt);
    return true;
}

const std::vector<StockDay>* CVqrFile::GetDayBars(const uint8_t* request, int length, int)
{
    if (request == nullptr || length < static_cast<int>(kReqCodes) + CodeInfo::kImageSize)
        return nullptr;
    const std::vector<uint8_t>* block = ReadStockBlock(CodeInfo::fromBytes(request + static_cast<int>(kReqCodes)));
    if (!block)
        return nullptr;
    const std::size_t n = block->size() / kVqrRecordSize;
    thread_local std::vector<StockDay> bars;
    bars.assign(n, StockDay());
    uint8_t image[StockDay::kImageSize] = {};
    for (std::size_t i = 0; i < n; ++i) {
        std::memcpy(image, block->data() + i * kVqrRecordSize, kVqrBarBytes);
        bars[i] = StockDayFromBytes(image);
        bars[i].further = kVqrFurtherValue;
        bars[i].flags = 0;
        bars[i].marks = nullptr;
    }
    return &bars;
}

const std::vector<uint8_t>* CVqrFile::GetRecords(const CodeInfo& code)
{
    const std::vector<uint8_t>* block = ReadStockBlock(code);
    if (!block)
        return nullptr;
    thread_local std::vector<uint8_t> records;
    records.assign(block->begin(), block->begin() + block->size() / kVqrRecordSize * kVqrRecordSize);
    return &records;
}
