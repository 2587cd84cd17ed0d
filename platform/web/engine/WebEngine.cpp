// The browser's engine on QtWebEngine, loaded by the browser window with its first page.
#include <QBuffer>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QWebEngineContextMenuRequest>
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

#include <memory>

#include "platform/web/BrowserEngine.h"

namespace plat::detail {

namespace {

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
    QByteArray bytes, mime;
    if (!findBrowserResource(name.toStdString(), &bytes, &mime)) {
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    }
    auto* buffer = new QBuffer(job);
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    job->reply(mime, buffer);
  }
};

std::vector<QByteArray> g_privateSchemes;
QByteArray g_resourceScheme;

void installSchemeHandlers(QWebEngineProfile* profile) {
  static PrivateSchemeHandler* handler = new PrivateSchemeHandler(QCoreApplication::instance());
  for (const QByteArray& name : g_privateSchemes)
    if (!profile->urlSchemeHandler(name)) profile->installUrlSchemeHandler(name, handler);
  if (g_resourceScheme.isEmpty()) return;
  static ResourceSchemeHandler* resourceHandler = new ResourceSchemeHandler(QCoreApplication::instance());
  if (!profile->urlSchemeHandler(g_resourceScheme)) profile->installUrlSchemeHandler(g_resourceScheme, resourceHandler);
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

// Edits and selection moves of the document, told from the program's world.
const char* kEditEventScript =
    "(function(){if(window.__orvexEdit)return;window.__orvexEdit=1;"
    "document.addEventListener('input',function(){console.log('\\u0001orvex-event:input');},true);"
    "document.addEventListener('selectionchange',function(){console.log('\\u0001orvex-event:selection');});})();";

void insertScript(QWebEnginePage* page, const char* name, const char* source, quint32 world, bool subFrames) {
  QWebEngineScript script;
  script.setName(QString::fromLatin1(name));
  script.setSourceCode(QString::fromUtf8(source));
  script.setInjectionPoint(QWebEngineScript::DocumentReady);
  script.setWorldId(world);
  script.setRunsOnSubFrames(subFrames);
  page->scripts().insert(script);
}

class EngineView;

// The page hands the engine's decisions to its browser window.
class BrowserPage : public QWebEnginePage {
 public:
  BrowserPage(BrowserEngineHost* host, QObject* parent) : QWebEnginePage(parent), host_(host) {}
  void detach() { host_ = nullptr; }

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    if (!host_) return false;
    return host_->acceptNavigation(url, type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted,
                                   isMainFrame);
  }
  QWebEnginePage* createWindow(WebWindowType) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int, const QString&) override {
    if (!host_ || !message.startsWith(kPageEventMarker)) return;
    const QString rest = message.mid(kPageEventMarker.size());
    const qsizetype space = rest.indexOf(' ');
    host_->pageEvent((space < 0 ? rest : rest.left(space)).toStdString(),
                     space < 0 ? std::string() : rest.mid(space + 1).toStdString());
  }
  // A silent browser shows none of the scripts' boxes; the script goes on at once.
  void javaScriptAlert(const QUrl& origin, const QString& text) override {
    if (host_ && host_->silent()) return;
    QWebEnginePage::javaScriptAlert(origin, text);
  }
  bool javaScriptConfirm(const QUrl& origin, const QString& text) override {
    if (host_ && host_->silent()) return false;
    return QWebEnginePage::javaScriptConfirm(origin, text);
  }
  bool javaScriptPrompt(const QUrl& origin, const QString& text, const QString& value, QString* result) override {
    if (host_ && host_->silent()) return false;
    return QWebEnginePage::javaScriptPrompt(origin, text, value, result);
  }

 private:
  BrowserEngineHost* host_;
};

class EngineView : public BrowserEngineView {
 public:
  EngineView(BrowserEngineHost& host, const BrowserViewOptions& o) : view_(new QWebEngineView) {
    auto* page = new BrowserPage(&host, view_);
    installSchemeHandlers(page->profile());
    QWebEngineSettings* s = page->settings();
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, !o.restricted);
    if (!o.pageScripts) s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    if (o.restricted) {
      s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
      s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
      s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
      s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    }
    if (!o.defaultEncoding.empty()) s->setDefaultTextEncoding(QString::fromStdString(o.defaultEncoding));
    s->setAttribute(QWebEngineSettings::ShowScrollBars, o.scrollBars);
    insertScript(page, "orvex-text-focus", kTextFocusScript, QWebEngineScript::ApplicationWorld, true);
    if (o.pageEvents) insertScript(page, "orvex-page-events", kPageEventScript, QWebEngineScript::MainWorld, false);
    if (o.editEvents)
      insertScript(page, "orvex-edit-events", kEditEventScript, QWebEngineScript::ApplicationWorld, false);
    view_->setPage(page);
    page->setZoomFactor(o.zoomFactor);
    page_ = page;
    BrowserEngineHost* h = &host;
    QObject::connect(page, &QWebEnginePage::loadStarted, view_, [h] { h->loadStarted(); });
    QObject::connect(page, &QWebEnginePage::loadProgress, view_, [h](int percent) { h->loadProgress(percent); });
    QObject::connect(page, &QWebEnginePage::urlChanged, view_, [h](const QUrl& u) { h->urlChanged(u); });
    QObject::connect(page, &QWebEnginePage::titleChanged, view_, [h](const QString& t) { h->titleChanged(t); });
    // A failure names the address that failed (the page's own address may still be the old one).
    QObject::connect(page, &QWebEnginePage::loadingChanged, view_, [h](const QWebEngineLoadingInfo& info) {
      if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus) h->loadFailed(info.url(), info.errorCode());
    });
    QObject::connect(page, &QWebEnginePage::loadFinished, view_, [h](bool ok) { h->loadFinished(ok); });
  }
  ~EngineView() override { detach(); }

  QWebEnginePage* page() const { return page_; }

  QWidget* widget() const override { return view_; }
  void detach() override {
    if (page_) page_->detach();
    // The signals' handlers go with the host: they are cut off from the page.
    if (page_ && view_) QObject::disconnect(page_, nullptr, view_, nullptr);
  }
  void setScrollBars(bool show) override {
    if (page_) page_->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, show);
  }
  void setScriptsEnabled(bool on) override {
    if (page_) page_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, on);
  }
  void setZoomFactor(double factor) override {
    if (page_) page_->setZoomFactor(factor);
  }
  bool showStandardContextMenu(const QPoint& pos) override {
    // The engine's menu is made from the page's own request (none for a request made by hand).
    if (!view_ || !view_->lastContextMenuRequest()) return false;
    QMenu* menu = view_->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(view_->mapToGlobal(pos));
    return true;
  }
  void load(const QUrl& url) override {
    if (page_) page_->load(url);
  }
  void setHtml(const QString& html, const QUrl& baseUrl) override {
    if (page_) page_->setHtml(html, baseUrl);
  }
  void trigger(Action action) override {
    if (!page_) return;
    switch (action) {
      case Action::Back: page_->triggerAction(QWebEnginePage::Back); break;
      case Action::Forward: page_->triggerAction(QWebEnginePage::Forward); break;
      case Action::Reload: page_->triggerAction(QWebEnginePage::Reload); break;
      case Action::Stop: page_->triggerAction(QWebEnginePage::Stop); break;
    }
  }
  bool canGoBack() const override { return page_ && page_->history()->canGoBack(); }
  bool canGoForward() const override { return page_ && page_->history()->canGoForward(); }
  QUrl url() const override { return page_ ? page_->url() : QUrl(); }
  QString title() const override { return page_ ? page_->title() : QString(); }

  void printToPdf(const QString& path, std::function<void(bool)> done) override {
    if (!page_) {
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
    page->printToPdf(path);
  }

  void savePage(const QString& target, std::function<void(bool)> done) override {
    if (!page_) return;
    QWebEngineProfile* profile = page_->profile();
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(profile, &QWebEngineProfile::downloadRequested, view_,
                                   [connection, done](QWebEngineDownloadRequest* request) {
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
  }

  void runScript(const QString& script, bool programWorld, std::function<void(const std::string&)> done) override {
    if (!page_) {
      if (done) done({});
      return;
    }
    const quint32 world = programWorld ? quint32(QWebEngineScript::ApplicationWorld) : quint32(QWebEngineScript::MainWorld);
    if (!done) {
      page_->runJavaScript(script, world);
      return;
    }
    page_->runJavaScript(script, world, [done = std::move(done)](const QVariant& v) { done(v.toString().toStdString()); });
  }

 private:
  QPointer<QWebEngineView> view_;
  // The page goes with its view when a parent window deletes the view first.
  QPointer<BrowserPage> page_;
};

QWebEnginePage* BrowserPage::createWindow(WebWindowType) {
  if (!host_) return nullptr;
  auto* view = static_cast<EngineView*>(host_->newWindow());
  return view ? view->page() : nullptr;
}

class Engine : public BrowserEngine {
 public:
  void registerSchemes(const std::vector<std::string>& privateSchemes, const char* resourceScheme) override {
    if (registered_) return;
    registered_ = true;
    auto add = [](const QByteArray& name) {
      QWebEngineUrlScheme scheme(name);
      scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
      scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
      QWebEngineUrlScheme::registerScheme(scheme);
    };
    for (const std::string& s : privateSchemes) {
      g_privateSchemes.push_back(QByteArray::fromStdString(s));
      add(g_privateSchemes.back());
    }
    g_resourceScheme = QByteArray(resourceScheme);
    add(g_resourceScheme);
  }
  std::unique_ptr<BrowserEngineView> createView(BrowserEngineHost& host, const BrowserViewOptions& options) override {
    return std::make_unique<EngineView>(host, options);
  }

 private:
  bool registered_ = false;
};

}  // namespace

}  // namespace plat::detail

extern "C" __attribute__((visibility("default"))) plat::detail::BrowserEngine* orvexBrowserEngine() {
  static plat::detail::Engine engine;
  return &engine;
}
