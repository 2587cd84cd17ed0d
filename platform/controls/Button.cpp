// Buttons on QPushButton, QCheckBox, QRadioButton and QGroupBox.
#include "platform/controls/Button.h"

#include "platform/controls/ControlMessages.h"

#include <algorithm>

#include <QCheckBox>
#include <QGroupBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include "platform/controls/OwnerDraw.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"

namespace plat {

namespace {

// An owner-drawn push button: the parent paints it through WM_DRAWITEM.
class OwnerDrawButton : public QPushButton {
 public:
  // Moves without a held button reach the owner too: self-drawn buttons follow the pointer.
  explicit OwnerDrawButton(Button* owner) : owner_(owner) { setMouseTracking(true); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    DrawItemStruct dis;
    dis.ctlType = ODT_BUTTON;
    dis.ctlId = owner_->controlId();
    dis.hwndItem = owner_->id();
    dis.itemAction = ODA_DRAWENTIRE;
    if (isDown()) dis.itemState |= ODS_SELECTED;
    if (hasFocus()) dis.itemState |= ODS_FOCUS;
    if (!isEnabled()) dis.itemState |= ODS_DISABLED;
    if (isDefault()) dis.itemState |= ODS_DEFAULT;
    detail::paintThroughDc(p, Rect{0, 0, width(), height()}, [&](Dc& dc, const Rect& rc) {
      dis.dc = &dc;
      dis.rcItem = rc;
      detail::sendDrawItem(owner_->parent(), dis);
    });
  }

 private:
  Button* owner_;
};

// Check state changes are the control's business (click()), not the widget's.
template <class T>
class ManualCheck : public T {
 public:
  using T::T;

 protected:
  void nextCheckState() override {}
};

}  // namespace

bool Button::create(const std::string& text, std::uint32_t style, const Rect& rect, Window& parent,
                    std::uint32_t id, std::uint32_t exStyle) {
  adjustCreateStyle(style, exStyle);
  type_ = style & BS_TYPEMASK;
  text_ = text;
  const QString t = QString::fromStdString(text);
  QWidget* w = nullptr;
  switch (type_) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: {
      auto* c = new ManualCheck<QCheckBox>(t);
      c->setCheckable(true);
      c->setTristate(type_ == BS_3STATE || type_ == BS_AUTO3STATE);
      w = c;
      break;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
      auto* r = new ManualCheck<QRadioButton>(t);
      r->setCheckable(true);
      r->setAutoExclusive(false);  // the dialog's group logic sets the siblings
      w = r;
      break;
    }
    case BS_GROUPBOX: w = new QGroupBox(t); break;
    case BS_OWNERDRAW: w = new OwnerDrawButton(this); break;
    default: {
      auto* b = new QPushButton(t);
      b->setAutoDefault(false);
      b->setDefault(type_ == BS_DEFPUSHBUTTON);
      if (style & BS_FLAT) b->setFlat(true);
      w = b;
      break;
    }
  }
  if (auto* ab = qobject_cast<QAbstractButton*>(w)) {
    QObject::connect(ab, &QAbstractButton::clicked, ab, [this] { click(); });
  }
  if (!createControl(parent, rect, id, style | ((type_ == BS_GROUPBOX) ? 0 : WS_TABSTOP), exStyle, w, "Button"))
    return false;
  syncText(text);
  return true;
}

void Button::setText(const std::string& text) {
  text_ = text;
  syncText(text);
  const QString t = QString::fromStdString(text);
  if (auto* g = qobject_cast<QGroupBox*>(widget())) g->setTitle(t);
  else if (auto* b = qobject_cast<QAbstractButton*>(widget())) b->setText(t);
}

std::string Button::text() const { return text_; }

int Button::getCheck() const {
  if (auto* c = qobject_cast<QCheckBox*>(widget())) {
    switch (c->checkState()) {
      case Qt::Checked: return BST_CHECKED;
      case Qt::PartiallyChecked: return BST_INDETERMINATE;
      default: return BST_UNCHECKED;
    }
  }
  if (auto* r = qobject_cast<QRadioButton*>(widget())) return r->isChecked() ? BST_CHECKED : BST_UNCHECKED;
  return BST_UNCHECKED;
}

void Button::setCheck(int check) {
  if (auto* c = qobject_cast<QCheckBox*>(widget())) {
    c->setCheckState(check == BST_CHECKED ? Qt::Checked : check == BST_INDETERMINATE ? Qt::PartiallyChecked : Qt::Unchecked);
  } else if (auto* r = qobject_cast<QRadioButton*>(widget())) {
    r->setChecked(check == BST_CHECKED);
  }
}

bool Button::isDefault() const {
  auto* b = qobject_cast<QPushButton*>(widget());
  return b && b->isDefault();
}

void Button::setDefault(bool on) {
  if (auto* b = qobject_cast<QPushButton*>(widget())) b->setDefault(on);
}

void Button::setImage(const Image& image) {
  auto* b = qobject_cast<QAbstractButton*>(widget());
  if (!b || image.isNull() || !image.bitmap().image()) return;
  QPixmap pm = QPixmap::fromImage(*image.bitmap().image());
  b->setIcon(QIcon(pm));
  b->setIconSize(pm.size());
}

int Button::getState() const {
  int state = getCheck();
  if (auto* b = qobject_cast<const QAbstractButton*>(widget()); b && b->isDown()) state |= BST_PUSHED;
  if (const QWidget* w = widget(); w && w->hasFocus()) state |= BST_FOCUS;
  return state;
}

void Button::setState(bool pushed) {
  auto* b = qobject_cast<QAbstractButton*>(widget());
  if (!b || b->isDown() == pushed) return;
  b->setDown(pushed);
  b->update();
}

void Button::click() {
  if (!exists() || !isEnabled()) return;
  switch (type_) {
    case BS_AUTOCHECKBOX: setCheck(getCheck() == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED); break;
    case BS_AUTO3STATE: setCheck((getCheck() + 1) % 3); break;
    case BS_AUTORADIOBUTTON: {
      setCheck(BST_CHECKED);
      // Clear the other auto radio buttons of the group: siblings up to the next WS_GROUP.
      Window* p = parent();
      if (!p) break;
      auto kids = p->children();
      auto me = std::find(kids.begin(), kids.end(), this);
      if (me == kids.end()) break;
      auto first = me;
      while (first != kids.begin() && !((*first)->style() & WS_GROUP)) --first;
      for (auto it = first; it != kids.end(); ++it) {
        if (it != first && ((*it)->style() & WS_GROUP)) break;
        auto* b = dynamic_cast<Button*>(*it);
        if (b && b != this && b->buttonType() == BS_AUTORADIOBUTTON) b->setCheck(BST_UNCHECKED);
      }
      break;
    }
    default: break;
  }
  notifyCommand(BN_CLICKED);
}

LParam Button::windowProc(MsgId msg, WParam w, LParam l) {
  switch (msg) {
    case BM_GETCHECK: return getCheck();
    case BM_SETCHECK: setCheck(int(w)); return 0;
    case BM_CLICK: click(); return 0;
    case BM_GETSTATE: return getState();
    case BM_SETSTATE: setState(w != 0); return 0;
    default: return Control::windowProc(msg, w, l);
  }
}

}  // namespace plat
