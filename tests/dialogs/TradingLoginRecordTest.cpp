// The simulated-trading client's login record.
#include "dialogs/TradingLoginRecord.h"

#include "platform/base/Text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(TradingLoginRecord, ReadsTheWholeRecordOnly)
{
    std::vector<unsigned char> bytes(TradingLoginRecord::kSize, 0);
    bytes[4] = 2;
    const std::string address = "jy.example";
    std::memcpy(bytes.data() + 8, address.data(), address.size());
    const std::string account = plat::toGbk("账户8");
    std::memcpy(bytes.data() + 136, account.data(), account.size());
    TradingLoginRecord record;
    ASSERT_TRUE(record.FromBytes(bytes.data(), bytes.size()));
    EXPECT_EQ(record.nLoginKind, 2);
    EXPECT_EQ(record.strAddress, "jy.example");
    EXPECT_EQ(record.strAccount, "账户8");
    // A text that fills its field ends at the field.
    std::memset(bytes.data() + 136, 'a', 132);
    ASSERT_TRUE(record.FromBytes(bytes.data(), bytes.size()));
    EXPECT_EQ(record.strAccount, std::string(132, 'a'));
    // Any other size is refused and leaves the record as it was.
    EXPECT_FALSE(record.FromBytes(bytes.data(), bytes.size() - 1));
    EXPECT_FALSE(record.FromBytes(nullptr, TradingLoginRecord::kSize));
    EXPECT_EQ(record.nLoginKind, 2);
    EXPECT_EQ(GetTradingLoginRecord().nLoginKind, 0);
}
