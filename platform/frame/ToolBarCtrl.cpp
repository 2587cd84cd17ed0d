#include "platform/frame/ToolBarCtrl.h"

#include <QImage>

#include <algorithm>

#include "platform/controls/CmdTarget.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ToolTip.h"
#include "platform/frame/FrameWindow.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Pen.h"
#include "platform/paint/Screen.h"
#include "platform/ui/Input.h"

namespace plat {

namespace {

constexpr int kImagePad = 7;  // a button is its image plus this much (3 + 4 for the frame)
constexpr int kTextPad = 6;
constexpr int kListTextGap = 4;

// The customise dialog's own buttons.
constexpr int kCustAdd = 1001;
constexpr int kCustRemove = 1002;
constexpr int kCustReset = 1004;
constexpr int kCustHelp = 1005;
constexpr int kCustUp = 1006;
constexpr int kCustDown = 1007;

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

std::uint32_t getU32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// The customise dialog: its owner-drawn lists and colours are the bar's to answer.
class TbCustomizeWindow : public Dialog {
 public:
  TbCustomizeWindow(DialogTemplate tpl, Window* parent, ToolBarCtrl& bar) : Dialog(std::move(tpl), parent), bar_(bar) {}
  std::function<bool(MsgId, WParam, LParam, LParam*)> hook;
  std::function<bool()> init;

  LParam windowProc(MsgId msg, WParam w, LParam l) override {
    LParam answer = 0;
    if (hook && (msg == WM_MEASUREITEM || msg == WM_DRAWITEM || msg == WM_CTLCOLOR || msg == WM_COMMAND ||
                 msg == WM_SYSCOLORCHANGE) &&
        hook(msg, w, l, &answer))
      return answer;
    return Dialog::windowProc(msg, w, l);
  }

 protected:
  bool onInitDialog() override {
    const bool r = Dialog::onInitDialog();
    return init ? init() && r : r;
  }
  bool onCommand(std::uint32_t id, std::uint32_t code, WindowId from) override {
    auto* avail = itemAs<ListBox>(kTbCustomizeAvailableList);
    auto* cur = itemAs<ListBox>(kTbCustomizeCurrentList);
    switch (id) {
      case kCustAdd:
        if (avail && cur) bar_.customizeAdd(avail->getCurSel(), std::max(0, cur->getCurSel()));
        return true;
      case kCustRemove:
        if (cur) bar_.customizeRemove(cur->getCurSel());
        return true;
      case kCustReset: bar_.customizeReset(); return true;
      case kCustUp:
      case kCustDown:
        if (cur && cur->getCurSel() >= 0) {
          const int from = cur->getCurSel();
          if (bar_.customizeMove(from, id == kCustUp ? from - 1 : from + 1)) cur->setCurSel(id == kCustUp ? from - 1 : from + 1);
        }
        return true;
      default: return Dialog::onCommand(id, code, from);
    }
  }

 private:
  ToolBarCtrl& bar_;
};

}  // namespace

ToolBarCtrl::ToolBarCtrl() = default;

ToolBarCtrl::~ToolBarCtrl() {
  if (hasIdle_) removeIdleCommandUpdate(idle_);
  destroy();
}

bool ToolBarCtrl::createCtrl(Window& parent, const Rect& rect, std::uint32_t id, std::uint32_t ctrlStyle) {
  style_ = ctrlStyle;
  CreateParams p;
  p.parent = &parent;
  p.id = id;
  p.rect = rect;
  p.style = WS_CHILD | WS_VISIBLE;
  p.className = "ToolbarWindow32";
  if (!create(p)) return false;
  setBackgroundColor(getSysColor(COLOR_BTNFACE));
  tip_ = std::make_unique<ToolTip>();
  tip_->create(this);
  layout();
  return true;
}

bool ToolBarCtrl::createBar(FrameWindow& frame, std::uint32_t barStyle, std::uint32_t id, std::uint32_t ctrlStyle) {
  if (!createCtrl(frame, Rect{0, 0, 100, buttonSize_.cy}, id, ctrlStyle)) return false;
  setBarStyle(barStyle);
  const WindowId me = this->id();
  idle_ = addIdleCommandUpdate([me] {
    if (auto* tb = dynamic_cast<ToolBarCtrl*>(Window::fromId(me))) tb->updateCommandUi();
  });
  hasIdle_ = true;
  const DockSide side = dockSideOfStyle(barStyle);
  frame.dockControlBar(*this, side == DockSide::Floating ? DockSide::Top : side);
  return true;
}

// --- styles and sizes ---

void ToolBarCtrl::setCtrlStyle(std::uint32_t style) {
  style_ = style;
  changed();
}

std::uint32_t ToolBarCtrl::setExtendedStyle(std::uint32_t exStyle) {
  const std::uint32_t old = exStyle_;
  exStyle_ = exStyle;
  changed();
  return old;
}

void ToolBarCtrl::setBitmapSize(Size s) {
  bitmapSize_ = s;
  changed();
}

void ToolBarCtrl::setButtonSize(Size s) {
  buttonSize_ = s;
  changed();
}

void ToolBarCtrl::setMaxTextRows(int rows) {
  textRows_ = std::max(0, rows);
  changed();
}

void ToolBarCtrl::setRedraw(bool on) {
  redraw_ = on;
  if (on) changed();
}

void ToolBarCtrl::setMargins(const Rect& widths) {
  margins_ = widths;
  changed();
}

void ToolBarCtrl::setFont(const Font& font) {
  font_ = font;
  changed();
}

void ToolBarCtrl::setImageList(const ImageList& images) {
  images_ = images;
  changed();
}

void ToolBarCtrl::setHotImageList(const ImageList& images) {
  hotImages_ = images;
  if (exists()) invalidate();
}

int ToolBarCtrl::addString(const std::string& text) {
  strings_.push_back(text);
  return int(strings_.size()) - 1;
}

std::string ToolBarCtrl::stringAt(std::intptr_t index) const {
  return index >= 0 && index < std::intptr_t(strings_.size()) ? strings_[std::size_t(index)] : std::string();
}

// --- buttons ---

bool ToolBarCtrl::insertButton(int index, const TbButton& b) {
  if (index < 0 || index > buttonCount()) return false;
  buttons_.insert(buttons_.begin() + index, b);
  if (hot_ >= index) hot_ = -1;
  changed();
  return true;
}

bool ToolBarCtrl::deleteButton(int index) {
  if (index < 0 || index >= buttonCount()) return false;
  buttons_.erase(buttons_.begin() + index);
  hot_ = pressed_ = -1;
  changed();
  return true;
}

bool ToolBarCtrl::getRawButton(int index, TbButton* out) const {
  if (index < 0 || index >= buttonCount() || !out) return false;
  *out = buttons_[std::size_t(index)];
  return true;
}

bool ToolBarCtrl::getButton(int index, TbButton* out) const {
  if (!getRawButton(index, out)) return false;
  onGetButton(index, *out);
  return true;
}

bool ToolBarCtrl::replaceButton(int index, const TbButton& b) {
  if (index < 0 || index >= buttonCount()) return false;
  buttons_[std::size_t(index)] = b;
  changed();
  return true;
}

int ToolBarCtrl::commandToIndex(std::uint32_t command) const {
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i].command == command) return int(i);
  return -1;
}

Rect ToolBarCtrl::itemRect(int index) const {
  if (index < 0 || index >= int(rects_.size())) return {};
  return rects_[std::size_t(index)];
}

bool ToolBarCtrl::rectOfCommand(std::uint32_t command, Rect* out) const {
  const int i = commandToIndex(command);
  if (i < 0 || !out) return false;
  *out = itemRect(i);
  return true;
}

int ToolBarCtrl::state(std::uint32_t command) const {
  const int i = commandToIndex(command);
  return i < 0 ? -1 : buttons_[std::size_t(i)].state;
}

bool ToolBarCtrl::setState(std::uint32_t command, std::uint8_t state) {
  const int i = commandToIndex(command);
  if (i < 0) return false;
  TbButton& b = buttons_[std::size_t(i)];
  if (b.state == state) return true;
  const bool relayout = (b.state ^ state) & (TBSTATE_HIDDEN | TBSTATE_WRAP);
  b.state = state;
  changed(relayout);
  return true;
}

bool ToolBarCtrl::setStyleOf(std::uint32_t command, std::uint8_t style) {
  const int i = commandToIndex(command);
  if (i < 0) return false;
  buttons_[std::size_t(i)].style = style;
  changed();
  return true;
}

namespace {
std::uint8_t withBit(int state, std::uint8_t bit, bool on) {
  return std::uint8_t(on ? (state | bit) : (state & ~bit));
}
}  // namespace

bool ToolBarCtrl::hideButton(std::uint32_t command, bool hide) {
  const int s = state(command);
  return s >= 0 && setState(command, withBit(s, TBSTATE_HIDDEN, hide));
}

bool ToolBarCtrl::isButtonHidden(std::uint32_t command) const {
  const int s = state(command);
  return s >= 0 && (s & TBSTATE_HIDDEN);
}

bool ToolBarCtrl::enableButton(std::uint32_t command, bool on) {
  const int s = state(command);
  return s >= 0 && setState(command, withBit(s, TBSTATE_ENABLED, on));
}

bool ToolBarCtrl::isButtonEnabled(std::uint32_t command) const {
  const int s = state(command);
  return s >= 0 && (s & TBSTATE_ENABLED);
}

bool ToolBarCtrl::checkButton(std::uint32_t command, bool on) {
  const int s = state(command);
  return s >= 0 && setState(command, withBit(s, TBSTATE_CHECKED, on));
}

bool ToolBarCtrl::isButtonChecked(std::uint32_t command) const {
  const int s = state(command);
  return s >= 0 && (s & TBSTATE_CHECKED);
}

bool ToolBarCtrl::setIndeterminate(std::uint32_t command, bool on) {
  const int s = state(command);
  return s >= 0 && setState(command, withBit(s, TBSTATE_INDETERMINATE, on));
}

bool ToolBarCtrl::textShown(const TbButton& b) const {
  if (textRows_ <= 0 || b.string < 0 || b.string >= std::intptr_t(strings_.size())) return false;
  if ((b.style & TBSTYLE_SEP)) return false;
  // Mixed buttons in a list bar show only the labels they ask for.
  if ((style_ & TBSTYLE_LIST) && (exStyle_ & TBSTYLE_EX_MIXEDBUTTONS)) return (b.style & BTNS_SHOWTEXT) != 0;
  return true;
}

std::string ToolBarCtrl::buttonText(int index) const {
  if (index < 0 || index >= buttonCount()) return {};
  const TbButton& b = buttons_[std::size_t(index)];
  return textShown(b) ? strings_[std::size_t(b.string)] : std::string();
}

int ToolBarCtrl::measureText(const std::string& text) const {
  if (text.empty()) return 0;
  QImage scratch(1, 1, QImage::Format_RGB32);
  Dc dc(scratch);
  dc.selectFont(font_);
  return dc.getTextExtent(text).cx;
}

int ToolBarCtrl::lineHeight() const {
  QImage scratch(1, 1, QImage::Format_RGB32);
  Dc dc(scratch);
  dc.selectFont(font_);
  return dc.getTextMetrics().height;
}

Size ToolBarCtrl::buttonSize() const {
  const bool list = style_ & TBSTYLE_LIST;
  bool anyText = false;
  int widest = 0;
  for (const TbButton& b : buttons_)
    if (textShown(b)) {
      anyText = true;
      widest = std::max(widest, measureText(strings_[std::size_t(b.string)]));
    }
  const int textH = anyText ? lineHeight() * textRows_ : 0;
  Size s;
  if (list) {
    s.cy = std::max({buttonSize_.cy, bitmapSize_.cy + kImagePad, textH + kTextPad});
    s.cx = std::max(buttonSize_.cx, bitmapSize_.cx + kImagePad);
  } else {
    s.cy = std::max(buttonSize_.cy, bitmapSize_.cy + kImagePad + textH);
    s.cx = std::max({buttonSize_.cx, bitmapSize_.cx + kImagePad, anyText ? widest + kTextPad : 0});
  }
  return s;
}

void ToolBarCtrl::layout() {
  const Size plain = buttonSize();
  const bool list = style_ & TBSTYLE_LIST;
  rects_.assign(buttons_.size(), Rect{});
  int x = margins_.left, y = margins_.top, right = x, bottom = y;
  // A wrapable control (not a docked bar) starts a new row where a button would pass its width.
  const int wrapWidth = (style_ & TBSTYLE_WRAPABLE) && !dockFrame() && exists() ? clientRect().width() : 0;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const TbButton& b = buttons_[i];
    if (b.state & TBSTATE_HIDDEN) {
      rects_[i] = Rect{x, y, x, y};
      continue;
    }
    int w = plain.cx;
    if (b.style & TBSTYLE_SEP) {
      w = b.bitmap > 0 ? b.bitmap : kTbDefaultSeparatorWidth;
    } else if (list || (b.style & TBSTYLE_AUTOSIZE)) {
      w = bitmapSize_.cx + kImagePad;
      if (textShown(b)) w += measureText(strings_[std::size_t(b.string)]) + (list ? kListTextGap : kTextPad);
      if (!list) w = std::max(w, bitmapSize_.cx + kImagePad);
    }
    if ((b.style & TBSTYLE_DROPDOWN) && (exStyle_ & TBSTYLE_EX_DRAWDDARROWS) && !(b.style & TBSTYLE_SEP))
      w += kTbDropDownArrowWidth;
    if (wrapWidth > 0 && x > margins_.left && x + w > wrapWidth) {
      x = margins_.left;
      y += plain.cy;
    }
    rects_[i] = Rect{x, y, x + w, y + plain.cy};
    x += w;
    right = std::max(right, x);
    bottom = std::max(bottom, y + plain.cy);
    if (b.state & TBSTATE_WRAP) {
      x = margins_.left;
      // A wrapped separator leaves a band below its row.
      y += plain.cy + ((b.style & TBSTYLE_SEP) ? plain.cy - 3 : 0);
    }
  }
  content_ = Size{right + margins_.right, bottom + margins_.bottom};
  syncTips();
}

Size ToolBarCtrl::contentSize() const { return content_; }

Size ToolBarCtrl::calcDynamicLayout(int, std::uint32_t mode) {
  if (!isFloating() && (mode & (LM_HORZDOCK | LM_VERTDOCK))) return Size{0, 0};
  if (!isFloating() && !(mode & LM_MRUWIDTH)) return Size{0, 0};
  layout();
  return content_;
}

void ToolBarCtrl::changed(bool relayout) {
  if (relayout) layout();
  if (redraw_ && exists()) invalidate();
}

void ToolBarCtrl::autoSize() {
  layout();
  if (!exists()) return;
  if (dockFrame()) {
    dockFrame()->recalcLayout();
  } else if (Window* p = parent()) {
    // A plain control spans its parent's width at the top, as tall as its rows.
    const Rect r = rectInParent();
    moveWindow(Rect{r.left, r.top, r.left + std::max(r.width(), p->clientRect().width()), r.top + content_.cy});
  }
  invalidate();
}

void ToolBarCtrl::syncTips() {
  if (!tip_ || !tip_->exists()) return;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const TbButton& b = buttons_[i];
    if (b.style & TBSTYLE_SEP) continue;
    tip_->delTool(*this, b.command);
    if (!(b.state & TBSTATE_HIDDEN)) tip_->addCallbackTool(*this, rects_[i], b.command);
  }
}

int ToolBarCtrl::setHotItem(int index) {
  const int old = hot_;
  if (index < -1 || index >= buttonCount()) index = -1;
  if (index == hot_) return old;
  NmToolBar nm;
  nm.hdr.code = TBN_HOTITEMCHANGE;
  nm.item = index >= 0 ? buttons_[std::size_t(index)].command : 0;
  hot_ = index;
  notify(nm.hdr);
  if (exists()) invalidate(false);
  return old;
}

int ToolBarCtrl::hitTestButton(Point p) const {
  for (std::size_t i = 0; i < rects_.size(); ++i) {
    if (buttons_[i].state & TBSTATE_HIDDEN) continue;
    if (rects_[i].contains(p)) return int(i);
  }
  return -1;
}

// --- actions ---

Window* ToolBarCtrl::commandTarget() const { return parent(); }

bool ToolBarCtrl::clickButton(std::uint32_t command) {
  const int i = commandToIndex(command);
  if (i < 0) return false;
  TbButton& b = buttons_[std::size_t(i)];
  if ((b.style & TBSTYLE_SEP) || !(b.state & TBSTATE_ENABLED) || (b.state & TBSTATE_HIDDEN)) return false;
  if (b.style & TBSTYLE_CHECK) {
    if (b.style & TBSTYLE_GROUP) {
      // A check group: this one on, the neighbours of the group off.
      for (int j = i - 1; j >= 0 && (buttons_[std::size_t(j)].style & TBSTYLE_GROUP); --j)
        buttons_[std::size_t(j)].state &= std::uint8_t(~TBSTATE_CHECKED);
      for (int j = i + 1; j < buttonCount() && (buttons_[std::size_t(j)].style & TBSTYLE_GROUP); ++j)
        buttons_[std::size_t(j)].state &= std::uint8_t(~TBSTATE_CHECKED);
      b.state |= TBSTATE_CHECKED;
    } else {
      b.state ^= TBSTATE_CHECKED;
    }
    changed(false);
  }
  if (Window* t = commandTarget(); t && t->exists()) t->send(WM_COMMAND, makeWParam(command, 0), LParam(id()));
  return true;
}

LParam ToolBarCtrl::pressDropDown(std::uint32_t command) {
  const int i = commandToIndex(command);
  if (i < 0 || !(buttons_[std::size_t(i)].style & TBSTYLE_DROPDOWN)) return 0;
  NmToolBar nm;
  nm.hdr.code = TBN_DROPDOWN;
  nm.item = command;
  nm.button = itemRect(i);
  nm.tbButton = buttons_[std::size_t(i)];
  return notify(nm.hdr);
}

std::string ToolBarCtrl::tipText(std::uint32_t command) {
  if (!tip_) return {};
  return tip_->tipTextOf(*this, command);
}

void ToolBarCtrl::updateCommandUi() {
  FrameWindow* f = dockFrame() ? dockFrame() : FrameWindow::frameOf(parent());
  if (!f || !f->exists()) return;
  for (const TbButton& b : std::vector<TbButton>(buttons_)) {
    if (b.style & TBSTYLE_SEP) continue;
    CmdUi ui(b.command);
    if (!f->routeUpdate(ui)) continue;
    if (ui.enableSet()) enableButton(b.command, ui.enabled());
    if (ui.checkSet()) {
      checkButton(b.command, ui.check() == 1);
      setIndeterminate(b.command, ui.check() == 2);
    }
  }
}

// --- notifications ---

LParam ToolBarCtrl::notify(NotifyHeader& header) {
  header.from = id();
  header.idFrom = controlId();
  LParam result = 0;
  if (onReflectNotify(&header, &result)) return result;
  Window* p = parent();
  return p && p->exists() ? p->send(WM_NOTIFY, controlId(), reinterpret_cast<LParam>(&header)) : 0;
}

LParam ToolBarCtrl::windowProc(MsgId msg, WParam w, LParam l) {
  if (msg >= TB_ENABLEBUTTON && msg <= TB_GETEXTENDEDSTYLE) {
    LParam answer = 0;
    if (toolBarMessage(msg, w, l, &answer)) return answer;
  }
  if (msg == WM_NOTIFY && l) {
    auto* h = reinterpret_cast<NotifyHeader*>(l);
    if (tip_ && h->from == tip_->id() && h->code == TTN_GETDISPINFO) {
      // The tip asks for its text: the bar first, then its owner, with the command as the id.
      const std::uintptr_t command = h->idFrom;
      h->from = id();
      LParam result = 0;
      if (!onReflectNotify(h, &result)) {
        h->idFrom = command;
        Window* p = parent();
        result = p && p->exists() ? p->send(WM_NOTIFY, controlId(), l) : 0;
      }
      h->idFrom = command;
      return result;
    }
  }
  return ControlBar::windowProc(msg, w, l);
}

bool ToolBarCtrl::toolBarMessage(MsgId msg, WParam w, LParam l, LParam* answer) {
  const auto cmd = std::uint32_t(w);
  auto* rec = reinterpret_cast<TbButton*>(l);
  auto* rect = reinterpret_cast<Rect*>(l);
  switch (msg) {
    case TB_ENABLEBUTTON: *answer = enableButton(cmd, loWord(std::uintptr_t(l)) != 0); return true;
    case TB_CHECKBUTTON: *answer = checkButton(cmd, loWord(std::uintptr_t(l)) != 0); return true;
    case TB_HIDEBUTTON: *answer = hideButton(cmd, loWord(std::uintptr_t(l)) != 0); return true;
    case TB_INDETERMINATE: *answer = setIndeterminate(cmd, loWord(std::uintptr_t(l)) != 0); return true;
    case TB_SETSTATE: *answer = setState(cmd, std::uint8_t(l)); return true;
    case TB_GETSTATE: *answer = state(cmd); return true;
    case TB_ADDBUTTONS: {
      bool ok = rec != nullptr;
      for (std::size_t i = 0; ok && i < std::size_t(w); ++i) ok = addButton(rec[i]);
      *answer = ok;
      return true;
    }
    case TB_INSERTBUTTON: *answer = rec && insertButton(int(w), *rec); return true;
    case TB_DELETEBUTTON: *answer = deleteButton(int(w)); return true;
    case TB_GETBUTTON: *answer = getButton(int(w), rec); return true;
    case TB_BUTTONCOUNT: *answer = buttonCount(); return true;
    case TB_COMMANDTOINDEX: *answer = commandToIndex(cmd); return true;
    case TB_SAVERESTORE: {
      auto* bytes = reinterpret_cast<std::vector<std::uint8_t>*>(l);
      if (!bytes) return true;
      if (w) {
        *bytes = saveState();
        *answer = 1;
      } else {
        *answer = restoreState(*bytes);
      }
      return true;
    }
    case TB_CUSTOMIZE: customize(); return true;
    case TB_ADDSTRING: *answer = l ? addString(reinterpret_cast<const char*>(l)) : -1; return true;
    case TB_GETITEMRECT:
      if (rect && int(w) >= 0 && int(w) < buttonCount()) {
        *rect = itemRect(int(w));
        *answer = 1;
      }
      return true;
    case TB_GETRECT: *answer = rectOfCommand(cmd, rect); return true;
    case TB_SETBUTTONSIZE: setButtonSize(Size{int(loWord(std::uintptr_t(l))), int(hiWord(std::uintptr_t(l)))}); *answer = 1; return true;
    case TB_SETBITMAPSIZE: setBitmapSize(Size{int(loWord(std::uintptr_t(l))), int(hiWord(std::uintptr_t(l)))}); *answer = 1; return true;
    case TB_AUTOSIZE: autoSize(); return true;
    case TB_SETSTYLE: setCtrlStyle(std::uint32_t(l)); return true;
    case TB_GETSTYLE: *answer = LParam(ctrlStyle()); return true;
    case TB_SETMAXTEXTROWS: setMaxTextRows(int(w)); *answer = 1; return true;
    case TB_HITTEST: *answer = rect ? hitTestButton(Point{rect->left, rect->top}) : -1; return true;
    case TB_GETHOTITEM: *answer = hotItem(); return true;
    case TB_SETHOTITEM: *answer = setHotItem(int(w)); return true;
    case TB_SETEXTENDEDSTYLE: *answer = LParam(setExtendedStyle(std::uint32_t(l))); return true;
    case TB_GETEXTENDEDSTYLE: *answer = LParam(extendedStyle()); return true;
    default: return false;
  }
}

bool ToolBarCtrl::preTranslateMessage(Msg& msg) {
  if (tip_ && msg.window == id()) tip_->relayEvent(msg);
  return ControlBar::preTranslateMessage(msg);
}

// --- mouse ---

void ToolBarCtrl::onMouseMove(std::uint32_t, Point p) {
  const int i = hitTestButton(p);
  const bool usable = i >= 0 && !(buttons_[std::size_t(i)].style & TBSTYLE_SEP);
  if ((style_ & TBSTYLE_FLAT) || pressed_ >= 0) setHotItem(usable ? i : -1);
}

void ToolBarCtrl::onMouseLeave() {
  if (pressed_ < 0) setHotItem(-1);
  if (tip_) {
    Msg leave{};
    leave.window = id();
    leave.message = WM_MOUSELEAVE;
    tip_->relayEvent(leave);
  }
}

void ToolBarCtrl::onLButtonDown(std::uint32_t, Point p) {
  const int i = hitTestButton(p);
  if (i < 0) return;
  const TbButton& b = buttons_[std::size_t(i)];
  if ((b.style & TBSTYLE_SEP) || !(b.state & TBSTATE_ENABLED)) return;
  const Rect r = rects_[std::size_t(i)];
  const bool arrowPart = (exStyle_ & TBSTYLE_EX_DRAWDDARROWS) && p.x >= r.right - kTbDropDownArrowWidth;
  if ((b.style & TBSTYLE_DROPDOWN) && ((b.style & BTNS_WHOLEDROPDOWN) || arrowPart ||
                                       !(exStyle_ & TBSTYLE_EX_DRAWDDARROWS))) {
    pressDropDown(b.command);
    return;
  }
  pressed_ = i;
  buttons_[std::size_t(i)].state |= TBSTATE_PRESSED;
  setCapture();
  changed(false);
}

void ToolBarCtrl::onLButtonUp(std::uint32_t, Point p) {
  if (pressed_ < 0) return;
  const int i = pressed_;
  pressed_ = -1;
  releaseCapture();
  if (i >= buttonCount()) return;
  buttons_[std::size_t(i)].state &= std::uint8_t(~TBSTATE_PRESSED);
  changed(false);
  if (rects_[std::size_t(i)].contains(p)) clickButton(buttons_[std::size_t(i)].command);
}

// --- painting ---

void ToolBarCtrl::onPaint(Dc& dc) {
  paintButtons(dc);
  paintMargins(dc);
}

void ToolBarCtrl::paintButtons(Dc& dc) {
  const Color face = getSysColor(COLOR_BTNFACE);
  const Color shadow = getSysColor(COLOR_BTNSHADOW);
  const Color light = getSysColor(COLOR_BTNHIGHLIGHT);
  dc.fillSolidRect(clientRect(), face);
  dc.selectFont(font_);
  dc.setBkMode(TRANSPARENT);
  const bool list = style_ & TBSTYLE_LIST;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const TbButton& b = buttons_[i];
    const Rect r = rects_[i];
    if ((b.state & TBSTATE_HIDDEN) || r.isEmpty()) continue;
    if (b.style & TBSTYLE_SEP) {
      if (b.command != 0) continue;  // a control covers it
      const int cx = (r.left + r.right) / 2 - 1;
      dc.fillSolidRect(Rect{cx, r.top + 2, cx + 1, r.bottom - 2}, shadow);
      dc.fillSolidRect(Rect{cx + 1, r.top + 2, cx + 2, r.bottom - 2}, light);
      continue;
    }
    const bool down = b.state & (TBSTATE_PRESSED | TBSTATE_CHECKED);
    const bool enabled = b.state & TBSTATE_ENABLED;
    Rect body = r;
    if ((b.style & TBSTYLE_DROPDOWN) && (exStyle_ & TBSTYLE_EX_DRAWDDARROWS)) body.right -= kTbDropDownArrowWidth;
    if (down) {
      dc.draw3dRect(r, shadow, light);
    } else if (int(i) == hot_ && enabled) {
      dc.draw3dRect(r, light, shadow);
    } else if (!(style_ & TBSTYLE_FLAT)) {
      dc.draw3dRect(r, light, shadow);
    }
    const int off = down ? 1 : 0;
    const std::string label = buttonText(int(i));
    int ix = list ? body.left + 3 : body.left + (body.width() - bitmapSize_.cx) / 2;
    int iy = list || label.empty() ? body.top + (body.height() - bitmapSize_.cy) / 2 : body.top + 3;
    const bool hotImage = int(i) == hot_ && enabled && b.bitmap >= 0 && b.bitmap < hotImages_.count();
    const ImageList& shown = hotImage ? hotImages_ : images_;
    if (b.bitmap >= 0 && b.bitmap < shown.count())
      shown.draw(dc, b.bitmap, ix + off, iy + off, enabled ? ILD_TRANSPARENT : ILD_DISABLED);
    if (!label.empty()) {
      dc.setTextColor(getSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
      Rect t = list ? Rect{ix + bitmapSize_.cx + 2, body.top, body.right - 2, body.bottom}
                    : Rect{body.left + 1, iy + bitmapSize_.cy + 1, body.right - 1, body.bottom - 1};
      t.offset(off, off);
      dc.drawText(label, t, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX |
                                (list ? DT_VCENTER | DT_LEFT : DT_CENTER | DT_TOP));
    }
    if ((b.style & TBSTYLE_DROPDOWN) && (exStyle_ & TBSTYLE_EX_DRAWDDARROWS)) {
      // A small downward triangle in the arrow part.
      const int ax = body.right + kTbDropDownArrowWidth / 2, ay = (r.top + r.bottom) / 2;
      const Color c = getSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
      for (int k = 0; k < 3; ++k) dc.fillSolidRect(Rect{ax - 2 + k, ay - 1 + k, ax + 3 - k, ay + k}, c);
    }
  }
}

// --- the saved arrangement ---

void ToolBarCtrl::writeRecord(std::vector<std::uint8_t>& out, const TbButton& b) {
  putU32(out, std::uint32_t(b.bitmap));
  putU32(out, b.command);
  out.push_back(b.state);
  out.push_back(b.style);
  out.push_back(0);
  out.push_back(0);
  putU32(out, std::uint32_t(b.data));
  putU32(out, std::uint32_t(std::int32_t(b.string)));
}

TbButton ToolBarCtrl::readRecord(const std::uint8_t* p) {
  TbButton b;
  b.bitmap = int(std::int32_t(getU32(p)));
  b.command = getU32(p + 4);
  b.state = p[8];
  b.style = p[9];
  b.data = getU32(p + 12);
  b.string = std::int32_t(getU32(p + 16));
  return b;
}

std::vector<std::uint8_t> ToolBarCtrl::saveState() {
  std::vector<std::uint8_t> bytes;
  NmTbSaveRestore nm;
  nm.hdr.code = TBN_SAVE;
  nm.item = -1;
  nm.data = &bytes;
  nm.dataSize = buttons_.size() * kTbButtonRecordBytes;
  nm.buttonCount = buttonCount();
  notify(nm.hdr);
  // The owner's leading bytes stay in front; the records follow them.
  bytes.resize(std::min(bytes.size(), nm.current));
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    writeRecord(bytes, buttons_[i]);
    NmTbSaveRestore one;
    one.hdr.code = TBN_SAVE;
    one.item = int(i);
    one.data = &bytes;
    one.current = bytes.size();
    one.dataSize = bytes.size();
    one.tbButton = buttons_[i];
    notify(one.hdr);
  }
  return bytes;
}

bool ToolBarCtrl::restoreState(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> copy = bytes;
  NmTbSaveRestore nm;
  nm.hdr.code = TBN_RESTORE;
  nm.item = -1;
  nm.data = &copy;
  nm.dataSize = copy.size();
  notify(nm.hdr);
  if (nm.current > copy.size()) return false;
  const std::size_t room = (copy.size() - nm.current) / kTbButtonRecordBytes;
  const std::size_t count = nm.buttonCount < 0 ? room : std::size_t(nm.buttonCount);
  // Every record must lie inside the stream.
  if (count > room) return false;
  std::vector<TbButton> restored;
  for (std::size_t i = 0; i < count; ++i) restored.push_back(readRecord(copy.data() + nm.current + i * kTbButtonRecordBytes));
  buttons_ = std::move(restored);
  hot_ = pressed_ = -1;
  changed();
  return true;
}

// --- customising ---

int ToolBarCtrl::customize() {
  if (cust_.dialog || !exists()) return -1;
  NmToolBar begin;
  begin.hdr.code = TBN_BEGINADJUST;
  notify(begin.hdr);
  NmToolBar init;
  init.hdr.code = TBN_INITCUSTOMIZE;
  const bool hideHelp = (notify(init.hdr) & TBNRF_HIDEHELP) != 0;

  DialogTemplate tpl;
  tpl.caption = "自定义工具栏";
  tpl.rect = DluRect{0, 0, 280, 140};
  tpl.add(DlgItemKind::Static, IDC_STATIC, "可用工具栏按钮(&V):", DluRect{4, 5, 90, 9});
  tpl.add(DlgItemKind::ListBox, int(kTbCustomizeAvailableList), "", DluRect{4, 17, 90, 108},
          LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP | WS_BORDER);
  tpl.add(DlgItemKind::Button, kCustAdd, "添加(&A) ->", DluRect{100, 42, 50, 14});
  tpl.add(DlgItemKind::Button, kCustRemove, "<- 删除(&R)", DluRect{100, 60, 50, 14});
  tpl.add(DlgItemKind::Static, IDC_STATIC, "当前工具栏按钮(&T):", DluRect{156, 5, 80, 9});
  tpl.add(DlgItemKind::ListBox, int(kTbCustomizeCurrentList), "", DluRect{156, 17, 80, 108},
          LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP | WS_BORDER);
  tpl.add(DlgItemKind::Button, IDCANCEL, "关闭(&L)", DluRect{240, 17, 36, 14});
  tpl.add(DlgItemKind::Button, kCustReset, "重置(&E)", DluRect{240, 35, 36, 14});
  if (!hideHelp) tpl.add(DlgItemKind::Button, kCustHelp, "帮助(&H)", DluRect{240, 53, 36, 14});
  tpl.add(DlgItemKind::Button, kCustUp, "上移(&U)", DluRect{240, 80, 36, 14});
  tpl.add(DlgItemKind::Button, kCustDown, "下移(&D)", DluRect{240, 98, 36, 14});

  TbCustomizeWindow dlg(std::move(tpl), topLevel(), *this);
  dlg.init = [this, &dlg] {
    cust_.dialog = &dlg;
    cust_.available = dlg.itemAs<ListBox>(kTbCustomizeAvailableList);
    cust_.current = dlg.itemAs<ListBox>(kTbCustomizeCurrentList);
    const Rect c = dlg.clientRect();
    cust_.extraRow = Rect{0, c.bottom, c.right, c.bottom};
    cust_.messageHook = &dlg.hook;
    fillCustomizeLists();
    onCustomizeDialog(cust_, 0);
    return true;
  };
  const int result = dlg.doModal();
  if (cust_.dialog) onCustomizeDialog(cust_, 1);
  cust_ = TbCustomizeDialog{};
  NmToolBar end;
  end.hdr.code = TBN_ENDADJUST;
  notify(end.hdr);
  return result;
}

void ToolBarCtrl::fillCustomizeLists() {
  if (!cust_.available || !cust_.current) return;
  cust_.available->resetContent();
  cust_.current->resetContent();
  custAvailable_.clear();
  // The owner's buttons, asked one index after the other until it answers FALSE.
  std::vector<std::pair<TbButton, int>> offered;
  for (int index = 0;; ++index) {
    char text[128] = {};
    NmToolBar nm;
    nm.hdr.code = TBN_GETBUTTONINFO;
    nm.item = std::uint32_t(index);
    nm.text = text;
    nm.textMax = int(sizeof text);
    if (!notify(nm.hdr)) break;
    offered.push_back({nm.tbButton, index});
  }
  // Item data: low word the image, high word the index of the owner's record; a separator
  // carries the flags form with 0x2000.
  auto itemData = [](const TbButton& b, int record) -> std::uintptr_t {
    if (b.style & TBSTYLE_SEP) return std::uintptr_t(std::uint32_t(0x2000u << 16 | std::uint16_t(record)));
    return std::uintptr_t(std::uint32_t(std::uint32_t(record) << 16 | std::uint16_t(std::int16_t(b.bitmap))));
  };
  TbButton sep;
  sep.style = TBSTYLE_SEP;
  custAvailable_.push_back(sep);
  cust_.available->setItemData(cust_.available->addString("分割符"), itemData(sep, 0));
  for (const auto& [b, record] : offered) {
    // One separator is always offered; buttons already on the bar are not.
    if ((b.style & TBSTYLE_SEP) || (commandToIndex(b.command) >= 0 && !isButtonHidden(b.command))) continue;
    custAvailable_.push_back(b);
    cust_.available->setItemData(cust_.available->addString(std::to_string(b.command)), itemData(b, record));
  }
  for (const TbButton& b : buttons_) {
    if (b.state & TBSTATE_HIDDEN) continue;
    int record = 0;
    for (const auto& [ob, index] : offered)
      if (ob.command == b.command) record = index;
    cust_.current->setItemData(cust_.current->addString(std::to_string(b.command)), itemData(b, record));
  }
}

namespace {
// The index among the visible buttons turned into the index among all buttons.
int visibleToIndex(const std::vector<TbButton>& buttons, int visible) {
  int seen = 0;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i].state & TBSTATE_HIDDEN) continue;
    if (seen++ == visible) return int(i);
  }
  return int(buttons.size());
}
}  // namespace

bool ToolBarCtrl::customizeAdd(int availableIndex, int beforeCurrent) {
  if (availableIndex < 0 || availableIndex >= int(custAvailable_.size())) return false;
  TbButton b = custAvailable_[std::size_t(availableIndex)];
  const int at = visibleToIndex(buttons_, beforeCurrent);
  NmToolBar q;
  q.hdr.code = TBN_QUERYINSERT;
  q.item = std::uint32_t(at);
  if (!notify(q.hdr)) return false;
  const int existing = b.command ? commandToIndex(b.command) : -1;
  if (existing >= 0) deleteButton(existing);
  b.state = std::uint8_t((b.state | TBSTATE_ENABLED) & ~TBSTATE_HIDDEN);
  insertButton(std::min(at, buttonCount()), b);
  fillCustomizeLists();
  NmToolBar change;
  change.hdr.code = TBN_TOOLBARCHANGE;
  notify(change.hdr);
  return true;
}

bool ToolBarCtrl::customizeRemove(int currentIndex) {
  const int at = visibleToIndex(buttons_, currentIndex);
  if (at < 0 || at >= buttonCount()) return false;
  NmToolBar q;
  q.hdr.code = TBN_QUERYDELETE;
  q.item = std::uint32_t(at);
  q.tbButton = buttons_[std::size_t(at)];
  if (!notify(q.hdr)) return false;
  deleteButton(at);
  fillCustomizeLists();
  NmToolBar change;
  change.hdr.code = TBN_TOOLBARCHANGE;
  notify(change.hdr);
  return true;
}

bool ToolBarCtrl::customizeMove(int fromCurrent, int toCurrent) {
  int visible = 0;
  for (const TbButton& b : buttons_) visible += !(b.state & TBSTATE_HIDDEN);
  if (fromCurrent < 0 || fromCurrent >= visible || toCurrent < 0 || toCurrent >= visible || fromCurrent == toCurrent)
    return false;
  const int from = visibleToIndex(buttons_, fromCurrent);
  const int to = visibleToIndex(buttons_, toCurrent);
  const TbButton moving = buttons_[std::size_t(from)];
  buttons_.erase(buttons_.begin() + from);
  buttons_.insert(buttons_.begin() + to, moving);
  hot_ = pressed_ = -1;
  changed();
  fillCustomizeLists();
  NmToolBar change;
  change.hdr.code = TBN_TOOLBARCHANGE;
  notify(change.hdr);
  return true;
}

void ToolBarCtrl::customizeReset() {
  NmToolBar nm;
  nm.hdr.code = TBN_RESET;
  notify(nm.hdr);
  fillCustomizeLists();
}

}  // namespace plat
