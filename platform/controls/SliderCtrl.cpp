// Sliders on QSlider.
#include "platform/controls/SliderCtrl.h"

#include "platform/controls/ControlMessages.h"

#include <QSlider>

namespace plat {

bool SliderCtrl::create(std::uint32_t style, const Rect& rect, Window& parent, std::uint32_t id, std::uint32_t exStyle) {
  auto* s = new QSlider((style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal);
  slider_ = s;
  s->setRange(0, 100);
  s->setTickPosition((style & TBS_NOTICKS) ? QSlider::NoTicks : QSlider::TicksBelow);
  QObject::connect(s, &QAbstractSlider::actionTriggered, s, [this](int action) {
    switch (action) {
      case QAbstractSlider::SliderSingleStepAdd: notifyScroll(TB_LINEDOWN); break;
      case QAbstractSlider::SliderSingleStepSub: notifyScroll(TB_LINEUP); break;
      case QAbstractSlider::SliderPageStepAdd: notifyScroll(TB_PAGEDOWN); break;
      case QAbstractSlider::SliderPageStepSub: notifyScroll(TB_PAGEUP); break;
      case QAbstractSlider::SliderToMinimum: notifyScroll(TB_TOP); break;
      case QAbstractSlider::SliderToMaximum: notifyScroll(TB_BOTTOM); break;
      default: break;
    }
  });
  QObject::connect(s, &QAbstractSlider::sliderMoved, s, [this](int) { notifyScroll(TB_THUMBTRACK); });
  QObject::connect(s, &QAbstractSlider::sliderReleased, s, [this] {
    notifyScroll(TB_THUMBPOSITION);
    notifyScroll(TB_ENDTRACK);
  });
  return createControl(parent, rect, id, style | WS_TABSTOP, exStyle, s, "msctls_trackbar32");
}

void SliderCtrl::notifyScroll(int code) {
  Window* p = parent();
  if (!p || !slider_ || quiet_) return;
  // The value after the action is applied (actionTriggered comes before it).
  const int pos = code == TB_THUMBTRACK || code == TB_THUMBPOSITION ? slider_->sliderPosition() : slider_->sliderPosition();
  sendToParent(slider_->orientation() == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL, makeWParam(std::uint32_t(code), std::uint32_t(pos)),
          LParam(id()));
}

void SliderCtrl::setRange(int lower, int upper, bool) {
  if (slider_) slider_->setRange(std::min(lower, upper), std::max(lower, upper));
}

void SliderCtrl::getRange(int* lower, int* upper) const {
  if (lower) *lower = slider_ ? slider_->minimum() : 0;
  if (upper) *upper = slider_ ? slider_->maximum() : 0;
}

void SliderCtrl::setPos(int pos) {
  if (!slider_) return;
  QSignalBlocker b(slider_);
  slider_->setValue(pos);
}

int SliderCtrl::getPos() const { return slider_ ? slider_->value() : 0; }

void SliderCtrl::setTicFreq(int freq) {
  if (slider_) slider_->setTickInterval(std::max(0, freq));
}

void SliderCtrl::setPageSize(int size) {
  if (slider_) slider_->setPageStep(std::max(1, size));
}

void SliderCtrl::setLineSize(int size) {
  if (slider_) slider_->setSingleStep(std::max(1, size));
}

LParam SliderCtrl::windowProc(MsgId msg, WParam w, LParam l) {
  switch (msg) {
    case TBM_GETPOS: return getPos();
    case TBM_SETPOS: setPos(int(l)); return 0;
    case TBM_SETRANGE: setRange(std::int16_t(loWord(std::uintptr_t(l))), std::int16_t(hiWord(std::uintptr_t(l))), w != 0); return 0;
    default: return Control::windowProc(msg, w, l);
  }
}

}  // namespace plat
