// Progress bars on QProgressBar.
#include "platform/controls/ProgressCtrl.h"

#include <QProgressBar>

namespace plat {

bool ProgressCtrl::create(std::uint32_t style, const Rect& rect, Window& parent, std::uint32_t id, std::uint32_t exStyle) {
  auto* b = new QProgressBar;
  bar_ = b;
  b->setRange(0, 100);
  b->setValue(0);
  b->setTextVisible(false);
  b->setOrientation((style & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
  return createControl(parent, rect, id, style, exStyle, b, "msctls_progress32");
}

void ProgressCtrl::setRange(int lower, int upper) {
  if (!bar_) return;
  if (upper < lower) std::swap(lower, upper);
  bar_->setRange(lower, upper);
}

void ProgressCtrl::getRange(int* lower, int* upper) const {
  if (lower) *lower = bar_ ? bar_->minimum() : 0;
  if (upper) *upper = bar_ ? bar_->maximum() : 0;
}

int ProgressCtrl::setPos(int pos) {
  if (!bar_) return 0;
  int old = bar_->value();
  bar_->setValue(std::clamp(pos, bar_->minimum(), bar_->maximum()));
  return old;
}

int ProgressCtrl::getPos() const { return bar_ ? bar_->value() : 0; }
int ProgressCtrl::offsetPos(int delta) { return setPos(getPos() + delta); }

int ProgressCtrl::setStep(int step) {
  int old = step_;
  step_ = step;
  return old;
}

int ProgressCtrl::stepIt() {
  if (!bar_) return 0;
  int old = bar_->value();
  int next = old + step_;
  if (next > bar_->maximum()) next = bar_->minimum() + (next - bar_->maximum() - 1);
  if (next < bar_->minimum()) next = bar_->minimum();
  bar_->setValue(std::min(next, bar_->maximum()));
  return old;
}

void ProgressCtrl::setBarColor(Color c) {
  if (!bar_) return;
  QPalette p = bar_->palette();
  p.setColor(QPalette::Highlight, QColor(redOf(c), greenOf(c), blueOf(c)));
  bar_->setPalette(p);
}

}  // namespace plat
