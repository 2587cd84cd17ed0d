// The historical info-mine page: its after-hours index request and answer, the days newest
// first, the browser on a double-click, the favourites commands and the item's request through
// the frame's info page.
#include "view/pages/ViewInfoIndex.h"

#include "chart/objects/KtRequest.h"
#include "common/InfoPaths.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/StockLookup.h"
#include "controls/OstListCtrlBase.h"
#include "frame/FrameTestSupport.h"
#include "frame/session/DataRequest.h"
#include "host/CommandIds.h"
#include "info/DlgKtInfoDataBrowse.h"
#include "info/InfoOperateRequest.h"
#include "info/InfoStore.h"
#include "info/ViewInfo.h"
#include "platform/base/Archive.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Path.h"
#include "platform/controls/ListView.h"
#include "tests/common/instruments/InstrumentTestSupport.h"

#include "InfoAnswerTestSupport.h"
#include "news/NewsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace viewinfoindextest_local {

using infotest::AnswerTo;
using infotest::EventOf;
using infotest::TypeOf;

using frametest::FrameTest;

constexpr const char* kProvider = "测试资讯";

struct Sent {
    std::vector<std::uint8_t> bytes;
    std::uint32_t flags = 0;
};




InfoIndex Item(const char* title, int date, int time)
{
    InfoIndex i;
    i.setTitle(title);
    i.setDate(date);
    i.setSecondKey(time);
    return i;
}

std::string Items(std::initializer_list<InfoIndex> items)
{
    std::string out;
    for (const InfoIndex& i : items) out.append(reinterpret_cast<const char*>(i.bytes.data()), i.bytes.size());
    return out;
}

class AnsweredPage : public CViewInfoIndex {
public:
    ~AnsweredPage() override { destroy(); }
    bool AskYesNo(const std::string&, const std::string&) override { return true; }
    void ShowMessage(const std::string& text, const std::string&) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

class ViewInfoIndexTest : public FrameTest {
protected:
    static void SetUpTestSuite()
    {
        newstest::EnsureApp();
        FrameTest::SetUpTestSuite();
    }
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(infotest::LoadShanghaiStock());
        frame = Open("mine", plat::Rect {0, 0, 800, 600});
        ASSERT_NE(frame, nullptr);
        SetInfoProvider(kProvider, false);
        const std::string section = std::string("[") + kProvider + "]\n上证盘后资讯路径=mine/%s.lst;mine/%s;txt\n";
        std::ofstream(dir / "Setting" / "infopath.ini") << section;
        std::ofstream(dir / "Setting" / "secrettree.ini") << section;
        SetDataRequestSenderForTests([this](const std::uint8_t* p, int n, std::uint32_t flags, int) {
            sent.push_back({std::vector<std::uint8_t>(p, p + n), flags});
            return n;
        });
        page = std::make_unique<AnsweredPage>();
        ASSERT_TRUE(page->createChild(*frame, plat::Rect {0, 0, 400, 300}, 1, plat::WS_CHILD | plat::WS_VISIBLE));
        page->onInitialUpdate();
    }
    void TearDown() override
    {
        if (CDlgKtInfoDataBrowse* popup = CDlgKtInfoDataBrowse::GetInstance()) popup->destroy();
        page.reset();
        SetDataRequestSenderForTests({});
        ResetInfoProviderForTests();
        ClearAllBourses();
        FrameTest::TearDown();
    }
    // The page's request for the instrument, answered with the items.
    void Answer(const std::string& items)
    {
        const CodeInfo code(0x1101, "600000");
        page->ShowStock(FindStockByCodeInfo(&code, false), 1, 0, 0);
        int length = 0;
        const std::uint8_t* request = page->BuildRequest(nullptr, NextRequestSerial(1), &length, 0, 0, nullptr, nullptr);
        ASSERT_NE(request, nullptr);
        ASSERT_EQ(length, 420);
        const std::vector<std::uint8_t> answer = AnswerTo(request, length, items);
        const CommEventRecord event = EventOf(answer);
        EXPECT_EQ(page->OnAcceptData(0, &event), -1);
    }
    CKtChildFrame* frame = nullptr;
    std::unique_ptr<AnsweredPage> page;
    std::vector<Sent> sent;
};

TEST_F(ViewInfoIndexTest, AnAnswerOfTwoDaysListsTheLaterDayFirstKeepingEachDaysOrder)
{
    ASSERT_NE(page->GetList(), nullptr);
    EXPECT_EQ(page->GetList()->controlId(), CViewInfoIndex::kListId);
    Answer(Items({Item("早一", 20240104, 93000), Item("早二", 20240104, 100000), Item("晚一", 20240105, 93000),
                  Item("晚二", 20240105, 140000)}));
    COstListCtrlBase* list = page->GetList();
    ASSERT_EQ(list->getItemCount(), 4);
    EXPECT_EQ(list->getItemText(0, 0), "2024年01月05日09:30:00   晚一");
    EXPECT_EQ(list->getItemText(1, 0), "2024年01月05日14:00:00   晚二");
    EXPECT_EQ(list->getItemText(2, 0), "2024年01月04日09:30:00   早一");
    EXPECT_EQ(list->getItemText(3, 0), "2024年01月04日10:00:00   早二");
    EXPECT_EQ(page->text(), "浦发银行-信息地雷");
    ASSERT_NE(page->GetInfoMineList(), nullptr);
    EXPECT_EQ(page->GetInfoMineList()->size(), 2u);

    // Another owner's answer, or no answer, changes nothing.
    const std::vector<std::uint8_t> stray(420, 0);
    const CommEventRecord event = EventOf(stray);
    EXPECT_EQ(page->OnAcceptData(0, &event), -1);
    EXPECT_EQ(page->OnAcceptData(0, nullptr), -2);
    EXPECT_EQ(list->getItemCount(), 4);
}

TEST_F(ViewInfoIndexTest, ADoubleClickOpensTheBrowserWithoutItsListOnThatRecord)
{
    Answer(Items({Item("甲", 20240104, 93000), Item("乙", 20240105, 93000), Item("丙", 20240105, 100000)}));
    COstListCtrlBase* list = page->GetList();
    const plat::LParam record = plat::LParam(list->getItemData(1));
    EXPECT_EQ(page->send(kListOwnerMessage, plat::WM_LBUTTONDBLCLK, 0), -1);
    EXPECT_EQ(CDlgKtInfoDataBrowse::GetInstance(), nullptr);
    EXPECT_EQ(page->send(kListOwnerMessage, plat::WM_LBUTTONDBLCLK, record), -1);
    CDlgKtInfoDataBrowse* browser = CDlgKtInfoDataBrowse::GetInstance();
    ASSERT_NE(browser, nullptr);
    EXPECT_FALSE(browser->IsListShown());
    const int mark = browser->GetList()->getNextItem(-1, plat::LVNI_SELECTED);
    ASSERT_GE(mark, 0);
    EXPECT_EQ(browser->GetItemRecord(mark)->item.title(), "丙");
    EXPECT_EQ(page->GetPendingRecord(), reinterpret_cast<const void*>(record));
}

TEST_F(ViewInfoIndexTest, AddingToTheFavouritesGoesThroughTheChildFrame)
{
    Answer(Items({Item("甲", 20240105, 93000)}));
    page->GetList()->setItemState(0, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
    EXPECT_TRUE(page->OnUpdatePageCommand(kCmdAddToFavourites));
    EXPECT_FALSE(page->OnUpdatePageCommand(kCmdDeleteFavourites));  // no favourite records
    EXPECT_EQ(page->OnPageCommand(kCmdAddToFavourites), 1);
    const std::vector<InfoIndexRecord> kept = ReadInfoIndexFile(GetInfoDataSubDir("") + kInfoFavouritesFile);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].item.title(), "甲");
    EXPECT_EQ(CodeInfo::fromBytes(kept[0].code.data()), CodeInfo(0x1101, "600000"));
    EXPECT_EQ(kept[0].source, JoinInfoSourceEntry(kInfoMineKeyPattern, "", "", "infopath.ini"));
    EXPECT_EQ(page->messages, std::vector<std::string> {"成功加入资讯收藏夹!"});
}

TEST_F(ViewInfoIndexTest, DeletingEveryFavouriteRecordRemovesTheFile)
{
    const std::string file = GetInfoDataSubDir("") + "我的.fav";
    std::vector<InfoIndexRecord> records(2);
    records[0].item = Item("一", 20240105, 93000);
    records[1].item = Item("二", 20240105, 100000);
    ASSERT_TRUE(WriteInfoIndexRecords(file, {&records[0], &records[1]}));
    const std::vector<InfoIndexRecord> listed = ReadInfoIndexFile(file);
    page->ShowInfoItems("", nullptr, nullptr, nullptr, nullptr, "", file, "", "", &listed, 0);
    COstListCtrlBase* list = page->GetList();
    ASSERT_EQ(list->getItemCount(), 2);
    list->setItemState(1, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
    list->setItemState(0, 0, plat::LVIS_SELECTED);
    ASSERT_TRUE(page->OnUpdatePageCommand(kCmdDeleteFavourites));
    page->OnPageCommand(kCmdDeleteFavourites);
    ASSERT_EQ(ReadInfoIndexFile(file).size(), 1u);
    EXPECT_EQ(list->getItemCount(), 1);
    page->OnPageCommand(kCmdSelectAll);
    page->OnPageCommand(kCmdDeleteFavourites);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ViewInfoIndexTest, TheItemGoesToTheFramesInfoPageWithTheListsFlags)
{
    CViewInfo info;
    ASSERT_TRUE(info.createChild(*frame, plat::Rect {0, 0, 200, 100}, 7, plat::WS_CHILD | plat::WS_VISIBLE));
    EXPECT_EQ(page->AskInfoPage(1), &info);
    const CodeInfo code(0x1101, "600000");
    page->ShowStock(FindStockByCodeInfo(&code, false), 1, 0, 0);
    InfoIndex item = Item("甲", 20240105, 93000);
    item.setFilePath("x.txt");
    std::vector<InfoIndex*> items {&item};
    page->ShowInfoItems(kInfoMineKeyPattern, &item, nullptr, nullptr, &items, "", "", "", "secrettree.ini", nullptr,
                        'Y');
    EXPECT_EQ(page->GetListModeChar(), 'Y');
    // The page's pending record is the list's copy the double-click names.
    const plat::LParam copy = plat::LParam(page->GetList()->getItemData(0));
    page->send(kListOwnerMessage, plat::WM_LBUTTONDBLCLK, copy);
    if (CDlgKtInfoDataBrowse* popup = CDlgKtInfoDataBrowse::GetInstance()) popup->destroy();
    sent.clear();
    page->SendPageRequest();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(TypeOf(sent[0].bytes), kInfoTextRequestType);
    EXPECT_EQ(sent[0].flags, 13u);
    std::int32_t owner = 0;
    std::memcpy(&owner, sent[0].bytes.data() + kRequestOwnerAt, 4);
    EXPECT_EQ(plat::WindowId(owner), info.id());
}

TEST_F(ViewInfoIndexTest, TheArchiveAndTheClearMessage)
{
    RegisterInfoIndexViewClass();
    EXPECT_NE(plat::ClassRegistry::create<plat::View>("CViewInfoIndex"), nullptr);
    plat::Archive out;
    page->SerializeSubView(out);
    const std::vector<std::uint8_t> bytes = out.data();
    AnsweredPage other;
    plat::Archive in {std::span<const std::uint8_t>(bytes)};
    other.SerializeSubView(in);
    EXPECT_EQ(other.GetTitle(), "历史信息地雷");
    const std::vector<std::uint8_t> shortBytes {1};
    plat::Archive truncated {std::span<const std::uint8_t>(shortBytes)};
    other.SerializeSubView(truncated);
    EXPECT_EQ(other.GetTitle(), "历史信息地雷");

    Answer(Items({Item("甲", 20240105, 93000)}));
    const plat::MsgId message = plat::registerMessage(kMsgInfoModuleOperate);
    EXPECT_EQ(page->send(message, 2, 0), plat::LParam(-1));
    EXPECT_EQ(page->send(message, kInfoOperateClear, 0), 0);
    EXPECT_EQ(page->GetList()->getItemCount(), 0);
}

}  // namespace viewinfoindextest_local
