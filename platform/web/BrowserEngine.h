// Between a browser window and the web engine, which lives in a library of its own
// (libplat_webengine.so beside this one) loaded when the first browser is made: the engine and
// the forty libraries under it cost the start some 450,000 relocations and 25 MB resident, and
// most sessions never show a web page.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace plat {

class Browser;

namespace detail {

// One browser's page and view, made by the engine library.
class BrowserEngine {
 public:
  virtual ~BrowserEngine() = default;
  // Makes the view and its page with the owner's settings; null when it can't.
  virtual QWidget* makeView() = 0;
  // After the view became the owner's window: its input goes through the window chain.
  virtual void viewShown() = 0;
  // The owner goes: nothing more is told to it.
  virtual void detach() = 0;
  virtual bool hasPage() const = 0;
  virtual bool loading() const = 0;
  virtual void setScrollBars(bool show) = 0;
  virtual void applyContextMenuPolicy() = 0;
  virtual void setPageScripts(bool on) = 0;
  virtual void navigate(const std::string& urlOrPath) = 0;
  virtual void loadHtml(const std::string& html, const std::string& baseUrl) = 0;
  virtual void back() = 0;
  virtual void forward() = 0;
  virtual void reload() = 0;
  virtual void stop() = 0;
  virtual bool canGoBack() const = 0;
  virtual bool canGoForward() const = 0;
  virtual void setZoomFactor(double factor) = 0;
  virtual void printToPdf(const std::string& path, std::function<void(bool)> done) = 0;
  virtual bool savePage(const std::string& path, std::function<void(bool)> done) = 0;
  virtual std::string locationUrl() const = 0;
  virtual std::string title() const = 0;
  // world: 0 the page's own, 1 the program's.
  virtual void runScript(const std::string& script, std::function<void(const std::string&)> done, int world) = 0;
  virtual bool waitForDocument(int timeoutMs) = 0;
};

// The engine library's one export, "orvexBrowserEngine".
struct BrowserEngineEntry {
  int version;
  // Once, before the first browser: the private schemes the pages link to and the resource
  // scheme are registered with the engine.
  void (*start)(const std::vector<std::string>* privateSchemes);
  BrowserEngine* (*make)(Browser* owner);
};
inline constexpr int kBrowserEngineVersion = 1;
using BrowserEngineEntryFn = const BrowserEngineEntry*();

// The program's own pages, kept by the browser side for the engine's resource handler.
bool findBrowserResource(const std::string& name, std::string* bytes, std::string* mimeType);

}  // namespace detail
}  // namespace plat
