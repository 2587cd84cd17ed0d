#include "platform/web/Browser.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QDir>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include "platform/system/Process.h"
#include "platform/web/VisitedPages.h"
#include "platform/ui/App.h"
#include "platform/ui/WindowInternal.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <map>

namespace plat {

namespace {

bool g_initialised = false;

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

// Links of the private schemes are for the before-navigate hook; one that gets through to the
// engine loads nothing.
class PrivateSchemeHandler : public QWebEngineUrlSchemeHandler {
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  void requestStarted(QWebEngineUrlRequestJob* job) override { job->fail(QWebEngineUrlRequestJob::RequestAborted); }
};

struct Resource {
  QByteArray bytes;
  QByteArray mime;
};
std::map<std::string, Resource>& resources() {
  static std::map<std::string, Resource> r;
  return r;
}

// The program's own pages by name; an unknown name fails as a missing page does.
class ResourceSchemeHandler : public QWebEngineUrlSchemeHandler {
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  void requestStarted(QWebEngineUrlRequestJob* job) override {
    QString name = job->requestUrl().path();
    while (name.startsWith('/')) name.remove(0, 1);
    const auto it = resources().find(name.toStdString());
    if (it == resources().end()) {
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    }
    auto* buffer = new QBuffer(job);
    buffer->setData(it->second.bytes);
    buffer->open(QIODevice::ReadOnly);
    job->reply(it->second.mime, buffer);
  }
};

bool g_resourceSchemeRegistered = false;

void installSchemeHandlers(QWebEngineProfile* profile) {
  static PrivateSchemeHandler* handler = new PrivateSchemeHandler(QCoreApplication::instance());
  for (const std::string& s : registeredSchemes()) {
    const QByteArray name = QByteArray::fromStdString(s);
    if (!profile->urlSchemeHandler(name)) profile->installUrlSchemeHandler(name, handler);
  }
  if (!g_resourceSchemeRegistered) return;
  static ResourceSchemeHandler* resourceHandler = new ResourceSchemeHandler(QCoreApplication::instance());
  const QByteArray resourceName(Browser::kResourceScheme);
  if (!profile->urlSchemeHandler(resourceName)) profile->installUrlSchemeHandler(resourceName, resourceHandler);
}

// Page events travel as console messages with this marker (the page's own console is dropped).
const QString kPageEventMarker = QStringLiteral("\x01orvex-event:");
const char* kPageEventScript =
    "(function(){if(window.__orvexEvents)return;window.__orvexEvents=1;"
    "window.addEventListener('scroll',function(){var d=document.documentElement,b=document.body;"
    "var top=Math.round(d.scrollTop||(b?b.scrollTop:0));var h=Math.max(d.scrollHeight,b?b.scrollHeight:0);"
    "console.log('\\u0001orvex-event:scroll '+top+' '+h);});"
    "function tell(n,d){console.log('\\u0001orvex-event:'+n+(d===undefined?'':' '+d));}"
    "function button(ev){return ev.button==2?2:ev.button==1?4:1;}"
    "document.addEventListener('click',function(ev){var e=ev.target||{};var at=function(a){"
    "var v=e.getAttribute?e.getAttribute(a):'';return (v||'').replace(/[\\t\\n]/g,' ');};"
    "tell('click',(e.tagName||'')+'\\t'+at('href')+'\\t'+at('name'));},true);"
    "document.addEventListener('mousedown',function(ev){tell('mousedown',button(ev));},true);"
    "document.addEventListener('mouseup',function(ev){tell('mouseup',button(ev));},true);"
    "var moved=0;document.addEventListener('mousemove',function(){var now=Date.now();"
    "if(now-moved<100)return;moved=now;tell('mousemove');},true);})();";

// Every frame tells whether a text field took or lost the focus (the internal "textfocus").
const char* kTextFocusScript =
    "(function(){if(window.__orvexFocus)return;window.__orvexFocus=1;"
    "var kinds={'':1,text:1,password:1,search:1,email:1,url:1,tel:1,number:1};"
    "function isText(e){if(!e)return false;var t=(e.tagName||'').toUpperCase();"
    "if(t=='TEXTAREA')return true;if(t=='INPUT')return kinds[(e.getAttribute('type')||'').toLowerCase()]==1;"
    "return !!e.isContentEditable;}"
    "document.addEventListener('focusin',function(ev){"
    "console.log('\\u0001orvex-event:textfocus '+(isText(ev.target)?1:0));},true);"
    "document.addEventListener('focusout',function(ev){"
    "if(isText(ev.target))console.log('\\u0001orvex-event:textfocus 0');},true);"
    "window.addEventListener('focus',function(){"
    "console.log('\\u0001orvex-event:textfocus '+(isText(document.activeElement)?1:0));});"
    "if(isText(document.activeElement))console.log('\\u0001orvex-event:textfocus 1');})();";
const char* kTextFocusEvent = "textfocus";

// Edits and selection moves of the document, told from the program's world.
const char* kEditEventScript =
    "(function(){if(window.__orvexEdit)return;window.__orvexEdit=1;"
    "document.addEventListener('input',function(){console.log('\\u0001orvex-event:input');},true);"
    "document.addEventListener('selectionchange',function(){console.log('\\u0001orvex-event:selection');});})();";

// Colour attributes written as RGB(r,g,b) (the info pages' body) were read as that colour by the
// older engines; the HTML rules read them as a hex string and give other colours, so they become
// #RRGGBB before the page is seen.
const char* kRgbColourScript =
    "(function(){var names=['text','bgcolor','color','link','vlink','alink'];"
    "var re=/^\\s*rgb\\(\\s*(\\d+)\\s*,\\s*(\\d+)\\s*,\\s*(\\d+)\\s*\\)\\s*$/i;"
    "function hex(v){v=Math.min(255,parseInt(v,10));return (v<16?'0':'')+v.toString(16);}"
    "var all=document.querySelectorAll('[text],[bgcolor],[color],[link],[vlink],[alink]');"
    "for(var i=0;i<all.length;++i)for(var n=0;n<names.length;++n){"
    "var v=all[i].getAttribute(names[n]);var m=v&&re.exec(v);"
    "if(m)all[i].setAttribute(names[n],'#'+hex(m[1])+hex(m[2])+hex(m[3]));}})();";

constexpr quint32 worldOf(Browser::ScriptWorld w) {
  return w == Browser::ScriptWorld::Program ? quint32(QWebEngineScript::ApplicationWorld)
                                            : quint32(QWebEngineScript::MainWorld);
}

QUrl toUrl(const std::string& s) {
  const QString q = QString::fromStdString(s);
  if (q.startsWith('/') || QFileInfo(q).exists()) return QUrl::fromLocalFile(QFileInfo(q).absoluteFilePath());
  return QUrl(q);
}

// A script of ours run once each document is ready.
void insertDocumentScript(QWebEnginePage* page, const char* name, const char* source, quint32 world,
                          bool subFrames) {
  QWebEngineScript script;
  script.setName(QString::fromLatin1(name));
  script.setSourceCode(QString::fromUtf8(source));
  script.setInjectionPoint(QWebEngineScript::DocumentReady);
  script.setWorldId(world);
  script.setRunsOnSubFrames(subFrames);
  page->scripts().insert(script);
}

}  // namespace

// The page hands the engine's decisions to its browser window.
class BrowserPage : public QWebEnginePage {
 public:
  BrowserPage(Browser* owner, QObject* parent) : QWebEnginePage(parent), owner_(owner) {}
  void detach() { owner_ = nullptr; }

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    if (!owner_) return false;
    if (!owner_->allowsInRestriction(url)) return false;
    bool cancel = false;
    Browser* owner = owner_;
    const bool outer = owner->followsLink_;
    owner->followsLink_ = type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted;
    try {
      owner->onBeforeNavigate(url.toString().toStdString(), isMainFrame, &cancel);
    } catch (...) {
      cancel = true;
    }
    // The handler may have closed the browser.
    if (owner_) owner->followsLink_ = outer;
    return !cancel;
  }
  QWebEnginePage* createWindow(WebWindowType) override {
    if (!owner_) return nullptr;
    Browser* b = owner_->onNewWindow();
    return b ? pageOf(b) : nullptr;
  }
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int, const QString&) override {
    if (!owner_ || !message.startsWith(kPageEventMarker)) return;
    const QString rest = message.mid(kPageEventMarker.size());
    const qsizetype space = rest.indexOf(' ');
    const std::string name = (space < 0 ? rest : rest.left(space)).toStdString();
    const std::string data = space < 0 ? std::string() : rest.mid(space + 1).toStdString();
    if (name == kTextFocusEvent) {
      owner_->textFocus_ = data == "1";
      return;
    }
    owner_->onPageEvent(name, data);
  }
  // A silent browser shows none of the scripts' boxes; the script goes on at once.
  void javaScriptAlert(const QUrl& origin, const QString& text) override {
    if (owner_ && owner_->silent()) return;
    QWebEnginePage::javaScriptAlert(origin, text);
  }
  bool javaScriptConfirm(const QUrl& origin, const QString& text) override {
    if (owner_ && owner_->silent()) return false;
    return QWebEnginePage::javaScriptConfirm(origin, text);
  }
  bool javaScriptPrompt(const QUrl& origin, const QString& text, const QString& value, QString* result) override {
    if (owner_ && owner_->silent()) return false;
    return QWebEnginePage::javaScriptPrompt(origin, text, value, result);
  }

 private:
  static QWebEnginePage* pageOf(Browser* b);
  Browser* owner_;
};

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

struct Browser::Impl {
  QWebEngineView* view = nullptr;
  QPointer<BrowserInputRelay> relay;
  // The page goes with its view when a parent window deletes the view first.
  QPointer<BrowserPage> page;
  BrowserEvents events;
  bool loading = false;
};

QWebEnginePage* BrowserPage::pageOf(Browser* b) { return b->b_->page; }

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
  // lack. Flags from the environment that choose no graphics path of their own (the usual
  // "--no-sandbox") get "--disable-gpu" beside them: without it the pages' scene graph went
  // through OpenGL, the main window with it, and under a software X server its contexts failed
  // ("QRhiGles2: Failed to make context current"), blanking the menu bar and the status line.
  const std::string flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").toStdString();
  const std::string chosen = engineFlags(flags);
  if (chosen != flags) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", QByteArray::fromStdString(chosen));
  // Without the GPU the engine draws its frames in software. Handed on through OpenGL, itself in
  // software then, a marquee's sixty frames a second kept the UI thread and the GL renderer's
  // threads busy, some three cores; the software scene graph paints them as images. A backend
  // the environment picks wins.
  if (qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--disable-gpu") &&
      qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") &&
      qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND"))
    qputenv("QT_QUICK_BACKEND", "software");
  // Drawing in software, nothing needs OpenGL; yet the engine makes a shared GL context as the
  // application starts, and on X that loads the software GL renderer (some 60 MB resident,
  // LLVM among it). Without the windows' GL integration the context fails, harmlessly, and the
  // engine composes its frames in software. An integration the environment picks wins.
  if (qgetenv("QT_QUICK_BACKEND") == "software" && qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
    qputenv("QT_XCB_GL_INTEGRATION", "none");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  for (const std::string& s : privateSchemes) {
    QWebEngineUrlScheme scheme(QByteArray::fromStdString(s));
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
    registeredSchemes().push_back(s);
  }
  QWebEngineUrlScheme resource{QByteArray(kResourceScheme)};
  resource.setSyntax(QWebEngineUrlScheme::Syntax::Path);
  resource.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
  QWebEngineUrlScheme::registerScheme(resource);
  g_resourceSchemeRegistered = true;
  return true;
}

std::string Browser::engineFlags(const std::string& fromEnvironment) {
  // Switches that pick the graphics path: the environment's choice then stands.
  static const char* const kGraphicsSwitches[] = {"--disable-gpu", "--enable-gpu", "--use-gl", "--use-angle",
                                                  "--ignore-gpu-blocklist", "--enable-unsafe-swiftshader"};
  for (const char* s : kGraphicsSwitches) {
    for (std::size_t at = fromEnvironment.find(s); at != std::string::npos; at = fromEnvironment.find(s, at + 1)) {
      const std::size_t end = at + std::strlen(s);
      const bool starts = at == 0 || fromEnvironment[at - 1] == ' ';
      const bool ends = end == fromEnvironment.size() || fromEnvironment[end] == ' ' || fromEnvironment[end] == '=';
      if (starts && ends) return fromEnvironment;
    }
  }
  return fromEnvironment.empty() ? std::string("--disable-gpu") : fromEnvironment + " --disable-gpu";
}

bool Browser::engineReady() { return g_initialised && QCoreApplication::instance() != nullptr; }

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

Browser::Browser() : b_(std::make_unique<Impl>()) {}

Browser::~Browser() {
  if (b_->page) b_->page->detach();
  if (b_->relay) b_->relay->detach();
  destroy();
}

bool Browser::createBrowser(Window& parent, const Rect& rect, std::uint32_t id) {
  auto* view = new QWebEngineView;
  auto* page = new BrowserPage(this, view);
  installSchemeHandlers(page->profile());
  page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
  page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, !restricted_);
  if (!pageScripts_) page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
  if (restricted_) {
    page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    page->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    page->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  }
  if (!defaultEncoding_.empty())
    page->settings()->setDefaultTextEncoding(QString::fromStdString(defaultEncoding_));
  page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, scrollBars_);
  insertDocumentScript(page, "orvex-text-focus", kTextFocusScript, QWebEngineScript::ApplicationWorld, true);
  insertDocumentScript(page, "orvex-rgb-colours", kRgbColourScript, QWebEngineScript::ApplicationWorld, true);
  if (pageEvents_)
    insertDocumentScript(page, "orvex-page-events", kPageEventScript, QWebEngineScript::MainWorld, false);
  if (editEvents_)
    insertDocumentScript(page, "orvex-edit-events", kEditEventScript, QWebEngineScript::ApplicationWorld, false);
  view->setPage(page);
  page->setZoomFactor(zoomFactorOf(zoomLevel_));
  b_->view = view;
  b_->page = page;
  applyContextMenuPolicy();
  QObject::connect(view, &QWidget::customContextMenuRequested, view, [this](const QPoint& pos) {
    if (onPageContextMenu(Point{pos.x(), pos.y()}) || !contextMenu_ || !b_->view) return;
    // The engine's menu is made from the page's own request (none for a request made by hand).
    if (!b_->view->lastContextMenuRequest()) return;
    QMenu* menu = b_->view->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(b_->view->mapToGlobal(pos));
  });
  QObject::connect(page, &QWebEnginePage::loadStarted, view, [this] {
    b_->loading = true;
    textFocus_ = false;
  });
  QObject::connect(page, &QWebEnginePage::loadProgress, view,
                   [this](int percent) { onProgressChange(std::clamp(percent, 0, kProgressMax), kProgressMax); });
  QObject::connect(page, &QWebEnginePage::urlChanged, view,
                   [this](const QUrl& u) { onNavigateComplete(u.toString().toStdString()); });
  QObject::connect(page, &QWebEnginePage::titleChanged, view,
                   [this](const QString& t) { onTitleChange(t.toStdString()); });
  // A failure names the address that failed (the page's own address may still be the old one).
  QObject::connect(page, &QWebEnginePage::loadingChanged, view, [this](const QWebEngineLoadingInfo& info) {
    if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus) return;
    bool cancel = true;
    onNavigateError(info.url().toString().toStdString(), info.errorCode(), &cancel);
  });
  QObject::connect(page, &QWebEnginePage::loadFinished, view, [this](bool ok) {
    b_->loading = false;
    if (!ok) return;
    const std::string url = b_->page->url().toString().toStdString();
    if (!VisitedPageStore::file().empty() && VisitedPageStore::isRecordable(url))
      VisitedPageStore::record(url, b_->page->title().toStdString(), std::time(nullptr));
    onDocumentComplete(url);
  });
  CreateParams p;
  p.parent = &parent;
  p.rect = rect.isEmpty() ? parent.clientRect() : rect;
  p.id = id;
  p.style = WS_CHILD | WS_VISIBLE;
  p.className = "Browser";
  if (!createWithWidget(p, view)) {
    b_->view = nullptr;
    b_->page = nullptr;
    return false;
  }
  b_->relay = new BrowserInputRelay(this, view);
  return true;
}

void Browser::setEvents(BrowserEvents events) { b_->events = std::move(events); }

void Browser::setScrollBars(bool show) {
  scrollBars_ = show;
  if (b_->page) b_->page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, show);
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
  if (!b_->view) return;
  b_->view->setContextMenuPolicy(contextOffered_ ? Qt::CustomContextMenu
                                 : contextMenu_  ? Qt::DefaultContextMenu
                                                 : Qt::NoContextMenu);
}

void Browser::setPageScriptsEnabled(bool on) {
  pageScripts_ = on;
  if (b_->page) b_->page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, on && !restricted_);
}

void Browser::navigate(const std::string& urlOrPath) {
  if (!b_->page) return;
  const QUrl url = toUrl(urlOrPath);
  // The first local page of a restricted browser names the one folder its pages may come from.
  if (restricted_ && allowedFolder_.empty() && url.isLocalFile())
    allowedFolder_ = QFileInfo(url.toLocalFile()).absolutePath().toStdString() + "/";
  b_->loading = true;
  b_->page->load(url);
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
  if (!b_->page) return;
  b_->loading = true;
  b_->page->setHtml(QString::fromStdString(html), baseUrl.empty() ? QUrl() : toUrl(baseUrl));
}

void Browser::goBack() {
  if (b_->page) b_->page->triggerAction(QWebEnginePage::Back);
}
void Browser::tabFocus(bool forward) {
  if (!b_->page) return;
  // The elements Tab visits, in document order; from the focused one on, round the page.
  runScript(std::string("(function(f){var l=[].filter.call(document.querySelectorAll("
                        "'a[href],area[href],input,select,textarea,button,iframe,[tabindex]'),"
                        "function(e){return !e.disabled&&e.tabIndex>=0&&e.offsetParent!==null;});"
                        "if(!l.length)return;var i=l.indexOf(document.activeElement);"
                        "i=i<0?(f?0:l.length-1):(i+(f?1:l.length-1))%l.length;l[i].focus();})(") +
            (forward ? "true" : "false") + ")");
}

void Browser::goForward() {
  if (b_->page) b_->page->triggerAction(QWebEnginePage::Forward);
}
void Browser::refresh() {
  if (b_->page) b_->page->triggerAction(QWebEnginePage::Reload);
}
void Browser::stop() {
  if (b_->page) b_->page->triggerAction(QWebEnginePage::Stop);
}
bool Browser::canGoBack() const { return b_->page && b_->page->history()->canGoBack(); }
bool Browser::canGoForward() const { return b_->page && b_->page->history()->canGoForward(); }
double Browser::zoomFactorOf(int level) {
  static constexpr double kFactors[kZoomLevels] = {0.7, 0.85, 1.0, 1.2, 1.4};
  return kFactors[std::clamp(level, 0, kZoomLevels - 1)];
}

void Browser::setZoomLevel(int level) {
  zoomLevel_ = std::clamp(level, 0, kZoomLevels - 1);
  if (b_->page) b_->page->setZoomFactor(zoomFactorOf(zoomLevel_));
}

void Browser::printToPdf(const std::string& path, std::function<void(bool)> done) {
  if (!b_->page || path.empty()) {
    if (done) done(false);
    return;
  }
  QWebEnginePage* page = b_->page;
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection = QObject::connect(page, &QWebEnginePage::pdfPrintingFinished, page,
                                 [connection, done](const QString&, bool ok) {
                                   QObject::disconnect(*connection);
                                   if (done) done(ok);
                                 });
  page->printToPdf(QString::fromStdString(path));
}

bool Browser::savePage(const std::string& path, std::function<void(bool)> done) {
  if (!b_->page || path.empty()) return false;
  QWebEngineProfile* profile = b_->page->profile();
  const QString target = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection = QObject::connect(profile, &QWebEngineProfile::downloadRequested, b_->view,
                                 [connection, target, done](QWebEngineDownloadRequest* request) {
                                   if (!request->isSavePageDownload()) return;
                                   QObject::disconnect(*connection);
                                   QObject::connect(request, &QWebEngineDownloadRequest::isFinishedChanged, request,
                                                    [request, done] {
                                                      if (!request->isFinished()) return;
                                                      if (done)
                                                        done(request->state() ==
                                                             QWebEngineDownloadRequest::DownloadCompleted);
                                                    });
                                 });
  b_->page->save(target, QWebEngineDownloadRequest::CompleteHtmlSaveFormat);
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
std::string Browser::locationUrl() const { return b_->page ? b_->page->url().toString().toStdString() : std::string(); }
std::string Browser::title() const { return b_->page ? b_->page->title().toStdString() : std::string(); }

void Browser::runScript(const std::string& script, std::function<void(const std::string&)> done, ScriptWorld world) {
  if (!b_->page) {
    if (done) done({});
    return;
  }
  if (!done) {
    b_->page->runJavaScript(QString::fromStdString(script), worldOf(world));
    return;
  }
  b_->page->runJavaScript(QString::fromStdString(script), worldOf(world),
                          [done = std::move(done)](const QVariant& v) { done(v.toString().toStdString()); });
}

bool Browser::runScriptAndWait(const std::string& script, std::string* result, int timeoutMs, ScriptWorld world) {
  if (!b_->page) return false;
  // The answer may come after a time-out, when this frame is gone: it then finds no loop.
  struct Wait {
    bool done = false;
    std::string result;
    QEventLoop* loop = nullptr;
  };
  auto state = std::make_shared<Wait>();
  // The user's keys and clicks wait for the answer: one that closes the window (Esc in an editor)
  // would destroy the page, and the caller reading it, in the middle of the call.
  QEventLoop loop;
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
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    state->loop = nullptr;
  }
  if (!state->done) return false;
  if (result) *result = state->result;
  return true;
}

bool Browser::waitForDocument(int timeoutMs) {
  if (!b_->page) return false;
  if (!b_->loading) return true;
  LocalLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [&loop] { loop.exit(1); });
  QMetaObject::Connection c =
      QObject::connect(b_->page, &QWebEnginePage::loadFinished, [&loop](bool) { loop.exit(0); });
  timer.start(timeoutMs);
  const int r = loop.exec();
  QObject::disconnect(c);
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
