#include "common/RunLog.h"
#include "common/bindings/TimedLog.h"

#include "TempProgramDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <regex>

namespace {

const std::regex kRunLogLine(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\t([^\r\n]*)\r\n)");
const std::regex kTimedLine(R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] ([^\r\n]*)\r\n)");

// The lines of a log file, each checked against the line format.
std::vector<std::string> logTexts(const std::string& bytes, const std::regex& line) {
  std::vector<std::string> texts;
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), line); it != std::sregex_iterator(); ++it)
    texts.push_back((*it)[1]);
  return texts;
}

class RunLogTest : public ::testing::Test {
protected:
  void SetUp() override { CloseRunLog(); }
  void TearDown() override { CloseRunLog(); }
  TempProgramDir dir;
  std::string file = dir / "Setting/runlog.dat";
};

}  // namespace

TEST_F(RunLogTest, AppendsDatedLines) {
  WriteRunLog("第一行");
  WriteRunLog("second");
  const std::string bytes = ReadTestFile(file);
  EXPECT_EQ(logTexts(bytes, kRunLogLine), (std::vector<std::string>{"第一行", "second"}));
  EXPECT_EQ(bytes.size(), 2 * 20 + std::string("第一行second").size() + 4);
}

TEST_F(RunLogTest, KeepsOldContentAndEmptiesBeyondTheLimit) {
  WriteTestFile(file, "old\r\n");
  WriteRunLog("x");
  EXPECT_EQ(ReadTestFile(file).substr(0, 5), "old\r\n");
  CloseRunLog();

  // Exactly the limit is kept; one byte more empties the file first.
  WriteTestFile(file, std::string(static_cast<size_t>(kRunLogMaxSize), 'a'));
  WriteRunLog("kept");
  EXPECT_GT(std::filesystem::file_size(file), static_cast<uintmax_t>(kRunLogMaxSize));
  WriteRunLog("fresh");
  EXPECT_EQ(logTexts(ReadTestFile(file), kRunLogLine), std::vector<std::string>{"fresh"});
  CloseRunLog();

  WriteTestFile(file, std::string(2 * 1024 * 1024, 'b'));
  WriteRunLog("after");
  const std::string bytes = ReadTestFile(file);
  EXPECT_EQ(logTexts(bytes, kRunLogLine), std::vector<std::string>{"after"});
  EXPECT_EQ(bytes.size(), 20 + 5 + 2u);
}

TEST(TimedLog, SizeCapBoundaries) {
  TempProgramDir dir;
  const std::string file = dir / "proc.log";
  struct Case {
    int64_t before;
    bool emptied;
  };
  for (const Case c : {Case{kTimedLogMaxSize, false}, Case{kTimedLogMaxSize + 1, true}, Case{0, false}}) {
    SCOPED_TRACE(c.before);
    WriteTestFile(file, std::string(static_cast<size_t>(c.before), 'z'));
    WriteTimedLog("line", 4, file.c_str());
    const std::string bytes = ReadTestFile(file);
    const size_t lineSize = 22 + 4 + 2;
    EXPECT_EQ(bytes.size(), (c.emptied ? 0 : static_cast<size_t>(c.before)) + lineSize);
    EXPECT_EQ(logTexts(bytes.substr(bytes.size() - lineSize), kTimedLine),
              std::vector<std::string>{"line"});
  }
}

TEST(TimedLog, WritesExactlyLengthBytesAndNothingForEmptyInput) {
  TempProgramDir dir;
  const std::string file = dir / "t.log";
  WriteTimedLog("abc", 0, file.c_str());
  WriteTimedLog("abc", -1, file.c_str());
  WriteTimedLog(nullptr, 3, file.c_str());
  WriteTimedLog("abc", 3, nullptr);
  EXPECT_FALSE(std::filesystem::exists(file));

  WriteTimedLog("abcdef", 3, file.c_str());
  WriteTimedLog("成功", 6, file.c_str());
  EXPECT_EQ(logTexts(ReadTestFile(file), kTimedLine), (std::vector<std::string>{"abc", "成功"}));

  // A folder that is missing: nothing is written, nothing is made.
  WriteTimedLog("abc", 3, (dir / "no/t.log").c_str());
  EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

TEST(TimedLog, LastTextBuffer) {
  TempProgramDir dir;
  const std::string file = dir / "t.log";
  char last[8];
  std::memset(last, 'x', sizeof last);
  SetTimedLogLastText(last, 4);
  WriteTimedLog("abcdef", 6, file.c_str());
  EXPECT_EQ(std::string(last, 4), "abcd");
  WriteTimedLog("z", 1, file.c_str());
  EXPECT_EQ(std::string(last, 4), std::string("z\0\0\0", 4));
  EXPECT_EQ(last[4], 'x');
  SetTimedLogLastText(nullptr, 0);
}
