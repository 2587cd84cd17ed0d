// Control base: creation around a Qt widget, text, font and notifications to the parent.
#include "platform/controls/Control.h"

#include <QFont>
#include <QWidget>

#include <algorithm>
#include <cstring>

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

void Control::notifyCommand(std::uint32_t code) {
  if (quiet_ || !exists()) return;
  Window* p = parent();
  if (!p) return;
  p->send(WM_COMMAND, makeWParam(controlId(), code), LParam(id()));
}

LParam Control::notifyParent(NotifyHeader& header) {
  header.from = id();
  header.idFrom = controlId();
  if (quiet_ || !exists()) return 0;
  Window* p = parent();
  if (!p) return 0;
  return p->send(WM_NOTIFY, controlId(), reinterpret_cast<LParam>(&header));
}

}  // namespace plat
