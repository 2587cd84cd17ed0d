// Control base: creation around a Qt widget, text, font and notifications to the parent.
#include "platform/controls/Control.h"

#include <QAbstractButton>
#include <QFont>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include "platform/controls/EventHook.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/paint/Dc.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace plat {

bool Control::createControl(Window& parent, const Rect& rect, std::uint32_t id, std::uint32_t style,
                            std::uint32_t exStyle, QWidget* widget, const char* className) {
  quiet_ = 0;
  CreateParams p;
  p.className = className;
  p.parent = &parent;
  p.rect = rect;
  p.id = id;
  p.style = style | WS_CHILD;
  p.exStyle = exStyle;
  if (widget) {
    widget->setFont(font_.qfont());
    if (style & WS_TABSTOP) widget->setFocusPolicy(Qt::StrongFocus);
  }
  return createWithWidget(p, widget);
}

Control::~Control() {
  // A painter that outlives the control must not reach it afterwards.
  if (ControlPainter* painter = std::exchange(painter_, nullptr)) painter->controlGone(*this);
  // The hook may outlive this object with the widget; it must not call back.
  if (paintHook_) delete paintHook_;
  if (frame_) QObject::disconnect(frame_, &QObject::destroyed, nullptr, nullptr);
}

std::uint32_t Control::drawState() const {
  const QWidget* w = widget();
  if (!w) return 0;
  std::uint32_t state = 0;
  if (!w->isEnabled()) state |= ODS_DISABLED;
  if (w->hasFocus()) state |= ODS_FOCUS;
  if (w->underMouse()) state |= ODS_HOTLIGHT;
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
    if (b->isDown()) state |= ODS_SELECTED;
    if (b->isChecked()) state |= ODS_CHECKED;
  }
  if (auto* p = qobject_cast<const QPushButton*>(w); p && p->isDefault()) state |= ODS_DEFAULT;
  return state;
}

void Control::setPainter(ControlPainter* painter) {
  painter_ = painter;
  QWidget* w = widget();
  if (!w) return;
  if (painter_ && !paintHook_) {
    auto* hook = new detail::EventHook(w, [this, w](QEvent* e) {
      if (e->type() != QEvent::Paint || !painter_) return false;
      QPainter p(w);
      const Rect rc{0, 0, w->width(), w->height()};
      const std::uint32_t state = drawState();
      detail::paintThroughDc(p, rc, [&](Dc& dc, const Rect& r) {
        try {
          painter_->paint(*this, dc, r, state);
        } catch (...) {
          qWarning("plat::Control: exception in a painter");
        }
      });
      return true;
    });
    paintHook_ = hook;
    QObject::connect(hook, &QObject::destroyed, [this] { paintHook_ = nullptr; });
  }
  w->update();
}

namespace {

// Draws the frame over the control: a child above everything else that the mouse passes.
class FrameOverlay : public QWidget {
 public:
  explicit FrameOverlay(QWidget* control) : QWidget(control) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    new detail::EventHook(control, [this, control](QEvent* e) {
      if (e->type() == QEvent::Resize || e->type() == QEvent::Show || e->type() == QEvent::ChildAdded) {
        setGeometry(0, 0, control->width(), control->height());
        raise();
      }
      return false;
    });
    setGeometry(0, 0, control->width(), control->height());
    raise();
    show();
  }
  QColor color;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(color);
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, width() - 1, height() - 1);
  }
};

}  // namespace

void Control::setFrameColor(Color c) {
  frameColor_ = c;
  QWidget* w = widget();
  if (!w) return;
  if (c == kNoColor) {
    if (frame_) frame_->hide();
    return;
  }
  if (!frame_) {
    auto* overlay = new FrameOverlay(w);
    frame_ = overlay;
    QObject::connect(overlay, &QObject::destroyed, [this] { frame_ = nullptr; });
  }
  static_cast<FrameOverlay*>(frame_)->color = QColor(redOf(c), greenOf(c), blueOf(c));
  frame_->show();
  frame_->raise();
  frame_->update();
}

void Control::setFont(const Font& font) {
  font_ = font;
  if (QWidget* w = widget()) w->setFont(font.qfont());
}

void Control::setText(const std::string& text) { Window::setText(text); }
std::string Control::text() const { return Window::text(); }

LParam Control::windowProc(MsgId msg, WParam w, LParam l) {
  switch (msg) {
    case WM_SETTEXT:
      setText(l ? std::string(reinterpret_cast<const char*>(l)) : std::string());
      return 1;
    case WM_GETTEXT: {
      if (!l || !w) return 0;
      std::string t = text();
      std::size_t n = std::min<std::size_t>(t.size(), w - 1);
      std::memcpy(reinterpret_cast<char*>(l), t.data(), n);
      reinterpret_cast<char*>(l)[n] = 0;
      return LParam(n);
    }
    case WM_GETTEXTLENGTH: return LParam(text().size());
    default: return Window::windowProc(msg, w, l);
  }
}

bool Control::reflect(MsgId msg, WParam w, LParam l, LParam* result) {
  LParam answer = 0;
  bool used = false;
  try {
    used = onReflect(msg, w, l, &answer);
  } catch (...) {
    qWarning("plat::Control: exception in a reflected message");
  }
  if (used && result) *result = answer;
  return used;
}

LParam Control::sendToParent(MsgId msg, WParam w, LParam l) {
  LParam answer = 0;
  if (reflect(msg, w, l, &answer)) return answer;
  if (!exists()) return 0;
  Window* p = parent();
  return p ? p->send(msg, w, l) : 0;
}

void Control::notifyCommand(std::uint32_t code) {
  if (quiet_ || !exists()) return;
  sendToParent(WM_COMMAND, makeWParam(controlId(), code), LParam(id()));
}

LParam Control::notifyParent(NotifyHeader& header) {
  header.from = id();
  header.idFrom = controlId();
  if (quiet_ || !exists()) return 0;
  return sendToParent(WM_NOTIFY, controlId(), reinterpret_cast<LParam>(&header));
}

}  // namespace plat
