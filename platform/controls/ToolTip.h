// Tool tips: multi-line tips for tools (a window, or a rectangle of one), shown after a delay
// while the pointer rests over the tool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls/ControlConstants.h"
#include "platform/paint/Font.h"
#include "platform/ui/Window.h"

namespace plat {

// Asking a tool's window for the tip text when the tip shows: WM_NOTIFY with TTN_GETDISPINFO
// (ControlConstants.h, the wide form) and an NmTtDispInfo whose header's idFrom is the tool id.
inline constexpr int TTN_GETDISPINFOA = -520;
inline constexpr int TTN_GETDISPINFOW = -530;
inline constexpr int TTN_NEEDTEXTA = TTN_GETDISPINFOA;
inline constexpr int TTN_NEEDTEXTW = TTN_GETDISPINFOW;
inline constexpr std::size_t kTipTextBuffer = 80;

struct NmTtDispInfo {
  NotifyHeader hdr;
  char szText[kTipTextBuffer] = {};  // UTF-8, NUL-terminated
  std::string text;                  // used instead of szText when not empty
  std::uint32_t flags = 0;
};

// One line of a tip written in the tip markup: <b>...</b> bold, <al_c>...</al> centred,
// <br> a line break, <hr=N%> a rule across N percent of the tip's width.
struct TipLine {
  std::string text;
  bool bold = false;
  bool centered = false;
  int rulePercent = 0;  // > 0: the line is a rule
};

class ToolTip : public Window {
 public:
  // The lines of a tip text; a text without markup is one line per '\n'.
  static std::vector<TipLine> parseMarkup(const std::string& text);
  static bool hasMarkup(const std::string& text);

  bool create(Window* owner, std::uint32_t style = 0);
  // rect empty: the whole client area of the window.
  bool addTool(Window& window, const std::string& text, const Rect& rect = {}, std::uint32_t toolId = 0);
  // A tool whose text is asked of its window (TTN_GETDISPINFO) each time its tip shows.
  bool addCallbackTool(Window& window, const Rect& rect, std::uint32_t toolId);
  // The text the tool's tip shows now (asked of its window for a callback tool).
  std::string tipTextOf(Window& window, std::uint32_t toolId);
  bool delTool(Window& window, std::uint32_t toolId = 0);
  bool updateTipText(const std::string& text, Window& window, std::uint32_t toolId = 0);
  std::string getText(Window& window, std::uint32_t toolId = 0) const;
  bool setToolRect(Window& window, std::uint32_t toolId, const Rect& rect);
  int toolCount() const { return int(tools_.size()); }
  void setMaxTipWidth(int width) { maxWidth_ = width; }
  void setDelayTime(int ms) { delayMs_ = std::max(0, ms); }
  void activate(bool on);
  bool isActive() const { return active_; }
  void setTipColors(Color text, Color back);
  void setFont(const Font& font) { font_ = font; }

  // Mouse messages of the tools' windows come here (from their preTranslateMessage; the
  // WM_MOUSELEAVE of a tool's window from its onMouseLeave).
  void relayEvent(const Msg& msg);
  // Shows a text at a screen point now (tracking tips). A tip shown over a screen rectangle
  // goes when a relayed move of the pointer leaves it.
  void showTip(const std::string& text, Point screenPt, const Rect& over = {});
  void hideTip();
  bool isShowing() const { return isVisible(); }
  const std::string& shownText() const { return shown_; }

 protected:
  void onPaint(Dc& dc) override;
  void onTimer(std::uint32_t timerId) override;

 private:
  struct Tool {
    WindowId window = 0;
    std::uint32_t id = 0;
    Rect rect;
    std::string text;
    bool callback = false;
  };
  std::string askText(const Tool& t);
  Tool* toolAt(WindowId window, Point client);
  Tool* find(WindowId window, std::uint32_t id);
  Size measure(const std::string& text) const;
  Size measureLines(const std::vector<TipLine>& lines) const;
  Font lineFont(const TipLine& line) const;
  std::vector<Tool> tools_;
  int maxWidth_ = 0;
  int delayMs_ = 500;
  bool active_ = true;
  Color text_ = 0;
  Color back_ = rgb(255, 255, 225);
  Font font_;
  std::string shown_;
  std::string pending_;
  Point pendingPt_;
  const Tool* hover_ = nullptr;
  Rect over_;  // where the pointer keeps a tip shown by showTip, empty for none
};

}  // namespace plat
