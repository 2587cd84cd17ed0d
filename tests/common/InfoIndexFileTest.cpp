// Info items in files and answers, the index files of favourites, and the info requests.
#include "common/InfoIndexFile.h"

#include <gtest/gtest.h>

#include <cstring>

#include "TempProgramDir.h"
#include "tests/common/TestAppServices.h"
#include "common/InfoPaths.h"
#include "common/settings/KtConfigBase.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/CodeInfo.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"

namespace {

InfoIndex Item(int32_t date, int32_t second, const std::string& title)
{
    InfoIndex item;
    item.setDate(date);
    item.setSecondKey(second);
    item.setTitle(title);
    return item;
}

std::string ItemBytes(const std::vector<InfoIndex>& items)
{
    std::string out;
    for (const InfoIndex& i : items)
        out.append(reinterpret_cast<const char*>(i.bytes.data()), i.bytes.size());
    return out;
}

} // namespace

TEST(InfoItems, FoundBehindKnownHeadsAndBare)
{
    const std::string three = ItemBytes({Item(1, 1, "a"), Item(2, 2, "b"), Item(3, 3, "c")});
    struct Case {
        std::string head;
        std::size_t extra;
        int count;
        std::size_t from;
    };
    const Case cases[] = {
        {"NewsSend", 0, 3, 16}, {"ktinfo", 0, 3, 16}, {"UNKNOWN!", 0, 3, 16},
        {"", 0, 3, 0},          {"NewsSend", 1, 0, 0}, {"", 5, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head + std::to_string(c.extra));
        std::string bytes = c.head;
        if (!c.head.empty())
            bytes.resize(16, '\0');
        bytes += three + std::string(c.extra, 'x');
        int count = -1;
        const uint8_t* first = FindInfoItems(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), count);
        EXPECT_EQ(count, c.count);
        if (c.count > 0)
            EXPECT_EQ(first, reinterpret_cast<const uint8_t*>(bytes.data()) + c.from);
        else
            EXPECT_EQ(first, nullptr);
    }
}

TEST(InfoIndexFiles, LengthsAppendAndClear)
{
    TempProgramDir dir;
    const std::string file = dir / "fav.dat";
    const CodeInfo code(0x1100, "600000");
    const InfoIndex first = Item(20240101, 7, "Title");
    ASSERT_TRUE(AppendInfoIndexEntry(&first, &code, "%s特色资讯路径", "A", "k", "", file));
    const InfoIndex same = Item(20240101, 7, "TITLE");
    EXPECT_FALSE(AppendInfoIndexEntry(&same, nullptr, "", "", "", "", file));
    const InfoIndex other = Item(20240102, 7, "Title");
    ASSERT_TRUE(AppendInfoIndexEntry(&other, nullptr, "", "", "", "", file));
    EXPECT_EQ(plat::fileSize(file), 1040);
    const std::vector<InfoIndexRecord> records = ReadInfoIndexFile(file);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].item.title(), "Title");
    EXPECT_EQ(CodeInfo::fromBytes(records[0].code.data()), code);
    EXPECT_EQ(records[0].source, "%s特色资讯路径;A;k; ");
    EXPECT_TRUE(InfoIndexContains(same, file));

    WriteTestFile(dir / "odd.dat", std::string(1000, 'x'));
    EXPECT_TRUE(ReadInfoIndexFile(dir / "odd.dat").empty());
    EXPECT_TRUE(plat::fileExists(dir / "odd.dat"));
    ASSERT_TRUE(ClearInfoIndex(file, false));
    EXPECT_EQ(plat::fileSize(file), 0);
    EXPECT_TRUE(ReadInfoIndexFile(file).empty());
    EXPECT_FALSE(plat::fileExists(file));  // an empty index file is deleted
}

TEST(InfoAnswers, ListAnswerGivesItemsAndDateGroups)
{
    const std::string title70(70, 'T');
    std::vector<InfoIndex> items = {Item(20240101, 1, title70), Item(20240101, 2, "b"), Item(20240102, 3, "c"),
                                    Item(20240101, 4, "d"), Item(0, 5, "undated")};
    // setTitle keeps room for a terminator: store the 64-byte title by hand.
    std::memset(items[0].bytes.data() + 11, 'T', 64);
    const std::string data = ItemBytes(items);
    std::vector<uint8_t> answer(420 + data.size(), 0);
    const uint16_t type = 0x0501;
    std::memcpy(answer.data(), &type, 2);
    const std::string source = plat::toGbk("%s分时资讯路径;A;k;infopath.ini");
    std::memcpy(answer.data() + 32, source.data(), source.size());
    const int32_t length = int32_t(data.size());
    std::memcpy(answer.data() + 416, &length, 4);
    std::memcpy(answer.data() + 420, data.data(), data.size());
    CommEventRecord event;
    event.size = 36;
    event.word4 = 4;
    event.total = int32_t(answer.size());
    event.data = answer.data();

    std::vector<InfoIndex> got;
    std::vector<InfoDateGroup> groups;
    ASSERT_TRUE(GetInfoFilePath(96, &event, &got, &groups, false));
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].titleBytes().size(), 64u);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].date, 20240101);
    EXPECT_EQ(groups[0].items.size(), 2u);
    EXPECT_EQ(groups[0].items[0].titleBytes().size(), 62u);
    EXPECT_EQ(groups[1].date, 20240102);
    EXPECT_EQ(groups[2].date, 20240101);

    EXPECT_FALSE(GetInfoFilePath(80, &event, &got, nullptr, false));  // another kind's key format
    event.word4 = 1;
    EXPECT_FALSE(GetInfoFilePath(96, &event, &got, nullptr, false));
    event.word4 = 4;
    event.total -= 1;  // the items run past the answer
    EXPECT_FALSE(GetInfoFilePath(96, &event, &got, nullptr, false));

    std::vector<const InfoIndex*> hits;
    EXPECT_EQ(FilterInfoItemsByDate(got.data(), 5, hits, 20240101, 20240101, nullptr), 3);
    EXPECT_EQ(FilterInfoItemsByDate(got.data(), 5, hits, 0, 0, nullptr), 0);
    EXPECT_EQ(FilterInfoItemsByWords(got.data(), 5, hits, {"date"}, nullptr), 1);
}

TEST(InfoRequests, RequestsAndLabels)
{
    TempProgramDir dir;
    commontest::TestAppServices app;
    ResetInfoProviderForTests();
    WriteTestFile(dir / "Setting/infopath.ini", "[A]\r\n上证分时资讯路径=D:\\L\\$code.lst;D:\\C\\%s;txt\r\n");
    const CodeInfo code(0x1100, "600000");
    auto list = LoadLocalInfoData(&code, 3, 0x0501, "%s分时资讯路径", 77, nullptr, "A", "", "infopath.ini");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 420u);
    const uint8_t* p = list->data();
    EXPECT_EQ(p[2], 3);
    EXPECT_EQ(p[3], 1 << 2);
    EXPECT_EQ(CodeInfo::fromBytes(p + 8), code);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 228)), "d:\\l\\600000.lst");
    EXPECT_EQ(LoadLocalInfoData(&code, 0, 0x0601, "", 0, nullptr, "A", "", "infopath.ini"), nullptr);
    EXPECT_EQ(LoadLocalInfoData(&code, 0, 0x0502, "%s盘后资讯路径", 0, nullptr, "A", "", "infopath.ini"), nullptr);

    InfoIndex item = Item(20240101, 1, "标题");
    item.setFilePath("x\\news.txt");
    item.setOffset(10);
    item.setLength(5);
    auto content = LoadLocalInfoData(&code, 0, 0x0503, "%s分时资讯路径", 0, &item, "A", "", "infopath.ini");
    ASSERT_NE(content, nullptr);
    int32_t start = 0, end = 0;
    std::memcpy(&start, content->data() + 24, 4);
    std::memcpy(&end, content->data() + 28, 4);
    EXPECT_EQ(start, 10);
    EXPECT_EQ(end, 15);
    EXPECT_EQ(InfoRequestLabel(content->data() + 20), "标题-news.txt");
    EXPECT_EQ(InfoRequestLabel(nullptr), "");

    // The file request carries the digest recorded for the local copy.
    const std::string folder = dir / "Setting/";
    WriteTestFile(folder + "a.ini", "x");
    uint8_t digest[16];
    for (int i = 0; i < 16; ++i)
        digest[i] = uint8_t(i + 1);
    ASSERT_TRUE(WriteFileDigest(digest, folder, "a.ini", "DownLoadCfg.cfg"));
    auto file = BuildInfoFileRequest(folder + "a.ini", 1, false, 0, 9);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->size(), 436u);
    // The flag at 32 lies over the digest's byte 12, as the server reads the request.
    EXPECT_EQ(std::memcmp(file->data() + 20, digest, 12), 0);
    EXPECT_EQ((*file)[32], 1);
    EXPECT_EQ((*file)[33], 14);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file->data() + 228)), "a.ini");
    EXPECT_EQ(BuildInfoFileRequest("", 1, false, 0, 0), nullptr);
    ResetInfoProviderForTests();
}

TEST(InfoRequests, LinesOfAText)
{
    std::vector<std::pair<std::string, int>> lines;
    const std::string text = "one\r\ntwo\r\nthree";
    EXPECT_EQ(SplitInfoLines(text.data(), int(text.size()), &lines), 130);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].first, "three");
    EXPECT_EQ(SplitInfoLines(nullptr, 3, &lines), 0);
    EXPECT_EQ(SplitInfoLines(text.data(), 0, &lines), 0);
}

TEST(InfoSearch, FolderTreeByWordsAndDates)
{
    TempProgramDir dir;
    WriteTestFile(dir / "news/a.TXT", ItemBytes({Item(20240101, 1, "alpha beta"), Item(20240102, 2, "gamma")}));
    WriteTestFile(dir / "news/deep/b.txt", ItemBytes({Item(20240103, 3, "beta alpha")}));
    WriteTestFile(dir / "news/c.dat", ItemBytes({Item(20240101, 4, "alpha beta")}));
    const std::string index = dir / "found.idx";
    std::vector<std::string> seen;
    SearchInfoFolder(dir / "news", {"alpha", "beta"}, 0, 0, "A", "k", "", index, ".txt",
                     [&](const std::string& p) { seen.push_back(p); }, nullptr);
    EXPECT_EQ(seen.size(), 2u);
    std::vector<InfoIndexRecord> found = ReadInfoIndexFile(index);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].source, "%s特色资讯路径;A;k; ");

    ClearInfoIndex(index, true);
    SearchInfoFolder(dir / "news", {}, 20240102, 20240103, "A", "k", "", index, ".txt", nullptr, nullptr);
    found = ReadInfoIndexFile(index);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].item.secondKey(), 2);

    ClearInfoIndex(index, true);
    std::atomic<int> stop{3};
    SearchInfoFolder(dir / "news", {"alpha"}, 0, 0, "A", "k", "", index, ".txt", nullptr, &stop);
    EXPECT_FALSE(plat::fileExists(index));
}
