// A folder emptied at start: free at its path at once, its old content gone once the removals
// are done, and nothing the program put there since touched.
#include "platform/base/TreeRemoval.h"

#include "platform/base/Path.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using plattest::TempDir;

namespace {

void writeText(const std::string& path, const std::string& text)
{
    ASSERT_TRUE(plat::makeFileDirs(path));
    ASSERT_TRUE(plat::writeFileAtomic(path, text));
}

// The names in a folder, hidden ones too, sorted.
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace

TEST(TreeRemovalTest, TheFolderIsFreeAtOnceAndItsOldContentGoesLater)
{
    struct Case {
        const char* name;
        std::function<void(const TempDir&)> make;  // what stands at "cache" (and beside it)
        std::vector<std::string> left;               // the folder's names once all is done
    };
    const std::vector<Case> cases = {
        {"a tree with a read-only file",
         [](const TempDir& t) {
             writeText(t / "cache/day/600000.day", "d");
             writeText(t / "cache/a.int", "i");
             ::chmod((t / "cache/day/600000.day").c_str(), 0444);
         },
         {}},
        {"links inside go, never what they point at",
         [](const TempDir& t) {
             writeText(t / "keep/target.txt", "keep");
             ASSERT_TRUE(plat::makeDir(t / "cache"));
             ASSERT_EQ(::symlink((t / "keep/target.txt").c_str(), (t / "cache/link.txt").c_str()), 0);
             ASSERT_EQ(::symlink((t / "keep").c_str(), (t / "cache/linkdir").c_str()), 0);
         },
         {"keep"}},
        {"the path a link to a folder elsewhere",
         [](const TempDir& t) {
             writeText(t / "keep/target.txt", "keep");
             ASSERT_EQ(::symlink((t / "keep").c_str(), (t / "cache").c_str()), 0);
         },
         {"keep"}},
        {"nothing there", [](const TempDir&) {}, {}},
        {"what an earlier run moved aside and left",
         [](const TempDir& t) {
             writeText(t / ".cache.removing-1-0/old.int", "o");
             writeText(t / ".cache.removing-2-5/sub/old.day", "o");
             writeText(t / ".other.removing-1-0/kept.int", "k");  // another folder's: not this one's
         },
         {".other.removing-1-0"}},
    };
    for (const Case& c : cases) {
        TempDir t;
        c.make(t);
        EXPECT_TRUE(plat::removeTreeAside(t / "cache")) << c.name;
        EXPECT_FALSE(exists(t / "cache")) << c.name;
        // The start makes the folder again at once; the old tree's removal leaves it be.
        writeText(t / "cache/new.int", "n");
        plat::waitForTreesRemoved();
        EXPECT_EQ(plattest::readAll(t / "cache/new.int"), "n") << c.name;
        std::vector<std::string> left = c.left;
        left.push_back("cache");
        std::sort(left.begin(), left.end());
        EXPECT_EQ(namesIn(t.path()), left) << c.name;
        if (exists(t / "keep/target.txt")) {
            EXPECT_EQ(plattest::readAll(t / "keep/target.txt"), "keep") << c.name;
        }
    }
}

TEST(TreeRemovalTest, ThePathNamedWithADifferentCaseIsTheFolderThere)
{
    TempDir t;
    writeText(t / "InitDat/4352.int", "i");
    EXPECT_TRUE(plat::removeTreeAside(t / "initdat"));
    plat::waitForTreesRemoved();
    EXPECT_TRUE(namesIn(t.path()).empty());
    EXPECT_FALSE(plat::removeTreeAside(""));
}
