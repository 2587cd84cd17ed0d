#include "common/FolderBuilder.h"

#include "TempProgramDir.h"
#include "tests/common/TestAppServices.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool isDir(const std::string& p) { return fs::is_directory(p); }

}  // namespace

TEST(FolderBuilder, ProgramDirIsTheTestFolder) {
  TempProgramDir dir;
  EXPECT_EQ(GetProgramDir(), dir.path());
  EXPECT_EQ(GetProgramDir().back(), '/');
}

TEST(FolderBuilder, OrdinaryKindsAreCreatedAndStable) {
  TempProgramDir dir;
  struct Case {
    int kind;
    uint16_t market;
    const char* folder;
  };
  const Case cases[] = {
      {4, 0, "Setting/"},          {9, 0, "Default/"},          {-1, 0, "Default/"},
      {50, 0, "Default/"},         {0, 0, "Block/"},            {0, 0x1000, "HQBlock/"},
      {0, 0x2100, "GGBlock/"},     {27, 0x4000, "QHBlock/"},    {27, 0x8123, "WHBlock/"},
      {0, 0x0100, "Block/"},       {1, 0, "SaveDrawInfo/"},     {21, 0, "修改数据/"},
      {22, 0, "板块指数/"},        {31, 0, "ObjectButtomDir/"}, {46, 0, "SelfFunSouces/"},
      {49, 0, "ExternExeProgram/"}, {39, 0, "Exchange/"},       {10, 0, "InfoData/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::string expected = dir / c.folder;
    EXPECT_EQ(GetUserDataPath(c.kind, c.market), expected);
    EXPECT_TRUE(isDir(expected));
    EXPECT_EQ(GetUserDataPath(c.kind, c.market), expected);
  }
}

TEST(FolderBuilder, FileKindsCreateOnlyTheirFolder) {
  TempProgramDir dir;
  EXPECT_EQ(GetUserDataPath(17), dir / "UserDefineIndex/UserDefineIndex.dat");
  EXPECT_TRUE(isDir(dir / "UserDefineIndex/"));
  EXPECT_FALSE(fs::exists(dir / "UserDefineIndex/UserDefineIndex.dat"));

  EXPECT_EQ(GetUserDataPath(35), dir / "Exchange/exchange");
  EXPECT_TRUE(isDir(dir / "Exchange/"));
  EXPECT_FALSE(fs::exists(dir / "Exchange/exchange"));

  EXPECT_EQ(GetUserDataPath(38), dir / "IntelligentPath/Intelligent.dat");
  EXPECT_FALSE(fs::exists(dir / "IntelligentPath/Intelligent.dat"));

  // Nothing else was made beside those three folders.
  int folders = 0;
  for (const auto& e : fs::directory_iterator(dir.path())) folders += e.is_directory();
  EXPECT_EQ(folders, 3);
}

TEST(FolderBuilder, MissingParentIsNotCreated) {
  TempProgramDir dir;
  plat::setProgramDirForTests(dir / "not/there/");
  EXPECT_EQ(GetUserDataPath(4), dir / "not/there/Setting/");
  EXPECT_FALSE(fs::exists(dir / "not"));
}

TEST(FolderBuilder, InfoDataFolderNeedsTheApplicationObject) {
  TempProgramDir dir;
  ASSERT_EQ(GetAppServices(), nullptr);
  EXPECT_EQ(GetUserDataPath(11), "");
  {
    commontest::TestAppServices app;
    EXPECT_EQ(GetUserDataPath(11), dir / "InfoData/lumo/");
    EXPECT_FALSE(fs::exists(dir / "InfoData"));
  }
  EXPECT_EQ(GetAppServices(), nullptr);
}

TEST(FolderBuilder, InfoDataFolderFollowsTheProfileAndIsKept) {
  for (const char* value : {"abc", "abc\\", "abc/"}) {
    SCOPED_TRACE(value);
    TempProgramDir dir;
    WriteTestFile(dir / "Setting/Brannock.ini",
                  std::string("[数据读取路径]\r\n当前缺省资讯数据路径=") + value + "\r\n");
    commontest::TestAppServices app;
    EXPECT_EQ(app.GetProfileFile(), dir / "Setting/Brannock.ini");
    EXPECT_EQ(GetUserDataPath(11), dir / "InfoData/abc/");
    EXPECT_FALSE(fs::exists(dir / "InfoData"));
    // Computed once: a later change of the profile is not seen in this run.
    ASSERT_TRUE(app.WriteProfileString("数据读取路径", "当前缺省资讯数据路径", "other"));
    EXPECT_EQ(GetUserDataPath(11), dir / "InfoData/abc/");
  }
}

TEST(FolderBuilder, MarketFolderPrefix) {
  EXPECT_EQ(GetMarketFolderPrefix(0x1100), "HQ");
  EXPECT_EQ(GetMarketFolderPrefix(0x2200), "GG");
  EXPECT_EQ(GetMarketFolderPrefix(0x4000), "QH");
  EXPECT_EQ(GetMarketFolderPrefix(0x8001), "WH");
  EXPECT_EQ(GetMarketFolderPrefix(0x3000), "");
  EXPECT_EQ(GetMarketFolderPrefix(0), "");
}

TEST(FolderBuilder, MakeDirectories) {
  TempProgramDir dir;
  EXPECT_TRUE(MakeDirectories(dir / "a/b/c/", true));
  EXPECT_TRUE(isDir(dir / "a/b/c"));
  EXPECT_TRUE(MakeDirectories(dir / "a/b/c/", true));

  // One level only: nothing when the parent is missing, yet TRUE.
  EXPECT_TRUE(MakeDirectories(dir / "x/y/z/", false));
  EXPECT_FALSE(fs::exists(dir / "x"));
  EXPECT_TRUE(MakeDirectories(dir / "a/b/d/", false));
  EXPECT_TRUE(isDir(dir / "a/b/d"));

  // A file in the way makes the chain fail.
  WriteTestFile(dir / "f", "x");
  EXPECT_FALSE(MakeDirectories(dir / "f/g/", true));

  EXPECT_TRUE(MakeFileDirectories(dir / "m/n/file.txt"));
  EXPECT_TRUE(isDir(dir / "m/n"));
  EXPECT_FALSE(fs::exists(dir / "m/n/file.txt"));
  EXPECT_TRUE(MakeFileDirectories(dir / "f"));  // the file exists
  EXPECT_FALSE(MakeFileDirectories(dir / "f/g/h.txt"));
}

TEST(FolderBuilder, DeleteFolderTree) {
  TempProgramDir dir;
  EXPECT_FALSE(DeleteFolderTree(""));
  EXPECT_TRUE(DeleteFolderTree(dir / "missing"));
  for (const char* tail : {"", "/", "//\\", "\\\\"}) {
    SCOPED_TRACE(tail);
    WriteTestFile(dir / "t/sub/a.txt", "a");
    WriteTestFile(dir / "t/b.txt", "b");
    EXPECT_TRUE(DeleteFolderTree(dir / "t" + tail));
    EXPECT_FALSE(fs::exists(dir / "t"));
  }
}

TEST(FolderBuilder, DeleteFilesByPattern) {
  TempProgramDir dir;
  WriteTestFile(dir / "s/a.tmp", "");
  WriteTestFile(dir / "s/b.tmp", "");
  WriteTestFile(dir / "s/c.klg", "");
  WriteTestFile(dir / "s/d.tmp/inner.tmp", "");  // a folder that matches is kept
  EXPECT_EQ(DeleteFilesByPattern(dir / "s/", ".tmp"), 2);
  EXPECT_FALSE(fs::exists(dir / "s/a.tmp"));
  EXPECT_TRUE(fs::exists(dir / "s/c.klg"));
  EXPECT_TRUE(fs::exists(dir / "s/d.tmp/inner.tmp"));
  EXPECT_EQ(DeleteFilesByPattern(dir / "s", ".klg"), 1);
  EXPECT_EQ(DeleteFilesByPattern("", ".tmp"), 0);
  EXPECT_EQ(DeleteFilesByPattern(dir / "missing/", ".tmp"), 0);
}

TEST(FolderBuilder, BackupZipNames) {
  EXPECT_EQ(GetBackupZipName(27), "selfBlock.zip");
  EXPECT_EQ(GetBackupZipName(4), "_selfSetting.zip");
  EXPECT_EQ(GetBackupZipName(48), "_selfIpAddr.zip");
  EXPECT_EQ(GetBackupZipName(6), "");
  EXPECT_EQ(GetBackupZipName(-1), "");
}

TEST(FolderBuilder, TempSubFoldersAreNumberedAndTakeOnlyAPlainName) {
  TempProgramDir dir;
  const std::string made = GetTempSubDir(2, "N");
  EXPECT_EQ(made, dir.path() + "Temp/N/2/");
  EXPECT_TRUE(isDir(dir.path() + "Temp/N/2"));
  EXPECT_EQ(GetTempSubDir(2, "N"), made) << "an existing folder is returned as well";
  const struct {
    int number;
    const char* name;
  } refused[] = {{0, "N"}, {-1, "N"}, {1, ""}, {1, "../x"}, {1, "a/b"}, {1, ".."}};
  for (const auto& c : refused) EXPECT_EQ(GetTempSubDir(c.number, c.name), "") << c.number << " " << c.name;
  EXPECT_FALSE(fs::exists(dir.path() + "x"));
  EXPECT_FALSE(fs::exists(dir.path() + "Temp/a"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() + "Temp"), fs::directory_iterator()), 1);
}
