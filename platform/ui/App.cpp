// The application object, nested local loops, idle processing and drag tracking.
#include "platform/ui/App.h"
#include "platform/ui/Messages.h"
#include "platform/ui/QtTranslations.h"
#include "platform/ui/QueueHandOff.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QLibraryInfo>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTranslator>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <utility>
#include <vector>

#include "platform/ui/WindowInternal.h"

namespace plat {

namespace {

App* g_app = nullptr;
// Input events seen on the UI thread: a local loop's idle count starts again after input.
std::uint64_t g_inputSeen = 0;

struct Tracker {
  WindowId window = 0;
  const std::function<TrackAction(Msg&)>* filter = nullptr;
  QEventLoop* loop = nullptr;
  bool stopped = false;  // by the filter
  bool ended = false;
  bool needsCapture = true;  // false: a watch, which no capture change ends
};
std::vector<Tracker*> g_trackers;  // UI thread

bool isInputEvent(QEvent::Type t) {
  switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
      return true;
    default:
      return false;
  }
}

struct Observer {
  int cookie = 0;
  std::shared_ptr<InputObserver> fn;
};
std::vector<Observer> g_observers;  // UI thread
int g_nextObserver = 0;

// Tells the observers about an input event before anyone handles it; a copy of the list, so
// an observer may add or remove observers.
void notifyObservers(QObject* obj, QEvent* e) {
  if (g_observers.empty()) return;
  auto* widget = static_cast<QWidget*>(obj);
  Window* target = detail::windowAt(widget);
  Msg m;
  if (!target || !detail::inputMessage(e, widget, target, &m)) return;
  const std::vector<Observer> now = g_observers;
  for (const Observer& o : now) {
    try {
      (*o.fn)(m);
    } catch (...) {
      qWarning("plat::App: exception in an input observer");
    }
  }
}

void endTracker(Tracker* t) {
  if (t->ended) return;
  t->ended = true;
  if (t->loop) t->loop->exit(0);
}

// Every input event of the UI thread passes here once before it is delivered: key state,
// and the input of a running tracking loop. True when it is used up.
bool preDeliver(QObject* obj, QEvent* e) {
  if (!isInputEvent(e->type()) || !obj->isWidgetType() || !App::isUiThread()) return false;
  // Offscreen there is no user: the moves it makes up when the pointer is set only repeat
  // the injected input.
  static const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
  if (offscreen && e->spontaneous() && e->type() == QEvent::MouseMove) return true;
  detail::noteInputEvent(e);
  ++g_inputSeen;
  notifyObservers(obj, e);
  if (g_trackers.empty()) return false;
  Tracker* t = g_trackers.back();
  if (t->ended) return false;
  Window* w = Window::fromId(t->window);
  if (!w) {
    endTracker(t);
    return false;
  }
  Msg m;
  if (!detail::inputMessage(e, static_cast<QWidget*>(obj), w, &m)) return false;
  if (detail::isRepeatedMove(m, false)) return true;
  TrackAction a = TrackAction::Dispatch;
  try {
    a = (*t->filter)(m);
  } catch (...) {
    qWarning("plat::trackInput: exception in a tracking filter");
    a = TrackAction::Stop;
  }
  if (a != TrackAction::Dispatch) detail::isRepeatedMove(m, true);
  if (t->ended) return a != TrackAction::Dispatch;
  if (a == TrackAction::Stop) {
    t->stopped = true;
    endTracker(t);
    return true;
  }
  if (t->needsCapture && Window::capture() != t->window) endTracker(t);
  return a == TrackAction::Consume;
}

// The application object App creates: sees each event once, before Qt delivers it.
class AppCore : public QApplication {
 public:
  AppCore(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* e) override {
    detail::takeOverFromQueue();
    if (preDeliver(receiver, e)) return true;
    return QApplication::notify(receiver, e);
  }
};

// Every Qt tool bar asks the style for its overflow button's picture as it is made, and the
// style reads it by file name: the image reader then loads each image plugin there is to ask
// whether it reads the file, some milliseconds of the start for a PNG Qt decodes itself. The
// same pictures here, read by the built-in decoder alone.
class ToolBarPictureStyle : public QProxyStyle {
 public:
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
    if (which != SP_ToolBarHorizontalExtensionButton && which != SP_ToolBarVerticalExtensionButton)
      return QProxyStyle::standardIcon(which, option, widget);
    const bool rtl = option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
    const int kind = which == SP_ToolBarVerticalExtensionButton ? 2 : rtl ? 1 : 0;
    QIcon& icon = icons_[kind];
    if (icon.isNull()) icon = readPictures(kind);
    return icon.isNull() ? QProxyStyle::standardIcon(which, option, widget) : icon;
  }

 private:
  static QIcon readPictures(int kind) {
    static const char* const kFiles[3][3] = {
        {"toolbar-ext-h-8", "toolbar-ext-h-16", "toolbar-ext-h-32"},
        {"toolbar-ext-h-rtl-8", "toolbar-ext-h-rtl-16", "toolbar-ext-h-rtl-32"},
        {"toolbar-ext-v-5", "toolbar-ext-v-10", "toolbar-ext-v-20"}};
    QIcon icon;
    for (const char* name : kFiles[kind]) {
      QImageReader reader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1.png").arg(QLatin1String(name)),
                          "png");
      reader.setAutoDetectImageFormat(false);
      const QImage image = reader.read();
      if (image.isNull()) return QIcon();  // another Qt without them: the style's own
      icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
  }
  mutable QIcon icons_[3];
};

// When the program made its own QApplication: the same through an application filter (a
// propagated event is seen again, so only its first sight counts).
class AppFilter : public QObject {
 public:
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (e == last_ && obj != lastObj_) return false;
    last_ = e;
    lastObj_ = obj;
    return preDeliver(obj, e);
  }

 private:
  QEvent* last_ = nullptr;
  QObject* lastObj_ = nullptr;
};

}  // namespace

int addInputObserver(InputObserver observer) {
  if (!observer) return 0;
  if (++g_nextObserver <= 0) g_nextObserver = 1;
  g_observers.push_back(Observer{g_nextObserver, std::make_shared<InputObserver>(std::move(observer))});
  return g_nextObserver;
}

void removeInputObserver(int cookie) {
  std::erase_if(g_observers, [cookie](const Observer& o) { return o.cookie == cookie; });
}

struct App::Impl {
  std::unique_ptr<QApplication> ownApp;
  std::vector<QEventLoop*> loops;  // running loops of the UI thread, innermost last
  std::atomic<bool> quit{false};
  std::atomic<int> code{0};
  std::function<bool(long)> idle;
  std::function<bool(Msg&)> preTranslate;
  long idleCount = 0;
  bool inIdle = false;
  bool idleMore = false;
  std::unique_ptr<AppFilter> filter;
  std::vector<std::function<void()>> exitHandlers;
  QMetaObject::Connection aboutToBlock;
  QMetaObject::Connection appState;

  void exitAll() {
    for (QEventLoop* l : loops) l->exit(code);
  }
  void runIdle() {
    if (!idle || inIdle) return;
    inIdle = true;
    bool more = false;
    try {
      more = idle(idleCount);
    } catch (...) {
      qWarning("plat::App: exception in the idle handler");
    }
    inIdle = false;
    if (more) {
      ++idleCount;
      // Come back once what waits now has been handled.
      QTimer::singleShot(0, qApp, [] {});
    } else {
      idleCount = 0;
    }
  }
};

App::App(int& argc, char** argv) : d_(std::make_unique<Impl>()) {
  if (!QApplication::instance()) {
    d_->ownApp = std::make_unique<AppCore>(argc, argv);
    QApplication::setStyle(new ToolBarPictureStyle);  // the application owns it
  } else {
    d_->filter = std::make_unique<AppFilter>();
    qApp->installEventFilter(d_->filter.get());
  }
  g_app = this;
  loadQtTranslations(kProgramLocale);
  if (auto* disp = QAbstractEventDispatcher::instance(qApp->thread())) {
    Impl* d = d_.get();
    d->aboutToBlock = QObject::connect(disp, &QAbstractEventDispatcher::aboutToBlock, qApp, [d] { d->runIdle(); });
  }
  // The program's activation, as the original platform told every top-level window of it.
  d_->appState = QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp,
                                  [active = std::make_shared<bool>(false)](Qt::ApplicationState s) {
                                    const bool now = s == Qt::ApplicationActive;
                                    if (now == *active) return;
                                    *active = now;
                                    detail::broadcastActivateApp(now);
                                  });
}

App::~App() {
  detail::destroyAllWindows();
  QObject::disconnect(d_->aboutToBlock);
  QObject::disconnect(d_->appState);
  if (qApp && d_->filter) qApp->removeEventFilter(d_->filter.get());
  // Pending deferred deletes of destroyed windows run before the application goes.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (auto it = d_->exitHandlers.rbegin(); it != d_->exitHandlers.rend(); ++it) {
    try {
      (*it)();
    } catch (...) {
      qWarning("plat::App: exception in an exit handler");
    }
  }
  d_->exitHandlers.clear();
  g_app = nullptr;
  d_->filter.reset();
  d_->ownApp.reset();
}

App* App::instance() { return g_app; }

bool loadQtTranslations(const std::string& locale) {
  if (!qApp) return false;
  // Owned by the Qt application; gone with it.
  static QPointer<QTranslator> installed;
  auto translator = std::make_unique<QTranslator>();
  // qtbase holds the texts of Qt's own dialogs (font, colour, file, print, message boxes).
  if (locale.empty() || !translator->load(QStringLiteral("qtbase_") + QString::fromStdString(locale),
                                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  if (installed) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
  }
  translator->setParent(qApp);
  installed = translator.release();
  return QCoreApplication::installTranslator(installed);
}

void App::addExitHandler(std::function<void()> handler) {
  if (handler) d_->exitHandlers.push_back(std::move(handler));
}

bool App::postTask(std::function<void()> task) {
  if (!qApp || !task) return false;
  detail::QueueHandOff handOff;
  QMetaObject::invokeMethod(
      qApp,
      [task = std::move(task)] {
        try {
          task();
        } catch (...) {
          qWarning("plat::App: exception in a posted task");
        }
      },
      Qt::QueuedConnection);
  return true;
}

namespace {
// A task queued behind the paints: posted at the low priority Qt gives its paint requests.
class LateTaskEvent : public QEvent {
 public:
  explicit LateTaskEvent(std::function<void()> task) : QEvent(type()), task_(std::move(task)) {}
  static QEvent::Type type() {
    static const auto id = QEvent::Type(QEvent::registerEventType());
    return id;
  }
  void run() {
    try {
      task_();
    } catch (...) {
      qWarning("plat::App: exception in a task queued behind the paints");
    }
  }

 private:
  std::function<void()> task_;
};

class LateTaskTarget : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() != LateTaskEvent::type()) return QObject::event(e);
    static_cast<LateTaskEvent*>(e)->run();
    return true;
  }
};
}  // namespace

bool App::postTaskAfterPaints(std::function<void()> task) {
  if (!qApp || !task || !isUiThread()) return false;
  static QPointer<LateTaskTarget> target;
  if (!target) {
    target = new LateTaskTarget;
    target->setParent(qApp);  // goes with the application
  }
  QCoreApplication::postEvent(target, new LateTaskEvent(std::move(task)), Qt::LowEventPriority);
  return true;
}

bool App::isUiThread() { return qApp && QThread::currentThread() == qApp->thread(); }

int App::run() {
  if (d_->quit) return d_->code;
  QEventLoop loop;
  d_->loops.push_back(&loop);
  loop.exec();
  d_->loops.pop_back();
  return d_->code;
}

void App::quit(int code) {
  d_->code = code;
  d_->quit = true;
  if (isUiThread()) {
    d_->exitAll();
    return;
  }
  Impl* d = d_.get();
  detail::QueueHandOff handOff;
  QMetaObject::invokeMethod(qApp, [d] { d->exitAll(); }, Qt::QueuedConnection);
}

bool App::quitRequested() const { return d_->quit; }

void App::resetQuit() {
  d_->quit = false;
  d_->code = 0;
}

void App::setIdleHandler(std::function<bool(long)> handler) {
  d_->idle = std::move(handler);
  d_->idleCount = 0;
}

void App::setPreTranslateHook(std::function<bool(Msg&)> hook) { d_->preTranslate = std::move(hook); }

bool App::preTranslate(Msg& msg) {
  if (!d_->preTranslate) return false;
  try {
    return d_->preTranslate(msg);
  } catch (...) {
    qWarning("plat::App: exception in the pre-translate hook");
    return false;
  }
}

void App::processEvents(int waitMs) {
  if (waitMs <= 0) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return;
  }
  QEventLoop loop;
  QTimer::singleShot(waitMs, &loop, [&loop] { loop.exit(0); });
  loop.exec();
}

void App::paintWaiting() {
  // Widgets ask their window for a paint with a posted update request.
  if (isUiThread()) QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

bool App::idleUntilMessage() {
  App* app = g_app;
  if (app && isUiThread() && app->d_->idle && !app->d_->inIdle) {
    Impl* d = app->d_.get();
    for (long count = 0; !postedMessagesWaiting(); ++count) {
      d->inIdle = true;
      bool more = false;
      try {
        more = d->idle(count);
      } catch (...) {
        qWarning("plat::App: exception in the idle handler");
      }
      d->inIdle = false;
      if (!more) break;
    }
  }
  return postedMessagesWaiting();
}

// ---------------------------------------------------------------------------------------------

struct LocalLoop::Impl {
  QEventLoop* loop = nullptr;
  bool pendingExit = false;
  int pendingCode = 0;
  std::function<bool(long)> idle;
  long idleCount = 0;
  std::uint64_t inputMark = 0;
  bool inIdle = false;
  bool idleDone = false;  // until the next message arrives

  void runIdle(App* app) {
    if (!idle || !loop || inIdle) return;
    // Only the innermost loop idles: a loop nested inside ours owns the queue now.
    if (app && App::isUiThread() && (app->d_->loops.empty() || app->d_->loops.back() != loop)) return;
    if (inputMark != g_inputSeen) {
      inputMark = g_inputSeen;
      idleCount = 0;
      idleDone = false;
    }
    if (idleDone) return;
    inIdle = true;
    bool more = false;
    try {
      more = idle(idleCount);
    } catch (...) {
      qWarning("plat::LocalLoop: exception in the idle handler");
    }
    inIdle = false;
    if (more) {
      ++idleCount;
      QTimer::singleShot(0, loop, [] {});
    } else {
      idleCount = 0;
      idleDone = true;
    }
  }
};

LocalLoop::LocalLoop() : d_(std::make_unique<Impl>()) {}
LocalLoop::~LocalLoop() {
  if (d_->loop) d_->loop->exit(-1);
}

int LocalLoop::exec() {
  App* app = App::instance();
  const bool ui = App::isUiThread();
  if (app && ui && app->quitRequested()) return -1;
  if (d_->pendingExit) {
    d_->pendingExit = false;
    return d_->pendingCode;
  }
  if (d_->loop) return -1;  // already running
  QEventLoop loop;
  d_->loop = &loop;
  if (app && ui) app->d_->loops.push_back(&loop);
  QMetaObject::Connection idleHook;
  if (d_->idle) {
    d_->idleCount = 0;
    d_->inputMark = g_inputSeen;
    d_->idleDone = false;
    Impl* d = d_.get();
    if (auto* disp = QAbstractEventDispatcher::instance(QThread::currentThread())) {
      // A wake-up brings messages: once they are handled the loop idles again from 0.
      idleHook = QObject::connect(disp, &QAbstractEventDispatcher::aboutToBlock, &loop, [d, app] { d->runIdle(app); });
      QObject::connect(disp, &QAbstractEventDispatcher::awake, &loop, [d] {
        if (!d->inIdle) d->idleDone = false;
      });
    }
  }
  int r = loop.exec();
  QObject::disconnect(idleHook);
  if (app && ui) {
    auto& loops = app->d_->loops;
    loops.erase(std::remove(loops.begin(), loops.end(), &loop), loops.end());
  }
  d_->loop = nullptr;
  if (app && ui && app->quitRequested()) return -1;
  return r;
}

void LocalLoop::exit(int code) {
  if (d_->loop) {
    d_->loop->exit(code);
  } else {
    d_->pendingExit = true;
    d_->pendingCode = code;
  }
}

bool LocalLoop::isRunning() const { return d_->loop != nullptr; }

void LocalLoop::setIdleHandler(std::function<bool(long)> handler) { d_->idle = std::move(handler); }

// ---------------------------------------------------------------------------------------------

namespace detail {

void captureChanged() {
  for (Tracker* t : g_trackers) {
    if (!t->ended && t->needsCapture && Window::capture() != t->window) endTracker(t);
  }
}

}  // namespace detail

namespace {

// The loop of a tracker or watch, registered with the application's loops so a quit ends it.
void runTrackerLoop(std::vector<QEventLoop*>& loops, Tracker& t) {
  QEventLoop loop;
  t.loop = &loop;
  g_trackers.push_back(&t);
  loops.push_back(&loop);
  loop.exec();
  loops.erase(std::remove(loops.begin(), loops.end(), &loop), loops.end());
  g_trackers.erase(std::remove(g_trackers.begin(), g_trackers.end(), &t), g_trackers.end());
}

}  // namespace

bool trackInput(Window& window, const std::function<TrackAction(Msg&)>& filter) {
  App* app = App::instance();
  if (!app || !App::isUiThread() || !window.exists() || Window::capture() != window.id()) return false;
  if (app->quitRequested()) return false;
  Tracker t;
  t.window = window.id();
  t.filter = &filter;
  runTrackerLoop(app->d_->loops, t);
  return t.stopped && !app->quitRequested();
}

bool watchInput(Window& window, const std::function<TrackAction(Msg&)>& filter) {
  App* app = App::instance();
  if (!app || !App::isUiThread() || !window.exists() || app->quitRequested()) return false;
  Tracker t;
  t.window = window.id();
  t.filter = &filter;
  t.needsCapture = false;
  runTrackerLoop(app->d_->loops, t);
  return t.stopped && !app->quitRequested();
}

}  // namespace plat
