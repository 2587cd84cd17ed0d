#include "platform/web/Browser.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QOpenGLContext>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include "platform/system/Library.h"
#include "platform/system/Process.h"
#include "platform/web/BrowserEngine.h"
#include "platform/web/VisitedPages.h"
#include "platform/ui/App.h"
#include "platform/ui/WindowInternal.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <map>

// QtGui's own setter of the context every GL context shares with (exported, not in its public
// headers); the engine reads it when it starts.
void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace plat {

namespace {

bool g_initialised = false;

// The GL context the engine's contexts share with, made before the engine is loaded, as the
// engine would make it itself had it been loaded before the application; the windows' GL
// widgets share with it once the attribute says so (Qt warns once that it comes late). An
// application told to share contexts from its start has it already.
void makeShareContext() {
  if (QOpenGLContext::globalShareContext()) return;
  auto* context = new QOpenGLContext;
  context->setFormat(QSurfaceFormat::defaultFormat());
  context->create();
  qt_gl_set_global_share_context(context);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  qAddPostRoutine([] {
    delete QOpenGLContext::globalShareContext();
    qt_gl_set_global_share_context(nullptr);
  });
}

// The engine's helper processes normally end with the engine; one that was still starting when
// the program ended would stay behind, orphaned, for good. Whatever of them is left is ended.
void EndEngineHelpers() {
  for (const ProcessInfo& child : childProcesses(ProcessId(currentProcessId())))
    if (child.name.rfind("QtWebEngineProc", 0) == 0) ::kill(child.pid, SIGKILL);
}

std::vector<std::string>& registeredSchemes() {
  static std::vector<std::string> s;
  return s;
}

struct Resource {
  QByteArray bytes;
  QByteArray mime;
};
std::map<std::string, Resource>& resources() {
  static std::map<std::string, Resource> r;
  return r;
}

// The engine module beside this library, loaded once and kept to the end (the engine's threads
// outlive any point where it could be unloaded); null when it cannot be loaded.
detail::BrowserEngine* engine() {
  static detail::BrowserEngine* loaded = []() -> detail::BrowserEngine* {
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<void*>(&engine), &info) || !info.dli_fname) return nullptr;
    const QString path = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + "/libplat_webengine.so";
    if (!QFileInfo::exists(path)) {
      std::fprintf(stderr, "The embedded browser's engine is missing: %s\n", path.toLocal8Bit().constData());
      return nullptr;
    }
    // Before the load: the engine looks for the context as it is loaded.
    makeShareContext();
    auto* module = new Library;
    if (!module->load(path.toStdString())) {
      std::fprintf(stderr, "The embedded browser's engine is missing: %s\n", module->error().c_str());
      delete module;
      return nullptr;
    }
    auto* entry = module->resolveFunction<detail::BrowserEngineEntry>(detail::kBrowserEngineEntry);
    detail::BrowserEngine* e = entry ? entry() : nullptr;
    if (!e) {
      std::fprintf(stderr, "The embedded browser's engine is unusable: %s\n", module->error().c_str());
      return nullptr;
    }
    e->registerSchemes(registeredSchemes(), Browser::kResourceScheme);
    return e;
  }();
  return loaded;
}

QUrl toUrl(const std::string& s) {
  const QString q = QString::fromStdString(s);
  if (q.startsWith('/') || QFileInfo(q).exists()) return QUrl::fromLocalFile(QFileInfo(q).absoluteFilePath());
  return QUrl(q);
}

}  // namespace

namespace detail {

bool findBrowserResource(const std::string& name, QByteArray* bytes, QByteArray* mimeType) {
  const auto it = resources().find(name);
  if (it == resources().end()) return false;
  *bytes = it->second.bytes;
  *mimeType = it->second.mime;
  return true;
}

}  // namespace detail

// Input that reaches the engine's inner widgets goes first through the preTranslateMessage of
// the browser window and its parents, as input to any window does; the characters a key types
// follow its key-down there. A message they swallow never reaches the page.
class BrowserInputRelay : public QObject {
 public:
  BrowserInputRelay(Browser* owner, QWidget* view) : QObject(view), owner_(owner), view_(view) {
    view->installEventFilter(this);
    for (QObject* c : view->children())
      if (c->isWidgetType()) c->installEventFilter(this);
  }
  void detach() { owner_ = nullptr; }

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (obj == view_) {
      if (e->type() == QEvent::ChildAdded) {
        QObject* c = static_cast<QChildEvent*>(e)->child();
        if (c && c->isWidgetType()) c->installEventFilter(this);
      }
      return false;
    }
    if (!owner_ || !owner_->exists() || !obj->isWidgetType()) return false;
    switch (e->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
        break;
      default:
        return false;
    }
    Msg m;
    if (!detail::inputMessage(e, static_cast<QWidget*>(obj), owner_, &m)) return false;
    m.window = owner_->id();
    QPointer<QObject> guard(this);
    if (owner_->preTranslateChain(m)) return true;
    if (!guard || !owner_ || e->type() != QEvent::KeyPress) return false;
    const QString text = static_cast<QKeyEvent*>(e)->text();
    for (char32_t ch : text.toUcs4()) {
      if (ch < 0x20 && ch != '\r' && ch != 0x1B && ch != '\t' && ch != '\b') continue;
      Msg c = m;
      c.message = WM_CHAR;
      c.wParam = WParam(ch);
      if (owner_->preTranslateChain(c)) return true;
      if (!guard || !owner_) return true;
    }
    return false;
  }

 private:
  Browser* owner_;
  QWidget* view_;
};

// The page's decisions and news, handed to the browser window.
struct Browser::Impl : detail::BrowserEngineHost {
  explicit Impl(Browser* o) : owner(o) {}
  Browser* owner;
  std::unique_ptr<detail::BrowserEngineView> view;
  QPointer<BrowserInputRelay> relay;
  BrowserEvents events;
  bool loading = false;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);

  bool acceptNavigation(const QUrl& url, bool followsLink, bool mainFrame) override {
    if (!owner->allowsInRestriction(url)) return false;
    bool cancel = false;
    Browser* o = owner;
    const bool outer = o->followsLink_;
    o->followsLink_ = followsLink;
    // The handler may close the browser: then nothing of it is touched after.
    const std::shared_ptr<bool> stillThere = alive;
    try {
      o->onBeforeNavigate(url.toString().toStdString(), mainFrame, &cancel);
    } catch (...) {
      cancel = true;
    }
    if (*stillThere) o->followsLink_ = outer;
    return !cancel;
  }
  detail::BrowserEngineView* newWindow() override {
    Browser* b = owner->onNewWindow();
    return b ? b->b_->view.get() : nullptr;
  }
  void pageEvent(const std::string& name, const std::string& data) override {
    if (name == "textfocus") {
      owner->textFocus_ = data == "1";
      return;
    }
    owner->onPageEvent(name, data);
  }
  bool silent() const override { return owner->silent(); }
  void loadStarted() override {
    loading = true;
    owner->textFocus_ = false;
  }
  void loadProgress(int percent) override {
    owner->onProgressChange(std::clamp(percent, 0, kProgressMax), kProgressMax);
  }
  void urlChanged(const QUrl& url) override { owner->onNavigateComplete(url.toString().toStdString()); }
  void titleChanged(const QString& title) override { owner->onTitleChange(title.toStdString()); }
  void loadFailed(const QUrl& url, int errorCode) override {
    bool cancel = true;
    owner->onNavigateError(url.toString().toStdString(), errorCode, &cancel);
  }
  void loadFinished(bool ok) override {
    loading = false;
    if (finishedLoop) finishedLoop->exit(0);
    if (!ok || !view) return;
    const std::string url = view->url().toString().toStdString();
    if (!VisitedPageStore::file().empty() && VisitedPageStore::isRecordable(url))
      VisitedPageStore::record(url, view->title().toStdString(), std::time(nullptr));
    owner->onDocumentComplete(url);
  }
  // The loop of a waitForDocument in progress.
  LocalLoop* finishedLoop = nullptr;
};

bool Browser::initBeforeApp(const std::vector<std::string>& privateSchemes) {
  if (QCoreApplication::instance()) return g_initialised;
  if (g_initialised) return true;
  // The engine refuses to start its sandbox for root and ends the process; as root it runs
  // only when the environment turns the sandbox off, else the program goes without browsers.
  const bool sandboxOff = !qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX") ||
                          qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--no-sandbox");
  if (::geteuid() == 0 && !sandboxOff) {
    std::fprintf(stderr, "The embedded browser does not run as root; pages open without it "
                         "(QTWEBENGINE_DISABLE_SANDBOX=1 runs it without its sandbox).\n");
    // Nothing else draws through OpenGL: without the engine the windows' GL integration, and
    // the software renderer it loads (some 55 MB and 90 ms of start-up), stay out, unless the
    // environment picks one.
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION")) qputenv("QT_XCB_GL_INTEGRATION", "none");
    return false;
  }
  g_initialised = true;
  std::atexit(EndEngineHelpers);
  // The engine's child processes would need a sandbox and a GPU that tests and thin clients
  // lack; the flags the environment already sets win.
  if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
  // An engine drawing on the GPU shares its GL contexts with the windows' from the start. Without
  // the GPU the context it shares with is made when it is loaded: made at start it would bring
  // in a software GL renderer (some 60 MB resident) for a program that may show no web page.
  if (!qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--disable-gpu"))
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // Its schemes are registered when it is loaded, before its first page.
  registeredSchemes() = privateSchemes;
  return true;
}

bool Browser::engineReady() {
  return g_initialised && QCoreApplication::instance() != nullptr && engine() != nullptr;
}

void Browser::setResource(const std::string& name, const std::string& bytes, const std::string& mimeType) {
  resources()[name] = Resource{QByteArray::fromStdString(bytes), QByteArray::fromStdString(mimeType)};
}

std::string Browser::resourceUrl(const std::string& name) { return std::string(kResourceScheme) + ":" + name; }

bool Browser::isResourceUrl(const std::string& url) {
  const std::string prefix = std::string(kResourceScheme) + ":";
  if (url.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
  return true;
}

std::string Browser::scriptString(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '<': out += "\\x3c"; break;  // no "</script>" inside a literal
      default:
        if (c < 0x20) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\x%02x", c);
          out += esc;
        } else {
          out += char(c);
        }
    }
  }
  // Line and paragraph separators end a line in older script engines.
  std::string safe;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (i + 2 < out.size() && static_cast<unsigned char>(out[i]) == 0xE2 && static_cast<unsigned char>(out[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(out[i + 2]) == 0xA8 || static_cast<unsigned char>(out[i + 2]) == 0xA9)) {
      safe += static_cast<unsigned char>(out[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
      i += 2;
      continue;
    }
    safe += out[i];
  }
  return safe + "\"";
}

Browser::Browser() : b_(std::make_unique<Impl>(this)) {}

Browser::~Browser() {
  *b_->alive = false;
  if (b_->view) b_->view->detach();
  if (b_->relay) b_->relay->detach();
  destroy();
}

bool Browser::createBrowser(Window& parent, const Rect& rect, std::uint32_t id) {
  if (exists() || !parent.exists() || !engineReady()) return false;
  detail::BrowserViewOptions options;
  options.restricted = restricted_;
  options.pageScripts = pageScripts_;
  options.scrollBars = scrollBars_;
  options.pageEvents = pageEvents_;
  options.editEvents = editEvents_;
  options.zoomFactor = zoomFactorOf(zoomLevel_);
  options.defaultEncoding = defaultEncoding_;
  b_->view = engine()->createView(*b_, options);
  QWidget* view = b_->view->widget();
  applyContextMenuPolicy();
  QObject::connect(view, &QWidget::customContextMenuRequested, view, [this](const QPoint& pos) {
    if (onPageContextMenu(Point{pos.x(), pos.y()}) || !contextMenu_ || !b_->view) return;
    b_->view->showStandardContextMenu(pos);
  });
  CreateParams p;
  p.parent = &parent;
  p.rect = rect.isEmpty() ? parent.clientRect() : rect;
  p.id = id;
  p.style = WS_CHILD | WS_VISIBLE;
  p.className = "Browser";
  if (!createWithWidget(p, view)) {
    b_->view.reset();
    return false;
  }
  b_->relay = new BrowserInputRelay(this, view);
  return true;
}

void Browser::setEvents(BrowserEvents events) { b_->events = std::move(events); }

void Browser::setScrollBars(bool show) {
  scrollBars_ = show;
  if (b_->view) b_->view->setScrollBars(show);
}

void Browser::setContextMenuEnabled(bool on) {
  contextMenu_ = on;
  applyContextMenuPolicy();
}

void Browser::setContextMenuOffered(bool on) {
  contextOffered_ = on;
  applyContextMenuPolicy();
}

// An offered menu comes through the custom request, which then shows the engine's own itself.
void Browser::applyContextMenuPolicy() {
  QWidget* view = b_->view ? b_->view->widget() : nullptr;
  if (!view) return;
  view->setContextMenuPolicy(contextOffered_ ? Qt::CustomContextMenu
                             : contextMenu_  ? Qt::DefaultContextMenu
                                             : Qt::NoContextMenu);
}

void Browser::setPageScriptsEnabled(bool on) {
  pageScripts_ = on;
  if (b_->view) b_->view->setScriptsEnabled(on && !restricted_);
}

void Browser::navigate(const std::string& urlOrPath) {
  if (!b_->view) return;
  const QUrl url = toUrl(urlOrPath);
  // The first local page of a restricted browser names the one folder its pages may come from.
  if (restricted_ && allowedFolder_.empty() && url.isLocalFile())
    allowedFolder_ = QFileInfo(url.toLocalFile()).absolutePath().toStdString() + "/";
  b_->loading = true;
  b_->view->load(url);
}

bool Browser::allowsInRestriction(const QUrl& url) const {
  if (!restricted_) return true;
  const QString scheme = url.scheme().toLower();
  if (scheme == "http" || scheme == "https" || scheme == "about" || scheme == "data") return true;
  if (!url.isLocalFile() || allowedFolder_.empty()) return false;
  const std::string path = QFileInfo(url.toLocalFile()).absoluteFilePath().toStdString();
  return path.compare(0, allowedFolder_.size(), allowedFolder_) == 0 && path.find("/../") == std::string::npos;
}

void Browser::loadHtml(const std::string& html, const std::string& baseUrl) {
  if (!b_->view) return;
  b_->loading = true;
  b_->view->setHtml(QString::fromStdString(html), baseUrl.empty() ? QUrl() : toUrl(baseUrl));
}

void Browser::goBack() {
  if (b_->view) b_->view->trigger(detail::BrowserEngineView::Action::Back);
}
void Browser::tabFocus(bool forward) {
  if (!b_->view) return;
  // The elements Tab visits, in document order; from the focused one on, round the page.
  runScript(std::string("(function(f){var l=[].filter.call(document.querySelectorAll("
                        "'a[href],area[href],input,select,textarea,button,iframe,[tabindex]'),"
                        "function(e){return !e.disabled&&e.tabIndex>=0&&e.offsetParent!==null;});"
                        "if(!l.length)return;var i=l.indexOf(document.activeElement);"
                        "i=i<0?(f?0:l.length-1):(i+(f?1:l.length-1))%l.length;l[i].focus();})(") +
            (forward ? "true" : "false") + ")");
}

void Browser::goForward() {
  if (b_->view) b_->view->trigger(detail::BrowserEngineView::Action::Forward);
}
void Browser::refresh() {
  if (b_->view) b_->view->trigger(detail::BrowserEngineView::Action::Reload);
}
void Browser::stop() {
  if (b_->view) b_->view->trigger(detail::BrowserEngineView::Action::Stop);
}
bool Browser::canGoBack() const { return b_->view && b_->view->canGoBack(); }
bool Browser::canGoForward() const { return b_->view && b_->view->canGoForward(); }
double Browser::zoomFactorOf(int level) {
  static constexpr double kFactors[kZoomLevels] = {0.7, 0.85, 1.0, 1.2, 1.4};
  return kFactors[std::clamp(level, 0, kZoomLevels - 1)];
}

void Browser::setZoomLevel(int level) {
  zoomLevel_ = std::clamp(level, 0, kZoomLevels - 1);
  if (b_->view) b_->view->setZoomFactor(zoomFactorOf(zoomLevel_));
}

void Browser::printToPdf(const std::string& path, std::function<void(bool)> done) {
  if (!b_->view || path.empty()) {
    if (done) done(false);
    return;
  }
  b_->view->printToPdf(QString::fromStdString(path), std::move(done));
}

bool Browser::savePage(const std::string& path, std::function<void(bool)> done) {
  if (!b_->view || path.empty()) return false;
  b_->view->savePage(QFileInfo(QString::fromStdString(path)).absoluteFilePath(), std::move(done));
  return true;
}

bool Browser::isNetworkFailure(int status) {
  switch (status) {
    case kErrorTimedOut:
    case kErrorConnectionRefused:
    case kErrorAddressUnreachable:
    case kErrorNameNotResolved:
    case kErrorConnectionTimedOut:
    case -104:  // connection failed
    case -106:  // internet disconnected
    case -137:  // name resolution failed
      return true;
    default:
      return false;
  }
}

bool Browser::isBusy() const { return b_->loading; }
std::string Browser::locationUrl() const { return b_->view ? b_->view->url().toString().toStdString() : std::string(); }
std::string Browser::title() const { return b_->view ? b_->view->title().toStdString() : std::string(); }

void Browser::runScript(const std::string& script, std::function<void(const std::string&)> done, ScriptWorld world) {
  if (!b_->view) {
    if (done) done({});
    return;
  }
  b_->view->runScript(QString::fromStdString(script), world == ScriptWorld::Program, std::move(done));
}

bool Browser::runScriptAndWait(const std::string& script, std::string* result, int timeoutMs, ScriptWorld world) {
  if (!b_->view) return false;
  // The answer may come after a time-out, when this frame is gone: it then finds no loop.
  struct Wait {
    bool done = false;
    std::string result;
    LocalLoop* loop = nullptr;
  };
  auto state = std::make_shared<Wait>();
  LocalLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [&loop] { loop.exit(1); });
  runScript(
      script,
      [state](const std::string& r) {
        state->done = true;
        state->result = r;
        if (state->loop && state->loop->isRunning()) state->loop->exit(0);
      },
      world);
  if (!state->done) {
    state->loop = &loop;
    timer.start(timeoutMs);
    loop.exec();
    state->loop = nullptr;
  }
  if (!state->done) return false;
  if (result) *result = state->result;
  return true;
}

bool Browser::waitForDocument(int timeoutMs) {
  if (!b_->view) return false;
  if (!b_->loading) return true;
  LocalLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [&loop] { loop.exit(1); });
  LocalLoop* outer = std::exchange(b_->finishedLoop, &loop);
  timer.start(timeoutMs);
  const int r = loop.exec();
  b_->finishedLoop = outer;
  return r == 0 && !b_->loading;
}

void Browser::onBeforeNavigate(const std::string& url, bool mainFrame, bool* cancel) {
  if (b_->events.beforeNavigate) b_->events.beforeNavigate(url, mainFrame, cancel);
}
void Browser::onNavigateComplete(const std::string& url) {
  if (b_->events.navigateComplete) b_->events.navigateComplete(url);
}
void Browser::onDocumentComplete(const std::string& url) {
  if (b_->events.documentComplete) b_->events.documentComplete(url);
}
void Browser::onTitleChange(const std::string& title) {
  if (b_->events.titleChange) b_->events.titleChange(title);
}
void Browser::onProgressChange(int progress, int progressMax) {
  if (b_->events.progressChange) b_->events.progressChange(progress, progressMax);
}
void Browser::onPageEvent(const std::string& name, const std::string& data) {
  if (b_->events.pageEvent) b_->events.pageEvent(name, data);
}
bool Browser::onPageContextMenu(const Point& point) {
  return b_->events.contextMenu && b_->events.contextMenu(point);
}
void Browser::onNavigateError(const std::string& url, int status, bool* cancel) {
  if (b_->events.navigateError) b_->events.navigateError(url, status, cancel);
}

}  // namespace plat
