#include "common/FileUtils.h"
#include "common/InfoTree.h"
#include "common/ProcessSearch.h"
#include "common/UiHelpers.h"

#include "TempProgramDir.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "common/RunLog.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"
#include "platform/ui/ModalHook.h"
#include "platform/paint/Font.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(FileUtils, AdvanceFilePath) {
  TempProgramDir dir;
  EXPECT_EQ(GetAdvanceFilePath(), dir / "Setting/AdvanceFile.cfg");
  EXPECT_TRUE(fs::is_directory(dir / "Setting"));
}

TEST(FileUtils, NextNumberedPath) {
  TempProgramDir dir;
  const std::string folder = dir / "TempData/";
  EXPECT_EQ(MakeNextNumberedPath(folder), folder + "1");  // missing folder
  fs::create_directories(folder);
  EXPECT_EQ(MakeNextNumberedPath(folder), folder + "1");
  WriteTestFile(folder + "1", "");
  WriteTestFile(folder + "2.tmp", "");
  WriteTestFile(folder + "abc.txt", "");
  EXPECT_EQ(MakeNextNumberedPath(folder), folder + "3");
  // "10" lists before "2": the next number is above every numbered file, never an existing one.
  WriteTestFile(folder + "10", "");
  fs::create_directories(folder + "99");  // folders do not count
  EXPECT_EQ(MakeNextNumberedPath(folder), folder + "11");
}

TEST(FileUtils, FileDate) {
  TempProgramDir dir;
  EXPECT_EQ(GetFileDateYYYYMMDD(dir / "missing"), 0);
  WriteTestFile(dir / "f", "x");
  // Noon UTC keeps the local date the same in every zone from UTC-11 to UTC+11.
  ASSERT_TRUE(plat::setFileTime(dir / "f", plat::makeTime(plat::fromPacked(20240315, 120000), 0)));
  EXPECT_EQ(GetFileDateYYYYMMDD(dir / "f"), 20240315);
}

TEST(InfoTree, OnlineStockInfoSections) {
  TempProgramDir dir;
  EXPECT_FALSE(HasOnlineStockInfo());
  WriteTestFile(dir / "Setting/InfoTree.ini",
                "[公告]\r\nx=1\r\n[网上个股资料A]\r\n概况=a\r\n财务=b\r\n[其它]\r\ny=2\r\n"
                "[新网上个股资料]\r\n股东=c\r\n");
  std::vector<std::string> sections, keys;
  EXPECT_EQ(GetOnlineInfoSections(sections), 2);
  EXPECT_EQ(sections, (std::vector<std::string>{"网上个股资料A", "新网上个股资料"}));
  EXPECT_EQ(GetInfoTreeKeys(sections, keys), 3);
  EXPECT_EQ(keys, (std::vector<std::string>{"概况", "财务", "股东"}));
  EXPECT_TRUE(HasOnlineStockInfo());

  WriteTestFile(dir / "Setting/InfoTree.ini", "[网上个股资料]\r\n");
  EXPECT_FALSE(HasOnlineStockInfo());
}

TEST(ProcessSearch, TollandRecord) {
  const std::string rec = BuildTollandFileRecord("/data/报表.txt", 0x01020304);
  ASSERT_EQ(rec.size(), kTollandRecordSize);
  EXPECT_EQ(rec.substr(0, 8), std::string("\0\0\0\0\x04\x03\x02\x01", 8));
  const std::string gbk = plat::toGbk("/data/报表.txt");
  EXPECT_EQ(rec.substr(8, gbk.size()), gbk);
  EXPECT_EQ(rec[8 + gbk.size()], '\0');

  // A long path is cut to 127 bytes and stays zero-ended.
  const std::string longRec = BuildTollandFileRecord(std::string(300, 'p'), 1);
  EXPECT_EQ(longRec.substr(8, 127), std::string(127, 'p'));
  EXPECT_EQ(longRec[135], '\0');
}

TEST(ProcessSearch, MissingTollandIsReported) {
  TempProgramDir dir;
  const std::string message = "Tolland.exe 程序不存在，请和软件供应商联系获取。";
  // With an application (another test may have made one) a message box shows it; without
  // one the run log gets it.
  std::string shown;
  plat::setModalHook([&shown](const plat::ModalRequest& r) {
    shown = r.text;
    return plat::IDOK;
  });
  CloseRunLog();
  StartTollandTool(dir / "x.txt", 5);
  CloseRunLog();
  plat::setModalHook(nullptr);
  const bool logged = ReadTestFile(dir / "Setting/runlog.dat").find(message) != std::string::npos;
  EXPECT_TRUE(logged || shown == message);
}

TEST(UiHelpers, TruncateMenu) {
  auto menuOf = [](int n) {
    plat::Menu m;
    for (int k = 0; k < n; ++k) m.appendMenu(0, static_cast<std::uint32_t>(100 + k), "item");
    return m;
  };
  plat::Menu m = menuOf(5);
  EXPECT_EQ(TruncateMenu(&m, 3), 2);
  ASSERT_EQ(m.getMenuItemCount(), 3);
  EXPECT_EQ(m.getMenuItemId(2), 102);
  plat::Menu n = menuOf(5);
  EXPECT_EQ(TruncateMenu(&n, 7), 0);
  EXPECT_EQ(n.getMenuItemCount(), 5);
  EXPECT_EQ(TruncateMenu(&n, 0), 5);
  EXPECT_EQ(n.getMenuItemCount(), 0);
  EXPECT_EQ(TruncateMenu(nullptr, 0), 0);
}

TEST(UiHelpers, FontsAndPlatformTests) {
  auto def = CreateFontObject("", 30, kFontBold);
  ASSERT_TRUE(def);
  EXPECT_EQ(def->logFont().faceName, "宋体");
  EXPECT_EQ(def->logFont().height, -16);
  EXPECT_EQ(def->logFont().weight, plat::FW_NORMAL);

  auto f = CreateFontObject("Arial", 12, kFontBold | kFontItalic | kFontUnderline);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->logFont().faceName, "Arial");
  EXPECT_EQ(f->logFont().height, -12);
  EXPECT_EQ(f->logFont().weight, plat::FW_BOLD);
  EXPECT_TRUE(f->logFont().italic);
  EXPECT_TRUE(f->logFont().underline);

  EXPECT_EQ(SafeShowWindow(nullptr, 5), 0);
  EXPECT_TRUE(IsWindowsPlatform(kPlatformNtFamily));
  EXPECT_FALSE(IsWindowsPlatform(kPlatformWin9x));
  EXPECT_FALSE(IsServerMode());
  EXPECT_FALSE(IsSmallScreen());  // no screen: the layer answers 1024 x 768
}
