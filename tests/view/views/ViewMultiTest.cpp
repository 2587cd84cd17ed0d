// The multi-chart page: which instrument, period and day each pane shows, the composite ranking
// answer split over the ranking panes with its refresh, the paging keys and the floating board.
#include "tests/frame/GridChildFrameFixture.h"

#include "chart/objects/KtRequest.h"
#include "common/FolderBuilder.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/settings/PublicData.h"
#include "frame/session/DataRequest.h"
#include "host/CommandIds.h"
#include "host/KeyInput.h"
#include "platform/base/Archive.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Profile.h"
#include "platform/base/Time.h"
#include "platform/frame/MdiFrame.h"
#include "platform/ui/TestSupport.h"
#include "data/comm/QuoteListRequest.h"
#include "quote/pages/OstGridTableSpe.h"
#include "view/core/PageOpenServices.h"
#include "view/core/ST_SplitterWnd.h"
#include "quote/pages/RankPanelInfo.h"
#include "view/views/ViewMulti.h"
#include "view/views/ViewReport.h"

#include <cstring>
#include <filesystem>

namespace view_multi_local {

// A chart pane that keeps the records it is built for and the instruments it is shown.
class RecordingPane : public CViewMulti {
public:
    std::vector<formula::FormulaParamInfo> built;
    std::vector<const StockUserInfo*> shown;
    int CreateViewObjects(const formula::FormulaParamInfo* record, int, int, int, int) override
    {
        built.push_back(*record);
        SetCurrentCode(record);
        return 1;
    }
    int ShowStock(const StockUserInfo* stock, std::uint32_t, std::intptr_t, std::intptr_t) override
    {
        shown.push_back(stock);
        formula::FormulaParamInfo code = *GetCurrentCode();
        code.market = stock->key.market;
        std::memcpy(code.code, stock->key.code, sizeof code.code);
        SetCurrentCode(&code);
        return 1;
    }
    StockUserInfo* GetCurrentStock(int, int) override
    {
        const CodeInfo key(GetCurrentCode()->market, std::string_view(GetCurrentCode()->code, 6));
        return FindStockByCodeInfo(&key, false);
    }
    int PassKeyToObjects(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override
    {
        objectKeys.push_back(key);
        return CViewMulti::PassKeyToObjects(key, repeat, flags);
    }
    std::vector<std::uint32_t> objectKeys;
};
const plat::ClassRegistration<plat::View, RecordingPane> g_pane("TestMultiRecordingPane");

// A child frame that takes the records of handle 7 for the local store's.
class LocalStoreFrame : public CKtChildFrame {
public:
    int IsLocalData(void* record) override
    {
        return record && static_cast<const CommEventRecord*>(record)->handle == 7 ? 1 : 0;
    }
};
const plat::ClassRegistration<plat::MdiChild, LocalStoreFrame> g_frame("ViewMultiLocalStoreFrame");

class ViewMultiTest : public gridtabletest::ChildFrameFixture {
protected:
    ViewMultiTest() : ChildFrameFixture("ViewMultiLocalStoreFrame") {}
    void SetUp() override
    {
        ChildFrameFixture::SetUp();
        RegisterReportViewClasses();
        if (!GetPublicData()->LookupSetting(26187)) GetPublicData()->LoadSettings();
        m_option = GetPublicData()->LookupSetting(26187);
        if (m_option) m_saved = m_option->strValue;
        SetDataRequestSenderForTests([](const std::uint8_t*, int length, std::uint32_t, int) { return length; });
        page = new CViewMulti;
        m_page.reset(page);
        ASSERT_TRUE(page->createView(*child, plat::Rect{0, 0, 600, 450}, 7100, nullptr));
    }
    void TearDown() override
    {
        if (m_option) m_option->strValue = m_saved;
        SetDataRequestSenderForTests({});
        SetKeyInputBuffer("");
        SetKeyInputCode(CodeInfo());
        if (page->exists()) page->destroy();
        m_page.reset();
        ChildFrameFixture::TearDown();
    }
    void Layout(const char* grid)
    {
        ASSERT_NE(m_option, nullptr);
        m_option->strValue = grid;
    }
    std::vector<StockUserInfo*> Shares(int n)
    {
        std::vector<StockUserInfo*> list;
        for (int i = 0; i < n; ++i) list.push_back(Share(i));
        return list;
    }
    formula::FormulaParamInfo Record(const StockUserInfo* stock, std::int32_t kind = 96)
    {
        formula::FormulaParamInfo record;
        record.first = kind;
        if (stock) {
            record.market = stock->key.market;
            std::memcpy(record.code, stock->key.code, sizeof record.code);
        }
        return record;
    }
    std::vector<RecordingPane*> Panes()
    {
        std::vector<RecordingPane*> panes;
        for (CViewMulti* p : CViewMulti::GetPaneList()) panes.push_back(dynamic_cast<RecordingPane*>(p));
        return panes;
    }
    std::string CodeOf(const formula::FormulaParamInfo& r) { return std::string(r.code, 6); }

    CViewMulti* page = nullptr;
    std::unique_ptr<CViewMulti> m_page;
    OstSettingProperty* m_option = nullptr;
    std::string m_saved;
};

TEST_F(ViewMultiTest, MultiStockPanesStartAtTheRecordsInstrumentAndAShortListRepeats)
{
    Layout("3*3");
    std::vector<StockUserInfo*> list = Shares(12);
    formula::FormulaParamInfo record = Record(list[3]);
    page->SetLayout("TestMultiRecordingPane", kCmdMultiStock, &record, &list);
    std::vector<RecordingPane*> panes = Panes();
    ASSERT_EQ(panes.size(), 9u);
    for (int k = 0; k < 9; ++k) {
        ASSERT_EQ(panes[std::size_t(k)]->built.size(), 1u);
        EXPECT_EQ(CodeOf(panes[std::size_t(k)]->built[0]), list[std::size_t(3 + k)]->key.codeText()) << k;
        EXPECT_EQ(panes[std::size_t(k)]->built[0].first, 96);
    }
    EXPECT_EQ(page->GetListStart(), 3);
    EXPECT_EQ(page->GetTitleText(), "多股票组合");

    Layout("2*2");
    std::vector<StockUserInfo*> two = Shares(2);
    formula::FormulaParamInfo kline = Record(nullptr, 105);
    kline.second = 12;
    page->SetLayout("TestMultiRecordingPane", kCmdMultiStock, &kline, &two);
    panes = Panes();
    ASSERT_EQ(panes.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(CodeOf(panes[std::size_t(k)]->built[0]), two[std::size_t(k % 2)]->key.codeText()) << k;
        // A period beyond 9 falls back to the day bars.
        EXPECT_EQ(panes[std::size_t(k)]->built[0].second, 0x20000 + 6);
    }
    EXPECT_EQ(page->GetInstrumentList().size(), 4u);
}

// A multi-chart page that counts its redraws.
class RedrawCountingPage : public CViewMulti {
public:
    int redraws = 0;
    void RedrawContent() override
    {
        ++redraws;
        CViewMulti::RedrawContent();
    }
};

// The ranking menus open on the multi-chart page. After 多股票组合 the frame's active page is one
// of that page's chart panes, which the ranking grids replace: the page itself is redrawn.
TEST_F(ViewMultiTest, ARankingOverTheChartPanesOfTheFramesActivePaneLaysOutThePage)
{
    auto owned = std::make_unique<RedrawCountingPage>();
    RedrawCountingPage* multi = owned.get();
    ASSERT_TRUE(multi->createView(*child, plat::Rect{0, 0, 600, 450}, 7101, nullptr));
    Layout("2*2");
    std::vector<StockUserInfo*> list = Shares(4);
    formula::FormulaParamInfo record = Record(list[0]);
    multi->SetLayout("TestMultiRecordingPane", kCmdMultiStock, &record, &list);
    std::vector<RecordingPane*> panes = Panes();
    ASSERT_EQ(panes.size(), 4u);
    child->setActiveView(panes[1], false);
    ASSERT_EQ(child->GetActivePage(), panes[1]);

    struct Frames : PageOpenServices {
        CKtChildFrame* frame = nullptr;
        PageFrame* OpenPageFrame(int, bool) override { return frame; }
    } frames;
    frames.frame = child;
    SetPageOpenServicesForTests(&frames);
    formula::FormulaParamInfo ranking;
    ranking.first = 304;
    ranking.market = 0x1141;
    const int shown = page->Openers().OpenLinkedMultiChart(&ranking);
    SetPageOpenServicesForTests(nullptr);

    EXPECT_EQ(shown, 1);
    EXPECT_EQ(multi->GetTitleText(), "A股综合排名");
    EXPECT_NE(multi->FindRankingPane(1, nullptr), nullptr);
    EXPECT_EQ(multi->redraws, 1);
    child->setActiveView(nullptr, false);
    multi->destroy();
}

TEST_F(ViewMultiTest, MultiPeriodPanesShowTheIntradayChartThenKLinesFromPeriodTwo)
{
    std::vector<StockUserInfo*> list = Shares(3);
    formula::FormulaParamInfo record = Record(list[0]);
    page->SetLayout("TestMultiRecordingPane", kCmdMultiPeriod, &record, &list);
    std::vector<RecordingPane*> panes = Panes();
    ASSERT_EQ(panes.size(), 8u);
    EXPECT_EQ(panes[0]->built[0].first, 96);
    EXPECT_EQ(panes[0]->built[0].second, 0x20030);
    const int periods[] = {2, 3, 4, 5, 6, 7, 8};
    for (int k = 1; k < 8; ++k) {
        EXPECT_EQ(panes[std::size_t(k)]->built[0].first, 105) << k;
        EXPECT_EQ(panes[std::size_t(k)]->built[0].second, 0x10000 + periods[k - 1]) << k;
    }
    // An empty list stops the build before a pane is touched.
    std::vector<StockUserInfo*> none;
    page->SetLayout("TestMultiRecordingPane", kCmdMultiPeriod, &record, &none);
    for (CViewMulti* p : CViewMulti::GetPaneList()) EXPECT_TRUE(dynamic_cast<RecordingPane*>(p)->built.empty());
}

TEST_F(ViewMultiTest, PagingKeysMoveTheListStartByAPageOfPanes)
{
    Layout("3*3");
    std::vector<StockUserInfo*> list = Shares(12);
    formula::FormulaParamInfo record = Record(list[0]);
    page->SetLayout("TestMultiRecordingPane", kCmdMultiStock, &record, &list);
    std::vector<RecordingPane*> panes = Panes();
    ASSERT_EQ(panes.size(), 9u);
    plat::Msg down{panes[0]->id(), plat::WM_KEYDOWN, plat::VK_NEXT, 1, {}};
    EXPECT_EQ(page->OnParentMessage(panes[0], &down), 1);
    const int afterDown[] = {9, 10, 11, 0, 1, 2, 3, 4, 5};
    for (int k = 0; k < 9; ++k) {
        ASSERT_FALSE(panes[std::size_t(k)]->shown.empty());
        EXPECT_EQ(panes[std::size_t(k)]->shown.back(), list[std::size_t(afterDown[k])]) << k;
    }
    plat::Msg up{panes[0]->id(), plat::WM_KEYDOWN, plat::VK_PRIOR, 1, {}};
    EXPECT_EQ(page->OnParentMessage(panes[0], &up), 1);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(panes[std::size_t(k)]->shown.back(), list[std::size_t(k)]) << k;

    // End shows the last page's worth; the stored start does not move.
    plat::Msg end{panes[0]->id(), plat::WM_KEYDOWN, plat::VK_END, 1, {}};
    EXPECT_EQ(page->OnParentMessage(panes[0], &end), 1);
    EXPECT_EQ(panes[0]->shown.back(), list[3]);
    EXPECT_EQ(page->GetListStart(), 0);
    // The page's own message and other messages are not taken.
    EXPECT_EQ(page->OnParentMessage(page, &down), 0);
    plat::Msg up2{panes[0]->id(), plat::WM_KEYUP, plat::VK_NEXT, 1, {}};
    EXPECT_EQ(page->OnParentMessage(panes[0], &up2), 0);
}

// The zoom keys reach the chart objects of the active pane; the sign keys are left to the page.
TEST_F(ViewMultiTest, TheZoomKeysReachTheActivePanesObjectsAndTheSignsAreLeft)
{
    Layout("3*3");
    std::vector<StockUserInfo*> list = Shares(12);
    formula::FormulaParamInfo record = Record(list[0]);
    page->SetLayout("TestMultiRecordingPane", kCmdMultiStock, &record, &list);
    std::vector<RecordingPane*> panes = Panes();
    ASSERT_EQ(panes.size(), 9u);
    struct Case {
        std::uint32_t key;
        int taken;
    } cases[] = {
        {plat::VK_UP, 1}, {plat::VK_DOWN, 1}, {plat::VK_ADD, 0}, {plat::VK_SUBTRACT, 0},
        {plat::VK_OEM_PLUS, 0}, {plat::VK_OEM_MINUS, 0}, {plat::VK_LEFT, 0},
    };
    for (const Case& c : cases) {
        for (RecordingPane* pane : panes) pane->objectKeys.clear();
        plat::Msg key{panes[4]->id(), plat::WM_KEYDOWN, c.key, 1, {}};
        EXPECT_EQ(page->OnParentMessage(panes[4], &key), c.taken) << c.key;
        EXPECT_EQ(panes[0]->objectKeys, c.taken ? std::vector<std::uint32_t>{c.key} : std::vector<std::uint32_t>{})
            << c.key;
        for (std::size_t k = 1; k < panes.size(); ++k) EXPECT_TRUE(panes[k]->objectKeys.empty()) << c.key << " " << k;
    }
}

TEST_F(ViewMultiTest, EndWithFewerInstrumentsThanPanesStartsAtZeroAndEscRestoresTheGrid)
{
    Layout("3*3");
    std::vector<StockUserInfo*> list = Shares(4);
    formula::FormulaParamInfo record = Record(list[0]);
    page->SetLayout("TestMultiRecordingPane", kCmdMultiStock, &record, &list);
    std::vector<RecordingPane*> panes = Panes();
    ASSERT_EQ(panes.size(), 9u);
    plat::Msg end{panes[0]->id(), plat::WM_KEYDOWN, plat::VK_END, 1, {}};
    EXPECT_EQ(page->OnParentMessage(panes[0], &end), 1);
    EXPECT_EQ(panes[0]->shown.back(), list[0]);

    panes[4]->OnLButtonDblClk(0, 5, 5);
    EXPECT_TRUE(page->HasMaximizedPane());
    plat::Msg esc{panes[4]->id(), plat::WM_KEYDOWN, plat::VK_ESCAPE, 1, {}};
    EXPECT_EQ(page->OnParentMessage(panes[4], &esc), 1);
    EXPECT_FALSE(page->HasMaximizedPane());
}

TEST_F(ViewMultiTest, F7OnAMultiPeriodPageDoesNothing)
{
    std::vector<StockUserInfo*> list = Shares(2);
    formula::FormulaParamInfo record = Record(list[0]);
    page->SetLayout("TestMultiRecordingPane", kCmdMultiPeriod, &record, &list);
    std::vector<RecordingPane*> panes = Panes();
    ASSERT_EQ(panes.size(), 8u);
    child->SetFocusView(panes[1]);
    const std::int32_t before = panes[1]->GetCurrentCode()->second;
    EXPECT_EQ(panes[1]->OnKeyDown(plat::VK_F7, 1, 0), 0);
    EXPECT_EQ(panes[1]->GetCurrentCode()->second, before);
    EXPECT_EQ(panes[1]->built.size(), 1u);
}

// A multi-period page shows a typed code in every pane; a typed number or the company file key the
// menu sends with the marker looks nothing up.
TEST_F(ViewMultiTest, AMultiPeriodPageShowsATypedCodeButNotANumberOrTheCompanyFileKey)
{
    std::vector<StockUserInfo*> list = Shares(2);
    formula::FormulaParamInfo record = Record(list[0]);
    page->SetLayout("TestMultiRecordingPane", kCmdMultiPeriod, &record, &list);
    std::vector<RecordingPane*> panes = Panes();
    ASSERT_FALSE(panes.empty());
    struct Case {
        std::uint32_t key;
        const char* typed;
        bool shown;
    };
    const Case cases[] = {
        {plat::VK_F10, "600009", false}, {plat::VK_RETURN, "60", false}, {plat::VK_RETURN, "600009", true},
    };
    for (const Case& c : cases) {
        for (RecordingPane* pane : panes) pane->shown.clear();
        SetKeyInputBuffer(c.typed);
        EXPECT_EQ(page->OnKeyDown(c.key, kLookupKeyMarker, 0), c.shown ? 1 : 0) << c.key << " " << c.typed;
        for (RecordingPane* pane : panes) {
            EXPECT_EQ(!pane->shown.empty(), c.shown) << c.key << " " << c.typed;
            if (c.shown && !pane->shown.empty()) {
                EXPECT_EQ(pane->shown.back(), Share(9)) << c.typed;
            }
        }
    }
}

TEST_F(ViewMultiTest, F9OnAFloatingBoardChangesTheActivePaneAndWritesEveryPane)
{
    Layout("2*2");
    std::vector<StockUserInfo*> list = Shares(4);
    formula::FormulaParamInfo record = Record(list[0]);
    page->SetLayout("TestMultiRecordingPane", kCmdMultiStock, &record, &list);
    page->SetFloatingBoard(true);
    const std::string file = GetUserDataPath(kFolderSetting) + "UserSeting/MultiSeting.ini";
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    SetKeyInputCode(Share(9)->key);
    SetKeyInputBuffer("600009");
    EXPECT_EQ(page->OnKeyDown(plat::VK_F9, kLookupKeyMarker, 0), 1);
    std::vector<RecordingPane*> panes = Panes();
    ASSERT_EQ(panes.size(), 4u);
    EXPECT_EQ(panes[0]->shown.back(), Share(9));
    EXPECT_EQ(plat::profile::readString("悬浮盘Code", "1", "", file), "600009");
    EXPECT_EQ(plat::profile::readString("悬浮盘Code", "4", "", file), "600003");
    EXPECT_EQ(plat::profile::readString("悬浮盘Name", "1", "", file), std::to_string(std::int16_t(0x1101)));
    EXPECT_EQ(plat::profile::readString("悬浮盘Code", "5", "none", file), "none");
}

TEST_F(ViewMultiTest, AStoredCodeOfZerosDoesNotReopenTheMultiStockPage)
{
    Layout("2*2");
    for (const char* code : {"000000", "600002"}) {
        // The page part, then the multi-stock mode and its stored instrument.
        CViewMulti stored;
        ASSERT_TRUE(stored.createView(*child, plat::Rect{0, 0, 10, 10}, 7200, nullptr));
        plat::Archive out;
        stored.CKtBaseView::Serialize(out);
        out.writeI32(CViewMulti::kModeMultiStock);
        std::uint8_t image[CodeInfo::kImageSize] = {};
        CodeInfo(0x1101, code).toBytes(image);
        out.writeBytes(image, sizeof image);
        stored.destroy();

        plat::Archive in(std::span<const std::uint8_t>(out.data()));
        CViewMulti loaded;
        ASSERT_TRUE(loaded.createView(*child, plat::Rect{0, 0, 10, 10}, 7201, nullptr));
        loaded.Serialize(in);
        EXPECT_EQ(loaded.Split().Get() != nullptr, std::string(code) != "000000") << code;
        loaded.destroy();
    }
}

// A composite answer of the current serial: the head, then n items per kind of the mask in bit
// order, the items of a kind all of one share.
std::vector<std::uint8_t> Composite(std::uint16_t mask, int n, std::uint8_t serial)
{
    std::vector<std::uint8_t> a(24, 0);
    PutRequestU16(a.data(), 0x0205);
    a[2] = serial;
    PutRequestU16(a.data() + 16, mask);
    PutRequestU16(a.data() + 18, std::uint16_t(n));
    for (int bit = 0; bit < 9; ++bit) {
        if (!(mask & (1 << bit))) continue;
        for (int i = 0; i < n; ++i) {
            std::vector<std::uint8_t> item(16, 0);
            PutRequestU16(item.data(), 0x1101);
            const std::string code = std::to_string(600000 + bit);
            std::memcpy(item.data() + 2, code.data(), 6);
            PutRequestU32(item.data() + 8, 1000);
            a.insert(a.end(), item.begin(), item.end());
        }
    }
    return a;
}

// Hands the page a whole answer as the frame's session reads it.
void DeliverAnswer(CViewMulti* page, const std::vector<std::uint8_t>& answer, int handle)
{
    CommEventRecord event;
    event.handle = handle;
    event.word4 = 4;
    event.data = answer.data();
    event.received = int(answer.size());
    event.total = event.received;
    page->OnCommData(0, reinterpret_cast<plat::LParam>(&event));
}

TEST_F(ViewMultiTest, CompositeAnswersGoToTheirKindsPanesAndStartTheRefresh)
{
    plat::test::TestClockScope clock(plat::marketMakeTime(plat::DateTime{2026, 12, 17, 10, 0, 0}));
    plat::test::useSimulatedTimers(true);
    CKtBourseInfo* sh = FindBourseOfMarket(0x1100);
    ASSERT_NE(sh, nullptr);
    MarketTypeEntry& type = sh->record().types[0];
    const MarketTypeEntry savedType = type;
    for (auto& pair : type.periods) pair[0] = pair[1] = -1;
    type.periods[0][0] = 570;
    type.periods[0][1] = 690;
    type.periods[1][0] = 780;
    type.periods[1][1] = 900;

    formula::FormulaParamInfo record;
    record.first = 304;
    record.market = 0x1141;
    page->SetLayout("COstGridTableSpe", kCmdRankGrid, &record, nullptr);
    EXPECT_EQ(page->GetTitleText(), "A股综合排名");
    auto* rise = page->FindRankingPane(1, nullptr);
    auto* fast = page->FindRankingPane(4, nullptr);
    auto* amount = page->FindRankingPane(256, nullptr);
    auto* fall = page->FindRankingPane(2, nullptr);
    ASSERT_TRUE(rise && fast && amount && fall);

    auto deliver = [&](const std::vector<std::uint8_t>& answer, int handle) { DeliverAnswer(page, answer, handle); };
    const std::uint8_t serial = NextRequestSerial(0);
    // Another serial and a negative mask are dropped.
    deliver(Composite(0x105, 2, std::uint8_t(serial + 1)), 1);
    deliver(Composite(0x8001, 2, serial), 1);
    EXPECT_EQ(rise->GetRowStock(1), nullptr);
    EXPECT_EQ(CViewMulti::GetRunningRankingTimer(), 0u);

    deliver(Composite(0x105, 2, serial), 1);
    EXPECT_EQ(rise->GetRowStock(1), Share(0));
    EXPECT_EQ(fast->GetRowStock(1), Share(2));
    EXPECT_EQ(amount->GetRowStock(1), Share(8));
    EXPECT_EQ(amount->GetRowStock(2), Share(8));
    EXPECT_EQ(fall->GetRowStock(1), nullptr);
    EXPECT_TRUE(plat::test::hasSimulatedTimer(page->id(), page->GetRankingTimerId()));
    EXPECT_EQ(page->GetRankingState(), 2);

    // Mask 0x012: the first rows are the kind-2 pane's.
    deliver(Composite(0x012, 1, serial), 1);
    EXPECT_EQ(fall->GetRowStock(1), Share(1));

    // After the close only the first answer starts a refresh.
    page->onTimer(page->GetRankingTimerId());
    EXPECT_EQ(CViewMulti::GetRunningRankingTimer(), 0u);
    plat::test::setTestWallClock(plat::marketMakeTime(plat::DateTime{2026, 12, 17, 16, 0, 0}));
    deliver(Composite(0x105, 2, NextRequestSerial(0)), 1);
    EXPECT_EQ(CViewMulti::GetRunningRankingTimer(), 0u);
    // Nor does a local-store answer before it.
    plat::test::setTestWallClock(plat::marketMakeTime(plat::DateTime{2026, 12, 17, 10, 0, 0}));
    deliver(Composite(0x105, 2, NextRequestSerial(0)), 7);
    EXPECT_EQ(CViewMulti::GetRunningRankingTimer(), 0u);
    deliver(Composite(0x105, 2, NextRequestSerial(0)), 1);
    EXPECT_NE(CViewMulti::GetRunningRankingTimer(), 0u);

    page->StopPage();
    EXPECT_EQ(CViewMulti::GetRunningRankingTimer(), 0u);
    type = savedType;
    plat::test::useSimulatedTimers(false);
}

// Typed on a K-line page, 81 opens the ranking and the K-line page then asks for its bars: the
// answer to the ranking's request comes after newer serials were drawn and still fills the lists;
// an answer of another serial, the newest included, is not the page's.
TEST_F(ViewMultiTest, TheAnswerToTheRankingsOwnRequestFillsItAfterOtherRequestsDrewSerials)
{
    plat::test::TestClockScope clock(plat::marketMakeTime(plat::DateTime{2026, 12, 17, 10, 0, 0}));
    plat::test::useSimulatedTimers(true);
    formula::FormulaParamInfo record;
    record.first = 272;
    record.second = 330;
    record.market = 0x1101;
    page->SetLayout("COstGridTableSpe", kCmdRankGridAlt, &record, nullptr);
    auto* rise = page->FindRankingPane(1, nullptr);
    auto* fall = page->FindRankingPane(2, nullptr);
    ASSERT_TRUE(rise && fall);
    const std::uint8_t asked = NextRequestSerial(0);
    // The page the number was typed on asks for its data after the ranking did.
    NextRequestSerial(1);
    NextRequestSerial(1);

    DeliverAnswer(page, Composite(0x105, 2, NextRequestSerial(0)), 1);
    EXPECT_EQ(rise->GetRowStock(1), nullptr) << "an answer to another page's request";
    DeliverAnswer(page, Composite(0x105, 2, asked), 1);
    EXPECT_EQ(rise->GetRowStock(1), Share(0));
    EXPECT_EQ(page->GetRankingState(), 2);
    EXPECT_TRUE(plat::test::hasSimulatedTimer(page->id(), page->GetRankingTimerId()));

    // The refresh asks anew: the answer to the former request is stale.
    page->onTimer(page->GetRankingTimerId());
    const std::uint8_t again = NextRequestSerial(0);
    ASSERT_NE(again, asked);
    NextRequestSerial(1);
    DeliverAnswer(page, Composite(0x012, 1, asked), 1);
    EXPECT_EQ(fall->GetRowStock(1), nullptr) << "an answer to the former request";
    DeliverAnswer(page, Composite(0x012, 1, again), 1);
    EXPECT_EQ(fall->GetRowStock(1), Share(1));

    page->StopPage();
    plat::test::useSimulatedTimers(false);
}

} // namespace view_multi_local
