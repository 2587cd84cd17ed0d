// The info search: its walk over the configured columns' index files, its result file, and the
// dialog's checks, worker and end.
#include "info/DlgInfoSearch.h"

#include "common/InfoIndexFile.h"
#include "common/InfoPaths.h"
#include "frame/FrameTestSupport.h"
#include "info/DlgKtInfoDataBrowse.h"
#include "platform/base/Path.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ListView.h"
#include "platform/controls/DateTimeCtrl.h"
#include "platform/frame/FrameTestUtil.h"

#include "news/NewsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace dlginfosearchtest_local {

using frametest::FrameTest;

std::string Items(std::initializer_list<std::pair<const char*, int>> items)
{
    std::string bytes;
    for (const auto& [title, date] : items) {
        InfoIndex item;
        item.setTitle(title);
        item.setDate(date);
        bytes.append(reinterpret_cast<const char*>(item.bytes.data()), item.bytes.size());
    }
    return bytes;
}

class AnsweredSearch : public CDlgInfoSearch {
public:
    AnsweredSearch(plat::Window* parent, CDlgInfoSearch** holder) : CDlgInfoSearch(parent, holder) {}
    bool AskYesNo(const std::string& text, const std::string&) override
    {
        messages.push_back(text);
        return true;
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

class InfoSearchTest : public FrameTest {
protected:
    static void SetUpTestSuite()
    {
        newstest::EnsureApp();
        FrameTest::SetUpTestSuite();
    }
    void SetUp() override
    {
        FrameTest::SetUp();
        frametest::WriteFile(dir / "Setting" / "infopath.ini", "[股票资讯]\r\n年报=%s.dat;html\r\n..=%s.dat;html\r\n");
        const auto folder = dir / "InfoData" / "股票资讯" / "年报";
        std::filesystem::create_directories(folder / "sub");
        frametest::WriteFile(folder / "a.dat", Items({{"股票年报一", 20240101}, {"股票快讯", 20240102}}));
        frametest::WriteFile(folder / "b.DAT", Items({{"公司年报", 20240103}}));
        frametest::WriteFile(folder / "sub" / "c.dat", Items({{"年报:股票二", 20240104}, {"其他", 20240105}}));
        frametest::WriteFile(folder / "d.txt", Items({{"股票年报三", 20240101}}));
        // Outside the column: a key ".." must not lead the walk there.
        frametest::WriteFile(dir / "InfoData" / "股票资讯" / "e.dat", Items({{"股票年报外", 20240101}}));
    }
    void TearDown() override
    {
        InfoSearchState = 0;
        if (CDlgKtInfoDataBrowse* browser = CDlgKtInfoDataBrowse::GetInstance())
            browser->send(plat::WM_COMMAND, plat::IDCANCEL, 0);
        FrameTest::TearDown();
    }
    std::vector<std::string> Titles(const std::string& file)
    {
        std::vector<std::string> titles;
        for (const InfoIndexRecord& r : ReadInfoIndexFile(file)) titles.push_back(r.item.title());
        return titles;
    }
};

TEST_F(InfoSearchTest, KeywordsMustAllBeInTheTitleAndAnEmptyOneNarrowsNothing)
{
    for (const std::vector<std::string>& words :
         {std::vector<std::string> {"股票", "年报"}, std::vector<std::string> {"股票", "", "年报"}}) {
        InfoSearchJob job;
        job.keywords = words;
        job.resultFile = GetInfoSearchFolder() + InfoSearchName(job) + ".fav";
        RunInfoSearch(job, {});
        EXPECT_EQ(Titles(job.resultFile), (std::vector<std::string> {"股票年报一", "年报:股票二"})) << job.resultFile;
        const std::vector<InfoIndexRecord> records = ReadInfoIndexFile(job.resultFile);
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records[0].source, "%s特色资讯路径;股票资讯;年报;infopath.ini");
    }
    InfoSearchJob upper;
    upper.keywords = {"股票", "A"};
    EXPECT_EQ(InfoSearchName(upper), "股票+A");
}

TEST_F(InfoSearchTest, TheSameDateRangeTwiceAppendsOnlyNewHits)
{
    InfoSearchJob job;
    job.fromDate = 20240102;
    job.toDate = 20240104;
    EXPECT_EQ(InfoSearchName(job), "时间查找：从20240102到20240104");
    job.resultFile = GetInfoSearchFolder() + InfoSearchName(job) + ".fav";
    RunInfoSearch(job, {});
    EXPECT_EQ(Titles(job.resultFile).size(), 3u);
    RunInfoSearch(job, {});
    EXPECT_EQ(Titles(job.resultFile).size(), 3u);
}

TEST_F(InfoSearchTest, ASearchWithHitsClosesTheDialogAndOpensTheBrowser)
{
    // An earlier search shows in the boxes; a date search never does.
    frametest::WriteFile(dir / "InfoData" / "Search" / "旧检索.fav", "");
    frametest::WriteFile(dir / "InfoData" / "Search" / "时间查找：从1到2.fav", "");
    CDlgInfoSearch* holder = nullptr;
    AnsweredSearch dialog(&main, &holder);
    ASSERT_EQ(holder, &dialog);
    dialog.setDlgItemText(CDlgInfoSearch::kKeywordBox, "股票 + 年报");
    dialog.pressButton(plat::IDOK);
    EXPECT_EQ(dialog.getDlgItemText(plat::IDOK), "停止检索");
    ASSERT_TRUE(frametest::waitUntil([&] { return holder == nullptr; }));
    EXPECT_EQ(InfoSearchState, 0);
    EXPECT_EQ(dialog.GetResultFile(), GetInfoSearchFolder() + "股票+年报.fav");
    std::string bytes;
    ASSERT_TRUE(plat::readFile(dialog.GetResultFile(), bytes));
    EXPECT_EQ(bytes.size(), 2u * kInfoIndexRecordSize);
    CDlgKtInfoDataBrowse* browser = CDlgKtInfoDataBrowse::GetInstance();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->text(), "资讯检索结果 - 股票+年报");
    EXPECT_EQ(browser->GetList()->getItemCount(), 2);
}

// The author mode stays hidden with its hint and its provider button: the dialog shows the date
// and keyword searches only.
TEST_F(InfoSearchTest, TheHiddenAuthorModeShowsNoneOfItsTexts)
{
    AnsweredSearch dialog(&main, nullptr);
    dialog.createModeless(&main);
    dialog.show(plat::SW_SHOW);
    std::vector<std::string> shown;
    for (plat::Window* child : dialog.children())
        if (child && child->isVisible() && !child->text().empty()) shown.push_back(child->text());
    for (const char* hidden : {"按发表人：", "(仅对券商发表的资讯有效)", "资讯商..."})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), std::string(hidden)), 0) << hidden;
    for (const char* kept : {"按时间检索：", "按标题关键字：", "(输入时用\"+\"表示相与关系)", "开始检索"})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), std::string(kept)), 1) << kept;
}

TEST_F(InfoSearchTest, BadInputIsRefusedAndASearchWithoutHitsSaysSo)
{
    AnsweredSearch dialog(&main, nullptr);
    dialog.createModeless(&main);
    dialog.pressButton(plat::IDOK);
    EXPECT_EQ(dialog.messages, (std::vector<std::string> {"请输入关键字!"}));

    dialog.send(plat::WM_COMMAND, CDlgInfoSearch::kModeDate, 0);
    EXPECT_EQ(dialog.GetMode(), CDlgInfoSearch::kModeDate);
    auto* from = dialog.itemAs<plat::DateTimeCtrl>(CDlgInfoSearch::kFromPicker);
    auto* to = dialog.itemAs<plat::DateTimeCtrl>(CDlgInfoSearch::kToPicker);
    ASSERT_TRUE(from && to);
    from->setTime(plat::DateTime {2024, 3, 2});
    to->setTime(plat::DateTime {2024, 3, 1});
    dialog.pressButton(plat::IDOK);
    EXPECT_EQ(dialog.messages.back(), "日期输入不合法!");
    EXPECT_EQ(InfoSearchState, 0);

    dialog.send(plat::WM_COMMAND, CDlgInfoSearch::kModeKeyword, 0);
    dialog.setDlgItemText(CDlgInfoSearch::kKeywordBox, "没有的词");
    dialog.pressButton(plat::IDOK);
    ASSERT_TRUE(frametest::waitUntil([&] { return !dialog.IsSearching(); }));
    EXPECT_EQ(dialog.getDlgItemText(CDlgInfoSearch::kStatusLine), "没有找到任何数据!");
    EXPECT_EQ(dialog.getDlgItemText(plat::IDOK), "开始检索");
    EXPECT_TRUE(dialog.exists());
    EXPECT_EQ(CDlgKtInfoDataBrowse::GetInstance(), nullptr);

    // A name that is no file name searches nothing.
    dialog.setDlgItemText(CDlgInfoSearch::kKeywordBox, "a/b");
    dialog.pressButton(plat::IDOK);
    ASSERT_TRUE(frametest::waitUntil([&] { return !dialog.IsSearching(); }));
    EXPECT_EQ(dialog.GetResultFile(), "");
    EXPECT_EQ(dialog.getDlgItemText(CDlgInfoSearch::kStatusLine), "没有找到任何数据!");
}

TEST_F(InfoSearchTest, CancelDuringASearchClosesTheDialogOnceTheWorkerStops)
{
    CDlgInfoSearch* holder = nullptr;
    AnsweredSearch dialog(&main, &holder);
    dialog.setDlgItemText(CDlgInfoSearch::kKeywordBox, "没有的词");
    dialog.pressButton(plat::IDOK);
    ASSERT_TRUE(dialog.IsSearching());
    dialog.pressButton(plat::IDOK);  // asks whether to stop
    EXPECT_EQ(dialog.messages.back(), "是否停止检索?");
    dialog.pressButton(plat::IDCANCEL);
    EXPECT_EQ(InfoSearchState, 4);
    ASSERT_TRUE(frametest::waitUntil([&] { return holder == nullptr; }));
    EXPECT_FALSE(dialog.exists());
    EXPECT_EQ(InfoSearchState, 0);
}

} // namespace dlginfosearchtest_local
