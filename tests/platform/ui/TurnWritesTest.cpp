// The rewrites of one settings file in a turn of the running loop reach the disk as one write,
// with the bytes the separate writes would have left; outside a loop each write lands at once.
#include <gtest/gtest.h>

#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/ui/App.h"
#include "platform/ui/TurnWrites.h"

#include <cstdlib>
#include <map>
#include <string>

namespace turnwritestest_local {

class TurnWritesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = "/tmp/orvex_turnwrites_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl + "/";
    plat::setWriteFileHookForTests([this](std::string_view path) {
      ++writes_[plat::fileName(std::string(path))];
      return 0;
    });
  }
  void TearDown() override {
    plat::setWriteFileHookForTests(nullptr);
    plat::removeTree(dir_);
  }
  // Three stamps of one file, the second and third gathering again.
  void stamp(const std::string& file) {
    for (const char* key : {"curfinance.fin", "exright.dat", "sysblock"}) {
      plat::gatherWritesForTurn(file);
      plat::profile::writeString("LastUpdated", std::string_view(key), std::string_view("20261229"), file);
    }
  }
  static std::string bytesOf(const std::string& path) {
    std::string bytes;
    plat::readFile(path, bytes);
    return bytes;
  }

  std::string dir_;
  std::map<std::string, int> writes_;
};

TEST_F(TurnWritesTest, AFileStampedThriceInATurnIsWrittenOnceAfterIt) {
  const std::string gathered = dir_ + "Brannock.ini";
  const std::string separate = dir_ + "Separate.ini";
  plat::profile::writeString("Main", std::string_view("kept"), std::string_view("1"), gathered);
  const std::string before = bytesOf(gathered);
  writes_.clear();

  plat::LocalLoop loop;
  std::string onDiskInTurn;
  std::string readInTurn;
  ASSERT_TRUE(plat::App::postTask([&] {
    stamp(gathered);
    onDiskInTurn = bytesOf(gathered);
    readInTurn = plat::profile::readString("LastUpdated", "sysblock", "", gathered);
    plat::App::postTask([&] { loop.exit(0); });
  }));
  loop.exec();
  plat::App::processEvents(0);

  EXPECT_EQ(readInTurn, "20261229") << "a read in the turn sees the stamps";
  EXPECT_EQ(onDiskInTurn, before) << "the disk waits for the turn's end";
  EXPECT_EQ(writes_["Brannock.ini"], 1);

  // The same stamps outside a loop: three writes, the same bytes.
  plat::profile::writeString("Main", std::string_view("kept"), std::string_view("1"), separate);
  writes_.clear();
  stamp(separate);
  EXPECT_EQ(writes_["Separate.ini"], 3);
  EXPECT_EQ(bytesOf(gathered), bytesOf(separate));
}

}  // namespace turnwritestest_local
