// The publishing window against the stand-in information server's item store: the submission's
// bytes, the attachment limits, the title history, the item list with its review states, an item
// loaded back with its attachments, voiding, and the answers it must not take.
#include "info/items/InfoSend.h"

#include "chart/objects/KtRequest.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "controls/OstListCtrlBase.h"
#include "frame/FrameTestSupport.h"
#include "info/service/InfoServiceUser.h"
#include "frame/session/DataRequest.h"
#include "info/dialogs/Label.h"
#include "info/htmledit/HtmlEditor.h"
#include "info/service/InfoServiceRequests.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/paint/DcSelect.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/TestSupport.h"
#include "tools/quoteserver/FramedClient.h"
#include "tools/quoteserver/QuoteServer.h"

#include "tests/info/news/NewsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace infosend_test {

using Bytes = std::vector<std::uint8_t>;

std::uint16_t U16(const Bytes& b, std::size_t at) { return std::uint16_t(b[at] | b[at + 1] << 8); }
std::int32_t I32(const Bytes& b, std::size_t at)
{
    std::int32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
std::string Text(const Bytes& b, std::size_t at, std::size_t n) { return std::string(reinterpret_cast<const char*>(b.data() + at), n); }

constexpr std::int32_t kUser = 7;
constexpr std::int32_t kDepartment = 1;

class InfoSendTest : public frametest::FrameTest {
protected:
    static void SetUpTestSuite()
    {
        newstest::EnsureApp();
        FrameTest::SetUpTestSuite();
    }
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_NE(Open(), nullptr);
        plat::test::useSimulatedTimers(true);
        SetDataRequestSenderForTests([this](const std::uint8_t* p, int n, std::uint32_t flags, int kind) {
            sent.push_back({Bytes(p, p + n), flags, kind});
            return n;
        });
        plat::setOpenLocalFileHookForTests([this](const std::string& path) { opened.push_back(path); });
        CInfoSend::SetConnectionCheckForTests([] { return true; });
        CInfoSend::ResetToolBarCounterForTests();
        CInfoServiceUser& user = GetInfoServiceUser();
        user.ResetUserRecord();
        user.m_strUserNumber = std::to_string(kUser);
        user.m_nDepartment = kDepartment;
        user.m_strUserName = "张";
        user.m_nStarSwitch = 1;
        user.SetRightsWord(0x10000000 | 0x0F800000);
        files = dir / "files";
        std::filesystem::create_directories(files);
    }
    void TearDown() override
    {
        window.reset();
        CInfoSend::SetConnectionCheckForTests({});
        plat::setOpenLocalFileHookForTests({});
        SetDataRequestSenderForTests({});
        plat::test::useSimulatedTimers(false);
        GetInfoServiceUser().ResetUserRecord();
        FrameTest::TearDown();
    }
    struct Sent {
        Bytes bytes;
        std::uint32_t flags;
        int kind;
    };
    CInfoSend& Make()
    {
        window = std::make_unique<CInfoSend>(nullptr);
        EXPECT_TRUE(window->createModeless(nullptr));
        // The verb requests leave spaced; the service's answers fill the lists.
        plat::test::advanceSimulatedTime(4 * kTableRequestSpacingMs);
        for (const Sent& s : std::vector<Sent>(sent))
            if (U16(s.bytes, 0) == 0x0C0A) Deliver(quoteserver::InfoServiceAnswer(s.bytes, {}));
        sent.clear();
        return *window;
    }
    void Deliver(const Bytes& answer)
    {
        ASSERT_FALSE(answer.empty());
        CommEventRecord r;
        r.event = kCommEventData;
        r.word4 = 4;
        r.total = r.received = std::int32_t(answer.size());
        r.data = answer.data();
        window->send(plat::registerMessage(kCommDataMessageName), 0, plat::LParam(&r));
        plat::App::processEvents(0);
    }
    std::string File(const std::string& name, const std::string& contents)
    {
        const std::string path = (files / name).string();
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }
    void Command(int id)
    {
        window->send(plat::WM_COMMAND, plat::WParam(std::uint32_t(id)), 0);
        plat::App::processEvents(0);
    }
    std::vector<Sent> OfType(std::uint16_t type) const
    {
        std::vector<Sent> out;
        for (const Sent& s : sent)
            if (s.bytes.size() >= 2 && U16(s.bytes, 0) == type) out.push_back(s);
        return out;
    }
    // The parts of a combined request.
    static std::vector<Bytes> Parts(const Bytes& combined)
    {
        std::vector<Bytes> parts;
        const std::size_t count = U16(combined, 16);
        std::size_t at = 18 + 2 * count;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t n = U16(combined, 18 + 2 * i);
            parts.emplace_back(combined.begin() + std::ptrdiff_t(at), combined.begin() + std::ptrdiff_t(at + n));
            at += n;
        }
        return parts;
    }
    void SelectStar(std::int32_t bit)
    {
        auto* star = window->itemAs<plat::ComboBox>(CInfoSend::kStarId);
        for (int i = 0; i < star->getCount(); ++i)
            if (std::int32_t(star->getItemData(i)) == bit) star->setCurSel(i);
    }
    // A head as the server keeps it: valid, the user's, of column 101 unless told.
    static Bytes Head(const std::string& title, std::int32_t date, std::int32_t flags, int attachments = 0,
                      std::int32_t author = kUser)
    {
        ZiXunInfoHead h;
        h.marker = kZiXunHeadMarker;
        h.date = date;
        h.time = 100000;
        h.SetTitle(title);
        h.attr.values[ZiXunInfoAttr::kStatus] = flags;
        for (int i = 0; i < attachments; ++i) h.attr.values[ZiXunInfoAttr::kFirstAttachment + i] = 500 + i;
        h.attr.values[ZiXunInfoAttr::kDepartment] = kDepartment;
        h.attr.values[ZiXunInfoAttr::kAuthor] = author;
        const auto bytes = h.ToBytes();
        return Bytes(bytes.begin(), bytes.end());
    }
    void Refresh(quoteserver::InfoItemStore& store)
    {
        sent.clear();
        Command(CInfoSend::kRefreshId);
        for (const Sent& s : OfType(0x8FFE))
            for (const Bytes& part : Parts(s.bytes))
                if (Bytes answer = store.Answer(part); !answer.empty()) Deliver(answer);
    }
    std::vector<std::string> Rows(int column = 0) const
    {
        std::vector<std::string> rows;
        for (int i = 0; i < window->GetItemList()->getItemCount(); ++i) rows.push_back(window->GetItemList()->getItemText(i, column));
        return rows;
    }

    std::unique_ptr<CInfoSend> window;
    std::vector<Sent> sent;
    std::vector<std::string> opened;
    std::filesystem::path files;
};

TEST_F(InfoSendTest, TheSubmissionCarriesTheHeadTheBodyTheSignatureAndTheContents)
{
    const std::int64_t before = plat::nowUtc();
    plat::test::setTestWallClock(plat::makeTime(plat::fromPacked(20240105, 10203), 0));
    CInfoSend& w = Make();
    EXPECT_NE(w.text().find("名称[张]"), std::string::npos);
    // The department box keeps the service's list only; it and the publisher, the size text and
    // the file buttons are never shown.
    for (const int hidden : {CInfoSend::kDepartmentId, CInfoSend::kPublisherId, CInfoSend::kSizeTextId,
                             CInfoSend::kImportId, CInfoSend::kExportId}) {
        plat::Window* control = w.item(hidden);
        ASSERT_NE(control, nullptr) << hidden;
        EXPECT_EQ(control->style() & plat::WS_VISIBLE, 0u) << hidden;
    }
    EXPECT_FALSE(w.item(CInfoSend::kDepartmentId)->isEnabled());
    auto* column = w.itemAs<plat::ComboBox>(CInfoSend::kColumnId);
    column->setCurSel(column->addString("栏目"));
    w.setDlgItemText(CInfoSend::kTitleId, "t");
    SelectStar(0x01000000);
    w.itemAs<plat::ComboBox>(CInfoSend::kRoleId)->setCurSel(0);
    w.setDlgItemText(CInfoSend::kSignNameId, "张");
    w.GetEditor()->SetHtmlSource("<p>x</p>");
    ASSERT_TRUE(w.AddAttachmentFile(File("a.txt", "abc")));
    ASSERT_TRUE(w.AddAttachmentFile(File("b.dat", "12345")));
    EXPECT_EQ(w.GetAttachmentList()->getItemText(0, 0), "a.txt    [0.003 KB]");
    Command(plat::IDOK);
    plat::test::setTestWallClock(before);

    const auto submissions = OfType(kInfoSubmitType);
    ASSERT_EQ(submissions.size(), 1u);
    const Bytes& p = submissions[0].bytes;
    EXPECT_EQ(submissions[0].flags, 0u);
    EXPECT_EQ(submissions[0].kind, 1);
    EXPECT_EQ(U16(p, 16), 0xFFFF);
    EXPECT_EQ(p[2], 0);
    EXPECT_EQ(I32(p, 20), 0);
    // The head.
    const std::size_t head = 24;
    EXPECT_EQ(p[head], 0x7F);
    EXPECT_EQ(I32(p, head + 3), 20240105);
    EXPECT_EQ(I32(p, head + 7), 10203);
    EXPECT_EQ(plat::readGbkField(p.data() + head + 11, 64), "[栏目] t");
    auto slot = [&](int n) { return I32(p, head + 199 + 4 * std::size_t(n)); };
    EXPECT_EQ(slot(0), 1);
    EXPECT_EQ(slot(1), 0);
    EXPECT_EQ(slot(2), 0x01000000);
    EXPECT_NE(slot(3), 0);
    EXPECT_NE(slot(3), slot(4));
    EXPECT_EQ(slot(5), 0);
    EXPECT_EQ(slot(8), 1);
    EXPECT_EQ(slot(9), kUser);
    // The body: text, the author block, CR LF, two name lines.
    // The editor's whole page.
    const std::string text = w.GetEditor()->GetHtmlSource();
    EXPECT_NE(text.find("<P>x</P>"), std::string::npos) << text;
    const std::int32_t bodyLength = I32(p, 280);
    EXPECT_EQ(bodyLength, std::int32_t(text.size() + 70 + 2 + 164));
    const std::int32_t sizes[] = {3, 5, 0, 0, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(I32(p, 284 + 4 * std::size_t(i)), sizes[i]) << i;
    const std::size_t body = 304;
    EXPECT_EQ(Text(p, body, text.size()), text);
    const std::size_t block = body + text.size();
    EXPECT_EQ(Text(p, block, 9), std::string("QORVA\x01\x02Kt", 9));
    EXPECT_EQ(p[block + 9], 1);
    EXPECT_EQ(Text(p, block + 10, 20), plat::toGbk("作者") + std::string(16, ' '));
    EXPECT_EQ(Text(p, block + 30, 40), plat::toGbk("张") + std::string(38, ' '));
    EXPECT_EQ(Text(p, block + 70, 2), "\r\n");
    EXPECT_EQ(plat::readGbkField(p.data() + block + 72, 80), "a.txt");
    EXPECT_EQ(Text(p, block + 152, 2), "\r\n");
    EXPECT_EQ(plat::readGbkField(p.data() + block + 154, 80), "b.dat");
    const std::size_t contents = body + std::size_t(bodyLength);
    EXPECT_EQ(Text(p, contents, 8), "abc12345");
    EXPECT_EQ(p[contents + 8], 0);
    const std::size_t payload = contents + 9 - 20;
    EXPECT_EQ(p.size(), 20 + (payload + 7) / 8 * 8);
    EXPECT_EQ(std::uint32_t(I32(p, 4)), payload);

    // The server keeps it; its answer clears the window for the next item.
    quoteserver::InfoItemStore store;
    const Bytes answer = store.Submit(p);
    ASSERT_FALSE(answer.empty());
    ASSERT_EQ(store.Items().size(), 1u);
    EXPECT_EQ(store.Items()[0].attachments.size(), 2u);
    EXPECT_EQ(store.Items()[0].author, kUser);
    Deliver(answer);
    EXPECT_EQ(w.getDlgItemText(CInfoSend::kTitleId), "");
    EXPECT_EQ(w.GetEditor()->GetHtmlSource(), CHtmlEditor::EmptyPage(true));
    EXPECT_TRUE(w.GetAttachments().empty());
}

TEST_F(InfoSendTest, TheEditorsToolBarShowsEveryButtonWholeWithinItsHeightAndTheWindow)
{
    CInfoSend& w = Make();
    auto* bar = dynamic_cast<CHyperToolBar*>(w.item(CInfoSend::kToolBarBarId));
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->style() & plat::WS_VISIBLE, 0u);
    const plat::Rect shown = bar->rectInParent();
    EXPECT_EQ(shown.height(), CHyperToolBar::kHeight);
    EXPECT_LE(shown.right, w.clientRect().right);
    plat::ClientDc cdc(*bar);
    plat::FontSelect font(cdc.dc(), &bar->font());
    for (int i = 0; i < bar->buttonCount(); ++i) {
        const plat::Rect r = bar->itemRect(i);
        EXPECT_LE(r.bottom, CHyperToolBar::kHeight) << i;
        EXPECT_LE(r.right, shown.width()) << i;
        const std::string label = bar->buttonText(i);
        if (label.empty()) continue;
        const plat::Size text = cdc.dc().getTextExtent(label);
        EXPECT_LE(text.cx, r.width()) << label;
        EXPECT_LE(text.cy, r.height()) << label;
    }
    // The lists over the first two places stay inside the bar too.
    for (plat::Window* list : {static_cast<plat::Window*>(bar->GetFontList()), static_cast<plat::Window*>(bar->GetSizeList())}) {
        ASSERT_NE(list, nullptr);
        EXPECT_LE(list->rectInParent().right, shown.width());
    }
}

TEST_F(InfoSendTest, AttachmentsAreLimitedInNumberSizeAndKind)
{
    CInfoSend& w = Make();
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(w.AddAttachmentFile(File("f" + std::to_string(i) + ".txt", "x"))) << i;
    boxes.clear();
    w.AddAttachment();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "不能超过4个附件！！");
    w.RemoveAllAttachments();
    EXPECT_EQ(w.GetHeldBytes(), 0);

    const std::string three(3 * 1024 * 1024, 'a');
    ASSERT_TRUE(w.AddAttachmentFile(File("one.dat", three)));
    boxes.clear();
    EXPECT_FALSE(w.AddAttachmentFile(File("two.dat", three)));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "上传附件（two.dat）3145728字节大于剩余附件空间1048576字节！");
    EXPECT_EQ(w.GetAttachments().size(), 1u);

    // The same name again, in another case, an empty file, programs and files that run.
    EXPECT_FALSE(w.AddAttachmentFile(File("ONE.DAT", "y")));
    EXPECT_FALSE(w.AddAttachmentFile(File("empty.txt", "")));
    EXPECT_FALSE(w.AddAttachmentFile(File("setup.EXE", "MZ")));
    EXPECT_FALSE(w.AddAttachmentFile(File("run.bat", "@echo")));
    const std::string script = File("tool.sh", "#!/bin/sh\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    EXPECT_FALSE(w.AddAttachmentFile(script));
    // A long name is cut to 80 GBK bytes at a character boundary.
    std::string longName;
    for (int i = 0; i < 45; ++i) longName += "资";
    ASSERT_TRUE(w.AddAttachmentFile(File(longName + ".txt", "z")));
    EXPECT_EQ(plat::toGbk(w.GetAttachments().back()->name).size(), 80u);
    // The files stay as they were.
    std::string kept;
    ASSERT_TRUE(plat::readFile((files / "one.dat").string(), kept));
    EXPECT_EQ(kept.size(), three.size());
}

TEST(InfoSendTitles, TheHistoryIsCutAtTheWholeSeparator)
{
    struct Case {
        const char* stored;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {"", {}},
        {";,?.\"a\";,?.\"b\";,?.", {"a", "b"}},
        // A title holding one of the separator's characters stays whole.
        {";,?.\"1.5, 2?\";,?.\"x;y\";,?.", {"1.5, 2?", "x;y"}},
        {";,?.\"  spaced \";,?.\"\";,?.", {"spaced"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitTitleHistory(c.stored), c.titles) << c.stored;
    std::string many = kInfoSendTitleSeparator;
    for (int i = 0; i < 25; ++i) many += "\"t" + std::to_string(i) + "\"" + kInfoSendTitleSeparator;
    EXPECT_EQ(SplitTitleHistory(many).size(), 20u);
    EXPECT_EQ(JoinTitleHistory({"\"a\"", "\"b\""}), ";,?.\"a\";,?.\"b\";,?.");
}

TEST_F(InfoSendTest, ATypedTitleGoesFirstOnceAndTheTwentyFirstPushesTheOldestOut)
{
    CInfoSend& w = Make();
    for (int i = 0; i < 20; ++i) {
        w.setDlgItemText(CInfoSend::kTitleId, "title " + std::to_string(i));
        w.RememberTitle();
    }
    w.setDlgItemText(CInfoSend::kTitleId, "title 5");
    w.RememberTitle();
    ASSERT_EQ(w.GetTitleHistory().size(), 20u);
    EXPECT_EQ(w.GetTitleHistory()[0], "\"title 5\"");
    EXPECT_EQ(std::count(w.GetTitleHistory().begin(), w.GetTitleHistory().end(), "\"title 5\""), 1);
    w.setDlgItemText(CInfoSend::kTitleId, "new. one");
    w.RememberTitle();
    EXPECT_EQ(w.GetTitleHistory().size(), 20u);
    EXPECT_EQ(std::count(w.GetTitleHistory().begin(), w.GetTitleHistory().end(), "\"title 0\""), 0);
    // Read back by the next window, "." and all.
    const std::string stored = IniGetStringDef("SendInfoSaveTitle", "SaveTitle", "", CPublicData::MainProfilePath());
    EXPECT_EQ(SplitTitleHistory(stored).front(), "new. one");
}

TEST_F(InfoSendTest, TheListHoldsTheUsersItemsNewestFirstSortsAndVoids)
{
    CInfoSend& w = Make();
    // After the service detail the columns the user sees are in the box and in ServiceTree.ini
    // (102 is a hidden one).
    EXPECT_EQ(w.itemAs<plat::ComboBox>(CInfoSend::kColumnId)->getCount(), 2);
    std::string tree;
    ASSERT_TRUE(plat::readFile((dir / "Setting" / "ServiceTree.ini").string(), tree));
    EXPECT_NE(tree.find("101=101\\101;101\\%s"), std::string::npos) << tree;

    quoteserver::InfoItemStore store;
    auto put = [&](Bytes head, std::int32_t column) {
        quoteserver::InfoItemStore::Item item;
        item.head = std::move(head);
        item.column = column;
        store.Put(std::move(item));
    };
    put(Head("[晨会纪要] old", 20240101, 0), 101);
    put(Head("[晨会纪要] returned", 20240103, kZiXunReturned), 101);
    put(Head("[资讯] reviewed", 20240102, kZiXunReviewed), 103);
    put(Head("[资讯] theirs", 20240104, 0, 0, kUser + 1), 103);
    Refresh(store);
    const auto combined = OfType(0x8FFE);
    ASSERT_EQ(combined.size(), 1u);
    EXPECT_EQ(combined[0].flags, 1u);
    const auto parts = Parts(combined[0].bytes);
    ASSERT_EQ(parts.size(), 2u);
    for (const Bytes& part : parts) EXPECT_EQ(U16(part, 0), 0x0502);
    ASSERT_EQ(Rows().size(), 3u);
    EXPECT_NE(Rows()[0].find("returned"), std::string::npos);
    EXPECT_NE(Rows()[2].find("old"), std::string::npos);
    EXPECT_EQ(w.GetReturnLabel()->text(), "存在退回资讯  [个数:1]");
    EXPECT_EQ(w.GetReturnLabel()->GetTextColor(), 0x0000FFu);

    // A column click sorts ascending, a second one descending.
    w.SortByColumn(0);
    EXPECT_NE(Rows()[0].find("old"), std::string::npos);
    w.SortByColumn(0);
    EXPECT_NE(Rows()[0].find("returned"), std::string::npos);

    // A reviewed item cannot be voided; another can.
    auto select = [&](const std::string& part) {
        auto* list = w.GetItemList();
        list->setItemState(-1, 0, plat::LVIS_SELECTED);
        for (int i = 0; i < list->getItemCount(); ++i)
            if (list->getItemText(i, 0).find(part) != std::string::npos) {
                list->setItemState(i, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
                return i;
            }
        return -1;
    };
    sent.clear();
    boxes.clear();
    select("reviewed");
    Command(CInfoSend::kVoidId);
    EXPECT_EQ(boxes, std::vector<std::string>{"不能修改该资讯!!"});
    EXPECT_TRUE(sent.empty());
    const int row = select("old");
    Command(CInfoSend::kVoidId);
    const auto voids = OfType(kInfoVoidType);
    ASSERT_EQ(voids.size(), 1u);
    const Bytes& v = voids[0].bytes;
    EXPECT_EQ(U16(v, 16), 0xFFFF);
    EXPECT_EQ(I32(v, 20), 0);
    EXPECT_EQ(I32(v, 24), 0);  // its position in the column's answer
    EXPECT_EQ(I32(v, 28 + 199 + 4) & kZiXunVoided, kZiXunVoided);
    EXPECT_EQ(w.GetItemList()->getItemText(row, 3), "已作废");
    ASSERT_FALSE(store.Void(v).empty());
    bool voided = false;
    for (const auto& item : store.Items())
        if (plat::readGbkField(item.head.data() + 11, 64) == "[晨会纪要] old")
            voided = (I32(item.head, 199 + 4) & kZiXunVoided) != 0;
    EXPECT_TRUE(voided);
}

// The running stand-in keeps what the window submits, lists it back and voids it.
TEST_F(InfoSendTest, TheRunningStandInKeepsASubmissionListsItAndVoidsIt)
{
    CInfoSend& w = Make();
    quoteserver::Options options;
    options.compress = false;
    quoteserver::Server server(options);
    ASSERT_TRUE(server.Start());
    quoteserver::FramedClient client(server.Port());
    ASSERT_TRUE(client.Connected());
    // Every payload the requests bring back, a combined answer taken apart.
    auto exchange = [&](std::uint16_t type) {
        std::vector<Bytes> answers;
        for (const Sent& s : OfType(type)) {
            EXPECT_TRUE(client.Send(s.bytes));
            for (int tries = 0; tries < 4 && answers.empty(); ++tries)
                for (Bytes& answer : client.Receive(500)) {
                    if (U16(answer, 0) == 0x8FFE)
                        for (Bytes& part : Parts(answer)) answers.push_back(std::move(part));
                    else
                        answers.push_back(std::move(answer));
                }
        }
        return answers;
    };

    w.itemAs<plat::ComboBox>(CInfoSend::kColumnId)->setCurSel(0);
    w.setDlgItemText(CInfoSend::kTitleId, "net");
    w.GetEditor()->SetHtmlSource("<p>n</p>");
    ASSERT_TRUE(w.AddAttachmentFile(File("n.txt", "nn")));
    Command(plat::IDOK);
    const auto submitted = exchange(kInfoSubmitType);
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(U16(submitted[0], 0), kInfoSubmitType);
    Deliver(submitted[0]);
    EXPECT_EQ(w.getDlgItemText(CInfoSend::kTitleId), "");
    ASSERT_EQ(server.Items().Items().size(), 1u);
    EXPECT_EQ(server.Items().Items()[0].column, 101);

    sent.clear();
    Command(CInfoSend::kRefreshId);
    for (const Bytes& answer : exchange(0x8FFE)) Deliver(answer);
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_NE(Rows()[0].find("net"), std::string::npos);

    sent.clear();
    w.GetItemList()->setItemState(0, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
    Command(CInfoSend::kVoidId);
    ASSERT_EQ(OfType(kInfoVoidType).size(), 1u);
    exchange(kInfoVoidType);
    const auto kept = server.Items().Items();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(I32(kept[0].head, 199 + 4) & kZiXunVoided, kZiXunVoided);
    server.Stop();
}

TEST_F(InfoSendTest, AHeadListMustHoldWholeHeadsOfTheUsersOwn)
{
    CInfoSend& w = Make();
    quoteserver::InfoItemStore store;
    Refresh(store);
    const auto parts = Parts(OfType(0x8FFE).at(0).bytes);
    const Bytes request = parts.at(0);
    auto answerWith = [&](const std::vector<Bytes>& heads, std::size_t extra) {
        Bytes data(16, 0);
        for (const Bytes& h : heads) data.insert(data.end(), h.begin(), h.end());
        data.resize(data.size() + extra, 0);
        Bytes answer(420 + data.size());
        std::copy(request.begin(), request.begin() + 420, answer.begin());
        const std::uint32_t n = std::uint32_t(data.size());
        std::memcpy(answer.data() + 416, &n, 4);
        std::copy(data.begin(), data.end(), answer.begin() + 420);
        return answer;
    };
    Bytes invalid = Head("bad", 20240101, 0);
    invalid[0] = 0;
    Deliver(answerWith({Head("one", 20240101, 0), invalid, Head("two", 20240102, 0)}, 0));
    EXPECT_EQ(Rows().size(), 2u);
    // Another length, another author or department, a stale serial: nothing more.
    Deliver(answerWith({Head("three", 20240103, 0)}, 1));
    Bytes other = Head("dept", 20240103, 0);
    other[199 + 32] = 9;
    Deliver(answerWith({other, Head("theirs", 20240103, 0, 0, 99)}, 0));
    Bytes stale = answerWith({Head("stale", 20240103, 0)}, 0);
    stale[2] = std::uint8_t(stale[2] + 1);
    Deliver(stale);
    // A length beyond what arrived.
    Bytes cut = answerWith({Head("cut", 20240103, 0)}, 0);
    cut.resize(cut.size() - 10);
    Deliver(cut);
    EXPECT_EQ(Rows().size(), 2u);
    // Without columns the timer's round passes without a word (its box stood over the editor
    // every round), and the refresh asked for says so.
    w.itemAs<plat::ComboBox>(CInfoSend::kColumnId)->resetContent();
    boxes.clear();
    plat::test::advanceSimulatedTime(CInfoSend::kRefreshMs + 1);
    EXPECT_TRUE(boxes.empty());
    Command(CInfoSend::kRefreshId);
    EXPECT_EQ(boxes, std::vector<std::string>{"找不到栏目列表!"});
}

TEST_F(InfoSendTest, ALoadedItemFetchesItsAttachmentsInRowOrderIntoTheirOwnRows)
{
    CInfoSend& w = Make();
    // An item of the user with three attachments, the reviewer's note among them.
    w.GetEditor()->SetHtmlSource("<p>body</p>");
    auto* column = w.itemAs<plat::ComboBox>(CInfoSend::kColumnId);
    column->setCurSel(0);
    w.setDlgItemText(CInfoSend::kTitleId, "three");
    w.itemAs<plat::ComboBox>(CInfoSend::kRoleId)->setCurSel(1);
    w.setDlgItemText(CInfoSend::kSignNameId, "李");
    ASSERT_TRUE(w.AddAttachmentFile(File("a.pdf", "AAA")));
    ASSERT_TRUE(w.AddAttachmentFile(File("b.xls", "BBBB")));
    ASSERT_TRUE(w.AddAttachmentFile(File("资讯退回信息.txt", plat::toGbk("请补充数据"))));
    // A stray submission answer changes nothing while nothing was submitted.
    Bytes stray(24, 0);
    stray[0] = 0x06;
    stray[1] = 0x0C;
    Deliver(stray);
    EXPECT_EQ(w.GetAttachments().size(), 3u);
    EXPECT_EQ(w.getDlgItemText(CInfoSend::kTitleId), "three");
    // The note stays behind: two are sent. The server keeps the third with the note's text.
    Command(plat::IDOK);
    const auto submissions = OfType(kInfoSubmitType);
    ASSERT_EQ(submissions.size(), 1u);
    quoteserver::InfoItemStore store;
    Deliver(store.Submit(submissions[0].bytes));
    ASSERT_EQ(store.Items().size(), 1u);
    quoteserver::InfoItemStore::Item item = store.Items()[0];
    EXPECT_EQ(item.attachments.size(), 2u);
    // The reviewer returns it with the note as a third attachment.
    const std::string note = plat::toGbk("资讯退回信息.txt");
    std::string nameLine(80, '\0');
    std::memcpy(nameLine.data(), note.data(), note.size());
    item.body.insert(item.body.end(), nameLine.begin(), nameLine.end());
    item.body.push_back('\r');
    item.body.push_back('\n');
    const std::string noteText = plat::toGbk("请补充数据");
    item.attachments.emplace_back(note, Bytes(noteText.begin(), noteText.end()));
    std::memcpy(item.head.data() + 199 + 4 * 5, "\x07\x00\x00\x00", 4);
    std::memcpy(item.head.data() + 199 + 4, "\x08\x00\x00\x00", 4);
    quoteserver::InfoItemStore reviewed;
    reviewed.Put(item);
    Refresh(reviewed);
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(w.GetItems().at(0)->head->attr.values[ZiXunInfoAttr::kFirstAttachment + 2], 7);

    sent.clear();
    w.OnListMessage(21, plat::LParam(w.GetItems().at(0)));
    const auto bodies = OfType(0x0503);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(w.getDlgItemText(CInfoSend::kTitleId), "three");
    Deliver(reviewed.Answer(bodies[0].bytes));
    ASSERT_EQ(w.GetAttachments().size(), 3u);
    EXPECT_NE(w.GetEditor()->GetHtmlSource().find("<P>body</P>"), std::string::npos);
    EXPECT_EQ(w.getDlgItemText(CInfoSend::kSignNameId), "李");
    EXPECT_EQ(w.itemAs<plat::ComboBox>(CInfoSend::kRoleId)->getCurSel(), 1);
    const char* names[] = {"a.pdf", "b.xls", "资讯退回信息.txt"};
    for (int i = 0; i < 3; ++i) {
        const auto fetches = OfType(0x0507);
        ASSERT_EQ(fetches.size(), std::size_t(i + 1)) << i;
        const Bytes& fetch = fetches.back().bytes;
        const std::string stem = plat::fileName(names[i]).substr(0, std::string(names[i]).rfind('.'));
        const std::int32_t id = w.GetItems().at(0)->head->attr.values[ZiXunInfoAttr::kFirstAttachment + i];
        EXPECT_EQ(plat::readGbkField(fetch.data() + 228, 80), stem + std::to_string(id)) << i;
        // A click on another row meanwhile does not move where the contents go.
        w.GetAttachmentList()->setItemState(-1, 0, plat::LVIS_SELECTED);
        w.GetAttachmentList()->setItemState(0, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
        Deliver(reviewed.Answer(fetch));
    }
    EXPECT_EQ(OfType(0x0507).size(), 3u);
    EXPECT_FALSE(w.IsDownloading());
    EXPECT_EQ(w.GetAttachments()[0]->contents, "AAA");
    EXPECT_EQ(w.GetAttachments()[1]->contents, "BBBB");
    EXPECT_EQ(w.GetAttachments()[2]->contents, noteText);
    EXPECT_EQ(w.GetAttachmentList()->getItemText(1, 0), "b.xls    [0.004 KB]");
    EXPECT_EQ(w.GetReturnLabel()->text(), "请补充数据");
    EXPECT_EQ(w.GetReturnLabel()->GetTextColor(), 0x0000FFu);

    // A fetched attachment opens from a temporary file of its type.
    w.OpenAttachment(0);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].size() > 4 && opened[0].compare(opened[0].size() - 4, 4, ".pdf") == 0) << opened[0];

    // Closing ends the window only.
    Command(plat::IDCANCEL);
    EXPECT_FALSE(w.exists());
}

// Other windows draw serials between the window's requests and their answers: the answers to its
// own list, body and attachment requests still fill it; the same answers of the newest serial,
// which it never asked, do not.
TEST_F(InfoSendTest, TheAnswersToTheWindowsOwnRequestsAreTakenAfterOtherRequestsDrewSerials)
{
    CInfoSend& w = Make();
    quoteserver::InfoItemStore store;
    quoteserver::InfoItemStore::Item item;
    item.head = Head("[晨会纪要] one", 20240105, 0, 1);
    item.column = 101;
    const std::string body = BuildInfoBody("text", {"a.txt"});
    item.body.assign(body.begin(), body.end());
    item.attachments.emplace_back("a.txt", Bytes{'A', 'A'});
    store.Put(std::move(item));
    // A request's answer after another request drew a serial; the same answer of the newest
    // serial, which the window never asked.
    auto answerOf = [&](const Bytes& request) {
        NextRequestSerial(1);
        return store.Answer(request);
    };
    auto newest = [](Bytes answer) {
        if (answer.size() > 2) answer[2] = NextRequestSerial(0);
        return answer;
    };

    sent.clear();
    Command(CInfoSend::kRefreshId);
    const auto combined = OfType(0x8FFE);
    ASSERT_EQ(combined.size(), 1u);
    std::vector<Bytes> lists;
    for (const Bytes& part : Parts(combined[0].bytes)) lists.push_back(answerOf(part));
    ASSERT_EQ(lists.size(), 2u);
    for (const Bytes& answer : lists) Deliver(newest(answer));
    EXPECT_TRUE(Rows().empty()) << "answers to another window's requests";
    for (const Bytes& answer : lists) Deliver(answer);
    ASSERT_EQ(Rows().size(), 1u);

    sent.clear();
    w.OnListMessage(21, plat::LParam(w.GetItems().at(0)));
    const auto bodies = OfType(0x0503);
    ASSERT_EQ(bodies.size(), 1u);
    const Bytes bodyAnswer = answerOf(bodies[0].bytes);
    Deliver(newest(bodyAnswer));
    EXPECT_TRUE(w.GetAttachments().empty());
    Deliver(bodyAnswer);
    ASSERT_EQ(w.GetAttachments().size(), 1u);

    const auto fetches = OfType(0x0507);
    ASSERT_EQ(fetches.size(), 1u);
    const Bytes annexAnswer = answerOf(fetches[0].bytes);
    Deliver(newest(annexAnswer));
    EXPECT_TRUE(w.GetAttachments()[0]->contents.empty());
    Deliver(annexAnswer);
    EXPECT_EQ(w.GetAttachments()[0]->contents, "AA");
    EXPECT_FALSE(w.IsDownloading());
}

TEST(InfoSendBody, TheNameLinesAndSignaturesAreTakenOnlyWhenTheyFit)
{
    ZiXunSignBlock author;
    author.Set(ZiXunSignBlock::kRoleAuthor, "作者", "王");
    ZiXunSignBlock returned;
    returned.Set(ZiXunSignBlock::kRoleReturned, "退回", "审");
    const std::string body = BuildInfoBody("text" + returned.TextForm() + author.TextForm(), {"x.doc"});
    InfoBodyParts parts;
    ASSERT_TRUE(ReadInfoBody(reinterpret_cast<const std::uint8_t*>(body.data()), body.size(), 1, parts));
    EXPECT_EQ(parts.text, "text");
    EXPECT_EQ(parts.names, std::vector<std::string>{"x.doc"});
    EXPECT_TRUE(parts.hasAuthor);
    EXPECT_EQ(parts.author.Name(), "王");
    EXPECT_TRUE(parts.hasReturned);
    EXPECT_EQ(parts.returned.RoleText(), "退回");
    // More name lines than the body holds: nothing is split.
    EXPECT_FALSE(ReadInfoBody(reinterpret_cast<const std::uint8_t*>(body.data()), body.size(), 3, parts));
    EXPECT_FALSE(ReadInfoBody(reinterpret_cast<const std::uint8_t*>(body.data()), 82, 1, parts));
}

} // namespace infosend_test
