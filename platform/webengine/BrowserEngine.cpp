// The web engine side of the browser windows (platform/web/BrowserEngine.h): the pages, their
// views and the engine's schemes, in a library the browser side loads when it first needs it.
#include "platform/web/BrowserEngine.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QUrl>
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

#include "platform/base/Time.h"
#include "platform/ui/App.h"
#include "platform/ui/WindowInternal.h"
#include "platform/web/Browser.h"
#include "platform/web/VisitedPages.h"

#include <algorithm>
#include <memory>

namespace plat {

namespace {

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

// The program's own pages by name; an unknown name fails as a missing page does.
class ResourceSchemeHandler : public QWebEngineUrlSchemeHandler {
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  void requestStarted(QWebEngineUrlRequestJob* job) override {
    QString name = job->requestUrl().path();
    while (name.startsWith('/')) name.remove(0, 1);
    std::string bytes, mime;
    if (!detail::findBrowserResource(name.toStdString(), &bytes, &mime)) {
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    }
    auto* buffer = new QBuffer(job);
    buffer->setData(QByteArray::fromStdString(bytes));
    buffer->open(QIODevice::ReadOnly);
    job->reply(QByteArray::fromStdString(mime), buffer);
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

// Keys that put HTML in instead of their character, in the page's own order of keys.
const char* kKeyHtmlScriptHead = "(function(){if(window.__orvexKeyHtml)return;window.__orvexKeyHtml=1;var map={";
const char* kKeyHtmlScriptTail =
    "};document.addEventListener('keydown',function(ev){"
    "if(ev.isComposing||document.designMode!=='on')return;"
    "if(!Object.prototype.hasOwnProperty.call(map,ev.key))return;"
    "ev.preventDefault();document.execCommand('insertHTML',false,map[ev.key]);},true);})();";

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

constexpr quint32 worldOf(int world) {
  return world == 1 ? quint32(QWebEngineScript::ApplicationWorld) : quint32(QWebEngineScript::MainWorld);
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
  Browser* owner() const { return owner_; }

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    if (!owner_) return false;
    if (!allowsInRestriction(*owner_, url)) return false;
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
  // Whether a restricted browser may go to the address (always true unrestricted).
  static bool allowsInRestriction(const Browser& b, const QUrl& url) {
    if (!b.restricted_) return true;
    const QString scheme = url.scheme().toLower();
    if (scheme == "http" || scheme == "https" || scheme == "about" || scheme == "data") return true;
    if (!url.isLocalFile() || b.allowedFolder_.empty()) return false;
    const std::string path = QFileInfo(url.toLocalFile()).absoluteFilePath().toStdString();
    return path.compare(0, b.allowedFolder_.size(), b.allowedFolder_) == 0 && path.find("/../") == std::string::npos;
  }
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


// One browser's view and page.
class BrowserEngineImpl : public detail::BrowserEngine {
 public:
  explicit BrowserEngineImpl(Browser* owner) : owner_(owner) {}
  ~BrowserEngineImpl() override { detach(); }

  static QWebEnginePage* pageOf(Browser* b) {
    auto* engine = static_cast<BrowserEngineImpl*>(b->engine_.get());
    return engine ? engine->page_.data() : nullptr;
  }

  // A download of a page (a file it does not show) goes to the download folder under a safe name
  // of its own, and its browser hears when it ended; one of no browser of ours is cancelled.
  // Page saves have their own handler (savePage).
  static void takeDownloads(QWebEngineProfile* profile) {
    static const char* kTaken = "orvexTakesDownloads";
    if (profile->property(kTaken).toBool()) return;
    profile->setProperty(kTaken, true);
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile, [](QWebEngineDownloadRequest* request) {
      if (request->isSavePageDownload()) return;
      QPointer<BrowserPage> page = dynamic_cast<BrowserPage*>(request->page());
      Browser* owner = page ? page->owner() : nullptr;
      if (!owner) {
        request->cancel();
        return;
      }
      const std::string target =
          Browser::downloadTarget(Browser::downloadFolder(), request->suggestedFileName().toStdString());
      if (target.empty()) {
        request->cancel();
        owner->onDownloadFinished({}, false);
        return;
      }
      const QFileInfo file(QString::fromStdString(target));
      request->setDownloadDirectory(file.absolutePath());
      request->setDownloadFileName(file.fileName());
      QObject::connect(request, &QWebEngineDownloadRequest::isFinishedChanged, request, [request, page, target] {
        if (!request->isFinished()) return;
        const bool ok = request->state() == QWebEngineDownloadRequest::DownloadCompleted;
        // A cut download leaves no part of the file behind.
        if (!ok) QFile::remove(QString::fromStdString(target));
        if (Browser* o = page ? page->owner() : nullptr) o->onDownloadFinished(target, ok);
      });
      request->accept();
    });
  }

  QWidget* makeView() override {
    Browser* b = owner_;
    auto* view = new QWebEngineView;
    auto* page = new BrowserPage(b, view);
    installSchemeHandlers(page->profile());
    takeDownloads(page->profile());
    page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, !b->restricted_);
    if (!b->pageScripts_) page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    if (b->restricted_) {
      page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
      page->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
      page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
      page->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    }
    if (!b->defaultEncoding_.empty())
      page->settings()->setDefaultTextEncoding(QString::fromStdString(b->defaultEncoding_));
    page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, b->scrollBars_);
    insertDocumentScript(page, "orvex-text-focus", kTextFocusScript, QWebEngineScript::ApplicationWorld, true);
    insertDocumentScript(page, "orvex-rgb-colours", kRgbColourScript, QWebEngineScript::ApplicationWorld, true);
    if (b->pageEvents_)
      insertDocumentScript(page, "orvex-page-events", kPageEventScript, QWebEngineScript::MainWorld, false);
    if (b->editEvents_)
      insertDocumentScript(page, "orvex-edit-events", kEditEventScript, QWebEngineScript::ApplicationWorld, false);
    if (!b->keyHtml_.empty()) {
      std::string map;
      for (const auto& [key, html] : b->keyHtml_)
        map += (map.empty() ? "" : ",") + Browser::scriptString(key) + ":" + Browser::scriptString(html);
      const std::string source = std::string(kKeyHtmlScriptHead) + map + kKeyHtmlScriptTail;
      insertDocumentScript(page, "orvex-key-html", source.c_str(), QWebEngineScript::ApplicationWorld, false);
    }
    view->setPage(page);
    page->setZoomFactor(Browser::zoomFactorOf(b->zoomLevel_));
    view_ = view;
    page_ = page;
    applyContextMenuPolicy();
    QObject::connect(view, &QWidget::customContextMenuRequested, view, [this](const QPoint& pos) {
      if (!owner_ || owner_->onPageContextMenu(Point{pos.x(), pos.y()}) || !owner_->contextMenu_ || !view_) return;
      // The engine's menu is made from the page's own request (none for a request made by hand).
      if (!view_->lastContextMenuRequest()) return;
      QMenu* menu = view_->createStandardContextMenu();
      menu->setAttribute(Qt::WA_DeleteOnClose);
      menu->popup(view_->mapToGlobal(pos));
    });
    QObject::connect(page, &QWebEnginePage::loadStarted, view, [this] {
      loading_ = true;
      if (owner_) owner_->textFocus_ = false;
    });
    QObject::connect(page, &QWebEnginePage::loadProgress, view, [this](int percent) {
      if (owner_) owner_->onProgressChange(std::clamp(percent, 0, Browser::kProgressMax), Browser::kProgressMax);
    });
    QObject::connect(page, &QWebEnginePage::urlChanged, view, [this](const QUrl& u) {
      if (owner_) owner_->onNavigateComplete(u.toString().toStdString());
    });
    QObject::connect(page, &QWebEnginePage::titleChanged, view, [this](const QString& t) {
      if (owner_) owner_->onTitleChange(t.toStdString());
    });
    // A failure names the address that failed (the page's own address may still be the old one).
    QObject::connect(page, &QWebEnginePage::loadingChanged, view, [this](const QWebEngineLoadingInfo& info) {
      if (!owner_ || info.status() != QWebEngineLoadingInfo::LoadFailedStatus) return;
      bool cancel = true;
      owner_->onNavigateError(info.url().toString().toStdString(), info.errorCode(), &cancel);
    });
    QObject::connect(page, &QWebEnginePage::loadFinished, view, [this](bool ok) {
      loading_ = false;
      if (!ok || !owner_ || !page_) return;
      const std::string url = page_->url().toString().toStdString();
      if (!VisitedPageStore::file().empty() && VisitedPageStore::isRecordable(url))
        VisitedPageStore::record(url, page_->title().toStdString(), nowUtc());
      owner_->onDocumentComplete(url);
    });
    return view;
  }

  void viewShown() override {
    if (view_ && owner_) relay_ = new BrowserInputRelay(owner_, view_);
  }

  void detach() override {
    if (page_) page_->detach();
    if (relay_) relay_->detach();
    owner_ = nullptr;
  }

  bool hasPage() const override { return page_ != nullptr; }
  bool loading() const override { return loading_; }

  void setScrollBars(bool show) override {
    if (page_) page_->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, show);
  }

  // An offered menu comes through the custom request, which then shows the engine's own itself.
  void applyContextMenuPolicy() override {
    if (!view_ || !owner_) return;
    view_->setContextMenuPolicy(owner_->contextOffered_ ? Qt::CustomContextMenu
                                : owner_->contextMenu_  ? Qt::DefaultContextMenu
                                                        : Qt::NoContextMenu);
  }

  void setPageScripts(bool on) override {
    if (page_ && owner_)
      page_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, on && !owner_->restricted_);
  }

  void navigate(const std::string& urlOrPath) override {
    if (!page_ || !owner_) return;
    const QUrl url = toUrl(urlOrPath);
    // The first local page of a restricted browser names the one folder its pages may come from.
    if (owner_->restricted_ && owner_->allowedFolder_.empty() && url.isLocalFile())
      owner_->allowedFolder_ = QFileInfo(url.toLocalFile()).absolutePath().toStdString() + "/";
    loading_ = true;
    page_->load(url);
  }

  void loadHtml(const std::string& html, const std::string& baseUrl) override {
    if (!page_) return;
    loading_ = true;
    page_->setHtml(QString::fromStdString(html), baseUrl.empty() ? QUrl() : toUrl(baseUrl));
  }

  void back() override {
    if (page_) page_->triggerAction(QWebEnginePage::Back);
  }
  void forward() override {
    if (page_) page_->triggerAction(QWebEnginePage::Forward);
  }
  void reload() override {
    if (page_) page_->triggerAction(QWebEnginePage::Reload);
  }
  void stop() override {
    if (page_) page_->triggerAction(QWebEnginePage::Stop);
  }
  bool canGoBack() const override { return page_ && page_->history()->canGoBack(); }
  bool canGoForward() const override { return page_ && page_->history()->canGoForward(); }
  void setZoomFactor(double factor) override {
    if (page_) page_->setZoomFactor(factor);
  }

  void printToPdf(const std::string& path, std::function<void(bool)> done) override {
    if (!page_ || path.empty()) {
      if (done) done(false);
      return;
    }
    QWebEnginePage* page = page_;
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(page, &QWebEnginePage::pdfPrintingFinished, page,
                                   [connection, done](const QString&, bool ok) {
                                     QObject::disconnect(*connection);
                                     if (done) done(ok);
                                   });
    page->printToPdf(QString::fromStdString(path));
  }

  bool savePage(const std::string& path, std::function<void(bool)> done) override {
    if (!page_ || path.empty()) return false;
    QWebEngineProfile* profile = page_->profile();
    const QString target = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(profile, &QWebEngineProfile::downloadRequested, view_,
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
    page_->save(target, QWebEngineDownloadRequest::CompleteHtmlSaveFormat);
    return true;
  }

  std::string locationUrl() const override { return page_ ? page_->url().toString().toStdString() : std::string(); }
  std::string title() const override { return page_ ? page_->title().toStdString() : std::string(); }

  void runScript(const std::string& script, std::function<void(const std::string&)> done, int world) override {
    if (!page_) {
      if (done) done({});
      return;
    }
    if (!done) {
      page_->runJavaScript(QString::fromStdString(script), worldOf(world));
      return;
    }
    page_->runJavaScript(QString::fromStdString(script), worldOf(world),
                         [done = std::move(done)](const QVariant& v) { done(v.toString().toStdString()); });
  }

  bool waitForDocument(int timeoutMs) override {
    if (!page_) return false;
    if (!loading_) return true;
    LocalLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&loop] { loop.exit(1); });
    QMetaObject::Connection c =
        QObject::connect(page_, &QWebEnginePage::loadFinished, [&loop](bool) { loop.exit(0); });
    timer.start(timeoutMs);
    const int r = loop.exec();
    QObject::disconnect(c);
    return r == 0 && !loading_;
  }

 private:
  Browser* owner_;
  QPointer<QWebEngineView> view_;
  // The page goes with its view when a parent window deletes the view first.
  QPointer<BrowserPage> page_;
  QPointer<BrowserInputRelay> relay_;
  bool loading_ = false;
};

QWebEnginePage* BrowserPage::pageOf(Browser* b) { return BrowserEngineImpl::pageOf(b); }

namespace {

void startEngine(const std::vector<std::string>* privateSchemes) {
  static bool started = false;
  if (started) return;
  started = true;
  for (const std::string& s : privateSchemes ? *privateSchemes : std::vector<std::string>{}) {
    QWebEngineUrlScheme scheme(QByteArray::fromStdString(s));
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
    registeredSchemes().push_back(s);
  }
  QWebEngineUrlScheme resource{QByteArray(Browser::kResourceScheme)};
  resource.setSyntax(QWebEngineUrlScheme::Syntax::Path);
  resource.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
  QWebEngineUrlScheme::registerScheme(resource);
  g_resourceSchemeRegistered = true;
}

detail::BrowserEngine* makeEngine(Browser* owner) { return new BrowserEngineImpl(owner); }

const detail::BrowserEngineEntry kEntry{detail::kBrowserEngineVersion, &startEngine, &makeEngine};

}  // namespace

}  // namespace plat

extern "C" __attribute__((visibility("default"))) const plat::detail::BrowserEngineEntry* orvexBrowserEngine() {
  return &plat::kEntry;
}
