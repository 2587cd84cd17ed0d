#include "app/KtControlApp.h"

#include "platform/base/Path.h"
#include "platform/frame/DocTemplate.h"
#include "platform/system/Process.h"
#include "view/pagefile/KtDocManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

class KtControlAppTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = (fs::temp_directory_path() / ("orvex-app-" + std::to_string(plat::currentProcessId())))
              .string() + "/";
    fs::remove_all(dir);
    fs::create_directories(dir);
    plat::setProgramDirForTests(dir);
  }
  void TearDown() override {
    plat::setProgramDirForTests("");
    fs::remove_all(dir);
  }
  std::string dir;
};

}  // namespace

TEST_F(KtControlAppTest, ProfileIsBrannockIniInSetting) {
  EXPECT_EQ(GetKtControlApp(), nullptr);
  {
    CKtControlApp app;
    EXPECT_EQ(GetKtControlApp(), &app);
    EXPECT_EQ(app.GetProfileFile(), dir + "Setting/Brannock.ini");

    // A missing file reads as missing keys.
    EXPECT_EQ(app.GetProfileString("多日线天数", "x", "def"), "def");
    EXPECT_EQ(app.GetProfileInt("多日线天数", "多日线天数", 10), 10);

    EXPECT_TRUE(app.WriteProfileString("数据读取路径", "当前缺省资讯数据路径", "abc"));
    EXPECT_TRUE(app.WriteProfileInt("多日线天数", "多秒钟", 5));
    EXPECT_EQ(app.GetProfileString("数据读取路径", "当前缺省资讯数据路径", "lumo"), "abc");
    EXPECT_EQ(app.GetProfileInt("多日线天数", "多秒钟", 3), 5);

    std::ifstream in(dir + "Setting/Brannock.ini");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("当前缺省资讯数据路径=abc"), std::string::npos);
  }
  EXPECT_EQ(GetKtControlApp(), nullptr);
}

TEST_F(KtControlAppTest, ProfileFileCanBeSet) {
  CKtControlApp app;
  app.SetProfileFile(dir + "other.ini");
  EXPECT_TRUE(app.WriteProfileString("S", "k", "v"));
  EXPECT_TRUE(fs::exists(dir + "other.ini"));
  EXPECT_FALSE(fs::exists(dir + "Setting"));
  EXPECT_EQ(app.GetProfileString("S", "k", ""), "v");
}

// Binary profile values in the class library's letter form.
TEST_F(KtControlAppTest, BinaryValuesAreTwoLettersPerByteLowNibbleFirst) {
  CKtControlApp app;
  const std::uint8_t bytes[] = {0x00, 0x1F, 0xA5, 0xFF};
  ASSERT_TRUE(app.WriteProfileBinary("Gfx-系统", "块", bytes, sizeof bytes));
  EXPECT_EQ(app.GetProfileString("Gfx-系统", "块", ""), "AAPBFKPP");
  EXPECT_EQ(app.GetProfileBinary("Gfx-系统", "块"), std::vector<std::uint8_t>(bytes, bytes + 4));
  EXPECT_TRUE(app.GetProfileBinary("Gfx-系统", "无").empty());
  // An odd letter at the end is no byte.
  ASSERT_TRUE(app.WriteProfileString("Gfx-系统", "奇", "BAC"));
  EXPECT_EQ(app.GetProfileBinary("Gfx-系统", "奇"), std::vector<std::uint8_t>{0x01});
}

// The first template makes the document manager, and the pages find it as the program's until
// the application goes.
TEST_F(KtControlAppTest, TheDocumentManagerIsTheProgramsWhileTheApplicationLives) {
  ASSERT_EQ(GetProgramDocManager(), nullptr);
  {
    CKtControlApp app;
    EXPECT_EQ(GetProgramDocManager(), nullptr);
    app.AddDocTemplate(std::make_unique<plat::DocTemplate>(0, "CTestNoDoc", "CTestNoFrame", "CTestNoView"));
    ASSERT_NE(app.GetDocManager(), nullptr);
    EXPECT_EQ(GetProgramDocManager(), app.GetDocManager());
  }
  EXPECT_EQ(GetProgramDocManager(), nullptr);
}
