// The information pop-up: title and body of its line, the ring file of pushed records, and the
// alarm lines of the alarm-text packets.
#include "dialogs/DlgAutoInfoPrompt.h"

#include "app/AppTestSupport.h"
#include "host/Messages.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/BourseRegistry.h"
#include "formula/data/DragDataInfo.h"
#include "platform/controls/ControlConstants.h"
#include "host/Workspace.h"
#include "tests/host/FakeWorkspace.h"
#include "info/InfoStore.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/ui/Messages.h"

#include <gtest/gtest.h>

#include <cstring>

namespace DlgAutoInfoPromptTest_local {

class AutoInfoPromptTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        apptest::ProgramDirTest::SetUp();
        CDlgAutoInfoPrompt::SetUserNameSourceForTests([] { return std::string("tester"); });
        prompt = std::make_unique<CDlgAutoInfoPrompt>(nullptr);
        ASSERT_TRUE(prompt->exists());
    }
    void TearDown() override
    {
        prompt.reset();
        CDlgAutoInfoPrompt::SetUserNameSourceForTests(nullptr);
        apptest::ProgramDirTest::TearDown();
    }
    // A pushed record of `length` bytes with the display text and list position.
    static std::vector<std::uint8_t> Record(const std::string& text, std::int32_t index = 0, std::size_t length = 340)
    {
        std::vector<std::uint8_t> r(340, 0);
        r[0] = 0x06;
        r[1] = 0x09;
        for (int i = 0; i < 4; ++i) r[16 + i] = std::uint8_t(index >> (8 * i));
        const std::string path = plat::toGbk("InfoData/系统/公告77.txt");
        std::memcpy(r.data() + 20, path.data(), std::min<std::size_t>(path.size(), 75));
        const std::string gbk = plat::toGbk(text);
        std::memcpy(r.data() + 95, gbk.data(), std::min<std::size_t>(gbk.size(), 64));
        r.resize(length);
        return r;
    }
    void Push(const std::vector<std::uint8_t>& r)
    {
        CommEventRecord e;
        e.word4 = 4;
        e.received = std::int32_t(r.size());
        e.data = r.data();
        prompt->OnCommData(&e);
    }
    std::string ListFile() const { return Path("Temp/tester/2/PrompList.dat"); }
    std::string Key(const std::string& key) const { return plat::profile::readString("PROMP", key, "", ListFile()); }

    std::unique_ptr<CDlgAutoInfoPrompt> prompt;
};

} // namespace DlgAutoInfoPromptTest_local
using namespace DlgAutoInfoPromptTest_local;

TEST_F(AutoInfoPromptTest, TheTitleIsTheTextInBracketsAndTheBodyTheRest)
{
    const struct {
        const char* line;
        const char* title;
        const char* body;
    } cases[] = {{"[公告]内容", "公告", "内容"}, {"A]B", "", "B"}, {"没有括号", "", "没有括号"}, {"[A]B", "A", "B"}};
    int n = 0;
    for (const auto& c : cases) {
        Push(Record(c.line, ++n));
        std::string title, body;
        prompt->GetShownTexts(&title, &body);
        EXPECT_EQ(title, c.title) << c.line;
        EXPECT_EQ(body, c.body) << c.line;
    }
    EXPECT_EQ(PendingInfoSelectIndex, 4);
    // Caller mode: always "信息速递", the caller's text as it came.
    prompt->ShowPromptText("[别的]说明", "http://a.cn/p");
    std::string title, body;
    prompt->GetShownTexts(&title, &body);
    EXPECT_EQ(title, "信息速递");
    EXPECT_EQ(body, "[别的]说明");
}

TEST_F(AutoInfoPromptTest, PushedRecordsGoToTheRingFileOnceEach)
{
    Push(Record("[公告]第0条"));
    const std::string first = Key("0");
    EXPECT_EQ(first.size(), 680u);
    EXPECT_EQ(first.rfind("GAJA", 0), 0u);
    EXPECT_EQ(Key("LISTCOUNT"), "20");
    EXPECT_EQ(Key("LIST"), "1");
    // The same text again, in other letter case: shown, not written.
    Push(Record("[公告]第0条"));
    EXPECT_EQ(Key("LIST"), "1");
    for (int i = 1; i < 20; ++i) Push(Record("[公告]第" + std::to_string(i) + "条"));
    EXPECT_EQ(Key("LIST"), "0");
    Push(Record("[公告]第20条"));
    EXPECT_EQ(Key("LIST"), "1");
    EXPECT_NE(Key("0"), first);
    // A slot outside the ring starts it again.
    ASSERT_TRUE(plat::profile::writeString("PROMP", "LIST", "25", ListFile()));
    Push(Record("[公告]第21条"));
    EXPECT_EQ(Key("LIST"), "1");
    EXPECT_EQ(Key("25"), "");
}

TEST_F(AutoInfoPromptTest, LetterCaseAloneIsNoNewRecordAndShortAnswersAreNotTaken)
{
    Push(Record("[News]Abc"));
    EXPECT_EQ(Key("LIST"), "1");
    Push(Record("[NEWS]ABC"));
    EXPECT_EQ(Key("LIST"), "1");
    // A short 0x0906 answer is counted but not copied.
    Push(Record("[X]短", 9, 24));
    EXPECT_EQ(prompt->GetAnswerCount(), 3);
    std::string title;
    prompt->GetShownTexts(&title, nullptr);
    EXPECT_EQ(title, "NEWS");
    // Without a safe user name nothing is written.
    CDlgAutoInfoPrompt::SetUserNameSourceForTests([] { return std::string("../x"); });
    EXPECT_EQ(CDlgAutoInfoPrompt::PromptListPath(), "");
    Push(Record("[Y]新的"));
    EXPECT_EQ(Key("LIST"), "1");
}

class AlarmLinesTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        apptest::ProgramDirTest::SetUp();
        std::vector<instrtest::WireStock> stocks{{"浦发银行", 0x1101, "600000", 1000, 0}};
        instrtest::WireType a{"A股", 0x1101, 1, 0};
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20240102, 1, {a}, stocks)), nullptr);
    }
    void TearDown() override
    {
        ClearAllBourses();
        apptest::ProgramDirTest::TearDown();
    }
    static void Le32(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v)
    {
        for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(std::uint32_t(v) >> (8 * i));
    }
    // An item of kind 1 for the code (144 bytes of data).
    static std::vector<std::uint8_t> Item(const std::string& code, const std::string& condition, const std::string& price)
    {
        std::vector<std::uint8_t> b(8 + 144, 0);
        Le32(b, 0, 1);
        Le32(b, 4, 144);
        const CodeInfo key(0x1101, code);
        key.toBytes(b.data() + 8);
        const std::string c = plat::toGbk(condition), p = plat::toGbk(price);
        std::memcpy(b.data() + 8 + 8, c.data(), c.size());
        std::memcpy(b.data() + 8 + 104, p.data(), p.size());
        Le32(b, 8 + 140, 77);
        return b;
    }
    static std::vector<std::uint8_t> Packet(std::int16_t flag, const std::vector<std::vector<std::uint8_t>>& items,
                                            std::int32_t total = -1)
    {
        std::vector<std::uint8_t> b(24, 0);
        b[18] = std::uint8_t(flag);
        for (const auto& item : items) b.insert(b.end(), item.begin(), item.end());
        Le32(b, 20, total >= 0 ? total : std::int32_t(b.size() - 24));
        return b;
    }
};

TEST_F(AlarmLinesTest, KnownInstrumentsGiveOneEscapedLineEach)
{
    std::vector<std::unique_ptr<AlartTextData>> lines;
    const auto p = Packet(1, {Item("600000", "MA金叉", "10.50"), Item("699999", "x", "1")});
    ASSERT_EQ(BuildAlarmTextLines(p.data(), p.size(), lines), 1);
    EXPECT_EQ(lines[0]->text, "[浦发银行]<br>条件：MA金叉 <br>现价/盈亏：10.50 ");
    EXPECT_EQ(lines[0]->value, 77);
    EXPECT_EQ(lines[0]->stock.GetName(), "浦发银行");

    lines.clear();
    const auto tagged = Packet(1, {Item("600000", "<b>C>O</b>", "1&2")});
    ASSERT_EQ(BuildAlarmTextLines(tagged.data(), tagged.size(), lines), 1);
    EXPECT_EQ(lines[0]->text.find("<b>C"), std::string::npos) << lines[0]->text;
    EXPECT_NE(lines[0]->text.find("&lt;b&gt;"), std::string::npos) << lines[0]->text;
}

TEST_F(AlarmLinesTest, RefusedPacketsAndItemsThatDoNotFitGiveNoLines)
{
    std::vector<std::unique_ptr<AlartTextData>> lines;
    const auto off = Packet(0, {Item("600000", "a", "1")});
    EXPECT_EQ(BuildAlarmTextLines(off.data(), off.size(), lines), 0);
    const auto empty = Packet(1, {Item("600000", "a", "1")}, 0);
    EXPECT_EQ(BuildAlarmTextLines(empty.data(), empty.size(), lines), 0);
    // An item length past the packet ends the walk before it; so does a negative one.
    auto longer = Packet(1, {Item("600000", "a", "1"), Item("600000", "b", "2")});
    Le32(longer, 24 + 152 + 4, 100000);
    EXPECT_EQ(BuildAlarmTextLines(longer.data(), longer.size(), lines), 1);
    lines.clear();
    auto negative = Packet(1, {Item("600000", "a", "1")});
    Le32(negative, 24 + 4, -8);
    EXPECT_EQ(BuildAlarmTextLines(negative.data(), negative.size(), lines), 0);
    // A total beyond the bytes received reads only what came; a short kind-1 item is skipped.
    auto shortItem = Packet(1, {Item("600000", "a", "1")}, 1 << 20);
    Le32(shortItem, 24 + 4, 100);
    shortItem.resize(24 + 8 + 100);
    EXPECT_EQ(BuildAlarmTextLines(shortItem.data(), shortItem.size(), lines), 0);
    EXPECT_EQ(BuildAlarmTextLines(nullptr, 0, lines), 0);
}

namespace DlgAutoInfoPromptTest_local {

// The workspace's frame: a window that keeps the "Compile Drag Data" it is sent.
class DragRecordingFrame : public plat::Window {
public:
    std::vector<std::pair<plat::WParam, formula::DragDataInfo>> drags;

protected:
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage(kMsgCompileDragData) && l)
            drags.emplace_back(w, *reinterpret_cast<const formula::DragDataInfo*>(l));
        return plat::Window::windowProc(msg, w, l);
    }
};

class AutoInfoClickTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        apptest::ProgramDirTest::SetUp();
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = {0, 0, 100, 100};
        ASSERT_TRUE(frame.create(p));
        workspace.frame = &frame;
        before = GetWorkspace();
        SetWorkspace(&workspace);
    }
    void TearDown() override
    {
        SetWorkspace(before);
        apptest::ProgramDirTest::TearDown();
    }
    DragRecordingFrame frame;
    FakeWorkspace workspace;
    Workspace* before = nullptr;
};

} // namespace DlgAutoInfoPromptTest_local

TEST_F(AutoInfoClickTest, AnAlarmClickShowsTheInstrumentThenHandsOnItsValueAndStaysOpen)
{
    CDlgAutoInfoPrompt prompt(nullptr);
    StockUserInfo stock;
    stock.key = CodeInfo(0x1101, "600000");
    const std::uint8_t value[4] = {9, 8, 7, 6};
    prompt.AddSignalLine("[预警：浦发银行]条件：C>O", &stock, value);
    const plat::Rect body = prompt.BodyRect();
    ASSERT_FALSE(body.isEmpty());
    prompt.send(plat::WM_LBUTTONDOWN, 1, plat::makeLParam(body.left + 2, body.top + 2));
    ASSERT_EQ(frame.drags.size(), 2u);
    EXPECT_EQ(frame.drags[0].first, plat::WParam(0x1000));
    EXPECT_EQ(CodeInfo::fromBytes(frame.drags[0].second.code), stock.key);
    EXPECT_EQ(frame.drags[1].first, plat::WParam(0x1017));
    EXPECT_EQ(std::memcmp(frame.drags[1].second.text, value, 4), 0);
    EXPECT_TRUE(prompt.exists());
    // The close area ends it; Esc and Enter do not.
    prompt.send(plat::WM_COMMAND, plat::IDCANCEL, 0);
    prompt.send(plat::WM_COMMAND, plat::IDOK, 0);
    EXPECT_TRUE(prompt.exists());
    const plat::Rect close = prompt.CloseRect();
    prompt.send(plat::WM_LBUTTONDOWN, 1, plat::makeLParam(close.left + 1, close.top + 1));
    EXPECT_FALSE(prompt.exists());
}
