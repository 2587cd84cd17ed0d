#include "platform/web/Browser.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "platform/base/Path.h"
#include "platform/controls/MessageBox.h"
#include "platform/system/Library.h"
#include "platform/system/Process.h"
#include "platform/ui/Desktop.h"
#include "platform/web/BrowserEngine.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>

namespace plat {

namespace {

bool g_initialised = false;

// The engine's helper processes normally end with the engine; one that was still starting when
// the program ended would stay behind, orphaned, for good. Whatever of them is left is ended.
void EndEngineHelpers() {
  for (const ProcessInfo& child : childProcesses(ProcessId(currentProcessId())))
    if (child.name.rfind("QtWebEngineProc", 0) == 0) ::kill(child.pid, SIGKILL);
}

std::vector<std::string>& privateSchemes_() {
  static std::vector<std::string> s;
  return s;
}

struct Resource {
  std::string bytes;
  std::string mime;
};
std::mutex& resourcesMutex() {
  static std::mutex m;
  return m;
}
std::map<std::string, Resource>& resources() {
  static std::map<std::string, Resource> r;
  return r;
}

// The engine library, beside this one, loaded with the first browser and kept to the end.
const detail::BrowserEngineEntry* engineEntry() {
  static const detail::BrowserEngineEntry* entry = [] () -> const detail::BrowserEngineEntry* {
    std::string why;
    auto* fn = loadFunctionBeside<detail::BrowserEngineEntryFn>(reinterpret_cast<const void*>(&engineEntry),
                                                               "libplat_webengine.so", "orvexBrowserEngine", &why);
    if (!fn) {
      std::fprintf(stderr, "The embedded browser's engine could not be loaded: %s\n", why.c_str());
      return nullptr;
    }
    const detail::BrowserEngineEntry* found = fn();
    if (!found || found->version != detail::kBrowserEngineVersion) {
      std::fprintf(stderr, "The embedded browser's engine library does not fit this program.\n");
      return nullptr;
    }
    found->start(&privateSchemes_());
    return found;
  }();
  return entry;
}

}  // namespace

bool detail::findBrowserResource(const std::string& name, std::string* bytes, std::string* mimeType) {
  std::lock_guard hold(resourcesMutex());
  const auto it = resources().find(name);
  if (it == resources().end()) return false;
  if (bytes) *bytes = it->second.bytes;
  if (mimeType) *mimeType = it->second.mime;
  return true;
}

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
  // The schemes are registered with the engine when its library is loaded, before its first page.
  privateSchemes_() = privateSchemes;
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
  std::lock_guard hold(resourcesMutex());
  resources()[name] = Resource{bytes, mimeType};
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

Browser::Browser() = default;

Browser::~Browser() {
  if (engine_) engine_->detach();
  destroy();
  engine_.reset();
}

bool Browser::createBrowser(Window& parent, const Rect& rect, std::uint32_t id) {
  const detail::BrowserEngineEntry* entry = engineReady() ? engineEntry() : nullptr;
  if (!entry) return false;
  engine_.reset(entry->make(this));
  QWidget* view = engine_->makeView();
  if (!view) {
    engine_.reset();
    return false;
  }
  CreateParams p;
  p.parent = &parent;
  p.rect = rect.isEmpty() ? parent.clientRect() : rect;
  p.id = id;
  p.style = WS_CHILD | WS_VISIBLE;
  p.className = "Browser";
  if (!createWithWidget(p, view)) {
    engine_->detach();
    engine_.reset();
    return false;
  }
  engine_->viewShown();
  return true;
}

void Browser::setEvents(BrowserEvents events) { events_ = std::move(events); }

void Browser::setScrollBars(bool show) {
  scrollBars_ = show;
  if (engine_) engine_->setScrollBars(show);
}

void Browser::setContextMenuEnabled(bool on) {
  contextMenu_ = on;
  if (engine_) engine_->applyContextMenuPolicy();
}

void Browser::setContextMenuOffered(bool on) {
  contextOffered_ = on;
  if (engine_) engine_->applyContextMenuPolicy();
}

void Browser::setPageScriptsEnabled(bool on) {
  pageScripts_ = on;
  if (engine_) engine_->setPageScripts(on);
}

void Browser::navigate(const std::string& urlOrPath) {
  if (engine_) engine_->navigate(urlOrPath);
}

void Browser::loadHtml(const std::string& html, const std::string& baseUrl) {
  if (engine_) engine_->loadHtml(html, baseUrl);
}

void Browser::goBack() {
  if (engine_) engine_->back();
}
void Browser::tabFocus(bool forward) {
  if (!engine_ || !engine_->hasPage()) return;
  // The elements Tab visits, in document order; from the focused one on, round the page.
  runScript(std::string("(function(f){var l=[].filter.call(document.querySelectorAll("
                        "'a[href],area[href],input,select,textarea,button,iframe,[tabindex]'),"
                        "function(e){return !e.disabled&&e.tabIndex>=0&&e.offsetParent!==null;});"
                        "if(!l.length)return;var i=l.indexOf(document.activeElement);"
                        "i=i<0?(f?0:l.length-1):(i+(f?1:l.length-1))%l.length;l[i].focus();})(") +
            (forward ? "true" : "false") + ")");
}

void Browser::goForward() {
  if (engine_) engine_->forward();
}
void Browser::refresh() {
  if (engine_) engine_->reload();
}
void Browser::stop() {
  if (engine_) engine_->stop();
}
bool Browser::canGoBack() const { return engine_ && engine_->canGoBack(); }
bool Browser::canGoForward() const { return engine_ && engine_->canGoForward(); }
double Browser::zoomFactorOf(int level) {
  static constexpr double kFactors[kZoomLevels] = {0.7, 0.85, 1.0, 1.2, 1.4};
  return kFactors[std::clamp(level, 0, kZoomLevels - 1)];
}

void Browser::setZoomLevel(int level) {
  zoomLevel_ = std::clamp(level, 0, kZoomLevels - 1);
  if (engine_) engine_->setZoomFactor(zoomFactorOf(zoomLevel_));
}

void Browser::printToPdf(const std::string& path, std::function<void(bool)> done) {
  if (!engine_) {
    if (done) done(false);
    return;
  }
  engine_->printToPdf(path, std::move(done));
}

bool Browser::savePage(const std::string& path, std::function<void(bool)> done) {
  return engine_ && engine_->savePage(path, std::move(done));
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

bool Browser::isBusy() const { return engine_ && engine_->loading(); }
std::string Browser::locationUrl() const { return engine_ ? engine_->locationUrl() : std::string(); }
std::string Browser::title() const { return engine_ ? engine_->title() : std::string(); }

void Browser::runScript(const std::string& script, std::function<void(const std::string&)> done, ScriptWorld world) {
  if (!engine_) {
    if (done) done({});
    return;
  }
  engine_->runScript(script, std::move(done), world == ScriptWorld::Program ? 1 : 0);
}

bool Browser::runScriptAndWait(const std::string& script, std::string* result, int timeoutMs, ScriptWorld world) {
  if (!engine_ || !engine_->hasPage()) return false;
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

bool Browser::waitForDocument(int timeoutMs) { return engine_ && engine_->waitForDocument(timeoutMs); }

void Browser::onBeforeNavigate(const std::string& url, bool mainFrame, bool* cancel) {
  if (events_.beforeNavigate) events_.beforeNavigate(url, mainFrame, cancel);
}
void Browser::onNavigateComplete(const std::string& url) {
  if (events_.navigateComplete) events_.navigateComplete(url);
}
void Browser::onDocumentComplete(const std::string& url) {
  if (events_.documentComplete) events_.documentComplete(url);
}
void Browser::onTitleChange(const std::string& title) {
  if (events_.titleChange) events_.titleChange(title);
}
void Browser::onProgressChange(int progress, int progressMax) {
  if (events_.progressChange) events_.progressChange(progress, progressMax);
}
void Browser::onPageEvent(const std::string& name, const std::string& data) {
  if (events_.pageEvent) events_.pageEvent(name, data);
}
bool Browser::onPageContextMenu(const Point& point) {
  return events_.contextMenu && events_.contextMenu(point);
}
void Browser::onNavigateError(const std::string& url, int status, bool* cancel) {
  if (events_.navigateError) events_.navigateError(url, status, cancel);
}

namespace {

std::mutex g_downloadMutex;
std::string g_downloadFolder;

constexpr const char* kDownloadCaption = "下载文件";

}  // namespace

void Browser::setDownloadFolder(const std::string& folder) {
  std::lock_guard lock(g_downloadMutex);
  g_downloadFolder = folder;
}

std::string Browser::downloadFolder() {
  {
    std::lock_guard lock(g_downloadMutex);
    if (!g_downloadFolder.empty()) return withSlash(g_downloadFolder);
  }
  return tempFolder();
}

std::string Browser::downloadTarget(const std::string& folder, const std::string& suggestedName) {
  if (folder.empty() || !makeDirs(folder)) return {};
  // Only the name's last part counts: a path the server sends never picks the folder.
  std::string name = suggestedName.substr(std::min(suggestedName.size(), suggestedName.find_last_of("/\\") + 1));
  while (!name.empty() && name.front() == '.') name.erase(0, 1);
  if (!isSafeFileName(name)) name = "download";
  const std::string dir = withSlash(folder);
  if (!pathExists(dir + name)) return dir + name;
  const std::size_t dot = name.rfind('.');
  const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  const std::string ext = stem.size() == name.size() ? std::string() : name.substr(dot);
  for (int n = 2; n < 10000; ++n) {
    const std::string numbered = stem + " (" + std::to_string(n) + ")" + ext;
    if (isSafeFileName(numbered) && !pathExists(dir + numbered)) return dir + numbered;
  }
  return {};
}

bool Browser::openDownloadedFile(Window* owner, const std::string& path, bool ok) {
  const std::string name = path.empty() ? std::string() : fileName(path);
  if (!ok) {
    messageBox(owner, name.empty() ? std::string("文件下载失败。") : "文件“" + name + "”下载失败。", kDownloadCaption,
               MB_ICONWARNING | MB_OK);
    return false;
  }
  if (openLocalFile(path)) return true;
  const std::string why = !isSafeToOpenLocally(path)      ? "此类文件可以运行程序，已保存但不会自动打开。"
                          : !hasDefaultApplication(name) ? "本机没有打开此类文件的程序，请安装相应的软件后再打开。"
                                                         : "打开此类文件的程序没有启动。";
  messageBox(owner, "文件已下载到：\n" + path + "\n" + why, kDownloadCaption, MB_ICONWARNING | MB_OK);
  return false;
}

void Browser::onDownloadFinished(const std::string& path, bool ok) {
  if (events_.downloadFinished && events_.downloadFinished(path, ok)) return;
  openDownloadedFile(this, path, ok);
}

}  // namespace plat
