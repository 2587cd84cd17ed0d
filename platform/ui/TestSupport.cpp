// Offscreen rendering of windows and injected mouse and key input for tests.
#include "platform/ui/TestSupport.h"

#include "platform/ui/App.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>

#include "platform/ui/WindowInternal.h"

namespace plat::test {

namespace {

Qt::MouseButtons g_buttons = Qt::NoButton;

Qt::KeyboardModifiers modsFromKeys(std::uint32_t keys) {
  Qt::KeyboardModifiers m = Qt::NoModifier;
  if (keys & MK_SHIFT) m |= Qt::ShiftModifier;
  if (keys & MK_CONTROL) m |= Qt::ControlModifier;
  if (keys & kAltKey) m |= Qt::AltModifier;
  return m;
}

void paintPending(Window& w) {
  w.updateWindow();
  for (Window* c : w.children()) paintPending(*c);
}

}  // namespace

QImage renderWindow(Window& w) {
  if (!w.exists() || !w.widget()) return QImage();
  paintPending(w);
  return w.widget()->grab().toImage();
}

std::size_t backBufferBytes(const Window& w) {
  return std::size_t(WindowPrivate::of(w)->buffer.sizeInBytes());
}

bool renderWindowToPng(Window& w, const std::string& path) {
  QImage img = renderWindow(w);
  return !img.isNull() && img.save(QString::fromStdString(path), "PNG");
}

int inkPixels(Window& w, const Rect& client) {
  const QImage img = renderWindow(w);
  const int left = std::max(client.left, 0), top = std::max(client.top, 0);
  const int right = std::min(client.right, img.width()), bottom = std::min(client.bottom, img.height());
  if (img.isNull() || left >= right || top >= bottom) return -1;
  int grays[256] = {};
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) ++grays[qGray(img.pixel(x, y))];
  const int ground = int(std::max_element(std::begin(grays), std::end(grays)) - std::begin(grays));
  int ink = 0;
  // Far enough from the ground that anti-aliased edges and pale lines do not count.
  for (int g = 0; g < 256; ++g)
    if (std::abs(g - ground) > 80) ink += grays[g];
  return ink;
}

bool injectMouse(Window& w, MsgId msg, Point client, std::uint32_t keys, int wheelDelta) {
  if (!w.exists()) return false;
  Point screen = w.clientToScreen(client);
  QPoint global(screen.x, screen.y);
  QCursor::setPos(global);
  // Where the platform sends it: the capture, else the deepest window under the point.
  Window* target = Window::fromId(Window::capture());
  if (!target) {
    target = w.topLevel();
    Window* hit = target->childFromPoint(target->screenToClient(screen));
    target = hit ? hit : &w;
  }
  QWidget* tw = target->widget();
  if (!tw) return false;
  QPointF local = tw->mapFromGlobal(QPointF(global));
  Qt::KeyboardModifiers mods = modsFromKeys(keys);

  if (msg == WM_MOUSEWHEEL) {
    QWheelEvent ev(local, QPointF(global), QPoint(), QPoint(0, wheelDelta), g_buttons, mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(tw, &ev);
    return true;
  }
  QEvent::Type type;
  Qt::MouseButton button = Qt::NoButton;
  switch (msg) {
    case WM_MOUSEMOVE: type = QEvent::MouseMove; break;
    case WM_LBUTTONDOWN: type = QEvent::MouseButtonPress; button = Qt::LeftButton; break;
    case WM_LBUTTONUP: type = QEvent::MouseButtonRelease; button = Qt::LeftButton; break;
    case WM_LBUTTONDBLCLK: type = QEvent::MouseButtonDblClick; button = Qt::LeftButton; break;
    case WM_RBUTTONDOWN: type = QEvent::MouseButtonPress; button = Qt::RightButton; break;
    case WM_RBUTTONUP: type = QEvent::MouseButtonRelease; button = Qt::RightButton; break;
    case WM_RBUTTONDBLCLK: type = QEvent::MouseButtonDblClick; button = Qt::RightButton; break;
    case WM_MBUTTONDOWN: type = QEvent::MouseButtonPress; button = Qt::MiddleButton; break;
    case WM_MBUTTONUP: type = QEvent::MouseButtonRelease; button = Qt::MiddleButton; break;
    case WM_MBUTTONDBLCLK: type = QEvent::MouseButtonDblClick; button = Qt::MiddleButton; break;
    default: return false;
  }
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) g_buttons |= button;
  if (type == QEvent::MouseButtonRelease) g_buttons &= ~Qt::MouseButtons(button);
  QMouseEvent ev(type, local, QPointF(global), button, g_buttons, mods);
  QApplication::sendEvent(tw, &ev);
  return true;
}

bool injectKey(Window& w, MsgId msg, std::uint32_t vk, std::uint32_t keys, const std::string& text, bool autoRepeat) {
  if (msg != WM_KEYDOWN && msg != WM_KEYUP) return false;
  Qt::KeyboardModifiers extra;
  int key = detail::qtKeyFromVk(vk, &extra);
  if (!key) return false;
  Qt::KeyboardModifiers mods = modsFromKeys(keys) | extra;
  QWidget* target = QApplication::focusWidget();
  if (!target) target = w.widget();
  if (!target) return false;
  QKeyEvent ev(msg == WM_KEYDOWN ? QEvent::KeyPress : QEvent::KeyRelease, key, mods, 0, 0, 0,
               msg == WM_KEYDOWN ? QString::fromStdString(text) : QString(), autoRepeat);
  QApplication::sendEvent(target, &ev);
  return true;
}

bool injectKeyStroke(Window& w, std::uint32_t vk, std::uint32_t keys, const std::string& text) {
  return injectKey(w, WM_KEYDOWN, vk, keys, text) && injectKey(w, WM_KEYUP, vk, keys);
}

void resetInjectedState() {
  g_buttons = Qt::NoButton;
  // An earlier test that ended its main window asked the loop to quit: a drag's or a menu's
  // input loop would end at once.
  if (App* app = App::instance()) app->resetQuit();
}

void assumeWindowFrame(int left, int top, int right, int bottom) {
  detail::setAssumedFrame(QMargins(left, top, right, bottom));
}

}  // namespace plat::test
