// The desktop's opener takes web addresses only, and the network check can be fixed by tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Desktop.h"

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
