// The floating quote page: the floating-board file and its defaults, the panes it builds, the
// left panel setting, the grid commands of the child frame and the combined request.
#include "tests/view/FloatQuoteTestSupport.h"

#include "common/FolderBuilder.h"
#include "host/CommandIds.h"
#include "platform/base/DamagedFiles.h"
#include "view/ViewSuspensionPage.h"
#include "platform/ui/App.h"
#include "view/core/ST_SplitterWnd.h"
#include "host/RequestSwitch.h"
#include "view/views/ViewMulti.h"
#include "view/views/ViewMutiInfo.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace floattest;

namespace {

constexpr int kMultiLayout = 26187;

class ViewSuspensionPageTest : public FloatQuoteFixture {
protected:
    void SetUp() override
    {
        FloatQuoteFixture::SetUp();
        if (!GetPublicData()->LookupSetting(kMultiLayout)) GetPublicData()->LoadSettings();
        option = GetPublicData()->LookupSetting(kMultiLayout);
        ASSERT_NE(option, nullptr);
        saved = option->strValue;
        std::filesystem::create_directories(GetUserDataPath(kFolderSetting) + "UserSeting");
    }
    void TearDown() override
    {
        if (owned && page && page->exists()) page->destroy();
        owned.reset();
        option->strValue = saved;
        FloatQuoteFixture::TearDown();
    }
    // A board of shares 600000 onwards in the signed form the multi-chart page writes.
    void WriteShareBoard(int n, const std::string& firstCode = "")
    {
        std::string text = "[悬浮盘Name]\r\n";
        for (int i = 1; i <= n; ++i) text += std::to_string(i) + "=" + std::to_string(std::int16_t(0x1101)) + "\r\n";
        text += "[悬浮盘Code]\r\n";
        for (int i = 1; i <= n; ++i)
            text += std::to_string(i) + "=" + (i == 1 && !firstCode.empty() ? firstCode : std::to_string(599999 + i)) + "\r\n";
        ASSERT_TRUE(plat::writeFileAtomic(CViewSuspensionPage::BoardFilePath(), text));
    }
    void Open()
    {
        owned = std::make_unique<CViewSuspensionPage>();
        page = owned.get();
        ASSERT_TRUE(page->createView(*child, plat::Rect{0, 0, 1000, 600}, 7400, nullptr));
        page->onInitialUpdate();
    }
    int LeftWidth()
    {
        int current = 0, minimum = 0;
        page->Split().Get()->getColumnInfo(0, &current, &minimum);
        return current;
    }
    std::string PanelSetting()
    {
        return plat::profile::readString("悬浮看盘", "左侧报价", "",
                                         GetUserDataPath(kFolderSetting) + CViewSuspensionPage::kPanelFile);
    }
    OstSettingProperty* option = nullptr;
    std::string saved;
    std::unique_ptr<CViewSuspensionPage> owned;
    CViewSuspensionPage* page = nullptr;
};

TEST_F(ViewSuspensionPageTest, AMissingBoardIsCreatedWithTheSixteenDefaults)
{
    ASSERT_FALSE(std::filesystem::exists(CViewSuspensionPage::BoardFilePath()));
    CViewSuspensionPage board;
    board.LoadCodeList();
    const std::string file = CViewSuspensionPage::BoardFilePath();
    for (int i = 1; i <= 16; ++i) {
        EXPECT_FALSE(plat::profile::readString("悬浮盘Name", std::to_string(i), "", file).empty()) << i;
        EXPECT_FALSE(plat::profile::readString("悬浮盘Code", std::to_string(i), "", file).empty()) << i;
    }
    EXPECT_EQ(plat::profile::readString("悬浮盘Name", "1", "", file), "33024");
    EXPECT_EQ(plat::profile::readString("悬浮盘Code", "8", "", file), "AUT+D");
    EXPECT_EQ(plat::profile::readString("悬浮盘Name", "6", "", file), "20786");
    // Of the defaults the table knows USD and EURUSD (entries 1 and 12).
    ASSERT_EQ(board.GetBoardCodes().size(), 2u);
    EXPECT_EQ(board.GetBoardCodes()[0]->key.codeText(), "USD");
    EXPECT_EQ(board.GetBoardCodes()[1]->key.codeText(), "EURUSD");
}

TEST_F(ViewSuspensionPageTest, AFreshSettingsFolderGetsTheBoardFileWithoutAFailedSave)
{
    // A first start has no UserSeting folder yet.
    std::filesystem::remove_all(GetUserDataPath(kFolderSetting) + "UserSeting");
    const std::size_t failedBefore = plat::failedSaves().size();
    CViewSuspensionPage board;
    board.LoadCodeList();
    const std::string file = CViewSuspensionPage::BoardFilePath();
    EXPECT_EQ(plat::profile::readString("悬浮盘Name", "1", "", file), "33024");
    EXPECT_EQ(plat::profile::readString("悬浮盘Code", "16", "", file), "USDRUB");
    EXPECT_EQ(plat::failedSaves().size(), failedBefore);
    EXPECT_EQ(board.GetBoardCodes().size(), 2u);
}

TEST_F(ViewSuspensionPageTest, ABoardThatCannotBeWrittenIsReadFromTheDefaultsOnce)
{
    // The settings folder's "UserSeting" is a file: nothing can be written under it.
    std::filesystem::remove_all(GetUserDataPath(kFolderSetting) + "UserSeting");
    ASSERT_TRUE(plat::writeFileAtomic(GetUserDataPath(kFolderSetting) + "UserSeting", "x"));
    CViewSuspensionPage board;
    board.LoadCodeList();
    EXPECT_FALSE(std::filesystem::exists(CViewSuspensionPage::BoardFilePath()));
    ASSERT_EQ(board.GetBoardCodes().size(), 2u);
    EXPECT_EQ(board.GetBoardCodes()[0]->key.codeText(), "USD");
    std::filesystem::remove(GetUserDataPath(kFolderSetting) + "UserSeting");
}

TEST_F(ViewSuspensionPageTest, MarketWordsKeepTheirLowSixteenBitsAndCodesTheirFirstSix)
{
    ASSERT_TRUE(plat::writeFileAtomic(CViewSuspensionPage::BoardFilePath(),
                                      "[悬浮盘Name]\r\n1=-32512\r\n2=33024\r\n3=4353\r\n"
                                      "[悬浮盘Code]\r\n1=USD\r\n2=EURUSD\r\n3=6000012\r\n"));
    CViewSuspensionPage board;
    board.LoadCodeList();
    ASSERT_EQ(board.GetBoardCodes().size(), 3u);
    EXPECT_EQ(board.GetBoardCodes()[0]->key.market, 0x8100);
    EXPECT_EQ(board.GetBoardCodes()[1]->key.market, 0x8100);
    EXPECT_EQ(board.GetBoardCodes()[2]->key.codeText(), "600001");
}

TEST_F(ViewSuspensionPageTest, TheRightPaneGetsAsManyInstrumentsAsTheGridHolds)
{
    struct Case {
        const char* layout;
        int entries;
        std::size_t shown;
    };
    const Case cases[] = {{"3*3", 16, 9}, {"2*2", 3, 3}, {"4*4", 16, 16}, {"2", 16, 0}};
    for (const Case& c : cases) {
        option->strValue = c.layout;
        WriteShareBoard(c.entries);
        Open();
        ASSERT_NE(page->GetRightPane(), nullptr) << c.layout;
        ASSERT_NE(page->GetLeftPane(), nullptr);
        EXPECT_EQ(page->GetBoardCodes().size(), std::size_t(c.entries));
        ASSERT_EQ(page->GetPaneCodes().size(), c.shown) << c.layout;
        for (std::size_t i = 0; i < c.shown; ++i) EXPECT_EQ(page->GetPaneCodes()[i], page->GetBoardCodes()[i]);
        if (c.shown > 0) { EXPECT_EQ(page->GetRightPane()->GetInstrumentList().front(), page->GetBoardCodes().front()); }
        EXPECT_TRUE(page->GetRightPane()->IsFloatingBoard());
        EXPECT_EQ(LeftWidth(), CViewSuspensionPage::kLeftWidth);
        EXPECT_FALSE(page->IsBoardIdle());
        page->destroy();
        owned.reset();
        page = nullptr;
    }
}

TEST_F(ViewSuspensionPageTest, EveryCellKeepsItsChartAndThePageAsksForEachOne)
{
    option->strValue = "2*2";
    WriteShareBoard(4);
    Open();
    CViewMulti* right = page->GetRightPane();
    ASSERT_NE(right, nullptr);
    ASSERT_EQ(right->GetLayoutPanes().size(), 4u);
    // The first cell too: resetting it keeps its chart page.
    for (plat::Window* window : right->GetLayoutPanes()) {
        auto* cell = dynamic_cast<CViewCutPage*>(window);
        ASSERT_NE(cell, nullptr);
        EXPECT_NE(cell->GetCurrentPane(), nullptr);
    }
    sent.clear();
    page->RequestData();
    // The page's one combined request carries each cell's intraday request (0x0E06 with its code).
    for (int i = 0; i < 4; ++i) {
        const std::string code = std::to_string(600000 + i);
        bool found = false;
        for (const Bytes& b : sent)
            for (std::size_t at = 0; at + 28 <= b.size() && !found; ++at)
                found = Get16(b, at) == 0x0E06 && std::string(reinterpret_cast<const char*>(b.data() + at + 22), 6) == code;
        EXPECT_TRUE(found) << code;
    }
}

TEST_F(ViewSuspensionPageTest, CellsLaidOutWhileTheFileLoadsAskOnceTheLoadEnds)
{
    option->strValue = "2*2";
    WriteShareBoard(4);
    Open();
    CViewMulti* right = page->GetRightPane();
    ASSERT_NE(right, nullptr);
    const auto asked = [&](const std::string& code) {
        std::size_t n = 0;
        for (const Bytes& b : sent)
            for (std::size_t at = 0; at + 28 <= b.size(); ++at)
                n += Get16(b, at) == 0x0E06 && std::string(reinterpret_cast<const char*>(b.data() + at + 22), 6) == code;
        return n;
    };
    plat::App::processEvents();
    sent.clear();
    // The load holds every request back; asked twice meanwhile, the cells ask once after it.
    const int saved = GetRequestSwitch();
    SetRequestSwitch(0);
    right->RequestPageData();
    right->RequestPageData();
    EXPECT_TRUE(sent.empty());
    SetRequestSwitch(1);
    plat::App::processEvents();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(asked(std::to_string(600000 + i)), 1u) << i;
    // A load still running when the loop turns sends nothing, and the next ask waits again.
    sent.clear();
    SetRequestSwitch(0);
    right->RequestPageData();
    plat::App::processEvents();
    EXPECT_TRUE(sent.empty());
    right->RequestPageData();
    SetRequestSwitch(1);
    plat::App::processEvents();
    EXPECT_EQ(asked("600000"), 1u);
    SetRequestSwitch(saved);
}

// The cells follow the page's size: grown or shrunk, the grid fills the right pane and no cell
// reaches past it.
TEST_F(ViewSuspensionPageTest, TheCellsFitTheRightPaneAfterEverySize)
{
    option->strValue = "2*2";
    WriteShareBoard(4);
    Open();
    CViewMulti* right = page->GetRightPane();
    ASSERT_NE(right, nullptr);
    ASSERT_EQ(right->GetLayoutPanes().size(), 4u);
    const plat::Size sizes[] = {{1600, 928}, {700, 400}, {1272, 950}};
    for (const plat::Size& size : sizes) {
        page->moveWindow(plat::Rect{0, 0, size.cx, size.cy}, false);
        plat::App::processEvents();
        const plat::Rect pane = right->windowRect();
        EXPECT_LE(pane.right, page->windowRect().right) << size.cx;
        EXPECT_GE(pane.width(), size.cx - CViewSuspensionPage::kLeftWidth - 2) << size.cx;
        int widest = 0, lowest = 0;
        for (plat::Window* cell : right->GetLayoutPanes()) {
            const plat::Rect r = cell->windowRect();
            EXPECT_LE(r.right, pane.right) << size.cx << "x" << size.cy;
            EXPECT_LE(r.bottom, pane.bottom) << size.cx << "x" << size.cy;
            widest = std::max(widest, r.right);
            lowest = std::max(lowest, r.bottom);
        }
        // The grid takes the pane, but for the rounding of its halves and a gap.
        EXPECT_GE(widest, pane.right - 8) << size.cx;
        EXPECT_GE(lowest, pane.bottom - 8) << size.cy;
    }
}

TEST_F(ViewSuspensionPageTest, AHiddenLeftPanelOpensAtWidthZeroAndAToggleWritesItBack)
{
    WriteShareBoard(4);
    ASSERT_TRUE(plat::profile::writeString("悬浮看盘", std::string_view("左侧报价"), std::string_view("0"),
                                           GetUserDataPath(kFolderSetting) + CViewSuspensionPage::kPanelFile));
    Open();
    EXPECT_EQ(LeftWidth(), 0);
    EXPECT_FALSE(page->IsLeftPanelVisible());
    page->ShowLeftPanel(true);
    EXPECT_EQ(LeftWidth(), CViewSuspensionPage::kLeftWidth);
    EXPECT_EQ(PanelSetting(), "1");
    page->ShowLeftPanel(false);
    EXPECT_EQ(PanelSetting(), "0");
}

TEST_F(ViewSuspensionPageTest, TheGridCommandsSetTheLayoutAndReloadTheActivePage)
{
    option->strValue = "2*2";
    WriteShareBoard(16);
    Open();
    child->setActiveView(page);
    ASSERT_EQ(page->GetPaneCodes().size(), 4u);
    child->send(plat::WM_COMMAND, kCmdLayout3x3, 0);
    EXPECT_EQ(option->strValue, "3*3");
    ASSERT_NE(page->GetRightPane(), nullptr);
    EXPECT_EQ(page->GetPaneCodes().size(), 9u);
    EXPECT_EQ(page->GetRightPane()->GetInstrumentList().size(), 9u);
    child->setActiveView(nullptr);
}

TEST_F(ViewSuspensionPageTest, TheRequestCombinesTheFloatingQuotesWithTheCharts)
{
    WriteBlock({CodeInfo(0x1100, "000001"), CodeInfo(0x8100, "USD")});
    WriteShareBoard(4);
    Open();
    CViewMutiInfo* left = page->GetLeftPane();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(left->GetFloatQuoteView(), nullptr);
    EXPECT_FALSE(left->HasMode(CViewMutiInfo::kModeFloatQuotes));  // flash news at first
    sent.clear();
    left->SelectPage(2);  // the floating quotes: the page asks again
    EXPECT_TRUE(left->HasMode(CViewMutiInfo::kModeFloatQuotes));
    ASSERT_FALSE(sent.empty());
    // The combined request holds the floating view's 0x0E05 with its two codes.
    bool found = false;
    for (const Bytes& b : sent)
        for (std::size_t at = 0; at + 20 <= b.size(); ++at)
            if (Get16(b, at) == CViewUserDefIndex::kRequestQuoteList && Get32(b, at + 4) == left->GetFloatQuoteView()->GetOwnerWord() &&
                Get16(b, at + 16) == 2)
                found = true;
    EXPECT_TRUE(found);
    // Rebuilding the page's floating items reads the block again.
    WriteBlock({CodeInfo(0x1100, "000001")});
    RebuildPageFloatItems(page);
    EXPECT_EQ(FloatItemList().size(), 1u);
}

} // namespace
