// Progress bars on QProgressBar.
#include "platform/controls/ProgressCtrl.h"

#include "platform/controls/ControlMessages.h"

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

LParam ProgressCtrl::windowProc(MsgId msg, WParam w, LParam l) {
  switch (msg) {
    case PBM_SETRANGE: {
      int lo = 0, hi = 0;
      getRange(&lo, &hi);
      setRange(int(loWord(std::uintptr_t(l))), int(hiWord(std::uintptr_t(l))));
      return LParam(makeWParam(std::uint32_t(lo), std::uint32_t(hi)));
    }
    case PBM_SETRANGE32: setRange(int(std::intptr_t(w)), int(l)); return 0;
    case PBM_SETPOS: return setPos(int(std::intptr_t(w)));
    case PBM_DELTAPOS: return offsetPos(int(std::intptr_t(w)));
    case PBM_SETSTEP: return setStep(int(std::intptr_t(w)));
    case PBM_STEPIT: return stepIt();
    case PBM_GETPOS: return getPos();
    default: return Control::windowProc(msg, w, l);
  }
}

}  // namespace plat
