// Registered message names, and posting and sending messages to windows by id from any thread.
#include "platform/ui/Messages.h"
#include "platform/ui/QueueHandOff.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "platform/ui/WindowInternal.h"

namespace plat {

namespace {

std::string foldCase(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return r;
}

struct MessageNames {
  std::mutex mutex;
  std::map<std::string, MsgId> ids;
  std::map<MsgId, std::string> names;
  MsgId next = kRegisteredMessageFirst;
};

MessageNames& messageNames() {
  static MessageNames* n = new MessageNames;
  return *n;
}

const QEvent::Type kPostedType = QEvent::Type(QEvent::registerEventType());
const QEvent::Type kSentType = QEvent::Type(QEvent::registerEventType());

// Posted messages not yet handled (or dropped).
std::atomic<int> g_postedWaiting{0};

class PostedEvent : public QEvent {
 public:
  PostedEvent(MsgId m, WParam w, LParam l, Payload p)
      : QEvent(kPostedType), msg(m), wParam(w), lParam(l), payload(std::move(p)) {
    ++g_postedWaiting;
  }
  ~PostedEvent() override { taken(); }
  // Its handling begins: it waits no longer.
  void taken() {
    if (waiting) --g_postedWaiting;
    waiting = false;
  }
  bool waiting = true;
  MsgId msg;
  WParam wParam;
  LParam lParam;
  Payload payload;  // freed with the event when nobody took it
};

}  // namespace

namespace detail {

struct SendState {
  std::mutex mutex;
  std::condition_variable cv;
  bool done = false;
  bool started = false;    // the handler has begun
  bool withdrawn = false;  // the sender gave up before it began: it never runs
  LParam result = 0;
  std::atomic<bool> finished{false};  // done, for a sender that looks without the lock
  // True when the handler may run (the sender has not withdrawn the message).
  bool begin() {
    std::lock_guard lock(mutex);
    if (withdrawn) return false;
    started = true;
    return true;
  }
  void finish(LParam r) {
    std::lock_guard lock(mutex);
    if (done) return;
    done = true;
    result = r;
    finished.store(true, std::memory_order_release);
    cv.notify_all();
  }
};

}  // namespace detail

namespace {

using detail::SendState;

class SentEvent : public QEvent {
 public:
  SentEvent(MsgId m, WParam w, LParam l, std::shared_ptr<SendState> s)
      : QEvent(kSentType), msg(m), wParam(w), lParam(l), state(std::move(s)) {}
  ~SentEvent() override { state->finish(0); }  // a window that went answers 0
  MsgId msg;
  WParam wParam;
  LParam lParam;
  std::shared_ptr<SendState> state;
};

bool onUiThread() { return qApp && QThread::currentThread() == qApp->thread(); }

}  // namespace

// Receives the posted and sent messages of one window on the UI thread.
class Mailbox : public QObject {
 public:
  explicit Mailbox(WindowPrivate* d) : d_(d) {}
  void detach() { d_ = nullptr; }

 protected:
  bool event(QEvent* e) override {
    if (e->type() == kPostedType) {
      auto* pe = static_cast<PostedEvent*>(e);
      pe->taken();
      if (!d_ || !d_->id) return true;  // the window is gone: the event frees its payload
      WindowPrivate* d = d_;
      auto keep = d->alive;
      Window* q = d->q;
      ++d->eventDepth;
      d->payloads.push_back(&pe->payload);
      try {
        q->windowProc(pe->msg, pe->wParam, pe->lParam);
      } catch (...) {
        qWarning("plat::postMessage: exception in a message handler");
      }
      if (*keep) {
        d->payloads.pop_back();
        --d->eventDepth;
      }
      return true;
    }
    if (e->type() == kSentType) {
      auto* se = static_cast<SentEvent*>(e);
      if (!d_ || !d_->id) return true;
      if (!se->state->begin()) return true;
      WindowPrivate* d = d_;
      auto keep = d->alive;
      ++d->eventDepth;
      LParam r = 0;
      try {
        r = d->q->windowProc(se->msg, se->wParam, se->lParam);
      } catch (...) {
        qWarning("plat::sendMessage: exception in a message handler");
      }
      if (*keep) --d->eventDepth;
      se->state->finish(r);
      return true;
    }
    return QObject::event(e);
  }

 private:
  WindowPrivate* d_;
};

namespace detail {

Mailbox* makeMailbox(WindowPrivate* d) { return new Mailbox(d); }

void dropMailbox(Mailbox* box, bool later) {
  if (!box) return;
  box->detach();
  if (later) {
    box->deleteLater();
  } else {
    delete box;  // its waiting events go with it, freeing their payloads
  }
}

}  // namespace detail

MsgId registerMessage(const std::string& name) {
  if (name.empty()) return 0;
  auto& n = messageNames();
  std::lock_guard lock(n.mutex);
  std::string key = foldCase(name);
  auto it = n.ids.find(key);
  if (it != n.ids.end()) return it->second;
  if (n.next > kRegisteredMessageLast) return 0;
  MsgId id = n.next++;
  n.ids.emplace(key, id);
  n.names.emplace(id, name);
  return id;
}

std::string registeredMessageName(MsgId id) {
  auto& n = messageNames();
  std::lock_guard lock(n.mutex);
  auto it = n.names.find(id);
  return it == n.names.end() ? std::string() : it->second;
}

namespace {

bool postImpl(WindowId to, MsgId msg, WParam w, LParam l, Payload payload) {
  auto& reg = detail::registry();
  std::unique_lock lock(reg.mutex);
  auto it = reg.windows.find(to);
  if (it == reg.windows.end() || !it->second->mailbox) {
    lock.unlock();
    return false;  // the payload is freed here
  }
  detail::QueueHandOff handOff;
  QCoreApplication::postEvent(it->second->mailbox, new PostedEvent(msg, w, l, std::move(payload)));
  return true;
}

}  // namespace

#if defined(__SANITIZE_THREAD__)
#define ORVEX_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORVEX_THREAD_SANITIZER 1
#endif
#endif

#ifdef ORVEX_THREAD_SANITIZER
namespace detail {
namespace {
// Stands for the queues' lock inside Qt: held across a post, taken before a delivery.
std::mutex& handOffMutex() {
  static std::mutex m;
  return m;
}
}  // namespace
QueueHandOff::QueueHandOff() { handOffMutex().lock(); }
QueueHandOff::~QueueHandOff() { handOffMutex().unlock(); }
void takeOverFromQueue() { std::lock_guard lock(handOffMutex()); }
}  // namespace detail
#else
namespace detail {
QueueHandOff::QueueHandOff() {}
QueueHandOff::~QueueHandOff() {}
void takeOverFromQueue() {}
}  // namespace detail
#endif

bool postMessage(WindowId to, MsgId msg, WParam w, LParam l) { return postImpl(to, msg, w, l, Payload()); }

bool postedMessagesWaiting() { return g_postedWaiting.load() > 0; }

bool postMessage(WindowId to, MsgId msg, WParam w, Payload payload) {
  const LParam l = LParam(payload.get());  // before the payload moves on
  return postImpl(to, msg, w, l, std::move(payload));
}

bool postMessage(WindowId to, MsgId msg, WParam w, LParam l, Payload payload) {
  return postImpl(to, msg, w, l, std::move(payload));
}

LParam sendMessage(WindowId to, MsgId msg, WParam w, LParam l) {
  LParam r = 0;
  sendMessageTimeout(to, msg, w, l, -1, &r);
  return r;
}

namespace {

// Queues a sent message for the UI thread (a worker's half of a send); null when the window is gone.
std::shared_ptr<SendState> queueSent(WindowId to, MsgId msg, WParam w, LParam l) {
  auto state = std::make_shared<SendState>();
  auto& reg = detail::registry();
  std::lock_guard lock(reg.mutex);
  auto it = reg.windows.find(to);
  if (it == reg.windows.end() || !it->second->mailbox) return nullptr;
  detail::QueueHandOff handOff;
  QCoreApplication::postEvent(it->second->mailbox, new SentEvent(msg, w, l, state), Qt::HighEventPriority);
  return state;
}

// Handles the message at once on the UI thread; false when the window is gone.
bool sendHere(WindowId to, MsgId msg, WParam w, LParam l, LParam* result) {
  Window* win = Window::fromId(to);
  if (!win) return false;
  LParam r = win->windowProc(msg, w, l);
  if (result) *result = r;
  return true;
}

}  // namespace

bool sendMessageTimeout(WindowId to, MsgId msg, WParam w, LParam l, int timeoutMs, LParam* result) {
  if (onUiThread()) return sendHere(to, msg, w, l, result);
  const std::shared_ptr<SendState> state = queueSent(to, msg, w, l);
  if (!state) return false;
  std::unique_lock lock(state->mutex);
  if (timeoutMs < 0) {
    state->cv.wait(lock, [&] { return state->done; });
  } else if (!state->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return state->done; })) {
    // Timed out: a message not yet begun is withdrawn, so it never runs after the sender has
    // returned (what lParam points to may be gone by then); one that has begun is waited for.
    if (!state->started) {
      state->withdrawn = true;
      return false;
    }
    state->cv.wait(lock, [&] { return state->done; });
    return false;
  }
  if (result) *result = state->result;
  return true;
}

bool sendMessageUnlessStopped(WindowId to, MsgId msg, WParam w, LParam l, const std::function<bool()>& stop,
                              int sliceMs, LParam* result) {
  if (onUiThread()) return sendHere(to, msg, w, l, result);
  const std::shared_ptr<SendState> state = queueSent(to, msg, w, l);
  if (!state) return false;
  std::unique_lock lock(state->mutex);
  while (!state->cv.wait_for(lock, std::chrono::milliseconds(sliceMs), [&] { return state->done; })) {
    // A handler that has begun is waited for: it may still read what lParam points to.
    if (state->started) continue;
    lock.unlock();
    const bool giveUp = stop && stop();
    lock.lock();
    if (giveUp && !state->started && !state->done) {
      state->withdrawn = true;
      return false;
    }
  }
  if (result) *result = state->result;
  return true;
}

namespace {
// A few tens of microseconds of yields: about one handler's time. A sender that waits longer
// sleeps, and leaves the core's time to the thread it waits for.
constexpr int kWaitSpins = 100;
}  // namespace

PendingSend beginSend(WindowId to, MsgId msg, WParam w, LParam l) {
  PendingSend pending;
  if (onUiThread()) {
    pending.state_ = std::make_shared<SendState>();
    LParam r = 0;
    const bool ran = sendHere(to, msg, w, l, &r);
    pending.state_->started = ran;
    pending.state_->finish(r);
    return pending;
  }
  pending.state_ = queueSent(to, msg, w, l);
  return pending;
}

PendingSend& PendingSend::operator=(PendingSend&& other) noexcept {
  if (this != &other) {
    withdraw();
    state_ = std::move(other.state_);
  }
  return *this;
}

LParam PendingSend::wait() {
  if (!state_) return 0;
  // A begun send is waited for when the sender has done its own work: the handler is often
  // about to end, and a sender put to sleep wakes later than it ends, which a worker that hands
  // the UI thread one request after another pays at every one.
  for (int spin = 0; spin < kWaitSpins && !state_->finished.load(std::memory_order_acquire); ++spin)
    std::this_thread::yield();
  std::unique_lock lock(state_->mutex);
  state_->cv.wait(lock, [&] { return state_->done || state_->withdrawn; });
  return state_->done ? state_->result : 0;
}

bool PendingSend::answered() const {
  return !state_ || state_->finished.load(std::memory_order_acquire);
}

bool PendingSend::withdraw() {
  if (!state_) return false;
  std::unique_lock lock(state_->mutex);
  if (!state_->started && !state_->done) {
    state_->withdrawn = true;
    return false;
  }
  state_->cv.wait(lock, [&] { return state_->done; });
  return state_->started;
}

}  // namespace plat
