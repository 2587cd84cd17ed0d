// Tool tips as small pop-up windows painted through the drawing layer.
#include "platform/controls/ToolTip.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>

#include "platform/paint/Dc.h"
#include "platform/paint/Pen.h"
#include "platform/paint/Screen.h"
#include "platform/paint/Brush.h"
#include "platform/ui/Input.h"

namespace plat {

namespace {
constexpr std::uint32_t kShowTimer = 1;
constexpr int kPad = 3;
constexpr int kRuleHeight = 5;  // a rule line: 1 pixel with 2 pixels of space on each side

constexpr const char* kTags[] = {"<b>", "</b>", "<al_c>", "</al>", "<br>", "<hr="};

bool startsWithAt(const std::string& s, std::size_t pos, const char* prefix) {
  return s.compare(pos, std::char_traits<char>::length(prefix), prefix) == 0;
}
}  // namespace

bool ToolTip::hasMarkup(const std::string& text) {
  for (const char* tag : kTags)
    if (text.find(tag) != std::string::npos) return true;
  return false;
}

std::vector<TipLine> ToolTip::parseMarkup(const std::string& text) {
  std::vector<TipLine> lines;
  TipLine cur;
  bool bold = false;
  bool centered = false;
  bool lastWasRule = false;
  auto endLine = [&](bool keepEmpty) {
    if (!cur.text.empty() || (keepEmpty && !lastWasRule)) {
      lines.push_back(cur);
      lastWasRule = false;
    }
    cur = TipLine{};
  };
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      if (startsWithAt(text, i, "<b>")) { bold = true; i += 3; continue; }
      if (startsWithAt(text, i, "</b>")) { bold = false; i += 4; continue; }
      if (startsWithAt(text, i, "<al_c>")) { centered = true; i += 6; continue; }
      if (startsWithAt(text, i, "</al>")) { centered = false; i += 5; continue; }
      if (startsWithAt(text, i, "<br>")) { endLine(true); i += 4; continue; }
      if (startsWithAt(text, i, "<hr=")) {
        const std::size_t close = text.find('>', i);
        if (close != std::string::npos) {
          int percent = std::atoi(text.c_str() + i + 4);
          percent = std::clamp(percent, 1, 100);
          endLine(false);
          TipLine rule;
          rule.rulePercent = percent;
          lines.push_back(rule);
          lastWasRule = true;
          i = close + 1;
          continue;
        }
      }
    }
    if (text[i] == '\n') { endLine(true); ++i; continue; }
    if (cur.text.empty()) cur.centered = centered;
    cur.bold = cur.bold || bold;
    cur.centered = cur.centered || centered;
    cur.text.push_back(text[i]);
    ++i;
  }
  endLine(false);
  return lines;
}

Font ToolTip::lineFont(const TipLine& line) const {
  if (!line.bold) return font_;
  LogFont lf = font_.logFont();
  lf.weight = FW_BOLD;
  return Font(lf);
}

Size ToolTip::measureLines(const std::vector<TipLine>& lines) const {
  QImage scratch(1, 1, QImage::Format_RGB32);
  Dc dc(scratch);
  Size total{0, 0};
  for (const TipLine& line : lines) {
    if (line.rulePercent > 0) {
      total.cy += kRuleHeight;
      continue;
    }
    dc.selectFont(lineFont(line));
    Rect r{0, 0, 4000, 0};
    dc.drawText(line.text.empty() ? std::string(" ") : line.text, r, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE | DT_EXPANDTABS);
    total.cx = std::max(total.cx, line.text.empty() ? 0 : r.width());
    total.cy += r.height();
  }
  return total;
}

bool ToolTip::create(Window* owner, std::uint32_t style) {
  const WindowId o = owner ? owner->topLevel()->id() : 0;
  return createPopup(o, Rect{0, 0, 10, 10}, WS_POPUP | WS_BORDER | style, WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE);
}

ToolTip::Tool* ToolTip::find(WindowId window, std::uint32_t id) {
  for (Tool& t : tools_)
    if (t.window == window && t.id == id) return &t;
  return nullptr;
}

bool ToolTip::addTool(Window& window, const std::string& text, const Rect& rect, std::uint32_t toolId) {
  if (!window.exists()) return false;
  if (Tool* t = find(window.id(), toolId)) {
    t->text = text;
    t->rect = rect;
    return true;
  }
  tools_.push_back({window.id(), toolId, rect, text});
  hover_ = nullptr;
  return true;
}

bool ToolTip::addCallbackTool(Window& window, const Rect& rect, std::uint32_t toolId) {
  if (!addTool(window, {}, rect, toolId)) return false;
  find(window.id(), toolId)->callback = true;
  return true;
}

std::string ToolTip::askText(const Tool& t) {
  if (!t.callback) return t.text;
  Window* w = Window::fromId(t.window);
  if (!w) return {};
  NmTtDispInfo info;
  info.hdr.from = id();
  info.hdr.idFrom = t.id;
  info.hdr.code = TTN_GETDISPINFO;
  w->send(WM_NOTIFY, t.id, reinterpret_cast<LParam>(&info));
  if (!info.text.empty()) return info.text;
  info.szText[kTipTextBuffer - 1] = 0;
  return info.szText;
}

std::string ToolTip::tipTextOf(Window& window, std::uint32_t toolId) {
  Tool* t = find(window.id(), toolId);
  return t ? askText(*t) : std::string();
}

bool ToolTip::delTool(Window& window, std::uint32_t toolId) {
  auto it = std::find_if(tools_.begin(), tools_.end(), [&](const Tool& t) { return t.window == window.id() && t.id == toolId; });
  if (it == tools_.end()) return false;
  tools_.erase(it);
  hover_ = nullptr;
  return true;
}

bool ToolTip::updateTipText(const std::string& text, Window& window, std::uint32_t toolId) {
  Tool* t = find(window.id(), toolId);
  if (!t) return false;
  t->text = text;
  if (isShowing() && hover_ == t) showTip(text, windowRect().topLeft());
  return true;
}

std::string ToolTip::getText(Window& window, std::uint32_t toolId) const {
  for (const Tool& t : tools_)
    if (t.window == window.id() && t.id == toolId) return t.text;
  return {};
}

bool ToolTip::setToolRect(Window& window, std::uint32_t toolId, const Rect& rect) {
  Tool* t = find(window.id(), toolId);
  if (!t) return false;
  t->rect = rect;
  return true;
}

void ToolTip::activate(bool on) {
  active_ = on;
  if (!on) hideTip();
}

void ToolTip::setTipColors(Color text, Color back) {
  text_ = text;
  back_ = back;
  invalidate();
}

ToolTip::Tool* ToolTip::toolAt(WindowId window, Point client) {
  for (Tool& t : tools_) {
    if (t.window != window) continue;
    Rect r = t.rect;
    if (r.isEmpty()) {
      Window* w = Window::fromId(window);
      if (!w) continue;
      r = w->clientRect();
    }
    if (r.contains(client)) return &t;
  }
  return nullptr;
}

void ToolTip::relayEvent(const Msg& msg) {
  if (!exists() || !active_) return;
  if (msg.message == WM_MOUSEMOVE) {
    if (!over_.isEmpty() && !over_.contains(msg.pt)) hideTip();
    Point client{xFromLParam(msg.lParam), yFromLParam(msg.lParam)};
    Tool* t = toolAt(msg.window, client);
    if (t == hover_) return;
    hover_ = t;
    hideTip();
    if (!t) return;
    pending_ = askText(*t);
    if (pending_.empty()) return;
    pendingPt_ = Point{msg.pt.x, msg.pt.y + 20};
    setTimer(kShowTimer, std::max(1, delayMs_), true);
  } else if (msg.message == WM_MOUSELEAVE) {
    // The pointer left the tools' window: no move inside it will come to take the tip away.
    if (hover_ && hover_->window != msg.window) return;
    hover_ = nullptr;
    killTimer(kShowTimer);
    hideTip();
  } else if (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN || msg.message == WM_MBUTTONDOWN ||
             msg.message == WM_KEYDOWN || msg.message == WM_MOUSEWHEEL) {
    killTimer(kShowTimer);
    hideTip();
  }
}

void ToolTip::onTimer(std::uint32_t timerId) {
  if (timerId == kShowTimer && hover_) showTip(pending_, pendingPt_);
}

Size ToolTip::measure(const std::string& text) const {
  QImage scratch(1, 1, QImage::Format_RGB32);
  Dc dc(scratch);
  dc.selectFont(font_);
  Rect r{0, 0, maxWidth_ > 0 ? maxWidth_ : 4000, 0};
  dc.drawText(text, r, DT_CALCRECT | DT_NOPREFIX | (maxWidth_ > 0 ? DT_WORDBREAK : 0u) | DT_EXPANDTABS);
  return Size{r.width(), r.height()};
}

void ToolTip::showTip(const std::string& text, Point screenPt, const Rect& over) {
  if (!exists()) return;
  shown_ = text;
  over_ = over;
  const Size s = hasMarkup(text) ? measureLines(parseMarkup(text)) : measure(text);
  const int cx = s.cx + 2 * kPad + 2, cy = s.cy + 2 * kPad + 2;
  // Kept on the screen: a tip asked for at its edge (the status bar's) ran off it unread.
  const Rect work = workArea();
  const int x = std::max(work.left, std::min(screenPt.x, work.right - cx));
  const int y = std::max(work.top, std::min(screenPt.y, work.bottom - cy));
  moveWindow(x, y, cx, cy);
  invalidate();
  show(SW_SHOWNOACTIVATE);
}

void ToolTip::hideTip() {
  if (exists() && isVisible()) show(SW_HIDE);
  shown_.clear();
  over_ = Rect{};
}

void ToolTip::onPaint(Dc& dc) {
  Rect c = clientRect();
  dc.fillSolidRect(c, back_);
  dc.selectFont(font_);
  dc.setTextColor(text_);
  dc.setBkMode(TRANSPARENT);
  Rect t = c;
  t.deflate(kPad, kPad);
  if (!hasMarkup(shown_)) {
    dc.drawText(shown_, t, DT_NOPREFIX | DT_EXPANDTABS | (maxWidth_ > 0 ? DT_WORDBREAK : 0u));
    return;
  }
  int y = t.top;
  for (const TipLine& line : parseMarkup(shown_)) {
    if (line.rulePercent > 0) {
      const int width = t.width() * line.rulePercent / 100;
      const int left = t.left + (t.width() - width) / 2;
      dc.fillSolidRect(Rect{left, y + kRuleHeight / 2, left + width, y + kRuleHeight / 2 + 1}, text_);
      y += kRuleHeight;
      continue;
    }
    dc.selectFont(lineFont(line));
    Rect r{t.left, y, t.right, y};
    dc.drawText(line.text.empty() ? std::string(" ") : line.text, r, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE | DT_EXPANDTABS);
    const int h = r.height();
    Rect out{t.left, y, t.right, y + h};
    dc.drawText(line.text, out, DT_NOPREFIX | DT_SINGLELINE | DT_EXPANDTABS | (line.centered ? DT_CENTER : DT_LEFT));
    y += h;
  }
  dc.selectFont(font_);
}

}  // namespace plat
