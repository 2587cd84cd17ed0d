#include "common/UpdateLists.h"

#include "UpdaterTestSupport.h"

#include <string>
#include <vector>

using updatertest::ReadText;
using updatertest::WriteText;

namespace {

class UpdateListsTest : public updatertest::UpdaterTest {
protected:
    std::string Local() const { return dir + "Setting/LocalTable.ini"; }
    std::string Server() const { return dir + "Setting/UpdateConfig.ini"; }
};

std::vector<std::string> KeysOf(const std::vector<FinalUpdateFileInfo>& fetch)
{
    std::vector<std::string> keys;
    for (const FinalUpdateFileInfo& f : fetch)
        keys.push_back(f.key + "=" + f.name + "," + std::to_string(f.version));
    return keys;
}

}  // namespace

TEST_F(UpdateListsTest, ReadingStopsAtTheFirstGapAndSkipsValuesLackingAPiece)
{
    WriteText(Local(), "[FileConfig]\nfile1=a.so,1\nfile2=b.so,2\nfile4=d.so,4\n");
    WriteText(Server(),
              "[FileConfig]\nfile1=a.so,1,http://h/a\nfile2=b.so,2\nfile3=c.so,3,http://h/c\n"
              "file5=e.so,5,http://h/e\n");
    const auto local = ReadLocalUpdateList(Local());
    ASSERT_EQ(local.size(), 2u);
    EXPECT_EQ(local[1].name, "b.so");
    const auto server = ReadServerUpdateList(Server());
    ASSERT_EQ(server.size(), 2u);  // b.so lacks its URL
    EXPECT_EQ(server[1].name, "c.so");
    EXPECT_TRUE(ReadLocalUpdateList(dir + "Setting/Missing.ini").empty());
}

TEST_F(UpdateListsTest, FieldsVersionsAndTheCutOfLongValues)
{
    const std::string longName(290, 'n');
    WriteText(Server(),
              "[FileConfig]\nfile1=x.dll,4,URL,more\nfile2=x.dll,,4,URL\nfile3=,,y.so,3.7,u\n"
              "file4=z.so, 3 beta,u\nfile5=" +
                  longName + ",1,u\nfile6=w.so,nodigits,u\n");
    const auto server = ReadServerUpdateList(Server());
    ASSERT_EQ(server.size(), 5u);  // the 300-character value is cut inside its name
    EXPECT_EQ(server[0].url, "URL");
    EXPECT_EQ(server[1].version, 4);
    EXPECT_EQ(server[1].url, "URL");
    EXPECT_EQ(server[2].name, "y.so");
    EXPECT_EQ(server[2].version, 3);
    EXPECT_EQ(server[3].version, 3);
    EXPECT_EQ(server[4].version, 0);

    WriteText(Local(), "[FileConfig]\nfile1=" + std::string(300, 'v') + "\n");
    ASSERT_EQ(ReadUpdateValue(kUpdateListSection, "file1", Local()).size(), 259u);
}

TEST_F(UpdateListsTest, FetchDecisionsTable)
{
    struct Case {
        const char* name;
        std::vector<LocalUpdateFileInfo> local;
        ServerUpdateFileInfo published;
        bool fetch;
        int index;
    };
    const Case cases[] = {
        {"empty local list", {}, {"a.so", 1, "u"}, true, -1},
        {"same name in another case, same version",
         {{"Orvex.EXE", 7}},
         {"orvex.exe", 7, "URL"},
         false,
         -1},
        {"10 and 010 are equal", {{"a", 10}}, {"a", 10, "u"}, false, -1},
        {"a published 3 replaces an installed 4", {{"b", 1}, {"a", 4}}, {"a", 3, "u"}, true, 1},
        {"the first of two local entries decides", {{"a", 2}, {"a", 5}}, {"a", 2, "u"}, false, -1},
        {"a new file", {{"b", 1}}, {"a", 1, "u"}, true, -1},
    };
    for (const Case& c : cases) {
        int index = 99;
        EXPECT_EQ(FindLocalEntry(c.published, c.local, &index), c.fetch) << c.name;
        if (c.fetch) {
            EXPECT_EQ(index, c.index) << c.name;
        }
    }
}

TEST_F(UpdateListsTest, KeysFollowTheLocalPositionsAndNewFilesCountOn)
{
    WriteText(Local(), "[FileConfig]\nfile1=a.exe,3\nfile2=b.dll\nfile3=c.dll,5\n");
    WriteText(Server(), "[FileConfig]\nfile1=a.exe,3,u\nfile2=c.dll,6,u\nfile3=n.dll,1,u\n");
    const auto local = ReadLocalUpdateList(Local());
    ASSERT_EQ(local.size(), 2u);
    const auto fetch = BuildFetchList(local, ReadServerUpdateList(Server()));
    EXPECT_EQ(KeysOf(fetch), (std::vector<std::string>{"file2=c.dll,6", "file3=n.dll,1"}));

    // Without a local list every published file is new, keyed in published order.
    const auto fresh = BuildFetchList({}, ReadServerUpdateList(Server()));
    EXPECT_EQ(KeysOf(fresh),
              (std::vector<std::string>{"file1=a.exe,3", "file2=c.dll,6", "file3=n.dll,1"}));
}

TEST_F(UpdateListsTest, WritingKeepsOtherKeysAndRecordsListFilesToo)
{
    WriteText(Local(), "[FileConfig]\nfile1=a.so,1\nfile2=b.so,2\n");
    const std::vector<FinalUpdateFileInfo> fetch = {{"file2", "b.so", 3, "u"},
                                                    {"file3", "Setting\\UpdateConfig.ini", 9, "u"}};
    ASSERT_TRUE(WriteLocalTable(fetch, Local()));
    const auto local = ReadLocalUpdateList(Local());
    ASSERT_EQ(local.size(), 3u);
    EXPECT_EQ(local[0].name, "a.so");
    EXPECT_EQ(local[1].version, 3);
    EXPECT_EQ(local[2].name, "Setting\\UpdateConfig.ini");
    EXPECT_EQ(local[2].version, 9);
    EXPECT_FALSE(IsUpdateDue(local, {{"a.so", 1, "u"}, {"b.so", 3, "u"}}));
    EXPECT_TRUE(IsUpdateDue(local, {{"b.so", 2, "u"}}));
}
