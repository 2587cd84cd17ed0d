// The main frame's routing: registered messages to the child frames, the code and copy-data
// messages, the caption filter, the key pre-translation and the help tip.
#include "view/CodeLink.h"
#include "app/mainframe/MainFrame.h"

#include "app/AppTestSupport.h"
#include "frame/ChildFrames.h"
#include "app/mainframe/FrameHelpers.h"
#include "app/mainframe/ProgramHostImpl.h"
#include "host/CommandIds.h"
#include "frame/MainFrameHost.h"
#include "host/FrameAppHost.h"
#include "host/Messages.h"
#include "app/resources/AppResources.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/settings/FormulaLinks.h"
#include "dialogs/tools/JibBiDetail.h"
#include "dialogs/DlgAutoInfoPrompt.h"
#include "info/browser/HtmlInfoDlg.h"
#include "common/settings/PublicData.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "common/instruments/StockLookup.h"
#include "formula/data/DragDataInfo.h"
#include "frame/ChildFrame.h"
#include "common/comm/DataAnswer.h"
#include "platform/system/Zlib.h"
#include "platform/base/ClassRegistry.h"
#include "platform/controls/Accelerator.h"
#include "platform/frame/View.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ipc.h"
#include "platform/ui/TestSupport.h"
#include "view/ViewCutPage.h"

#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"
#include "frame/ChildFrameProbe.h"
#include "fixtures/RuntimeFolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Received {
    plat::MsgId msg;
    plat::WParam w;
    plat::LParam l;
    CodeInfo code;
};

// A page frame that records the registered messages it gets and answers 7.
class RecordingChild : public CChildFrame {
public:
    std::vector<Received> received;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg < plat::kRegisteredMessageFirst) return CChildFrame::onMessage(msg, w, l);
        Received r{msg, w, l, {}};
        if (msg == plat::registerMessage(kMsgCompileDragData) && l)
            r.code = CodeInfo::fromBytes(reinterpret_cast<const formula::DragDataInfo*>(l)->code);
        received.push_back(r);
        return 7;
    }
};

class KeyView : public plat::View {
public:
    std::vector<std::uint32_t> keys;

protected:
    void onKeyDown(std::uint32_t vk, std::uint32_t, std::uint32_t) override { keys.push_back(vk); }
};

const plat::ClassRegistration<plat::MdiChild, RecordingChild> g_recording("RecordingChild");

// A window of its own, as the code look-up a typed digit opens.
class KeyPopup : public plat::Window {
public:
    std::vector<std::uint32_t> keys;

protected:
    void onKeyDown(std::uint32_t vk, std::uint32_t, std::uint32_t) override { keys.push_back(vk); }
};

// Exposes the key pre-translation.
class TestFrame : public CMainFrame {
public:
    bool PreTranslate(plat::Msg& msg) { return preTranslateMessage(msg); }
};

plat::MsgId Id(const char* name) { return plat::registerMessage(name); }

class MainFrameRouting : public ::testing::Test {
protected:
    static void SetUpTestSuite() { apptest::EnsurePlatformApp(); }
    void SetUp() override
    {
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20051215, 1,
                                                        {{"A股", 0x1101, 1, 0}},
                                                        {{"招商银行", 0x1101, "600036", 1, 0}})),
                  nullptr);
        CreateSpecialBourses();
        ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    }
    void TearDown() override
    {
        plat::test::resetInjectedState();
        if (frame.exists()) frame.destroy();
        plat::App::processEvents(0);
    }
    RecordingChild* NewChild(const char* title)
    {
        return dynamic_cast<RecordingChild*>(frame.createChildFrame("RecordingChild", title, {0, 0, 400, 300}));
    }
    bool Key(std::uint32_t vk, std::uint32_t mods, plat::MsgId type = plat::WM_KEYDOWN)
    {
        // The held keys as the platform sees them while the key is translated.
        const std::uint32_t order[] = {plat::VK_CONTROL, plat::VK_SHIFT, plat::VK_MENU};
        const std::uint32_t bits[] = {plat::MK_CONTROL, plat::MK_SHIFT, plat::test::kAltKey};
        for (int i = 0; i < 3; ++i)
            if (mods & bits[i]) plat::test::injectKey(frame, plat::WM_KEYDOWN, order[i], mods);
        plat::Msg msg{frame.id(), type, vk, 0, {}};
        const bool taken = frame.PreTranslate(msg);
        for (int i = 2; i >= 0; --i)
            if (mods & bits[i]) plat::test::injectKey(frame, plat::WM_KEYUP, order[i], 0);
        return taken;
    }
    instrtest::Sandbox box;
    TestFrame frame;
};

} // namespace

TEST_F(MainFrameRouting, TheCaptionChangesOnlyWithWParam12)
{
    const std::string before = frame.text();
    const char* other = "别的标题";
    EXPECT_EQ(plat::sendMessage(frame.id(), plat::WM_SETTEXT, 0, reinterpret_cast<plat::LParam>(other)), 0);
    EXPECT_EQ(frame.text(), before);
    plat::sendMessage(frame.id(), plat::WM_SETTEXT, 12, reinterpret_cast<plat::LParam>(other));
    EXPECT_EQ(frame.text(), other);
}

TEST_F(MainFrameRouting, KeysAreSwallowedSentToTheViewOrTranslated)
{
    RecordingChild* child = NewChild("page");
    ASSERT_NE(child, nullptr);
    KeyView view;
    ASSERT_TRUE(view.createView(*child, {0, 0, 200, 200}, 1, nullptr));
    child->setActiveView(&view);
    frame.show();
    child->show();
    frame.mdiActivate(child);
    ASSERT_EQ(frame.MDIGetActive(), child);

    // Swallowed whatever else is held, key down or up.
    EXPECT_TRUE(Key('P', plat::MK_CONTROL | plat::MK_SHIFT));
    EXPECT_TRUE(Key('P', plat::MK_CONTROL | plat::MK_SHIFT | plat::test::kAltKey, plat::WM_KEYUP));
    EXPECT_TRUE(Key('Q', plat::MK_CONTROL | plat::MK_SHIFT));
    EXPECT_TRUE(Key(plat::VK_BACK, plat::MK_CONTROL | plat::MK_SHIFT | plat::test::kAltKey));
    EXPECT_TRUE(ChildFrameProbe::GetReceivedCommands(*child).empty());
    // Ctrl+Alt+Shift+Enter switches the page's layout settings and says so, each time.
    std::vector<std::string> boxes;
    plat::setModalHook([&boxes](const plat::ModalRequest& r) {
        if (r.kind == plat::ModalRequest::Kind::MessageBox) boxes.push_back(r.text);
        return int(plat::IDOK);
    });
    EXPECT_TRUE(Key(plat::VK_RETURN, plat::MK_CONTROL | plat::MK_SHIFT | plat::test::kAltKey));
    EXPECT_EQ(ChildFrameProbe::GetLayoutSettingsFlag(*child, 0), 1);
    EXPECT_TRUE(Key(plat::VK_RETURN, plat::MK_CONTROL | plat::MK_SHIFT | plat::test::kAltKey));
    EXPECT_EQ(ChildFrameProbe::GetLayoutSettingsFlag(*child, 0), 0);
    plat::setModalHook({});
    EXPECT_EQ(boxes, (std::vector<std::string>{"关闭版面设置！", "打开版面设置！"}));
    // F10 goes to the active view.
    view.keys.clear();
    EXPECT_TRUE(Key(plat::VK_F10, 0));
    EXPECT_EQ(view.keys, (std::vector<std::uint32_t>{plat::VK_F10}));
    // Also as the system key it arrives as, which no other route hands the view.
    view.keys.clear();
    EXPECT_TRUE(Key(plat::VK_F10, 0, plat::WM_SYSKEYDOWN));
    EXPECT_EQ(view.keys, (std::vector<std::uint32_t>{plat::VK_F10}));
    // A key of the frame's table sends its command down the route to the child frame.
    const auto& entries = frame.GetAccelerators().entries();
    auto it = std::find_if(entries.begin(), entries.end(), [](const plat::Accel& a) {
        return (a.flags & plat::FVIRTKEY) && !(a.flags & plat::FSHIFT && a.flags & plat::FCONTROL) &&
               a.key != plat::VK_F10;
    });
    ASSERT_NE(it, entries.end());
    const std::uint32_t mods = (it->flags & plat::FSHIFT ? plat::MK_SHIFT : 0) |
                               (it->flags & plat::FCONTROL ? plat::MK_CONTROL : 0) |
                               (it->flags & plat::FALT ? plat::test::kAltKey : 0);
    ChildFrameProbe::ClearReceivedCommands(*child);
    EXPECT_TRUE(Key(it->key, mods));
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*child), (std::vector<std::uint32_t>{it->cmd}));
    // Alt+Enter is the full-screen item's key (pressed, it would ask in a modal box first).
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const plat::Accel& a) {
        return a.flags == (plat::FVIRTKEY | plat::FALT) && a.key == plat::VK_RETURN && a.cmd == 29996;
    }));
    // A plain letter is no frame key: it goes on to the window that has the keyboard.
    plat::Msg toView{view.id(), plat::WM_KEYDOWN, 'A', 0, {}};
    EXPECT_FALSE(frame.PreTranslate(toView));
    // Held by the main window itself (the focus left on the frame), keys go to the active page,
    // which takes the keyboard too.
    view.keys.clear();
    for (std::uint32_t vk : {std::uint32_t('A'), plat::VK_F5, plat::VK_ESCAPE, plat::VK_NEXT}) EXPECT_TRUE(Key(vk, 0)) << vk;
    EXPECT_EQ(view.keys, (std::vector<std::uint32_t>{'A', plat::VK_F5, plat::VK_ESCAPE, plat::VK_NEXT}));
    EXPECT_EQ(plat::Window::focus(), view.id());

    // Keys queued for the frame or the page before the keyboard moved to a window of its own
    // go there, as the ones typed after them; with the keyboard back on the page they stay.
    KeyPopup popup;
    ASSERT_TRUE(popup.createPopup(frame.id(), plat::Rect{10, 10, 110, 40}, plat::WS_POPUP | plat::WS_VISIBLE));
    popup.setFocus();
    plat::App::processEvents(0);
    ASSERT_EQ(plat::Window::focus(), popup.id());
    view.keys.clear();
    EXPECT_TRUE(Key('0', 0));
    plat::Msg queued{view.id(), plat::WM_KEYDOWN, '3', 0, {}};
    EXPECT_TRUE(frame.PreTranslate(queued));
    EXPECT_EQ(popup.keys, (std::vector<std::uint32_t>{'0', '3'}));
    EXPECT_TRUE(view.keys.empty());
    popup.show(plat::SW_HIDE);
    view.setFocus();
    plat::Msg again{view.id(), plat::WM_KEYDOWN, 'A', 0, {}};
    EXPECT_FALSE(frame.PreTranslate(again));
    EXPECT_EQ(popup.keys.size(), 2u);
    popup.destroy();
    view.destroy();
}

// Every shortcut the menus show beside an item, and the few keys they don't show, sends its
// command to the page frame; the same letter with another key held sends nothing.
TEST_F(MainFrameRouting, TheShortcutKeysSendTheirMenuCommands)
{
    RecordingChild* child = NewChild("page");
    ASSERT_NE(child, nullptr);
    KeyView view;
    ASSERT_TRUE(view.createView(*child, {0, 0, 200, 200}, 1, nullptr));
    child->setActiveView(&view);
    frame.show();
    child->show();
    frame.mdiActivate(child);
    const std::uint32_t ctrl = plat::MK_CONTROL, alt = plat::test::kAltKey;
    const std::uint32_t all = plat::MK_CONTROL | plat::MK_SHIFT | plat::test::kAltKey;
    struct Case {
        const char* name;
        std::uint32_t vk, mods, cmd;  // cmd 0: no command
    };
    const Case cases[] = {
        {"Ctrl+Z 加入到板块", 'Z', ctrl, 29998},   {"Alt+Z 自选板块", 'Z', alt, 29997},
        {"Ctrl+S 选择合约", 'S', ctrl, 29878},     {"Ctrl+I 选择指标", 'I', ctrl, 29862},
        {"Ctrl+F 公式管理", 'F', ctrl, 30006},     {"Ctrl+M 多股票组合", 'M', ctrl, 29856},
        {"Ctrl+X 画线工具条", 'X', ctrl, 29797},   {"Alt+1 当日分时", '1', alt, 29858},
        {"Alt+2 最近2日", '2', alt, 29937},        {"Alt+9 最近9日", '9', alt, 29944},
        {"Alt+0 最近10日", '0', alt, 29945},       {"Alt+F10 后复权", plat::VK_F10, alt, 29929},
        {"Ctrl+Alt+Shift+H 下载窗口", 'H', all, 29930}, {"Ctrl+Alt+Shift+6 图标", '6', all, 29934},
        {"Ctrl+Shift+Z", 'Z', ctrl | plat::MK_SHIFT, 0}, {"Ctrl+Alt+Z", 'Z', ctrl | alt, 0},
        {"Alt+S", 'S', alt, 0},
    };
    for (const Case& c : cases) {
        ChildFrameProbe::ClearReceivedCommands(*child);
        Key(c.vk, c.mods);
        // The frame may pass a command on to another of its own (Alt+F10 does): the key's comes first.
        const auto& got = ChildFrameProbe::GetReceivedCommands(*child);
        EXPECT_EQ(got.empty() ? 0u : got.front(), c.cmd) << c.name;
    }
    // Each of the menus' numbered days has its own key: no two keys share a command.
    const auto& entries = frame.GetAccelerators().entries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (std::size_t j = i + 1; j < entries.size(); ++j)
            EXPECT_FALSE(entries[i].cmd == entries[j].cmd) << entries[i].cmd;
    view.destroy();
}

TEST_F(MainFrameRouting, CompileMessagesReachTheChildFrames)
{
    ASSERT_NE(GetPublicData(), nullptr);
    const auto shared = reinterpret_cast<plat::LParam>(&GetPublicData()->GetSharedObjects());
    EXPECT_EQ(plat::sendMessage(frame.id(), Id(kMsgCompileData), 0, 0), shared);
    EXPECT_EQ(MainCompileDataCallback(0, 0), shared);
    EXPECT_EQ(plat::sendMessage(frame.id(), Id(kMsgCompileData), 5, 0), 0);  // no child frame
    EXPECT_EQ(plat::sendMessage(frame.id(), Id(kMsgCompileDragData), 1, 0), 0);

    RecordingChild* first = NewChild("one");
    RecordingChild* second = NewChild("two");
    ASSERT_TRUE(first && second);
    ASSERT_EQ(GetCurrentChildFrame(), second);
    EXPECT_EQ(plat::sendMessage(frame.id(), Id(kMsgCompileData), 0, 0), shared);
    EXPECT_EQ(plat::sendMessage(frame.id(), Id(kMsgCompileUpdateData), 3, 4), 7);
    ASSERT_EQ(first->received.size(), 1u);
    ASSERT_EQ(second->received.size(), 1u);
    EXPECT_EQ(first->received[0].msg, Id(kMsgCompileUpdateData));
    EXPECT_EQ(second->received[0].w, 3u);

    // The forwarded messages go to the current child frame only, with their answer.
    for (const char* name : {kMsgCompileDragData, kMsgDownloadData, kMsgDownload, kMsgMenuSelect, kMsgAllMenu})
        EXPECT_EQ(plat::sendMessage(frame.id(), Id(name), 9, 0), 7) << name;
    for (const char* name : {kMsgWindowDataExchange, kMsgDownloadOther, kMsgInfoDataRequest})
        EXPECT_EQ(plat::sendMessage(frame.id(), Id(name), 9, 0), 0) << name;
    EXPECT_EQ(first->received.size(), 1u);
    EXPECT_EQ(second->received.size(), 9u);
    second->received.clear();

    // The code message: the instrument of the code, the default one for an unknown code.
    const struct {
        plat::MsgId msg;
        plat::WParam w;
        CodeInfo code;
    } codes[] = {
        {Id(kMsgCode), 0x600036, CodeInfo(0x1101, "600036")},
        {kCodeMessage, 0x600036, CodeInfo(0x1101, "600036")},
        {Id(kMsgCode), 1, CodeInfo(0x1101, "000001")},
        {Id(kMsgCode), 0x123456, CodeInfo(0x1101, "000001")},
    };
    for (const auto& c : codes) {
        second->received.clear();
        EXPECT_EQ(plat::sendMessage(frame.id(), c.msg, c.w, 0), 0);
        ASSERT_EQ(second->received.size(), 1u) << std::hex << c.w;
        EXPECT_EQ(second->received[0].msg, Id(kMsgCompileDragData));
        EXPECT_EQ(second->received[0].w, kDragCodeRequest);
        EXPECT_EQ(second->received[0].code, c.code) << std::hex << c.w;
    }

    // The login dialog's change-password choice becomes the command posted to the child.
    second->received.clear();
    EXPECT_EQ(plat::sendMessage(frame.id(), Id(kMsgCommData), kCommDataChangePassword, 0), 0);
    EXPECT_TRUE(second->received.empty());
    // The command opens the password dialog, which the user cancels.
    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDCANCEL; });
    plat::App::processEvents(0);
    plat::clearModalAnswers();
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*second), (std::vector<std::uint32_t>{kCmdChangePassword}));
    EXPECT_EQ(plat::sendMessage(frame.id(), Id(kMsgCommData), 2, 0), 7);
}

TEST_F(MainFrameRouting, TheCurrentChildFrameRule)
{
    // No page frame at all.
    EXPECT_EQ(GetCurrentChildFrame(), nullptr);
    {
        // Built but without a window: the last one built.
        RecordingChild a;
        RecordingChild b;
        EXPECT_EQ(GetCurrentChildFrame(), &b);
    }
    EXPECT_EQ(GetCurrentChildFrame(), nullptr);
    RecordingChild* child = NewChild("page");
    EXPECT_EQ(GetCurrentChildFrame(), child);
    EXPECT_EQ(GetCurrentChildFrame(&frame), child);
    // A dead main frame answers none.
    plat::MdiFrame other;
    EXPECT_EQ(GetCurrentChildFrame(&other), nullptr);
    child->destroy();
    EXPECT_EQ(GetCurrentChildFrame(), nullptr);
}

TEST_F(MainFrameRouting, SubTitles)
{
    const struct {
        const char* title;
        const char* name;
        bool nameOnly;
        const char* subTitle;
    } cases[] = {
        {"T", "p", false, "T-p"}, {"T", "p", true, "p"}, {"T", "", false, ""}, {"", "p", false, "p"},
    };
    for (const auto& c : cases) EXPECT_EQ(MakeFrameSubTitle(c.title, c.name, c.nameOnly), c.subTitle);
    ResetFrameSubTitleOptionForTests();
    RecordingChild* child = NewChild("page");
    child->SetFrameTitle("T");
    GetFrameSubTitle("p", 1);
    EXPECT_EQ(ChildFrameProbe::GetSubTitle(*child), "T-p");
    GetFrameSubTitle("", 1);
    EXPECT_EQ(ChildFrameProbe::GetSubTitle(*child), "");
    // The pages ask the program's host, which gives the same sub-title.
    ShowFrameSubTitle("q", 1);
    EXPECT_EQ(ChildFrameProbe::GetSubTitle(*child), "T-q");
}

// The host the pages ask tells the main frame from the other frame windows, and a null window.
TEST_F(MainFrameRouting, TheHostKnowsTheMainFrame)
{
    RecordingChild* child = NewChild("page");
    plat::MdiFrame other;
    EXPECT_EQ(AsProgramMainFrame(&frame), &frame);
    EXPECT_EQ(AsProgramMainFrame(&other), nullptr);
    EXPECT_EQ(AsProgramMainFrame(child), nullptr);
    EXPECT_EQ(AsProgramMainFrame(nullptr), nullptr);
}

TEST_F(MainFrameRouting, PageMessagesOpenTheLayoutOfTheRecord)
{
    RecordingChild* child = NewChild("page");
    char record[kPageRecordSize] = {};
    std::snprintf(record + kPageRecordTextOffset, 64, "%s", "我的版面");
    const auto l = reinterpret_cast<plat::LParam>(record);
    EXPECT_EQ(plat::sendMessage(frame.id(), Id(kMsgPage), 1, l), 0);
    EXPECT_EQ(plat::sendMessage(frame.id(), Id(kMsgPage), 0, 0), 0);
    EXPECT_EQ(ChildFrameProbe::GetLastLayout(*child), "");
    EXPECT_EQ(plat::sendMessage(frame.id(), Id(kMsgPage), 0, l), 0);
    EXPECT_EQ(ChildFrameProbe::GetLastLayout(*child), "我的版面");
    // No terminator inside the record: nothing opens (the open dialog of the empty name is
    // cancelled).
    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDCANCEL; });
    child->OpenLayout("", 0);
    std::memset(record + kPageRecordTextOffset, 'x', kPageRecordSize - kPageRecordTextOffset);
    EXPECT_EQ(plat::sendMessage(frame.id(), Id(kMsgPage), 0, l), 0);
    EXPECT_EQ(ChildFrameProbe::GetLastLayout(*child), "");
}

TEST_F(MainFrameRouting, TheHelpTipShowsTitleRuleAndBody)
{
    SetMainWindowSenderForTests(nullptr);
    const std::int32_t rect[4] = {120, 140, 300, 200};
    SendToMainWindow(1000, 1000, "T", "body", rect);
    plat::ToolTip& tip = frame.GetToolTip();
    ASSERT_TRUE(tip.isShowing());
    EXPECT_EQ(tip.shownText(), "<b><al_c>T</b></al><br><hr=100%><br>body");
    EXPECT_NEAR(tip.windowRect().left, 120, 3);
    EXPECT_NEAR(tip.windowRect().top, 140, 3);
    const std::vector<plat::TipLine> lines = plat::ToolTip::parseMarkup(tip.shownText());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].bold && lines[0].centered);
    EXPECT_EQ(lines[1].rulePercent, 100);
    EXPECT_EQ(lines[2].text, "body");
    // Rendered offscreen: three bands of ink (a gap of a row or two is inside a letter), the
    // rule a single row.
    const QImage img = plat::test::renderWindow(tip);
    std::vector<std::pair<int, int>> bands;
    for (int y = 1; y < img.height() - 1; ++y) {
        bool ink = false;
        for (int x = 1; x < img.width() - 1 && !ink; ++x) ink = qGray(img.pixel(x, y)) < 128;
        if (!ink) continue;
        if (!bands.empty() && y - bands.back().second <= 3) bands.back().second = y;
        else bands.push_back({y, y});
    }
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_EQ(bands[1].first, bands[1].second);
    SendToMainWindow(1000, 1000, "", "body", rect);
    EXPECT_EQ(tip.shownText(), "body");
}

// The chat program's window and a message from another program: this test program started
// again as the peer (see ChatPeer.Run).
namespace {

constexpr const char* kPeerClass = "OrvexChatPeer";
constexpr const char* kPeerEnv = "ORVEX_APP_CHAT_PEER";

class MainFrameChatPeer : public MainFrameRouting {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
        MainFrameRouting::SetUp();
    }
    void TearDown() override
    {
        if (peer.state() != QProcess::NotRunning) {
            peer.kill();
            peer.waitForFinished(5000);
        }
        MainFrameRouting::TearDown();
    }
    // Starts the peer, which sends "Compile Drag Data" to the frame and reports the answer.
    bool StartPeer(plat::LParam* dragAnswer)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kPeerEnv, QString::number(plat::RemoteWindow{getpid(), frame.id(), {}, {}}.handle()));
        peer.setProcessEnvironment(env);
        peer.setProgram(QCoreApplication::applicationFilePath());
        peer.setArguments({"--gtest_filter=ChatPeer.Run"});
        peer.setProcessChannelMode(QProcess::SeparateChannels);
        peer.start();
        if (!peer.waitForStarted(5000)) return false;
        QElapsedTimer t;
        t.start();
        QByteArray out;
        while (t.elapsed() < 15000) {
            plat::App::processEvents(10);
            out += peer.readAllStandardOutput();
            const int at = out.indexOf("ready ");
            if (at >= 0 && out.indexOf('\n', at) > at) {
                *dragAnswer = out.mid(at + 6, out.indexOf('\n', at) - at - 6).toLongLong();
                return true;
            }
        }
        return false;
    }
    testsupport::ScopedRuntimeFolder runtime;
    QProcess peer;
};

} // namespace

TEST(ChatPeer, Run)
{
    const char* target = std::getenv(kPeerEnv);
    if (!target) GTEST_SKIP() << "runs only as the peer program";
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    apptest::EnsurePlatformApp();
    plat::Window w;
    plat::CreateParams p;
    p.className = kPeerClass;
    p.text = "chat";
    p.style = plat::WS_POPUP;
    p.rect = {0, 0, 10, 10};
    ASSERT_TRUE(w.create(p));
    ASSERT_TRUE(plat::Ipc::publish(w.id()));
    plat::LParam answer = -1;
    plat::Ipc::send(plat::RemoteWindow::fromHandle(std::strtoull(target, nullptr, 10)), kMsgCompileDragData,
                    kDragCodeRequest, 0x7fff0000, &answer);
    std::printf("ready %lld\n", static_cast<long long>(answer));
    std::fflush(stdout);
    for (;;) plat::App::processEvents(50);
}

TEST_F(MainFrameChatPeer, TheChatWindowIsStoredWhileItLives)
{
    RecordingChild* child = NewChild("page");
    ASSERT_TRUE(plat::Ipc::publish(frame.id(), {kMsgCompileDragData}));
    plat::LParam dragAnswer = -1;
    ASSERT_TRUE(StartPeer(&dragAnswer));
    // Its address can't be read here: refused, and no child frame saw it.
    EXPECT_EQ(dragAnswer, 0);
    EXPECT_TRUE(child->received.empty());

    plat::RemoteWindow chat;
    ASSERT_TRUE(plat::Ipc::findWindow(kPeerClass, "chat", &chat));
    const std::string text = std::to_string(chat.handle());
    auto copy = [&](const std::string& bytes) {
        const plat::CopyData cd{kCopyDataChatWindow, bytes.data(), bytes.size()};
        return plat::sendMessage(frame.id(), plat::WM_COPYDATA, 0, reinterpret_cast<plat::LParam>(&cd));
    };
    UserRightsRecord* rights = GetPublicData()->GetUserRights();
    EXPECT_EQ(copy(text), 1);
    EXPECT_EQ(rights->chatWindow, chat.handle());
    EXPECT_EQ(copy("12a"), 0);
    EXPECT_EQ(rights->chatWindow, 0u);
    EXPECT_EQ(copy(text), 1);
    EXPECT_EQ(copy(std::string(21, '1')), 0);
    EXPECT_EQ(copy(""), 0);
    // The text ends at the record's size or at a terminator inside it.
    EXPECT_EQ(copy(text + std::string(1, '\0') + "junk"), 1);
    // Sent by the chat window itself, it stays the chat window: no peer of the detail window's values.
    const plat::CopyData own{kCopyDataChatWindow, text.data(), text.size()};
    EXPECT_EQ(plat::sendMessage(frame.id(), plat::WM_COPYDATA, plat::WParam(chat.handle()),
                                reinterpret_cast<plat::LParam>(&own)),
              1);
    EXPECT_EQ(rights->chatWindow, chat.handle());
    EXPECT_EQ(GetCodeLink().m_hPeerWindow, 0u);

    peer.kill();
    peer.waitForFinished(5000);
    QElapsedTimer t;
    t.start();
    while (plat::Ipc::findWindow(kPeerClass, "chat", nullptr) && t.elapsed() < 5000) plat::App::processEvents(20);
    EXPECT_EQ(copy(text), 0);
    EXPECT_EQ(rights->chatWindow, 0u);
    plat::Ipc::unpublish(frame.id());
}

TEST_F(MainFrameRouting, ACaptionWhileMaximisedUnlessPageDesignKeepsIt)
{
    ASSERT_EQ(frame.style() & plat::WS_CAPTION, 0u);
    frame.ApplyCaptionRule(plat::SIZE_MAXIMIZED);
    EXPECT_NE(frame.style() & plat::WS_CAPTION, 0u);
    frame.ApplyCaptionRule(plat::SIZE_RESTORED);
    EXPECT_EQ(frame.style() & plat::WS_CAPTION, 0u);
    GetPublicData()->SetOptions(0x100, 0);
    frame.ApplyCaptionRule(plat::SIZE_MAXIMIZED);
    EXPECT_EQ(frame.style() & plat::WS_CAPTION, 0u);
    GetPublicData()->ClearOptions(0x100, 0);
}

TEST_F(MainFrameRouting, CommandsGoToTheActiveChildFirst)
{
    RecordingChild* child = NewChild("page");
    frame.show();
    child->show();
    frame.mdiActivate(child);
    EXPECT_TRUE(frame.OnCmdMsg(29814, 0));
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*child), (std::vector<std::uint32_t>{29814}));
    // Context help goes to the current child frame.
    ChildFrameProbe::ClearReceivedCommands(*child);
    frame.OnContextHelp();
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*child), (std::vector<std::uint32_t>{kCmdContextHelp}));
    // The help mode it switched on is program-wide: later clicks elsewhere would be help clicks.
    GetPublicData()->ClearOptions(kPageHelpModeOption, 0);
}

// The list head (flag 1 at 18, the items' length at 20), then an item of kind 1 per condition (an
// instrument, its condition at 8 and its price text at 104 of 144 bytes).
std::vector<std::uint8_t> AlarmTextList(std::uint16_t type, std::initializer_list<const char*> conditions)
{
    const auto put32 = [](std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(std::uint32_t(v) >> (8 * i));
    };
    std::vector<std::uint8_t> packet(24, 0);
    packet[0] = std::uint8_t(type);
    packet[1] = std::uint8_t(type >> 8);
    packet[18] = 1;
    for (const char* condition : conditions) {
        std::vector<std::uint8_t> item(8 + 144, 0);
        put32(item, 0, 1);
        put32(item, 4, 144);
        CodeInfo(0x1101, "600036").toBytes(item.data() + 8);
        std::memcpy(item.data() + 16, condition, std::strlen(condition));
        std::memcpy(item.data() + 112, "9.50", 4);
        packet.insert(packet.end(), item.begin(), item.end());
    }
    put32(packet, 20, std::int32_t(packet.size() - 24));
    return packet;
}

CommEventRecord WholePacket(const std::vector<std::uint8_t>& packet)
{
    CommEventRecord record;
    record.size = 36;
    record.event = kCommEventData;
    record.word4 = 4;
    record.total = record.received = std::int32_t(packet.size());
    record.data = packet.data();
    return record;
}

TEST_F(MainFrameRouting, AnAlarmTextListShowsItsNewestLineInTheAlertPopup)
{
    const std::vector<std::uint8_t> packet = AlarmTextList(0, {"first", "second"});
    RecordingChild* child = NewChild("page");
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(CHtmlInfoDlg::GetAlertPopup(), nullptr);

    frame.OnAlarmTextAnswer(packet.data(), packet.size());
    CHtmlInfoDlg* popup = CHtmlInfoDlg::GetAlertPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetAlert(), nullptr);
    EXPECT_EQ(popup->GetAlert()->text, "[招商银行]<br>条件：second <br>现价/盈亏：9.50 ");
    EXPECT_TRUE(child->received.empty()) << "the frame keeps the list to itself";
    CHtmlInfoDlg::ClosePopup(popup);
    plat::App::processEvents(0);
}

// The server's list (0x0A07) comes as any answer does, compressed, inside a combined answer or
// plain; the child frame's session hands it to the main frame by a call, whose pop-up shows it.
// A message naming the list opens nothing.
TEST_F(MainFrameRouting, TheServersAlarmListReachesThePopupFromTheDataRoadOnly)
{
    InstallProgramHost();
    const std::vector<std::uint8_t> plain = AlarmTextList(kAnswerAlarmText, {"pushed"});
    const auto z = *plat::zlibCompress(plain);
    std::vector<std::uint8_t> packed(12, 0);
    packed[0] = 0x01;
    packed[1] = 0x80;
    for (int i = 0; i < 4; ++i) {
        packed[4 + i] = std::uint8_t(std::uint32_t(z.size()) >> (8 * i));
        packed[8 + i] = std::uint8_t(std::uint32_t(plain.size()) >> (8 * i));
    }
    packed.insert(packed.end(), z.begin(), z.end());
    packed.push_back(0);
    // A combined answer (0x8FFE, its part count at 16 and the parts' lengths after it) of the list.
    std::vector<std::uint8_t> combined(20, 0);
    combined[0] = 0xFE;
    combined[1] = 0x8F;
    combined[16] = 1;
    combined[18] = std::uint8_t(plain.size());
    combined[19] = std::uint8_t(plain.size() >> 8);
    combined.insert(combined.end(), plain.begin(), plain.end());
    RecordingChild* child = NewChild("page");
    ASSERT_NE(child, nullptr);
    const struct {
        const char* name;
        const std::vector<std::uint8_t>* packet;
        bool byMessage;
        bool shown;
    } cases[] = {
        {"plain", &plain, false, true},
        {"compressed", &packed, false, true},
        {"inside a combined answer", &combined, false, true},
        {"sent to the main frame as a message", &plain, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(CHtmlInfoDlg::GetAlertPopup(), nullptr);
        CommEventRecord record = WholePacket(*c.packet);
        if (c.byMessage)
            plat::sendMessage(frame.id(), Id(kMsgCommData), kCommDataAlarmText, reinterpret_cast<plat::LParam>(&record));
        else
            child->Session().OnDataEvent(record);
        CHtmlInfoDlg* popup = CHtmlInfoDlg::GetAlertPopup();
        ASSERT_EQ(popup != nullptr, c.shown);
        if (!popup) continue;
        ASSERT_NE(popup->GetAlert(), nullptr);
        EXPECT_EQ(popup->GetAlert()->text, "[招商银行]<br>条件：pushed <br>现价/盈亏：9.50 ");
        CHtmlInfoDlg::ClosePopup(popup);
        plat::App::processEvents(0);
    }
}

TEST_F(MainFrameRouting, APushedCoinDetailOpensItsWindowFromThePostedCopyOnly)
{
    // The library's copy: a kind-3 record of the account "demo" with one whole item and a count
    // that says three.
    std::vector<std::uint8_t> record(152 + 304 + 100, 0);
    record[0] = 0x0C;
    record[1] = 0x01;
    record[4] = 3;
    std::memcpy(record.data() + 16, "demo", 4);
    record[148] = 3;
    std::memcpy(record.data() + 152 + 8, "item", 4);
    RecordingChild* child = NewChild("page");
    ASSERT_NE(child, nullptr);

    // A sent record without the library's copy is not read.
    EXPECT_EQ(plat::sendMessage(frame.id(), Id(kMsgCommData), kCommNoticeAccountRecord,
                                reinterpret_cast<plat::LParam>(record.data())), 0);
    EXPECT_EQ(FindCoinSpendDetail(), nullptr);

    auto copy = std::make_unique<CommPushedPacket>();
    copy->bytes = record;
    ASSERT_TRUE(plat::postMessage(frame.id(), Id(kMsgCommData), kCommNoticeAccountRecord, std::move(copy)));
    plat::App::processEvents(0);
    CJibBiDetail* window = FindCoinSpendDetail();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->text(), "账号 \"demo\" 金币消费明细");
    ASSERT_EQ(window->List().getItemCount(), 1);
    EXPECT_EQ(window->List().getItemText(0, 1), "item");
    // The frame keeps the record to itself.
    EXPECT_TRUE(child->received.empty());
    window->destroy();
    EXPECT_EQ(FindCoinSpendDetail(), nullptr);
}
