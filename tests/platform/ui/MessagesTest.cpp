// Posting and sending messages by window id across threads, payload ownership, registered names.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/ui/App.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "UiTestUtil.h"

namespace {

using namespace plat;

constexpr int kPosts = 10000;
std::array<std::atomic<int>, 2 * kPosts> g_freed{};

struct Packet {
  explicit Packet(int i) : index(i) {}
  ~Packet() { g_freed[index]++; }
  int index;
};

const MsgId kDataMsg = registerMessage("OST Comm Data");

class Receiver : public Window {
 public:
  std::vector<int> seen;
  int destroyAfter = -1;  // destroys itself while handling this many-th message
  bool lParamWasPayload = true;

 protected:
  LParam onMessage(MsgId msg, WParam w, LParam l) override {
    if (msg != kDataMsg) return 0;
    auto* p = reinterpret_cast<Packet*>(l);
    if (!p || p->index % kPosts != int(w)) lParamWasPayload = false;
    seen.push_back(int(w));
    // Every third packet is kept by the handler and freed by it.
    if (w % 3 == 0) {
      std::unique_ptr<Packet> kept = takePayload<Packet>();
      if (!kept) lParamWasPayload = false;
    }
    if (destroyAfter >= 0 && int(seen.size()) == destroyAfter) destroy();
    return 0;
  }
};

class Answerer : public Window {
 public:
  int seen = 0;

 protected:
  LParam onMessage(MsgId msg, WParam w, LParam l) override {
    if (msg == WM_USER + 1) ++seen;
    if (msg == WM_USER + 1) return LParam(w * 2 + (App::isUiThread() ? 1 : 0));
    return 0;
  }
};

bool createTop(Window& w) {
  CreateParams p;
  p.style = WS_POPUP;
  p.rect = {0, 0, 50, 50};
  return w.create(p);
}

TEST(Messages, PayloadsOfTenThousandPostsAreFreedOnceAndArriveInOrder) {
  for (auto& f : g_freed) f = 0;
  Receiver survivor, doomed;
  ASSERT_TRUE(createTop(survivor));
  ASSERT_TRUE(createTop(doomed));
  doomed.destroyAfter = kPosts / 4;
  const WindowId a = survivor.id(), b = doomed.id();
  std::atomic<int> acceptedByB{0};
  std::atomic<bool> done{false};
  std::thread worker([&] {
    for (int i = 0; i < kPosts; ++i) {
      postMessage(a, kDataMsg, WParam(i), std::make_unique<Packet>(i));
      if (postMessage(b, kDataMsg, WParam(i), std::make_unique<Packet>(kPosts + i))) acceptedByB++;
      if (i == kPosts / 2) std::this_thread::yield();
    }
    done = true;
  });
  ASSERT_TRUE(uitest::waitFor([&] { return done && survivor.seen.size() == std::size_t(kPosts); }, 15000));
  worker.join();
  App::processEvents();

  EXPECT_FALSE(doomed.exists());
  EXPECT_FALSE(isWindow(b));
  EXPECT_EQ(doomed.seen.size(), std::size_t(kPosts / 4));
  // Whether the worker outran the window's end depends on the scheduler; either way a post
  // after the end is refused.
  EXPECT_LE(acceptedByB.load(), kPosts);
  for (int i = 0; i < kPosts; ++i) ASSERT_EQ(survivor.seen[i], i) << "out of order at " << i;
  EXPECT_TRUE(survivor.lParamWasPayload);
  EXPECT_TRUE(doomed.lParamWasPayload);
  for (int i = 0; i < 2 * kPosts; ++i) ASSERT_EQ(g_freed[i].load(), 1) << "payload " << i;
  EXPECT_FALSE(postMessage(b, kDataMsg, 0, std::make_unique<Packet>(kPosts)));
  EXPECT_EQ(g_freed[kPosts].load(), 2);  // the refused payload is freed at once
}

TEST(Messages, PostToAGoneWindowFreesThePayloadAtOnce) {
  for (auto& f : g_freed) f = 0;
  Receiver r;
  ASSERT_TRUE(createTop(r));
  WindowId id = r.id();
  ASSERT_TRUE(postMessage(id, kDataMsg, 1, std::make_unique<Packet>(1)));
  r.destroy();  // the queued one goes with the window
  EXPECT_EQ(g_freed[1].load(), 1);
  EXPECT_FALSE(postMessage(id, kDataMsg, 2, std::make_unique<Packet>(2)));
  EXPECT_EQ(g_freed[2].load(), 1);
  EXPECT_FALSE(postMessage(0, kDataMsg, 3, std::make_unique<Packet>(3)));
  EXPECT_EQ(g_freed[3].load(), 1);
  App::processEvents();
  EXPECT_TRUE(r.seen.empty());
}

TEST(Messages, SendFromAWorkerReturnsTheUiThreadsAnswer) {
  Answerer w;
  ASSERT_TRUE(createTop(w));
  EXPECT_EQ(w.send(WM_USER + 1, 20), 41);  // on the UI thread: at once
  std::atomic<long> fromWorker{-1}, fromGone{-1};
  std::atomic<bool> done{false};
  WindowId id = w.id();
  std::thread worker([&] {
    fromWorker = long(sendMessage(id, WM_USER + 1, 100));
    fromGone = long(sendMessage(0x7FFFFFF0, WM_USER + 1, 100));
    done = true;
  });
  EXPECT_TRUE(uitest::waitFor([&] { return done.load(); }));
  worker.join();
  EXPECT_EQ(fromWorker.load(), 201);
  EXPECT_EQ(fromGone.load(), 0);
}

TEST(Messages, SendFromAWorkerToAWindowDestroyedBeforeItsTurnAnswersZero) {
  auto w = std::make_unique<Answerer>();
  ASSERT_TRUE(createTop(*w));
  WindowId id = w->id();
  std::atomic<long> answer{-1};
  std::atomic<bool> started{false};
  std::thread worker([&] {
    started = true;
    answer = long(sendMessage(id, WM_USER + 1, 5));
  });
  // The send is queued (or finds no window): either way the window goes before it is handled.
  while (!started) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  w.reset();
  worker.join();
  EXPECT_EQ(answer.load(), 0);
}

TEST(Messages, SendTimeoutGivesUpWhenTheUiThreadIsBusy) {
  Answerer w;
  ASSERT_TRUE(createTop(w));
  WindowId id = w.id();
  bool ok = true;
  std::thread worker([&] {
    LParam r = 0;
    ok = sendMessageTimeout(id, WM_USER + 1, 1, 0, 50, &r);
  });
  worker.join();  // the UI thread is blocked here, so nobody answers
  EXPECT_FALSE(ok);
  // The message was withdrawn: it never runs after the sender gave up (its lParam may point
  // at what the sender has freed by then).
  const int before = w.seen;
  App::processEvents();
  EXPECT_EQ(w.seen, before);
}

TEST(Messages, SendUnlessStoppedIsWithdrawnWhenStoppedAndAnswersOtherwise) {
  Answerer w;
  ASSERT_TRUE(createTop(w));
  WindowId id = w.id();
  std::atomic<bool> stop{true};
  bool ok = true;
  std::thread worker([&] {
    LParam r = 0;
    ok = sendMessageUnlessStopped(id, WM_USER + 1, 1, 0, [&] { return stop.load(); }, 20, &r);
  });
  worker.join();  // nobody answers while the UI thread waits here
  EXPECT_FALSE(ok);
  const int before = w.seen;
  App::processEvents();
  EXPECT_EQ(w.seen, before);  // the withdrawn message never runs

  stop = false;
  LParam answer = 0;
  std::atomic<bool> done{false};
  std::thread second([&] {
    ok = sendMessageUnlessStopped(id, WM_USER + 1, 4, 0, [&] { return stop.load(); }, 20, &answer);
    done = true;
  });
  while (!done) App::processEvents(5);
  second.join();
  EXPECT_TRUE(ok);
  EXPECT_EQ(answer, 9);
  EXPECT_EQ(w.seen, before + 1);
  EXPECT_FALSE(sendMessageUnlessStopped(0, WM_USER + 1, 0, 0, {}, 20, nullptr));
}

TEST(Messages, ABegunSendTellsWithoutWaitingWhetherItIsAnswered) {
  Answerer w;
  ASSERT_TRUE(createTop(w));
  const WindowId id = w.id();
  EXPECT_TRUE(beginSend(id, WM_USER + 1, 1).answered());  // on the UI thread it ran at once
  EXPECT_TRUE(PendingSend().answered());
  PendingSend first, second, gone;
  std::thread worker([&] {
    first = beginSend(id, WM_USER + 1, 10);
    second = beginSend(id, WM_USER + 1, 20);
    gone = beginSend(0x7FFFFFF0, WM_USER + 1, 1);
  });
  worker.join();
  // Queued while the UI thread handles nothing: neither is answered yet; a gone window is.
  EXPECT_FALSE(first.answered());
  EXPECT_FALSE(second.answered());
  EXPECT_TRUE(gone.answered());
  EXPECT_TRUE(uitest::waitFor([&] { return second.answered(); }));
  EXPECT_TRUE(first.answered());  // answered in the order they were begun
  EXPECT_EQ(first.wait(), 21);
  EXPECT_EQ(second.wait(), 41);
  EXPECT_EQ(gone.wait(), 0);
}

TEST(Messages, ABegunSendAnswersWhenWaitedForAndAWithdrawnOneNeverRuns) {
  Answerer w;
  ASSERT_TRUE(createTop(w));
  const WindowId id = w.id();
  // On the UI thread the handler runs at once.
  {
    PendingSend here = beginSend(id, WM_USER + 1, 3);
    EXPECT_EQ(w.seen, 1);
    EXPECT_EQ(here.wait(), 7);
  }
  // From a worker: begun, then withdrawn while the UI thread handles nothing.
  bool ranBeforeWithdrawn = true;
  std::thread worker([&] {
    PendingSend pending = beginSend(id, WM_USER + 1, 1);
    ranBeforeWithdrawn = pending.withdraw();
  });
  worker.join();
  EXPECT_FALSE(ranBeforeWithdrawn);
  App::processEvents();
  EXPECT_EQ(w.seen, 1);  // never ran
  // Let go of unwaited, it is withdrawn too.
  std::thread dropper([&] { PendingSend dropped = beginSend(id, WM_USER + 1, 1); });
  dropper.join();
  App::processEvents();
  EXPECT_EQ(w.seen, 1);

  // Begun, the worker goes on; the UI thread answers; the wait gives the answer.
  std::atomic<bool> begun{false}, done{false};
  LParam answer = -1, gone = -1;
  bool ranWhenWithdrawn = false;
  std::thread asker([&] {
    PendingSend pending = beginSend(id, WM_USER + 1, 10);
    begun = true;
    answer = pending.wait();
    ranWhenWithdrawn = pending.withdraw();  // after the answer: it ran
    gone = beginSend(0x7FFFFFF0, WM_USER + 1, 1).wait();
    done = true;
  });
  EXPECT_TRUE(uitest::waitFor([&] { return done.load(); }));
  asker.join();
  EXPECT_TRUE(begun.load());
  EXPECT_EQ(answer, 21);
  EXPECT_TRUE(ranWhenWithdrawn);
  EXPECT_EQ(gone, 0);
  EXPECT_EQ(w.seen, 2);
}

TEST(Messages, RegisteredNamesGiveOneIdPerName) {
  MsgId a = registerMessage("Compile Data");
  MsgId b = registerMessage("Compile Update Data");
  EXPECT_EQ(registerMessage("Compile Data"), a);
  EXPECT_EQ(registerMessage("compile data"), a);  // names ignore ASCII case
  EXPECT_NE(a, b);
  for (MsgId id : {a, b, kDataMsg}) {
    EXPECT_GE(id, kRegisteredMessageFirst);
    EXPECT_LE(id, kRegisteredMessageLast);
  }
  EXPECT_EQ(registerMessage(""), 0u);
  EXPECT_EQ(registeredMessageName(a), "Compile Data");
  EXPECT_EQ(registeredMessageName(WM_USER), "");
  // The same id from many threads at once.
  std::vector<std::thread> threads;
  std::array<MsgId, 8> ids{};
  for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { ids[i] = registerMessage("xkt_page_msg"); });
  for (auto& t : threads) t.join();
  for (MsgId id : ids) EXPECT_EQ(id, ids[0]);
}

TEST(Messages, NumberedMessagesReachTheirHandlers) {
  struct Handlers : Window {
    std::uint32_t command = 0, code = 0, timer = 0;
    WindowId from = 0;
    int notifyCode = 0;
    Point lastUp{-1, -1};
    std::uint32_t upFlags = 0;
    bool onCommand(std::uint32_t id, std::uint32_t c, WindowId f) override {
      command = id;
      code = c;
      from = f;
      return true;
    }
    bool onNotify(WParam, NotifyHeader* h, LParam* result) override {
      notifyCode = h->code;
      *result = 7;
      return true;
    }
    void onTimer(std::uint32_t id) override { timer = id; }
    void onLButtonUp(std::uint32_t flags, Point p) override {
      upFlags = flags;
      lastUp = p;
    }
  } w;
  ASSERT_TRUE(createTop(w));
  EXPECT_EQ(w.send(WM_COMMAND, makeWParam(29987, 0), LParam(w.id())), 1);
  EXPECT_EQ(w.command, 29987u);
  EXPECT_EQ(w.from, w.id());
  NotifyHeader h{w.id(), 5, -106};
  EXPECT_EQ(w.send(WM_NOTIFY, 5, LParam(&h)), 7);
  EXPECT_EQ(w.notifyCode, -106);
  w.send(WM_LBUTTONUP, MK_SHIFT, makeLParam(-3, 40));  // a tracker sends a release to its view
  EXPECT_EQ(w.lastUp, (Point{-3, 40}));
  EXPECT_EQ(w.upFlags, MK_SHIFT);
  char buf[16];
  w.send(WM_SETTEXT, 0, LParam("标题"));
  EXPECT_EQ(w.text(), "标题");
  EXPECT_EQ(w.send(WM_GETTEXT, sizeof buf, LParam(buf)), 6);
  EXPECT_STREQ(buf, "标题");
}

}  // namespace

namespace {

TEST(Messages, APostCarriesItsOwnLParamBesideAPayload) {
  struct Peeker : Window {
    int seenIndex = -1;
    LParam seenL = 0;
    LParam onMessage(MsgId msg, WParam, LParam l) override {
      if (msg != WM_USER + 2) return 0;
      seenL = l;
      if (Packet* p = payload<Packet>()) seenIndex = p->index;
      EXPECT_EQ(payload<int>(), nullptr);  // another type finds nothing
      return 0;
    }
  } w;
  ASSERT_TRUE(createTop(w));
  g_freed[7] = 0;
  ASSERT_TRUE(postMessage(w.id(), WM_USER + 2, 0, 12345, Payload(std::make_unique<Packet>(7))));
  ASSERT_TRUE(uitest::waitFor([&] { return w.seenIndex == 7; }));
  EXPECT_EQ(w.seenL, 12345);
  EXPECT_EQ(g_freed[7].load(), 1);  // freed after the handler: nobody took it
}

}  // namespace
