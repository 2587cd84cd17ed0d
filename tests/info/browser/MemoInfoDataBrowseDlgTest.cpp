// The memo browser: its files under Memo/<code>/, the titles it makes, the notes it keeps
// apart, and the dialog's code box, drags, page refresh and keys.
#include "info/browser/MemoInfoDataBrowseDlg.h"

#include "host/Messages.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/StockLookup.h"
#include "formula/data/DragDataInfo.h"
#include "frame/FrameTestSupport.h"
#include "host/DialogOpeners.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/controls/ComboBox.h"
#include "platform/ui/Input.h"
#include "platform/ui/TestSupport.h"
#include "view/ViewCutPage.h"

#include "tests/common/instruments/InstrumentTestSupport.h"

#include <filesystem>
#include <unistd.h>

namespace memobrowsertest_local {

namespace fs = std::filesystem;

// A page that shows an instrument and keeps the refreshes it is asked for.
class InstrumentPage : public CViewCutPage {
public:
    StockUserInfo* stock = nullptr;
    std::vector<int> refreshes;
    ~InstrumentPage() override { destroy(); }
    StockUserInfo* GetCurrentStock(int = 0, int = 0) override { return stock; }
    int RefreshPage(int code, int) override
    {
        refreshes.push_back(code);
        return 0;
    }
};

std::string Read(const fs::path& p)
{
    std::string s;
    return plat::readFile(p.string(), s) ? s : "(missing)";
}

class MemoBrowserTest : public frametest::FrameTest {
protected:
    void SetUp() override
    {
        frametest::FrameTest::SetUp();
        std::vector<instrtest::WireStock> stocks {{"浦发银行", 0x1101, "600000", 1000, 0},
                                                 {"华夏银行", 0x1101, "600015", 1000, 0}};
        instrtest::WireType a {"A股", 0x1101, 2, 0};
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20051215, 1, {a}, stocks)), nullptr);
        frame = Open("memo", plat::Rect {0, 0, 600, 400});
        ASSERT_NE(frame, nullptr);
        plat::test::useTestClock(true);
        plat::test::setTestWallClock(1700000000);
    }
    void TearDown() override
    {
        if (CMemoInfoDataBrowseDlg* d = GetMemoBrowser()) d->destroy();
        plat::test::useTestClock(false);
        ClearAllBourses();
        frametest::FrameTest::TearDown();
    }
    CMemoInfoDataBrowseDlg* Browser(const std::string& code = "600000")
    {
        CMemoInfoDataBrowseDlg* d = OpenMemoBrowser(main.id(), code, false, false);
        EXPECT_NE(d, nullptr);
        return d;
    }
    fs::path Memo(const std::string& rest = {}) const { return dir / "Memo" / rest; }
    // Two saved notes of 600000, made a minute apart: the first typed before there is a note.
    void WriteTwoNotes()
    {
        CMemoInfoDataBrowseDlg* d = Browser();
        d->GetTextBox()->setText("第一条");
        d->SaveCurrent(false);
        plat::test::setTestWallClock(plat::nowUtc() + 60);
        d->OnNewNote();
        d->GetTextBox()->setText("第二条");
        d->SaveCurrent(false);
        ASSERT_TRUE(d->SaveIndex());
    }
    std::vector<MemoIndexRecord> Index(const std::string& code = "600000") const
    {
        const std::string bytes = Read(Memo(code + "/" + code + ".idx"));
        std::vector<MemoIndexRecord> out;
        for (std::size_t at = 0; at + MemoIndexRecord::kImageSize <= bytes.size(); at += MemoIndexRecord::kImageSize)
            out.push_back(MemoIndexRecord::FromBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at));
        return out;
    }
    CKtChildFrame* frame = nullptr;
};

TEST_F(MemoBrowserTest, AnEmptyNoteSavesThePlaceholderAndLongFirstLinesAreCut)
{
    CMemoInfoDataBrowseDlg* d = Browser();
    // 新建 on an empty list saves the (empty) boxes first.
    d->OnNewNote();
    std::string line;
    for (int i = 0; i < 40; ++i) line += "长";
    d->GetTextBox()->setText(line + "\nsecond line");
    d->SaveCurrent(false);
    ASSERT_TRUE(d->SaveIndex());
    const std::vector<MemoIndexRecord> index = Index();
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index[0].title, kMemoEmptyText);
    EXPECT_EQ(Read(Memo("600000/" + std::to_string(index[0].created) + ".cnt")), kMemoEmptyText);
    EXPECT_EQ(plat::toGbk(index[1].title).size(), 64u);
    EXPECT_EQ(index[1].title, line.substr(0, 32 * 3));
    EXPECT_EQ(d->GetTitleBox()->text(), index[1].title);
}

TEST_F(MemoBrowserTest, NotesOfOneSecondKeepTheirOwnFilesAndANewUnsavedNoteIsLeftOut)
{
    CMemoInfoDataBrowseDlg* d = Browser();
    d->GetTextBox()->setText("one");
    d->OnNewNote();  // saves "one" first, then the new note in the same second
    d->GetTextBox()->setText("two");
    d->SaveCurrent(false);
    // With no row selected, the boxes saved make a further note: in the same second too.
    d->GetList().setItemState(-1, 0, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    ASSERT_EQ(d->SelectedRecord(), nullptr);
    d->GetTextBox()->setText("three");
    d->GetTitleBox()->setText("");
    d->SaveCurrent(false);
    d->OnNewNote();  // never saved
    ASSERT_TRUE(d->SaveIndex());
    const std::vector<MemoIndexRecord> index = Index();
    ASSERT_EQ(index.size(), 3u);
    EXPECT_NE(index[0].created, index[1].created);
    EXPECT_NE(index[0].created, index[2].created);
    EXPECT_NE(index[1].created, index[2].created);
    EXPECT_EQ(Read(Memo("600000/" + std::to_string(index[0].created) + ".cnt")), "one");
    EXPECT_EQ(Read(Memo("600000/" + std::to_string(index[1].created) + ".cnt")), "two");
    EXPECT_EQ(Read(Memo("600000/" + std::to_string(index[2].created) + ".cnt")), "three");
}

TEST_F(MemoBrowserTest, AnIndexIsReadByWholeRecordsAndDeletingTheLastNoteRemovesTheFolder)
{
    fs::create_directories(Memo("600000"));
    MemoIndexRecord r;
    r.title = "旧";
    r.dateNumber = 20200101;
    r.created = 5;
    frametest::WriteFile(Memo("600000/600000.idx"), r.ToBytes() + r.ToBytes() + std::string(30, 'x'));
    frametest::WriteFile(Memo("600000/5.cnt"), plat::toGbk("旧的内容"));
    CMemoInfoDataBrowseDlg* d = Browser();
    ASSERT_EQ(d->GetList().getItemCount(), 2);
    EXPECT_EQ(d->GetList().getItemText(0, 0), "旧");
    EXPECT_EQ(d->GetList().getItemText(0, 1), "2020/01/01");
    EXPECT_EQ(d->GetTextBox()->text(), "旧的内容");  // a GBK note reads as it was written
    d->OnDeleteNote(false);
    d->OnDeleteNote(false);
    EXPECT_EQ(d->GetList().getItemCount(), 0);
    d->OnCloseDialog();
    EXPECT_FALSE(fs::exists(Memo("600000")));
    EXPECT_TRUE(fs::exists(Memo()));
}

TEST_F(MemoBrowserTest, AChangedNoteIsSavedIntoItselfWhenAnotherIsChosen)
{
    WriteTwoNotes();
    CMemoInfoDataBrowseDlg* d = GetMemoBrowser();
    d->SetInstrument(nullptr, false);
    ASSERT_EQ(d->GetList().getItemCount(), 2);
    d->GetTextBox()->setText("改过的第一条");
    d->GetList().setItemState(1, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    EXPECT_EQ(d->GetTextBox()->text(), "第二条");
    const std::vector<MemoIndexRecord> index = Index();
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(Read(Memo("600000/" + std::to_string(index[0].created) + ".cnt")), "改过的第一条");
    EXPECT_EQ(Read(Memo("600000/" + std::to_string(index[1].created) + ".cnt")), "第二条");
}

TEST_F(MemoBrowserTest, AReadOnlyFolderKeepsTheOldIndex)
{
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    WriteTwoNotes();
    const std::string before = Read(Memo("600000/600000.idx"));
    CMemoInfoDataBrowseDlg* d = GetMemoBrowser();
    d->OnDeleteNote(false);
    fs::permissions(Memo("600000"), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(d->SaveIndex());
    fs::permissions(Memo("600000"), fs::perms::owner_all);
    EXPECT_EQ(Read(Memo("600000/600000.idx")), before);
}

TEST_F(MemoBrowserTest, TheCodeBoxListsTheFoldersAndChoosingSavesFirst)
{
    fs::create_directories(Memo("600015"));
    fs::create_directories(Memo("123456"));
    CMemoInfoDataBrowseDlg* d = Browser();
    plat::ComboBox* combo = d->GetCodeCombo();
    ASSERT_NE(combo, nullptr);
    std::vector<std::string> entries;
    for (int i = 0; i < combo->getCount(); ++i) entries.push_back(combo->getLBText(i));
    EXPECT_EQ(entries, (std::vector<std::string> {"123456", "600015 华夏银行"}));
    EXPECT_EQ(d->text(), "备忘录 [ 600000 浦发银行 ] ");
    d->GetTextBox()->setText("浦发的");
    d->SaveCurrent(false);
    d->GetTextBox()->setText("浦发的, 改过");
    combo->chooseItem(1);
    EXPECT_EQ(d->GetCode().codeText(), "600015");
    const std::vector<MemoIndexRecord> index = Index();
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ(Read(Memo("600000/" + std::to_string(index[0].created) + ".cnt")), "浦发的, 改过");
    // The folder made by the save has its entry now.
    entries.clear();
    for (int i = 0; i < combo->getCount(); ++i) entries.push_back(combo->getLBText(i));
    EXPECT_EQ(entries.size(), 3u);
}

TEST_F(MemoBrowserTest, ADraggedCodeSwitchesAndTheActivePageOfTheCodeIsRefreshed)
{
    auto page = std::make_unique<InstrumentPage>();
    ASSERT_TRUE(page->createView(*frame, plat::Rect {0, 0, 300, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
    frame->setActiveView(page.get(), false);
    StockUserInfo* pudong = FindStockByCode("600000", 0);
    ASSERT_NE(pudong, nullptr);
    page->stock = pudong;
    CMemoInfoDataBrowseDlg* d = Browser("600015");
    d->GetTextBox()->setText("华夏");
    d->SaveCurrent(false);
    d->SaveIndex();
    EXPECT_TRUE(page->refreshes.empty());  // the page shows another code
    formula::DragDataInfo drag;
    std::uint8_t image[8];
    pudong->key.toBytes(image);
    drag.SetCode(image);
    EXPECT_EQ(d->send(plat::registerMessage(kMsgCompileDragData), 0, reinterpret_cast<plat::LParam>(&drag)), 0);
    EXPECT_EQ(d->GetCode().codeText(), "600000");
    EXPECT_EQ(plat::Window::focus(), d->GetCodeCombo()->id());
    d->GetTextBox()->setText("浦发");
    d->SaveCurrent(false);
    ASSERT_TRUE(d->SaveIndex());
    EXPECT_EQ(page->refreshes, (std::vector<int> {int(plat::registerMessage(kMsgCompileUpdateData))}));
    frame->setActiveView(nullptr, false);
}

TEST_F(MemoBrowserTest, TheMenuCommandsOpenerShowsTheActivePagesInstrument)
{
    RegisterMemoBrowserOpener();
    auto page = std::make_unique<InstrumentPage>();
    ASSERT_TRUE(page->createView(*frame, plat::Rect {0, 0, 300, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
    frame->setActiveView(page.get(), false);
    page->stock = FindStockByCode("600015", 0);
    ASSERT_NE(page->stock, nullptr);
    EXPECT_EQ(OpenDialog("CMemoInfoDataBrowseDlg", frame, false), plat::IDOK);
    ASSERT_NE(GetMemoBrowser(), nullptr);
    EXPECT_EQ(GetMemoBrowser()->GetCode().codeText(), "600015");
    EXPECT_TRUE(GetMemoBrowser()->isVisible());
    frame->setActiveView(nullptr, false);
    RegisterDialogOpener("CMemoInfoDataBrowseDlg", nullptr);
}

TEST_F(MemoBrowserTest, CtrlEnterClosesAsTheCloseButtonAndTheOpenerRestores)
{
    CMemoInfoDataBrowseDlg* d = Browser();
    d->show(plat::SW_MINIMIZE);
    EXPECT_EQ(Browser("600015"), d);
    EXPECT_EQ(d->style() & plat::WS_MINIMIZE, 0u);
    EXPECT_EQ(d->GetCode().codeText(), "600015");
    d->GetTextBox()->setText("关前写的");
    d->GetTextBox()->setFocus();
    plat::test::injectKey(*d->GetTextBox(), plat::WM_KEYDOWN, plat::VK_CONTROL, plat::MK_CONTROL);
    plat::test::injectKey(*d->GetTextBox(), plat::WM_KEYDOWN, plat::VK_RETURN, plat::MK_CONTROL);
    plat::App::processEvents(0);
    plat::test::injectKey(main, plat::WM_KEYUP, plat::VK_CONTROL);
    EXPECT_EQ(GetMemoBrowser(), nullptr);
    const std::vector<MemoIndexRecord> index = Index("600015");
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ(index[0].title, "关前写的");
}

} // namespace memobrowsertest_local
