// Inside the controls: a Qt event filter that runs a function (in-place editors use it).
#pragma once

#include <QEvent>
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

}  // namespace plat::detail
