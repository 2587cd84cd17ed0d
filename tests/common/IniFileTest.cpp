#include "common/settings/IniFile.h"

#include "TempProgramDir.h"
#include "platform/base/Text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>

namespace {

class IniFileTest : public ::testing::Test {
protected:
  TempProgramDir dir;
  std::string file = dir / "Setting/test.ini";
};

}  // namespace

TEST_F(IniFileTest, LongValuesReadWhole) {
  for (size_t len : {255u, 256u, 300u, 1100u}) {
    SCOPED_TRACE(len);
    const std::string value(len, 'v');
    WriteTestFile(file, "[S]\r\nk=" + value + "\r\n");
    EXPECT_EQ(IniReadString("S", "k", "", file), value);
  }
  EXPECT_EQ(IniReadString("S", "missing", "def", file), "def");
  EXPECT_EQ(IniReadString("S", "k", "def", dir / "nofile.ini"), "def");
}

TEST_F(IniFileTest, GetIntTellsMissingFromZero) {
  WriteTestFile(file, "[S]\r\nzero=0\r\nseven=7\r\nneg=-12\r\ntext=abc\r\nmin=-2147483648\r\n");
  int out = 5;
  EXPECT_TRUE(IniGetInt("S", "zero", out, file));
  EXPECT_EQ(out, 0);
  out = 5;
  EXPECT_FALSE(IniGetInt("S", "missing", out, file));
  EXPECT_EQ(out, 0);
  out = 5;
  EXPECT_FALSE(IniGetInt("S", "zero", out, dir / "nofile.ini"));
  EXPECT_EQ(out, 5);
  out = 5;
  EXPECT_FALSE(IniGetInt("S", "zero", out, ""));
  EXPECT_EQ(out, 5);
  EXPECT_TRUE(IniGetInt("S", "neg", out, file));
  EXPECT_EQ(out, -12);
  // Text that is no number counts as present with 0; INT_MIN is the missing sentinel.
  EXPECT_TRUE(IniGetInt("S", "text", out, file));
  EXPECT_EQ(out, 0);
  EXPECT_FALSE(IniGetInt("S", "min", out, file));

  EXPECT_EQ(IniGetIntDef("S", "zero", 7, file), 0);
  EXPECT_EQ(IniGetIntDef("S", "missing", 7, file), 7);
  EXPECT_EQ(IniGetIntDef("S", "seven", 1, file), 7);
  EXPECT_EQ(IniGetIntDef("S", "seven", 1, dir / "nofile.ini"), 1);
}

TEST_F(IniFileTest, GetStringAndDefault) {
  WriteTestFile(file, "[S]\r\nempty=\r\nname=值\r\n");
  std::string out = "keep";
  EXPECT_FALSE(IniGetString("S", "name", out, dir / "nofile.ini"));
  EXPECT_EQ(out, "keep");
  EXPECT_TRUE(IniGetString("S", "name", out, file));
  EXPECT_EQ(out, "值");
  EXPECT_FALSE(IniGetString("S", "empty", out, file));
  EXPECT_EQ(out, "");
  EXPECT_TRUE(IniGetString("S", "missing", out, file, "d"));
  EXPECT_EQ(out, "d");
  EXPECT_EQ(IniGetStringDef("S", "empty", "dflt", file), "dflt");
  EXPECT_EQ(IniGetStringDef("S", "name", "dflt", file), "值");
  EXPECT_EQ(IniGetStringDef("S", "name", "dflt", ""), "dflt");
}

TEST_F(IniFileTest, WriteAndReadBack) {
  EXPECT_FALSE(IniWriteString("S", "k", "v", ""));
  EXPECT_FALSE(IniWriteInt("S", "k", 1, ""));
  std::filesystem::create_directories(dir / "Setting");
  EXPECT_TRUE(IniWriteString("区", "键", "中文值", file));
  EXPECT_TRUE(IniWriteInt("区", "n", -42, file));
  EXPECT_EQ(IniReadString("区", "键", "", file), "中文值");
  EXPECT_EQ(IniGetIntDef("区", "n", 0, file), -42);
  // Missing folders inside the program folder are made; a write that cannot happen is FALSE.
  EXPECT_TRUE(IniWriteString("S", "k", "v", dir / "no/such/folder/x.ini"));
  EXPECT_EQ(IniReadString("S", "k", "", dir / "no/such/folder/x.ini"), "v");
  EXPECT_FALSE(IniWriteString("S", "k", "v", dir / "no/such/folder/x.ini/y.ini"));
  EXPECT_FALSE(IniWriteInt("S", "k", 1, dir / "no/such/folder/x.ini/y.ini"));
}

TEST_F(IniFileTest, KeyNamesSectionsAndValues) {
  std::vector<std::string> out = {"stale"};
  WriteTestFile(file, "");
  EXPECT_FALSE(IniGetKeyNames("S", out, file));
  EXPECT_TRUE(out.empty());
  out = {"stale"};
  EXPECT_FALSE(IniGetSectionValues(nullptr, out, dir / "nofile.ini"));
  EXPECT_TRUE(out.empty());

  WriteTestFile(file, "[B]\r\nz=1\r\na=2\r\n[A]\r\nonly=x\r\n");
  EXPECT_TRUE(IniGetKeyNames("B", out, file));
  EXPECT_EQ(out, (std::vector<std::string>{"z", "a"}));
  EXPECT_TRUE(IniGetKeyNames(nullptr, out, file));
  EXPECT_EQ(out, (std::vector<std::string>{"B", "A"}));
  EXPECT_TRUE(IniGetSectionValues("B", out, file));
  EXPECT_EQ(out, (std::vector<std::string>{"1", "2"}));
  EXPECT_TRUE(IniGetSectionValues(nullptr, out, file));
  EXPECT_EQ(out, (std::vector<std::string>{"B", "A"}));
  EXPECT_TRUE(IniGetKeyNames("missing", out, file));
  EXPECT_TRUE(out.empty());
}

namespace {

struct TextCase {
  const char* name;
  const char* section;
  const char* key;
  bool withArray;
  bool result;
  const char* value;
  std::vector<std::string> array;
};

}  // namespace

TEST(IniTextGetValue, Cases) {
  const std::string text =
      "\r\n; leading comment\r\n[ A ]\r\nk=1\r\n;k=3\r\n#x=9\r\nempty=\r\n\r\n[B]\r\nk=2\r\n"
      "blank=\r\nblank=later\r\n$z=0\r\n,y=0\r\n[C]\r\nk=\r\nnoequals\r\n=novalue\r\n";
  const TextCase cases[] = {
      {"B k", "B", "k", false, true, "2", {}},
      {"A k", "A", "k", false, true, "1", {}},
      {"A keys stop at B", "A", nullptr, true, true, "", {"k", "empty"}},
      {"sections", nullptr, nullptr, true, true, "", {"A", "B", "C"}},
      {"empty value", "A", "empty", false, false, "", {}},
      {"empty then later", "B", "blank", false, true, "later", {}},
      {"B keys", "B", "blank", true, true, "later", {"k", "blank", "blank"}},
      {"empty only", "C", "k", false, false, "", {}},
      {"C keys", "C", nullptr, true, true, "", {"k"}},
      {"missing section", "D", "k", true, false, "", {}},
      {"case-sensitive", "b", "k", false, false, "", {}},
      {"key case-sensitive", "B", "K", false, false, "", {}},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string value = "stale";
    std::vector<std::string> array = {"stale"};
    const bool r = IniTextGetValue(c.section, c.key, &value, c.withArray ? &array : nullptr,
                                   text.c_str(), static_cast<int>(text.size()));
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(value, c.value);
    if (c.withArray) {
      EXPECT_EQ(array, c.array);
    }
  }
}

TEST(IniTextGetValue, EdgesOfTheText) {
  std::string value;
  EXPECT_FALSE(IniTextGetValue("A", "k", &value, nullptr, nullptr, 10));
  EXPECT_FALSE(IniTextGetValue("A", "k", &value, nullptr, "[A]\nk=1\n", 0));
  // Only the given length is read.
  const char* text = "[A]\nk=1\n[B]\nk=2\n";
  EXPECT_FALSE(IniTextGetValue("B", "k", &value, nullptr, text, 8));
  EXPECT_TRUE(IniTextGetValue("A", "k", &value, nullptr, text, 8));
  EXPECT_EQ(value, "1");
  // A last line without a break keeps its last character; CR-only lines split too.
  EXPECT_TRUE(IniTextGetValue("A", "k", &value, nullptr, "[A]\nk=12", 8));
  EXPECT_EQ(value, "12");
  EXPECT_TRUE(IniTextGetValue("A", "k", &value, nullptr, "[A]\rk=34\r", 9));
  EXPECT_EQ(value, "34");
  // Without a value output only the array answers.
  std::vector<std::string> keys;
  EXPECT_TRUE(IniTextGetValue("A", nullptr, nullptr, &keys, "[A]\nk=1\n", 8));
  EXPECT_EQ(keys, std::vector<std::string>{"k"});
  // A section name without "]" runs to the end of the line.
  EXPECT_TRUE(IniTextGetValue("A", "k", &value, nullptr, "[A\nk=5\n", 7));
  EXPECT_EQ(value, "5");
}

TEST_F(IniFileTest, HelpIdTextCollectsMissingNames) {
  const std::string help = dir / "Setting/HelpID.cfg";
  // No file: nothing is created.
  EXPECT_EQ(GetHelpIdText(help, "[行情]"), "这是什么?");
  EXPECT_FALSE(std::filesystem::exists(help));

  WriteTestFile(help, "[报价]这是报价窗口\r\n[图表]\r\n\r\n画图的帮助\r\n[空]\r\n");
  EXPECT_EQ(GetHelpIdText(help, "[报价]"), "这是报价窗口\r\n");
  EXPECT_EQ(GetHelpIdText(help, "[图表]"), "画图的帮助\r\n");
  EXPECT_EQ(GetHelpIdText(help, "[空]"), "这是什么?");
  EXPECT_EQ(GetHelpIdText(help, ""), "这是什么?");

  const std::string before = ReadTestFile(help);
  EXPECT_EQ(GetHelpIdText(help, "[新窗口]"), "这是什么?");
  EXPECT_EQ(ReadTestFile(help), before + "\r\n[新窗口]\r\n");
  // Found now, still without a text.
  EXPECT_EQ(GetHelpIdText(help, "[新窗口]"), "这是什么?");
  EXPECT_EQ(ReadTestFile(help), before + "\r\n[新窗口]\r\n");
}

TEST_F(IniFileTest, HelpIdTextKeepsTheFilesCodePage) {
  const std::string help = dir / "Setting/HelpID.cfg";
  WriteTestFile(help, plat::toGbk("[报价]旧文件的帮助\r\n"));
  EXPECT_EQ(GetHelpIdText(help, "[报价]"), "旧文件的帮助\r\n");
  EXPECT_EQ(GetHelpIdText(help, "[新]"), "这是什么?");
  EXPECT_EQ(ReadTestFile(help), plat::toGbk("[报价]旧文件的帮助\r\n\r\n[新]\r\n"));
}
