// The desktop's opener takes web addresses only, and the network check can be fixed by tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Path.h"
#include "platform/ui/Desktop.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(DesktopTest, OnlyWebAddressesAreOpened) {
  std::vector<std::string> opened;
  plat::setOpenUrlHookForTests([&](const std::string& url) { opened.push_back(url); });
  struct Case {
    const char* url;
    bool opens;
  };
  const Case cases[] = {
      {"http://127.0.0.1/news.html", true},
      {"HTTPS://example.test/a?b=1", true},
      {"file:///etc/passwd", false},
      {"/usr/bin/xterm", false},
      {"javascript:alert(1)", false},
      {"app:open", false},
      {"http://", false},
      {"", false},
      {"ftp://host/x", false},
      {"https:///path", false},
      {"http://host/a b", false},
      {"http://host/\n--x", false},
      {"-http://host", false},
      {"mailto:a@b", false},
      {"httpx://host", false},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::openUrl(c.url), c.opens) << c.url;
  plat::setOpenUrlHookForTests(nullptr);
  EXPECT_EQ(opened, (std::vector<std::string>{"http://127.0.0.1/news.html", "HTTPS://example.test/a?b=1"}));
}

TEST(DesktopTest, NetworkAnswerCanBeFixed) {
  plat::setNetworkAvailableForTests(false);
  EXPECT_FALSE(plat::isNetworkAvailable());
  plat::setNetworkAvailableForTests(true);
  EXPECT_TRUE(plat::isNetworkAvailable());
  plat::setNetworkAvailableForTests(std::nullopt);
  plat::isNetworkAvailable();  // the machine's own answer, whatever it is
}

}  // namespace

namespace {

// Local files go to the desktop's opener only when they cannot run.
TEST(DesktopTest, LocalFilesThatRunAreNeverOpened) {
  std::vector<std::string> opened;
  plat::setOpenLocalFileHookForTests([&](const std::string& path) { opened.push_back(path); });
  const std::string dir = plat::writePrivateTempFile("desk", ".pdf", "%PDF");
  ASSERT_FALSE(dir.empty());
  struct Case {
    std::string ext;
    bool opens;
  };
  const Case cases[] = {{".pdf", true}, {".TXT", true}, {".doc", true}, {"", true},     {".sh", false},
                        {".exe", false}, {".Desktop", false}, {".lnk", false}, {".py", false}, {".jar", false}};
  for (const Case& c : cases) {
    const std::string path = plat::writePrivateTempFile("desk", c.ext, "data");
    ASSERT_FALSE(path.empty()) << c.ext;
    EXPECT_EQ(plat::openLocalFile(path), c.opens) << c.ext;
    ::unlink(path.c_str());
  }
  // An execute bit, a link and a missing file are refused whatever the name.
  ::chmod(dir.c_str(), 0700);
  EXPECT_FALSE(plat::openLocalFile(dir));
  ::chmod(dir.c_str(), 0600);
  const std::string link = dir + ".link.pdf";
  ASSERT_EQ(::symlink(dir.c_str(), link.c_str()), 0);
  EXPECT_FALSE(plat::openLocalFile(link));
  ::unlink(link.c_str());
  ::unlink(dir.c_str());
  EXPECT_FALSE(plat::openLocalFile(dir));
  plat::setOpenLocalFileHookForTests(nullptr);
  EXPECT_EQ(opened.size(), 4u);
}

}  // namespace
