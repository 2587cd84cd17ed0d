// The real-time commentary window: its lines from a 0x0A08 packet, the hidden categories, the
// summary lines that open the item, the fill down to the list's bottom and the stand-in's pushes.
#include "tests/view/FloatQuoteTestSupport.h"

#include "frame/ChildFrames.h"
#include "common/FolderBuilder.h"
#include "data/store/DownloadedKinds.h"
#include "info/InfoTreePage.h"
#include "platform/base/Text.h"
#include "platform/controls/Resources.h"
#include "platform/frame/MdiFrame.h"
#include "platform/paint/Screen.h"
#include "platform/ui/Input.h"
#include "tools/quoteserver/QuoteServer.h"
#include "view/KtFloatWnd.h"
#include "chart/resources/ViewCursorResources.h"

#include <QImage>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>

using namespace floattest;

namespace {

struct Rec {
    std::int32_t date, time;
    std::string summary;  // UTF-8
    std::int16_t more;
    std::string text;     // UTF-8; empty: n = 0
};

Bytes Packet(std::uint16_t category, const std::vector<Rec>& records, int count = -1)
{
    Bytes b(20, 0);
    Put16(b, 0, 0x0A08);
    Put16(b, 16, category);
    Put16(b, 18, std::uint16_t(count < 0 ? int(records.size()) : count));
    for (const Rec& r : records) {
        const std::string summary = plat::toGbk(r.summary);
        const std::string text = plat::toGbk(r.text);
        const std::size_t at = b.size();
        b.resize(at + (text.empty() ? 77 : 76 + text.size()), 0);
        Put32(b, at, r.date);
        Put32(b, at + 4, r.time);
        std::memcpy(&b[at + 8], summary.data(), std::min<std::size_t>(summary.size(), 63));
        Put16(b, at + 72, std::uint16_t(r.more));
        Put16(b, at + 74, std::uint16_t(text.size()));
        std::memcpy(b.data() + at + 76, text.data(), text.size());
    }
    return b;
}

class KtFloatWndTest : public FloatQuoteFixture {
protected:
    void SetUp() override
    {
        FloatQuoteFixture::SetUp();
        ResetInfoTreePageRequests();
        std::filesystem::create_directories(GetUserDataPath(kFolderSetting));
        ASSERT_TRUE(plat::writeFileAtomic(GetUserDataPath(kFolderSetting) + "serversetting.ini",
                                          plat::toGbk("[实时解盘-258]\r\n258=大盘解盘;x\r\n")));
    }
    void TearDown() override
    {
        if (CKtFloatWnd* w = GetCommentaryWindow()) w->destroy();
        FloatQuoteFixture::TearDown();
    }
    CKtFloatWnd* Window()
    {
        bool made = false;
        return EnsureCommentaryWindow(*child, &made);
    }
    void Profile(const char* key, const char* value)
    {
        ASSERT_TRUE(plat::profile::writeString("UserData", std::string_view(key), std::string_view(value),
                                               CPublicData::MainProfilePath()));
    }
};

TEST_F(KtFloatWndTest, RecordsOfSeventySevenAndEightySixBytesGiveTwoDatedLines)
{
    CKtFloatWnd* window = Window();
    ASSERT_NE(window, nullptr);
    const Bytes packet = Packet(258, {{20240305, 93100, "", 0, ""}, {0, 93200, "", 0, "北向资金净"}});
    ASSERT_EQ(packet.size(), 20u + 77u + 86u);
    EXPECT_EQ(window->AddPacket(packet.data(), packet.size()), 1);
    CRealTimeInfoListBox* list = window->GetList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getCount(), 2);
    EXPECT_EQ(list->ItemAt(0)->header, "2024年03月05日09:31:00\r\n");
    EXPECT_EQ(list->ItemAt(0)->body, "\r\n");  // no text, no summary: only its date and time
    EXPECT_EQ(list->ItemAt(1)->header, "09:32:00\r\n");  // a date of 0: only the time
    EXPECT_EQ(list->ItemAt(1)->body, "北向资金净\r\n");
    EXPECT_EQ(window->GetTitle(), "大盘解盘");
    // A line's height is what its text needs.
    window->show(plat::SW_SHOW);
    plat::App::processEvents(10);
    EXPECT_EQ(list->getItemHeight(1), list->MeasureText(list->ItemAt(1)->header + list->ItemAt(1)->body));
}

TEST_F(KtFloatWndTest, ARecordCutShortIsDroppedAndTheWholeOnesAreKept)
{
    CKtFloatWnd* window = Window();
    ASSERT_NE(window, nullptr);
    Bytes packet = Packet(258, {{20240305, 93100, "", 0, "一"}, {20240305, 93200, "", 0, "午盘点评"}});
    packet.resize(packet.size() - 3);
    EXPECT_EQ(window->AddPacket(packet.data(), packet.size()), 1);
    EXPECT_EQ(window->GetList()->getCount(), 1);
    // A count above the records present reads only what is whole.
    const Bytes more = Packet(258, {{20240305, 93300, "", 0, "二"}}, 5);
    EXPECT_EQ(window->AddPacket(more.data(), more.size()), 1);
    EXPECT_EQ(window->GetList()->getCount(), 2);
}

TEST_F(KtFloatWndTest, HiddenCategoriesAndSwitchedOffCommentaryAreNotShown)
{
    struct Case {
        const char* open;
        const char* hidden;
        int category;
        bool force;
        bool shown;
    };
    const Case cases[] = {
        {"1", "", 258, false, true},       {"1", "258; 263", 258, false, false},
        {"1", "258; 263", 263, false, false}, {"1", "258; 263", 264, false, true},
        {"0", "", 258, false, false},      {"0", "", 258, true, true},
        {"0", " 258 ", 258, true, false},
    };
    for (const Case& c : cases) {
        Profile("RealtimeInfoOpen", c.open);
        Profile("实时解盘", c.hidden);
        EXPECT_EQ(CKtFloatWnd::IsCategoryShown(c.category, c.force), c.shown) << c.hidden << " " << c.category;
    }
    Profile("RealtimeInfoOpen", "1");
    Profile("实时解盘", "258");
    CKtFloatWnd* window = Window();
    ASSERT_NE(window, nullptr);
    const Bytes packet = Packet(258, {{20240305, 93100, "", 0, "一"}});
    EXPECT_EQ(window->AddPacket(packet.data(), packet.size()), 0);
    // Count 0 never shows; another type is taken as it is.
    Profile("实时解盘", "");
    const Bytes none = Packet(258, {});
    EXPECT_EQ(window->AddPacket(none.data(), none.size()), 0);
    Bytes other = none;
    Put16(other, 0, 0x0A02);
    EXPECT_EQ(window->AddPacket(other.data(), other.size()), 1);
    EXPECT_EQ(window->GetList()->getCount(), 0);
}

TEST_F(KtFloatWndTest, ASummaryLineShowsTheHandAndOpensItsItemFromTheFavourites)
{
    // The local store keeps the item in the category's favourites index.
    Bytes item(76 + 9, 0);
    Put32(item, 0, 20240305);
    Put32(item, 4, 93100);
    const std::string title = plat::toGbk("券商领涨");
    std::memcpy(&item[8], title.data(), title.size());
    Put16(item, 72, 1);
    Put16(item, 74, 9);
    std::memcpy(&item[76], "abcdefgh", 9);
    SaveRealtimeCommentary(item.data(), int(item.size()), "大盘解盘", 258);
    CKtFloatWnd* window = Window();
    ASSERT_NE(window, nullptr);
    window->show(plat::SW_SHOW);
    const Bytes packet = Packet(258, {{20240305, 93100, "券商领涨", 1, ""}, {20240305, 93200, "", 0, "全文"}});
    ASSERT_EQ(window->AddPacket(packet.data(), packet.size()), 1);
    CRealTimeInfoListBox* list = window->GetList();
    EXPECT_EQ(list->ItemAt(0)->body, "券商领涨...\r\n(点击查看更多)\r\n");
    plat::App::processEvents(10);
    plat::Rect line;
    ASSERT_TRUE(list->getItemRect(0, &line));
    EXPECT_TRUE(list->IsLinkAt(plat::Point{line.left + 10, line.top + 5}));
    plat::Rect second;
    ASSERT_TRUE(list->getItemRect(1, &second));
    EXPECT_FALSE(list->IsLinkAt(plat::Point{second.left + 10, second.top + 5}));
    // Over the summary the program's own hand (28541), else the arrow.
    RegisterViewCursorResources();
    plat::setCursor(plat::Cursor::standard(plat::IDC_ARROW));
    plat::test::injectMouse(*list, plat::WM_MOUSEMOVE, plat::Point{line.left + 10, line.top + 5});
    list->send(plat::WM_SETCURSOR, list->id(), plat::makeLParam(plat::HTCLIENT, plat::WM_MOUSEMOVE));
    EXPECT_EQ(plat::getCursor().standardId(), 0);
    plat::test::injectMouse(*list, plat::WM_MOUSEMOVE, plat::Point{second.left + 10, second.top + 5});
    list->send(plat::WM_SETCURSOR, list->id(), plat::makeLParam(plat::HTCLIENT, plat::WM_MOUSEMOVE));
    EXPECT_EQ(plat::getCursor().standardId(), plat::IDC_ARROW);
    // A click on the full-text line does nothing; on the summary it opens the item.
    plat::test::injectMouse(*list, plat::WM_LBUTTONDOWN, plat::Point{second.left + 10, second.top + 5});
    plat::test::injectMouse(*list, plat::WM_LBUTTONUP, plat::Point{second.left + 10, second.top + 5});
    EXPECT_EQ(InfoTreePageRequestCount(), 0);
    plat::test::injectMouse(*list, plat::WM_LBUTTONDOWN, plat::Point{line.left + 10, line.top + 5});
    plat::test::injectMouse(*list, plat::WM_LBUTTONUP, plat::Point{line.left + 10, line.top + 5});
    ASSERT_EQ(InfoTreePageRequestCount(), 1);
    ASSERT_NE(LastInfoTreePageRequest(), nullptr);
    EXPECT_EQ(LastInfoTreePageRequest()->title, "大盘解盘");
    EXPECT_EQ(LastInfoTreePageRequest()->date, 20240305);
    EXPECT_EQ(LastInfoTreePageRequest()->time, 93100);
    EXPECT_EQ(LastInfoTreePageRequest()->count, 1);
}

TEST_F(KtFloatWndTest, TheLastLinesFillReachesTheListsBottomAndTheWindowSitsBottomRight)
{
    CKtFloatWnd* window = Window();
    ASSERT_NE(window, nullptr);
    window->show(plat::SW_SHOW);
    const Bytes packet = Packet(258, {{20240305, 93100, "", 0, "一"}});
    ASSERT_EQ(window->AddPacket(packet.data(), packet.size()), 1);
    plat::App::processEvents(10);
    CRealTimeInfoListBox* list = window->GetList();
    const QImage image = plat::test::renderWindow(*list);
    const plat::Color fill = CRealTimeInfoListBox::kFill;
    const QRgb blue = qRgb(fill & 0xFF, (fill >> 8) & 0xFF, (fill >> 16) & 0xFF);
    EXPECT_EQ(image.pixel(image.width() / 2, image.height() - 3), blue);
    // Bottom right of the work area, inside the main window where that is smaller; the band at
    // the top holds the buttons.
    const plat::Rect rect = window->windowRect();
    plat::Rect area = plat::workArea();
    const plat::MdiFrame* main = GetMainFrameWindow();
    ASSERT_NE(main, nullptr);
    const plat::Rect program = main->windowRect();
    area = plat::Rect{std::max(area.left, program.left), std::max(area.top, program.top),
                      std::min(area.right, program.right), std::min(area.bottom, program.bottom)};
    // Placed at (right - 200, bottom - 250); the window frame may add its border around it.
    EXPECT_LE(std::abs(rect.left - (area.right - 200)), 4);
    EXPECT_LE(std::abs(rect.top - (area.bottom - 250)), 4);
    EXPECT_LE(rect.right, program.right + 4);
    EXPECT_LE(rect.bottom, program.bottom + 4);
    const plat::Rect client = window->clientRect();
    EXPECT_EQ(window->HitCaptionButton(window->clientToScreen(plat::Point{client.right - 10, 5})), 2);
    EXPECT_EQ(window->HitCaptionButton(window->clientToScreen(plat::Point{client.right - 40, 5})), 1);
    EXPECT_EQ(window->HitCaptionButton(window->clientToScreen(plat::Point{client.right - 70, 5})), 0);
    EXPECT_EQ(window->HitCaptionButton(window->clientToScreen(plat::Point{client.right - 29, 5})), -1);
    EXPECT_EQ(window->HitCaptionButton(window->clientToScreen(plat::Point{client.right - 10, 25})), -1);
    // Each button's place on the screen is where a click hits it.
    for (int button : {0, 1, 2}) {
        const plat::Rect place = window->CaptionButtonOnScreen(button);
        ASSERT_FALSE(place.isEmpty()) << button;
        EXPECT_EQ(window->HitCaptionButton(plat::Point{(place.left + place.right) / 2, (place.top + place.bottom) / 2}),
                  button);
        EXPECT_EQ(window->HitCaptionButton(plat::Point{place.left, place.top}), button);
        EXPECT_NE(window->HitCaptionButton(plat::Point{place.right, place.top}), button);
    }
    EXPECT_TRUE(window->CaptionButtonOnScreen(-1).isEmpty());
    // The close button closes and frees the window.
    window->post(plat::WM_CLOSE);
    plat::App::processEvents(10);
    EXPECT_EQ(GetCommentaryWindow(), nullptr);
}

TEST_F(KtFloatWndTest, TheNoticeMovesOffADockedBarItLiesOver)
{
    CKtFloatWnd* window = Window();
    ASSERT_NE(window, nullptr);
    window->show(plat::SW_SHOW);
    plat::App::processEvents(10);
    const plat::Rect placed = window->windowRect();
    const int h = placed.height();
    // A bar docked below the notice's top: the notice stands 30 px above it (the status bar's
    // room, as above the window's bottom), its left edge kept.
    const plat::Rect below{0, placed.top + 40, placed.right + 10, placed.bottom + 100};
    window->KeepClearOf(below);
    plat::Rect r = window->windowRect();
    EXPECT_EQ(r.left, placed.left);
    EXPECT_EQ(r.bottom, below.top - 30);
    EXPECT_EQ(r.height(), h);
    // One across its top: the notice goes under it.
    const plat::Rect above{0, r.top - 10, r.right, r.top + 30};
    window->KeepClearOf(above);
    r = window->windowRect();
    EXPECT_EQ(r.top, above.bottom);
    // A bar beside it, and no bar: it stays.
    const plat::Rect stayed = r;
    window->KeepClearOf(plat::Rect{r.right + 1, r.top, r.right + 50, r.bottom});
    window->KeepClearOf(plat::Rect{});
    EXPECT_EQ(window->windowRect(), stayed);
}

TEST_F(KtFloatWndTest, TheStandInsCommentaryPushGivesTwoLines)
{
    // Stamped in market time, which the terminal's clock shows too: the same instant reads the
    // same whatever the machine's zone.
    struct Zone {
        const char* tz;
        const char* header;
    };
    const Zone zones[] = {{"UTC0", "2024年03月05日09:31:00\r\n"}, {"CST-8", "2024年03月05日09:31:00\r\n"},
                          {"EST5", "2024年03月05日09:31:00\r\n"}};
    const char* before = std::getenv("TZ");
    const std::string saved = before ? before : "";
    for (const Zone& zone : zones) {
        setenv("TZ", zone.tz, 1);
        tzset();
        const std::vector<std::uint8_t> stamped = quoteserver::CommentaryPush(258, 1, 1, -1, 1709602260);  // 01:31 UTC
        CKtFloatWnd* window = Window();
        ASSERT_NE(window, nullptr);
        window->ClearList();
        ASSERT_EQ(window->AddPacket(stamped.data(), stamped.size()), 1);
        EXPECT_EQ(window->GetList()->ItemAt(0)->header, zone.header) << zone.tz;
    }
    if (before) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
    const std::vector<std::uint8_t> push = quoteserver::CommentaryPush(258, 1, 1, -1, 1709602260);
    CKtFloatWnd* window = Window();
    ASSERT_NE(window, nullptr);
    window->ClearList();
    ASSERT_EQ(window->AddPacket(push.data(), push.size()), 1);
    ASSERT_EQ(window->GetList()->getCount(), 2);
    EXPECT_EQ(window->GetList()->ItemAt(0)->more, 1);
    EXPECT_NE(window->GetList()->ItemAt(0)->body.find("(点击查看更多)"), std::string::npos);
    EXPECT_EQ(window->GetList()->ItemAt(1)->more, 0);
}

// Opening a line from the commentary page asks the info server for the item (0x0503, the
// line's title in the request): the stand-in answers the whole item, its heading and its text,
// not the heading alone.
TEST(CommentaryStandIn, AnOpenedLineGetsItsWholeItem)
{
    for (std::uint32_t tick = 0; tick < 3; ++tick) {
        const std::vector<std::uint8_t> push = quoteserver::CommentaryPush(258, 1, tick, -1, 1709602260);
        // Two records after the 20-byte head: the summary (64 bytes at 8), the text's length at 74
        // and the text at 76.
        std::vector<std::string> titles;
        std::size_t at = 20;
        for (int i = 0; i < 2 && at + 76 <= push.size(); ++i) {
            const std::size_t n = std::size_t(push[at + 74] | push[at + 75] << 8);
            const std::string summary(reinterpret_cast<const char*>(&push[at + 8]));
            titles.push_back(!summary.empty() ? summary : std::string(reinterpret_cast<const char*>(&push[at + 76])));
            at += n == 0 ? 77 : 76 + n;
        }
        ASSERT_EQ(titles.size(), 2u);
        for (const std::string& title : titles) {
            std::vector<std::uint8_t> request(420, 0);
            request[0] = 0x03;
            request[1] = 0x05;
            std::memcpy(&request[164], title.data(), std::min<std::size_t>(title.size(), 63));
            const std::vector<std::uint8_t> answer = quoteserver::InfoItemAnswer(request);
            ASSERT_GE(answer.size(), 420u);
            const std::size_t length = std::size_t(answer[416] | answer[417] << 8 | answer[418] << 16);
            ASSERT_EQ(answer.size(), 420 + length);
            const std::string text(answer.begin() + 420, answer.end());
            const std::string heading = "<p>" + title + "</p>\r\n";
            EXPECT_EQ(text.rfind(heading, 0), 0u) << "the item starts with its heading";
            EXPECT_GT(text.size(), heading.size() + 20) << "and holds more than it";
        }
    }
}

} // namespace

// Pushed lines come last in the list: after each packet the newest line shows whole at the
// bottom, however many came before it.
TEST_F(KtFloatWndTest, TheNewestLineComesIntoViewWithEachPacket)
{
    CKtFloatWnd* window = Window();
    ASSERT_NE(window, nullptr);
    window->show(plat::SW_SHOW);
    CRealTimeInfoListBox* list = window->GetList();
    ASSERT_NE(list, nullptr);
    for (int round = 0; round < 12; ++round) {
        const Bytes packet = Packet(258, {{20240305, 93100 + round * 100, "", 0, "北向资金净流入第" + std::to_string(round) + "笔"}});
        ASSERT_EQ(window->AddPacket(packet.data(), packet.size()), 1);
        plat::App::processEvents(10);
        const int last = list->getCount() - 1;
        plat::Rect r;
        ASSERT_TRUE(list->getItemRect(last, &r));
        EXPECT_GE(r.top, 0) << "round " << round;
        EXPECT_LE(r.bottom, list->clientRect().bottom) << "round " << round;
    }
    EXPECT_GT(list->getTopIndex(), 0);
}
