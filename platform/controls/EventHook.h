// Inside the controls: a Qt event filter that runs a function (in-place editors use it).
#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QObject>

#include <functional>

namespace plat::detail {

class EventHook : public QObject {
 public:
  EventHook(QObject* watched, std::function<bool(QEvent*)> fn) : QObject(watched), fn_(std::move(fn)) {
    watched->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override { return fn_ ? fn_(e) : false; }

 private:
  std::function<bool(QEvent*)> fn_;
};

// The key of a press that ends a label edit (Return, Enter or Escape), else 0.
inline int labelEditEndKey(const QEvent* e) {
  if (e->type() != QEvent::KeyPress) return 0;
  const int key = static_cast<const QKeyEvent*>(e)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape ? key : 0;
}

}  // namespace plat::detail
