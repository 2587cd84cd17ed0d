#include "data/store/HisDataIndex.h"

#include "platform/base/BinaryRecord.h"

void CHisDataIndex::read(const uint8_t* image)
{
    plat::RecordReader in(image, kImageSize);
    in.u32(first);
    in.i32(key);
    in.i32(offset);
    in.u16(count);
    in.u16(capacity);
}

void CHisDataIndex::write(uint8_t* image) const
{
    plat::RecordWriter out(kImageSize);
    out.u32(first);
    out.i32(key);
    out.i32(offset);
    out.u16(count);
    out.u16(capacity);
    for (int i = 0; i < kImageSize; ++i)
        image[i] = out.data()[i];
}
