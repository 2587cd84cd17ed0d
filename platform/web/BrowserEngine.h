// Between the browser window and its engine. The engine is a module of its own
// (libplat_webengine.so beside libplat_web.so), loaded when the first browser is made: a program
// that shows no web page never maps the engine and its libraries, some 20 MB resident.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QUrl>

class QWidget;

namespace plat::detail {

class BrowserEngineView;

// What the engine tells its browser window.
class BrowserEngineHost {
 public:
  virtual ~BrowserEngineHost() = default;
  // Whether the navigation goes on (the restriction, then the before-navigate hook).
  virtual bool acceptNavigation(const QUrl& url, bool followsLink, bool mainFrame) = 0;
  // The view of a new window the page opens; null: it is not opened.
  virtual BrowserEngineView* newWindow() = 0;
  virtual void pageEvent(const std::string& name, const std::string& data) = 0;
  // No script boxes.
  virtual bool silent() const = 0;
  virtual void loadStarted() = 0;
  virtual void loadProgress(int percent) = 0;
  virtual void urlChanged(const QUrl& url) = 0;
  virtual void titleChanged(const QString& title) = 0;
  virtual void loadFailed(const QUrl& url, int errorCode) = 0;
  virtual void loadFinished(bool ok) = 0;
};

// How a view starts (the browser's settings before createBrowser).
struct BrowserViewOptions {
  bool restricted = false;
  bool pageScripts = true;
  bool scrollBars = true;
  bool pageEvents = false;
  bool editEvents = false;
  double zoomFactor = 1.0;
  std::string defaultEncoding;
};

// One browser window's page in the engine.
class BrowserEngineView {
 public:
  enum class Action { Back, Forward, Reload, Stop };
  virtual ~BrowserEngineView() = default;
  // The view widget (null once a parent window deleted it).
  virtual QWidget* widget() const = 0;
  // The browser window goes: the page tells it nothing more.
  virtual void detach() = 0;
  virtual void setScrollBars(bool show) = 0;
  virtual void setScriptsEnabled(bool on) = 0;
  virtual void setZoomFactor(double factor) = 0;
  // The engine's own context menu for the page's last request at pos; false without a request.
  virtual bool showStandardContextMenu(const QPoint& pos) = 0;
  virtual void load(const QUrl& url) = 0;
  virtual void setHtml(const QString& html, const QUrl& baseUrl) = 0;
  virtual void trigger(Action action) = 0;
  virtual bool canGoBack() const = 0;
  virtual bool canGoForward() const = 0;
  virtual QUrl url() const = 0;
  virtual QString title() const = 0;
  virtual void printToPdf(const QString& path, std::function<void(bool)> done) = 0;
  virtual void savePage(const QString& absolutePath, std::function<void(bool)> done) = 0;
  // done null: the result is not wanted.
  virtual void runScript(const QString& script, bool programWorld, std::function<void(const std::string&)> done) = 0;
};

// The module's one entry (kBrowserEngineEntry, extern "C").
class BrowserEngine {
 public:
  virtual ~BrowserEngine() = default;
  // The private schemes and the resource scheme; before the first view is made.
  virtual void registerSchemes(const std::vector<std::string>& privateSchemes, const char* resourceScheme) = 0;
  virtual std::unique_ptr<BrowserEngineView> createView(BrowserEngineHost& host, const BrowserViewOptions& options) = 0;
};

constexpr const char* kBrowserEngineEntry = "orvexBrowserEngine";
using BrowserEngineEntry = BrowserEngine*();

// One of the program's own pages by name; false when there is none.
bool findBrowserResource(const std::string& name, QByteArray* bytes, QByteArray* mimeType);

}  // namespace plat::detail
