// The memo index record: its fields in the 335-byte image, the state kept out of the file and
// the title cut at a character.
#include "common/instruments/MemoIndexRecord.h"

#include "platform/base/Text.h"

#include <gtest/gtest.h>

TEST(MemoIndexRecordTest, FieldsRoundTripAndTheTitleIsCutAtACharacter)
{
    MemoIndexRecord r;
    r.state = MemoIndexRecord::kChanged;
    r.title = "a";
    for (int i = 0; i < 40; ++i) r.title += "备";
    r.dateNumber = 20240102;
    r.created = 1700000000;
    const std::string image = r.ToBytes();
    ASSERT_EQ(image.size(), 335u);
    EXPECT_EQ(image[2], 0);  // the state never goes to the file
    const MemoIndexRecord back = MemoIndexRecord::FromBytes(reinterpret_cast<const std::uint8_t*>(image.data()));
    // 1 + 31 x 2 bytes: the 32nd character would pass the 64-byte field.
    EXPECT_EQ(plat::toGbk(back.title).size(), 63u);
    EXPECT_EQ(back.dateNumber, 20240102);
    EXPECT_EQ(back.created, 1700000000);
    EXPECT_EQ(back.state, MemoIndexRecord::kSaved);
    for (std::size_t at : {0u, 1u, 3u, 4u, 69u, 194u, 203u, 334u}) EXPECT_EQ(image[at], 0) << at;
}
