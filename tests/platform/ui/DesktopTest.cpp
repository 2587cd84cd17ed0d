// The desktop's opener takes web addresses only, the network check can be fixed by tests, and a
// file type's application is found in the XDG folders.
#include <gtest/gtest.h>

#include <fstream>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Path.h"
#include "platform/ui/Desktop.h"
#include "platform/paint/Bitmap.h"

#include <QIcon>
#include <QImage>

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
TEST(DesktopTest, ServersOnThisHostAreToldFromOthers) {
  const struct {
    const char* address;
    bool local;
  } cases[] = {
      {"127.0.0.1:8083", true},         {"http://127.0.0.1:8934/auth", true},
      {"http://LOCALHOST/x", true},     {"https://user@127.1.2.3:443/", true},
      {"[::1]:8080", true},             {"::1", true},
      {"http://api.localhost:81", true}, {"10.0.0.1:8083", false},
      {"http://example.org/127.0.0.1", false}, {"http://127.0.0.1.example.org/", false},
      {"localhostile.org", false},      {"", false},
      {"[2001:db8::1]:80", false},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::isLocalServerAddress(c.address), c.local) << c.address;
  // A fixed answer holds for every server.
  plat::setNetworkAvailableForTests(false);
  EXPECT_FALSE(plat::isNetworkAvailable("127.0.0.1:8083"));
  plat::setNetworkAvailableForTests(true);
  EXPECT_TRUE(plat::isNetworkAvailable("10.0.0.1:8083"));
  plat::setNetworkAvailableForTests(std::nullopt);
}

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

namespace {

// The desktop's applications for a type come from a fixture of XDG folders only.
class DefaultApplicationTest : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/orvex-xdg-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    for (const char* var : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"}) {
      const char* v = std::getenv(var);
      saved_.emplace_back(var, v ? std::optional<std::string>(v) : std::nullopt);
    }
    ::setenv("XDG_DATA_HOME", (root_ + "/home").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (root_ + "/system").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", (root_ + "/etc").c_str(), 1);
    write("system/mime/globs2",
          "# weight:type:glob\n50:application/pdf:*.pdf\n50:text/x-csrc:*.c\n50:application/x-lost:*.lost\n"
          "50:application/x-blank:*.blank\n50:application/x-cached:*.cached\n50:application/x-plain:*.none\n");
    write("system/mime/subclasses", "text/x-csrc text/plain\n");
    write("system/applications/viewer.desktop",
          "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer %f\n");
    write("system/applications/editor.desktop",
          "[Desktop Entry]\nType=Application\nName=Editor\nExec=editor %f\nMimeType=text/plain;\n");
    write("system/applications/blank.desktop", "[Desktop Entry]\nType=Application\nName=Blank\nExec=\n");
    write("system/applications/mimeinfo.cache", "[MIME Cache]\napplication/x-cached=viewer.desktop;\n");
    write("config/mimeapps.list",
          "[Default Applications]\napplication/pdf=viewer.desktop\napplication/x-lost=gone.desktop\n"
          "application/x-blank=blank.desktop\n");
  }
  void TearDown() override {
    for (const auto& [var, value] : saved_) {
      if (value) ::setenv(var.c_str(), value->c_str(), 1);
      else ::unsetenv(var.c_str());
    }
    plat::removeTree(root_);
  }
  void write(const std::string& relative, const std::string& text) {
    const std::string path = root_ + "/" + relative;
    ASSERT_TRUE(plat::makeFileDirs(path));
    ASSERT_TRUE(plat::writeFileAtomic(path, text));
  }

  std::string root_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DefaultApplicationTest, ATypeOpensOnlyThroughAnEntryThatExistsWithACommand) {
  struct Case {
    const char* name;
    bool opens;
  };
  const Case cases[] = {
      {".pdf", true},     {"report.PDF", true},  {"a.b.pdf", true},  // a default application
      {"main.c", true},                                              // its parent type's entry
      {".cached", true},                                             // the cache names it
      {".lost", false},                                              // the default is missing
      {".blank", false},                                             // the entry has no command
      {".none", false},   {".unknown", false},                       // no application, no type
      {"abc", false},     {"", false},           {"dot.", false},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::hasDefaultApplication(c.name), c.opens) << c.name;
}

}  // namespace

// A file type's picture comes from the icon theme by the type of the name's extension, falling
// back to the type's generic icon and then to a drawn page; every answer has the asked size.
TEST_F(DefaultApplicationTest, FileTypeIconsComeFromTheThemeByTheNamesType) {
  write("icons/fixture/index.theme",
        "[Icon Theme]\nName=fixture\nDirectories=16x16/mimetypes\n\n[16x16/mimetypes]\nSize=16\nType=Fixed\n");
  ASSERT_TRUE(plat::makeFileDirs(root_ + "/icons/fixture/16x16/mimetypes/x"));
  const auto paint = [&](const char* name, QColor colour) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(QString::fromStdString(root_ + "/icons/fixture/16x16/mimetypes/" + name + ".png")));
  };
  paint("application-pdf", QColor(255, 0, 0));
  paint("text-x-generic", QColor(0, 0, 255));
  const QStringList savedPaths = QIcon::themeSearchPaths();
  const QString savedTheme = QIcon::themeName();
  QIcon::setThemeSearchPaths({QString::fromStdString(root_ + "/icons")});
  QIcon::setThemeName("fixture");

  EXPECT_EQ(plat::mimeTypeOfFileName("报告.PDF"), "application/pdf");
  EXPECT_EQ(plat::mimeTypeOfFileName("noextension"), "");
  struct Case {
    const char* name;
    plat::Color centre;
  };
  const Case cases[] = {
      {"a.pdf", plat::rgb(255, 0, 0)},        // the type's own icon
      {"a.c", plat::rgb(0, 0, 255)},          // text/x-csrc: the generic text icon
      {"unknown.zzz", plat::rgb(0, 0, 255)},  // no type: the generic text icon
  };
  for (const Case& c : cases) {
    const plat::Icon icon = plat::fileTypeIcon(c.name, 16);
    ASSERT_FALSE(icon.isNull()) << c.name;
    EXPECT_EQ(icon.size(), (plat::Size{16, 16})) << c.name;
    EXPECT_EQ(icon.image().pixel(8, 8), c.centre) << c.name;
  }
  // A theme without the pictures: a drawn page of the size, white inside.
  QIcon::setThemeName("none-such");
  const plat::Icon page = plat::fileTypeIcon("a.pdf", 32);
  ASSERT_FALSE(page.isNull());
  EXPECT_EQ(page.size(), (plat::Size{32, 32}));
  EXPECT_EQ(page.image().pixel(12, 20), plat::rgb(255, 255, 255));

  QIcon::setThemeSearchPaths(savedPaths);
  QIcon::setThemeName(savedTheme);
}

namespace {

// Only a real folder goes to the file manager: a file, a link to a folder and a missing path don't.
TEST(DesktopTest, OnlyFoldersGoToTheFileManager) {
  std::vector<std::string> opened;
  plat::setOpenFolderHookForTests([&](const std::string& path) { opened.push_back(path); });
  char pattern[] = "/tmp/deskfolderXXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  const std::string file = dir + "/a.txt";
  { std::ofstream(file) << "x"; }
  const std::string link = dir + "/link";
  ASSERT_EQ(::symlink(dir.c_str(), link.c_str()), 0);
  EXPECT_TRUE(plat::openFolder(dir));
  EXPECT_FALSE(plat::openFolder(file));
  EXPECT_FALSE(plat::openFolder(link));
  EXPECT_FALSE(plat::openFolder(dir + "/missing"));
  EXPECT_FALSE(plat::openFolder(""));
  plat::setOpenFolderHookForTests(nullptr);
  EXPECT_EQ(opened, std::vector<std::string>{dir});
  ::unlink(link.c_str());
  ::unlink(file.c_str());
  ::rmdir(dir.c_str());
}

}  // namespace
