#include "data/files/NewStockPosition.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data/StoreTestSupport.h"
#include "data/files/MemDiskFile.h"
#include "platform/base/BinaryRecord.h"

using storetest::StoreSandbox;

namespace {

// A file of one 16-byte head and one stored extended record at 16, as an index holds it.
class PositionFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(file.Open(box.dir() + "p.fen", true));
        const std::vector<uint8_t> head(16, 0xEE);
        ASSERT_TRUE(file.Write(head.data(), head.size()));
        ASSERT_TRUE(ex.WriteRecord(&file, false, false));
        ASSERT_EQ(ex.m_ownOffset, 16);
        pos.m_ownOffset = ex.m_ownOffset;
    }

    std::vector<uint8_t> bytesAt(int64_t offset, std::size_t n)
    {
        std::vector<uint8_t> out(n);
        EXPECT_EQ(file.Seek(offset), offset);
        EXPECT_EQ(file.Read(out.data(), n), n);
        return out;
    }

    StoreSandbox box;
    CMemDiskFile file;
    NewStockPositionEx ex;
    NewStockPosition pos;
};

} // namespace

TEST_F(PositionFile, RecordNotStoredIsRefusedWithMustExist)
{
    NewStockPosition fresh;
    const int64_t length = file.GetLength();
    EXPECT_FALSE(fresh.WriteRecord(&file, true, false));
    EXPECT_EQ(fresh.m_ownOffset, 0);
    EXPECT_EQ(file.GetLength(), length);
    EXPECT_FALSE(fresh.WriteRecord(nullptr, false, false));
    // Nor is a data block appended for it.
    EXPECT_FALSE(fresh.WriteData(&file, storetest::Pattern(500, 1), 500, 9108));
    EXPECT_EQ(file.GetLength(), length);
    EXPECT_EQ(fresh.m_dataOffset, 0);
    // Stored at the end with seekToEnd.
    ASSERT_TRUE(fresh.WriteRecord(&file, false, true));
    EXPECT_EQ(fresh.m_ownOffset, length);
    EXPECT_EQ(file.GetLength(), length + kPositionRecordSize);
}

TEST_F(PositionFile, FirstWriteAppendsTheReservedBlockLaterWritesStayInside)
{
    EXPECT_FALSE(pos.WriteData(&file, storetest::Pattern(500, 1), 500, 0));  // no block, no reserve
    EXPECT_EQ(file.GetLength(), 16 + kPositionExSize);

    const int64_t end = file.GetLength();
    ASSERT_TRUE(pos.WriteData(&file, storetest::Pattern(500, 1), 500, 9108));
    EXPECT_EQ(file.GetLength(), end + 9108);
    EXPECT_EQ(pos.m_dataOffset, end);
    EXPECT_EQ(pos.m_dataLength, 500);
    EXPECT_EQ(bytesAt(end, 500), storetest::Pattern(500, 1));
    EXPECT_EQ(bytesAt(end + 500, 4), std::vector<uint8_t>(4, 0));
    // The position part of the stored record was rewritten in place.
    NewStockPositionEx stored;
    ASSERT_EQ(file.Seek(16), 16);
    ASSERT_TRUE(stored.ReadRecord(&file));
    EXPECT_EQ(stored.m_dataOffset, end);
    EXPECT_EQ(stored.m_dataLength, 500);

    // 700 bytes: only 432-699 are written; the head stays.
    const std::vector<uint8_t> seven = storetest::Pattern(700, 100);
    ASSERT_TRUE(pos.WriteData(&file, seven, 700, 9108));
    EXPECT_EQ(pos.m_dataLength, 700);
    EXPECT_EQ(bytesAt(end, 432), storetest::Pattern(432, 1));
    const auto tail = bytesAt(end + 432, 268);
    EXPECT_EQ(tail, std::vector<uint8_t>(seven.begin() + 432, seven.end()));
    EXPECT_EQ(file.GetLength(), end + 9108);

    // 432 bytes: the head is rewritten, the length stays.
    ASSERT_TRUE(pos.WriteData(&file, storetest::Pattern(432, 50), 432, 9108));
    EXPECT_EQ(pos.m_dataLength, 700);
    EXPECT_EQ(bytesAt(end, 432), storetest::Pattern(432, 50));

    // Past the reserved block: refused, nothing changes.
    EXPECT_FALSE(pos.WriteData(&file, storetest::Pattern(9200, 7), 9200, 9200));
    EXPECT_EQ(pos.m_dataLength, 700);
    EXPECT_EQ(file.GetLength(), end + 9108);
    // A length beyond the bytes given is refused as well.
    EXPECT_FALSE(pos.WriteData(&file, storetest::Pattern(10, 7), 500, 9108));
}

TEST_F(PositionFile, ReadDataAndStoredRecord)
{
    std::vector<uint8_t> buffer{1, 2, 3};
    EXPECT_FALSE(pos.ReadData(&file, buffer, nullptr, 0));  // no data yet
    EXPECT_TRUE(buffer.empty());

    const std::vector<uint8_t> body = storetest::Pattern(24, 9);
    ASSERT_TRUE(pos.WriteBody(&file, body, 0));
    ASSERT_TRUE(pos.WriteData(&file, storetest::Pattern(600, 3), 600, 1000));
    uint8_t record[kPositionExSize];
    ASSERT_TRUE(pos.ReadData(&file, buffer, record, kPositionExSize));
    EXPECT_EQ(buffer, storetest::Pattern(600, 3));
    plat::RecordReader in(record, sizeof record);
    uint32_t spare = 1;
    int32_t own = 0, offset = 0, length = 0;
    in.u32(spare);
    in.i32(own);
    in.i32(offset);
    in.i32(length);
    EXPECT_EQ(spare, 0u);
    EXPECT_EQ(own, 16);
    EXPECT_EQ(offset, pos.m_dataOffset);
    EXPECT_EQ(length, 600);
    EXPECT_EQ(std::memcmp(record + 16, body.data(), body.size()), 0);

    // A stored length past the end of the file is not read.
    NewStockPosition damaged = pos;
    damaged.m_dataLength = 0x7FFFFF00;
    EXPECT_FALSE(damaged.ReadData(&file, buffer, nullptr, 0));
    EXPECT_TRUE(buffer.empty());
}

TEST_F(PositionFile, BodyWritesStayInsideTheRecord)
{
    EXPECT_TRUE(pos.WriteBody(&file, storetest::Pattern(288, 1), 0));
    EXPECT_TRUE(pos.WriteBody(&file, storetest::Pattern(6, 1), 288));  // the carried words
    EXPECT_FALSE(pos.WriteBody(&file, storetest::Pattern(7, 1), 288));
    EXPECT_FALSE(pos.WriteBody(&file, storetest::Pattern(4, 1), -1));
    EXPECT_FALSE(pos.WriteBody(&file, {}, 0));
    NewStockPosition unstored;
    EXPECT_FALSE(unstored.WriteBody(&file, storetest::Pattern(4, 1), 0));
    EXPECT_EQ(bytesAt(0, 16), std::vector<uint8_t>(16, 0xEE));  // the head untouched
    uint8_t out[4];
    EXPECT_FALSE(unstored.ReadStored(&file, out, 4));
    EXPECT_FALSE(pos.ReadStored(&file, out, 0));
}
