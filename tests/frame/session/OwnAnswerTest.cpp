// Each reader of answers takes the answer to its own request: other windows (the index strip, a
// chart asking again, another page) draw serials between a request and its answer, and the
// answer must still be taken, while one of the newest serial, which the reader never asked, is
// not. A row per reader: it asks as the user's action makes it ask, then hears both answers.
#include "../FrameTestSupport.h"
#include "app/bars/DlgToolBarInfoTree.h"
#include "app/bars/InfoTreeFile.h"
#include "chart/intraday/CutMajorIndexTrend.h"
#include "chart/intraday/CutStockTrend.h"
#include "chart/kline/CutTechAnalysis.h"
#include "chart/objects/ChartObjectsTestSupport.h"
#include "chart/objects/InfoPushDecoder.h"
#include "chart/objects/KtRequest.h"
#include "common/InfoIndexFile.h"
#include "common/InfoIndexSubList.h"
#include "common/instruments/StockLookup.h"
#include "frame/KtChildFrame.h"
#include "frame/session/DataRequest.h"
#include "frame/session/StartupAnswers.h"
#include "info/DlgKtInfoDataBrowse.h"
#include "info/InfoStore.h"
#include "info/InfoTreePage.h"
#include "info/InfoTextCtrl.h"
#include "info/NewsTreeCtrl.h"
#include "info/items/InfoSend.h"
#include "info/items/ZiXunInfo.h"
#include "info/service/InfoServiceRequests.h"
#include "info/service/InfoServiceUser.h"
#include "controls/OstListCtrlBase.h"
#include "platform/ui/TestSupport.h"
#include "tools/quoteserver/QuoteServer.h"
#include "info/ViewInfo.h"
#include "common/InfoPaths.h"
#include "info/dialogs/DlgDownloadAttachFile.h"
#include "info/InfoAnswerTestSupport.h"
#include "info/news/NewsTestSupport.h"
#include "platform/base/Text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ownanswertest_local {

using Bytes = std::vector<std::uint8_t>;

constexpr const char* kProvider = "测试资讯";
constexpr const char* kF10Key = "上证F10资讯路径";

std::uint16_t TypeOf(const Bytes& b) { return infotest::TypeOf(b); }

// An answer of an info request: type, serial, owner, the data with its length word at 416.
Bytes InfoAnswer(std::uint16_t type, std::uint8_t serial, plat::WindowId owner, const std::string& data)
{
    Bytes b(420 + data.size(), 0);
    std::memcpy(b.data(), &type, 2);
    b[2] = serial;
    const std::int32_t o = std::int32_t(owner);
    std::memcpy(b.data() + 4, &o, 4);
    const std::int32_t n = std::int32_t(data.size());
    std::memcpy(b.data() + 416, &n, 4);
    std::memcpy(b.data() + 420, data.data(), data.size());
    return b;
}

CommEventRecord Whole(const Bytes& bytes)
{
    CommEventRecord r = infotest::EventOf(bytes);
    r.size = sizeof(CommEventRecord);
    r.event = kCommEventData;
    return r;
}

// What the rows share: the program's frame, the requests sent, the lists shown in the tree page.
class OwnAnswerTest;

// One reader: it asks (the serial its request carries) and hears its answer with a serial
// (whether it took it).
class Reader {
public:
    virtual ~Reader() = default;
    virtual std::uint8_t Ask() = 0;
    virtual bool Take(std::uint8_t serial) = 0;
};

struct Row {
    const char* name;
    std::function<std::unique_ptr<Reader>(OwnAnswerTest&)> make;
};

class OwnAnswerTest : public frametest::FrameTest, public ::testing::WithParamInterface<Row> {
public:
    static void SetUpTestSuite()
    {
        newstest::EnsureApp();
        FrameTest::SetUpTestSuite();
    }
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(infotest::LoadShanghaiStock());
        frame = Open("page", plat::Rect{0, 0, 800, 600});
        ASSERT_NE(frame, nullptr);
        SetDataRequestSenderForTests([this](const std::uint8_t* p, int n, std::uint32_t, int) {
            sent.emplace_back(p, p + n);
            return n;
        });
        SetInfoProvider(kProvider, false);
        SetInfoTreePageHandler([this](const InfoOpenRequest&) {
            ++listsShown;
            return true;
        });
        // The info library's decoding of the pushes a figure takes: a list of one day.
        SetInfoPushDecoder([this](const std::uint8_t*, int, InfoIndexSubList* list) {
            ++decoded;
            list->days.push_back({20240105, {}});
            return true;
        });
    }
    void TearDown() override
    {
        reader.reset();
        SetInfoPushDecoder(nullptr);
        SetInfoTreePageHandler(nullptr);
        SetDataRequestSenderForTests(nullptr);
        ResetInfoProviderForTests();
        FrameTest::TearDown();
    }
    StockUserInfo* Share()
    {
        const CodeInfo key(0x1101, "600000");
        return FindStockInfo(&key);
    }
    void Setting(const std::string& file, const std::string& text) { std::ofstream(dir / "Setting" / file) << text; }
    plat::MdiFrame& Main() { return main; }

    CKtChildFrame* frame = nullptr;
    std::vector<Bytes> sent;
    int listsShown = 0;
    int decoded = 0;
    std::unique_ptr<Reader> reader;
};

// ---- the chart figures' info mines: the info index asked beside the figure's data ----

CommEventRecord InfoPush(Bytes& bytes, std::uint16_t type, std::uint8_t serial)
{
    bytes.assign(24, 0);
    bytes[0] = std::uint8_t(type);
    bytes[1] = std::uint8_t(type >> 8);
    bytes[2] = serial;
    return Whole(bytes);
}

class IndexTrendInfo : public Reader {
public:
    explicit IndexTrendInfo(OwnAnswerTest& t) : test(t), page(plat::Rect{}, t.Share(), &view) {}
    std::uint8_t Ask() override { return charttest::AskWithInfoPath(page, view); }
    bool Take(std::uint8_t serial) override
    {
        Bytes bytes;
        const CommEventRecord r = InfoPush(bytes, 0x0103, serial);
        const int before = test.decoded;
        page.OnDataNotify(&r, &view);
        return test.decoded > before && page.GetInfoMineList() != nullptr;
    }
    OwnAnswerTest& test;
    charttest::RecordingView view;
    CCutMajorIndexTrend page;
};

class IntradayInfo : public Reader {
public:
    explicit IntradayInfo(OwnAnswerTest& t) : test(t), page(plat::Rect{0, 0, 400, 300}, &view, t.Share(), 0x3000) {}
    std::uint8_t Ask() override { return charttest::AskWithInfoPath(page, view); }
    bool Take(std::uint8_t serial) override
    {
        Bytes bytes;
        const CommEventRecord r = InfoPush(bytes, 0x0103, serial);
        const int before = test.decoded;
        page.OnDataNotify(&r, &view);
        return test.decoded > before && page.GetInfoList() != nullptr;
    }
    OwnAnswerTest& test;
    charttest::RecordingView view;
    CCutStockTrend page;
};

class KLineInfo : public Reader {
public:
    explicit KLineInfo(OwnAnswerTest& t) : test(t), page(plat::Rect{0, 0, 800, 600}, &view, t.Share(), 3, 6, 0, 0, nullptr) {}
    std::uint8_t Ask() override { return charttest::AskWithInfoPath(page, view); }
    bool Take(std::uint8_t serial) override
    {
        Bytes bytes;
        const CommEventRecord r = InfoPush(bytes, 0x0102, serial);
        const int before = test.decoded;
        page.OnDataNotify(&r, &view);
        return test.decoded > before && page.Marks().infoList != nullptr;
    }
    OwnAnswerTest& test;
    charttest::RecordingView view;
    CCutTechAnalysis page;
};

// ---- the info readers ----

// The frame opens a featured column's list (asked from the info menus) in the tree page.
class FrameFeaturedList : public Reader {
public:
    explicit FrameFeaturedList(OwnAnswerTest& t) : test(t) {}
    std::uint8_t Ask() override
    {
        test.Setting("InfoTree.ini", "[栏目]\n名称=list.dat;txt\n");
        PostInfoSpecialRequest(test.frame, "栏目", "名称", "InfoTree.ini");
        return NextRequestSerial(0);
    }
    bool Take(std::uint8_t serial) override
    {
        std::string items;
        InfoIndex head;
        head.setTitle("年报");
        head.setDate(20240105);
        items.append(reinterpret_cast<const char*>(head.bytes.data()), head.bytes.size());
        Bytes answer(kFileAnswerBytesAt + items.size(), 0);
        answer[0] = std::uint8_t(kAnswerInfoPath);
        answer[1] = std::uint8_t(kAnswerInfoPath >> 8);
        answer[2] = serial;
        const std::string name = "list.dat";
        std::memcpy(answer.data() + kFileAnswerNameAt, name.data(), name.size());
        const std::int32_t size = std::int32_t(items.size());
        std::memcpy(answer.data() + kFileAnswerSizeAt, &size, 4);
        std::memcpy(answer.data() + kFileAnswerBytesAt, items.data(), items.size());
        const std::string source = plat::toGbk("%s特色资讯路径;栏目;名称;InfoTree.ini");
        std::memcpy(answer.data() + 32, source.data(), source.size());
        const int before = test.listsShown;
        CommEventRecord r = Whole(answer);
        r.kind = 0x0102;
        test.frame->Answers().ProcessAnswer(r, r.received, 0);
        return test.listsShown > before;
    }
    OwnAnswerTest& test;
};

// The featured-information download dialog shows the list its request asked for.
class DownloadList : public Reader {
public:
    explicit DownloadList(OwnAnswerTest& t) : test(t) {}
    std::uint8_t Ask() override
    {
        Bytes request(420, 0);
        request[0] = 0x02;
        request[1] = 0x05;
        request[2] = asked = NextRequestSerial(1);
        dialog = CDlgDownloadAttachFile::OpenInfoList("栏目", request);
        EXPECT_NE(dialog, nullptr);
        return asked;
    }
    bool Take(std::uint8_t serial) override
    {
        if (!dialog) return false;
        InfoIndex head;
        head.setTitle("600000 年报");
        head.setDate(20240105);
        Bytes answer(420 + head.bytes.size(), 0);
        answer[0] = 0x02;
        answer[1] = 0x05;
        answer[2] = serial;
        const std::uint32_t owner = std::uint32_t(dialog->id());
        std::memcpy(answer.data() + 4, &owner, 4);
        answer[8] = 0x01;
        answer[9] = 0x11;
        std::memcpy(answer.data() + 10, "600000", 6);
        const std::string source = plat::toGbk("%s特色资讯路径;栏目;名称;InfoTree.ini");
        std::memcpy(answer.data() + 32, source.data(), source.size());
        const std::int32_t n = std::int32_t(head.bytes.size());
        std::memcpy(answer.data() + 416, &n, 4);
        std::memcpy(answer.data() + 420, head.bytes.data(), head.bytes.size());
        const int before = test.listsShown;
        const CommEventRecord r = Whole(answer);
        const plat::WindowId id = dialog->id();
        dialog->OnCommData(&r);
        // The dialog closes after an answer, taken or not: the next one goes to a new one.
        plat::App::processEvents(0);
        if (!plat::Window::fromId(id)) dialog = nullptr;
        if (!dialog && test.listsShown == before) {
            Bytes request(420, 0);
            request[0] = 0x02;
            request[1] = 0x05;
            request[2] = asked;
            dialog = CDlgDownloadAttachFile::OpenInfoList("栏目", request);
        }
        return test.listsShown > before;
    }
    OwnAnswerTest& test;
    CDlgDownloadAttachFile* dialog = nullptr;
    std::uint8_t asked = 0;
};

// The info browser shows the text of the notice the user chose.
class BrowserNotice : public Reader {
public:
    class Browser : public CDlgKtInfoDataBrowse {
    public:
        explicit Browser(plat::Window* parent) : CDlgKtInfoDataBrowse(parent, nullptr, nullptr, kPopupTemplate, true) {}
        void ShowMessage(const std::string&) override {}
    };
    explicit BrowserNotice(OwnAnswerTest& t) : test(t), browser(&t.Main()) {}
    std::uint8_t Ask() override
    {
        test.Setting("infopath.ini", std::string("[") + kProvider + "]\n" + kF10Key + "=f10/%s.lst;f10/%s;txt\n");
        notice.setKind(kInfoKindServerNotice);
        notice.setColumnId(7);
        notice.setTitle("公告");
        notice.setDate(20240105);
        notice.setFilePath("notice/12.htm");
        notice.setField32(247, 77);
        std::vector<InfoIndex*> items{&notice};
        test.sent.clear();
        browser.ShowInfoItems(kInfoF10KeyPattern, nullptr, nullptr, nullptr, &items, "", kProvider, kF10Key,
                              "infopath.ini", nullptr, 1);
        EXPECT_FALSE(test.sent.empty());
        if (test.sent.empty()) return 0;
        request = test.sent.back();
        EXPECT_EQ(TypeOf(request), kInfoTextRequestType);
        return request[2];
    }
    bool Take(std::uint8_t serial) override
    {
        Bytes answer = infotest::AnswerTo(request, "<p>正文</p>");
        answer[2] = serial;
        const CommEventRecord r = Whole(answer);
        return browser.OnCommData(&r) == 1 && !browser.GetNoticeFile().empty();
    }
    OwnAnswerTest& test;
    Browser browser;
    InfoIndex notice;
    Bytes request;
};

// The F10 page (its text viewer reads the answers) fills its list from the index it asked for.
class InfoPageIndex : public Reader {
public:
    explicit InfoPageIndex(OwnAnswerTest& t) : test(t)
    {
        EXPECT_TRUE(page.createChild(*t.frame, plat::Rect{0, 0, 600, 400}, 1, plat::WS_CHILD | plat::WS_VISIBLE));
    }
    ~InfoPageIndex() override { page.destroy(); }
    std::uint8_t Ask() override
    {
        test.Setting("infopath.ini", std::string("[") + kProvider + "]\n" + kF10Key + "=f10/%s.lst;f10;lst\n");
        test.sent.clear();
        page.SetPageCode(0, kInfoPageF10, CodeInfo(0x1101, "600000"));
        page.SendPageRequest();
        EXPECT_EQ(test.sent.size(), 1u);
        if (test.sent.empty()) return 0;
        page.LoadTextFromUrl("");
        return test.sent.back()[2];
    }
    bool Take(std::uint8_t serial) override
    {
        InfoIndex item;
        item.setDate(20240105);
        item.setTitle("年报");
        Bytes answer = InfoAnswer(kInfoIndexRequestType, serial, page.id(),
                                  std::string(reinterpret_cast<const char*>(item.bytes.data()), item.bytes.size()));
        const std::string source = plat::toGbk("%sF10资讯路径;测试资讯;上证F10资讯路径;infopath.ini");
        std::memcpy(answer.data() + 32, source.data(), source.size());
        const CommEventRecord r = Whole(answer);
        return page.OnAcceptData(&r) == 1 && !page.GetItems().empty();
    }
    OwnAnswerTest& test;
    CViewInfo page;
};

// A stock-selection item of the left bar's tree makes its block of the screening it asked for.
class ScreeningItem : public Reader {
public:
    explicit ScreeningItem(OwnAnswerTest& t) : test(t)
    {
        t.Setting("SelectStockTree.ini", "[条件]\n放量=cond1;c\n");
        t.Setting("SelectStockType.ini", "[交易所代码]\nSH=1100\n");
        EXPECT_TRUE(bar.Create(t.Main(), "", kLeftDockBarStyle, kLeftDockBarType));
        tree = bar.GetInfoTree();
        if (!tree) return;
        LoadInfoTreeFile(tree, "SelectStockTree.ini", nullptr);
        tree->m_strTreeFile = "SelectStockTree.ini";
    }
    std::uint8_t Ask() override
    {
        if (!tree) return 0;
        test.sent.clear();
        tree->OpenInfoTreeItem(tree->FindTreeItemByText("放量", 0));
        // The one request inside the combined packet.
        EXPECT_EQ(test.sent.size(), 1u);
        if (test.sent.size() != 1 || test.sent[0].size() < 20) return 0;
        const Bytes& combined = test.sent[0];
        const std::size_t length = std::size_t(combined[18] | combined[19] << 8);
        if (combined.size() < 20 + length) return 0;
        request.assign(combined.begin() + 20, combined.begin() + 20 + std::ptrdiff_t(length));
        return request.size() > 2 ? request[2] : 0;
    }
    bool Take(std::uint8_t serial) override
    {
        if (!tree || request.size() < 20) return false;
        const std::string text = "1,SH,600000\r\n";
        Bytes answer(420 + text.size(), 0);
        std::memcpy(answer.data(), request.data(), 20);
        answer[2] = serial;
        const std::uint32_t n = std::uint32_t(text.size());
        std::memcpy(answer.data() + 416, &n, 4);
        std::memcpy(answer.data() + 420, text.data(), text.size());
        return tree->OnCommData(answer.data(), int(answer.size())) == 1;
    }
    OwnAnswerTest& test;
    CDlgToolBarInfoTree bar;
    CNewsTreeCtrl* tree = nullptr;
    Bytes request;
};

// The publishing window lists the user's items from the answers to its list requests.
class PublishingList : public Reader {
public:
    explicit PublishingList(OwnAnswerTest& t) : test(t)
    {
        plat::test::useSimulatedTimers(true);
        CInfoSend::SetConnectionCheckForTests([] { return true; });
        CInfoSend::ResetToolBarCounterForTests();
        CInfoServiceUser& user = GetInfoServiceUser();
        user.ResetUserRecord();
        user.m_strUserNumber = "7";
        user.m_nDepartment = 1;
        user.m_strUserName = "张";
        user.m_nStarSwitch = 1;
        user.SetRightsWord(0x10000000 | 0x0F800000);
        quoteserver::InfoItemStore::Item item;
        ZiXunInfoHead head;
        head.marker = kZiXunHeadMarker;
        head.date = 20240105;
        head.time = 100000;
        head.SetTitle("[晨会纪要] one");
        head.attr.values[ZiXunInfoAttr::kDepartment] = 1;
        head.attr.values[ZiXunInfoAttr::kAuthor] = 7;
        const auto bytes = head.ToBytes();
        item.head.assign(bytes.begin(), bytes.end());
        item.column = 101;
        store.Put(std::move(item));
        window = std::make_unique<CInfoSend>(nullptr);
        EXPECT_TRUE(window->createModeless(nullptr));
        // The verb requests leave spaced; the service's answers fill the window's lists.
        plat::test::advanceSimulatedTime(4 * kTableRequestSpacingMs);
        for (const Bytes& b : std::vector<Bytes>(t.sent))
            if (TypeOf(b) == 0x0C0A) Deliver(quoteserver::InfoServiceAnswer(b, {}));
    }
    ~PublishingList() override
    {
        window.reset();
        CInfoSend::SetConnectionCheckForTests({});
        plat::test::useSimulatedTimers(false);
        GetInfoServiceUser().ResetUserRecord();
    }
    void Deliver(const Bytes& answer)
    {
        if (answer.empty()) return;
        CommEventRecord r = Whole(answer);
        window->send(plat::registerMessage(kCommDataMessageName), 0, plat::LParam(&r));
        plat::App::processEvents(0);
    }
    std::uint8_t Ask() override
    {
        test.sent.clear();
        window->send(plat::WM_COMMAND, plat::WParam(std::uint32_t(CInfoSend::kRefreshId)), 0);
        plat::App::processEvents(0);
        for (const Bytes& b : test.sent) {
            if (TypeOf(b) != 0x8FFE || b.size() < 18) continue;
            // The parts of the combined request: the list requests.
            const std::size_t count = std::size_t(b[16] | b[17] << 8);
            std::size_t at = 18 + 2 * count;
            for (std::size_t i = 0; i < count && 18 + 2 * i + 1 < b.size(); ++i) {
                const std::size_t n = std::size_t(b[18 + 2 * i] | b[19 + 2 * i] << 8);
                if (at + n > b.size()) break;
                answers.push_back(store.Answer(Bytes(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(at + n))));
                at += n;
            }
        }
        EXPECT_EQ(answers.size(), 2u);
        return answers.empty() || answers[0].size() < 3 ? 0 : answers[0][2];
    }
    bool Take(std::uint8_t serial) override
    {
        for (Bytes answer : answers) {
            if (answer.size() > 2) answer[2] = serial;
            Deliver(answer);
        }
        return window->GetItemList()->getItemCount() == 1;
    }
    OwnAnswerTest& test;
    quoteserver::InfoItemStore store;
    std::unique_ptr<CInfoSend> window;
    std::vector<Bytes> answers;
};

const Row kRows[] = {
    {"IndexTrendInfoMines", [](OwnAnswerTest& t) { return std::make_unique<IndexTrendInfo>(t); }},
    {"IntradayInfoMines", [](OwnAnswerTest& t) { return std::make_unique<IntradayInfo>(t); }},
    {"KLineInfoMines", [](OwnAnswerTest& t) { return std::make_unique<KLineInfo>(t); }},
    {"FrameFeaturedList", [](OwnAnswerTest& t) { return std::make_unique<FrameFeaturedList>(t); }},
    {"DownloadDialogList", [](OwnAnswerTest& t) { return std::make_unique<DownloadList>(t); }},
    {"InfoBrowserNotice", [](OwnAnswerTest& t) { return std::make_unique<BrowserNotice>(t); }},
    {"InfoPageIndex", [](OwnAnswerTest& t) { return std::make_unique<InfoPageIndex>(t); }},
    {"ScreeningItem", [](OwnAnswerTest& t) { return std::make_unique<ScreeningItem>(t); }},
    {"PublishingList", [](OwnAnswerTest& t) { return std::make_unique<PublishingList>(t); }},
};

TEST_P(OwnAnswerTest, TheAnswerToItsOwnRequestIsTakenAfterOtherRequestsDrewSerials)
{
    reader = GetParam().make(*this);
    const std::uint8_t asked = reader->Ask();
    NextRequestSerial(1);
    NextRequestSerial(1);
    const std::uint8_t newest = NextRequestSerial(0);
    ASSERT_NE(newest, asked);
    EXPECT_FALSE(reader->Take(newest)) << "an answer to another window's request";
    EXPECT_TRUE(reader->Take(asked)) << "the answer to its own request";
}

INSTANTIATE_TEST_SUITE_P(Readers, OwnAnswerTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

} // namespace ownanswertest_local
