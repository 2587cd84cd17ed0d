#include "chart/objects/SplitLayoutRecord.h"

#include "chart/objects/LayoutRecordBytes.h"

std::int32_t SplitLayoutRecord::GetInt(int offset) const
{
    if (offset < 0 || offset + 4 > kSize)
        return 0;
    return LayoutRecordGetI32(bytes.data() + offset);
}

void SplitLayoutRecord::SetInt(int offset, std::int32_t value)
{
    if (offset < 0 || offset + 4 > kSize)
        return;
    LayoutRecordPutI32(bytes.data() + offset, value);
}

void InitSplitLayoutRecord(SplitLayoutRecord& record)
{
    record.bytes.fill(0);
    record.SetInt(SplitLayoutRecord::kFirstValueOffset, 0);
    record.SetInt(SplitLayoutRecord::kSecondValueOffset, SplitLayoutRecord::kSecondValueStart);
}
