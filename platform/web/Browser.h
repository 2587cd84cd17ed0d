// The embedded browser: a window showing web pages on QtWebEngine (loaded with the first
// browser, platform/web/BrowserEngine.h), with navigation, script,
// the events the hosts listen to (before-navigate that can cancel, document complete, title
// change, new window), the program's own pages under a resource scheme, and the page's input
// offered to the host windows' preTranslateMessage first.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Window.h"

namespace plat {

namespace detail {
class BrowserEngine;
}

// What a host hears when it does not derive from Browser; any member may be empty.
struct BrowserEvents {
  std::function<void(const std::string& url, bool mainFrame, bool* cancel)> beforeNavigate;
  std::function<void(const std::string& url)> navigateComplete;
  std::function<void(const std::string& url)> documentComplete;
  std::function<void(const std::string& title)> titleChange;
  std::function<void(const std::string& url, int status, bool* cancel)> navigateError;
  std::function<void(const std::string& name, const std::string& data)> pageEvent;
  std::function<void(int progress, int progressMax)> progressChange;
  // A context menu asked for at a client point (see setContextMenuOffered); true: handled.
  std::function<bool(const Point& point)> contextMenu;
  // A download ended (see onDownloadFinished); true: handled, nothing is opened or shown.
  std::function<bool(const std::string& path, bool ok)> downloadFinished;
};

class Browser : public Window {
 public:
  Browser();
  ~Browser() override;

  // Before the application object exists: GPU off, no sandbox where the environment asks for
  // it, shared GL contexts, and the private schemes ("app") that pages link to. Safe to call
  // more than once; false when it is too late (the application exists already).
  static bool initBeforeApp(const std::vector<std::string>& privateSchemes = {"app"});
  // Whether initBeforeApp ran in time and the application exists: browsers can be made.
  static bool engineReady();
  // The engine flags initBeforeApp sets for flags found in the environment: "--disable-gpu"
  // added unless they choose a graphics path themselves (a GPU or GL switch).
  static std::string engineFlags(const std::string& fromEnvironment);

  // The program's own pages (its HTML resources), served by every browser under the resource
  // scheme at resourceUrl(name); a name set again replaces the page.
  static constexpr const char* kResourceScheme = "orvexres";
  static void setResource(const std::string& name, const std::string& bytes,
                          const std::string& mimeType = "text/html");
  static std::string resourceUrl(const std::string& name);
  // Whether the address is one of the resource scheme.
  static bool isResourceUrl(const std::string& url);
  // A script string literal of a UTF-8 text (quotes, control characters and "<" escaped, so no
  // text closes a script element).
  static std::string scriptString(const std::string& text);

  bool createBrowser(Window& parent, const Rect& rect, std::uint32_t id = 0xE900);
  void setEvents(BrowserEvents events);

  // An address, or a local file path (made a file URL).
  void navigate(const std::string& urlOrPath);
  void loadHtml(const std::string& html, const std::string& baseUrl = {});
  void goBack();
  void goForward();
  // Moves the keyboard focus to the next (or previous) link or field of the page, as Tab does.
  void tabFocus(bool forward);
  void refresh();
  void stop();
  bool canGoBack() const;
  bool canGoForward() const;
  // Text size levels 0 (smallest) to 4 (largest); 2 is the page's own size. A level outside is
  // brought inside.
  static constexpr int kZoomLevels = 5;
  static constexpr int kDefaultZoomLevel = 2;
  static double zoomFactorOf(int level);
  void setZoomLevel(int level);
  int zoomLevel() const { return zoomLevel_; }
  // Printing writes PDF: the page as shown goes to the file; done gets whether it was written.
  void printToPdf(const std::string& path, std::function<void(bool)> done = {});
  // Saves the page with what it shows (a file and a folder of its parts beside it); done gets
  // whether the file was written. False at once without a page or a path.
  bool savePage(const std::string& path, std::function<void(bool)> done = {});
  // Navigate-error statuses: a navigation the program or the user stopped, and the failures of
  // the network itself (host unknown, connection refused or unreachable, timed out).
  static constexpr int kErrorAborted = -3;
  static constexpr int kErrorTimedOut = -7;
  static constexpr int kErrorConnectionRefused = -102;
  static constexpr int kErrorAddressUnreachable = -109;
  static constexpr int kErrorNameNotResolved = -105;
  static constexpr int kErrorConnectionTimedOut = -118;
  static bool isNetworkFailure(int status);
  // Downloads: a link to a file the page does not show (a report, an attachment) is written to
  // the download folder under its own name, and the desktop's opener gets it (onDownloadFinished).
  // The program names its folder at start; without one the user's temporary folder takes them.
  static void setDownloadFolder(const std::string& folder);
  static std::string downloadFolder();
  // Where a download goes in folder: the last part of the name the server suggests when that is a
  // safe file name ("download" when not, a leading dot dropped), numbered "name (2).ext" while
  // that name is taken; empty when the folder can't be made.
  static std::string downloadTarget(const std::string& folder, const std::string& suggestedName);
  // Hands a downloaded file to the desktop's opener. When the download failed (ok false) or
  // nothing opens the file, a box over owner names it and says why. True when it was opened.
  static bool openDownloadedFile(Window* owner, const std::string& path, bool ok);
  // The whole of a load's progress (onProgressChange).
  static constexpr int kProgressMax = 100;
  bool isBusy() const;
  std::string locationUrl() const;
  std::string title() const;
  // Scroll bars of the page (shown by default); may be set before or after createBrowser.
  void setScrollBars(bool show);
  bool scrollBars() const { return scrollBars_; }
  // No script-error dialogs and no alert, confirm or prompt boxes of the page's scripts (a
  // confirm then answers cancel, a prompt no text); the scripts go on.
  void setSilent(bool silent) { silent_ = silent; }
  bool silent() const { return silent_; }
  // The engine's own context menu (shown by default); may be set before or after createBrowser.
  void setContextMenuEnabled(bool on);
  // Server content: no script, no reach outside the folder of the first local page loaded
  // (local files elsewhere and file links from remote pages are refused; web addresses stay
  // allowed). Set before createBrowser.
  void setRestricted(bool on) { restricted_ = on; }
  bool restricted() const { return restricted_; }
  // The encoding of web pages that name no charset ("GBK", "UTF-8", ...; local files are read by
  // the engine's own guess, so the program writes its files with a charset); set before createBrowser.
  void setDefaultTextEncoding(const std::string& name) { defaultEncoding_ = name; }
  // Page events to the program (onPageEvent): "scroll" with "<scrollTop> <scrollHeight>" of the
  // document; "click" with "<tag>\t<href>\t<name>" of the element; "mousedown" and "mouseup"
  // with the button (1 left, 2 right, 4 middle); "mousemove" (at most one each 100 ms).
  // Off by default; set before createBrowser.
  void setPageEventsEnabled(bool on) { pageEvents_ = on; }

  // Whether a text field of the page (an input that takes text, a text area or an editable
  // element, in any of its frames) has the keyboard focus; the page reports changes as they
  // happen, so the answer follows a focus change a moment later.
  bool textInputFocused() const { return textFocus_; }
  // While a navigation is decided (onBeforeNavigate): whether the user followed a link or sent a
  // form to it, as opposed to a load the program or a script asked for.
  bool navigationFollowsLink() const { return followsLink_; }

  // The page's own scripts (on by default, off in a restricted browser). The program's scripts
  // in the program's world run either way. May be set before or after createBrowser (then for
  // the pages loaded after).
  void setPageScriptsEnabled(bool on);
  bool pageScriptsEnabled() const { return pageScripts_; }
  // Edit events to the program (onPageEvent), from the program's world: "input" after the
  // content of the document changed (typing, paste, a command) and "selection" after its
  // selection moved, each as it happens and without data. Off by default; set before createBrowser.
  void setEditEventsEnabled(bool on) { editEvents_ = on; }
  // In a document in design mode, the key (its key name, " " for the space bar), with or without
  // modifiers, puts this HTML in at the caret in its place: in the page, so in turn with the keys
  // typed before and after it. Set before createBrowser.
  void setKeyInsertsHtml(const std::string& key, const std::string& html) { keyHtml_.emplace_back(key, html); }
  // Each context menu is offered to the program first (onPageContextMenu); the engine's own shows
  // only when the program leaves it and the menu is enabled. May be set before or after createBrowser.
  void setContextMenuOffered(bool on);

  // Where a script runs: the page's own world (it sees the page's script objects), or the
  // program's, isolated from the page's scripts and running while they are off; both see the
  // one document.
  enum class ScriptWorld { Page, Program };
  // Runs script in the page; done gets the result as text (empty for none).
  void runScript(const std::string& script, std::function<void(const std::string&)> done = {},
                 ScriptWorld world = ScriptWorld::Page);
  // Runs script and waits for the result (a nested loop) up to timeoutMs; false on time-out.
  bool runScriptAndWait(const std::string& script, std::string* result, int timeoutMs = 5000,
                        ScriptWorld world = ScriptWorld::Page);
  // Waits (a nested loop) until the page in progress has loaded; false on time-out.
  bool waitForDocument(int timeoutMs = 10000);

 protected:
  // Every navigation, the first one included; setting *cancel stops it.
  virtual void onBeforeNavigate(const std::string& url, bool mainFrame, bool* cancel);
  virtual void onNavigateComplete(const std::string& url);
  virtual void onDocumentComplete(const std::string& url);
  virtual void onTitleChange(const std::string& title);
  // A failed load of url (the address asked for), with the engine's error code; cancel (the
  // default) shows nothing of the engine's own error page.
  virtual void onNavigateError(const std::string& url, int status, bool* cancel);
  // A page event (see setPageEventsEnabled).
  virtual void onPageEvent(const std::string& name, const std::string& data);
  // The load of the page in progress: progress of progressMax (kProgressMax) as it goes, from a
  // start at 0 to the whole at the end.
  virtual void onProgressChange(int progress, int progressMax);
  // A page opens a new window: the browser to show it in (null: it is not opened).
  virtual Browser* onNewWindow() { return nullptr; }
  // A context menu at a client point, when setContextMenuOffered is on; true: handled, the
  // engine shows none.
  virtual bool onPageContextMenu(const Point& point);
  // A download ended: ok when its file is whole at path. By default the file goes to the
  // desktop's opener, and a box names it and says why when it failed or nothing opens it.
  virtual void onDownloadFinished(const std::string& path, bool ok);

 private:
  // The engine's side (its own library) reads the settings and tells the events.
  friend class BrowserPage;
  friend class BrowserInputRelay;
  friend class BrowserEngineImpl;
  BrowserEvents events_;
  std::unique_ptr<detail::BrowserEngine> engine_;
  bool silent_ = false;
  bool followsLink_ = false;
  bool scrollBars_ = true;
  bool contextMenu_ = true;
  bool pageEvents_ = false;
  bool pageScripts_ = true;
  bool editEvents_ = false;
  bool contextOffered_ = false;
  bool restricted_ = false;
  bool textFocus_ = false;
  int zoomLevel_ = kDefaultZoomLevel;
  std::string defaultEncoding_;
  std::vector<std::pair<std::string, std::string>> keyHtml_;
  std::string allowedFolder_;  // restricted: the folder local pages may come from
};

}  // namespace plat
