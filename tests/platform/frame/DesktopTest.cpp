// The desktop's services: sounds through a recording sink, the tray icon's messages, and hot
// keys in the program and (where the display can't) the global ones' clear refusal.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QWindow>
#include <QKeyEvent>
#include <QWidget>
#include <QTemporaryDir>

#include "FrameTestUtil.h"
#include "platform/frame/FrameWindow.h"
#include "platform/frame/HotKey.h"
#include "platform/frame/Sound.h"
#include "platform/frame/TrayIcon.h"
#include "platform/system/Library.h"
#include "platform/ui/TestSupport.h"

#include <xcb/xcb.h>

namespace {

// Remembers the messages the tray icon and the hot keys send.
class Listener : public plat::Window {
 public:
  std::vector<std::pair<plat::WParam, plat::LParam>> tray;
  std::vector<std::pair<plat::WParam, plat::LParam>> hotKeys;
  std::vector<std::uint32_t> keys;

 protected:
  plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override {
    if (msg == 0x130) tray.push_back({w, l});
    if (msg == plat::WM_HOTKEY) hotKeys.push_back({w, l});
    return 0;
  }
  void onKeyDown(std::uint32_t vk, std::uint32_t, std::uint32_t) override { keys.push_back(vk); }
};

bool createListener(Listener& w) {
  plat::CreateParams p;
  p.style = plat::WS_VISIBLE;
  p.rect = plat::Rect{0, 0, 200, 100};
  return w.create(p);
}

}  // namespace

TEST(SoundTest, PlayOnceLoopStopAndBeepReachTheSink) {
  auto sink = std::make_unique<plat::RecordingSoundSink>();
  plat::RecordingSoundSink* rec = sink.get();
  plat::setSoundSink(std::move(sink));
  QTemporaryDir dir;
  const std::string wav = dir.filePath("AlarmSound.wav").toStdString();
  QFile(QString::fromStdString(wav)).open(QIODevice::WriteOnly);

  using Kind = plat::RecordingSoundSink::Call::Kind;
  EXPECT_TRUE(plat::playSound(wav, plat::SND_FILENAME | plat::SND_ASYNC | plat::SND_LOOP));
  EXPECT_TRUE(rec->isPlaying());
  // SND_NOSTOP leaves a playing sound alone.
  EXPECT_FALSE(plat::playSound(wav, plat::SND_FILENAME | plat::SND_ASYNC | plat::SND_NOSTOP));
  EXPECT_TRUE(plat::playSound("", 0));  // no sound: stop
  EXPECT_FALSE(rec->isPlaying());
  EXPECT_TRUE(plat::playSound(wav, plat::SND_FILENAME | plat::SND_ASYNC));
  // A missing file gives the default beep unless told not to.
  EXPECT_FALSE(plat::playSound(dir.filePath("none.wav").toStdString(), plat::SND_FILENAME | plat::SND_ASYNC));
  EXPECT_FALSE(plat::playSound(dir.filePath("none.wav").toStdString(), plat::SND_FILENAME | plat::SND_NODEFAULT));
  EXPECT_TRUE(plat::messageBeep(0));
  plat::stopSound();

  const auto& c = rec->calls();
  ASSERT_EQ(c.size(), 6u);
  EXPECT_EQ(c[0].kind, Kind::Play);
  EXPECT_TRUE(c[0].loop);
  EXPECT_EQ(c[0].file, wav);
  EXPECT_EQ(c[1].kind, Kind::Stop);
  EXPECT_EQ(c[2].kind, Kind::Play);
  EXPECT_FALSE(c[2].loop);
  EXPECT_EQ(c[3].kind, Kind::Beep);
  EXPECT_EQ(c[4].kind, Kind::Beep);
  EXPECT_EQ(c[5].kind, Kind::Stop);
  plat::setSoundSink(nullptr);
}

TEST(SoundTest, TheAudioOutputComesFromTheLibraryBesideTheFrameLibrary) {
  plat::setSoundSink(nullptr);
  const bool hasOutput = plat::hasAudioDevice();
  // Loaded by its path beside the library holding the sounds, not through the search path.
  const QString beside = QString::fromStdString(
      plat::loadedFileFolder(reinterpret_cast<const void*>(&plat::playSound)) + "libplat_sound.so");
  const std::string expected = QFileInfo(beside).canonicalFilePath().toStdString();
  ASSERT_FALSE(expected.empty()) << beside.toStdString();
  QFile maps("/proc/self/maps");
  ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
  EXPECT_TRUE(maps.readAll().contains(QByteArray::fromStdString(expected))) << expected;
  // Without an output the calls are kept, not lost.
  plat::SoundSink& sink = plat::soundSink();
  EXPECT_EQ(dynamic_cast<plat::RecordingSoundSink*>(&sink) == nullptr, hasOutput);
  plat::setSoundSink(nullptr);
}

TEST(TrayIconTest, TipBalloonAndMouseMessagesGoToTheWindow) {
  Listener w;
  ASSERT_TRUE(createListener(w));
  plat::TrayIcon tray;
  EXPECT_FALSE(tray.add(0, 10111, 0x130, plat::Icon(), "x"));  // no window
  ASSERT_TRUE(tray.add(w.id(), 10111, 0x130, plat::Icon(), "Orvex行情分析终端"));
  EXPECT_FALSE(tray.add(w.id(), 10111, 0x130, plat::Icon(), "again"));
  EXPECT_EQ(tray.tip(), "Orvex行情分析终端");
  EXPECT_EQ(tray.isShown(), plat::TrayIcon::isAvailable());
  EXPECT_TRUE(tray.setTip("new tip"));
  EXPECT_TRUE(tray.showBalloon("预警", "600000 涨停"));
  EXPECT_EQ(tray.lastBalloon(), "预警\n600000 涨停");
  tray.notify(plat::WM_RBUTTONUP);
  tray.notify(plat::WM_LBUTTONDBLCLK);
  frametest::settle();
  ASSERT_EQ(w.tray.size(), 2u);
  EXPECT_EQ(w.tray[0], (std::pair<plat::WParam, plat::LParam>{10111, plat::WM_RBUTTONUP}));
  EXPECT_EQ(w.tray[1].second, plat::LParam(plat::WM_LBUTTONDBLCLK));
  EXPECT_TRUE(tray.remove());
  EXPECT_FALSE(tray.remove());
  tray.notify(plat::WM_RBUTTONUP);
  frametest::settle();
  EXPECT_EQ(w.tray.size(), 2u);
}

TEST(HotKeyTest, InAppKeysFireOnceAndGlobalOnesAreRefusedOffscreen) {
  Listener w, other;
  ASSERT_TRUE(createListener(w));
  ASSERT_TRUE(createListener(other));
  EXPECT_EQ(plat::registerHotKey(w.id(), 1, plat::MOD_CONTROL | plat::MOD_ALT, 'Z'), plat::HotKeyResult::Ok);
  EXPECT_EQ(plat::registerHotKey(other.id(), 7, plat::MOD_CONTROL | plat::MOD_ALT, 'Z'), plat::HotKeyResult::InUse);
  EXPECT_EQ(plat::registerHotKey(0, 2, 0, 'Q'), plat::HotKeyResult::BadArguments);

  // The key typed in another window still reaches the hot key's window, and only it.
  other.setFocus();
  plat::test::injectKeyStroke(other, 'Z', plat::MK_CONTROL);  // Ctrl alone is not the hot key
  frametest::settle();
  EXPECT_TRUE(w.hotKeys.empty());
  EXPECT_FALSE(other.keys.empty());
  other.keys.clear();
  // Ctrl+Alt+Z, through Qt's own key event with both modifiers.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
  QCoreApplication::sendEvent(other.widget(), &press);
  frametest::settle();
  ASSERT_EQ(w.hotKeys.size(), 1u);
  EXPECT_EQ(w.hotKeys[0].first, 1u);
  EXPECT_EQ(w.hotKeys[0].second, plat::makeLParam(plat::MOD_CONTROL | plat::MOD_ALT, 'Z'));
  EXPECT_TRUE(other.keys.empty());  // used up

  EXPECT_TRUE(plat::unregisterHotKey(w.id(), 1));
  EXPECT_FALSE(plat::unregisterHotKey(w.id(), 1));
  QKeyEvent again(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
  QCoreApplication::sendEvent(other.widget(), &again);
  frametest::settle();
  EXPECT_EQ(w.hotKeys.size(), 1u);

  std::string why;
  EXPECT_FALSE(plat::globalHotKeysAvailable(&why));
  EXPECT_EQ(plat::registerGlobalHotKey(w.id(), 3, plat::MOD_CONTROL, plat::VK_F12, &why),
            plat::HotKeyResult::NotAvailable);
  EXPECT_NE(why.find("X11"), std::string::npos) << why;
}

TEST(HotKeyTest, KeysOfADestroyedWindowAreFreeAgain) {
  Listener gone, next;
  ASSERT_TRUE(createListener(gone));
  ASSERT_TRUE(createListener(next));
  ASSERT_EQ(plat::registerHotKey(gone.id(), 5, plat::MOD_CONTROL, plat::VK_F11), plat::HotKeyResult::Ok);
  EXPECT_EQ(plat::registerHotKey(next.id(), 5, plat::MOD_CONTROL, plat::VK_F11), plat::HotKeyResult::InUse);
  gone.destroy();
  EXPECT_EQ(plat::registerHotKey(next.id(), 5, plat::MOD_CONTROL, plat::VK_F11), plat::HotKeyResult::Ok);
  EXPECT_TRUE(plat::unregisterHotKey(next.id(), 5));
}

// A focus change the X server reports while a global hot key holds the keyboard (the boss key
// showing the program again) makes the program take its window as active; the toolkit passed
// over it and the program, though it had the X focus, never took it as active.
TEST(HotKeyTest, AFocusGivenDuringAHotKeysGrabActivatesTheWindow) {
  Listener top, box;
  ASSERT_TRUE(createListener(top));
  ASSERT_TRUE(createListener(box));
  top.show(plat::SW_SHOW);
  box.show(plat::SW_SHOW);
  frametest::settle();
  const struct {
    const char* what;
    std::uint8_t mode;
    std::uint8_t detail;
    bool anotherActive;
    bool activates;
  } cases[] = {
      {"focused while grabbed", XCB_NOTIFY_MODE_WHILE_GRABBED, XCB_NOTIFY_DETAIL_ANCESTOR, false, true},
      {"focused as the grab ends", XCB_NOTIFY_MODE_UNGRAB, XCB_NOTIFY_DETAIL_NONLINEAR, false, true},
      {"a plain focus change, the toolkit's own", XCB_NOTIFY_MODE_NORMAL, XCB_NOTIFY_DETAIL_ANCESTOR, false, false},
      {"the grab taking the keyboard", XCB_NOTIFY_MODE_GRAB, XCB_NOTIFY_DETAIL_ANCESTOR, false, false},
      {"only under the pointer", XCB_NOTIFY_MODE_UNGRAB, XCB_NOTIFY_DETAIL_POINTER, false, false},
      {"another window active", XCB_NOTIFY_MODE_UNGRAB, XCB_NOTIFY_DETAIL_ANCESTOR, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QApplication::setActiveWindow(c.anotherActive ? box.widget() : nullptr);
    xcb_focus_in_event_t e{};
    e.response_type = XCB_FOCUS_IN;
    e.mode = c.mode;
    e.detail = c.detail;
    e.event = xcb_window_t(top.widget()->windowHandle()->winId());
    EXPECT_EQ(plat::detail::takeFocusGivenDuringGrab(&e), c.activates);
    EXPECT_EQ(QApplication::activeWindow(), c.activates ? top.widget() : c.anotherActive ? box.widget() : nullptr);
  }
  // A window the program does not have is nobody's.
  QApplication::setActiveWindow(nullptr);
  xcb_focus_in_event_t stranger{};
  stranger.mode = XCB_NOTIFY_MODE_UNGRAB;
  stranger.detail = XCB_NOTIFY_DETAIL_ANCESTOR;
  stranger.event = 0x7fffff;
  EXPECT_FALSE(plat::detail::takeFocusGivenDuringGrab(&stranger));
  EXPECT_EQ(QApplication::activeWindow(), nullptr);
}
