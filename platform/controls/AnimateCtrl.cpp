// Animations on QMovie in a QLabel.
#include "platform/controls/AnimateCtrl.h"

#include <QLabel>
#include <QMovie>

namespace plat {

bool AnimateCtrl::create(std::uint32_t style, const Rect& rect, Window& parent, std::uint32_t id, std::uint32_t exStyle) {
  animStyle_ = style;
  auto* l = new QLabel;
  label_ = l;
  l->setAlignment((style & ACS_CENTER) ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignTop));
  return createControl(parent, rect, id, style, exStyle, l, "SysAnimate32");
}

AnimateCtrl::~AnimateCtrl() { close(); }

bool AnimateCtrl::open(const std::string& path) {
  close();
  if (!label_) return false;
  auto* m = new QMovie(QString::fromStdString(path), QByteArray(), label_);
  if (!m->isValid()) {
    delete m;
    return false;
  }
  movie_ = m;
  m->setCacheMode(QMovie::CacheAll);
  label_->setMovie(m);
  QObject::connect(m, &QMovie::frameChanged, m, [this](int frame) {
    if (to_ >= 0 && frame >= to_) {
      ++played_;
      if (repeat_ >= 0 && played_ >= repeat_) {
        movie_->setPaused(true);
        return;
      }
      movie_->jumpToFrame(0);
    }
  });
  // The original's repeat count rules, not the file's loop count: start again until done.
  QObject::connect(m, &QMovie::finished, m, [this] {
    if (!movie_ || to_ >= 0) return;
    ++played_;
    if (repeat_ < 0 || played_ < repeat_) movie_->start();
  });
  m->jumpToFrame(0);
  if (animStyle_ & ACS_AUTOPLAY) play();
  return true;
}

bool AnimateCtrl::play(int from, int to, int repeat) {
  if (!movie_) return false;
  to_ = to;
  repeat_ = repeat;
  played_ = 0;
  if (movie_->state() == QMovie::Running) movie_->setPaused(true);
  movie_->jumpToFrame(std::max(0, from));
  if (movie_->state() == QMovie::NotRunning) movie_->start();
  else movie_->setPaused(false);
  return true;
}

bool AnimateCtrl::stop() {
  if (!movie_) return false;
  movie_->setPaused(true);
  return true;
}

void AnimateCtrl::close() {
  if (!exists()) {
    // The widget, and the movie with it, went with the window.
    movie_ = nullptr;
    label_ = nullptr;
    return;
  }
  if (!movie_) return;
  if (label_) label_->setMovie(nullptr);
  movie_->stop();
  delete movie_;
  movie_ = nullptr;
}

bool AnimateCtrl::isPlaying() const { return movie_ && movie_->state() == QMovie::Running; }
int AnimateCtrl::frameCount() const { return movie_ ? movie_->frameCount() : 0; }
int AnimateCtrl::currentFrame() const { return movie_ ? movie_->currentFrameNumber() : -1; }

}  // namespace plat
