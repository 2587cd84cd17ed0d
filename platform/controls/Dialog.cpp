// Dialogs: building the template's controls, the modal loop and the test hook, keyboard
// handling of default and cancel buttons.
#include "platform/controls/Dialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenuBar>
#include <QWidget>
#include <atomic>
#include <type_traits>

#include "platform/controls/AnimateCtrl.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/DataExchange.h"
#include "platform/controls/DateTimeCtrl.h"
#include "platform/controls/Edit.h"
#include "platform/controls/HotKeyCtrl.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ListView.h"
#include "platform/controls/Menu.h"
#include "platform/controls/ModalRun.h"
#include "platform/controls/ProgressCtrl.h"
#include "platform/controls/RichEdit.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/SliderCtrl.h"
#include "platform/controls/SpinButton.h"
#include "platform/controls/Static.h"
#include "platform/controls/TabCtrl.h"
#include "platform/ui/Input.h"
#include "platform/ui/WindowInternal.h"
#include "platform/controls/TreeView.h"
#include "platform/ui/App.h"
#include "platform/ui/ClientStrip.h"
#include "platform/ui/ScreenPlace.h"
#include "platform/ui/ModalHook.h"

namespace plat {

namespace {

constexpr Color kDialogFace = rgb(240, 240, 240);

template <class T>
T* bindOrMake(Window* bound, std::unique_ptr<Window>& made) {
  if (auto* t = dynamic_cast<T*>(bound)) return t;
  auto p = std::make_unique<T>();
  T* raw = p.get();
  made = std::move(p);
  return raw;
}

}  // namespace

Dialog::Dialog(DialogTemplate tpl, Window* parent) : tpl_(std::move(tpl)), parentId_(parent ? parent->id() : 0) {}

Dialog::~Dialog() { destroy(); }

namespace {
std::atomic<std::size_t> g_fontMeasurements{0};
}  // namespace

std::size_t Dialog::fontMeasurementsForTests() { return g_fontMeasurements; }

void Dialog::computeBaseUnits() {
  LogFont lf;
  lf.faceName = tpl_.fontFace;
  // Points to pixels at 96 dots per inch, as the dialog manager sizes its font.
  lf.height = -(tpl_.fontPointSize * 96 + 36) / 72;
  // Asked again as the window is built: the font already measured keeps its measure.
  if (font_.logFont() == lf) return;
  ++g_fontMeasurements;
  font_ = Font(lf);
  QFontMetrics fm(font_.qfont());
  const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const int x = (fm.horizontalAdvance(letters) / 26 + 1) / 2;
  base_ = Size{std::max(1, x), std::max(1, fm.height())};
}

Size Dialog::templatePixelSize() {
  if (!exists()) computeBaseUnits();
  Rect r = mapDialogRect(DluRect{0, 0, tpl_.rect.cx, tpl_.rect.cy});
  return Size{r.width(), r.height()};
}

Rect Dialog::mapDialogRect(const DluRect& r) const {
  const int l = r.x * base_.cx / 4, t = r.y * base_.cy / 8;
  return Rect{l, t, l + r.cx * base_.cx / 4, t + r.cy * base_.cy / 8};
}

void Dialog::bindControl(int id, Window& control) { bound_[id] = &control; }

bool Dialog::isBoundControl(const Window& control) const {
  for (const auto& [id, w] : bound_)
    if (w == &control) return true;
  return false;
}

// Live children only: a control object of a derived dialog may already be gone.
Window* Dialog::item(int id) const { return childById(std::uint32_t(id)); }

std::vector<Window*> Dialog::items() const { return children(); }

std::unique_ptr<Window> Dialog::makeControl(const DlgItem& it, const Rect& px) {
  std::unique_ptr<Window> made;
  Window* bound = nullptr;
  if (auto b = bound_.find(it.id); b != bound_.end() && it.id != IDC_STATIC) bound = b->second;
  std::uint32_t style = it.style | WS_VISIBLE | WS_CHILD;
  std::uint32_t exStyle = it.exStyle;
  if (bound) bound->adjustCreateStyle(style, exStyle);
  const std::uint32_t id = std::uint32_t(it.id);
  bool ok = false;
  Window* w = nullptr;
  auto withFont = [&](Control* c) { c->setFont(font_); };
  // Most kinds take no text at creation; `font` says whether the control uses the dialog's font.
  auto createPlain = [&]<class T>(std::type_identity<T>, bool font) -> T* {
    auto* c = bindOrMake<T>(bound, made);
    if (font) withFont(c);
    ok = c->create(style, px, *this, id, exStyle);
    w = c;
    return c;
  };
  switch (it.kind) {
    case DlgItemKind::Static:
    case DlgItemKind::Picture: {
      auto* c = bindOrMake<Static>(bound, made);
      withFont(c);
      ok = c->create(it.text, style, px, *this, id, exStyle);
      w = c;
      break;
    }
    case DlgItemKind::Button: {
      auto* c = bindOrMake<Button>(bound, made);
      withFont(c);
      ok = c->create(it.text, style, px, *this, id, exStyle);
      w = c;
      break;
    }
    case DlgItemKind::Edit: {
      auto* c = createPlain(std::type_identity<Edit>{}, true);
      if (ok && !it.text.empty()) c->setText(it.text);
      break;
    }
    case DlgItemKind::RichEdit:
      createPlain(std::type_identity<RichEdit>{}, true);
      break;
    case DlgItemKind::ListBox:
      createPlain(std::type_identity<ListBox>{}, true);
      break;
    case DlgItemKind::ComboBox:
      createPlain(std::type_identity<ComboBox>{}, true);
      break;
    case DlgItemKind::ListView:
      createPlain(std::type_identity<ListView>{}, true);
      break;
    case DlgItemKind::TreeView:
      createPlain(std::type_identity<TreeView>{}, true);
      break;
    case DlgItemKind::Tab:
      createPlain(std::type_identity<TabCtrl>{}, true);
      break;
    case DlgItemKind::Progress:
      createPlain(std::type_identity<ProgressCtrl>{}, false);
      break;
    case DlgItemKind::Spin: {
      auto* c = createPlain(std::type_identity<SpinButton>{}, false);
      // The buddy is the control declared just before, as the original's auto-buddy picks.
      if (ok && !order_.empty()) c->setBuddy(order_.back());
      break;
    }
    case DlgItemKind::Slider:
      createPlain(std::type_identity<SliderCtrl>{}, false);
      break;
    case DlgItemKind::ScrollBar:
      createPlain(std::type_identity<ScrollBar>{}, false);
      break;
    case DlgItemKind::DateTime:
      createPlain(std::type_identity<DateTimeCtrl>{}, true);
      break;
    case DlgItemKind::Animate:
      createPlain(std::type_identity<AnimateCtrl>{}, false);
      break;
    case DlgItemKind::HotKey:
      createPlain(std::type_identity<HotKeyCtrl>{}, true);
      break;
    case DlgItemKind::Custom: {
      if (it.factory) made = it.factory(*this, px, it);
      w = made.get();
      ok = w && w->exists();
      break;
    }
  }
  if (!ok) return nullptr;
  order_.push_back(w);
  if (!made) {
    // A bound object belongs to the dialog's class; keep a non-owning placeholder.
    return std::unique_ptr<Window>();
  }
  return made;
}

bool Dialog::buildControls() {
  order_.clear();
  owned_.clear();
  defId_ = IDOK;
  for (const DlgItem& it : tpl_.items) {
    auto made = makeControl(it, mapDialogRect(it.rect));
    if (made) owned_.push_back(std::move(made));
    if (it.kind == DlgItemKind::Button && (it.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) defId_ = it.id;
  }
  // Tab order follows the template.
  QWidget* prev = nullptr;
  for (Window* w : order_) {
    if (!w || !w->widget() || !(w->style() & WS_TABSTOP)) continue;
    if (prev) QWidget::setTabOrder(prev, w->widget());
    prev = w->widget();
  }
  return true;
}

namespace {

constexpr const char* kMenuBarName = "plat-dialog-menu";

QMenuBar* dialogMenuBar(QWidget* w) {
  return w ? w->findChild<QMenuBar*>(kMenuBarName, Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace

void Dialog::setMenu(const Menu& menu) {
  menu_ = std::make_shared<Menu>(menu);
  if (exists() && !isChild()) attachMenuBar(false);
}

Rect Dialog::menuBarRect() const {
  QMenuBar* bar = dialogMenuBar(widget());
  if (!bar || bar->isHidden()) return {};
  return Rect{bar->x(), bar->y(), bar->x() + bar->width(), bar->y() + bar->height()};
}

void Dialog::attachMenuBar(bool grow) {
  QWidget* w = widget();
  if (!w || !menu_) return;
  QMenuBar* bar = dialogMenuBar(w);
  if (!bar) {
    bar = new QMenuBar(w);
    bar->setObjectName(kMenuBarName);
    bar->setNativeMenuBar(false);
    bar->setFont(font_.qfont());
  }
  const WindowId me = id();
  menu_->fillQMenuBar(bar, this, this,
                      [me](std::uint32_t command) { postMessage(me, WM_COMMAND, makeWParam(command, 0), 0); });
  const int height = bar->sizeHint().height();
  const int added = height - clientStrip(*this);
  if (grow && added != 0) w->resize(w->width(), w->height() + added);
  setClientStrip(*this, height);
  placeMenuBar();
  bar->show();
  bar->raise();
}

void Dialog::placeMenuBar() {
  QWidget* w = widget();
  if (QMenuBar* bar = dialogMenuBar(w)) bar->setGeometry(0, 0, w->width(), clientStrip(*this));
}

bool Dialog::build(const CreateParams& params) {
  computeBaseUnits();
  if (!create(params)) return false;
  setBackgroundColor(kDialogFace);
  if (menu_ && !isChild()) attachMenuBar(true);
  buildControls();
  ended_ = false;
  result_ = 0;
  return exists();
}


int Dialog::doModal() {
  if (exists()) return -1;
  computeBaseUnits();
  Window* owner = Window::fromId(parentId_);
  Rect dlu = mapDialogRect(DluRect{0, 0, tpl_.rect.cx, tpl_.rect.cy});
  CreateParams p;
  p.className = "#32770";
  p.text = tpl_.caption;
  p.style = (tpl_.style & ~(WS_CHILD | WS_VISIBLE)) | WS_POPUP;
  p.exStyle = tpl_.exStyle;
  p.owner = owner ? owner->topLevel()->id() : 0;
  p.rect = centredOnOwner(owner, dlu.width(), dlu.height());
  modal_ = true;
  if (!build(p)) {
    modal_ = false;
    return -1;
  }
  const WindowId me = id();
  if (onInitDialog() && exists()) {
    if (Window* first = firstTabStop()) first->setFocus();
  }
  if (!isWindow(me)) {
    modal_ = false;
    return ended_ ? result_ : -1;
  }

  ModalRequest req;
  req.kind = ModalRequest::Kind::Dialog;
  req.window = me;
  req.className = className();
  req.caption = tpl_.caption;
  req.templateId = tpl_.id;
  describeModal(req);
  runModal(*this, req, ended_, result_, loop_, [this](int answer) { pressButton(answer); },
           [this](int code) { endDialog(code); },
           hasOwnModalLoop() ? std::function<int()>([this] { return runOwnModalLoop(); }) : std::function<int()>());
  const int result = result_;
  if (isWindow(me)) destroy();
  modal_ = false;
  return result;
}

bool Dialog::createModeless(Window* parent) {
  if (exists()) return false;
  if (parent) parentId_ = parent->id();
  computeBaseUnits();
  Window* owner = Window::fromId(parentId_);
  Rect dlu = mapDialogRect(DluRect{0, 0, tpl_.rect.cx, tpl_.rect.cy});
  CreateParams p;
  p.className = "#32770";
  p.text = tpl_.caption;
  p.style = (tpl_.style & ~WS_CHILD) | WS_POPUP;
  p.exStyle = tpl_.exStyle;
  p.owner = owner ? owner->topLevel()->id() : 0;
  p.rect = centredOnOwner(owner, dlu.width(), dlu.height());
  modal_ = false;
  const bool visible = (p.style & WS_VISIBLE) != 0;
  p.style &= ~WS_VISIBLE;
  if (!build(p)) return false;
  if (onInitDialog() && exists())
    if (Window* first = firstTabStop()) first->setFocus();
  if (exists() && visible) show(SW_SHOW);
  return exists();
}

bool Dialog::createAsChild(Window& parent, const Rect& rect) {
  if (exists()) return false;
  CreateParams p;
  p.className = "#32770";
  p.text = tpl_.caption;
  p.style = (tpl_.style & ~(WS_POPUP | WS_CAPTION | WS_VISIBLE)) | WS_CHILD;
  p.parent = &parent;
  p.rect = rect;
  p.id = tpl_.id;
  modal_ = false;
  if (!build(p)) return false;
  onInitDialog();
  return exists();
}

int Dialog::execModalLoop(LocalLoop& loop) {
  LocalLoop* outer = loop_;
  loop_ = &loop;
  const int code = loop.exec();
  loop_ = outer;
  return code;
}

void Dialog::endDialog(int result) {
  result_ = result;
  ended_ = true;
  if (loop_) loop_->exit(result);
  if (!modal_ && exists()) show(SW_HIDE);
}

bool Dialog::onInitDialog() {
  updateData(false);
  return true;
}

void Dialog::onOK() {
  if (!updateData(true)) return;
  endDialog(IDOK);
}

void Dialog::onCancel() { endDialog(IDCANCEL); }

void Dialog::onClose() { pressButton(IDCANCEL); }

bool Dialog::onCommand(std::uint32_t id, std::uint32_t code, WindowId) {
  if (code != BN_CLICKED && code != 1) return false;
  if (id == std::uint32_t(IDOK)) {
    onOK();
    return true;
  }
  if (id == std::uint32_t(IDCANCEL)) {
    onCancel();
    return true;
  }
  return false;
}

LParam Dialog::windowProc(MsgId msg, WParam w, LParam l) {
  if (msg == WM_COMMAND) return handleCommand(loWord(w), hiWord(w), WindowId(l)) ? 1 : 0;
  if (msg == WM_SIZE && menu_) placeMenuBar();
  return Window::windowProc(msg, w, l);
}

void Dialog::pressButton(int id) {
  if (!exists()) return;
  Window* w = item(id);
  if (w && !w->isEnabled()) return;
  if (auto* b = dynamic_cast<Button*>(w)) {
    b->click();  // the notification goes through the dialog's onCommand
    return;
  }
  if (!handleCommand(std::uint32_t(id), BN_CLICKED, w ? w->id() : 0) && !w) endDialog(id);
}

bool Dialog::updateData(bool save) {
  DataExchange dx(*this, save);
  doDataExchange(dx);
  return !dx.failed();
}

void Dialog::setDlgItemText(int id, const std::string& text) {
  Window* w = item(id);
  if (!w) return;
  if (auto* c = dynamic_cast<Control*>(w)) c->setText(text);
  else w->setText(text);
}

std::string Dialog::getDlgItemText(int id) const {
  Window* w = item(id);
  if (!w) return {};
  if (auto* c = dynamic_cast<Control*>(w)) return c->text();
  return w->text();
}

void Dialog::setDlgItemInt(int id, long value, bool isSigned) {
  setDlgItemText(id, isSigned ? std::to_string(value) : std::to_string(static_cast<unsigned long>(value)));
}

long Dialog::getDlgItemInt(int id, bool* ok, bool isSigned) const {
  long v = 0;
  bool good = parseDialogInt(getDlgItemText(id), isSigned, &v);
  if (ok) *ok = good;
  return good ? v : 0;
}

void Dialog::checkDlgButton(int id, int check) {
  if (auto* b = itemAs<Button>(id)) b->setCheck(check);
}

int Dialog::isDlgButtonChecked(int id) const {
  auto* b = itemAs<Button>(id);
  return b ? b->getCheck() : 0;
}

void Dialog::checkRadioButton(int firstId, int lastId, int checkId) {
  for (int id = firstId; id <= lastId; ++id)
    if (auto* b = itemAs<Button>(id)) b->setCheck(id == checkId ? BST_CHECKED : BST_UNCHECKED);
}

int Dialog::getCheckedRadioButton(int firstId, int lastId) const {
  for (int id = firstId; id <= lastId; ++id)
    if (auto* b = itemAs<Button>(id); b && b->getCheck() == BST_CHECKED) return id;
  return 0;
}

Window* Dialog::firstTabStop() const {
  for (Window* w : children())
    if (w && w->exists() && (w->style() & WS_TABSTOP) && w->isEnabled() && (w->style() & WS_VISIBLE)) return w;
  return nullptr;
}

void Dialog::focusControl() {
  QWidget* me = widget();
  if (!me) return;
  QWidget* last = me->window()->focusWidget();
  if (last && me->isAncestorOf(last) && last->isVisible() && last->isEnabled()) {
    if (Window* control = detail::windowAt(last)) {
      control->setFocus();
      return;
    }
  }
  if (Window* first = firstTabStop()) first->setFocus();
  else setFocus();
}

void Dialog::gotoDlgCtrl(Window* control) {
  if (!control || !control->exists()) return;
  control->setFocus();
  if (auto* e = dynamic_cast<Edit*>(control)) e->setSel(0, -1);
}

void Dialog::nextDlgCtrl(bool previous) {
  std::vector<Window*> stops;
  for (Window* w : children())
    if (w && w->exists() && (w->style() & WS_TABSTOP) && w->isEnabled() && (w->style() & WS_VISIBLE)) stops.push_back(w);
  if (stops.empty()) return;
  const WindowId f = Window::focus();
  int at = -1;
  for (int i = 0; i < int(stops.size()); ++i)
    if (stops[i]->id() == f) at = i;
  const int n = int(stops.size());
  int next = at < 0 ? 0 : (previous ? (at + n - 1) % n : (at + 1) % n);
  gotoDlgCtrl(stops[next]);
}

void Dialog::setDefId(int id) {
  if (auto* old = itemAs<Button>(defId_)) old->setDefault(false);
  defId_ = id;
  if (auto* b = itemAs<Button>(id)) b->setDefault(true);
}

bool Dialog::preTranslateMessage(Msg& msg) {
  if (msg.message == WM_SYSKEYDOWN) return focusAfterLabel(std::uint32_t(msg.wParam));
  if (msg.message != WM_KEYDOWN) return false;
  Window* target = Window::fromId(msg.window);
  const std::uint32_t dlgCode = target && target != this ? std::uint32_t(target->send(WM_GETDLGCODE, msg.wParam, 0)) : 0;
  // A control that wants every key (an in-place editor) keeps Esc and Return.
  if (dlgCode & DLGC_WANTALLKEYS) return false;
  // Tab moves between the controls unless a self-drawn window keeps it; Qt's own controls
  // move on by themselves. A self-drawn control (the hot-key box) is walked on as any window:
  // left to itself it took Tab as a key and held the keyboard.
  const bool qtControl = dynamic_cast<Control*>(target) && WindowPrivate::of(*target)->nativeWidget;
  if (msg.wParam == VK_TAB && target && target != this && !qtControl) {
    if (dlgCode & DLGC_WANTTAB) return false;
    nextDlgCtrl(getKeyState(VK_SHIFT) < 0);
    return true;
  }
  if (msg.wParam == VK_ESCAPE) {
    // A dropped combo list takes its own Escape.
    if (auto* cb = dynamic_cast<ComboBox*>(target); cb && cb->getDroppedState()) return false;
    pressButton(IDCANCEL);
    return true;
  }
  if (msg.wParam == VK_RETURN) {
    if (target && target != this) {
      if ((target->style() & ES_WANTRETURN) && (target->style() & ES_MULTILINE) && dynamic_cast<Edit*>(target))
        return false;
      if (dynamic_cast<ListView*>(target) && static_cast<ListView*>(target)->isEditingLabel()) return false;
      if (dynamic_cast<TreeView*>(target) && static_cast<TreeView*>(target)->isEditingLabel()) return false;
      if (auto* b = dynamic_cast<Button*>(target)) {
        std::uint32_t t = b->buttonType();
        if (t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_OWNERDRAW) {
          b->click();
          return true;
        }
      }
    }
    pressButton(defId_);
    return true;
  }
  // While the keyboard is on a button, which takes no characters, a letter or digit without
  // Ctrl or Alt presses the push button whose text underlines it (是(&Y) and 否(&N) of a box).
  const bool plainKey = (msg.wParam >= 'A' && msg.wParam <= 'Z') || (msg.wParam >= '0' && msg.wParam <= '9');
  if (plainKey && dynamic_cast<Button*>(target) && !(dlgCode & DLGC_WANTCHARS) && getKeyState(VK_CONTROL) >= 0 &&
      getKeyState(VK_MENU) >= 0) {
    if (Button* b = mnemonicButton(char(msg.wParam))) {
      b->click();
      return true;
    }
  }
  return false;
}

namespace {

// The upper-case letter a control's text underlines ("&&" is a plain "&"), or 0.
char underlinedKey(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    const char c = text[i + 1];
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
  }
  return 0;
}

bool takesInput(const Window* w) { return w && w->exists() && w->isEnabled() && (w->style() & WS_VISIBLE); }

}  // namespace

Button* Dialog::mnemonicButton(char key) const {
  for (Window* w : children()) {
    auto* b = dynamic_cast<Button*>(w);
    if (!takesInput(b)) continue;
    const std::uint32_t t = b->buttonType();
    if ((t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON) && underlinedKey(b->text()) == key) return b;
  }
  return nullptr;
}

bool Dialog::focusAfterLabel(std::uint32_t vk) {
  if (!((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) || getKeyState(VK_CONTROL) < 0) return false;
  const std::vector<Window*> list = children();
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto* label = dynamic_cast<Static*>(list[i]);
    if (!takesInput(label) || (label->style() & SS_NOPREFIX) || underlinedKey(label->text()) != char(vk)) continue;
    for (std::size_t j = i + 1; j < list.size(); ++j)
      if (takesInput(list[j]) && (list[j]->style() & WS_TABSTOP)) {
        gotoDlgCtrl(list[j]);
        return true;
      }
    return false;
  }
  return false;
}

}  // namespace plat
