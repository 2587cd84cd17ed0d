#include "common/MarketFilter.h"
#include "common/TextUtils.h"

#include "platform/base/Text.h"

#include <gtest/gtest.h>

using Strings = std::vector<std::string>;

TEST(TextUtils, SplitStringToArray) {
  struct Case {
    const char* text;
    const char* sep;
    Strings pieces;
  };
  const Case cases[] = {
      {"a,b", ",", {"a", "b"}},
      {"a,", ",", {"a", ""}},
      {"", ",", {""}},
      {"a||b", "|", {"a", "", "b"}},
      {"a<>b<>", "<>", {"a", "b", ""}},
      {"abc", "", {"abc"}},
      {"甲|乙", "|", {"甲", "乙"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Strings out = {"stale"};
    EXPECT_EQ(SplitStringToArray(c.text, c.sep, out), static_cast<int>(c.pieces.size()));
    EXPECT_EQ(out, c.pieces);
  }
}

TEST(TextUtils, BuildSafeFilePath) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"/x/a:b.txt", "/x/a.txt"},
      {"C:\\x\\a:b.txt", "C:\\x\\a.txt"},
      {"/x/a*b?c.dat", "/x/a.dat"},
      {"/x/plain.txt", "/x/plain.txt"},
      {"/x/<name>", "/x/"},
      {"name|x", "name"},
      {"/x.d/a\"b", "/x.d/a"},
  };
  for (const Case& c : cases) {
    std::string p = c.in;
    EXPECT_TRUE(BuildSafeFilePath(p));
    EXPECT_EQ(p, c.out) << c.in;
  }
}

TEST(TextUtils, CopyTrimmedText) {
  char buf[16];
  const char field[6] = {'6', '0', '0', ' ', ' ', ' '};  // fixed width, no terminator
  EXPECT_STREQ(CopyTrimmedText(buf, field, 6), "600");
  EXPECT_STREQ(CopyTrimmedText(buf, "ab  cd  ", 4), "ab");
  EXPECT_STREQ(CopyTrimmedText(buf, "ab\0cd", 5), "ab");
  EXPECT_STREQ(CopyTrimmedText(buf, "   ", 3), "");
  EXPECT_STREQ(CopyTrimmedText(buf, nullptr, 3), "");
}

TEST(TextUtils, ParseColorText) {
  EXPECT_EQ(ParseColorText("255,0,0", 7), 0x0000FFu);
  EXPECT_EQ(ParseColorText("1,2,3", 7), 0x030201u);
  EXPECT_EQ(ParseColorText("300", 7), 0x00002Cu);
  EXPECT_EQ(ParseColorText("0,256,512", 7), 0u);
  EXPECT_EQ(ParseColorText("", 0x123456), 0x123456u);
  EXPECT_EQ(ParseColorText("x,y,z", 7), 0u);
}

TEST(TextUtils, HexListContains) {
  const Strings list = {"1100", "0x1200", "ffff", "zz", "2a00junk"};
  EXPECT_TRUE(HexListContains(list, 0x1100));
  EXPECT_TRUE(HexListContains(list, 0x1200));
  EXPECT_TRUE(HexListContains(list, 0xFFFF));
  EXPECT_TRUE(HexListContains(list, 0x2A00));
  EXPECT_TRUE(HexListContains(list, 0));  // "zz" reads as 0
  EXPECT_FALSE(HexListContains(list, 0x1300));
  EXPECT_FALSE(HexListContains({}, 0));
}

TEST(TextUtils, PinyinInitials) {
  EXPECT_EQ(GetPinyinInitials("ABC abc 123"), "ABC abc 123");
  EXPECT_EQ(GetPinyinInitials("中国平安"), "ZGPA");
  EXPECT_EQ(GetPinyinInitials("深发展A"), "SFZA");
  EXPECT_EQ(GetPinyinInitials("啊"), "A");  // first character of the table
  EXPECT_EQ(GetPinyinInitials("座"), "Z");  // last
  // A character outside the level-1 ranges ends the initials.
  EXPECT_EQ(GetPinyinInitials("A亍B"), "A");
  EXPECT_EQ(GetPinyinInitials("X，Y"), "X");
}

TEST(MarketFilter, FilterText) {
  SetMarketFilterText("");
  EXPECT_FALSE(IsMarketFiltered(0x1100, ""));
  EXPECT_FALSE(IsMarketFiltered(0x1100, "ABC"));

  SetMarketFilterText("|1100|");
  EXPECT_TRUE(IsMarketFiltered(0x1100, ""));
  EXPECT_FALSE(IsMarketFiltered(0x1200, ""));
  EXPECT_FALSE(IsMarketFiltered(0, ""));

  SetMarketFilterText("|1100-ABC|");
  EXPECT_TRUE(IsMarketFiltered(0x1100, "abc"));
  EXPECT_FALSE(IsMarketFiltered(0x1100, ""));
  EXPECT_FALSE(IsMarketFiltered(0x1100, "abd"));

  SetMarketFilterText("|A1B0|");
  EXPECT_TRUE(IsMarketFiltered(0xA1B0, ""));
  SetMarketFilterText("|100|");  // no leading zeros in the entry
  EXPECT_TRUE(IsMarketFiltered(0x0100, ""));

  SetMarketFilterText("xxERRORFILTERxx");
  EXPECT_TRUE(IsMarketFiltered(0x2200, ""));
  EXPECT_FALSE(IsMarketFiltered(0, ""));
  SetMarketFilterText("");
}

TEST(MarketFilter, RestrictedMarkets) {
  ClearRestrictedMarkets();
  EXPECT_FALSE(IsMarketViewRestricted(0x1100));
  AddRestrictedMarket(0x1100);
  AddRestrictedMarket(0);
  EXPECT_TRUE(IsMarketViewRestricted(0x1100));
  EXPECT_FALSE(IsMarketViewRestricted(0x1200));
  EXPECT_FALSE(IsMarketViewRestricted(0));
  ClearRestrictedMarkets();
  EXPECT_FALSE(IsMarketViewRestricted(0x1100));
}
