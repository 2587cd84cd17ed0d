#include "platform/frame/FrameInternal.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include "platform/ui/Window.h"

namespace plat::detail {

void whenWidgetGone(Window& w, std::function<void()> gone) {
  QWidget* widget = w.widget();
  if (!widget) return;
  QObject::connect(widget, &QObject::destroyed, [gone = std::move(gone)] { gone(); });
}

void deleteSoon(std::function<void()> deleter) {
  if (!QCoreApplication::instance()) {
    deleter();
    return;
  }
  QTimer::singleShot(0, QCoreApplication::instance(), std::move(deleter));
}

}  // namespace plat::detail
